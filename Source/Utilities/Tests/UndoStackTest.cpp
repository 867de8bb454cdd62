/*
 * Checks the order in which undo commands are executed, undone and deleted, both in a group and in
 * the bounded history. Most tests push commands that write their events to a journal, empty it, do
 * one operation and compare the journal with the exact sequence expected. A counting listener
 * shows when the history notifies. The journal must be declared before the stack or group that
 * uses it, because destroying the commands still writes to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/LogCapture.h"
#include "Utilities/UndoCommandGroup.h"

using utilities::UndoCommand;
using utilities::UndoCommandGroup;
using utilities::UndoStack;

namespace {

// Records every undo, redo and deletion into a shared journal as "r3", "u3", "d3".
struct Journal {
    std::vector<std::string> events;
    void add(char what, int id) { events.push_back(std::string(1, what) + std::to_string(id)); }
    // Hands over the events and leaves the list empty, so the next check sees only what happened
    // in between.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

// The destructor reports too, which lets a test tell a deleted command from one that is merely
// undone.
class Recorded : public UndoCommand {
public:
    Recorded(Journal& journal, int id) : journal_(journal), id_(id) {}
    ~Recorded() override { journal_.add('d', id_); }
    void undo() override { journal_.add('u', id_); }
    void redo() override { journal_.add('r', id_); }

private:
    Journal& journal_;
    int id_;
};

// Tests reset `calls` or attach the listener late to leave the setup out of the count.
struct CountingListener : utilities::UndoStackListener {
    int calls = 0;
    void notifyUndoRedoChanged() override { ++calls; }
};

using Events = std::vector<std::string>;

} // namespace

TEST(UndoStack, PushExecutesAndTrimsToFiftyEntries) {
    Journal journal;
    UndoStack stack;
    CountingListener listener;
    stack.setListener(&listener);
    for (int i = 0; i < 60; ++i) stack.push(std::make_unique<Recorded>(journal, i));

    EXPECT_EQ(stack.children().size(), 50u);
    // The index is a position among the kept entries, so the newest of the 60 pushed is at 49, not
    // 59.
    EXPECT_EQ(stack.index(), 49);
    // One notification for each push; trimming adds none of its own.
    EXPECT_EQ(listener.calls, 60);
    // Each push runs redo; the ten oldest are deleted, never undone.
    Events expected;
    for (int i = 0; i < 60; ++i) {
        expected.push_back("r" + std::to_string(i));
        // The push with i = 50 is the first to exceed the limit: it runs r50 and then deletes
        // entry 0.
        if (i >= 50) expected.push_back("d" + std::to_string(i - 50));
    }
    EXPECT_EQ(journal.take(), expected);
    EXPECT_EQ(stack.children().front()->parent(), &stack);
}

TEST(UndoStack, GoToReplaysOneEntryAtATimeInOrder) {
    Journal journal;
    UndoStack stack;
    for (int i = 0; i < 5; ++i) stack.push(std::make_unique<Recorded>(journal, i));
    journal.take();

    // The index already reflects each step when the entry runs.
    struct IndexProbe : UndoCommand {
        UndoStack& stack;
        std::vector<int>& seen;
        IndexProbe(UndoStack& s, std::vector<int>& v) : stack(s), seen(v) {}
        void undo() override { seen.push_back(stack.index()); }
        void redo() override { seen.push_back(stack.index()); }
    };

    stack.goTo(1);
    // Going from 4 to 1 undoes 4, 3 and 2; entry 1 is the target and stays done.
    EXPECT_EQ(journal.take(), (Events{"u4", "u3", "u2"}));
    EXPECT_EQ(stack.index(), 1);
    stack.goTo(4);
    EXPECT_EQ(journal.take(), (Events{"r2", "r3", "r4"}));

    std::vector<int> seen;
    UndoStack probeStack;
    probeStack.push(std::make_unique<IndexProbe>(probeStack, seen));
    probeStack.push(std::make_unique<IndexProbe>(probeStack, seen));
    // Pushing ran redo on both probes and recorded indexes as well; they are dropped so that only
    // the goTo calls count.
    seen.clear();
    probeStack.goTo(-1);
    probeStack.goTo(1);
    // From index 1, goTo(-1) undoes at 0 and then at -1; goTo(1) redoes at 0 and then at 1.
    EXPECT_EQ(seen, (std::vector<int>{0, -1, 0, 1}));
}

TEST(UndoStack, NotificationsOnlyWhenSomethingMoves) {
    Journal journal;
    UndoStack stack;
    CountingListener listener;
    stack.setListener(&listener);

    stack.undo();
    stack.redo();
    // On an empty history the index is already -1, so nothing moves.
    stack.goTo(-1);
    EXPECT_EQ(listener.calls, 0);

    stack.push(std::make_unique<Recorded>(journal, 0));
    // Entry 0 is already the last one done, so the count stays at the single call from the push.
    stack.goTo(0);
    EXPECT_EQ(listener.calls, 1);
    stack.undo();
    EXPECT_EQ(listener.calls, 2);
    stack.clear();
    EXPECT_EQ(listener.calls, 2);
}

TEST(UndoStack, PushAfterUndoDiscardsTheRedoTail) {
    Journal journal;
    UndoStack stack;
    for (int i = 0; i < 4; ++i) stack.push(std::make_unique<Recorded>(journal, i));
    stack.undo();
    stack.undo();
    EXPECT_TRUE(stack.canRedo());
    journal.take();

    stack.push(std::make_unique<Recorded>(journal, 9));
    // Two undos left the index at 1, so entries 3 and 2 form the redo tail; they are deleted,
    // newest first, before the new command runs.
    EXPECT_EQ(journal.take(), (Events{"d3", "d2", "r9"}));
    EXPECT_FALSE(stack.canRedo());
    EXPECT_TRUE(stack.canUndo());
    EXPECT_EQ(stack.index(), 2);
}

TEST(UndoStack, ClearDeletesWithoutUndoing) {
    Journal journal;
    UndoStack stack;
    for (int i = 0; i < 3; ++i) stack.push(std::make_unique<Recorded>(journal, i));
    journal.take();
    stack.clear();
    EXPECT_EQ(journal.take(), (Events{"d2", "d1", "d0"}));
    EXPECT_EQ(stack.index(), -1);
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
}

TEST(UndoStack, DiscardNewestDeletesWithoutUndoingAndKeepsTheIndexInRange) {
    struct Case {
        const char* name;
        int undone;
        // Expected index after the discard. It starts at 2, 1 or 0, and only 2 has to drop, since
        // two entries remain.
        int index;
    };
    // Three entries, `undone` of them undone first; then the newest is discarded.
    for (const Case c : {Case{"all done", 0, 1}, Case{"newest undone", 1, 1}, Case{"two undone", 2, 0}}) {
        SCOPED_TRACE(c.name);
        Journal journal;
        UndoStack stack;
        CountingListener listener;
        for (int i = 0; i < 3; ++i) stack.push(std::make_unique<Recorded>(journal, i));
        for (int i = 0; i < c.undone; ++i) stack.undo();
        journal.take();
        // Attached only now, so that the pushes and undos of the setup are not counted.
        stack.setListener(&listener);
        stack.discardNewest();
        EXPECT_EQ(journal.take(), (Events{"d2"}));
        EXPECT_EQ(stack.children().size(), 2u);
        EXPECT_EQ(stack.index(), c.index);
        EXPECT_EQ(listener.calls, 0);
    }
    UndoStack empty;
    empty.discardNewest();
    EXPECT_EQ(empty.index(), -1);
}

TEST(UndoStack, RollbackTakesBackWhatIsDoneAndLeavesNothingToUndo) {
    Journal journal;
    UndoStack stack;
    CountingListener listener;
    stack.setListener(&listener);
    stack.rollback();
    EXPECT_EQ(listener.calls, 0) << "an empty history has nothing to roll back";

    for (int i = 0; i < 3; ++i) stack.push(std::make_unique<Recorded>(journal, i));
    // Leaves entry 2 as a redo tail, so that rollback meets both undone and done entries.
    stack.undo();
    journal.take();
    listener.calls = 0;

    stack.rollback();
    // The undone entry 2 is only deleted; the done ones are undone, the last first.
    EXPECT_EQ(journal.take(), (Events{"d2", "u1", "d1", "u0", "d0"}));
    EXPECT_TRUE(stack.children().empty());
    EXPECT_EQ(stack.index(), -1);
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
    EXPECT_EQ(listener.calls, 1);

    stack.undo();
    stack.redo();
    EXPECT_TRUE(journal.take().empty()) << "nothing left to undo or redo";
    EXPECT_EQ(listener.calls, 1);
    // The emptied history can be used again: the index goes from -1 to 0.
    stack.push(std::make_unique<Recorded>(journal, 7));
    EXPECT_EQ(stack.index(), 0);
    EXPECT_TRUE(stack.canUndo());
}

TEST(UndoStack, NullAndAbsentCommandsAreRefused) {
    Journal journal;
    UndoStack stack;
    CountingListener listener;
    stack.setListener(&listener);
    stack.push(std::make_unique<Recorded>(journal, 0));
    stack.push(std::make_unique<Recorded>(journal, 1));
    // Creates a redo tail, which an accepted push would delete; its survival shows that the null
    // command is turned away before that.
    stack.undo();
    journal.take();
    listener.calls = 0;

    platform::ScopedLogCapture log;
    stack.push(nullptr);
    // The redo tail survives a refused push and nobody is told anything.
    EXPECT_EQ(stack.children().size(), 2u);
    EXPECT_EQ(listener.calls, 0);
    EXPECT_TRUE(log.contains(platform::kLogError, "pushing a null command"));

    // Popping a command that is not there must not take another entry, even with one entry.
    UndoStack single;
    single.push(std::make_unique<Recorded>(journal, 5));
    // A local object that never belongs to `single`, whose only entry must stay where it is.
    Recorded stranger(journal, 6);
    EXPECT_EQ(single.pop(&stranger).get(), nullptr);
    EXPECT_EQ(single.children().size(), 1u);
    EXPECT_TRUE(log.contains(platform::kLogError, "poping a command that is not in the history"));
    // Only the push shows up: the refused pop neither undid nor deleted the entry.
    EXPECT_EQ(journal.take(), (Events{"r5"}));
}

TEST(UndoStack, PopRemovesUndoesAndAdjustsTheIndex) {
    Journal journal;
    UndoStack stack;
    std::vector<UndoCommand*> commands;
    for (int i = 0; i < 3; ++i) {
        auto command = std::make_unique<Recorded>(journal, i);
        // The raw pointer is taken before the move, which leaves `command` empty; it later names
        // the entry to pop.
        commands.push_back(command.get());
        stack.push(std::move(command));
    }
    journal.take();

    std::unique_ptr<UndoCommand> owned = stack.pop(commands[1]);
    ASSERT_EQ(owned.get(), commands[1]);
    EXPECT_EQ(owned->parent(), nullptr);
    // The history undoes the popped entry alone; entry 2 after it stays done, whereas a group
    // would undo it too.
    EXPECT_EQ(journal.take(), (Events{"u1"}));
    // The index was 2 and drops by one, so it still points at entry 2, which has moved down.
    EXPECT_EQ(stack.index(), 1);
    ASSERT_EQ(stack.children().size(), 2u);
    EXPECT_EQ(stack.children()[1].get(), commands[2]);
}

TEST(UndoCommandGroup, RedoForwardUndoBackward) {
    Journal journal;
    UndoCommandGroup group;
    for (int i = 0; i < 3; ++i) group.push(std::make_unique<Recorded>(journal, i));
    EXPECT_EQ(journal.take(), (Events{"r0", "r1", "r2"}));
    group.undo();
    EXPECT_EQ(journal.take(), (Events{"u2", "u1", "u0"}));
    group.redo();
    EXPECT_EQ(journal.take(), (Events{"r0", "r1", "r2"}));
}

// A group undoes from its last child down to the popped one, then deletes those that followed,
// last first. Popping child 0 of three gives u2, u1, u0, then d2, d1.
TEST(UndoCommandGroup, PopUndoesTheTailAndDeletesWhatFollowed) {
    struct Case {
        const char* name;
        int popped;
        Events events;
        int warnings;
    };
    const Case cases[] = {
        {"last child", 2, {"u2"}, 0},
        {"second of three", 1, {"u2", "u1", "d2"}, 1},
        {"first of three", 0, {"u2", "u1", "u0", "d2", "d1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        UndoCommandGroup group;
        std::vector<UndoCommand*> commands;
        for (int i = 0; i < 3; ++i) {
            auto command = std::make_unique<Recorded>(journal, i);
            commands.push_back(command.get());
            group.push(std::move(command));
        }
        journal.take();

        platform::ScopedLogCapture log;
        std::unique_ptr<UndoCommand> owned = group.pop(commands[static_cast<size_t>(c.popped)]);
        ASSERT_EQ(owned.get(), commands[static_cast<size_t>(c.popped)]);
        // Checked while `owned` still holds the popped command, so its own deletion is not in the
        // journal.
        EXPECT_EQ(journal.take(), c.events);
        // Everything from the popped position on has left the group, so that position equals the
        // number of children left.
        EXPECT_EQ(group.children().size(), static_cast<size_t>(c.popped));
        EXPECT_EQ(owned->parent(), nullptr);
        auto warnings = log.at(platform::kLogWarning);
        ASSERT_EQ(static_cast<int>(warnings.size()), c.warnings);
        if (c.popped == 1) {
            EXPECT_EQ(warnings[0].text, "poping a command that is not the last, 2 command after");
        }
    }
}

TEST(UndoCommandGroup, NullChildrenAndNullArgumentsAreLogged) {
    Journal journal;
    platform::ScopedLogCapture log;
    UndoCommandGroup group;
    group.push(nullptr);
    EXPECT_EQ(group.pop(nullptr).get(), nullptr);
    EXPECT_TRUE(group.children().empty());
    EXPECT_TRUE(log.contains(platform::kLogError, "pushing a null command"));
    EXPECT_TRUE(log.contains(platform::kLogError, "poping a null command"));

    // A stranger is ignored without a word.
    Recorded stranger(journal, 1);
    // The null calls above have logged already, so the number of entries is compared before and
    // after.
    size_t before = log.entries.size();
    EXPECT_EQ(group.pop(&stranger).get(), nullptr);
    EXPECT_EQ(log.entries.size(), before);
}

TEST(UndoCommandGroup, ClearAndRollback) {
    // Declared outside the block so that it outlives the group and receives the events of the
    // group's destructor.
    Journal journal;
    {
        UndoCommandGroup group;
        for (int i = 0; i < 2; ++i) group.push(std::make_unique<Recorded>(journal, i));
        journal.take();
        group.clear();
        EXPECT_EQ(journal.take(), (Events{"d1", "d0"}));
        for (int i = 0; i < 2; ++i) group.push(std::make_unique<Recorded>(journal, i));
        journal.take();
        group.rollback();
        // Each child is undone and deleted before the next one is touched, while clear on the same
        // children gave deletions alone.
        EXPECT_EQ(journal.take(), (Events{"u1", "d1", "u0", "d0"}));
        EXPECT_TRUE(group.children().empty());
        group.push(std::make_unique<Recorded>(journal, 7));
        journal.take();
    }
    // Destroying a group deletes its children, last first.
    EXPECT_EQ(journal.take(), (Events{"d7"}));
}

TEST(UndoCommandGroup, NestedGroupsUndoAsOne) {
    Journal journal;
    UndoStack stack;
    auto ownedGesture = std::make_unique<UndoCommandGroup>();
    // This pointer stays usable after the move below, because the history then owns the group and
    // keeps it alive.
    UndoCommandGroup* gesture = ownedGesture.get();
    // The group is still empty, so pushing it executes no recorded command; those added later run
    // as they are pushed.
    stack.push(std::move(ownedGesture));
    auto ownedNested = std::make_unique<UndoCommandGroup>();
    UndoCommandGroup* nested = ownedNested.get();
    gesture->push(std::move(ownedNested));
    nested->push(std::make_unique<Recorded>(journal, 1));
    gesture->push(std::make_unique<Recorded>(journal, 2));
    EXPECT_EQ(nested->parent(), gesture);
    journal.take();

    stack.undo();
    // The history holds one entry, the gesture. Its last child, 2, is undone first, then the
    // nested group undoes 1.
    EXPECT_EQ(journal.take(), (Events{"u2", "u1"}));
    stack.redo();
    EXPECT_EQ(journal.take(), (Events{"r1", "r2"}));
}

// Edits recorded apart from the user's history while a temporary history lives, and
// taken back whole: the user's entries, position and redo tail come back untouched.
#include <algorithm>
#include <string>
#include <vector>

#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/TemporaryHistory.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"

namespace application_test {
namespace {

using Log = std::vector<std::string>;

// Counts walls as node lists of the current storey, so a list with two nodes, or even one, is a
// single wall.
class ApplicationTemporaryHistory : public ApplicationFixture {
protected:
    std::size_t wallCount() { return storey().nodeLists().size(); }
    void addWallInGroup() {
        app->beginCommandGroup("test", false);
        arch::NodeList* list = storey().createNodeList();
        list->addNode(storey().createNode({0.0f, 5.0f}, 0));
        list->addNode(storey().createNode({3.0f, 5.0f}, 0));
        app->endCommandGroup();
    }
    // Collects the addresses of the entries, not their content. Equal vectors before and after
    // mean that the very same commands are still there in the same order, not rebuilt copies. The
    // pointers are borrowed and hold only as long as the stack keeps its entries.
    std::vector<const utilities::UndoCommand*> entries() {
        std::vector<const utilities::UndoCommand*> out;
        for (const auto& entry : app->undoStack().children()) out.push_back(entry.get());
        return out;
    }
};

TEST_F(ApplicationTemporaryHistory, KeepsAFullHistoryItsPositionAndRedoTailAndTakesTheEditsBack) {
    struct Case {
        const char* name;
        int entries;
        int undone;
    };
    // In the second case three walls are built and one is undone, which leaves two done and one to
    // redo. The last case fills the stack up to its limit, where temporary edits recorded among
    // the user's could not go unnoticed.
    for (const Case& c : {Case{"empty history", 0, 0}, Case{"two done, one undone", 3, 1},
                          Case{"full history with a redo tail", utilities::UndoStack::kMaxEntries, 2}}) {
        SCOPED_TRACE(c.name);
        // buildWall closes one group per call, so each round adds one entry; the wall's y is the
        // round number, which keeps the walls apart.
        for (int i = 0; i < c.entries; ++i)
            buildWall({{0.0f, static_cast<float>(i)}, {1.0f, static_cast<float>(i)}});
        for (int i = 0; i < c.undone; ++i) app->undo();
        const std::vector<const utilities::UndoCommand*> before = entries();
        const int index = app->undoStack().index();
        const std::size_t walls = wallCount();
        const bool undoable = app->isUndoable();
        const bool redoable = app->isRedoable();
        const bool marked = app->toBeSaved;
        {
            // The inner scope matters: the user's history returns when this object is destroyed,
            // so the comparisons have to stand after the closing brace.
            core::TemporaryHistory temporary(*app);
            EXPECT_TRUE(app->undoStack().children().empty());
            EXPECT_FALSE(app->isUndoable());
            addWallInGroup();
            addWallInGroup();
            EXPECT_EQ(wallCount(), walls + 2);
            // Taking back undoes both groups but doesn't end the temporary history: the stack
            // stays empty of the user's entries and the next edit is again recorded apart.
            temporary.takeBack();
            EXPECT_EQ(wallCount(), walls);
            EXPECT_TRUE(app->undoStack().children().empty());
            // An edit left recorded when the scope ends is taken back too.
            addWallInGroup();
            // Cleared as the last step of the scope, so the log then holds only what the
            // destructor causes.
            log.clear();
        }
        EXPECT_EQ(wallCount(), walls);
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(app->undoStack().index(), index);
        EXPECT_EQ(app->isUndoable(), undoable);
        EXPECT_EQ(app->isRedoable(), redoable);
        // The pending-save mark is the user's again, and the last two lines tell the
        // user's history is back.
        EXPECT_EQ(app->toBeSaved, marked);
        // The listener reads the mark at the moment it is told, so toBeSaved must be restored
        // before these last two notifications go out, not after them.
        const std::string mark = marked ? " marked" : "";
        // Guards the step back by two from the end below.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"listener 8" + mark, "listener 9" + mark}));
        // The user's redo tail still redoes.
        if (c.undone > 0) {
            app->redo();
            EXPECT_EQ(app->undoStack().index(), index + 1);
        }
        // The next case needs an empty history. Walls that still stand don't disturb it, as the
        // wall count is read anew in each round.
        app->undoStack().clear();
    }
}

TEST_F(ApplicationTemporaryHistory, SetsTheUserOpenGroupAsideAndRollsBackAGroupLeftOpen) {
    buildWall({{0.0f, 0.0f}, {1.0f, 0.0f}});
    // The group stays open and empty across the whole scope; the pointer is kept to check that
    // this same group comes back.
    utilities::UndoCommandGroup* userGroup = app->beginCommandGroup("user", false);
    const std::size_t walls = wallCount();
    {
        core::TemporaryHistory temporary(*app);
        // Application and building each know the open group, so both have to let go of it.
        EXPECT_FALSE(app->hasCommandGroup());
        EXPECT_EQ(buildingGroup(), nullptr);
        // A group the temporary edits leave open is closed and undone with them.
        app->beginCommandGroup("left open", false);
        // No endCommandGroup follows, on purpose. The list counts as a wall with its single node,
        // hence walls + 1.
        arch::NodeList* list = storey().createNodeList();
        list->addNode(storey().createNode({0.0f, 5.0f}, 0));
        EXPECT_EQ(wallCount(), walls + 1);
        log.clear();
    }
    EXPECT_EQ(wallCount(), walls);
    EXPECT_EQ(app->currentCommandGroup.get(), userGroup);
    EXPECT_EQ(buildingGroup(), userGroup);
    // The first thing heard is the closing of the group left open; the opening line searched for
    // below belongs to the user's group coming back.
    EXPECT_EQ(log.front(), "listener 18 false marked");
    EXPECT_NE(std::find(log.begin(), log.end(), "listener 18 true marked"), log.end());
    // Nothing was recorded in the user's group, so closing it adds no entry and the wall built at
    // the start remains the only one.
    app->endCommandGroup();
    EXPECT_EQ(app->undoStack().children().size(), 1u) << "the user's empty group is dropped, the wall kept";
}

} // namespace
} // namespace application_test

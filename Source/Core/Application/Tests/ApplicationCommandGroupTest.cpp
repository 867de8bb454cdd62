// Command groups, undo and redo on the application, with the model's own commands inside
// the groups and the building's group pointer checked after every step.
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Platform/LogCapture.h"

namespace application_test {
namespace {

using Log = std::vector<std::string>;

// Shared steps for the group tests. Each test reads the fixture's log from a remembered size, so
// only the notifications of the step under test are compared.
class ApplicationCommandGroup : public ApplicationFixture {
protected:
    // The building's group is the open one after every operation.
    void expectBuildingFollows() { EXPECT_EQ(buildingGroup(), app->currentCommandGroup.get()); }
    std::size_t wallCount() { return storey().nodeLists().size(); }
    // Adds one node list with two nodes and opens no group of its own, so its commands land in the
    // group the test holds open. The wall count grows by one per call.
    void addWall() {
        arch::NodeList* list = storey().createNodeList();
        list->addNode(storey().createNode({0.0f, 0.0f}, 0));
        list->addNode(storey().createNode({3.0f, 0.0f}, 0));
    }
};

TEST_F(ApplicationCommandGroup, TopLevelGroupIsOneUndoStepAndClosesWithSlot18TheMarkThenSlots8And9) {
    const std::size_t before = wallCount();
    utilities::UndoCommandGroup* group = app->beginCommandGroup("test", false);
    EXPECT_EQ(group, app->currentCommandGroup.get());
    expectBuildingFollows();
    // The history tells 8 and 9 when the group goes on it; then the open group is told.
    EXPECT_EQ(log, (Log{"listener 8", "listener 9", "listener 8", "listener 9", "listener 18 true"}));
    addWall();
    EXPECT_FALSE(group->children().empty());
    // The open group already holds commands, yet nothing can be undone until it is closed.
    EXPECT_FALSE(app->isUndoable());

    const std::size_t closing = log.size();
    app->endCommandGroup();
    expectBuildingFollows();
    EXPECT_EQ(buildingGroup(), nullptr);
    // The order matters: the group is reported closed first, and the project is already marked for
    // saving when 8 and 9 go out.
    EXPECT_EQ(logSince(closing), (Log{"listener 18 false", "listener 8 marked", "listener 9 marked"}));
    EXPECT_TRUE(app->toBeSaved);
    // The index is the zero-based position of the last applied entry, so 0 with one child means
    // that the whole group is one applied step.
    EXPECT_EQ(app->undoStack().index(), 0);
    EXPECT_EQ(app->undoStack().children().size(), 1u);
    EXPECT_EQ(wallCount(), before + 1);

    app->undo();
    EXPECT_EQ(wallCount(), before);
    EXPECT_TRUE(app->isRedoable());
}

TEST_F(ApplicationCommandGroup, ClosingTopLevelGroupMarksOnlySaveableProjectsWithASite) {
    struct Case {
        const char* name;
        bool tutorial;
        bool projectOpen;
        bool siteOpen;
        bool marked;
    };
    const Case cases[] = {
        {"ordinary project", false, true, true, true},
        {"tutorial project", true, true, true, false},
        {"no project", false, false, true, false},
        {"no site", false, true, false, false},
    };
    // The cases share one application, so each pass sets the mark, the tutorial flag and the
    // current project afresh. A closed site is not reopened, which is why the case without a site
    // has to come last. The groups stay empty: the mark follows from closing a group, not from
    // what it recorded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->toBeSaved = false;
        project->setIsTutoProject(c.tutorial);
        projects->currentProject.set(c.projectOpen ? project : nullptr);
        if (!c.siteOpen) scene().architectureSiteManager()->closeSite();
        app->beginCommandGroup("test", false);
        app->endCommandGroup();
        EXPECT_EQ(app->toBeSaved, c.marked);
    }
}

TEST_F(ApplicationCommandGroup, NestedGroupClosedSendsOnlySlot18AndLeavesItsParentOpen) {
    utilities::UndoCommandGroup* outer = app->beginCommandGroup("outer", false);
    const std::size_t nesting = log.size();
    utilities::UndoCommandGroup* inner = app->beginCommandGroup("inner", true);
    // The inner group goes into its parent and not onto the history, so 8 and 9 stay silent.
    EXPECT_EQ(logSince(nesting), (Log{"listener 18 true"}));
    EXPECT_EQ(inner->parent(), outer);
    expectBuildingFollows();
    addWall();
    EXPECT_FALSE(inner->children().empty());

    const std::size_t closing = log.size();
    app->endCommandGroup();
    // The value tells whether some group is still open, not which one closed: it stays true here
    // because the outer group remains.
    EXPECT_EQ(logSince(closing), (Log{"listener 18 true"}));
    EXPECT_EQ(app->currentCommandGroup.get(), outer);
    expectBuildingFollows();
    EXPECT_FALSE(app->toBeSaved);
    EXPECT_EQ(app->undoStack().children().size(), 1u);
    app->endCommandGroup();
}

TEST_F(ApplicationCommandGroup, SecondTopLevelBeginWarnsOnceClosesAndMarksTheFirst) {
    platform::ScopedLogCapture capture;
    utilities::UndoCommandGroup* first = app->beginCommandGroup("first", false);
    // The wall gives the first group something to keep; a top-level group that recorded nothing
    // would leave no entry to check below.
    addWall();
    utilities::UndoCommandGroup* second = app->beginCommandGroup("second", false);
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 1u);
    EXPECT_TRUE(capture.contains(platform::kLogWarning, "A previous command group was not ended"));
    // The forced close marks the project just as an ordinary end does, before the second group has
    // recorded anything.
    EXPECT_TRUE(app->toBeSaved);
    EXPECT_NE(first, second);
    EXPECT_EQ(app->currentCommandGroup.get(), second);
    expectBuildingFollows();
    ASSERT_EQ(app->undoStack().children().size(), 2u);
    EXPECT_EQ(app->undoStack().children()[0].get(), first);
    EXPECT_EQ(second->parent(), &app->undoStack());
    app->endCommandGroup();
}

TEST_F(ApplicationCommandGroup, CancelledTopLevelGroupLeavesTheModelAsBeforeAndNothingToUndo) {
    const std::size_t before = wallCount();
    app->beginCommandGroup("cancelled", false);
    addWall();
    const std::size_t cancelling = log.size();
    app->cancelCommandGroup();
    // The same three notifications as for an ordinary end, but without the mark, since the model
    // is back where it was.
    EXPECT_EQ(logSince(cancelling), (Log{"listener 18 false", "listener 8", "listener 9"}));
    EXPECT_EQ(wallCount(), before);
    EXPECT_FALSE(app->isUndoable());
    // The entry is removed and not merely undone, so nothing is left to redo either.
    EXPECT_TRUE(app->undoStack().children().empty());
    EXPECT_FALSE(app->toBeSaved);
    expectBuildingFollows();
}

TEST_F(ApplicationCommandGroup, CancelledNestedGroupUndoesOnlyItself) {
    const std::size_t before = wallCount();
    app->beginCommandGroup("outer", false);
    addWall();
    app->beginCommandGroup("inner", true);
    addWall();
    app->cancelCommandGroup();
    // Two walls were added and the inner one was taken back, so the count is one above the start.
    // The outer group stays open with its own wall.
    EXPECT_EQ(wallCount(), before + 1);
    EXPECT_TRUE(app->hasCommandGroup());
    expectBuildingFollows();
    app->endCommandGroup();
    EXPECT_EQ(wallCount(), before + 1);
}

TEST_F(ApplicationCommandGroup, ClearAndRollbackEmptyTheOpenGroupAndKeepItOpen) {
    const std::size_t before = wallCount();
    utilities::UndoCommandGroup* group = app->beginCommandGroup("rolled", false);
    addWall();
    app->rollbackCommandGroup();
    // Rollback undoes the recorded commands before dropping them, so the wall disappears.
    EXPECT_EQ(wallCount(), before);
    EXPECT_TRUE(group->children().empty());
    EXPECT_EQ(app->currentCommandGroup.get(), group);

    addWall();
    app->clearCommandGroup();
    // Clearing only forgets the commands: the wall stays in the model, but this group can no
    // longer undo it.
    EXPECT_EQ(wallCount(), before + 1);
    EXPECT_TRUE(group->children().empty());
    EXPECT_EQ(app->currentCommandGroup.get(), group);
    expectBuildingFollows();
    app->endCommandGroup();

    // With no group open the four do nothing.
    const std::size_t idle = log.size();
    app->endCommandGroup();
    app->cancelCommandGroup();
    app->clearCommandGroup();
    app->rollbackCommandGroup();
    EXPECT_TRUE(logSince(idle).empty());
}

TEST_F(ApplicationCommandGroup, UndoAndRedoWaitWhileAGroupIsOpen) {
    buildWall({{0.0f, 0.0f}, {2.0f, 0.0f}});
    buildWall({{0.0f, 1.0f}, {2.0f, 1.0f}});
    // One of the two steps is undone so that both undo and redo are possible beforehand. Otherwise
    // the refusals below would prove nothing.
    app->undo();
    ASSERT_EQ(app->undoStack().index(), 0);
    EXPECT_TRUE(app->isUndoable());
    EXPECT_TRUE(app->isRedoable());

    app->beginCommandGroup("open", false);
    EXPECT_FALSE(app->isUndoable());
    EXPECT_FALSE(app->isRedoable());
    const std::size_t walls = wallCount();
    const std::size_t during = log.size();
    app->undo();
    app->redo();
    EXPECT_EQ(wallCount(), walls);
    EXPECT_TRUE(logSince(during).empty());
    // The open group is itself the newest history entry, so an undo let through here would act on
    // a group still being recorded.
    EXPECT_EQ(app->currentCommandGroup.get(), app->undoStack().children().back().get());
    expectBuildingFollows();
    app->cancelCommandGroup();
}

TEST_F(ApplicationCommandGroup, UndoAndRedoMarkAndAskForAFrame) {
    buildWall({{0.0f, 0.0f}, {2.0f, 0.0f}});
    const std::size_t walls = wallCount();
    // Building the wall has already marked the project, so the mark is cleared to show that undo
    // sets it again.
    app->toBeSaved = false;
    const std::size_t undoing = log.size();
    app->undo();
    EXPECT_EQ(wallCount(), walls - 1);
    EXPECT_TRUE(app->toBeSaved);
    // Here 8 and 9 go out unmarked although the project ends up marked, unlike at the close of a
    // group. The repaint request comes last.
    EXPECT_EQ(logSince(undoing), (Log{"listener 8", "listener 9", "listener repaint 0"}));

    app->toBeSaved = false;
    const std::size_t redoing = log.size();
    app->redo();
    EXPECT_EQ(wallCount(), walls);
    EXPECT_TRUE(app->toBeSaved);
    EXPECT_EQ(logSince(redoing), (Log{"listener 8", "listener 9", "listener repaint 0"}));
}

TEST_F(ApplicationCommandGroup, DiscardLastCommandDropsTheNewestWithoutUndoingIt) {
    buildWall({{0.0f, 0.0f}, {2.0f, 0.0f}});
    buildWall({{0.0f, 1.0f}, {2.0f, 1.0f}});
    // As the exporter does: undo its temporary edit, then discard it.
    app->undo();
    // Counted after the undo, because discarding deletes the entry without touching the model. The
    // newest entry is no longer applied, so the index stays at 0 while the entries drop from two
    // to one.
    const std::size_t walls = wallCount();
    app->toBeSaved = false;
    const std::size_t discarding = log.size();
    app->discardLastCommand();
    EXPECT_EQ(logSince(discarding), (Log{"listener 8", "listener 9"}));
    EXPECT_EQ(app->undoStack().children().size(), 1u);
    EXPECT_EQ(app->undoStack().index(), 0);
    EXPECT_FALSE(app->isRedoable());
    EXPECT_EQ(wallCount(), walls);
    EXPECT_FALSE(app->toBeSaved);

    // An open group lies in the newest entry: it is not deleted under its owner.
    utilities::UndoCommandGroup* open = app->beginCommandGroup("open", false);
    // The call has to leave this entry alone, as the application still points to the group inside
    // it.
    app->discardLastCommand();
    EXPECT_EQ(app->undoStack().children().back().get(), open);
    app->endCommandGroup();
}

// A gesture that recorded nothing leaves no undo step behind (the history and its
// redo tail as the group's opening left them), while one holding a command anywhere, even
// deep in nested groups, stays.
TEST_F(ApplicationCommandGroup, ATopLevelGroupThatRecordedNothingLeavesNoUndoStep) {
    struct Case {
        const char* name;
        int depth; // nested groups opened inside the top-level one
        bool edit; // a wall added in the innermost group
        bool kept;
    };
    const Case cases[] = {
        {"empty", 0, false, false},
        {"only empty nested groups", 2, false, false},
        {"an edit", 0, true, true},
        {"an edit two groups deep", 2, true, true},
    };
    // A real step lies below every case, so there is always something to undo and an empty gesture
    // can be told from a kept one.
    buildWall({{0.0f, 0.0f}, {2.0f, 0.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The baselines are read again on each pass because kept cases lengthen the history: the
        // index is 0 for the first three cases and 1 when the last one starts.
        const int steps = app->undoStack().index();
        const std::size_t entries = app->undoStack().children().size();
        const std::size_t walls = wallCount();
        app->toBeSaved = false;
        app->beginCommandGroup("gesture", false);
        for (int level = 0; level < c.depth; ++level) app->beginCommandGroup("inner", true);
        if (c.edit) addWall();
        // Each call closes the innermost open group, leaving the top-level one for the measured
        // call below.
        for (int level = 0; level < c.depth; ++level) app->endCommandGroup();
        const std::size_t closing = log.size();
        app->endCommandGroup();
        // The notifications and the mark are the same whether or not the entry is kept.
        EXPECT_EQ(logSince(closing), (Log{"listener 18 false", "listener 8 marked", "listener 9 marked"}));
        EXPECT_EQ(app->undoStack().index(), steps + (c.kept ? 1 : 0));
        EXPECT_EQ(app->undoStack().children().size(), entries + (c.kept ? 1 : 0));
        EXPECT_TRUE(app->isUndoable());
        EXPECT_EQ(buildingGroup(), nullptr);
        app->undo();
        // With an empty gesture the undo reaches the wall below it, giving walls - 1. With a kept
        // one it removes only the new wall, giving walls again.
        EXPECT_EQ(wallCount(), c.kept ? walls : walls - 1) << "one undo takes back the last real edit";
        app->redo();
        // The redo also restores the state that the next case starts from.
        EXPECT_EQ(wallCount(), c.kept ? walls + 1 : walls);
    }
}

} // namespace
} // namespace application_test

// The tool manager's two machines checked against their effect tables with tools that
// record their resets and a host that records the notifications; browsers entering the
// selection tool first; the order of destruction; the entities handed to every tool.
#include "Core/Tools/ToolManager.h"
#include "Core/Entities/EditorContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/EntityTools.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Core/Tools/Tool.h"

namespace {

using Change = velmora_test::FakeEditorHost::Change;
using Changes = std::vector<Change>;
using Log = std::vector<std::string>;

// Writes "reset k", "made k <entity>", "gone k <entity>" and "deleted k" into a shared log.
class RecordingTool : public core::Tool {
public:
    RecordingTool(core::EditorContext& context, int id, Log& log) : Tool(context), mId(id), mLog(log) {}
    ~RecordingTool() override {
        // Notes what is still in place while the tool is being destroyed: whether the manager can
        // be reached through instance() and whether its tool machine runs. A tool without a
        // watched manager logs stopped.
        core::ToolManager* manager = core::ToolManager::instance();
        mLog.push_back("deleted " + std::to_string(mId) +
                       (manager == nullptr ? " after instance" : " with instance") +
                       (watched != nullptr && watched->toolMachine.isRunning() ? " running" : " stopped"));
    }
    void reset() override { mLog.push_back("reset " + std::to_string(mId)); }
    void elementEntityInstanciated(core::ElementEntity* entity) override {
        mLog.push_back("made " + std::to_string(mId) + (entity != nullptr ? " entity" : " null"));
    }
    void elementEntityDestroyed(core::ElementEntity* entity) override {
        mLog.push_back("gone " + std::to_string(mId) + (entity != nullptr ? " entity" : " null"));
    }
    core::ToolManager* watched = nullptr;

private:
    int mId;
    Log& mLog;
};

class ToolManager : public ::testing::Test {
protected:
    velmora_test::FakeEditorHost host;
    core::EditorContext context{&host, nullptr};
    Log log;
    // Declared after the context the tools are made with, so that they are destroyed before it.
    std::vector<std::unique_ptr<core::Tool>> originals;

    // A manager whose eight tools record into `log`; its own tools are kept aside.
    std::unique_ptr<core::ToolManager> recordingManager() {
        auto manager = std::make_unique<core::ToolManager>(context);
        for (int id = 0; id < core::ToolManager::kToolCount; ++id) {
            auto tool = std::make_unique<RecordingTool>(context, id, log);
            tool->watched = manager.get();
            // replaceTool hands back the tool it takes out, and storing it keeps that tool alive
            // while the manager runs with the recording ones.
            originals.push_back(manager->replaceTool(id, std::move(tool)));
        }
        return manager;
    }
};

// What a tool request gives, from the effect table.
int expectedTool(int from, int requested) {
    // From tool 0 only requests for 0 and 1 lead out, both to 1; a request for 3 leaves it at 0.
    if (from == 0) return requested == 0 || requested == 1 ? 1 : 0;
    // Requesting the current tool goes back to 1: 4 then 4 gives 1, and 1 then 1 stays on 1.
    if (requested == from) return 1;
    return requested;
}

// What a browser request gives, from the effect table.
int expectedBrowser(int from, int requested) {
    if (from == 0) return requested;
    // Requesting the open browser closes it: 2 then 2 gives 0, while 2 then 3 goes straight to 3.
    return requested == from ? 0 : requested;
}

TEST_F(ToolManager, StartsOnTheSelectionToolWithNoBrowserAndTellsNobody) {
    core::ToolManager manager{context};
    EXPECT_EQ(core::ToolManager::instance(), &manager);
    EXPECT_EQ(manager.currentToolIndex(), 1);
    EXPECT_EQ(manager.currentBrowserIndex(), 0);
    EXPECT_NE(manager.selectionTool(), nullptr);
    EXPECT_EQ(manager.tool(1), manager.selectionTool());
    EXPECT_EQ(core::EntityTools::getInstance(), &manager);
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(host.wallCotationEditionsFinished, 0) << "the selection tool was not reset";
}

TEST_F(ToolManager, EveryToolRequestFollowsTheEffectTable) {
    for (int from = 0; from < core::ToolManager::kToolCount; ++from) {
        for (int requested = 0; requested < core::ToolManager::kToolCount; ++requested) {
            SCOPED_TRACE("from " + std::to_string(from) + " requesting " + std::to_string(requested));
            // A new manager for each pair, so that neither the current tool nor a cell appended
            // for an unset pair carries over to the next.
            std::unique_ptr<core::ToolManager> manager = recordingManager();
            if (from != 1) manager->requestTool(from);
            ASSERT_EQ(manager->currentToolIndex(), from);
            log.clear();
            host.changes.clear();

            manager->requestTool(requested);
            const int expected = expectedTool(from, requested);
            EXPECT_EQ(manager->currentToolIndex(), expected);
            // The reset comes even when the tool stays, as from 0 requesting 3, where the machine
            // finds no cell and calls no handler; it therefore does not depend on a state change.
            // The host hears only of real changes: 4 requesting 4 gives a single tool notification
            // with 1.
            EXPECT_EQ(log, Log{"reset " + std::to_string(from)}) << "the previous tool is reset once, always";
            EXPECT_EQ(host.changes, (expected == from ? Changes{} : Changes{{"tool", expected}}));
            // The manager goes first: its recording tools write their deletion into the log, which
            // is emptied last so that the next pair starts with no entries.
            manager.reset();
            originals.clear();
            log.clear();
        }
    }
}

TEST_F(ToolManager, AnUnsetPairReadsAsStay) {
    std::unique_ptr<core::ToolManager> manager = recordingManager();
    manager->requestTool(0);
    manager->requestTool(3);
    EXPECT_EQ(manager->currentToolIndex(), 0);
    // A missing pair gets its stay cell appended when it is looked up, so right after the request
    // it is the last one.
    const auto& cells = manager->toolMachine.cells();
    EXPECT_EQ(cells.back().from, 0);
    EXPECT_EQ(cells.back().to, 3);
    EXPECT_EQ(cells.back().next, 0);
    // A wall tracer's button pressed twice comes back to the selection tool.
    manager->requestTool(1);
    manager->requestTool(4);
    EXPECT_EQ(manager->currentToolIndex(), 4);
    manager->requestTool(4);
    EXPECT_EQ(manager->currentToolIndex(), 1);
}

TEST_F(ToolManager, EveryBrowserRequestFollowsTheEffectTable) {
    for (int from = 0; from < core::ToolManager::kBrowserCount; ++from) {
        for (int requested = 0; requested < core::ToolManager::kBrowserCount; ++requested) {
            SCOPED_TRACE("from " + std::to_string(from) + " requesting " + std::to_string(requested));
            std::unique_ptr<core::ToolManager> manager = recordingManager();
            if (from != 0) manager->requestBrowser(from);
            ASSERT_EQ(manager->currentBrowserIndex(), from);
            // Asked for after the browser, because entering a browser brings tool 1 back; in the
            // other order the test would not start on tool 4.
            manager->requestTool(4);
            log.clear();
            host.changes.clear();

            manager->requestBrowser(requested);
            const int expected = expectedBrowser(from, requested);
            EXPECT_EQ(manager->currentBrowserIndex(), expected);
            Changes changes;
            // Holds for opening a browser or going from one to another. Closing one (2 then 2), or
            // asking for none when none is open, leaves tool 4 in place.
            if (expected != from && expected != 0) {
                // Entering a browser brings the selection tool first.
                EXPECT_EQ(log, Log{"reset 4"});
                EXPECT_EQ(manager->currentToolIndex(), 1);
                changes.push_back({"tool", 1});
            } else {
                EXPECT_TRUE(log.empty()) << "the tool is not touched";
                EXPECT_EQ(manager->currentToolIndex(), 4);
            }
            // The list is compared in order, so the tool's notification must come before the
            // browser's: 2 then 3 gives tool 1, browser 3.
            if (expected != from) changes.push_back({"browser", expected});
            EXPECT_EQ(host.changes, changes);
            manager.reset();
            originals.clear();
            log.clear();
        }
    }
}

TEST_F(ToolManager, ResettingBrowserAndSelectionClosesTheBrowserAndEmptiesTheSelection) {
    core::ToolManager manager{context};
    manager.requestBrowser(3);
    core::SelectionModel& model = *manager.selectionTool()->selectionModel();
    // An id made up by hand is enough, since clearing needs only a list that is not empty.
    model.setSelections({{arch::Id(7), arch::Id(), arch::Id()}});
    host.changes.clear();
    manager.resetBrowserAndSelection();
    EXPECT_EQ(manager.currentBrowserIndex(), 0);
    EXPECT_EQ(host.changes, (Changes{{"browser", 0}}));
    EXPECT_TRUE(model.getSelections().empty());
}

TEST_F(ToolManager, TheHostRoutesItsSwitchesToTheManager) {
    core::ToolManager manager{context};
    host.switchCurrentBrowser(2);
    // Two plain requests for 2 would open the browser and close it again; the host's switch ends
    // with it open.
    host.switchCurrentBrowser(2);
    EXPECT_EQ(manager.currentBrowserIndex(), 2) << "closed first, then opened again";
    host.switchBrowserIfDifferent(2);
    EXPECT_EQ(manager.currentBrowserIndex(), 2);
    host.switchCurrentTool(5);
    EXPECT_EQ(manager.currentToolIndex(), 5);
    // A second plain request for 5 would fall back to tool 1, which this call avoids.
    host.switchToolIfDifferent(5);
    EXPECT_EQ(manager.currentToolIndex(), 5) << "the same tool is not requested again";
    host.switchToDefaultTool();
    EXPECT_EQ(manager.currentToolIndex(), 1);
    host.visitorMode.set(true);
    host.switchToDefaultTool();
    EXPECT_EQ(manager.currentToolIndex(), 0);
}

TEST_F(ToolManager, DeletesItsToolsInOrderBeforeStoppingItsMachines) {
    std::unique_ptr<core::ToolManager> manager = recordingManager();
    originals.clear();
    log.clear();
    manager.reset();
    // Each expected line holds three facts: the tools go from 0 upwards, instance() is already
    // null, and the tool machine still runs.
    Log expected;
    for (int id = 0; id < core::ToolManager::kToolCount; ++id)
        expected.push_back("deleted " + std::to_string(id) + " after instance running");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(core::ToolManager::instance(), nullptr);
    EXPECT_EQ(core::EntityTools::getInstance(), nullptr);
}

TEST_F(ToolManager, HandsEveryEntityToTheEightToolsInOrder) {
    std::unique_ptr<core::ToolManager> manager = recordingManager();
    log.clear();
    // The recording tools only note whether the pointer is null, so no entity is needed; all tools
    // hear of one event before the next is sent.
    manager->elementEntityAdded(nullptr);
    manager->elementEntityRemoved(nullptr);
    Log expected;
    for (const char* what : {"made", "gone"})
        for (int id = 0; id < core::ToolManager::kToolCount; ++id)
            expected.push_back(std::string(what) + " " + std::to_string(id) + " null");
    EXPECT_EQ(log, expected);
}

} // namespace

// The application fake's command groups against the application's rules: groups nest or
// end the open one with a warning, ending hands the open role back to the parent, cancel
// leaves nothing undoable, rollback keeps the group open, clear keeps what was done but not
// undoable; the building's command group is always the open one. And the fake serves the
// model and the engine with the same state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Services/ModelServices.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/Tests/SceneGraphTestSupport.h"
#include "Platform/LogCapture.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

using velmora_test::FakeEditorHost;

// Adds one to a counter when done, takes it back when undone.
class AddOne : public utilities::UndoCommand {
public:
    explicit AddOne(int& counter) : mCounter(counter) {}
    void redo() override { ++mCounter; }
    void undo() override { --mCounter; }

private:
    int& mCounter;
};

enum class Step { eBegin, eBeginNested, ePush, eEnd, eCancel, eRollback, eClear };

// What a sequence of steps leaves: the counter, the history's entries, the groups still
// open, the warnings logged, the saves asked for, and the counter after one undo.
struct Outcome {
    int counter;
    std::size_t historyEntries;
    std::size_t openGroups;
    int warnings;
    int saveRequests;
    int counterAfterOneUndo;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    Outcome outcome;
};

TEST(FakeEditorHost, KeepsCommandGroupsAsTheApplicationDoes) {
    using enum Step;
    // clang-format off
    const Case cases[] = {
        {"a group is one undo step",
         {eBegin, ePush, ePush, eEnd},                                  {2, 1, 0, 0, 1, 0}},
        {"a nested group ends into its parent",
         {eBegin, ePush, eBeginNested, ePush, eEnd, ePush, eEnd},       {3, 1, 0, 0, 1, 0}},
        {"a group begun while one is open ends it first",
         {eBegin, ePush, eBegin, ePush, eEnd},                          {2, 2, 0, 1, 2, 1}},
        {"ending the inner group only, the new one goes into the outer",
         {eBegin, eBeginNested, ePush, eBegin, ePush, eEnd, eEnd},      {2, 1, 0, 1, 1, 0}},
        {"cancel leaves nothing",
         {eBegin, ePush, ePush, eCancel},                               {0, 0, 0, 0, 0, 0}},
        {"cancelling a nested group keeps the outer one open",
         {eBegin, ePush, eBeginNested, ePush, eCancel, ePush, eEnd},    {2, 1, 0, 0, 1, 0}},
        {"rollback undoes and keeps the group open",
         {eBegin, ePush, ePush, eRollback, ePush},                      {1, 1, 1, 0, 0, 0}},
        {"clear keeps what was done out of the history",
         {eBegin, ePush, eClear, ePush, eEnd},                          {2, 1, 0, 0, 1, 1}},
        {"nothing open: end, cancel, rollback and clear do nothing",
         {eEnd, eCancel, eRollback, eClear},                            {0, 0, 0, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedLogCapture log;
        FakeEditorHost host;
        int counter = 0;
        for (const Step step : c.steps) {
            switch (step) {
            case eBegin:
            case eBeginNested: {
                utilities::UndoCommandGroup* group = host.beginCommandGroup("label", step == eBeginNested);
                EXPECT_EQ(group, host.openGroups().back());
                break;
            }
            case ePush:
                ASSERT_TRUE(host.hasCommandGroup());
                host.openGroups().back()->push(std::make_unique<AddOne>(counter));
                break;
            case eEnd:
                host.endCommandGroup();
                break;
            case eCancel:
                host.cancelCommandGroup();
                break;
            case eRollback:
                host.rollbackCommandGroup();
                break;
            case eClear:
                host.clearCommandGroup();
                break;
            }
        }
        EXPECT_EQ(counter, c.outcome.counter);
        EXPECT_EQ(host.history.children().size(), c.outcome.historyEntries);
        EXPECT_EQ(host.openGroups().size(), c.outcome.openGroups);
        EXPECT_EQ(host.hasCommandGroup(), c.outcome.openGroups > 0);
        int warnings = 0;
        for (const platform::LogEntry& entry : log.at(platform::kLogWarning))
            warnings += entry.text == "A previous command group was not ended" ? 1 : 0;
        EXPECT_EQ(warnings, c.outcome.warnings);
        EXPECT_EQ(host.saveRequests, c.outcome.saveRequests);
        EXPECT_EQ(host.history.canUndo(), c.outcome.historyEntries > 0);
        if (host.history.canUndo()) {
            host.history.undo();
            EXPECT_EQ(counter, c.outcome.counterAfterOneUndo);
        }
    }
}

// The building's command group is the open one, the innermost first, none when all ended;
// the model's application is the same fake.
TEST(FakeEditorHost, MakesTheOpenGroupTheBuildingsGroup) {
    arch::Architecture building(arch::Architecture::kCurrentProtoVersion);
    FakeEditorHost host;
    host.setArchitecture(&building);
    arch::ApplicationHost* model = arch::ModelServices::application();
    ASSERT_NE(model, nullptr);

    model->beginCommandGroup("outer", false);
    utilities::UndoCommandGroup* outer = building.commandGroup();
    ASSERT_NE(outer, nullptr);
    utilities::UndoCommandGroup* inner = host.beginCommandGroup("inner", true);
    EXPECT_EQ(building.commandGroup(), inner);
    model->cancelCommandGroup();
    EXPECT_EQ(building.commandGroup(), outer);
    model->endCommandGroup();
    EXPECT_EQ(building.commandGroup(), nullptr);
    EXPECT_EQ(host.history.children().size(), 1u);
}

// One edition mode for the three layers, read by bindings as a dependency.
TEST(FakeEditorHost, ServesOneEditionModeToTheModelTheEngineAndTheEntities) {
    FakeEditorHost host;
    engine3D::testing::BindingProbe probe([&host] { host.editionMode(); });
    probe.value.get();
    host.mode.set(arch::eEditionMode3D);
    probe.value.get();
    EXPECT_EQ(probe.runs, 2);
    EXPECT_EQ(core::EditorHost::getInstance(), &host);
    EXPECT_EQ(arch::ModelServices::application()->editionMode(), arch::eEditionMode3D);
    EXPECT_EQ(engine3D::EngineHost::getInstance()->getEditionModeState(), 1);
    EXPECT_NE(engine3D::EngineHost::getInstance()->getCameraRigNode(), nullptr);
}

TEST(FakeEditorHost, UnregistersEverywhereWhenItGoes) {
    { FakeEditorHost host; }
    EXPECT_EQ(core::EditorHost::getInstance(), nullptr);
    EXPECT_EQ(arch::ModelServices::application(), nullptr);
    EXPECT_EQ(engine3D::EngineHost::getInstance(), nullptr);
}

} // namespace

// The frame update on the editing harness: its order, the re-entrance guard, and the
// storey index, storey count and indoor area it brings up to date.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/StoreyDesc.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"

namespace application_test {
namespace {

using Log = std::vector<std::string>;

// The contextual menu's update, noted in the shared log with the scene frames seen so far.
class RecordingMenu : public core::ContextualMenuInterface {
public:
    // The log and the frame list are held by reference, so both must outlive the menu. The count
    // is read at each update and not at construction, which lets the logged line tell whether the
    // scene has already run in the current frame.
    RecordingMenu(core::EditorContext& context, std::vector<std::string>& log,
                  const std::vector<float>& sceneFrames)
        : ContextualMenuInterface(context), mLog(log), mSceneFrames(sceneFrames) {}
    // The base update runs first, so the repaint requests it causes are logged ahead of the menu's
    // own line.
    void update() override {
        ContextualMenuInterface::update();
        mLog.push_back("menu after " + std::to_string(mSceneFrames.size()) + " scene frames");
    }

private:
    std::vector<std::string>& mLog;
    const std::vector<float>& mSceneFrames;
};

// Adds a recording menu to the application harness, so that one shared log shows the order of
// listener calls, repaint requests and the menu's update.
class ApplicationUpdate : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        // A skipped or failed base set-up ends here, before app and cameraManager are
        // dereferenced.
        if (IsSkipped() || HasFatalFailure()) return;
        menu = std::make_unique<RecordingMenu>(app->editorContext(), log, cameraManager->updates);
    }
    void TearDown() override {
        // The menu refers to the application's context, the log and the camera manager's frame
        // list, so it goes before the base fixture takes those down.
        menu.reset();
        ApplicationFixture::TearDown();
    }
    // One frame; the lines it logged.
    Log frameLog(float elapsed = 0.5f) {
        // The log keeps growing through a test; its length before the update marks where this
        // frame's lines begin.
        const std::size_t from = log.size();
        app->update(elapsed);
        return logSince(from);
    }

    std::unique_ptr<RecordingMenu> menu;
};

// Compares the whole log of one frame, so an extra, missing or moved notification fails the test.
// Within each step the fixture's listener comes before the one added second.
TEST_F(ApplicationUpdate, RunsBindingsSaveListenersSceneThenMenuInThisOrder) {
    RecordingListener second("second", log);
    app->addListener(&second);
    // The first listener switches the mode: the second reads it afresh.
    listener->onUpdate = [this] {
        // Logged from inside the listener step: one write and no scene frame show that the save
        // came before the listeners and the scene comes after them.
        log.push_back("writes " + std::to_string(writes) + ", scene frames " +
                      std::to_string(cameraManager->updates.size()));
        app->editionModeState.set(arch::eEditionMode3D);
    };
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    // The unsaved wall is what gives the frame something to write; without it the write count in
    // the log would prove nothing.
    ASSERT_TRUE(app->toBeSaved);
    const Log frame = frameLog();
    // The site asks for a frame when its current altitude is first read, by the index. The
    // menu's first update switches its modes off, three of which ask for a frame.
    EXPECT_EQ(frame, (Log{"listener repaint 0", "second repaint 0", "listener 40", "second 40", "listener 41",
                          "second 41", "listener 42 0", "second 42 0", "listener update 0 0.5",
                          "writes 1, scene frames 0", "second update 1 0.5", "listener repaint 0",
                          "second repaint 0", "listener repaint 0", "second repaint 0", "listener repaint 0",
                          "second repaint 0", "menu after 1 scene frames"}));
    EXPECT_EQ(cameraManager->updates, (std::vector<float>{0.5f}));
    EXPECT_FALSE(app->isUpdating());
    // The second listener is a local, so it is unregistered before it goes out of scope.
    app->removeListener(&second);
}

TEST_F(ApplicationUpdate, UpdateFromInsideAListenerReturnsAtOnce) {
    int nested = 0;
    listener->onUpdate = [this, &nested] {
        EXPECT_TRUE(app->isUpdating());
        EXPECT_TRUE(app->engineHost().isUpdating());
        // Only the first call nests. If the guard failed, the inner update would call the listener
        // a second time and stop there with nested at 2, instead of recursing without end.
        if (++nested == 1) app->update(1.0f);
    };
    app->update(0.25f);
    EXPECT_EQ(nested, 1);
    // Two calls to update, one scene frame: the inner call did not reach the scene.
    EXPECT_EQ(cameraManager->updates.size(), 1u);
    EXPECT_FALSE(app->engineHost().isUpdating());
    // The callback holds a reference to the local counter, so it is cleared before that counter
    // goes away.
    listener->onUpdate = nullptr;
}

TEST_F(ApplicationUpdate, BindingsTellListenersOnlyOfChangedValues) {
    // The first frame reports the initial values. The second finds them unchanged and logs only
    // the listener update and the menu.
    frameLog();
    EXPECT_EQ(frameLog(), (Log{"listener update 0 0.5", "menu after 2 scene frames"}));

    // A wall raised to 2.5 m makes a second level; the current one stays the first.
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}}, 2.5f);
    Log frame = frameLog();
    // Only the first line matters here, as saving and repaints may follow it. On an empty frame
    // the resize yields an empty string, so the comparison fails without reading out of bounds.
    frame.resize(1);
    EXPECT_EQ(frame, (Log{"listener 41"}));
    EXPECT_EQ(app->storeyCount.get(), 2);
    EXPECT_EQ(app->currentStoreyIndex.get(), 0);

    site().selectStorey(1);
    frame = frameLog();
    frame.resize(1);
    EXPECT_EQ(frame, (Log{"listener 40"}));
    EXPECT_EQ(app->currentStoreyIndex.get(), 1);
}

TEST_F(ApplicationUpdate, StoreyWithinAMillimetreOfTheCurrentAltitudeIsTheCurrentOne) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}}, 2.5f);
    const std::vector<arch::StoreyDesc*>& levels = site().architecture()->storeyDescs();
    ASSERT_EQ(levels.size(), 2u);
    ASSERT_EQ(site().currentStoreyAltitude(), 0.0f);
    struct Case {
        float groundAltitude;
        int index;
    };
    // An offset of 0.0005 on either side still matches the current altitude 0, while 0.002 is too
    // far and gives -1, the index for no storey.
    for (const Case c : {Case{0.0005f, 0}, Case{-0.0005f, 0}, Case{0.002f, -1}}) {
        SCOPED_TRACE(c.groundAltitude);
        // The level is nudged behind the binding's back, which is then asked again.
        levels[0]->altitude = c.groundAltitude;
        app->currentStoreyIndex.setDirty();
        EXPECT_EQ(app->currentStoreyIndex.get(), c.index);
    }
    // Puts the level back at the altitude the test began with.
    levels[0]->altitude = 0.0f;
}

TEST_F(ApplicationUpdate, WithoutASiteNoStoreyAndNoArea) {
    buildRoom({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}, {0.0f, 3.0f}});
    // This frame gives the index and the area values that differ from their values without a site,
    // so that closing the site is a change the next frame has to report.
    app->update(0.5f);
    EXPECT_EQ(app->currentStoreyIndex.get(), 0);
    EXPECT_GT(app->indoorAreaSize.get(), 0.0f);
    scene().architectureSiteManager()->closeSite();
    const Log frame = frameLog();
    EXPECT_EQ(frame[0], "listener 40");
    EXPECT_EQ(frame[1], "listener 41");
    EXPECT_EQ(frame[2], "listener 42 0");
    EXPECT_EQ(app->currentStoreyIndex.get(), -1);
    EXPECT_EQ(app->storeyCount.get(), 0);
    EXPECT_EQ(app->indoorAreaSize.get(), 0.0f);
}

TEST_F(ApplicationUpdate, IndoorAreaStaysPutWhileTheSelectionToolHoldsAPressedEntity) {
    app->update(0.5f);
    ASSERT_EQ(app->indoorAreaSize.get(), 0.0f);
    core::SelectionTool* selection = toolManager->selectionTool();
    // The test owns the entity and the tool gets a plain pointer, which is set back to null below
    // while the entity is still alive.
    auto pressed = std::make_unique<core::SubEntity>("Pressed", site().groundEntity());
    selection->pressedSubEntity.set(pressed.get());

    buildRoom({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}, {0.0f, 3.0f}});
    // The architecture already knows the new area at this point; only the application's published
    // value is held back.
    const float area = site().architecture()->indoorAreaSize();
    ASSERT_GT(area, 0.0f);
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const std::string& line : frameLog())
        EXPECT_EQ(line.rfind("listener 42", 0), std::string::npos) << line;
    EXPECT_EQ(app->indoorAreaSize.get(), 0.0f);

    selection->pressedSubEntity.set(nullptr);
    const Log frame = frameLog();
    EXPECT_NE(std::find(
                  frame.begin(), frame.end(),
                  "listener 42 " +
                      [area] {
                          // A stream writes the number in its short form, 12 as "12", where
                          // std::to_string would give "12.000000" and miss the logged line.
                          std::ostringstream text;
                          text << area;
                          return text.str();
                      }()),
              frame.end());
    EXPECT_EQ(app->indoorAreaSize.get(), area);
}

} // namespace
} // namespace application_test

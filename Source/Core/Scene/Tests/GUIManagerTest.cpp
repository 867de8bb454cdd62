// The GUI manager over a pick layer on an 800 × 600 viewport: the layer and component it
// builds and deletes, the per-frame update of every layer, the search folding; and input
// driven through the GUI layer as the user interface sends it, reaching a recording tool
// and camera.
#include "Core/Tools/GUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/Tests/GUIInteractionTestSupport.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tools/SelectionTool.h"
#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/GUI/GUILayerList.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Render/ViewportListener.h"
#include "Engine3D/Scene/PickLayer.h"
#include "Engine3D/Tests/GLTestSupport.h"

namespace {

using velmora_test::Lines;

// A component that writes "<name> update" each frame.
class UpdateRecorder : public engine3D::GUIComponent {
public:
    // The name tells several recorders apart in one log, so the order in which their layers were
    // updated can be read from it.
    UpdateRecorder(std::string name, Lines& log) : mName(std::move(name)), mLog(log) {}
    void update(float) override { mLog.push_back(mName + " update"); }

private:
    std::string mName;
    Lines& mLog;
};

// Runs the manager with a real pick layer, which is why it builds on the GL fixture and is skipped
// along with it. The fixture shares its name with the class under test, so that class is written
// `core::GUIManager` throughout.
class GUIManager : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        viewport.resize(800, 600);
        picks = std::make_unique<engine3D::PickLayer>(&viewport);
        tools = std::make_unique<velmora_test::RecordingTools>(log);
        tools->manager.requestTool(4);
        // The screen metrics are set before `setup` builds the interaction component.
        gui.setScreenMetrics(&velmora_test::GUIInput::screen());
        gui.setup(picks.get());
        // Called by the input helper for each frame it plays. Raising the count is what lets the
        // gesture recognizer run again, and the marker is written ahead of the lines that frame
        // causes.
        input = std::make_unique<velmora_test::GUIInput>(gui, [this] {
            ++host.frameCount;
            log.push_back("frame " + std::to_string(host.frameCount));
        });
    }
    void TearDown() override {
        // Users go before what they use: first the input helper, which refers to the manager, then
        // the layer and its component, then the tools, and last the pick layer that the GUI layer
        // was built on.
        input.reset();
        gui.setup(nullptr);
        tools.reset();
        picks.reset();
        GLTest::TearDown();
    }

    // The lines of the tool and the camera about gestures (pans, taps, pinches), with the
    // frame markers between them; everything else dropped.
    Lines gestures(bool withFrames) {
        Lines kept;
        for (const std::string& line : log) {
            // The space in " pan" keeps the match at the start of an operation name. The search is
            // case-sensitive, so "host notifyTapped" and "camera doubleTapped" do not count as
            // "tapped" and are dropped.
            const bool gesture = line.find(" pan") != std::string::npos ||
                                 line.find("tapped") != std::string::npos ||
                                 line.find("pinch") != std::string::npos;
            if (gesture || (withFrames && line.rfind("frame", 0) == 0)) kept.push_back(line);
        }
        // The log is emptied as well, so a second call in the same test sees just what came after
        // the first.
        log.clear();
        return kept;
    }

    Lines log;
    velmora_test::RecordingHost host{log};
    velmora_test::RecordingCamera camera{log};
    engine3D::Viewport viewport;
    std::unique_ptr<engine3D::PickLayer> picks;
    std::unique_ptr<velmora_test::RecordingTools> tools;
    // No scene: nothing is dropped here.
    core::EditorContext context{&host, nullptr};
    core::GUIManager gui{context};
    std::unique_ptr<velmora_test::GUIInput> input;
};

TEST_F(GUIManager, SetupFillsTheViewWithAFocusedInteractionComponent) {
    EXPECT_EQ(core::GUIManager::instance(), &gui);
    engine3D::GUILayer* layer = gui.layer();
    core::GUIInteractionComponent* component = gui.interactionComponent();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(layer->getPickLayer(), picks.get());
    EXPECT_EQ(component->getParent(), layer->getRoot());
    EXPECT_EQ(layer->getRoot()->getChildren().front(), component);
    EXPECT_EQ(component->getPixelSize(), (math::Vector2<int>{800, 600}));
    // No edge is anchored, yet the component fills the view; its size must therefore come from the
    // layer, which the resize below checks.
    for (std::uint32_t edge = 0; edge < engine3D::GUIComponent::kEdgeCount; ++edge)
        EXPECT_FALSE(component->isEdgeAnchored(edge)) << "edge " << edge;
    EXPECT_EQ(layer->getKeyFocus(), component);

    // The edges follow the layer: the component keeps filling a resized view.
    viewport.resize(1000, 500);
    EXPECT_EQ(component->getPixelSize(), (math::Vector2<int>{1000, 500}));
}

TEST_F(GUIManager, SetupWithoutAPickLayerDeletesTheLayerAndMakesNothing) {
    engine3D::GUILayer* old = gui.layer();
    // Converted to the listener type while the layer is alive, because the conversion may change
    // the address and is not allowed on a deleted object. After the deletion both pointers are
    // compared and never followed.
    const engine3D::ViewportListener* oldListener = old;
    ASSERT_EQ(camera.listeners.size(), 1u);
    // The input helper goes first because it drives the layer that the next line deletes.
    input.reset();
    gui.setup(nullptr);
    EXPECT_EQ(gui.layer(), nullptr);
    EXPECT_EQ(gui.interactionComponent(), nullptr);
    const auto& listed = engine3D::GUILayerList::instance().layers();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), old), listed.end());
    EXPECT_TRUE(camera.listeners.empty()) << "the component went with its layer";
    const auto& listeners = viewport.getListeners();
    EXPECT_EQ(std::find(listeners.begin(), listeners.end(), oldListener), listeners.end());

    // A second setup replaces everything.
    gui.setup(picks.get());
    ASSERT_NE(gui.layer(), nullptr);
    EXPECT_EQ(camera.listeners, std::vector<core::EditorCameraListener*>{gui.interactionComponent()});
}

TEST_F(GUIManager, EveryLayerIsUpdatedOncePerFrameInCreationOrder) {
    // The manager's own layer is first; two more follow it.
    gui.layer()->getRoot()->addChild(new UpdateRecorder("editor", log));
    // A layer enters the global list when it is created, so the manager finds these two without
    // being told of them.
    auto second = std::make_unique<engine3D::GUILayer>();
    second->getRoot()->addChild(new UpdateRecorder("second", log));
    auto third = std::make_unique<engine3D::GUILayer>();
    third->getRoot()->addChild(new UpdateRecorder("third", log));
    // Drops what the set-up wrote, leaving the log to the one update that follows.
    log.clear();
    gui.update(arch::eEditionModePlan, 0.016f);
    EXPECT_EQ(log, (Lines{"editor update", "second update", "third update"}));
}

TEST_F(GUIManager, FoldsSearchTextsForCaseAccentsLigaturesAndWidth) {
    // Pairs of a text and its folded form. One character may become two letters, as the ligature
    // does, and an empty text stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Évier", "evier"}, {"ÉVIER", "evier"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xBC\xA1", "a"}, {"", ""},
    };
    for (const auto& [text, folded] : cases) EXPECT_EQ(core::foldSearchText(text), folded) << text;
}

TEST_F(GUIManager, ADragThroughTheLayerIsAPanOfTheTool) {
    tools->tool(4).uses = {"panBegan", "panUpdated", "panEnded"};
    log.clear();
    // Six steps of 10 px. After the first the finger has moved 10 px, too little for a pan; after
    // the second it has moved 20 px, so the pan begins at (120,100) in frame 4 and not at the
    // touch-down point. The accepted pan leaves no camera lines between the tool's.
    input->drag({100, 100}, {160, 100}, 6);
    EXPECT_EQ(gestures(true),
              (Lines{"frame 1", "frame 2", "frame 3", "frame 4",
                     "tool 4 panBegan (120,100) start (120,100) touches 1", "frame 5",
                     "tool 4 panUpdated (130,100)", "frame 6", "tool 4 panUpdated (140,100)", "frame 7",
                     "tool 4 panUpdated (150,100)", "frame 8", "tool 4 panUpdated (160,100)", "frame 9",
                     // The frame after the last move updates the pan once more.
                     "tool 4 panUpdated (160,100)", "tool 4 panEnded (160,100)"}));
}

TEST_F(GUIManager, APanFromAPointBeginsExactlyThere) {
    tools->tool(4).uses = {"panBegan", "panUpdated", "panEnded"};
    log.clear();
    // Unlike a plain drag, whose pan starts where the movement was recognized, this helper has to
    // deliver the beginning at the exact point a test names. Just the first and last lines are
    // checked, as the steps between do not matter here.
    input->panFrom({300, 200}, {300, 260}, 3);
    const Lines lines = gestures(false);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "tool 4 panBegan (300,200) start (300,200) touches 1");
    EXPECT_EQ(lines.back(), "tool 4 panEnded (300,260)");
}

TEST_F(GUIManager, TwoFingersPanWithTwoTouchesAndPinchTheCamera) {
    log.clear();
    input->twoFingerDrag({200, 200}, {300, 200}, 5);
    const Lines pan = gestures(false);
    ASSERT_FALSE(pan.empty());
    // The tool is offered the pan before the camera, so the first line is the tool's, and it is
    // the one that carries the touch count.
    EXPECT_NE(pan.front().find("touches 2"), std::string::npos) << pan.front();

    // The two-finger lines were already taken from the log, so a pinch found below comes from this
    // gesture.
    input->pinch({400, 300}, 100, 300, 5);
    const Lines pinch = gestures(false);
    EXPECT_NE(std::find(pinch.begin(), pinch.end(), "camera pinchBegan"), pinch.end());
    EXPECT_NE(std::find(pinch.begin(), pinch.end(), "camera pinchEnded"), pinch.end());
}

TEST_F(GUIManager, AQuickTouchIsATapAtItsPosition) {
    tools->tool(4).uses = {"tapped"};
    log.clear();
    input->tap({250, 120});
    input->tap({600, 400});
    EXPECT_EQ(gestures(false), (Lines{"tool 4 tapped (250,120)", "tool 4 tapped (600,400)"}));
}

TEST_F(GUIManager, PointerDragsPanAndPointerClicksTap) {
    tools->tool(4).uses = {"tapped", "panBegan", "panUpdated", "panEnded"};
    log.clear();
    // Three steps of 20 px; the first is already enough, so the pan begins at (100,320). The
    // pointer counts as one touch and passes through the same recognizer as a finger.
    input->dragPointer({100, 300}, {100, 360}, 3);
    input->tapPointer({500, 500});
    const Lines lines = gestures(false);
    // Needed before indexing from the end: a shorter list would make `size() - 2` meaningless.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "tool 4 panBegan (100,320) start (100,320) touches 1");
    EXPECT_EQ(lines[lines.size() - 2], "tool 4 panEnded (100,360)");
    EXPECT_EQ(lines.back(), "tool 4 tapped (500,500)");
}

TEST_F(GUIManager, AHeldControlKeyTurnsMultiSelectionOn) {
    // Tool 1 of this manager is the real selection tool.
    core::SelectionTool* selection = tools->manager.selectionTool();
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->isMultiSelection());
    // Tool 4 is still the current one, so the control key reaches the selection tool whether or
    // not it is in use, and releasing the key must undo the change.
    input->keyPress(core::GUIInteractionComponent::kKeyControl);
    EXPECT_TRUE(selection->isMultiSelection());
    input->keyRelease(core::GUIInteractionComponent::kKeyControl);
    EXPECT_FALSE(selection->isMultiSelection());
}

} // namespace

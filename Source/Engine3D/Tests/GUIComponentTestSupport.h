#pragma once
// Test helpers for the in-engine GUI: a component that writes every handler call into a
// shared log (with the event's position, and for touches the touch map it was given),
// and a GL fixture with a GUI layer on a 400 × 200 viewport.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Tests/GLTestSupport.h"

namespace engine3D::testing {

inline std::string describe(const math::Vector2<int>& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Lines look like "child touchBegan 7 (10,20) {7:(10,20)}" or "child dragEntered (3,4)".
// Drags are declined through the default handlers unless `acceptsDrags` is set.
class RecordingComponent : public GUIComponent {
public:
    RecordingComponent(std::string name, std::vector<std::string>* log_) : log(log_) {
        setName(std::move(name));
        ++alive();
    }
    ~RecordingComponent() override { --alive(); }

    // Recording components not yet destroyed.
    static int& alive() {
        static int count = 0;
        return count;
    }

    void touchBegan(GUITouchEvent* event) override { write("touchBegan", event); }
    void touchMoved(GUITouchEvent* event) override { write("touchMoved", event); }
    void touchEnded(GUITouchEvent* event) override { write("touchEnded", event); }
    void pointerPressed(GUILocatedEvent* event) override { write("pointerPressed", event); }
    void pointerMoved(GUILocatedEvent* event) override { write("pointerMoved", event); }
    void pointerDragged(GUILocatedEvent* event) override { write("pointerDragged", event); }
    void pointerReleased(GUILocatedEvent* event) override { write("pointerReleased", event); }
    void gestureZoom(GUIEvent*) override { line("gestureZoom"); }
    void gestureRotate(GUIEvent*) override { line("gestureRotate"); }
    void gestureRotateEnded(GUIEvent*) override { line("gestureRotateEnded"); }
    void keyPressed(GUIEvent*) override { line("keyPressed"); }
    void keyReleased(GUIEvent*) override { line("keyReleased"); }
    void dragEntered(GUIDragAndDropEvent* event) override { drag("dragEntered", event); }
    void dragMoved(GUIDragAndDropEvent* event) override { drag("dragMoved", event); }
    void drop(GUIDragAndDropEvent* event) override { drag("drop", event); }
    void dragExited(GUIDragAndDropEvent* event) override { drag("dragExited", event); }
    void keyFocusGained() override { line("keyFocusGained"); }
    void keyFocusLost(GUIComponent* next) override {
        line(std::string("keyFocusLost ") + (next ? next->getName() : "null"));
    }
    void update(float) override {
        if (logsUpdates) line("update");
    }

    std::vector<std::string>* log;
    bool acceptsDrags = false;
    bool logsUpdates = false;

private:
    void line(const std::string& text) { log->push_back(getName() + " " + text); }
    void write(const char* what, GUILocatedEvent* event) {
        line(std::string(what) + " " + describe(event->position));
    }
    void write(const char* what, GUITouchEvent* event) {
        std::string touches;
        for (const auto& entry : event->touches)
            touches += (touches.empty() ? "" : " ") + std::to_string(entry.first) + ":" +
                       describe(entry.second->position);
        line(std::string(what) + " " + std::to_string(event->touchId) + " " + describe(event->position) +
             " {" + touches + "}");
    }
    void drag(const char* what, GUIDragAndDropEvent* event) {
        line(std::string(what) + " " + describe(event->position));
        if (!acceptsDrags) GUIComponent::dragEntered(event); // the default declines
    }
};

// A GUI layer following a 400 × 200 viewport at (0, 0), as the application sets it up.
class GUILayerFixture : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        viewport.resize(400, 200);
        layer = std::make_unique<GUILayer>();
        layer->setViewport(&viewport);
    }
    void TearDown() override {
        layer.reset();
        GLTest::TearDown();
    }

    GUIComponent* root() const { return layer->getRoot(); }

    Viewport viewport;
    std::unique_ptr<GUILayer> layer;
};

} // namespace engine3D::testing

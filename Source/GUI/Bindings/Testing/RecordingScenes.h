#pragma once
// Recording doubles of the render view's wrappers for screen tests: no engine behind,
// every call written into the shared CallLog with its arguments as the screen gave them
// ("dispatchTouchBegan 7 1 10 20", "setRect 0 0 320 480", "dispatchDragMoved Material
// oak_001 40 50", "setModel canape_001"). The drag double also keeps every drag event with a
// copy of its record. Open to subclassing.

#include <cstdint>
#include <string>
#include <vector>

#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/Testing/CallLog.h"

namespace bindings::testing {

// "x y width height", each value in its shortest form.
std::string describe(const RectF& rect);
// "x y".
std::string describe(const PointF& point);
// The record's id; "none" for a drag without one.
std::string describe(const DragRecord& record);

class RecordingGUILayer : public GUILayer {
public:
    explicit RecordingGUILayer(CallLog& log) : mLog(log) {}

    // One drag event as the screen sent it.
    struct DragEvent {
        std::string step; // "entered", "exited", "moved" or "dropped"
        std::string type;
        DragRecord record;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    std::vector<DragEvent> drags;

    void dispatchTouchBegan(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y) override {
        touch4("dispatchTouchBegan", touch, count, x, y);
    }
    void dispatchTouchMoved(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y) override {
        touch4("dispatchTouchMoved", touch, count, x, y);
    }
    void dispatchTouchEnded(std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y) override {
        touch4("dispatchTouchEnded", touch, count, x, y);
    }
    void dispatchDragEntered(const std::string& type, const DragRecord& record, std::int32_t x,
                             std::int32_t y) override {
        drag("entered", "dispatchDragEntered", type, record, x, y);
    }
    void dispatchDragExited(const std::string& type, const DragRecord& record, std::int32_t x,
                            std::int32_t y) override {
        drag("exited", "dispatchDragExited", type, record, x, y);
    }
    void dispatchDragMoved(const std::string& type, const DragRecord& record, std::int32_t x,
                           std::int32_t y) override {
        drag("moved", "dispatchDragMoved", type, record, x, y);
    }
    void dispatchDragDroped(const std::string& type, const DragRecord& record, std::int32_t x,
                            std::int32_t y) override {
        drag("dropped", "dispatchDragDroped", type, record, x, y);
    }
    void dispatchWheel(std::int32_t delta, std::int32_t x, std::int32_t y) override {
        mLog.add("dispatchWheel " + std::to_string(delta) + " " + std::to_string(x) + " " +
                 std::to_string(y));
    }
    void dispatchKeyPressed(std::int32_t qtKey, std::int32_t nativeDigit, std::uint32_t modifiers) override {
        key("dispatchKeyPressed", qtKey, nativeDigit, modifiers);
    }
    void dispatchKeyReleased(std::int32_t qtKey, std::int32_t nativeDigit, std::uint32_t modifiers) override {
        key("dispatchKeyReleased", qtKey, nativeDigit, modifiers);
    }

protected:
    CallLog& mLog;

private:
    void touch4(const char* name, std::int32_t touch, std::int32_t count, std::int32_t x, std::int32_t y);
    void drag(const char* step, const char* name, const std::string& type, const DragRecord& record,
              std::int32_t x, std::int32_t y);
    void key(const char* name, std::int32_t qtKey, std::int32_t nativeDigit, std::uint32_t modifiers);
};

class RecordingArchitectureScene : public ArchitectureScene {
public:
    explicit RecordingArchitectureScene(CallLog& log) : mLog(log) {}
    void setRect(RectF rect) override { mLog.add("setRect " + describe(rect)); }
    void render(RectF rect) override { mLog.add("render " + describe(rect)); }
    void blit(RectF rect) override { mLog.add("blit " + describe(rect)); }

protected:
    CallLog& mLog;
};

class RecordingObjectPreviewScene : public ObjectPreviewScene {
public:
    explicit RecordingObjectPreviewScene(CallLog& log) : mLog(log) {}
    void setModel(const std::string& id) override { mLog.add("setModel " + id); }
    void render(RectF rect) override { mLog.add("preview render " + describe(rect)); }
    void blit(RectF rect) override { mLog.add("preview blit " + describe(rect)); }
    void setRect(RectF rect) override { mLog.add("preview setRect " + describe(rect)); }
    void touchBegan(PointF point) override { mLog.add("preview touchBegan " + describe(point)); }
    void touchMoved(PointF point) override { mLog.add("preview touchMoved " + describe(point)); }
    void touchEnd(PointF point) override { mLog.add("preview touchEnd " + describe(point)); }

protected:
    CallLog& mLog;
};

} // namespace bindings::testing

// The render view's input through the bridge, on an engine GUI layer whose view component
// reads what the engine hands it: touches, drags with their records (the record a drag
// hands the engine outlives the screen's value), the wheel and the keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Engine3D/GUI/GUIComponent.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUIKeyEvent.h"
#include "Engine3D/GUI/GUITouchEvent.h"
#include "Engine3D/Tests/GUIComponentTestSupport.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "Platform/LogCapture.h"

namespace {

using bindings::DragRecord;
using bindings::testing::CatalogueRecords;
using engine3D::testing::describe;
using Lines = std::vector<std::string>;

// The view's component as the engine sees it: it takes every drag and reads the record it
// is handed as the interaction component does, by the drag's type.
class View : public engine3D::GUIComponent {
public:
    explicit View(Lines& log) : mLog(log) {
        setName("view");
        setSizeInPixels({400, 200});
        for (std::uint32_t edge : {2u, 3u, 0u, 1u}) setEdgeAnchored(edge, false);
        setKeyFocusable(true);
    }

    void touchBegan(engine3D::GUITouchEvent* event) override { touch("touchBegan", *event); }
    void touchMoved(engine3D::GUITouchEvent* event) override { touch("touchMoved", *event); }
    void touchEnded(engine3D::GUITouchEvent* event) override { touch("touchEnded", *event); }
    void dragEntered(engine3D::GUIDragAndDropEvent* event) override { drag("dragEntered", *event); }
    void dragMoved(engine3D::GUIDragAndDropEvent* event) override { drag("dragMoved", *event); }
    void drop(engine3D::GUIDragAndDropEvent* event) override { drag("drop", *event); }
    void dragExited(engine3D::GUIDragAndDropEvent* event) override { drag("dragExited", *event); }
    void gestureZoom(engine3D::GUIEvent* event) override {
        const auto& wheel = dynamic_cast<const engine3D::GUIDeviceEvent&>(*event);
        mLog.push_back("wheel " + std::to_string(wheel.amount) + " " + describe(wheel.position));
    }
    void keyPressed(engine3D::GUIEvent* event) override { key("keyPressed", *event); }
    void keyReleased(engine3D::GUIEvent* event) override { key("keyReleased", *event); }

    // The address of the last record handed over.
    const void* lastData = nullptr;

private:
    void touch(const char* what, const engine3D::GUITouchEvent& event) {
        mLog.push_back(std::string(what) + " " + std::to_string(event.touchId) + " " +
                       describe(event.position));
    }
    void drag(const char* what, const engine3D::GUIDragAndDropEvent& event) {
        lastData = event.data;
        std::string record = "none";
        if (event.data != nullptr && (event.type == "Material" || event.type == "MaterialOverlay"))
            record = static_cast<const core::MaterialInformation*>(event.data)->id;
        else if (event.data != nullptr)
            record = static_cast<const core::ObjectInformation*>(event.data)->id;
        mLog.push_back(std::string(what) + " " + event.type + " " + record + " " + describe(event.position));
    }
    void key(const char* what, const engine3D::GUIEvent& event) {
        const auto& key = dynamic_cast<const engine3D::GUIKeyEvent&>(event);
        mLog.push_back(std::string(what) + " " + std::to_string(key.keyCode) + " " +
                       std::to_string(key.nativeKeyCode) + " " + std::to_string(key.modifiers));
    }

    Lines& mLog;
};

class GUILayerBridge : public engine3D::testing::GUILayerFixture {
protected:
    void SetUp() override {
        GUILayerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        view = new View(log); // the root owns it
        root()->addChild(view);
        bridge = std::make_unique<bindings::GUILayer>(*layer, *view);
    }
    void TearDown() override {
        bridge.reset();
        GUILayerFixture::TearDown();
    }

    Lines log;
    View* view = nullptr;
    std::unique_ptr<bindings::GUILayer> bridge;
    CatalogueRecords records;
};

// The engine queues touches for its next update and ignores their count, which the bridge
// passes on as the screen gave it.
TEST_F(GUILayerBridge, TouchesReachTheViewWithTheirFingerAndPositionAtTheNextUpdate) {
    bridge->dispatchTouchBegan(7, 2, 10, 20);
    bridge->dispatchTouchBegan(9, 2, 30, 40);
    EXPECT_TRUE(log.empty());
    layer->update(0.016f);
    bridge->dispatchTouchMoved(7, 2, 11, 21);
    bridge->dispatchTouchEnded(9, 1, 31, 41);
    layer->update(0.016f);
    EXPECT_EQ(log, (Lines{"touchBegan 7 (10,20)", "touchBegan 9 (30,40)", "touchMoved 7 (11,21)",
                          "touchEnded 9 (31,41)"}));
}

TEST_F(GUILayerBridge, EachDragEventHandsTheEngineItsRecordAtOnce) {
    const bindings::ObjectInformation sofa = records.object({.id = "canape_001"});
    const bindings::MaterialInformation oak = CatalogueRecords::material({.id = "chene_001"});
    struct Case {
        const char* type;
        DragRecord record;
        const char* read;
    };
    const std::vector<Case> cases = {
        {"Object", sofa, "canape_001"},       {"ObjectCopy", sofa, "canape_001"},
        {"Material", oak, "chene_001"},       {"MaterialOverlay", oak, "chene_001"},
        {"Object", std::monostate{}, "none"},
    };
    for (const Case& drag : cases) {
        log.clear();
        bridge->dispatchDragEntered(drag.type, drag.record, 10, 20);
        bridge->dispatchDragMoved(drag.type, drag.record, 11, 21);
        EXPECT_TRUE(bridge->isDragging());
        bridge->dispatchDragDroped(drag.type, drag.record, 12, 22);
        EXPECT_FALSE(bridge->isDragging());
        const std::string what = std::string(drag.type) + " " + drag.read;
        EXPECT_EQ(log, (Lines{"dragEntered " + what + " (10,20)", "dragMoved " + what + " (11,21)",
                              "drop " + what + " (12,22)"}))
            << drag.type;
    }
    // An object's record is the catalogue's own, which lives as long as the catalogue.
    bridge->dispatchDragEntered("Object", sofa, 1, 2);
    EXPECT_EQ(view->lastData, bindings::CoreAccess::getCppObject(sofa));
    bridge->dispatchDragExited("Object", sofa, 1, 2);
}

// The mended fault: the engine keeps the record's address for the whole drag, and the
// screen's material value goes with its cell. The drag's own copy is what the engine reads
// (an address sanitizer build sees any read of the freed value).
TEST_F(GUILayerBridge, AMaterialWhoseValueEndsAfterEnteredIsStillReadAtTheDrop) {
    auto material = std::make_unique<bindings::MaterialInformation>(
        CatalogueRecords::material({.id = "brique_002", .categoryId = "Briques"}));
    bridge->dispatchDragEntered("Material", *material, 50, 60);
    const void* screenRecord = bindings::CoreAccess::getCppObject(*material);
    EXPECT_NE(view->lastData, screenRecord);
    material.reset();
    const DragRecord none;
    bridge->dispatchDragMoved("Material", none, 51, 61);
    bridge->dispatchDragDroped("Material", none, 52, 62);
    EXPECT_EQ(log, (Lines{"dragEntered Material brique_002 (50,60)", "dragMoved Material brique_002 (51,61)",
                          "drop Material brique_002 (52,62)"}));
}

// A drag may begin with any event; it keeps the record of its first one to its end, and the
// next drag starts afresh.
TEST_F(GUILayerBridge, ADragKeepsItsFirstRecordFromItsFirstEventToItsEnd) {
    const bindings::MaterialInformation brick = CatalogueRecords::material({.id = "brique_001"});
    const bindings::MaterialInformation tile = CatalogueRecords::material({.id = "carrelage_001"});
    bridge->dispatchDragMoved("Material", brick, 1, 1);
    bridge->dispatchDragMoved("Material", tile, 2, 2);
    bridge->dispatchDragExited("Material", tile, 3, 3);
    bridge->dispatchDragEntered("Material", tile, 4, 4);
    bridge->dispatchDragEntered("Material", brick, 5, 5); // entered again: a new drag
    bridge->dispatchDragDroped("Material", tile, 6, 6);
    bridge->dispatchDragMoved("Material", tile, 7, 7);
    // A move without a target is offered as an entering first (the engine's rule).
    EXPECT_EQ(log, (Lines{"dragEntered Material brique_001 (1,1)", "dragMoved Material brique_001 (1,1)",
                          "dragMoved Material brique_001 (2,2)", "dragExited Material brique_001 (3,3)",
                          "dragEntered Material carrelage_001 (4,4)", "dragEntered Material brique_001 (5,5)",
                          "drop Material brique_001 (6,6)", "dragMoved Material carrelage_001 (7,7)"}));
}

TEST_F(GUILayerBridge, EveryDragEventWritesItsLineAtDebug) {
    const bindings::MaterialInformation oak = CatalogueRecords::material({.id = "chene_001"});
    platform::ScopedLogCapture capture;
    bridge->dispatchDragEntered("Material", oak, 1, 1);
    bridge->dispatchDragMoved("Material", oak, 2, 2);
    bridge->dispatchDragMoved("Material", oak, 3, 3);
    bridge->dispatchDragExited("Material", oak, 3, 3);
    bridge->dispatchDragEntered("Material", oak, 1, 1);
    bridge->dispatchDragDroped("Material", oak, 4, 4);
    Lines lines;
    for (const platform::LogEntry& entry : capture.at(platform::kLogDebug)) lines.push_back(entry.text);
    EXPECT_EQ(lines,
              (Lines{"Binding method - dispatchDragEntered()", "Binding method - dispatchDragMoved()",
                     "Binding method - dispatchDragMoved()", "Binding method - dispatchDragExited()",
                     "Binding method - dispatchDragEntered()", "Binding method - dispatchDragDroped()"}));
}

// A desktop's wheel and keys reach the view as the device's own events: the wheel at once,
// a key to the key focus, the layer keeping which keys are held.
TEST_F(GUILayerBridge, TheWheelAndTheKeysReachTheViewAsDeviceEvents) {
    view->requestKeyFocus();
    log.clear();
    bridge->dispatchWheel(-120, 30, 40);
    bridge->dispatchKeyPressed(0x42, 0, 1);
    EXPECT_TRUE(layer->isKeyPressed(0x42));
    bridge->dispatchKeyPressed(0x31, 18, 0);
    bridge->dispatchKeyReleased(0x42, 0, 1);
    EXPECT_FALSE(layer->isKeyPressed(0x42));
    EXPECT_TRUE(layer->isKeyPressed(0x31));
    EXPECT_EQ(log,
              (Lines{"wheel -120 (30,40)", "keyPressed 66 0 1", "keyPressed 49 18 0", "keyReleased 66 0 1"}));

    // Keys go to the focus of the moment: with the root holding it, the view hears none.
    layer->setKeyFocus(nullptr);
    log.clear();
    bridge->dispatchKeyPressed(0x5A, 0, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(layer->isKeyPressed(0x5A));
}

} // namespace

#pragma once
// The selection tool's gesture fixture: a desktop screen, a scene with the editor's GUI
// layer and picking, entities that stand for a dimension line or a draggable handle, and
// helpers that press, pan, hold and lift a finger. Shared by the gesture and deletion tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Validity.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGripWall.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/WallGrips.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tests/Support/QuadRenderable.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIDeviceEvent.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUIGestureRecognizer.h"
#include "Engine3D/GUI/GUIGestureRecognizerListener.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"

namespace selection_tool_gestures {

using velmora_test::elementRecord;
using velmora_test::Selections;

// A desktop screen (96 dpi, scale 1: taps within 18.9 px are at one place) that records the
// analytics events it is asked to send.
class DesktopFacade : public platform::PlatformSpecificationsLinux {
public:
    using platform::PlatformSpecificationsLinux::analyticsLogEvent;
    double getScreenScale() override { return 1.0; }
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters&, bool) override {
        events.push_back(name);
    }
    std::vector<std::string> events;

protected:
    void computeDpi() override { dpi_ = 96.0; }
};

// A dimension line: neither selectable nor draggable, a 1 m square at (6, 6) in the plan
// layer; it counts the releases it is given.
class DimensionLine : public core::Entity {
public:
    explicit DimensionLine(engine3D::ArchitectureScene* scene) : core::Entity(core::Entity::eTypeCotation) {
        node = new engine3D::SceneNode("dimension");
        node->setParent(scene->getRootNode());
        node->attachMovableObject(this);
        core::SubEntity* part = createSubEntity("line");
        auto quad = velmora_test::newQuadRenderable({5.5f, 5.5f, 6.5f, 6.5f, 0.0f});
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene);
        part->addRenderable(std::move(quad));
        part->setPickable(true);
    }
    bool released(core::SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) override {
        ++releases;
        return false;
    }
    engine3D::SceneNode* node = nullptr;
    int releases = 0;
};

// A draggable element entity that is neither an object nor a grip (the handle of some
// annotation): a 2 m square at (6, 6) in the plan layer, unselected. It records what the
// selection tool hands it.
class Handle : public core::ElementEntity {
public:
    Handle(arch::Element* element, core::StoreyNode* storeyNode, engine3D::ArchitectureScene* scene)
        : core::ElementEntity(element, storeyNode) {
        node = new engine3D::SceneNode("handle");
        node->setParent(scene->getRootNode());
        node->attachMovableObject(this);
        part = createSubEntity("handle");
        auto quad = velmora_test::newQuadRenderable({5.0f, 5.0f, 7.0f, 7.0f, 0.0f});
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene);
        part->addRenderable(std::move(quad));
        part->setPickable(true);
        setDraggable(true);
    }
    void pressed(core::SubEntity* at, const math::Vector3<float>* position,
                 const engine3D::GUILocatedEvent&) override {
        pressedParts.push_back(at);
        pressedAt = position != nullptr ? *position : math::Vector3<float>{-1.0f, -1.0f, -1.0f};
    }
    bool moved(core::SubEntity* at, const math::Vector3<float>& point, const math::Vector2<float>&) override {
        movedParts.push_back(at);
        moves.push_back(point);
        return true;
    }
    bool released(core::SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) override {
        ++releases;
        return true;
    }
    void pressCancelled() override { ++cancels; }

    engine3D::SceneNode* node = nullptr;
    core::SubEntity* part = nullptr;
    std::vector<core::SubEntity*> pressedParts;
    math::Vector3<float> pressedAt;
    std::vector<core::SubEntity*> movedParts;
    std::vector<math::Vector3<float>> moves;
    int releases = 0;
    int cancels = 0;
};

// Hears the pan after the editor does: after each move it marks `object` invalid, as if
// the place the move found for it were one where it may not stand.
class InvalidPlace : public engine3D::GUIGestureRecognizerListener {
public:
    void panUpdated(engine3D::GUIGestureEvent*) override {
        if (object != nullptr) object->setValidity(arch::eInvalidUnknown);
    }
    arch::Object* object = nullptr;
};

class SelectionToolGestures : public velmora_test::SelectionHarness {
protected:
    std::unique_ptr<DesktopFacade> facade;

    void SetUp() override {
        SelectionHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        facade = std::make_unique<DesktopFacade>();
        toolManager->requestTool(1);
        frame();
    }
    core::SelectionTool& tool() { return *toolManager->selectionTool(); }
    arch::Comment* commentAt(float x, float y, int number) {
        host->beginCommandGroup("SelectionToolGestures::comment", false);
        arch::CommentSnapshot snapshot;
        snapshot.position = {x, y, 0.0f};
        snapshot.number = number;
        arch::Comment* made = storey().createComment(snapshot);
        host->endCommandGroup();
        return made;
    }
    // Objects made without surface constraints keep no place an undo could bring them back
    // to: one first drag of the selection stands them on the ground.
    void settleSelection(const math::Vector2<float>& on) {
        input().panFrom(pixelOf(on), pixelOf({on.x + 0.5f, on.y}), 2);
        frame();
    }
    // Two 3 m rooms side by side sharing the wall from (3, 0) to (3, 3): the left room, the
    // right one, and that wall's lowest piece.
    std::tuple<arch::Room*, arch::Room*, arch::Wall*> twoRooms() {
        host->beginCommandGroup("SelectionToolGestures::twoRooms", false);
        const std::vector<math::Vector2<float>> points{{0, 0}, {3, 0}, {6, 0}, {6, 3}, {3, 3}, {0, 3}};
        std::vector<arch::Id> controlPoints(points.size());
        auto contour = [&](const std::vector<int>& corners, std::vector<arch::Node*>& nodes) {
            arch::NodeList* list = storey().createNodeList();
            for (int corner : corners) {
                arch::NodeSnapshot snapshot;
                snapshot.position = points[corner];
                snapshot.controlPointId = controlPoints[corner];
                for (int side = 0; side < 2; ++side) {
                    snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                    snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
                }
                arch::Node* node = storey().createNode(snapshot);
                controlPoints[corner] = node->controlPoint()->id();
                list->addNode(node);
                nodes.push_back(node);
            }
            list->close();
            arch::RoomSnapshot room;
            room.contourId = list->id();
            return storey().createRoom(room);
        };
        std::vector<arch::Node*> leftNodes;
        std::vector<arch::Node*> rightNodes;
        arch::Room* left = contour({0, 1, 4, 5}, leftNodes);
        arch::Room* right = contour({1, 2, 3, 4}, rightNodes);
        host->endCommandGroup();
        frame();
        storey().walls();
        return {left, right, chunkFrom(leftNodes[1])};
    }
    void tapAt(float x, float y) { input().tap(pixelOf({x, y})); }
    // A background plan 2 m square centred on (x, y), without an image, laid with a command.
    arch::Plan* planAt(float x, float y) {
        host->beginCommandGroup("SelectionToolGestures::plan", false);
        arch::PlanSnapshot snapshot;
        snapshot.echelle = {4.0f, 4.0f};
        snapshot.transform.position = {x, y, 0.0f};
        arch::Plan* made = storey().createPlan(snapshot);
        host->endCommandGroup();
        frame();
        return made;
    }
    // The first part of GUIInput::panFrom, the finger kept down: put down 17 px before `p`
    // and moved onto it (the pan begins there), then `steps` equal moves to `to`, a frame
    // apart, and one more frame. lift() ends the pan.
    void holdPan(math::Vector2<int> p, math::Vector2<int> to, int steps) {
        engine3D::GUILayer& layer = *guiManager().layer();
        const double dx = to.x - p.x;
        const double dy = to.y - p.y;
        const double length = std::hypot(dx, dy);
        const int fromX = static_cast<int>(std::lround(p.x - 17.0 * dx / length));
        const int fromY = static_cast<int>(std::lround(p.y - 17.0 * dy / length));
        layer.dispatchTouchBegan(0, 1, fromX, fromY);
        input().frame();
        layer.dispatchTouchMoved(0, 1, p.x, p.y);
        input().frame();
        for (int step = 1; step <= steps; ++step) {
            layer.dispatchTouchMoved(0, 1, p.x + static_cast<int>(std::lround(dx * step / steps)),
                                     p.y + static_cast<int>(std::lround(dy * step / steps)));
            input().frame();
        }
        input().frame();
    }
    void lift(math::Vector2<int> at) {
        guiManager().layer()->dispatchTouchEnded(0, 1, at.x, at.y);
        input().frame();
    }
    std::vector<core::ElementEntity*> entitiesOf(const std::vector<arch::Element*>& elements) {
        std::vector<core::ElementEntity*> entities;
        for (arch::Element* element : elements) entities.push_back(entityOf(element));
        return entities;
    }
};

} // namespace selection_tool_gestures

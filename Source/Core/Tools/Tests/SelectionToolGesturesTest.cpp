// The selection tool under the user's fingers, through the editor's GUI layer and the
// scene's own picking: tap selection and its cycling, multi-selection, drags of one entity,
// of the selected objects and of walls by their grip, the two-finger rotation, and the
// deletion of the selection with the clean-up of each element kind.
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

namespace {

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
        engine3D::Renderable* quad = velmora_test::newQuadRenderable({5.5f, 5.5f, 6.5f, 6.5f, 0.0f});
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene);
        part->addRenderable(quad);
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
        engine3D::Renderable* quad = velmora_test::newQuadRenderable({5.0f, 5.0f, 7.0f, 7.0f, 0.0f});
        quad->setRenderLayers(static_cast<std::uint16_t>(1u << engine3D::ArchitectureScene::eLayerPlan));
        quad->setScene(scene);
        part->addRenderable(quad);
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

// Three sofas stacked at one place: taps there walk down the pile and start again.
TEST_F(SelectionToolGestures, TapsAtOnePlaceCycleThroughTheStackedEntities) {
    std::vector<arch::Object*> pile{sofaAt(1.0f, 1.0f), sofaAt(1.0f, 1.0f), sofaAt(1.0f, 1.0f)};
    frame();
    const math::Vector2<int> at = pixelOf({0.4f, 1.1f});
    std::vector<core::Entity*> seen;
    for (int tap = 0; tap < 3; ++tap) {
        input().tap(at);
        ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "tap " << tap;
        seen.push_back(model().getElementEntitySelections().front());
    }
    for (arch::Object* sofa : pile)
        EXPECT_EQ(std::count(seen.begin(), seen.end(), entityOf(sofa)), 1) << "each sofa once";
    input().tap(at);
    EXPECT_TRUE(model().getSelections().empty()) << "the fourth tap clears";
    input().tap(at);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u);
    EXPECT_EQ(model().getElementEntitySelections().front(), seen.front()) << "the fifth starts again";

    // 5 mm on a 96 dpi screen: 18.9 px. A tap within it goes on down the pile, one beyond it
    // starts again from the top.
    input().tap({at.x + 18, at.y});
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u);
    EXPECT_EQ(model().getElementEntitySelections().front(), seen[1]);
    input().tap({at.x - 1, at.y});
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u);
    EXPECT_EQ(model().getElementEntitySelections().front(), seen.front());
}

TEST_F(SelectionToolGestures, MultiSelectionAddsAndRemovesButAddsNoStructure) {
    arch::Comment* first = commentAt(1.0f, 1.0f, 1);
    arch::Comment* second = commentAt(1.0f, 5.0f, 2);
    arch::Object* sofa = sofaAt(1.0f, 9.0f);
    arch::Room* room = square(6.0f, 0.0f);
    frame();
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Control key" : "setting");
        tool().clearSelection();
        if (byKey)
            input().keyPress(0x01000021);
        else
            tool().setMultiSelection(true);
        ASSERT_TRUE(tool().isMultiSelection());

        tapAt(1.0f, 1.0f);
        tapAt(1.0f, 5.0f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(first), elementRecord(second)}));
        tapAt(1.0f, 1.0f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)})) << "tapped again: removed";
        tapAt(7.5f, 1.5f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)})) << "a room is not added";
        tapAt(1.0f, 9.0f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)}))
            << "an object that shows nothing from above is not picked";
        tapAt(20.0f, 20.0f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)})) << "empty space: no change";

        model().setSelections({elementRecord(room), elementRecord(second)});
        tapAt(7.5f, 1.5f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)}))
            << "a selected room is removed";

        if (byKey)
            input().keyRelease(0x01000021);
        else
            tool().setMultiSelection(false);
    }
    EXPECT_FALSE(tool().isMultiSelection());
    tapAt(1.0f, 9.0f);
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa)})) << "a single tap picks any object";
    tapAt(20.0f, 20.0f);
    EXPECT_TRUE(model().getSelections().empty()) << "without multi-selection empty space clears";
}

TEST_F(SelectionToolGestures, DraggingOneOfThreeSelectedObjectsMovesThemAllAsOneStep) {
    std::vector<arch::Object*> sofas{sofaAt(1.0f, 1.0f), sofaAt(1.0f, 4.0f), sofaAt(1.0f, 7.0f)};
    model().setSelections({elementRecord(sofas[0]), elementRecord(sofas[1]), elementRecord(sofas[2])});
    frame();
    settleSelection({0.4f, 4.1f});
    std::vector<math::Vector3<float>> before;
    for (arch::Object* sofa : sofas) before.push_back(sofa->transform().position);
    const int steps = host->history.index();

    input().panFrom(pixelOf({0.9f, 4.1f}), pixelOf({2.9f, 4.1f}), 4);
    for (std::size_t i = 0; i < sofas.size(); ++i) {
        const math::Vector3<float> moved = sofas[i]->transform().position;
        EXPECT_NEAR(moved.x - before[i].x, 2.0f, 0.15f) << "sofa " << i;
        EXPECT_NEAR(moved.y - before[i].y, 0.0f, 0.15f) << "sofa " << i;
    }
    EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
    EXPECT_EQ(tool().pressedEntity(), nullptr);
    EXPECT_FALSE(tool().dragging);
    host->history.undo();
    frame();
    for (std::size_t i = 0; i < sofas.size(); ++i) {
        EXPECT_NEAR(sofas[i]->transform().position.x, before[i].x, 1e-4f);
        EXPECT_NEAR(sofas[i]->transform().position.y, before[i].y, 1e-4f);
    }
}

TEST_F(SelectionToolGestures, APanOnAnUnselectedEntityGoesToTheCamera) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    frame();
    const math::Vector3<float> before = sofa->transform().position;
    const int steps = host->history.index();
    input().panFrom(pixelOf({1.0f, 1.0f}), pixelOf({3.0f, 1.0f}), 4);
    EXPECT_NEAR(sofa->transform().position.x, before.x, 1e-4f);
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_FALSE(tool().dragging);
}

TEST_F(SelectionToolGestures, ASwitchOfToolInTheMiddleOfADragUndoesItAndClearsTheSelection) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    model().setSelections({elementRecord(sofa)});
    frame();
    settleSelection({0.4f, 1.1f});
    const math::Vector3<float> before = sofa->transform().position;
    const int steps = host->history.index();
    const math::Vector2<int> to = pixelOf({before.x + 1.4f, 1.1f});
    holdPan(pixelOf({before.x - 0.6f, 1.1f}), to, 4);
    ASSERT_TRUE(tool().dragging);
    EXPECT_GT(sofa->transform().position.x, before.x + 1.0f);
    // One finger cannot tap while it drags: the tool is asked directly.
    engine3D::GUIGestureEvent tap;
    tap.position = to;
    EXPECT_TRUE(tool().tapped(&tap)) << "a tap during a drag is taken and does nothing";
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa)}));

    toolManager->requestTool(4);
    EXPECT_NEAR(sofa->transform().position.x, before.x, 1e-4f);
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_EQ(tool().pressedEntity(), nullptr);
    EXPECT_TRUE(host->openGroups().empty());
    lift(to);
    EXPECT_NEAR(sofa->transform().position.x, before.x, 1e-4f) << "the rest of the pan moves nothing";
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_TRUE(host->openGroups().empty());
}

TEST_F(SelectionToolGestures, RotationEventsTurnTheSelectedObjectsAsOneStep) {
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        std::vector<arch::Object*> sofas;
        Selections records;
        for (int i = 0; i < count; ++i) {
            sofas.push_back(sofaAt(1.0f + 10.0f * static_cast<float>(count == 3), 1.0f + 3.0f * i));
            records.push_back(elementRecord(sofas.back()));
        }
        model().setSelections(records);
        frame();
        const int steps = host->history.index();
        std::vector<math::Quaternion<float>> before;
        for (arch::Object* sofa : sofas) before.push_back(sofa->transform().orientation);

        core::GUIInteractionComponent& component = *guiManager().interactionComponent();
        for (int degrees : {40, 30, 20}) {
            engine3D::GUIDeviceEvent rotate(engine3D::eEventDeviceRotate, degrees);
            component.handleEvent(&rotate);
        }
        EXPECT_NEAR(tool().rotationAngle, -1.5708f, 1e-4f) << "what the grips were given";
        engine3D::GUIDeviceEvent ended(engine3D::eEventDeviceRotateEnded, 0);
        component.handleEvent(&ended);
        EXPECT_EQ(tool().rotationAngle, 0.0f);
        EXPECT_EQ(tool().commandGroup, nullptr);
        EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
        for (std::size_t i = 0; i < sofas.size(); ++i) {
            const math::Vector3<float> axis = sofas[i]->transform().orientation.rotate({1.0f, 0.0f, 0.0f});
            const math::Vector3<float> was = before[i].rotate({1.0f, 0.0f, 0.0f});
            EXPECT_NEAR(std::abs(axis.dot(was)), 0.0f, 1e-3f) << "a quarter turn, sofa " << i;
        }
        tool().clearSelection();
    }
}

TEST_F(SelectionToolGestures, ARotationEndedWithoutObjectsOnlyCancelsItsGroup) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    model().setSelections({elementRecord(sofa)});
    frame();
    const int steps = host->history.index();
    engine3D::GUIDeviceEvent rotate(engine3D::eEventDeviceRotate, 30);
    tool().gestureRotate(&rotate);
    ASSERT_NE(tool().commandGroup, nullptr);
    model().setSelectionsWithoutCommand({});
    engine3D::GUIDeviceEvent ended(engine3D::eEventDeviceRotateEnded, 0);
    tool().gestureRotateEnded(&ended);
    EXPECT_EQ(tool().commandGroup, nullptr);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(host->history.index(), steps) << "cancelled";
    EXPECT_NE(tool().rotationAngle, 0.0f) << "the object part did not run";
    tool().rotationAngle = 0.0f;
}

// Deletion.

TEST_F(SelectionToolGestures, DeletingAnObjectUnknownToTheCatalogueLogsItAndSendsNothing) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    model().setSelections({elementRecord(sofa)});
    frame();
    const int steps = host->history.index();
    platform::ScopedLogCapture log;
    tool().destroySelection();
    EXPECT_TRUE(storey().objects().empty());
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Error - Cant find category for object 'canape_001'"));
    EXPECT_TRUE(facade->events.empty());
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    EXPECT_EQ(storey().objects().size(), 1u) << "one undo brings it back";
}

TEST_F(SelectionToolGestures, DeletingTheWallBetweenTwoRoomsMakesOneRoomOfTheirCommonMaterials) {
    struct Case {
        const char* name;
        bool rightIsTerrain;
        std::size_t roomsAfter;
    };
    const Case cases[] = {{"two rooms", false, 1u}, {"a room and a terrain", true, 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [left, right, wall] = twoRooms();
        ASSERT_NE(wall, nullptr);
        host->beginCommandGroup("SelectionToolGestures::materials", false);
        left->setFloorMaterial("parquet");
        right->setFloorMaterial("parquet");
        left->setCeilingMaterial("white");
        right->setCeilingMaterial("grey");
        if (c.rightIsTerrain) right->setTerrain(true);
        host->endCommandGroup();
        frame();
        ASSERT_EQ(wall->roomOnSideWithoutContaining(arch::eWallSideLeft) != nullptr, true);
        ASSERT_EQ(wall->roomOnSideWithoutContaining(arch::eWallSideRight) != nullptr, true);
        const int steps = host->history.index();
        tapAt(3.0f, 1.5f);
        ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
        tool().destroySelection();
        frame();
        ASSERT_EQ(storey().rooms().size(), c.roomsAfter);
        if (c.roomsAfter == 1u) {
            EXPECT_EQ(storey().rooms().front()->floorMaterial(), "parquet");
            EXPECT_EQ(storey().rooms().front()->ceilingMaterial(), "") << "no common ceiling material";
        }
        EXPECT_EQ(std::count(facade->events.begin(), facade->events.end(), "Free_wall_Delete"), 1);
        EXPECT_EQ(host->history.index(), steps + 1);
        host->history.undo();
        frame();
        EXPECT_EQ(storey().rooms().size(), 2u) << "one undo restores both rooms";
        facade->events.clear();
        host->beginCommandGroup("SelectionToolGestures::clear", false);
        storey().destroyAllElements();
        host->endCommandGroup();
        frame();
    }
}

// However the releases fall, a drag of several objects stays whole or goes whole: one
// object left in a place where it may not stand, first or last, undoes every move.
TEST_F(SelectionToolGestures, ADragOfSeveralObjectsWithOneLeftInvalidIsUndoneAsAWhole) {
    InvalidPlace invalidPlace;
    guiManager().interactionComponent()->gestureRecognizer().addListener(&invalidPlace);
    for (std::size_t invalid : {std::size_t{2}, std::size_t{0}}) {
        SCOPED_TRACE(invalid == 0 ? "the first" : "the last");
        const float x = invalid == 0 ? 10.0f : 1.0f;
        std::vector<arch::Object*> sofas{sofaAt(x, 1.0f), sofaAt(x, 4.0f), sofaAt(x, 7.0f)};
        model().setSelections({elementRecord(sofas[0]), elementRecord(sofas[1]), elementRecord(sofas[2])});
        frame();
        settleSelection({x - 0.6f, 4.1f});
        std::vector<float> before;
        for (arch::Object* sofa : sofas) before.push_back(sofa->transform().position.x);
        const int steps = host->history.index();

        const math::Vector2<int> to = pixelOf({before[1] + 1.4f, 4.1f});
        holdPan(pixelOf({before[1] - 0.6f, 4.1f}), to, 2);
        ASSERT_TRUE(tool().dragging);
        for (std::size_t i = 0; i < sofas.size(); ++i)
            ASSERT_GT(sofas[i]->transform().position.x, before[i] + 1.5f) << "moved, sofa " << i;
        // From here on, every move leaves that sofa in a place where it may not stand.
        invalidPlace.object = sofas[invalid];
        guiManager().layer()->dispatchTouchMoved(0, 1, to.x, to.y + 2);
        input().frame();
        lift({to.x, to.y + 2});
        invalidPlace.object = nullptr;

        for (std::size_t i = 0; i < sofas.size(); ++i)
            EXPECT_NEAR(sofas[i]->transform().position.x, before[i], 1e-3f) << "sofa " << i;
        EXPECT_EQ(host->history.index(), steps);
        EXPECT_TRUE(host->openGroups().empty());
        tool().clearSelection();
    }
}

TEST_F(SelectionToolGestures, InTheVisitViewOnlyObjectsCanBeTapped) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    path({{6.0f, 0.0f}, {6.0f, 4.0f}});
    frame();
    cameraManager->cameraState.set(1);
    cameraManager->perspectiveCameraState.set(2);
    tapAt(6.0f, 2.0f);
    EXPECT_TRUE(model().getSelections().empty()) << "a wall cannot be selected there";
    tapAt(0.4f, 1.1f);
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa)}));
    tapAt(6.0f, 2.0f);
    EXPECT_TRUE(model().getSelections().empty()) << "tapping a wall there clears the selection";

    cameraManager->perspectiveCameraState.set(9);
    tapAt(0.4f, 1.1f);
    EXPECT_TRUE(model().getSelections().empty()) << "nothing while the camera moves";
    cameraManager->cameraState.set(0);
    cameraManager->perspectiveCameraState.set(1);
}

TEST_F(SelectionToolGestures, DeletingARoomDeletesTheObjectsStandingInIt) {
    arch::Room* made = square(0.0f, 0.0f);
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    arch::Object* outside = sofaAt(10.0f, 1.5f);
    model().setSelections({elementRecord(sofa), elementRecord(outside)});
    frame();
    settleSelection({0.9f, 1.6f});
    tool().clearSelection();
    model().setSelections({elementRecord(made)});
    frame();
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u);
    const int steps = host->history.index();
    tool().destroySelection();
    EXPECT_TRUE(storey().rooms().empty());
    EXPECT_EQ(storey().objects(), (std::vector<arch::Object*>{outside}));
    EXPECT_EQ(facade->events, (std::vector<std::string>{"Room_Delete"}));
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    EXPECT_EQ(storey().rooms().size(), 1u);
    EXPECT_EQ(storey().objects().size(), 2u) << "one undo restores the room and its sofa";
}

TEST_F(SelectionToolGestures, DraggingTheGripOfASelectedWallMovesItThroughTheStructureTool) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    frame();
    tapAt(2.0f, 0.0f);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
    frame();
    core::TranslateGripWall* grip = scene().wallGrips().gripA;
    ASSERT_NE(grip, nullptr);
    ASSERT_NE(grip->sceneNode.get(), nullptr);
    const math::Vector3<float> at = grip->sceneNode.get()->worldTransform.get().position;
    const math::Vector2<float> screen = toScreen(at);
    const math::Vector2<int> from{static_cast<int>(std::lround(screen.x)),
                                  static_cast<int>(std::lround(screen.y))};
    const int steps = host->history.index();

    // The tab on the side facing -y, 20 px off the wall's axis, dragged 1 m further out.
    // The pan begins where the finger has gone 16 px: the press must be put down so that
    // this point lies on the tab (a pan beginning on the wall's axis picks the wall itself,
    // which no pan drags).
    holdPan({from.x, from.y + 20}, {from.x, from.y + 70}, 5);
    ASSERT_NE(tool().activeElementTool, nullptr) << "the pan began on the tab";
    ASSERT_NE(tool().pressedEntity(), nullptr);
    EXPECT_NE(tool().pressedEntity()->kind & core::Entity::eTypeTranslateGripWall, 0u) << "a wall's tab";
    lift({from.x, from.y + 70});
    frame();
    storey().walls();
    std::vector<arch::Node*> moved;
    for (arch::Node* node : storey().nodes()) moved.push_back(node);
    ASSERT_EQ(moved.size(), 2u);
    for (arch::Node* node : moved) EXPECT_NEAR(node->position().y, -1.0f, 0.15f) << "a metre sideways";
    EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
    EXPECT_EQ(tool().structureTool, nullptr);
    EXPECT_EQ(tool().activeElementTool, nullptr);
    host->history.undo();
    frame();
    for (arch::Node* node : storey().nodes()) EXPECT_NEAR(node->position().y, 0.0f, 1e-4f);
    (void)nodes;
}

TEST_F(SelectionToolGestures, AnEntityGoneWhilePressedEndsThePanCleanly) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    arch::Object* other = sofaAt(1.0f, 5.0f);
    model().setSelections({elementRecord(sofa)});
    frame();
    settleSelection({0.4f, 1.1f});
    const float x = sofa->transform().position.x;
    const int steps = host->history.index();
    holdPan(pixelOf({x - 0.6f, 1.1f}), pixelOf({x + 0.4f, 1.1f}), 2);
    ASSERT_NE(tool().draggedSubEntity, nullptr);

    storey().destroyObject(sofa);
    EXPECT_EQ(tool().pressedEntity(), nullptr);
    EXPECT_EQ(tool().draggedSubEntity, nullptr);
    guiManager().layer()->dispatchTouchMoved(0, 1, pixelOf({x + 1.4f, 1.1f}).x, pixelOf({x + 1.4f, 1.1f}).y);
    input().frame();
    lift(pixelOf({x + 1.4f, 1.1f}));
    EXPECT_TRUE(host->openGroups().empty()) << "no group left open";
    EXPECT_EQ(host->history.index(), steps) << "the drag is cancelled, the sofa back";
    EXPECT_EQ(storey().objects().size(), 2u);
    EXPECT_FALSE(tool().dragging);
    (void)other;
}

TEST_F(SelectionToolGestures, DeletingAFreeWallDeletesTheWindowInItAndMakesNoRoom) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Object* sofa = sofaAt(1.0f, 3.0f);
    arch::ObjectSnapshot snapshot;
    snapshot.typeName = "fenetre_001";
    snapshot.constraintType = arch::eObjectConstraintTypeInWall;
    snapshot.transform.position = {3.0f, 0.0f, 0.9f};
    arch::Object* window = site().currentStoreyNode()->createObject(snapshot, false);
    arch::ObjectConstraint2 entry{nodes.front(), "eNodeAnchorSideLeft_center", {}};
    window->localTransform(entry, window->modelBox(), window->transform());
    window->setConstraints2Value({entry});
    frame();
    tapAt(1.0f, 0.0f);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
    const int steps = host->history.index();

    tool().destroySelection();
    frame();
    EXPECT_TRUE(storey().walls().empty());
    EXPECT_EQ(storey().objects(), (std::vector<arch::Object*>{sofa}));
    EXPECT_TRUE(storey().rooms().empty()) << "no side had a room";
    EXPECT_EQ(facade->events, (std::vector<std::string>{"Free_wall_Delete"}));
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    frame();
    EXPECT_EQ(storey().objects().size(), 2u) << "one undo brings the window back with its wall";
    EXPECT_FALSE(storey().walls().empty());
}

TEST_F(SelectionToolGestures, ASelectedKindThatCannotBeDeletedIsLoggedOnceAndTheRestGoes) {
    std::vector<arch::Node*> nodes = path({{0.0f, 4.0f}, {4.0f, 4.0f}});
    arch::NodeList* list = nodes.front()->nodeList();
    // An entity that shows a whole wall path, which no deletion handles.
    core::ElementEntity shown(list, site().currentStoreyNode());
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    model().setSelections({elementRecord(list), elementRecord(sofa)});
    frame();
    ASSERT_EQ(model().getElementEntitySelections().size(), 2u);
    platform::ScopedLogCapture log;
    tool().destroySelection();
    EXPECT_TRUE(storey().objects().empty());
    const std::vector<platform::LogEntry> errors = log.at(platform::kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().text, "Can't destroy Entity of type 1");
    EXPECT_EQ(storey().nodeLists().size(), 1u) << "left in place";
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_TRUE(host->openGroups().empty());
}

TEST_F(SelectionToolGestures, ATapOnADimensionLineGivesItTheReleaseAndKeepsTheSelection) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    auto line = std::make_unique<DimensionLine>(scene().architectureScene());
    model().setSelections({elementRecord(sofa)});
    frame();
    tapAt(6.0f, 6.0f);
    EXPECT_EQ(line->releases, 1);
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa)}));
    line.reset();
}

// A wall or a plan enters a multi-selection only from a single selection: a tap on it once
// selected takes it out, a tap on it unselected adds nothing, and objects still come and go.
TEST_F(SelectionToolGestures, MultiSelectionTakesOutASelectedWallOrPlanAndNeverAddsOne) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Plan* plan = planAt(10.0f, 10.0f);
    arch::Comment* kept = commentAt(1.0f, 5.0f, 1);
    arch::Comment* added = commentAt(5.0f, 5.0f, 2);
    struct Case {
        const char* name;
        arch::Element* element;
        math::Vector2<float> at;
    };
    const Case cases[] = {{"a wall", chunkFrom(nodes.front()), {2.0f, 0.0f}},
                          {"a plan", plan, {10.5f, 10.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool().setMultiSelection(true);
        select({c.element, kept});
        ASSERT_TRUE(model().isSelected(entityOf(c.element)));

        tapAt(c.at.x, c.at.y);
        EXPECT_EQ(model().getElementEntitySelections(), entitiesOf({kept})) << "a selected one is taken out";
        tapAt(c.at.x, c.at.y);
        EXPECT_EQ(model().getElementEntitySelections(), entitiesOf({kept}))
            << "an unselected one is not added";
        tapAt(5.0f, 5.0f);
        EXPECT_EQ(model().getElementEntitySelections(), entitiesOf({kept, added})) << "a comment is added";
        tapAt(5.0f, 5.0f);
        EXPECT_EQ(model().getElementEntitySelections(), entitiesOf({kept})) << "and taken out";
        tool().setMultiSelection(false);
    }
}

// Dragging one selected object carries along every selected object and the selected plan;
// a selected wall moves only by its grips and stays. One undo step restores them all.
TEST_F(SelectionToolGestures, DraggingAnObjectOfAMixedSelectionMovesTheObjectsAndThePlan) {
    std::vector<arch::Node*> nodes = path({{0.0f, -4.0f}, {4.0f, -4.0f}});
    arch::Wall* wall = chunkFrom(nodes.front());
    arch::Plan* plan = planAt(10.0f, 10.0f);
    std::vector<arch::Object*> sofas{sofaAt(1.0f, 1.0f), sofaAt(1.0f, 4.0f)};
    select({sofas[0], plan, sofas[1], wall});
    ASSERT_EQ(model().getElementEntitySelections().size(), 4u);
    settleSelection({0.4f, 4.1f});
    ASSERT_EQ(model().getElementEntitySelections().size(), 4u);
    std::vector<math::Vector3<float>> before;
    for (arch::Object* sofa : sofas) before.push_back(sofa->transform().position);
    const math::Vector3<float> planBefore = plan->transform().position;
    const int steps = host->history.index();

    input().panFrom(pixelOf({before[1].x - 0.6f, 4.1f}), pixelOf({before[1].x + 1.4f, 4.1f}), 4);
    for (std::size_t i = 0; i < sofas.size(); ++i)
        EXPECT_NEAR(sofas[i]->transform().position.x - before[i].x, 2.0f, 0.15f) << "sofa " << i;
    EXPECT_NEAR(plan->transform().position.x - planBefore.x, 2.0f, 0.15f) << "the plan";
    EXPECT_NEAR(plan->transform().position.y, planBefore.y, 0.15f);
    for (arch::Node* node : nodes)
        EXPECT_NEAR(node->position().x, node == nodes.front() ? 0.0f : 4.0f, 1e-4f);
    EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
    EXPECT_TRUE(host->openGroups().empty());

    host->history.undo();
    frame();
    for (std::size_t i = 0; i < sofas.size(); ++i)
        EXPECT_NEAR(sofas[i]->transform().position.x, before[i].x, 1e-4f) << "sofa " << i;
    EXPECT_NEAR(plan->transform().position.x, planBefore.x, 1e-4f);
}

// Objects against a wall that is deleted: an opening in it goes with it, whatever else
// stood against it or hung on it stays, no longer fastened to the wall's nodes.
TEST_F(SelectionToolGestures, DeletingAWallKeepsTheObjectsAgainstItAndDestroysItsOpenings) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    frame();
    struct Placed {
        const char* name;
        arch::ObjectConstraintType type;
        math::Vector3<float> at;
        const char* surface;
        bool kept;
    };
    const Placed placed[] = {
        {"a sofa against its side",
         arch::eObjectConstraintTypeFloor,
         {1.0f, 0.6f, 0.0f},
         "eNodeAnchorSideLeft_side",
         true},
        {"a picture hung on it",
         arch::eObjectConstraintTypeOnWall,
         {2.0f, 0.1f, 1.5f},
         "eNodeAnchorSideLeft_side",
         true},
        {"a floor opening in it",
         arch::eObjectConstraintTypeInWallOrTopSlab,
         {3.0f, 0.0f, 0.9f},
         "eNodeAnchorSideLeft_center",
         false},
    };
    std::vector<arch::Object*> objects;
    for (const Placed& p : placed) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = "canape_001";
        snapshot.constraintType = p.type;
        snapshot.transform.position = p.at;
        arch::Object* made = site().currentStoreyNode()->createObject(snapshot, false);
        arch::ObjectConstraint2 entry{nodes.front(), p.surface, {}};
        made->localTransform(entry, made->modelBox(), made->transform());
        made->setConstraints2Value({entry});
        objects.push_back(made);
    }
    frame();
    std::vector<math::Vector3<float>> before;
    for (arch::Object* object : objects) before.push_back(object->transform().position);
    const arch::Id fastenedTo = nodes.front()->id();
    tapAt(1.0f, 0.0f);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
    const int steps = host->history.index();

    tool().destroySelection();
    frame();
    EXPECT_TRUE(storey().walls().empty());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(placed[i].name);
        const std::vector<arch::Object*>& left = storey().objects();
        const bool kept = std::find(left.begin(), left.end(), objects[i]) != left.end();
        EXPECT_EQ(kept, placed[i].kept);
        if (!kept) continue;
        const math::Vector3<float> now = objects[i]->transform().position;
        EXPECT_NEAR(now.x, before[i].x, 1e-3f) << "where it was";
        EXPECT_NEAR(now.y, before[i].y, 1e-3f);
        EXPECT_NEAR(now.z, before[i].z, 1e-3f);
        for (const arch::ObjectConstraint2& entry : objects[i]->constraints2())
            EXPECT_TRUE(std::find(nodes.begin(), nodes.end(), entry.element) == nodes.end())
                << "not fastened to a deleted node";
    }
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    frame();
    EXPECT_EQ(storey().objects().size(), 3u) << "one undo brings everything back";
    EXPECT_FALSE(storey().walls().empty());
    for (arch::Object* object : storey().objects()) {
        ASSERT_EQ(object->constraints2().size(), 1u);
        ASSERT_NE(object->constraints2().front().element, nullptr);
        EXPECT_EQ(object->constraints2().front().element->id(), fastenedTo) << "fastened to the wall again";
    }
}

// A pan on a draggable entity that is neither an object nor a grip goes to that entity
// alone: the press with the picked part and point, every move on the drag plane (held
// within 50 m of the origin), the release; an entity that goes in the middle of the pan is
// told its press is cancelled and hears nothing more.
TEST_F(SelectionToolGestures, APanOnADraggableEntityGoesToItAndItsDepartureCancelsThePress) {
    std::vector<arch::Node*> nodes = path({{0.0f, -4.0f}, {4.0f, -4.0f}});
    // 5 px a metre: the view spans 200 m, so the finger can leave the 50 m square.
    setPlanScale(5.0f);
    for (bool departs : {false, true}) {
        SCOPED_TRACE(departs ? "gone in the middle" : "released");
        auto handle = std::make_unique<Handle>(nodes.front()->nodeList(), site().currentStoreyNode(),
                                               scene().architectureScene());
        frame();
        const int steps = host->history.index();
        const math::Vector2<int> to = pixelOf({80.0f, 6.0f});
        holdPan(pixelOf({6.0f, 6.0f}), to, 4);
        ASSERT_EQ(handle->pressedParts, (std::vector<core::SubEntity*>{handle->part}));
        EXPECT_NEAR(handle->pressedAt.x, 6.0f, 0.3f);
        EXPECT_NEAR(handle->pressedAt.y, 6.0f, 0.3f);
        ASSERT_FALSE(handle->moves.empty());
        EXPECT_EQ(handle->movedParts.front(), handle->part);
        EXPECT_EQ(handle->moves.back().x, 50.0f) << "held within the square";
        EXPECT_NEAR(handle->moves.back().y, 6.0f, 0.3f);
        EXPECT_EQ(tool().pressedEntity(), handle.get());
        if (departs) {
            toolManager->elementEntityDestroyed(handle.get());
            EXPECT_EQ(handle->cancels, 1);
            EXPECT_EQ(tool().pressedEntity(), nullptr);
            handle.reset();
            guiManager().layer()->dispatchTouchMoved(0, 1, to.x, to.y - 10);
            input().frame();
            lift({to.x, to.y - 10});
        } else {
            lift(to);
            EXPECT_EQ(handle->releases, 1);
            EXPECT_EQ(handle->cancels, 0);
        }
        EXPECT_FALSE(tool().dragging);
        EXPECT_TRUE(host->openGroups().empty());
        if (departs) {
            EXPECT_EQ(host->history.index(), steps) << "the drag's group is cancelled";
        }
    }
}

} // namespace

// The object entity under the user's hands: the press state and the drag's command group,
// the surfaces a drag offers and the one it chooses, the snapping reach, the release that
// keeps or cancels the drag, selection with the tutorial and the scaling mode, and a
// catalogue material dragged over a part.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Tests/FakeObjectBooleans.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Core/Entities/Tests/ObjectEntityDisplayTestSupport.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace {

using core::ObjectEntity;
using object_display_test::Box;
using object_display_test::kSofaBox;
using object_display_test::placement;
using object_display_test::V3;

// The settings as the drag reads them: snapping, a stored value.
class SnapSettings : public core::SettingsSource, public utilities::PropertyOwner {
public:
    // Building the object makes it the current settings source, so a drag started afterwards reads
    // its snapping from here. SetUp therefore builds it before a test presses anything.
    SnapSettings() { core::SettingsSource::setInstance(this); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    bool getSnap() override { return snap.get(); }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
    // Snapping starts off, so a test that says nothing about it drags with the small fixed reach.
    // The change handler is an empty slot: setting the value alerts nobody, and the next read
    // simply returns it.
    utilities::BasicProperty<bool, SnapSettings, &SnapSettings::emptySlot> snap{this, false};
};

// Compares three channels, each within 12 levels, and leaves the alpha out. Against a red of 100,
// a pixel with 112 still matches and one with 113 does not.
bool near(const engine3D::testing::Rgba& seen, int r, int g, int b) {
    return std::abs(seen[0] - r) <= 12 && std::abs(seen[1] - g) <= 12 && std::abs(seen[2] - b) <= 12;
}

// A thin box centred on its origin, 0.8 m wide, 0.04 m deep and 0.6 m high, shaped to hang flat on
// a wall.
const Box kPictureBox{{-0.4f, -0.02f, -0.3f}, {0.4f, 0.02f, 0.3f}};

class ObjectEntityInteraction : public object_display_test::ObjectDisplayFrame {
protected:
    // A skip or a fatal failure in the base set-up returns only from the base, so it has to be
    // asked about here. The fakes then stay null, and the test body does not run.
    void SetUp() override {
        ObjectDisplayFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        settings = std::make_unique<SnapSettings>();
        projects = std::make_unique<velmora_test::FakeEditorProjects>();
    }
    // GoogleTest runs this even after a skipped set-up, when both pointers are null and resetting
    // them does nothing. The fakes go in the reverse order of their making, before the base frame
    // is taken down.
    void TearDown() override {
        projects.reset();
        settings.reset();
        ObjectDisplayFrame::TearDown();
    }

    // A sofa standing on the ground, as a drop leaves it.
    arch::Object* sofa(const V3& position) {
        arch::Object* made = place("test_sofa", 0, kSofaBox, placement(position));
        arch::ObjectConstraint2 ground{nullptr, "Ground", {}};
        // The constraint starts with an empty last field and passes through localTransform first.
        // The braces in the next call copy it into the list, so a change made to it after that
        // would not reach the object.
        made->localTransform(ground, kSofaBox, placement(position));
        made->setConstraints2Value({ground});
        return made;
    }
    ObjectEntity& entityOf(arch::Object* object) {
        ObjectEntity* entity = objectEntityOf(object);
        EXPECT_NE(entity, nullptr);
        return *entity;
    }
    void select(arch::Object* object) {
        tools->select(object);
        // The answer is thrown away: asking lets the entity catch up with the new selection before
        // the test looks at it. The tests that deselect ask again for the same reason.
        entityOf(object).isSelected();
    }
    // Presses with a point but no part. The entity keeps the difference between the object's
    // position and this point, and later moves add it to the finger's position.
    void press(ObjectEntity& entity, const V3& at) {
        const engine3D::GUIGestureEvent event;
        entity.pressed(nullptr, &at, event);
    }
    // Releases without a part or a point, so the outcome rests on what the press and the moves
    // left behind. True means the drag was kept; false comes back for an unselected object or an
    // invalid place.
    bool release(ObjectEntity& entity) {
        const engine3D::GUIGestureEvent event;
        return entity.released(nullptr, nullptr, event);
    }
    // The fake scene's rays fall straight down from 100 m: a screen point is a plan point.
    bool moveTo(ObjectEntity& entity, float x, float y) {
        // The plan point goes in twice, once as a 3D point at height 0 and once as the screen
        // point from which the fake scene casts its ray.
        return entity.moved(nullptr, {x, y, 0.0f}, {x, y});
    }
    static std::vector<std::string> namesOf(const std::vector<arch::ConstraintSurface>& surfaces) {
        std::vector<std::string> names;
        for (const arch::ConstraintSurface& surface : surfaces) names.push_back(surface.name);
        return names;
    }
    // Looks for the tag anywhere in a name, not only at its start, so one tag covers the matching
    // surfaces of several walls.
    static bool anyNameHas(const std::vector<arch::ConstraintSurface>& surfaces, const std::string& tag) {
        return std::any_of(surfaces.begin(), surfaces.end(), [&tag](const arch::ConstraintSurface& surface) {
            return surface.name.find(tag) != std::string::npos;
        });
    }

    std::unique_ptr<SnapSettings> settings;
    std::unique_ptr<velmora_test::FakeEditorProjects> projects;
};

TEST_F(ObjectEntityInteraction, APressRecordsTheOffsetAndOpensAGroupOnlyOnASelectedObject) {
    arch::Object* held = sofa({1.5f, 2.0f, 0.0f});
    ObjectEntity& entity = entityOf(held);
    select(held);

    press(entity, {1.0f, 2.0f, 0.0f});
    // The offset is the object's position less the pressed point: (1.5, 2, 0) - (1, 2, 0) = (0.5,
    // 0, 0).
    EXPECT_EQ(entity.dragOffset.get(), V3(0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(entity.isDragging());
    EXPECT_EQ(entity.pressTransform, held->transform());
    EXPECT_EQ(entity.dragTransform, held->transform());
    // The search starts from the largest float, so the first surface at a real distance can beat
    // it. The empty name beside it says that nothing has been chosen yet.
    EXPECT_EQ(entity.bestSurfaceDistance, std::numeric_limits<float>::max());
    EXPECT_TRUE(entity.bestSurface.name.empty());
    ASSERT_EQ(host->openGroups().size(), 1u);
    EXPECT_EQ(entity.dragCommandGroup, host->openGroups().back());
    EXPECT_TRUE(release(entity)) << "an object left where it stands is valid";
    EXPECT_EQ(entity.dragOffset.get(), V3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(entity.isDragging());
    EXPECT_EQ(entity.dragCommandGroup, nullptr);
    EXPECT_FALSE(host->hasCommandGroup());

    // Unselected: the offset but no group; the release says so and still tidies up.
    tools->unselect(held);
    entity.isSelected();
    press(entity, {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(entity.dragOffset.get(), V3(0.5f, 0.0f, 0.0f));
    EXPECT_FALSE(host->hasCommandGroup());
    EXPECT_EQ(entity.dragCommandGroup, nullptr);
    // Puts one leftover surface in the scene, so that finding the list empty after the release
    // proves it was cleared. The count taken next shows that the release hands over exactly one
    // new list.
    entityScene->shownSurfaces.resize(1);
    const int lists = entityScene->shownSurfaceLists;
    EXPECT_FALSE(release(entity));
    EXPECT_EQ(entity.dragOffset.get(), V3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(entityScene->shownSurfaceLists, lists + 1);
    EXPECT_TRUE(entityScene->shownSurfaces.empty());
}

TEST_F(ObjectEntityInteraction, ThePressNestsItsGroupInAnOpenOne) {
    arch::Object* held = sofa({0.0f, 0.0f, 0.0f});
    ObjectEntity& entity = entityOf(held);
    select(held);
    // With a group already open, the press adds its own on top and the release closes just that
    // one. The outer group must survive, and the test ends it itself.
    utilities::UndoCommandGroup* outer = host->beginCommandGroup("outer", false);
    press(entity, {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(host->openGroups().size(), 2u);
    EXPECT_EQ(host->openGroups().front(), outer);
    EXPECT_TRUE(release(entity));
    ASSERT_EQ(host->openGroups().size(), 1u) << "the outer group stays open";
    host->endCommandGroup();
}

TEST_F(ObjectEntityInteraction, TheSnapReachDependsOnTheTypeTheViewAndTheSetting) {
    struct Case {
        const char* name;
        int type;
        core::EEditionModeState mode;
        bool snapOn;
        float expected;
    };
    const float d = 0.2f;
    // With d = 0.2, a window reaches 3 x 0.2 = 0.6 in the plan and 0.2 in 3D even with snapping
    // off. A picture gets the triple reach in the plan only while snapping is on. Without
    // snapping, the picture and the sofa fall back to 0.001.
    const Case cases[] = {
        {"a window in the plan, snapping off", ObjectEntity::kTypeWall, arch::eEditionModePlan, false, 3 * d},
        {"a window in 3D", ObjectEntity::kTypeWall, arch::eEditionMode3D, false, d},
        {"a picture in the plan, snapping on", ObjectEntity::kTypeWallAttached, arch::eEditionModePlan, true,
         3 * d},
        {"a picture in the plan, snapping off", ObjectEntity::kTypeWallAttached, arch::eEditionModePlan,
         false, 0.001f},
        {"a sofa in 3D, snapping off", 0, arch::eEditionMode3D, false, 0.001f},
        {"a sofa in 3D, snapping on", 0, arch::eEditionMode3D, true, d},
        {"a sofa in the plan, snapping on", 0, arch::eEditionModePlan, true, d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(ObjectEntity::dragSnapTolerance(c.type, c.mode, c.snapOn, d), c.expected);
    }
}

TEST_F(ObjectEntityInteraction, AMoveAsksTheSceneForTheSnapDistanceOnlyWhenItSnaps) {
    arch::Object* held = sofa({0.0f, 0.0f, 0.0f});
    ObjectEntity& entity = entityOf(held);
    frame(arch::eEditionMode3D);
    // The sofa is not selected here, so the press opens no command group, yet the moves still
    // carry it. Pressing at its own position makes the offset zero, which is why it lands right
    // under the finger, at x = 1.5 in the second move.
    press(entity, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(moveTo(entity, 1.0f, 0.0f));
    EXPECT_TRUE(entityScene->snapDistancePoints.empty()) << "snapping off: the reach is fixed";

    settings->snap.set(true);
    ASSERT_TRUE(moveTo(entity, 1.5f, 0.0f));
    ASSERT_EQ(entityScene->snapDistancePoints.size(), 1u);
    EXPECT_NEAR(entityScene->snapDistancePoints.back().x, 1.5f, 1e-4f) << "measured where the sofa lands";
    release(entity);
}

TEST_F(ObjectEntityInteraction, WallObjectsAreOfferedNoWallInThePlanAndTheirOwnWallSurfacesIn3D) {
    room(-3, -3, 3, 3);
    frame(arch::eEditionModePlan);
    arch::Object* window = place("test_window", ObjectEntity::kTypeWall, object_display_test::kWindowBox,
                                 placement({0.0f, -3.0f, 1.2f}));
    arch::Object* picture =
        place("test_window", ObjectEntity::kTypeWallAttached, kPictureBox, placement({0.0f, 0.0f, 1.5f}));
    // The camera stands south of the room, outside the wall along y = -3. In 3D this position
    // decides which wall sides face it; in the plan neither object is offered a wall, whatever the
    // camera sees.
    const V3 camera{0.0f, -10.0f, 4.0f};
    for (arch::Object* object : {window, picture}) {
        SCOPED_TRACE(object->constraintType());
        const std::vector<arch::ConstraintSurface> surfaces =
            entityOf(object).dragCandidates(*object, arch::eEditionModePlan, camera);
        EXPECT_FALSE(anyNameHas(surfaces, "_side") || anyNameHas(surfaces, "_center"))
            << ::testing::PrintToString(namesOf(surfaces));
        EXPECT_TRUE(anyNameHas(surfaces, "floor"));
        EXPECT_TRUE(anyNameHas(surfaces, "topSlabTop"));
        EXPECT_TRUE(anyNameHas(surfaces, "Ground"));
    }

    frame(arch::eEditionMode3D);
    const std::vector<arch::ConstraintSurface> forWindow =
        entityOf(window).dragCandidates(*window, arch::eEditionMode3D, camera);
    // The two wall types part ways in 3D: a window sits in the middle of a wall and is offered
    // centre surfaces, while a picture hangs on a face and is offered sides.
    EXPECT_TRUE(anyNameHas(forWindow, "_center"));
    EXPECT_FALSE(anyNameHas(forWindow, "_side")) << ::testing::PrintToString(namesOf(forWindow));
    const std::vector<arch::ConstraintSurface> forPicture =
        entityOf(picture).dragCandidates(*picture, arch::eEditionMode3D, camera);
    EXPECT_FALSE(anyNameHas(forPicture, "_center"));
    int sides = 0;
    for (const arch::ConstraintSurface& surface : forPicture) {
        if (surface.name.find("_side") == std::string::npos) continue;
        ++sides;
        // Normal times point plus distance is the signed distance from the surface's plane, so a
        // positive result puts the camera on the side the normal points to.
        EXPECT_GT(surface.normal.dot(camera) + surface.distance, 0.0f) << surface.name << " faces the camera";
    }
    // Without this check the loop would pass just as well if no side had been offered at all.
    EXPECT_GT(sides, 0);
}

TEST_F(ObjectEntityInteraction, OfTwoSurfacesUnderTheFingerTheNearerWinsWhereTheBoxStandsOnIt) {
    // A roof whose top (a rooftop volume at 1.5 m over [-1, 1] x [-1, 1]) lies over the
    // ground; a roof window is offered both.
    model_test::FakeObjectBooleans booleans;
    arch::CutVolume rooftop;
    rooftop.name = "b_rooftop";
    rooftop.polygons = {{{-1, -1, 1.5f}, {1, -1, 1.5f}, {1, 1, 1.5f}, {-1, 1, 1.5f}}};
    // A plane holds the points where normal times point plus distance is zero. At z = 1.5 that
    // gives 1.5 - 1.5 = 0, so the distance is minus the height and must change together with the
    // polygon.
    rooftop.plane = {{0, 0, 1}, -1.5f};
    booleans.models["test_roof"] = {rooftop};
    arch::Object* roof = place("test_roof", ObjectEntity::kTypeRoof, {{-2, -2, 0}, {2, 2, 1.5f}});
    ASSERT_NE(roof, nullptr);
    const Box holeBox{{-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.05f}};
    arch::Object* hole = place("test_hole", ObjectEntity::kTypeHole, holeBox, placement({4.0f, 0.0f, 0.0f}));
    ObjectEntity& entity = entityOf(hole);
    frame(arch::eEditionMode3D);
    // The target lies 0.01 m off the vertical, so the view is almost straight down without running
    // exactly along z, where an up direction of z could not fix the camera's roll.
    usePerspectiveCamera({0.0f, 0.0f, 20.0f}, {0.0f, 0.01f, 0.0f});

    struct Case {
        const char* name;
        float fingerX;
        const char* surface;
    };
    // Held 0.3 m left of its middle: the window's box lands 0.3 m right of the finger.
    const Case cases[] = {
        {"finger and box over the roof top", 0.2f, "Boolean_b_rooftop"},
        {"the finger over the roof top, the box past its edge", 0.8f, "Ground"},
        {"both beside the roof", 3.0f, "Ground"},
    };
    // The hole is 0.5 m wide and the roof top ends at x = 1. A finger at 0.2 puts the middle at
    // 0.5 and the box over 0.25 to 0.75, inside the edge. A finger at 0.8 puts the middle at 1.1
    // and the box over 0.85 to 1.35, so the ground wins although the finger is above the roof.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The press point is taken from where the hole is now, so each round holds it by the same
        // 0.3 m wherever the round before left it.
        press(entity, hole->transform().position - V3(0.3f, 0.0f, 0.0f));
        ASSERT_TRUE(moveTo(entity, c.fingerX, 0.0f));
        EXPECT_EQ(entity.bestSurface.name, c.surface);
        EXPECT_LT(entity.bestSurfaceDistance, 25.0f);
        release(entity);
    }
}

TEST_F(ObjectEntityInteraction, RoofOpeningsAreOfferedTheRoofsBooleanSurfacesOfTheirKind) {
    model_test::FakeObjectBooleans booleans;
    arch::CutVolume pan;
    pan.kind = arch::CutVolume::kRoofPan;
    pan.name = "b_roof";
    pan.polygons = {{{-2, -2, 1}, {2, -2, 1}, {2, 2, 1}, {-2, 2, 1}}};
    pan.plane = {{0, 0, 1}, -1};
    arch::CutVolume rooftop;
    rooftop.name = "b_rooftop";
    rooftop.polygons = {{{-1, -1, 1.5f}, {1, -1, 1.5f}, {1, 1, 1.5f}, {-1, 1, 1.5f}}};
    rooftop.plane = {{0, 0, 1}, -1.5f};
    booleans.models["test_roof"] = {pan, rooftop};
    // A box of another kind with the same volumes: not a roof, so never offered.
    booleans.models["test_cabinet"] = {pan, rooftop};
    ASSERT_NE(place("test_roof", ObjectEntity::kTypeRoof, {{-2, -2, 0}, {2, 2, 1.5f}}), nullptr);
    ASSERT_NE(place("test_cabinet", 0, {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}}, placement({5, 5, 0})), nullptr);
    frame(arch::eEditionMode3D);

    struct Case {
        int type;
        std::vector<std::string> booleans;
    };
    // Holes and chimneys get the roof top, dormers the roof pan, and an ordinary object neither,
    // though both volumes belong to the same roof.
    const Case cases[] = {
        {ObjectEntity::kTypeHole, {"Boolean_b_rooftop"}},
        {ObjectEntity::kTypeChimney, {"Boolean_b_rooftop"}},
        {ObjectEntity::kTypeDormer, {"Boolean_b_roof"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        arch::Object* opening =
            place("test_opening", c.type, {{-0.2f, -0.2f, 0}, {0.2f, 0.2f, 0.2f}}, placement({8, 0, 0}));
        std::vector<std::string> offered;
        for (const arch::ConstraintSurface& surface :
             entityOf(opening).dragCandidates(*opening, arch::eEditionMode3D, {0, 0, 20})) {
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix. Surfaces such as the ground are passed over.
            if (surface.name.rfind("Boolean_", 0) == 0) {
                offered.push_back(surface.name);
                EXPECT_EQ(surface.element->asObject()->constraintType(), ObjectEntity::kTypeRoof);
            }
        }
        // The lists are compared whole, so a surface offered twice fails as surely as a missing
        // one.
        EXPECT_EQ(offered, c.booleans);
        // The opening goes before the next case places its own at the same spot, and no undo step
        // is recorded for it.
        storey().destroyObjectWithoutCommand(opening, false);
    }
}

TEST_F(ObjectEntityInteraction, AValidDragIsOneUndoStepAndAnInvalidOneLeavesNothing) {
    arch::Object* held = sofa({0.0f, 0.0f, 0.0f});
    ObjectEntity& entity = entityOf(held);
    select(held);
    frame(arch::eEditionModePlan);

    // On the ground, outside and then inside the tutorial's project.
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "ordinary project");
        projects->tutorial = tutorial;
        const int moves = host->objectsMoved;
        const int steps = host->history.index();
        const float x = held->transform().position.x;
        // The press 0.2 m left of the middle gives an offset of 0.2, so a finger at x + 0.8
        // carries the sofa to x + 1. The second move belongs to the same drag and must not add a
        // step of its own.
        press(entity, {x - 0.2f, 0.0f, 0.0f});
        ASSERT_TRUE(moveTo(entity, x + 0.8f, 0.0f));
        ASSERT_TRUE(moveTo(entity, x + 0.8f, 0.5f));
        EXPECT_EQ(held->validity(), arch::eValid);
        EXPECT_TRUE(release(entity));
        EXPECT_NEAR(held->transform().position.x, x + 1.0f, 1e-3f);
        EXPECT_NEAR(held->transform().position.y, 0.5f, 1e-3f);
        EXPECT_EQ(host->history.index(), steps + 1) << "the whole drag is one step";
        EXPECT_EQ(host->objectsMoved, moves + (tutorial ? 1 : 0));
        // The tutorial round comes last and is not undone, so the sofa stays at (1, 0.5) and the
        // part below starts from there.
        if (tutorial) continue;
        host->history.undo();
        EXPECT_NEAR(held->transform().position.x, x, 1e-3f);
        EXPECT_NEAR(held->transform().position.y, 0.0f, 1e-3f);
    }

    // The plan of an upper level: the sofa can only stand on that level's plane. The
    // finger then leaves every plane (the rays point away from them): nothing carries it.
    const math::Transform3<float> before = held->transform();
    const std::vector<arch::ObjectConstraint2> constraintsBefore = held->constraints2();
    const int steps = host->history.index();
    const int moves = host->objectsMoved;
    model_test::FakeSite level;
    level.altitude.set(3.0f);
    press(entity, before.position);
    ASSERT_TRUE(moveTo(entity, 1.0f, 0.0f));
    EXPECT_NEAR(held->transform().position.z, 3.0f, 0.01f) << "on the level's plane";
    // The rays now point up from high above the planes, so none of them is met. The move is still
    // accepted, but it leaves the sofa invalid, and that makes the release cancel.
    entityScene->screenDirection = {0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(moveTo(entity, 2.0f, 0.0f));
    EXPECT_NE(held->validity(), arch::eValid);
    EXPECT_FALSE(release(entity));
    // Cancelling restores validity, constraints and transform together. The history index and the
    // count of moved objects also stay put, so neither undo nor the tutorial hears of the attempt.
    EXPECT_EQ(held->validity(), arch::eValid);
    EXPECT_EQ(held->constraints2(), constraintsBefore);
    EXPECT_EQ(held->transform(), before) << "back where it was pressed";
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_EQ(host->objectsMoved, moves);
    EXPECT_FALSE(host->hasCommandGroup());
}

TEST_F(ObjectEntityInteraction, SelectingInTheCouchStepOfTheTutorialFinishesIt) {
    struct Case {
        const char* name;
        const char* typeName;
        core::ETutorialStep step;
        std::vector<core::ETutorialStepResult> heard;
    };
    const Case cases[] = {
        {"a sofa of the catalogue", "canape_001", core::eSelectCouch, {core::eSuccess}},
        {"a door of the catalogue", "porte_001", core::eSelectCouch, {core::eOtherAction}},
        {"a model the catalogue lacks", "test_sofa", core::eSelectCouch, {core::eOtherAction}},
        {"a sofa in another step", "canape_001", static_cast<core::ETutorialStep>(5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step is set and the earlier results are cleared before the selection, since
        // selecting is what reports to the tutorial. Only the couch step listens: a catalogue sofa
        // succeeds and other objects count as another action.
        host->tutorialStep = c.step;
        host->finishedSteps.clear();
        arch::Object* object = place(c.typeName, 0, kSofaBox);
        select(object);
        EXPECT_EQ(host->finishedSteps, c.heard);
        EXPECT_TRUE(entityOf(object).isDraggable());
        // The selection is emptied before the object is destroyed, so the tools do not go on
        // holding it into the next case.
        tools->clearSelection();
        entityOf(object).isSelected();
        EXPECT_FALSE(entityOf(object).isDraggable());
        storey().destroyObjectWithoutCommand(object, false);
    }
}

TEST_F(ObjectEntityInteraction, DeselectingLeavesScalingMode) {
    arch::Object* object = sofa({0.0f, 0.0f, 0.0f});
    ObjectEntity& entity = entityOf(object);
    select(object);
    entity.setScaling(true);
    EXPECT_TRUE(entity.isScaling());
    tools->clearSelection();
    // Scaling ends when the entity takes notice of the lost selection, so it is asked once before
    // the mode is checked.
    entity.isSelected();
    EXPECT_FALSE(entity.isScaling());
}

TEST_F(ObjectEntityInteraction, AMaterialDraggedOverAPartShowsUntilItLeavesAndStaysOnceDropped) {
    arch::Object* object = sofa({0.0f, 0.0f, 0.0f});
    ObjectEntity& entity = entityOf(object);
    core::SubEntity* seat = part(entity, "sofa_body");
    ASSERT_NE(seat, nullptr);
    select(object);
    // This is a copy, not a reference, so it keeps the original materials while the drag changes
    // the object's own.
    const ObjectEntity::MaterialMap before = object->materials();
    const int steps = host->history.index();
    auto velvet = std::make_shared<engine3D::Material>();
    velvet->setName("velours_rouge");

    EXPECT_TRUE(entity.dragEntered(seat, {0, 0, 0.8f}, velvet, false));
    EXPECT_TRUE(tools->selection.get().empty()) << "the selection is cleared under a dragged material";
    EXPECT_EQ(object->materials().at("sofa_body"), "velours_rouge");
    EXPECT_EQ(entity.materialDropCommandGroup, host->openGroups().back());
    entity.dragMoved(seat, {0.1f, 0, 0.8f}, velvet, false);
    // Leaving the part rolls the open group back: the old material returns and the history index
    // does not move. A drop closes the group as one step instead, which a single undo takes back.
    entity.dragExited(seat, {0.1f, 0, 0.8f}, velvet, false);
    EXPECT_EQ(object->materials(), before);
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_EQ(entity.materialDropCommandGroup, nullptr);
    EXPECT_FALSE(host->hasCommandGroup());

    entity.dragEntered(seat, {0, 0, 0.8f}, velvet, false);
    entity.dropped(seat, {0, 0, 0.8f}, velvet, false);
    EXPECT_EQ(object->materials().at("sofa_body"), "velours_rouge");
    EXPECT_EQ(host->history.index(), steps + 1);
    ASSERT_FALSE(entityScene->recentMaterials.empty());
    EXPECT_EQ(entityScene->recentMaterials.back(), "velours_rouge");
    host->history.undo();
    EXPECT_EQ(object->materials(), before);

    // A quiet probe, or an entity without material parts, opens nothing.
    EXPECT_TRUE(entity.dragEntered(seat, {0, 0, 0.8f}, velvet, true));
    EXPECT_FALSE(host->hasCommandGroup());
    arch::Object* bare = place("test_missing_model", 0, kSofaBox, placement({4, 0, 0}));
    EXPECT_TRUE(entityOf(bare).dragEntered(nullptr, {4, 0, 0}, velvet, false));
    EXPECT_FALSE(host->hasCommandGroup());
}

TEST_F(ObjectEntityInteraction, BooleanPartsAndDistanceDimensionsAreFound) {
    arch::Object* window = place("test_window", ObjectEntity::kTypeWall, object_display_test::kWindowBox);
    ObjectEntity& entity = entityOf(window);
    EXPECT_TRUE(entity.isBooleanSubEntity(part(entity, "b_o_b_o")));
    EXPECT_FALSE(entity.isBooleanSubEntity(part(entity, "frame_frame")));
    EXPECT_FALSE(entity.isBooleanSubEntity(nullptr));

    // Axes 3 to 6 map to slots 0 to 3. Filling every other slot makes a shift by one visible: axis
    // 3 must give the entity and axis 4 null. Axes 0 to 2 and 7 to 8 have no slot and give null.
    core::Entity* dimensions[4] = {&entity, nullptr, &entity, nullptr};
    for (int i = 0; i < 4; ++i) entityScene->distanceDimensions[static_cast<std::size_t>(i)] = dimensions[i];
    for (int axis = 0; axis < 9; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_EQ(ObjectEntity::distanceDimensionForAxis(axis),
                  axis >= 3 && axis <= 6 ? dimensions[axis - 3] : nullptr);
    }
}

TEST_F(ObjectEntityInteraction, AfterADragTheSofaIsDrawnAtItsNewPlaceAndTheGroundAtItsOld) {
    arch::Object* held = sofa({-1.0f, 0.0f, 0.0f});
    ObjectEntity& entity = entityOf(held);
    select(held);
    frame(arch::eEditionMode3D);
    usePerspectiveCamera({0.0f, -6.0f, 4.0f}, {0.0f, 0.0f, 0.4f});
    // Pixels over the part of the sofa's front the drag leaves, and over the part it takes.
    const auto pixelOf = [this](const V3& p) {
        // Maps -1 to 1 onto 0 to kSize, so the centre falls on kSize / 2. A point on the far edge
        // would give kSize, one past the last pixel, so the points chosen must lie well inside the
        // view.
        const V3 ndc = camera->worldToScreen(p).ndc;
        return std::pair<int, int>{static_cast<int>((ndc.x + 1.0f) * 0.5f * kSize),
                                   static_cast<int>((ndc.y + 1.0f) * 0.5f * kSize)};
    };
    // The sofa's middle goes from x = -1 to 0. The first point is 0.6 m from the old middle and
    // 1.6 m from the new one; the second is the other way round. Each pixel therefore shows the
    // sofa in one picture and the ground in the other.
    const auto left = pixelOf({-1.6f, -0.5f, 0.4f});
    const auto right = pixelOf({0.6f, -0.5f, 0.4f});
    const engine3D::testing::Picture before = draw();
    const engine3D::testing::Rgba sofaBefore = before.at(left.first, left.second);
    const engine3D::testing::Rgba groundBefore = before.at(right.first, right.second);

    press(entity, {-1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(moveTo(entity, 0.0f, 0.0f));
    ASSERT_TRUE(release(entity));
    ASSERT_NEAR(held->transform().position.x, 0.0f, 1e-3f);
    // The frame is run again after the release so that the entities take up the new position
    // before the second picture is drawn.
    frame(arch::eEditionMode3D);
    const engine3D::testing::Picture after = draw();
    const engine3D::testing::Rgba groundAfter = after.at(left.first, left.second);
    const engine3D::testing::Rgba sofaAfter = after.at(right.first, right.second);
    // Sofa and ground must differ in colour to begin with, or the two comparisons after this would
    // pass even if nothing had moved.
    EXPECT_FALSE(near(sofaBefore, groundBefore[0], groundBefore[1], groundBefore[2]))
        << "sofa " << engine3D::testing::describe(sofaBefore) << ", ground "
        << engine3D::testing::describe(groundBefore);
    EXPECT_TRUE(near(sofaAfter, sofaBefore[0], sofaBefore[1], sofaBefore[2]))
        << "the sofa at its new place: " << engine3D::testing::describe(sofaAfter);
    EXPECT_TRUE(near(groundAfter, groundBefore[0], groundBefore[1], groundBefore[2]))
        << "the ground at its old place: " << engine3D::testing::describe(groundAfter);
    // OpenGL keeps an error flag until it is read, so one check at the end also covers the drawing
    // before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

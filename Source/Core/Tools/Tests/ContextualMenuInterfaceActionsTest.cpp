// The contextual menu's actions on the editing harness, with the shipped catalogue and the
// analytics sink: what each one changes, the undo step it leaves, what it tells and sends,
// and what it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tests/ContextualMenuTestSupport.h"
#include "Math/Quaternion.h"
#include "Platform/LogCapture.h"
#include "Utilities/UndoCommandGroup.h"

namespace velmora_test {
namespace {

// ---- One-shot actions ----

TEST_F(ContextualMenuInterface, MirroringTwiceRestoresTheScaleAndTellsOncePerObject) {
    arch::Object* sofa = objectOf("canape_001", 1.5f, 1.5f);
    arch::Object* door = objectOf("porte_001", -4.0f, 4.0f);
    arch::Object* unknown = objectOf("no_such_model", 4.0f, -4.0f);
    frame();
    selectEntities({entityOf(sofa), entityOf(door), entityOf(unknown)});
    settle();
    const math::Vector3<float> sofaScale = sofa->transform().scale;
    const int before = historyIndex();
    platform::ScopedLogCapture capture;

    ASSERT_TRUE(menu->switchMirror());
    EXPECT_EQ(sofa->transform().scale.x, -sofaScale.x);
    EXPECT_LT(door->transform().scale.x, 0.0f);
    EXPECT_EQ(count(log, "isMirroredChanged"), 3);
    EXPECT_EQ(historyIndex(), before + 1) << "one undo step";
    EXPECT_TRUE(host->openGroups().empty());
    // A joinery, another object, and nothing for the object the catalogue does not know.
    EXPECT_EQ(events(), (Events{"Object_Mirrored", "Architecture_Mirorred"}));
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "NO object information for object 'no_such_model'"));

    ASSERT_TRUE(menu->switchMirror());
    EXPECT_EQ(sofa->transform().scale, sofaScale);
    EXPECT_GT(door->transform().scale.x, 0.0f);
    host->history.undo();
    EXPECT_EQ(sofa->transform().scale.x, -sofaScale.x) << "the undo takes back the second mirroring only";
}

TEST_F(ContextualMenuInterface, OneShotActionsRefuseAnEmptySelectionAndAnOpenGroup) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    const math::Vector3<float> scale = sofa->transform().scale;

    selectOnly({});
    EXPECT_FALSE(menu->switchMirror());
    EXPECT_FALSE(menu->switchVisible());
    EXPECT_FALSE(menu->switchCeilingVisible());
    selectEntities({entityOf(sofa), entityOf(wall)});
    host->beginCommandGroup("a drag", false);
    const int repaints = host->repaintRequests;
    EXPECT_FALSE(menu->switchMirror());
    EXPECT_FALSE(menu->switchVisible());
    menu->resetDimensions();
    EXPECT_GT(host->repaintRequests, repaints) << "a repaint is asked for all the same";
    EXPECT_EQ(host->openGroups().size(), 1u);
    host->endCommandGroup();
    EXPECT_EQ(sofa->transform().scale, scale);
    EXPECT_TRUE(wall->isVisible());

    // No object among the selection: nothing mirrored, still done.
    selectEntities({entityOf(wall)});
    EXPECT_TRUE(menu->switchMirror());
    EXPECT_TRUE(events().empty());
}

TEST_F(ContextualMenuInterface, SwitchingVisibilityHandlesWallsOnTheSameControlPointsOnce) {
    const std::vector<arch::Node*> lower = pathOn({{0.0f, 0.0f}, {4.0f, 0.0f}}, {}, 0.0f, 2.5f);
    const std::vector<arch::Id> points{lower[0]->controlPoint()->id(), lower[1]->controlPoint()->id()};
    const std::vector<arch::Node*> upper = pathOn({{0.0f, 0.0f}, {4.0f, 0.0f}}, points, 2.5f, 1.0f);
    arch::Wall* bottom = chunkFrom(lower[0]);
    arch::Wall* top = nullptr;
    for (arch::Wall* piece : upper[0]->wallsToNextNode(false))
        if (!piece->isSlab()) top = piece;
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, top);
    ASSERT_TRUE(top->connects(bottom->controlPoint(0), bottom->controlPoint(1)));
    frame();
    selectEntities({entityOf(bottom), entityOf(top)});
    const int before = historyIndex();

    ASSERT_TRUE(menu->switchVisible());
    storey().walls();
    EXPECT_FALSE(lower[0]->anchor(arch::eNodeAnchorNext)->side(arch::eNodeAnchorSideLeft)->isVisible());
    EXPECT_FALSE(lower[1]->anchor(arch::eNodeAnchorPrevious)->side(arch::eNodeAnchorSideRight)->isVisible());
    EXPECT_EQ(lower[0]->flags(), arch::eNodeFlagKeepControlPoint);
    EXPECT_EQ(lower[1]->flags(), arch::eNodeFlagKeepControlPoint);
    EXPECT_TRUE(upper[0]->anchor(arch::eNodeAnchorNext)->side(arch::eNodeAnchorSideLeft)->isVisible())
        << "the second wall on the same points is not switched";
    EXPECT_EQ(historyIndex(), before + 1);
    host->history.undo();
    EXPECT_TRUE(lower[0]->anchor(arch::eNodeAnchorNext)->side(arch::eNodeAnchorSideLeft)->isVisible());
}

TEST_F(ContextualMenuInterface, SwitchingTheCeilingActsOnAFirstRoomOnly) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    selectEntities({entityOf(sofa), entityOf(kitchen)});
    const int before = historyIndex();
    EXPECT_FALSE(menu->switchCeilingVisible());
    EXPECT_EQ(historyIndex(), before) << "no group for a first entity that is no room";

    selectEntities({entityOf(kitchen)});
    const bool ceiling = kitchen->isCeilingVisible();
    EXPECT_TRUE(menu->switchCeilingVisible());
    EXPECT_EQ(kitchen->isCeilingVisible(), !ceiling);
    EXPECT_EQ(historyIndex(), before + 1);
}

TEST_F(ContextualMenuInterface, ResettingDimensionsKeepsEachObjectsOwnMirroring) {
    arch::Object* plain = sofaAt(1.5f, 1.5f);
    arch::Object* mirrored = sofaAt(-3.0f, -3.0f);
    arch::Object* far = sofaAt(6.0f, 6.0f);
    frame();
    auto place = [](arch::Object* object, const math::Vector3<float>& position,
                    const math::Vector3<float>& scale) {
        math::Transform3<float> transform = object->transform();
        transform.position = position;
        transform.scale = scale;
        object->forceTransform(transform);
    };
    place(plain, {1.5f, 1.5f, 0.0f}, {1.5f, 2.0f, 0.5f});
    place(mirrored, {-3.0f, -3.0f, 0.0f}, {-2.0f, 1.0f, 1.5f});
    place(far, {60.0f, -70.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    ASSERT_EQ(far->transform().position.x, 60.0f);
    const math::Quaternion<float> turned = math::Quaternion<float>::fromAxisAngle({0.0f, 0.0f, 1.0f}, 0.5f);
    arch::Plan* plan = planAt({{2.0f, 2.0f, 0.0f}, turned, {1.0f, 1.0f, 1.0f}});
    ASSERT_NE(plan, nullptr);
    frame();
    // The first object is not mirrored, so the menu's isMirrored is false.
    selectEntities({entityOf(plain), entityOf(mirrored), entityOf(far), entityOf(plan)});
    ASSERT_FALSE(menu->isMirrored.get());

    menu->resetDimensions();
    EXPECT_EQ(plain->transform().scale, (math::Vector3<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(mirrored->transform().scale, (math::Vector3<float>{-1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(far->transform().position.x, 50.0f);
    EXPECT_EQ(far->transform().position.y, -50.0f);
    EXPECT_EQ(plan->transform().orientation, math::Quaternion<float>::identity());
    EXPECT_EQ(events(), (Events{"Object_Scale_reset", "Object_Scale_reset", "Object_Scale_reset"}));
}

TEST_F(ContextualMenuInterface, ResettingMaterialsEmptiesEverySlot) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    std::map<std::string, std::string> painted = sofa->materials();
    painted["fabric"] = "tissu_rouge";
    sofa->setMaterialsWithoutCommand(painted);
    selectEntities({entityOf(sofa)});
    const int before = historyIndex();
    menu->resetMaterials();
    for (const auto& slot : sofa->materials()) EXPECT_EQ(slot.second, "") << slot.first;
    EXPECT_EQ(historyIndex(), before + 1);
    EXPECT_EQ(events(), (Events{"Object_Material_reset"}));
    host->history.undo();
    EXPECT_EQ(sofa->materials().at("fabric"), "tissu_rouge");
}

// ---- Slider edits ----

TEST_F(ContextualMenuInterface, WallThicknessIsClampedAndARepeatedValueAddsNoCommand) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    selectEntities({entityOf(wall)});
    EXPECT_FALSE(menu->setWallThickness(0.3f)) << "not begun";
    const int before = historyIndex();
    menu->beginWallThicknessModification();
    ASSERT_TRUE(menu->isModifyingWallThickness);
    struct Case {
        float asked;
        float expected;
    };
    for (const Case& c : {Case{0.01f, 0.05f}, Case{2.0f, 1.0f}, Case{0.3f, 0.3f}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_TRUE(menu->setWallThickness(c.asked));
        storey().walls();
        EXPECT_NEAR(wallOfFirst()->thickness(), c.expected, 1e-5f);
    }
    const std::size_t commands = groupSize();
    EXPECT_TRUE(menu->setWallThickness(0.3f));
    EXPECT_EQ(groupSize(), commands) << "the current value again";
    menu->endWallThicknessModification();
    EXPECT_FALSE(menu->isModifyingWallThickness);
    EXPECT_EQ(historyIndex(), before + 1);
    host->history.undo();
    storey().walls();
    EXPECT_NEAR(wallOfFirst()->thickness(), 0.2f, 1e-5f);
}

TEST_F(ContextualMenuInterface, ARoomsThicknessGoesToEveryContourAnchor) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    frame();
    selectEntities({entityOf(kitchen)});
    menu->beginWallThicknessModification();
    EXPECT_TRUE(menu->setWallThickness(0.4f));
    menu->endWallThicknessModification();
    for (arch::Node* node : nodesOf(kitchen->contour()))
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                EXPECT_NEAR(node->anchor(anchor)->side(side)->thickness(), 0.2f, 1e-6f);
}

TEST_F(ContextualMenuInterface, AWallsHeightIsClampedThenLimitedAndKeptUnderNoRoom) {
    setMode(arch::eEditionMode3D);
    arch::Wall* wall = freeWall({{1.0f, 2.0f}, {2.0f, 2.0f}});
    frame();
    selectEntities({entityOf(wall)});
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(20.0f, false));
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), 10.0f);
    menu->endWallHeightModification();

    // A room above at 4 m (its floor slab 0.2 thick) leaves 3.8 m.
    arch::Room* above = square(0.0f, 0.0f);
    above->contour()->setAltitudeWithoutCommand(6.0f);
    above->setBottomSlabThicknessWithoutCommand(0.2f);
    frame();
    selectEntities({entityOf(wallOfFirst())});
    const float maximum = wallOfFirst()->topmostWallChunk(true)->maximumHeight();
    ASSERT_LT(maximum, 10.0f);
    ASSERT_GT(maximum, 0.3f);
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(9.0f, false));
    menu->endWallHeightModification();
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), maximum);

    // Reaching into the slab above: no room at all, the height stays.
    above->contour()->setAltitudeWithoutCommand(0.1f);
    frame();
    selectEntities({entityOf(wallOfFirst())});
    const float height = wallOfFirst()->height();
    ASSERT_LT(wallOfFirst()->topmostWallChunk(true)->maximumHeight(), 0.3f);
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(2.0f, false));
    menu->endWallHeightModification();
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), height);
}

TEST_F(ContextualMenuInterface, ASnappedWallTopLandsOnARoomTopOrAFreeWallTopWithinTwentyCentimetres) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    const float roomTop = kitchen->height() + kitchen->topSlabThickness();
    arch::Wall* tall = nullptr;
    {
        std::vector<arch::Node*> nodes = pathOn({{-8.0f, 8.0f}, {-4.0f, 8.0f}}, {}, 0.0f, 3.6f);
        tall = chunkFrom(nodes[0]);
    }
    ASSERT_NE(tall, nullptr);
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    selectEntities({entityOf(wall)});
    struct Case {
        const char* name;
        float asked;
        float expected;
    };
    const Case cases[] = {
        {"below the room's top", roomTop - 0.15f, roomTop},
        {"above the room's top", roomTop + 0.15f, roomTop},
        {"0.21 away", roomTop + 0.21f, roomTop + 0.21f},
        {"near the free wall's top", 3.45f, 3.6f},
        {"near its own former top only", 2.55f, 2.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->beginWallHeightModification();
        EXPECT_TRUE(menu->setWallHeight(c.asked, true));
        menu->endWallHeightModification();
        storey().walls();
        EXPECT_NEAR(wallOfFirst()->height(), c.expected, 1e-5f);
        // Without snapping the asked height is kept.
        menu->beginWallHeightModification();
        EXPECT_TRUE(menu->setWallHeight(c.asked, false));
        menu->endWallHeightModification();
        storey().walls();
        EXPECT_NEAR(wallOfFirst()->height(), c.asked, 1e-5f);
        menu->beginWallHeightModification();
        menu->setWallHeight(2.5f, false);
        menu->endWallHeightModification();
    }
}

TEST_F(ContextualMenuInterface, AHeightGestureIsOneUndoStepBackToTheHeightBeforeIt) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    selectEntities({entityOf(wall)});
    const int before = historyIndex();
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(2.0f, false));
    EXPECT_TRUE(menu->setWallHeight(3.0f, false));
    menu->endWallHeightModification();
    EXPECT_FALSE(menu->isModifyingWallHeight.get());
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), 3.0f);
    EXPECT_EQ(historyIndex(), before + 1);
    host->history.undo();
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), 2.5f);
}

TEST_F(ContextualMenuInterface, ARoomsHeightHasNoMaximumAndCarriesWhatStandsOnIt) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Room* upstairs = square(0.0f, 0.0f);
    const float top = kitchen->height() + kitchen->topSlabThickness();
    upstairs->contour()->setAltitudeWithoutCommand(top);
    frame();
    selectEntities({entityOf(kitchen)});
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(4.0f, false));
    menu->endWallHeightModification();
    EXPECT_FLOAT_EQ(kitchen->height(), 4.0f);
    EXPECT_NEAR(upstairs->contour()->altitude(), 4.0f + kitchen->topSlabThickness(), 1e-5f);

    // Snapping leaves out the room itself and what it carries: a top near the upper room's
    // top does not snap there.
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(20.0f, true));
    menu->endWallHeightModification();
    EXPECT_FLOAT_EQ(kitchen->height(), 10.0f);
}

TEST_F(ContextualMenuInterface, RaisingARoomIntoARoomAboveIsCancelledWithoutTrace) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    // Inside the kitchen's outline, above its ceiling but within its top slab: it does not
    // rest on the kitchen, so raising the kitchen runs into it.
    arch::Room* above = room({{1.0f, 1.0f}, {2.0f, 1.0f}, {2.0f, 2.0f}, {1.0f, 2.0f}});
    above->contour()->setAltitudeWithoutCommand(kitchen->height() + 0.1f);
    frame();
    selectEntities({entityOf(kitchen)});
    const int before = historyIndex();
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(3.5f, false));
    EXPECT_FLOAT_EQ(kitchen->height(), 3.5f);
    menu->endWallHeightModification();
    EXPECT_FLOAT_EQ(kitchen->height(), 2.5f);
    EXPECT_EQ(historyIndex(), before) << "nothing to undo";
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(kitchen->validity(), arch::eValid);
}

TEST_F(ContextualMenuInterface, ARoofInTheTutorialGoesNoLowerThanOneAndAHalfMetres) {
    // The sofa's record filed as a roof of free altitude: a roof with a model at hand.
    for (const std::unique_ptr<core::ObjectInformation>& record : catalogue->getObjects()) {
        if (record->id != "canape_001") continue;
        record->categoryId = "Toits";
        record->constraintType = 5;
    }

    FakeEditorProjects projects;
    arch::Room* kitchen = square(-1.5f, -1.5f);
    arch::Object* roof = catalogueObject("canape_001", 0.0f, 0.0f);
    arch::Object* door = catalogueObject("porte_001", 6.0f, 6.0f);
    frame();
    // Resting on the kitchen's top slab, as a dropped roof does.
    std::vector<arch::ConstraintSurface> surfaces;
    kitchen->constraintSurfaces(surfaces);
    for (const arch::ConstraintSurface& surface : surfaces)
        if (surface.name == arch::ConstraintSurface::kTopSlabTop) roof->replaceOn(surface, nullptr);
    ASSERT_EQ(roof->constraints2().size(), 1u);
    frame();
    selectEntities({entityOf(roof)});
    menu->update();
    ASSERT_TRUE(menu->isChangingObjectAltitudeAvailable.get());
    struct Case {
        bool tutorial;
        float asked;
        float expected;
        const char* told;
    };
    const Case cases[] = {
        {true, 1.0f, 1.5f, "roofLowered"},
        {true, 1.6f, 1.6f, "roofLoweredFailed"},
        {false, 1.0f, 1.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        projects.tutorial = c.tutorial;
        host->roofNotifications.clear();
        menu->beginObjectAltitudeModification();
        EXPECT_TRUE(menu->setObjectAltitude(c.asked));
        EXPECT_NEAR(roof->bottomAltitude() - roof->altitudeRangeForConstraints2().first, c.expected, 1e-3f);
        EXPECT_NEAR(menu->objectAltitude.get(), c.expected, 1e-3f);
        menu->endObjectAltitudeModification();
        EXPECT_EQ(host->roofNotifications, c.told ? Events{c.told} : Events{});
    }
    // Another object in the tutorial: no roof rule, nothing told.
    projects.tutorial = true;
    setMode(arch::eEditionMode3D);
    selectEntities({entityOf(door)});
    host->roofNotifications.clear();
    menu->beginObjectAltitudeModification();
    menu->setObjectAltitude(0.5f);
    menu->endObjectAltitudeModification();
    EXPECT_TRUE(host->roofNotifications.empty());
}

TEST_F(ContextualMenuInterface, AnAltitudeThatCannotChangeInThisViewRollsTheEarlierSetsBack) {
    arch::Object* sofa = catalogueObject("canape_001", 1.5f, 1.5f);
    setMode(arch::eEditionMode3D);
    selectEntities({entityOf(sofa)});
    const float start = sofa->bottomAltitude();
    menu->beginObjectAltitudeModification();
    EXPECT_TRUE(menu->setObjectAltitude(start + 0.8f));
    EXPECT_NEAR(sofa->bottomAltitude(), start + 0.8f, 1e-3f);
    // In the plan a standing object's altitude is not edited.
    setMode(arch::eEditionModePlan);
    ASSERT_FALSE(menu->isChangingObjectAltitudeAvailable.get());
    EXPECT_TRUE(menu->setObjectAltitude(start + 1.2f));
    EXPECT_NEAR(sofa->bottomAltitude(), start, 1e-4f);
    EXPECT_EQ(groupSize(), 0u);
    menu->endObjectAltitudeModification();
}

TEST_F(ContextualMenuInterface, OpacityIsClampedToTheUnitRangeOnAPlanOnly) {
    arch::Plan* plan = planAt({});
    arch::Object* sofa = sofaAt(4.0f, 4.0f);
    frame();
    selectEntities({entityOf(sofa)});
    menu->beginOpacityModification();
    EXPECT_FALSE(menu->setOpacity(0.5f)) << "no plan first";
    menu->endOpacityModification();
    selectEntities({entityOf(plan)});
    const int before = historyIndex();
    menu->beginOpacityModification();
    struct Case {
        float asked;
        float expected;
    };
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.4f, 0.4f}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_TRUE(menu->setOpacity(c.asked));
        EXPECT_FLOAT_EQ(plan->opacity(), c.expected);
    }
    menu->endOpacityModification();
    EXPECT_EQ(historyIndex(), before + 1);
}

TEST_F(ContextualMenuInterface, ASliderBegunWhileAGroupIsOpenStaysIdle) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    selectEntities({entityOf(wall)});
    host->beginCommandGroup("a drag", false);
    menu->beginWallThicknessModification();
    menu->beginWallHeightModification();
    EXPECT_FALSE(menu->isModifyingWallThickness);
    EXPECT_FALSE(menu->isModifyingWallHeight.get());
    EXPECT_FALSE(menu->setWallThickness(0.5f));
    EXPECT_FALSE(menu->setWallHeight(3.0f, false));
    host->endCommandGroup();
    storey().walls();
    EXPECT_NEAR(wallOfFirst()->thickness(), 0.2f, 1e-5f);
}

// ---- Names and texts ----

TEST_F(ContextualMenuInterface, RenamingAndCommentTextsAreOneGroupPerMode) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    kitchen->setNameWithoutCommand("Kitchen");
    arch::Comment* comment = commentAt({-5.0f, 5.0f, 0.0f});
    frame();
    struct Case {
        const char* name;
        core::ElementEntity* entity;
        std::function<void(bool)> mode;
        std::function<void(const std::string&)> edit;
        std::function<std::string()> value;
        std::string original;
    };
    const Case cases[] = {
        {"rename", entityOf(kitchen), [this](bool on) { menu->setChangingName(on); },
         [this](const std::string& text) { menu->rename(text); }, [kitchen] { return kitchen->name(); },
         "Kitchen"},
        {"comment text", entityOf(comment), [this](bool on) { menu->setChangingCommentText(on); },
         [this](const std::string& text) { menu->setCommentText(text); },
         [comment] { return comment->text(); }, "note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectEntities({c.entity});
        c.edit("outside the mode");
        EXPECT_EQ(c.value(), c.original);
        const int before = historyIndex();
        c.mode(true);
        c.edit("A");
        c.edit("A");
        c.edit("AB");
        EXPECT_EQ(groupSize(), 2u) << "a command per changing call";
        c.mode(false);
        EXPECT_EQ(c.value(), "AB");
        EXPECT_EQ(historyIndex(), before + 1);
        host->history.undo();
        EXPECT_EQ(c.value(), c.original);
    }
}

// ---- Control points ----

TEST_F(ContextualMenuInterface, AControlPointGoesInTheMiddleOfEveryListAlongTheWall) {
    // Two rooms sharing the wall from (3, 0) to (3, 3), its lists running opposite ways.
    std::vector<arch::Id> points(6);
    const std::vector<math::Vector2<float>> corners{{0, 0}, {3, 0}, {6, 0}, {6, 3}, {3, 3}, {0, 3}};
    auto contour = [&](const std::vector<int>& indices) {
        host->beginCommandGroup("ContextualMenuInterface::contour", false);
        arch::NodeList* list = storey().createNodeList();
        for (int index : indices) {
            arch::NodeSnapshot snapshot;
            snapshot.position = corners[index];
            snapshot.controlPointId = points[index];
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            arch::Node* node = storey().createNode(snapshot);
            points[index] = node->controlPoint()->id();
            list->addNode(node);
        }
        list->close();
        arch::RoomSnapshot values;
        values.contourId = list->id();
        storey().createRoom(values);
        host->endCommandGroup();
        return list;
    };
    arch::NodeList* left = contour({0, 1, 4, 5});
    arch::NodeList* right = contour({1, 2, 3, 4});
    storey().walls();
    arch::Wall* shared = chunkFrom(nodesOf(left)[1]);
    ASSERT_NE(shared, nullptr);
    frame();
    selectEntities({entityOf(shared)});
    menu->update();
    ASSERT_TRUE(menu->isAddControlPointEnabled.get());
    const int before = historyIndex();

    menu->addControlPoint();
    EXPECT_EQ(historyIndex(), before + 1);
    for (arch::NodeList* list : {left, right}) {
        const std::vector<arch::Node*> nodes = nodesOf(list);
        EXPECT_EQ(nodes.size(), 5u);
        const int middles = static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](arch::Node* node) {
            return std::fabs(node->position().x - 3.0f) < 1e-5f &&
                   std::fabs(node->position().y - 1.5f) < 1e-5f;
        }));
        EXPECT_EQ(middles, 1);
    }
    // The half before the new node in the last list handled is selected.
    const Selections selected = model().getSelections();
    ASSERT_EQ(selected.size(), 1u);
    arch::Node* start = storey().findNode(selected.front().startNode);
    arch::Node* end = storey().findNode(selected.front().endNode);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->nextNode(), end);
    EXPECT_NEAR(end->position().y, 1.5f, 1e-5f);
    EXPECT_NEAR(end->position().x, 3.0f, 1e-5f);

    host->history.undo();
    EXPECT_EQ(nodesOf(left).size(), 4u);
    EXPECT_EQ(nodesOf(right).size(), 4u);
}

TEST_F(ContextualMenuInterface, AWallOfEightyCentimetresTakesNoControlPoint) {
    const std::vector<arch::Node*> nodes = pathOn({{0.0f, 0.0f}, {0.8f, 0.0f}}, {}, 0.0f, 2.5f);
    frame();
    selectEntities({entityOf(chunkFrom(nodes[0]))});
    const int before = historyIndex();
    menu->addControlPoint();
    EXPECT_EQ(historyIndex(), before);
    EXPECT_EQ(nodesOf(nodes[0]->nodeList()).size(), 2u);
}

// ---- Copy buffer ----

TEST_F(ContextualMenuInterface, CopyingKeepsTheObjectsOnlyAndTellsEveryTime) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    std::map<std::string, std::string> painted = sofa->materials();
    painted["fabric"] = "tissu_rouge";
    sofa->setMaterialsWithoutCommand(painted);
    frame();
    selectEntities({entityOf(wall), entityOf(sofa)});
    settle();
    const int before = historyIndex();

    menu->copyObject();
    EXPECT_TRUE(menu->isCopyObjectReady());
    ASSERT_EQ(menu->copiedObjects().size(), 1u);
    ASSERT_EQ(menu->copiedObjectMaterials().size(), 1u);
    EXPECT_EQ(menu->getCopyObjectTypeName(), "canape_001");
    EXPECT_EQ(menu->copiedObjectMaterials().front(), objectEntity(sofa)->materialNamesBinding.get());
    EXPECT_EQ(menu->copiedObjectMaterials().front().at("fabric"), "tissu_rouge");
    EXPECT_EQ(count(log, "isCopyObjectReadyChanged"), 1);
    EXPECT_EQ(events(), (Events{"Object_Copy"}));
    EXPECT_EQ(historyIndex(), before) << "the model is not changed";

    // Only walls: the buffer empties, and the listeners hear of it.
    selectEntities({entityOf(wall)});
    log.clear();
    menu->copyObject();
    EXPECT_FALSE(menu->isCopyObjectReady());
    EXPECT_EQ(menu->getCopyObjectTypeName(), "");
    EXPECT_EQ(count(log, "isCopyObjectReadyChanged"), 1);
    // Resetting an empty buffer tells all the same; an empty selection copies nothing.
    log.clear();
    menu->resetCopyObject();
    EXPECT_EQ(count(log, "isCopyObjectReadyChanged"), 1);
    selectOnly({});
    log.clear();
    menu->copyObject();
    EXPECT_EQ(count(log, "isCopyObjectReadyChanged"), 0);
}

TEST_F(ContextualMenuInterface, ACopyOnARaisedStoreyIsRelativeToItsAltitudeInHeightOnly) {
    // A free wall standing at 2.7 m makes a level there.
    pathOn({{-8.0f, -8.0f}, {-4.0f, -8.0f}}, {}, 2.7f, 2.5f);
    frame();
    site().selectStorey(1);
    frame();
    ASSERT_FLOAT_EQ(site().currentStoreyAltitude(), 2.7f);
    arch::Object* sofa = sofaAt(1.5f, 2.5f);
    frame();
    selectEntities({entityOf(sofa)});
    const math::Transform3<float> placed = sofa->transform();
    menu->copyObject();
    ASSERT_EQ(menu->copiedObjects().size(), 1u);
    const arch::ObjectSnapshot copy = menu->copiedObjects().front();
    EXPECT_EQ(copy.transform.position.x, placed.position.x);
    EXPECT_EQ(copy.transform.position.y, placed.position.y);
    EXPECT_FLOAT_EQ(copy.transform.position.z, placed.position.z - 2.7f);
    EXPECT_EQ(copy.typeName, "canape_001");
    EXPECT_EQ(copy.constraintType, sofa->constraintType());
    EXPECT_EQ(copy.constraint.altitude, sofa->constraint().altitude);
}

// ---- Deleting ----

TEST_F(ContextualMenuInterface, DeletingWaitsForAnOpenGroupAndRemovingClearsTheSelection) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    const arch::Id id = sofa->id();
    selectEntities({entityOf(sofa)});
    menu->beginWallHeightModification();
    ASSERT_NE(menu->openCommandGroup(), nullptr);
    menu->deleteSelection();
    EXPECT_NE(storey().findObject(id), nullptr) << "a modification's group is open";
    menu->removeSelection();
    EXPECT_EQ(model().getSelections().size(), 1u);
    menu->endWallHeightModification();

    menu->deleteSelection();
    EXPECT_EQ(storey().findObject(id), nullptr);
    EXPECT_EQ(events(), (Events{"Object_Delete"}));

    arch::Object* other = sofaAt(4.0f, 4.0f);
    frame();
    selectEntities({entityOf(other)});
    menu->removeSelection();
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_NE(storey().findObject(other->id()), nullptr);
}

} // namespace
} // namespace velmora_test

// The wall's side tabs on the headless context: one flat tab per face, drawn in the
// overlay, not draggable; each update puts it on its face of the wall entity's wall, at
// the grip altitude of the wall's start point, at the screen-constant scale for the wall's
// top; shown only when asked and outside a capture, its visible length following.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>
#include <vector>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/Tests/SiteTestSupport.h"
#include "Core/Entities/TranslateGripWall.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "GripTestSupport.h"
#include "Math/Transform3.h"

namespace {

using grip_test::Vec3;

// A free wall from (0, 1) to (4, 1) on the current site's level (a wall above the level
// would not show in the plan, and would leave the selection), selected, with
// both tabs hung on the wall entity's grip nodes as the wall grips hang them: side 1 on
// the first, side 0 on the second.
class TranslateGripWallFrame : public grip_test::GripFrame {
protected:
    void SetUp() override {
        GripFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        site = std::make_unique<core::ArchitectureSite>(scene->getRootNode());
        host->setArchitecture(site->architecture());
        entityScene.site.set(site.get());
        model_test::PlanBuilder plan(*site->architecture()->currentStorey());
        wall =
            site_test::freeWall(plan, 0.0f, 4.0f, 1.0f, 0.0f)->firstNode()->controlPoint()->walls().front();
        frames = std::make_unique<velmora_test::SiteFrameDriver>(*site);
        frames->frame();
        tools.select(wall);
        frames->frame();
        core::WallEntity* entity = site->wallEntityOf(wall);
        ASSERT_NE(entity, nullptr);
        for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
            tabs.push_back(std::make_unique<core::TranslateGripWall>(entityScene, side));
            tabs.back()->onAttached();
            (side == 0 ? entity->gripNodeB() : entity->gripNodeA())->attachMovableObject(tabs.back().get());
        }
    }
    void TearDown() override {
        for (const auto& tab : tabs)
            if (engine3D::SceneNode* node = tab->sceneNode.get()) node->detachMovableObject(tab.get());
        tabs.clear();
        frames.reset();
        if (site) {
            host->setArchitecture(nullptr);
            entityScene.site.set(nullptr);
            site.reset();
        }
        GripFrame::TearDown();
    }

    void showOnWall() {
        for (const auto& tab : tabs) {
            tab->wallEntity.set(site->wallEntityOf(wall));
            tab->setVisible(true);
        }
    }
    void update() {
        frames->frame();
        for (const auto& tab : tabs)
            tab->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
    }
    const math::Transform3<float>& placement(int side) {
        return tabs[side]->gripSubEntity()->transform.get();
    }
    float gripAltitude() {
        return site->controlPointEntityOf(wall->controlPoint(0))->gripAltitudeBinding.get();
    }
    // The screen-constant scale at the wall's top above the tabs' node.
    float tabScale() {
        const Vec3 at = tabs[0]->sceneNode.get()->worldTransform.get().position;
        return gripScale({at.x, at.y, at.z + wall->height()});
    }

    velmora_test::FakeEntityTools tools;
    std::unique_ptr<core::ArchitectureSite> site;
    std::unique_ptr<velmora_test::SiteFrameDriver> frames;
    std::vector<std::unique_ptr<core::TranslateGripWall>> tabs;
    arch::Wall* wall = nullptr;
};

using TranslateGripWall = TranslateGripWallFrame;

TEST_F(TranslateGripWall, IsAFlatTabOnItsSideDrawnInTheOverlay) {
    const float l = core::TranslateGripWall::kLength;
    const std::vector<std::vector<Vec3>> quads{
        {{-60, 0, 0}, {60, 0, 0}, {60, l, 0}, {60, l, 0}, {-60, l, 0}, {-60, 0, 0}},
        {{-60, -l, 0}, {60, -l, 0}, {60, 0, 0}, {60, 0, 0}, {-60, 0, 0}, {-60, -l, 0}}};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        core::TranslateGripWall& tab = *tabs[side];
        EXPECT_EQ(tab.kind, core::Entity::eTypeTranslateGripWall);
        EXPECT_FALSE(tab.isDraggable());
        EXPECT_FALSE(tab.isSelectable());
        EXPECT_EQ(tab.side(), side);
        EXPECT_FLOAT_EQ(tab.length(), 71.18644f);
        EXPECT_EQ(tab.wallEntity.get(), nullptr);
        ASSERT_EQ(tab.subEntities().size(), 1u);
        core::SubEntity* part = tab.gripSubEntity();
        EXPECT_EQ(part->name(), "TranslateGripWall_" + std::to_string(side));
        EXPECT_FALSE(part->isVisible()) << "hidden until asked";
        ASSERT_EQ(part->renderables().size(), 1u);
        engine3D::Renderable* r = part->renderable(0);
        EXPECT_EQ(r->getName(), "TranslateGripWall");
        EXPECT_EQ(r->getScene(), scene.get());
        EXPECT_EQ(r->getRenderLayers(), 64u);
        EXPECT_EQ(r->sortOrder, 7u);
        EXPECT_TRUE(r->cullFaceEnabled);
        EXPECT_TRUE(r->isPickable());
        EXPECT_EQ(positions(part), quads[side]);
        EXPECT_TRUE(hasImage(part, "gripWall")) << texturePath(part);
    }
    // Another side gets no tab.
    core::TranslateGripWall other(entityScene, 2);
    EXPECT_TRUE(positions(other.gripSubEntity()).empty());
}

TEST_F(TranslateGripWall, StandsOnItsFaceAtTheStartPointsGripAltitude) {
    // The x along the wall and the turn are the owner's: kept.
    const math::Quaternion<float> turn = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 0.25f);
    for (const auto& tab : tabs) tab->gripSubEntity()->transform.set({{0.3f, 9, 9}, turn});
    showOnWall();
    update();
    const float half = 0.5f * wall->thickness();
    ASSERT_GT(half, 0.0f);
    ASSERT_GT(gripAltitude(), 0.5f) << "the selected wall's top";
    const float s = tabScale();
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(placement(side), (math::Transform3<float>{
                                       {0.3f, side == 0 ? half : -half, gripAltitude()}, turn, {s, s, s}}));
    }

    // A thicker wall, the wall unselected (its point's grips drop to the base) and a zoom:
    // the tabs follow.
    wall->setThickness(0.5f);
    tools.unselect(wall);
    usePlanCamera(64.0f);
    update();
    EXPECT_FLOAT_EQ(placement(0).position.y, 0.25f);
    EXPECT_FLOAT_EQ(placement(1).position.y, -0.25f);
    EXPECT_EQ(placement(0).position.z, gripAltitude());
    EXPECT_EQ(placement(1).scale, (Vec3{tabScale(), tabScale(), tabScale()}));
    // A steady frame places nothing again.
    const std::uint32_t placed = tabs[0]->transformDirtyBinding.cachedValue();
    update();
    EXPECT_EQ(tabs[0]->transformDirtyBinding.cachedValue(), placed);
}

// On a wall of no thickness both tabs start on the axis and point away from each other.
TEST_F(TranslateGripWall, OnAWallOfNoThicknessBothStartOnTheAxisPointingApart) {
    wall->setThickness(0.0f);
    showOnWall();
    update();
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const math::Transform3<float>& t = placement(side);
        EXPECT_EQ(t.position.y, 0.0f);
        const float reach = t.transformPoint({0, side == 0 ? 71.18644f : -71.18644f, 0}).y;
        EXPECT_NEAR(reach, side == 0 ? 71.18644f * tabScale() : -71.18644f * tabScale(), 1e-5f);
    }
}

TEST_F(TranslateGripWall, WithoutAWallOrItsStartPointKeepsWhatItCannotWorkOut) {
    // No wall entity: the tab stays as it is.
    const math::Transform3<float> before{{1, 2, 3}, {}, {2, 2, 2}};
    tabs[0]->gripSubEntity()->transform.set(before);
    tabs[0]->setVisible(true);
    update();
    EXPECT_EQ(placement(0), before);

    // No current site to find the start point's entity in: the height stays, the face and
    // the scale follow.
    showOnWall();
    entityScene.site.set(nullptr);
    update();
    EXPECT_EQ(placement(0).position, (Vec3{1, 0.5f * wall->thickness(), 3}));
    EXPECT_EQ(placement(0).scale, (Vec3{tabScale(), tabScale(), tabScale()}));
}

TEST_F(TranslateGripWall, ItsVisibleLengthIsItsWorldLengthWhileShown) {
    EXPECT_EQ(tabs[0]->visibleLength(), 0.0f);
    showOnWall();
    EXPECT_EQ(tabs[0]->visibleLength(), 0.0f) << "not before the update";
    update();
    EXPECT_TRUE(tabs[0]->isVisible());
    EXPECT_FLOAT_EQ(tabs[0]->visibleLength(), 71.18644f * tabScale());

    host->capturing.set(core::eCapturingPlan);
    update();
    EXPECT_FALSE(tabs[0]->isVisible());
    EXPECT_EQ(tabs[0]->visibleLength(), 0.0f);
    host->capturing.set(core::eCapturingNone);
    update();
    EXPECT_FLOAT_EQ(tabs[1]->visibleLength(), 71.18644f * tabScale());

    tabs[1]->setVisible(false);
    update();
    EXPECT_EQ(tabs[1]->visibleLength(), 0.0f);
    EXPECT_GT(tabs[0]->visibleLength(), 0.0f);
}

// In the plan, at two zooms, hung on a node of their own away from the wall: each tab on
// its face, as long and as wide as its grip units times the grip scale.
TEST_F(TranslateGripWall, IsDrawnOnItsFaceAtItsSizeOnScreen) {
    engine3D::SceneNode node;
    node.setParent(parent.get());
    node.transform.set({{20, 20, 0}, {}});
    for (const auto& tab : tabs) {
        tab->sceneNode.get()->detachMovableObject(tab.get());
        node.attachMovableObject(tab.get());
        tab->wallEntity.set(site->wallEntityOf(wall));
    }
    const float half = 0.5f * wall->thickness();
    for (const float orthoSize : {5.0f, 20.0f}) {
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << orthoSize << ", side " << side);
            const float ppm = static_cast<float>(kSize) / orthoSize;
            usePlanCamera(ppm, 20.0f, 20.0f);
            tabs[side]->setVisible(true);
            tabs[1 - side]->setVisible(false);
            update();
            const float s = tabScale();
            const float l = 71.18644f * s;
            const grip_test::Picture picture = draw();
            if (side == 0)
                expectBlueRun(picture, kSize / 2, true, half, half + l, ppm);
            else
                expectBlueRun(picture, kSize / 2, true, -half - l, -half, ppm);
            const int row = static_cast<int>(pixelOf(side == 0 ? half + 0.5f * l : -half - 0.5f * l, ppm));
            expectBlueRun(picture, row, false, -60.0f * s, 60.0f * s, ppm);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
    for (const auto& tab : tabs) node.detachMovableObject(tab.get());
}

} // namespace

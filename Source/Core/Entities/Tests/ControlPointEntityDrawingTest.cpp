// The control-point entity as the plan view draws it, on the headless context: the grip
// of a selected wall's point shows the skin image at the point (a blue disc with a white
// ring, on the white the frame is cleared to), as large on screen as its
// 75 grip units times the grip scale, zoomed in or out; nothing shows without a selection;
// the x alignment line runs along the y axis through the point across the picture.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <memory>

#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ControlPointEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/SiteTestSupport.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace {

using engine3D::testing::Picture;
using engine3D::testing::Rgba;

class ControlPointEntityFrame : public velmora_test::EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        editorCamera = std::make_unique<velmora_test::FakeEditorCamera>(*camera, kSize, kSize);
        skin = std::make_unique<core::SkinManager>();
        skin->snapLineColor.set({1.0f, 0.0f, 0.0f, 1.0f});
        // The wall through the point draws in the frame's white, selected or not: only the
        // grip shows.
        skin->wallFillColor.set({1.0f, 1.0f, 1.0f, 1.0f});
        skin->accentuationColor.set({1.0f, 1.0f, 1.0f, 1.0f});
        skin->wallStrokeColor.set({1.0f, 1.0f, 1.0f, 1.0f});
        site = std::make_unique<core::ArchitectureSite>(scene->getRootNode());
        host->setArchitecture(site->architecture());
        entityScene.site.set(site.get());
        model_test::PlanBuilder plan(*site->architecture()->currentStorey());
        point = site_test::freeWall(plan, 0.0f, 30.0f, 0.0f)->firstNode()->controlPoint();
        frames = std::make_unique<velmora_test::SiteFrameDriver>(*site);
        frames->frame();
        entity = site->controlPointEntityOf(point);
        ASSERT_NE(entity, nullptr);
    }
    void TearDown() override {
        if (site) {
            host->setArchitecture(nullptr);
            entityScene.site.set(nullptr);
            site.reset();
        }
        skin.reset();
        editorCamera.reset();
        EntityFrame::TearDown();
    }

    // Anything but the white the frame is cleared to.
    static bool lit(const Rgba& c) { return c[0] + c[1] + c[2] < 3 * 255 - 60; }
    // At least half the image's blue: the rim's pixels that the texture's filtering blends
    // with the transparent texels around the disc count by how much of them it covers.
    static bool mostlyBlue(const Rgba& c) { return c[0] < (255 + 33) / 2; }

    // From the first to the last lit pixel of row y, in pixels.
    static int litSpan(const Picture& picture, int y) {
        int left = 0;
        int right = kSize - 1;
        while (left < kSize && !mostlyBlue(picture.at(left, y))) ++left;
        while (right >= 0 && !mostlyBlue(picture.at(right, y))) --right;
        return right >= left ? right - left + 1 : 0;
    }

    static int litCount(const Picture& picture) {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) count += lit(picture.at(x, y)) ? 1 : 0;
        return count;
    }

    velmora_test::FakeEntityScene entityScene;
    velmora_test::FakeEntityTools tools;
    std::unique_ptr<velmora_test::FakeEditorCamera> editorCamera;
    std::unique_ptr<core::SkinManager> skin;
    std::unique_ptr<core::ArchitectureSite> site;
    std::unique_ptr<velmora_test::SiteFrameDriver> frames;
    arch::ControlPoint* point = nullptr;
    core::ControlPointEntity* entity = nullptr;
};

TEST_F(ControlPointEntityFrame, TheGripShowsItsImageAtThePointAtItsScreenSize) {
    // The point at the picture's centre, seen at the first zoom of the loop below.
    usePlanCamera(static_cast<float>(kSize) / 5.0f);
    frames->frame();
    EXPECT_EQ(litCount(draw()), 0) << "nothing selected";

    tools.select(point->walls().front());
    for (const float orthoSize : {5.0f, 20.0f}) {
        SCOPED_TRACE(orthoSize);
        usePlanCamera(static_cast<float>(kSize) / orthoSize);
        frames->frame();
        ASSERT_TRUE(entity->grip2D()->isVisible());
        const Picture picture = draw();
        const int centre = kSize / 2;
        // The image's middle: its blue.
        const Rgba middle = picture.at(centre, centre);
        EXPECT_NEAR(middle[0], 33, 12);
        EXPECT_NEAR(middle[1], 120, 12);
        EXPECT_NEAR(middle[2], 219, 12);

        const float scale =
            editorCamera->computeGripScale(entity->node()->worldTransform.get().position, 0.98f);
        const float pixel = orthoSize / static_cast<float>(kSize);
        const float expected = 2.0f * core::ControlPointEntity::kGripHalfSize * scale / pixel;
        EXPECT_NEAR(static_cast<float>(litSpan(picture, centre)), expected, 1.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(ControlPointEntityFrame, TheXAlignmentLineRunsAlongYThroughThePoint) {
    // The point a quarter across the picture from its left edge.
    usePlanCamera(static_cast<float>(kSize) / 8.0f, 2.0f, 0.0f);
    point->setSnapX(true);
    frames->frame();
    const Picture picture = draw();
    const int column = kSize / 4;
    for (const int y : {2, kSize / 2, kSize - 3}) {
        SCOPED_TRACE(y);
        bool found = false;
        for (int x = column - 1; x <= column + 1; ++x) {
            const Rgba c = picture.at(x, y);
            found = found || (c[0] > 200 && c[1] < 40 && c[2] < 40);
        }
        EXPECT_TRUE(found) << "the skin's alignment colour on the point's column";
        EXPECT_FALSE(lit(picture.at(column + 20, y)));
        EXPECT_FALSE(lit(picture.at(column - 20, y)));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

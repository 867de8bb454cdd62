// The plan image entity: the image read from the open project's package onto a quad of
// the plan's size, the pass it is drawn in by the view, its opacity, and the drag of a
// selected image as one undo step.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tests/Support/SiteFrame.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"
#include "Engine3D/Tests/MaterialTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/Image.h"
#include "Platform/ImageDecoder.h"
#include "Platform/ImageEncoder.h"
#include "Platform/LogCapture.h"

namespace {

using core::PlanEntity;
using V3 = math::Vector3<float>;

// Sets up a site with a project fake whose package is a file in the temp folder, then drives plan
// image entities the way the editor does: write the package, lay a plan on the storey, run frames,
// press, move and release. The image is read while a plan is laid, so a test must fill the package
// before it calls lay(). Changes to the plan or the view are checked after a frame has run. The
// undo history of the host is the measure of what a gesture left behind.
class PlanEntityTest : public velmora_test::SiteFrame {
protected:
    // When the base frame skips or fails, this returns before anything here is made, so the skin
    // and the project fake stay null; TearDown relies on that.
    void SetUp() override {
        SiteFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skin = std::make_unique<core::SkinManager>();
        projects = std::make_unique<velmora_test::FakeEditorProjects>();
        // An open project: only its package path is read, the project itself stays opaque.
        projects->project = reinterpret_cast<core::Project*>(&openProject);
        // One package per test and process: ctest runs the tests side by side.
        projects->projectPath = ::testing::TempDir() + "velmora_plan_entity_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                                std::to_string(::getpid()) + ".vmr";
        // The file name can recur when a process id is reused, and a leftover package would give
        // an image to the tests that expect none. Removing a file that does not exist is no error.
        std::filesystem::remove(projects->projectPath);
    }
    // The base frame goes down first, while the skin and the project fake still exist. The null
    // check covers a SetUp that returned early, and the path has to be read before the fake is
    // reset.
    void TearDown() override {
        SiteFrame::TearDown();
        if (projects) std::filesystem::remove(projects->projectPath);
        projects.reset();
        skin.reset();
    }

    // A package whose plan entry is a two-pixel picture.
    void writePackageWithImage() const {
        // A failed assertion here ends only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(platform::FileHelper::writeFileInArchive(
            projects->projectPath, PlanEntity::kImageEntry,
            engine3D::testing::webpFile(2, 2, 200, 40, 40, {}), false, false));
    }
    // Each call takes a new id from the architecture, so one test can lay several plans, each with
    // an entity that reads the package anew.
    arch::Plan* lay(const math::Vector2<float>& echelle = {800.0f, 600.0f}, float opacity = 1.0f) {
        arch::PlanSnapshot snapshot;
        snapshot.element.id = site->architecture()->newId();
        snapshot.echelle = echelle;
        snapshot.opacity = opacity;
        return storey().createPlanWithoutCommand(snapshot);
    }
    // The plan must already have its entity, as one from lay() has, because the result is a
    // reference and cannot express a missing entity.
    static PlanEntity& entityOf(arch::Plan* plan) {
        core::ElementEntity* entity = core::ElementEntity::of(plan);
        EXPECT_NE(entity, nullptr);
        return *entity->asPlanEntity();
    }
    // The host's mode and the mode passed to the update are set together, so the entity sees the
    // same view whichever of the two it reads.
    void frame(PlanEntity& entity, core::EEditionModeState mode) {
        host->mode.set(mode);
        entity.updateApplicationEditionModeState(mode, 0.0f, 0.0f);
    }
    // Selection decides whether a press starts a drag: the drag test shows that pressing an
    // unselected image opens no command group.
    void select(arch::Plan* plan) {
        tools->select(plan);
        entityOf(plan).isSelected();
    }
    // The point is in the same coordinates that moved() takes; a drag is measured from here.
    static void press(PlanEntity& entity, const V3& at) {
        const engine3D::GUIGestureEvent event;
        entity.pressed(nullptr, &at, event);
    }
    // True when a drag ended and was kept; false when no drag was under way or when the plan was
    // invalid at the release.
    static bool release(PlanEntity& entity) {
        const engine3D::GUIGestureEvent event;
        return entity.released(nullptr, nullptr, event);
    }

    std::unique_ptr<core::SkinManager> skin;
    std::unique_ptr<velmora_test::FakeEditorProjects> projects;
    // Only the address is used, as a non-null project pointer. It must never be dereferenced as a
    // project.
    int openProject = 0;
};

TEST_F(PlanEntityTest, APackageWithoutThePlanEntryGivesOneErrorAndAnUntexturedQuad) {
    platform::ScopedLogCapture log;
    PlanEntity& entity = entityOf(lay());
    const std::string expected =
        "Error loading 'plan.webp' or 'plan.png' from '" + projects->projectPath + "'";
    // The errors are collected before the second plan is laid, and only the exact text is counted,
    // so unrelated errors do not disturb the count.
    const auto errors = log.at(platform::kLogError);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [&](const auto& e) { return e.text == expected; }),
              1);
    EXPECT_FALSE(entity.planSubEntity()->material()->hasTexture(0));

    // The same package path now holds the entry, and a newly laid plan picks it up: the earlier
    // failure is not remembered.
    writePackageWithImage();
    PlanEntity& textured = entityOf(lay());
    EXPECT_TRUE(textured.planSubEntity()->material()->hasTexture(0));
}

TEST_F(PlanEntityTest, AnImageStatingAHugeSizeIsRefusedBeforeItIsDecoded) {
    // A lossless WebP header claiming 16383 x 16383 pixels (over 268 Mpx) and no pixel data:
    // a downloaded package must not make the loader allocate for it.
    const std::vector<uint8_t> header = {'R', 'I', 'F', 'F', 18, 0, 0, 0,    'W',  'E',  'B',  'P',  'V',
                                         'P', '8', 'L', 5,   0,  0, 0, 0x2f, 0xfe, 0xbf, 0xff, 0x0f, 0};
    ASSERT_TRUE(platform::FileHelper::writeFileInArchive(projects->projectPath, PlanEntity::kImageEntry,
                                                         header, false, false));
    platform::ImageDecoder::WebpFailure failure;
    EXPECT_TRUE(platform::ImageDecoder::decodeWebp(header.data(), header.size(), false, &failure).isNull());
    // With no pixel data the decoding would fail in any case, so a null image alone proves little.
    // The recorded step shows that the stated size was the reason.
    EXPECT_EQ(failure.step, platform::ImageDecoder::WebpFailure::kTooLarge);

    const PlanEntity& entity = entityOf(lay());
    EXPECT_FALSE(entity.planSubEntity()->material()->hasTexture(0));
    // A refused image costs only the texture; the quad is still made, so the plan keeps its place.
    EXPECT_NE(entity.planSubEntity()->renderable(0), nullptr);
}

TEST_F(PlanEntityTest, TheQuadSpansTheEchelleAboutTheOrigin) {
    writePackageWithImage();
    PlanEntity& entity = entityOf(lay({800.0f, 600.0f}));
    const math::AABB3<float> box = entity.planSubEntity()->renderable(0)->getVertexData()->getAABB();
    // Half the width is 800 / 2 = 400 without retina images and 800 / 4 = 200 with them, so x runs
    // from -400 to 400 or from -200 to 200.
    const float half = skin->useRetinaImages() ? 4.0f : 2.0f;
    EXPECT_EQ(box.min, V3(-800.0f / half, -600.0f / half, 0.01f));
    EXPECT_EQ(box.max, V3(800.0f / half, 600.0f / half, 0.01f));
}

TEST_F(PlanEntityTest, ALowMemoryDeviceKeepsNoCPUCopyOfTheQuad) {
    for (const bool low : {false, true}) {
        SCOPED_TRACE(low ? "low memory" : "enough memory");
        // Set before the plan is laid, because the quad is built with the entity. Each round lays
        // a new plan for that reason.
        entityScene->lowMemory = low;
        const PlanEntity& entity = entityOf(lay());
        const engine3D::VertexData* quad = entity.planSubEntity()->renderable(0)->getVertexData();
        // Comparing with the flag checks both directions: the vertices are gone on a low-memory
        // device and kept otherwise.
        EXPECT_EQ(quad->getVertices() == nullptr, low);
    }
}

TEST_F(PlanEntityTest, TheViewDecidesThePassAndTheOpacityFollowsThePlan) {
    arch::Plan* plan = lay();
    PlanEntity& entity = entityOf(plan);
    struct Case {
        core::EEditionModeState mode;
        unsigned int mask;
        unsigned int order;
    };
    // The plan view comes twice, so the last case shows that layers and sort order return after
    // the 3D view and are not just set once.
    const Case cases[] = {
        {arch::eEditionModePlan, 8, 1}, {arch::eEditionMode3D, 32, 0}, {arch::eEditionModePlan, 8, 1}};
    for (const Case& c : cases) {
        frame(entity, c.mode);
        engine3D::Renderable* quad = entity.planSubEntity()->renderable(0);
        EXPECT_EQ(quad->getRenderLayers(), c.mask);
        EXPECT_EQ(quad->sortOrder, c.order);
    }

    // The opacity is clamped to 0..1: 1.7 becomes 1 and -0.2 becomes 0. All three changes share
    // one group, so the single undo below goes from 0.4 straight back to the 1.0 the plan was laid
    // with.
    host->beginCommandGroup("opacity", false);
    entity.setOpacity(1.7f);
    EXPECT_FLOAT_EQ(plan->opacity(), 1.0f);
    entity.setOpacity(-0.2f);
    EXPECT_FLOAT_EQ(plan->opacity(), 0.0f);
    entity.setOpacity(0.4f);
    host->endCommandGroup();
    frame(entity, arch::eEditionModePlan);
    EXPECT_FLOAT_EQ(entity.planSubEntity()->material()->getOpacity(), 0.4f);
    host->history.undo();
    frame(entity, arch::eEditionModePlan);
    EXPECT_FLOAT_EQ(entity.planSubEntity()->material()->getOpacity(), 1.0f);
}

TEST_F(PlanEntityTest, ADragOfASelectedImageIsOneStepAndResetRotationKeepsItsPlace) {
    arch::Plan* plan = lay();
    PlanEntity& entity = entityOf(plan);
    frame(entity, arch::eEditionModePlan);
    // Not selected yet, so the press opens no group and the release has nothing to keep.
    press(entity, {1.0f, 1.0f, 0.0f});
    EXPECT_FALSE(host->hasCommandGroup());
    EXPECT_FALSE(release(entity));

    // Turned a quarter and doubled, then dragged: only the position follows.
    math::Transform3<float> turned{{0.0f, 0.0f, 0.0f},
                                   math::Quaternion<float>::fromAxisAngle({0.0f, 0.0f, 1.0f}, 1.5707964f),
                                   {2.0f, 2.0f, 1.0f}};
    plan->setTransformWithoutCommand(turned);
    select(plan);
    const int steps = host->history.index();
    press(entity, {1.0f, 1.0f, 0.0f});
    ASSERT_TRUE(host->hasCommandGroup());
    EXPECT_TRUE(entity.moved(nullptr, {2.0f, 1.0f, 0.0f}, {}));
    // The offset from the press is (4 - 1, 3 - 1) = (3, 2), added to the start at the origin. The
    // quarter turn and the doubled scale must not alter it, hence the expected position (3, 2, 0).
    EXPECT_TRUE(entity.moved(nullptr, {4.0f, 3.0f, 0.0f}, {}));
    EXPECT_EQ(host->openGroups().back()->children().size(), 1u) << "each move replaces the last";
    EXPECT_TRUE(release(entity));
    EXPECT_EQ(host->history.index(), steps + 1);
    EXPECT_EQ(plan->transform().position, V3(3.0f, 2.0f, 0.0f));
    EXPECT_EQ(plan->transform().orientation, turned.orientation);
    EXPECT_EQ(plan->transform().scale, turned.scale);
    frame(entity, arch::eEditionModePlan);
    EXPECT_EQ(entity.sceneNode.get()->transform.get(), plan->transform()) << "the node follows";

    host->beginCommandGroup("reset", false);
    entity.resetRotation();
    host->endCommandGroup();
    EXPECT_EQ(plan->transform().position, V3(3.0f, 2.0f, 0.0f));
    EXPECT_EQ(plan->transform().orientation, math::Quaternion<float>::identity());
    EXPECT_EQ(plan->transform().scale, turned.scale);

    // Invalid at the release: nothing stays.
    const math::Transform3<float> before = plan->transform();
    const int afterReset = host->history.index();
    press(entity, {3.0f, 2.0f, 0.0f});
    entity.moved(nullptr, {9.0f, 9.0f, 0.0f}, {});
    // Set after the last move, so it is the release that meets the invalid state. The drag had an
    // offset of (6, 7) from (3, 2); it is undone in full and leaves no step in the history.
    plan->setValidity(arch::eInvalidUnknown);
    EXPECT_FALSE(release(entity));
    EXPECT_EQ(plan->transform(), before);
    EXPECT_EQ(host->history.index(), afterReset);
}

// The scene's frame loop skips an entity whose update read nothing that changed since it
// last ran: a moved image and a change of view must still reach the quad through it.
TEST_F(PlanEntityTest, TheFrameLoopThatSkipsSettledEntitiesFollowsAMoveAndTheView) {
    arch::Plan* plan = lay();
    PlanEntity& entity = entityOf(plan);
    const std::vector<PlanEntity*> entities{&entity};
    // Two updates per call: the first takes up the change, the second finds nothing new. The next
    // change therefore meets a settled entity, the one the loop may skip.
    const auto frames = [this, &entities](core::EEditionModeState mode) {
        host->mode.set(mode);
        for (int i = 0; i < 2; ++i) core::updateEntities(entities, mode, 0.0f, 0.0f);
    };
    frames(arch::eEditionModePlan);

    plan->setTransformWithoutCommand({{3.0f, 2.0f, 0.0f}, {}, {1.0f, 1.0f, 1.0f}});
    frames(arch::eEditionModePlan);
    EXPECT_EQ(entity.sceneNode.get()->transform.get(), plan->transform()) << "the node follows";

    // Only the view changes here; the plan is untouched, so the mode alone must wake the entity.
    frames(arch::eEditionMode3D);
    EXPECT_EQ(entity.planSubEntity()->renderable(0)->getRenderLayers(), 32u);
}

TEST_F(PlanEntityTest, ADroppedMaterialChangesNothing) {
    writePackageWithImage();
    arch::Plan* plan = lay();
    PlanEntity& entity = entityOf(plan);
    const auto texture = entity.planSubEntity()->material()->getTexture(0);
    auto tile = std::make_shared<engine3D::Material>();
    tile->setName("carrelage_007");
    const int steps = host->history.index();
    // The entity answers true to the drag, yet the drop must leave the texture, the history and
    // the list of recent materials as they were.
    EXPECT_TRUE(entity.dragEntered(entity.planSubEntity(), {}, tile, false));
    entity.dropped(entity.planSubEntity(), {}, tile, false);
    EXPECT_EQ(entity.planSubEntity()->material()->getTexture(0), texture);
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_FALSE(host->hasCommandGroup());
    EXPECT_TRUE(entityScene->recentMaterials.empty());
}

TEST_F(PlanEntityTest, ATwoColourImageShowsEachColourOnItsHalf) {
    // Red on the left, blue on the right, 4 x 2 pixels.
    platform::Image image(4, 2, platform::ImageLayout::kRGB, platform::Image::kUninitialised);
    // Pixels are numbered row by row, four to a row: pixel 5 has column 5 % 4 = 1, so it is red,
    // and its bytes start at 15. The eight rounds fill all 4 x 2 x 3 = 24 bytes, which the image
    // starts without.
    for (int i = 0; i < 8; ++i) {
        const bool left = i % 4 < 2;
        image.data()[i * 3 + 0] = left ? 220 : 20;
        image.data()[i * 3 + 1] = 20;
        image.data()[i * 3 + 2] = left ? 20 : 220;
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform::ImageEncoder::encodeWebp(image, 100, bytes));
    ASSERT_TRUE(platform::FileHelper::writeFileInArchive(projects->projectPath, PlanEntity::kImageEntry,
                                                         bytes, false, false));
    // On a low-memory device: drawn from what was uploaded, the CPU copy freed.
    entityScene->lowMemory = true;
    PlanEntity& entity = entityOf(lay({8.0f, 4.0f}));
    frame(entity, arch::eEditionModePlan);
    // Hidden so that the sampled pixels show the image and not the ground.
    site->groundEntity()->mesh()->setVisible(false);

    // 50 pixels per metre: the quad spans at least 2 m either side of the middle.
    usePlanCamera(50.0f);
    const engine3D::testing::Picture picture = draw();
    // Fifty pixels at 50 per metre is 1 m from the middle, inside a half that is 8 / 4 = 2 m wide
    // at the least and well away from the edge between the colours.
    const engine3D::testing::Rgba left = picture.at(kSize / 2 - 50, kSize / 2);
    const engine3D::testing::Rgba right = picture.at(kSize / 2 + 50, kSize / 2);
    // The source channels are 220 and 20; the limits of 150 and 80 leave room for shifts from
    // encoding and texture filtering while still telling red from blue.
    EXPECT_GT(left[0], 150);
    EXPECT_LT(left[2], 80);
    EXPECT_GT(right[2], 150);
    EXPECT_LT(right[0], 80);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

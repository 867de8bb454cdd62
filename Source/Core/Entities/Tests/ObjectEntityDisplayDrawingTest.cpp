// Objects as the editor draws them, on the headless context: the floor seen from above
// through the opening a roof window cuts in a roof; a window's door-swing symbol in the
// plan in the skin's colour; a selected sofa tinted by the highlight beside an unselected
// one that is not.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>

#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/Tests/ObjectEntityDisplayTestSupport.h"
#include "Core/Entities/Tests/ObjectEntityRoofClipVolumesTestSupport.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using core::ObjectEntity;
using engine3D::testing::classify;
using engine3D::testing::describe;
using engine3D::testing::Picture;
using engine3D::testing::Rgba;
using engine3D::testing::Seen;
using object_display_test::kSofaBox;
using object_display_test::placement;
using roof_clip_test::flatRing;
using roof_clip_test::turnedAboutX;

bool near(const Rgba& seen, int r, int g, int b) {
    return std::abs(seen[0] - r) <= 8 && std::abs(seen[1] - g) <= 8 && std::abs(seen[2] - b) <= 8;
}

class ObjectEntityRoofOpeningFrame : public roof_clip_test::RoofClipWorld {};

TEST_F(ObjectEntityRoofOpeningFrame, TheFloorShowsThroughTheOpeningOfARoofWindow) {
    // A green floor under a red flat roof 5 cm thick at z = 3, a window in its middle.
    writeModel("test_floor",
               {object_test::storedMesh(
                   "floor", {object_test::storedBox("floor", "Grass", {-5, -5, -0.01f}, {5, 5, 0.0f})})},
               {object_test::flatMaterial("Grass", 0.1f, 0.8f, 0.1f)});
    writeModel(
        "test_slab_roof",
        {object_test::storedMesh("roof",
                                 {object_test::storedBox("tiles", "Tiles", {-2, -2, 3.0f}, {2, 2, 3.05f})}),
         object_test::storedMesh("b_roof", {roof_test::storedPan("pan", {flatRing(-2, -2, 2, 2, 3)})})},
        {object_test::flatMaterial("Tiles", 0.8f, 0.1f, 0.1f)});
    // The window's opening alone: no frame or glass of its own.
    writeModel(
        "test_hole",
        {object_test::storedMesh(
            "b_ceiling", {roof_test::storedPan("face", {flatRing(-0.25f, -0.25f, 0.25f, 0.25f, 0.0f)})})});
    ASSERT_NE(placeModel("test_floor", 0, {{-5, -5, -0.01f}, {5, 5, 0.0f}}), nullptr);
    ObjectEntity* roof =
        placeModel("test_slab_roof", ObjectEntity::kTypeRoof, {{-2, -2, 3.0f}, {2, 2, 3.05f}});
    ObjectEntity* hole =
        placeModel("test_hole", ObjectEntity::kTypeHole, {{-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.05f}},
                   turnedAboutX({0, 0, 3.0f}, 0));
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(hole, nullptr);
    // Every level shown: the roof stands above the level the user is on.
    cameraFake->perspectiveCameraState.set(9);
    host->mode.set(arch::eEditionMode3D);
    frame();
    ASSERT_EQ(roof->openingSubEntities().size(), 1u);

    // About 20 pixels per metre at the roof: the opening is 10 pixels wide.
    usePerspectiveCamera({0.0f, 0.0f, 14.0f}, {0.0f, 0.01f, 0.0f});
    const Picture picture = draw();
    const Rgba through = picture.at(kSize / 2, kSize / 2);
    EXPECT_EQ(classify(through), Seen::eGround) << "the floor through the opening: " << describe(through);
    const Rgba beside = picture.at(kSize / 2 + 20, kSize / 2);
    EXPECT_EQ(classify(beside), Seen::eBox) << "the roof beside it: " << describe(beside);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class ObjectEntityDisplayDrawing : public object_display_test::ObjectDisplayFrame {};

TEST_F(ObjectEntityDisplayDrawing, AWindowsSwingShowsInThePlanInTheSkinsColour) {
    skin->objectBayTopViewColor.set({0.1f, 0.2f, 0.9f, 1.0f});
    arch::Wall* wall = freeWall({-3, 0}, {3, 0});
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(window(wall, placement({0.0f, 0.0f, 1.2f})), nullptr);
    frame(arch::eEditionModePlan);

    // 40 pixels per metre: the swing runs from y = 0 to 0.8 over x from -0.5 to 0.3.
    usePlanCamera(40.0f);
    const Picture picture = draw();
    const Rgba swing = picture.at(kSize / 2 - 4, kSize / 2 + 20);
    EXPECT_TRUE(near(swing, 26, 51, 230)) << "the swing: " << describe(swing);
    const Rgba past = picture.at(kSize / 2 + 20, kSize / 2 + 20);
    EXPECT_FALSE(near(past, 26, 51, 230)) << "past the swing's end: " << describe(past);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ObjectEntityDisplayDrawing, ASelectedSofaIsTintedByTheHighlight) {
    skin->accentuationColor.set({0.0f, 0.0f, 1.0f, 1.0f});
    arch::Object* selected = place("test_sofa", 0, kSofaBox, placement({-1.5f, 0.0f, 0.0f}));
    arch::Object* other = place("test_sofa", 0, kSofaBox, placement({1.5f, 0.0f, 0.0f}));
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(other, nullptr);
    tools->select(selected);
    site->groundEntity()->mesh()->setVisible(false);
    frame(arch::eEditionMode3D);

    usePerspectiveCamera({0.0f, -6.0f, 4.0f}, {0.0f, 0.0f, 0.4f});
    const Picture picture = draw();
    // The sofas' fronts, left and right of the picture's middle.
    const Rgba tinted = picture.at(kSize / 2 - 45, kSize / 2 - 10);
    const Rgba plain = picture.at(kSize / 2 + 45, kSize / 2 - 10);
    EXPECT_GT(tinted[2] - tinted[0], plain[2] - plain[0] + 40)
        << "selected " << describe(tinted) << ", other " << describe(plain);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

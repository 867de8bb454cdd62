// A roof with clip volumes as the editor draws it in 3D, on the headless context: its
// model is cut away where its own attic room's volume covers it, and shows whole where no
// volume reaches it.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "Core/Entities/Tests/ObjectEntityRoofClipVolumesTestSupport.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using core::ObjectEntity;
using engine3D::testing::classify;
using engine3D::testing::describe;
using engine3D::testing::Picture;
using engine3D::testing::Seen;
using roof_clip_test::insideAny;
using roof_clip_test::turnedAboutX;
using roof_test::Gable;

class ObjectEntityRoofClipVolumesFrame : public roof_clip_test::RoofClipWorld {};

TEST_F(ObjectEntityRoofClipVolumesFrame, TheRoofsModelIsCutAwayInsideItsVolumes) {
    const Gable gable;
    // An attic room whose floor is the roof's bottom, a second roof overlapping the first,
    // and a window in the first one's south pan.
    ASSERT_NE(roomOver(9.0f, -1.0f, 17.0f, 3.0f, 2.5f), nullptr);
    ObjectEntity* roof =
        placePans("test_roof", {gable.south(), gable.north()}, turnedAboutX({10, 0, 0}, 0.0f));
    ObjectEntity* other =
        placePans("test_roof", {gable.south(), gable.north()}, turnedAboutX({12, 0, 0}, 0.0f));
    writeFace("test_window", roof_clip_test::flatRing(-0.25f, -0.25f, 0.25f, 0.25f, 0.0f), "b_ceiling");
    ObjectEntity* window =
        placeModel("test_window", ObjectEntity::kTypeHole, {{-0.25f, -0.25f, 0}, {0.25f, 0.25f, 0}},
                   turnedAboutX({11.0f, 0.5f, 3.0f}, 45.0f));
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(window, nullptr);
    // The same roof far from every room.
    ObjectEntity* lone =
        placePans("test_roof", {gable.south(), gable.north()}, turnedAboutX({30, 0, 0}, 0.0f));
    ASSERT_NE(lone, nullptr);
    host->mode.set(arch::eEditionMode3D);
    frame();
    const roof_clip_test::Volumes volumes = roof->roofClipVolumesBinding.get();
    ASSERT_FALSE(volumes.empty());
    ASSERT_FALSE(other->roofClipVolumesBinding.get().empty());
    // The top of the roof's model lies inside the attic room's volume.
    ASSERT_TRUE(insideAny(volumes, {11.0f, 1.0f, 3.5f}));

    // The roofs stand above the level the user is on, where the aerial view hides them:
    // shown here all the same, for what their models draw.
    for (ObjectEntity* shown : {roof, other, lone}) shown->setSolidsVisible(true);

    // From high above the middle of each roof, looking down: the attic's roofs are gone
    // down to the attic's ceiling height, above their whole model; the lone one shows.
    for (const float x : {11.0f, 31.0f}) {
        SCOPED_TRACE(x);
        usePerspectiveCamera({x, 0.5f, 14.0f}, {x, 1.0f, 3.5f});
        const Picture picture = draw();
        const Seen expected = x < 20.0f ? Seen::eClear : Seen::eBox;
        EXPECT_EQ(classify(picture.at(kSize / 2, kSize / 2)), expected)
            << describe(picture.at(kSize / 2, kSize / 2));
        EXPECT_EQ(classify(picture.at(kSize / 2 - 20, kSize / 2 + 20)), expected)
            << describe(picture.at(kSize / 2 - 20, kSize / 2 + 20));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

// A roof as the editor draws it in 3D, on the headless context: its pans give nothing to
// draw of their own, and the roof's model shows where the object is placed, over the two
// rooms it covers (still whole: nothing cuts it yet).
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <string>

#include "Architecture/Tests/WallTestSupport.h"
#include "Core/Entities/Tests/ObjectEntityTestSupport.h"
#include "Core/Entities/Tests/RoofTestSupport.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using core::ObjectEntity;
using engine3D::testing::classify;
using engine3D::testing::describe;
using engine3D::testing::Picture;
using engine3D::testing::Seen;
using roof_test::Gable;
using roof_test::storedPan;

class ObjectEntityRoofFrame : public object_test::ObjectWorld {};

TEST_F(ObjectEntityRoofFrame, ARoofOverTwoRoomsShowsItsModelWhereItIsPlaced) {
    const Gable gable{-1.0f, -1.0f, 5.0f, 3.0f, 2.5f};
    writeModel("test_roof",
               {object_test::storedMesh(
                    "roof", {object_test::storedBox("tiles", "Tiles", {gable.x0, gable.y0, gable.eaves},
                                                    {gable.x1, gable.y1, gable.eaves + 1.0f})}),
                object_test::storedMesh(
                    "b_roof", {storedPan("south", {gable.south()}), storedPan("north", {gable.north()})})},
               {object_test::flatMaterial("Tiles", 0.8f, 0.2f, 0.1f)});
    arch::Storey& storey = *building->currentStorey();
    model_test::PlanBuilder plan(storey);
    ASSERT_NE(model_test::roomOn(storey, plan, 0.0f, 2.5f, {{10, 0}, {12, 0}, {12, 2}, {10, 2}}), nullptr);
    ASSERT_NE(model_test::roomOn(storey, plan, 0.0f, 2.5f, {{12, 0}, {14, 0}, {14, 2}, {12, 2}}), nullptr);

    arch::ObjectSnapshot snapshot;
    snapshot.typeName = "test_roof";
    snapshot.constraintType = ObjectEntity::kTypeRoof;
    snapshot.transform.position = {10.0f, 0.0f, 0.0f};
    snapshot.modelBox = {{gable.x0, gable.y0, gable.eaves}, {gable.x1, gable.y1, gable.eaves + 1.0f}};
    ObjectEntity* entity = entityOf(node->createObject(snapshot, false));
    ASSERT_NE(entity, nullptr);
    entity->sceneNode.get()->setParent(scene->getRootNode());
    host->mode.set(arch::eEditionMode3D);
    frame();
    ASSERT_EQ(entity->roofBooleansByRoomBinding.get().size(), 3u);

    // The roof stands above the level the user is on, where the aerial view hides it: shown
    // here all the same, for what its model draws.
    entity->setSolidsVisible(true);

    // From high above the middle of the placed roof, looking down.
    usePerspectiveCamera({12.0f, 0.5f, 14.0f}, {12.0f, 1.0f, 3.5f});
    const Picture picture = draw();
    EXPECT_EQ(classify(picture.at(kSize / 2, kSize / 2)), Seen::eBox)
        << describe(picture.at(kSize / 2, kSize / 2));
    EXPECT_EQ(classify(picture.at(kSize / 2 + 20, kSize / 2 - 20)), Seen::eBox)
        << describe(picture.at(kSize / 2 + 20, kSize / 2 - 20));
    for (const auto& corner :
         {std::array<int, 2>{2, 2}, {kSize - 3, 2}, {2, kSize - 3}, {kSize - 3, kSize - 3}})
        EXPECT_NE(classify(picture.at(corner[0], corner[1])), Seen::eBox)
            << describe(picture.at(corner[0], corner[1]));
    // Nothing is left where the model stands unplaced.
    usePerspectiveCamera({2.0f, 0.5f, 14.0f}, {2.0f, 1.0f, 3.5f});
    const Picture unplaced = draw();
    EXPECT_NE(classify(unplaced.at(kSize / 2, kSize / 2)), Seen::eBox)
        << describe(unplaced.at(kSize / 2, kSize / 2));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

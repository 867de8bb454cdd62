// An object entity as the editor draws it in 3D, on the headless context: the shipped
// sofa shows its model in the middle of the picture over the clear colour, and a red
// material chosen for its middle seat cushion in the object's map turns those pixels red.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <map>
#include <string>

#include "Core/Entities/Tests/ObjectEntityTestSupport.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using engine3D::testing::classify;
using engine3D::testing::describe;
using engine3D::testing::Picture;
using engine3D::testing::Seen;

class ObjectEntityFrame : public object_test::ObjectWorld {};

TEST_F(ObjectEntityFrame, ASofaShowsItsModelAndTheMapsMaterialOnItsSeat) {
    copyShippedModel("canape_001");
    writeMaterial(object_test::flatMaterial("velmora_test_red", 1.0f, 0.0f, 0.0f));
    arch::Object* sofa = place("canape_001", 0);
    ASSERT_NE(sofa, nullptr);
    host->mode.set(arch::eEditionMode3D);
    frame();
    // From the front, above: the middle seat cushion at the centre of the picture.
    usePerspectiveCamera({0.0f, -3.0f, 2.0f}, {0.0f, -0.1f, 0.48f});

    const Picture before = draw();
    const Seen centre = classify(before.at(kSize / 2, kSize / 2));
    EXPECT_NE(centre, Seen::eClear) << describe(before.at(kSize / 2, kSize / 2));
    EXPECT_NE(centre, Seen::eBox) << describe(before.at(kSize / 2, kSize / 2));
    for (const auto& corner :
         {std::array<int, 2>{2, 2}, {kSize - 3, 2}, {2, kSize - 3}, {kSize - 3, kSize - 3}})
        EXPECT_EQ(classify(before.at(corner[0], corner[1])), Seen::eClear)
            << describe(before.at(corner[0], corner[1]));

    std::map<std::string, std::string> map = sofa->materials();
    ASSERT_EQ(map.count("canape_001_tissu_coussin2"), 1u);
    map["canape_001_tissu_coussin2"] = "velmora_test_red";
    sofa->setMaterialsWithoutCommand(map);
    frame();
    const Picture after = draw();
    EXPECT_EQ(classify(after.at(kSize / 2, kSize / 2)), Seen::eBox)
        << describe(after.at(kSize / 2, kSize / 2));
    // The other cushions keep the model's fabric.
    int red = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) red += classify(after.at(x, y)) == Seen::eBox ? 1 : 0;
    EXPECT_GT(red, 100);
    EXPECT_NE(classify(after.at(kSize / 2 - 60, kSize / 2)), Seen::eBox);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

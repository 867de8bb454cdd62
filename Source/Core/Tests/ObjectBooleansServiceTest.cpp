// The scene's answers to the building model's questions about boolean volumes: the cut
// volumes of a catalogue type name are the manager's volumes of that type's model file,
// converted for the model, kept in one vector that grows in place when the model loads
// and that computed values follow; without a scene manager the roof cut volumes and the
// cut-outs answer nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Services/ModelServices.h"
#include "Architecture/Tests/FakeObjectBooleans.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Scene/Boolean3D.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Scene/ObjectBooleansService.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Math/Quaternion.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace {

using Vec3 = math::Vector3<float>;

// A value computed from the cut volumes of one type name, as the model's objects compute
// their roof pans and surfaces.
class VolumeCount : public utilities::PropertyOwner {
public:
    VolumeCount(arch::ObjectBooleans& booleans, std::string typeName)
        : booleans_(booleans), typeName_(std::move(typeName)) {}

    std::size_t countBinding() {
        ++evaluations;
        return booleans_.cutVolumesOfModel(typeName_).size();
    }

    int evaluations = 0;
    utilities::Property<std::size_t, VolumeCount, &VolumeCount::countBinding, &VolumeCount::emptySlot> count{
        this};

private:
    arch::ObjectBooleans& booleans_;
    std::string typeName_;
};

// A loaded mesh of `subMeshes` sub-meshes without geometry.
std::unique_ptr<engine3D::Mesh> meshNamed(const std::string& name, int subMeshes) {
    auto mesh = std::make_unique<engine3D::Mesh>(name);
    for (int i = 0; i < subMeshes; ++i)
        mesh->addSubMesh(std::make_unique<engine3D::SubMesh>(mesh.get(), "part" + std::to_string(i)));
    return mesh;
}

class ObjectBooleansService : public ::testing::Test {
protected:
    engine3D::testing::ResourceEnvironment resources{VELMORA_DATA_DIR};
    engine3D::MeshManager meshes;
    core::ObjectBooleanManager manager;
    // No scene: the questions that need one answer nothing.
    core::EditorContext context;
    core::ObjectBooleansService service{manager, context};
};

TEST_F(ObjectBooleansService, AnswersFromTheModelFileOfTheTypeNameAndFollowsItsLoad) {
    const std::string path = core::ObjectBooleansService::modelPath("toit_002");
    EXPECT_EQ(path, std::string(VELMORA_DATA_DIR) + "/Database/Models/toit_002.mod");

    VolumeCount roof(service, "toit_002");
    VolumeCount other(service, "porte_001");
    EXPECT_EQ(roof.count.get(), 0u) << "a model never loaded has none";
    EXPECT_EQ(other.count.get(), 0u);
    const std::vector<arch::CutVolume>& answer = service.cutVolumesOfModel("toit_002");

    const std::unique_ptr<engine3D::Mesh> pans = meshNamed("b_roof_1", 2);
    const std::unique_ptr<engine3D::Mesh> top = meshNamed("b_rooftop", 1);
    const std::unique_ptr<engine3D::Mesh> covering = meshNamed("tuiles", 1);
    manager.addMesh(meshes, path, *pans);
    manager.addMesh(meshes, path, *covering);
    manager.addMesh(meshes, path, *top);

    EXPECT_EQ(roof.count.get(), 3u) << "computed again once the volumes arrived";
    EXPECT_EQ(&service.cutVolumesOfModel("toit_002"), &answer) << "the same vector, grown in place";
    ASSERT_EQ(answer.size(), 3u);
    EXPECT_EQ(answer[0].name, "b_roof_1");
    EXPECT_EQ(answer[0].kind, arch::CutVolume::kRoofPan);
    EXPECT_EQ(answer[1].name, "b_roof_1");
    EXPECT_EQ(answer[2].name, "b_rooftop");
    EXPECT_EQ(answer[2].kind, core::eBooleanTypeRooftop);
    EXPECT_EQ(other.count.get(), 0u);

    // A mesh that is not a boolean volume changes nothing anyone computed.
    const int evaluations = roof.evaluations;
    manager.addMesh(meshes, path, *covering);
    EXPECT_EQ(roof.count.get(), 3u);
    EXPECT_EQ(roof.evaluations, evaluations);
}

TEST_F(ObjectBooleansService, CutVolumeKeepsKindNameOutlineAndPlane) {
    // A roof pan sloping up towards +y.
    const std::vector<Vec3> pan = {{0, 0, 2}, {4, 0, 2}, {4, 3, 3}, {4, 3, 3}, {0, 3, 3}, {0, 0, 2}};
    const core::Boolean3D volume("b_roof_1", core::eBooleanTypeRoof, pan);
    const arch::CutVolume cut = core::ObjectBooleansService::cutVolume(volume);
    EXPECT_EQ(cut.kind, arch::CutVolume::kRoofPan);
    EXPECT_EQ(cut.name, "b_roof_1");
    ASSERT_EQ(cut.polygons.size(), 1u);
    EXPECT_EQ(cut.polygons[0], volume.polygons3D()[0].outer);
    EXPECT_EQ(cut.plane, volume.plane());

    // The model places it as the scene does.
    const math::Transform3<float> placed{
        {1, 2, 0}, math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 0.5f), {2, 2, 1}};
    const math::Plane<float> ours = volume.transformedPlane(placed);
    const math::Plane<float> theirs = cut.placedPlane(placed);
    for (const Vec3& p : pan) EXPECT_NEAR(theirs.signedDistance(placed.transformPoint(p)), 0.0f, 1e-5f);
    EXPECT_NEAR(ours.normal.dot(theirs.normal), 1.0f, 1e-6f);
    EXPECT_NEAR(ours.distance, theirs.distance, 1e-5f);
}

TEST_F(ObjectBooleansService, WithoutASceneOtherQuestionsAnswerNothingAndRegistrationEndsWithIt) {
    {
        core::ObjectBooleansService registered(manager, context);
        arch::ModelServices::setObjectBooleans(&registered);
        std::vector<math::ConvexVolume> cutting(1), protecting(1);
        registered.roofCutVolumes({}, math::AABB3<float>({0, 0, 0}, {1, 1, 1}), cutting, protecting);
        EXPECT_EQ(cutting.size(), 1u);
        EXPECT_EQ(protecting.size(), 1u);
        std::vector<math::MultiPolygon<>> cutOuts(1);
        registered.cutOuts(nullptr, arch::eObjectBooleanFloor, {}, cutOuts);
        EXPECT_EQ(cutOuts.size(), 1u);
    }
    EXPECT_EQ(arch::ModelServices::objectBooleans(), nullptr) << "not left dangling";

    model_test::FakeObjectBooleans fake;
    { core::ObjectBooleansService unregistered(manager, context); }
    EXPECT_EQ(arch::ModelServices::objectBooleans(), &fake) << "another registration stays";
}

} // namespace

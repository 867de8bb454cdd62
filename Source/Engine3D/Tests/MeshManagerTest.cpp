// The mesh manager on headless GL: models read once and shared, the materials library
// named after the model's first name part, every mesh handed to the registrar in file
// order, missing materials, the normal-map rule, the model files it refuses (with what
// it logs, and without a cache entry left behind), other formats through a registered
// loader, and the resource locator's model loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshLoader.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/VertexData.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"
#include "MeshTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::Mesh;
using engine3D::MeshManager;
using engine3D::RenderEngine;
using engine3D::SubMesh;
using engine3D::testing::RecordingMeshRegistrar;
using engine3D::testing::storedBox;
using engine3D::testing::storedMaterial;
using engine3D::testing::storedMesh;
using engine3D::testing::storedModel;
using engine3D::testing::writeFrame;
using engine3D::testing::writeLibrary;
using engine3D::testing::writeModel;
using Vec3 = math::Vector3<float>;

// Used both as the resource folder of the fixture and as the place the shipped models are taken
// from.
const std::string kData = VELMORA_DATA_DIR;

// Builds the path without looking at the disk, so a missing shipped model shows up as a failed
// load in the test that asks for it.
std::string shippedModel(const std::string& stem) {
    return kData + "/Database/Models/" + stem + ".mod";
}

// A model of one mesh holding one unit box.
proto::engine3D::Model oneBox(const std::string& mesh, const std::string& material) {
    // The sub-mesh is named "part", a name the refusal test repeats in the error texts it expects.
    // The box gives 24 vertices and 36 indices, the counts the tests rely on.
    return storedModel({storedMesh(mesh, {storedBox("part", material, {0, 0, 0}, {1, 1, 1})})});
}

// The shipped data as the resource folder (its textures and normal maps), a render engine
// with normal maps on, and a folder of the test's own model files.
class MeshManagerGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so this one
        // has to stop by itself before it creates an engine without a GL context. TearDown still
        // runs then, and resetting the null pointers does nothing.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(kData);
        engine = std::make_unique<RenderEngine>();
        engine->setFeatureFlags(RenderEngine::eFeatureNormalMaps | RenderEngine::eFeatureLights);
        // The tests write, overwrite and delete model files, so the folder lies under the isolated
        // root and not in the shipped data.
        folder = resources->isolated.root / "Models";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Reset by hand because members would otherwise live until the fixture is destroyed, after
        // the base TearDown. The engine goes first, while the resource environment it was created
        // under still exists. A test may already have reset it.
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // Belongs to the engine, so the reference is good only until the engine is reset.
    MeshManager& manager() { return engine->getMeshManager(); }
    std::string path(const std::string& name) const { return folder + "/" + name; }

    // Collects entries over a whole test; a test that loads in a loop clears them before each load
    // to see just the lines of that load.
    platform::ScopedLogCapture log;
    // Installs itself as the registrar when the fixture is constructed and removes itself when it
    // is destroyed, so loads are recorded without any call in the tests.
    RecordingMeshRegistrar registrar;
    engine3D::testing::FakeProjectFolders projectFolders;
    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
    std::string folder;
};

TEST_F(MeshManagerGL, ReadsAModelOnceAndSharesItsMeshes) {
    ASSERT_EQ(MeshManager::getInstance(), &manager());
    // Works on copies because the test deletes the model later. The materials library has to come
    // along, since it is looked up beside the model and the sub-meshes below must have their
    // materials.
    for (const char* extension : {".mod", ".matl"})
        std::filesystem::copy_file(kData + "/Database/Models/chaise_001" + extension,
                                   path(std::string("chaise_001") + extension));
    std::vector<Mesh*> first;
    ASSERT_TRUE(manager().loadModel("default", path("chaise_001.mod"), first));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(registrar.calls.size(), first.size());
    for (Mesh* mesh : first) {
        for (const std::unique_ptr<SubMesh>& subMesh : mesh->getSubMeshes()) {
            ASSERT_TRUE(subMesh->getMaterial()) << mesh->getName() << "/" << subMesh->getName();
            // rfind with position 0 is a "starts with" test: the part before "___" comes from the
            // library, the rest is the stored material's name.
            EXPECT_EQ(subMesh->getMaterial()->getName().rfind("chaise_001___", 0), 0u);
            // GL uses 0 for "no buffer", so any other name means the vertices were given a buffer.
            EXPECT_NE(subMesh->getVertexData()->getVertexBuffer(), 0u);
        }
    }

    // The second request reads nothing: the file may be gone.
    std::filesystem::remove(path("chaise_001.mod"));
    std::vector<Mesh*> second;
    ASSERT_TRUE(manager().loadModel("default", path("chaise_001.mod"), second));
    // Compares pointers: the second request must return the very same Mesh objects, not equal
    // copies.
    EXPECT_EQ(second, first);
    EXPECT_EQ(registrar.calls.size(), first.size()) << "a mesh is handed over once";
    // Another group keeps its own cache.
    std::vector<Mesh*> other;
    // With the file deleted, this failure shows that the request missed the cache and went to the
    // disk. Had the groups shared their entries, it would have succeeded.
    EXPECT_FALSE(manager().loadModel("other", path("chaise_001.mod"), other));
}

TEST_F(MeshManagerGL, RefusesAnExtensionItDoesNotRead) {
    for (const char* name : {"chair.MOD", "chair.obj"}) {
        SCOPED_TRACE(name);
        // The content is a valid model under both names, so the extension alone can be the reason
        // for the refusal.
        writeModel(path(name), oneBox("chair", "Oak"));
        log.entries.clear();
        // The null entry stands for meshes the caller already had; it lets the check below tell an
        // untouched list from one that was cleared or extended.
        std::vector<Mesh*> meshes{nullptr};
        EXPECT_FALSE(manager().loadModel("default", path(name), meshes));
        EXPECT_EQ(meshes, std::vector<Mesh*>{nullptr}) << "the caller's meshes stay, nothing is added";
        // extension() keeps the dot, the message does not: "chair.MOD" gives ".MOD", then "MOD".
        const std::string extension = std::filesystem::path(name).extension().string().substr(1);
        EXPECT_TRUE(log.contains(platform::kLogError,
                                 "Unreconized file extention, please notice only lower case extention is "
                                 "supported : \"" +
                                     extension + "\""));
    }
    EXPECT_TRUE(registrar.calls.empty());
}

TEST_F(MeshManagerGL, TakesMaterialsFromTheLibraryOfTheModelsFirstNamePart) {
    proto::engine3D::Material oak = storedMaterial("Oak");
    engine3D::testing::setDiffuse(oak, 0.8f, 0.1f, 0.1f);
    // The name is cut at the first dot: "LodChair.lod1.mod" looks for "LodChair.matl". Cutting
    // just the last extension would look for "LodChair.lod1.matl", which does not exist here.
    writeLibrary(path("LodChair.matl"), "LodChair", {oak});
    writeModel(path("LodChair.lod1.mod"), oneBox("seat", "Oak"));

    std::vector<Mesh*> meshes;
    ASSERT_TRUE(manager().loadModel("default", path("LodChair.lod1.mod"), meshes));
    ASSERT_EQ(meshes.size(), 1u);
    const std::shared_ptr<engine3D::Material> material = meshes[0]->getSubMeshes().at(0)->getMaterial();
    ASSERT_TRUE(material);
    // The library part of the name is lower-cased while the material's own name keeps its case, so
    // a lookup by full name has to use "lodchair___Oak".
    EXPECT_EQ(material->getName(), "lodchair___Oak");
    EXPECT_FLOAT_EQ(material->getDiffuseColor().x, 0.8f);
    // The sub-mesh shares the material with the material manager: both pointers lead to one
    // object.
    EXPECT_EQ(engine3D::MaterialManager::instance().findMaterial("lodchair___Oak"), material);
}

TEST_F(MeshManagerGL, HandsEveryMeshToTheRegistrarInFileOrder) {
    proto::engine3D::Mesh opening = storedMesh("b_o", {storedBox("cut", "", {0, -0.1f, 0}, {1, 0.1f, 2})});
    proto::engine3D::Mesh door =
        storedMesh("door", {storedBox("leaf", "", {0, 0, 0}, {0.9f, 0.04f, 2}),
                            storedBox("handle", "", {0.7f, -0.05f, 1}, {0.8f, 0, 1.05f})});
    // "hinge" is given twice on purpose. The file format stores properties as a list and can hold
    // both, the loaded mesh keeps them in a map and cannot.
    for (const auto& [key, value] : {std::pair{"hinge", "left"}, {"swing", "in"}, {"hinge", "right"}}) {
        proto::engine3D::Property* property = door.add_properties();
        property->set_key(key);
        property->set_value(value);
    }
    writeModel(path("door_two.mod"), storedModel({opening, door}));

    std::vector<Mesh*> meshes;
    ASSERT_TRUE(manager().loadModel("default", path("door_two.mod"), meshes));
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->getName(), "b_o");
    EXPECT_EQ(meshes[1]->getName(), "door");
    ASSERT_EQ(registrar.calls.size(), 2u);
    // The registrar must see the same Mesh objects the caller gets, in the same order, together
    // with the full path of the model.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(registrar.calls[i].manager, &manager());
        EXPECT_EQ(registrar.calls[i].modelPath, path("door_two.mod"));
        EXPECT_EQ(registrar.calls[i].mesh, meshes[i]);
    }

    const Mesh& loaded = *meshes[1];
    // For a repeated key the last value in the file wins: "left" is replaced by "right".
    EXPECT_EQ(loaded.getProperties(),
              (std::map<std::string, std::string>{{"hinge", "right"}, {"swing", "in"}}));
    ASSERT_EQ(loaded.getSubMeshes().size(), 2u);
    EXPECT_EQ(loaded.getSubMeshes()[1]->getName(), "handle");
    // The stored sub-mesh holds no reference to its mesh, so the link back to the owner has to be
    // set while loading.
    EXPECT_EQ(loaded.getSubMeshes()[1]->getOwner(), &loaded);
    // The box is the union over both sub-meshes: the handle reaches down to y = -0.05, while the
    // leaf gives the other limits, such as x = 0.9 and z = 2.
    const math::AABB3<float> box = loaded.computeAABB();
    EXPECT_EQ(box.min, Vec3(0, -0.05f, 0));
    EXPECT_EQ(box.max, Vec3(0.9f, 0.04f, 2));
    // The opening's triangles, as the object booleans read them.
    std::vector<Vec3> corners;
    meshes[0]->getSubMeshes()[0]->getTrianglePositions(corners);
    // Positions come out one per index, not one per vertex: 6 faces of 2 triangles with 3 corners
    // make 36, although the box stores 24 vertices.
    EXPECT_EQ(corners.size(), 36u);
}

TEST_F(MeshManagerGL, KeepsASubMeshWhoseMaterialIsMissing) {
    // The library exists but holds just "Frame", so what fails is the lookup of "Glass" and not
    // the reading of the library.
    writeLibrary(path("window_one.matl"), "window_one", {storedMaterial("Frame")});
    writeModel(path("window_one.mod"), oneBox("window", "Glass"));

    std::vector<Mesh*> meshes;
    ASSERT_TRUE(manager().loadModel("default", path("window_one.mod"), meshes));
    ASSERT_EQ(meshes.size(), 1u);
    const SubMesh& subMesh = *meshes[0]->getSubMeshes().at(0);
    // The load succeeds with a null material, so code that draws or inspects sub-meshes must be
    // ready for one.
    EXPECT_FALSE(subMesh.getMaterial());
    EXPECT_EQ(subMesh.getVertexData()->getVertexCount(), 24u);
    EXPECT_EQ(subMesh.getVertexData()->getIndexCount(), 36u);
    // Logged as information, not as an error, since the model is still usable.
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Can't load material \"Glass\" of mesh \"window\""));
}

TEST_F(MeshManagerGL, DropsNormalMapsWhileTheEngineDrawsNone) {
    struct Case {
        const char* stem;
        int32_t features;
        bool normalMapKept;
    };
    // Each case has its own file name because a model already loaded in the group is not read
    // again; with a shared name the second case would get the materials of the first.
    for (const Case& c : {Case{"slate_with", RenderEngine::eFeatureNormalMaps, true},
                          Case{"slate_without", RenderEngine::eFeatureLights, false}}) {
        SCOPED_TRACE(c.stem);
        // Has to come before the load, where the rule is applied. The call replaces the whole set
        // of flags: the fixture turned normal maps on, and passing the lights alone turns them
        // off.
        engine->setFeatureFlags(c.features);
        proto::engine3D::Material slate = storedMaterial("Slate");
        // The test fills slot 0 only; slot 1 is where the checks below look for the normal map
        // that loading adds.
        engine3D::testing::setSlot(slate, 0, "Database/Textures/ardoise_002.webp");
        writeLibrary(path(std::string(c.stem) + ".matl"), c.stem, {slate});
        writeModel(path(std::string(c.stem) + ".mod"), oneBox("roof", "Slate"));

        std::vector<Mesh*> meshes;
        ASSERT_TRUE(manager().loadModel("default", path(std::string(c.stem) + ".mod"), meshes));
        const std::shared_ptr<engine3D::Material> material =
            meshes.at(0)->getSubMeshes().at(0)->getMaterial();
        ASSERT_TRUE(material);
        EXPECT_TRUE(material->hasTexture(0));
        EXPECT_EQ(material->hasTexture(1), c.normalMapKept);
    }
}

TEST_F(MeshManagerGL, RefusesModelsItCannotUseAndKeepsNoCacheEntry) {
    const proto::engine3D::Model good = oneBox("chair", "Oak");
    const std::string payload = good.SerializeAsString();
    struct Case {
        const char* name;
        void (*write)(const std::string& path, const std::string& payload);
        // The ERROR line before "Can't load model in file"; empty: none.
        std::string cause;
    };
    // Starts from a valid model and lets `edit` change one thing in the vertex data of its only
    // sub-mesh, so each file has a single defect and its error can be pinned to it.
    auto broken = [](void (*edit)(proto::engine3D::VertexData&)) {
        proto::engine3D::Model model = oneBox("chair", "Oak");
        edit(*model.mutable_meshes(0)->mutable_sub_meshes(0)->mutable_vertexdata());
        return model.SerializeAsString();
    };
    // Static because the lambdas in the table become plain function pointers and so cannot
    // capture; a static local can be used without a capture.
    static std::string strideBytes, indexBytes, modeBytes, maskBytes;
    // One byte more than 24 whole vertices.
    strideBytes = broken([](proto::engine3D::VertexData& d) { d.mutable_vertex_buffer()->push_back('\0'); });
    // The 36 indices take two bytes each, low byte first, so byte 70 is the low byte of the last
    // one. The vertices are numbered 0 to 23, which makes 24 the smallest index out of range.
    indexBytes = broken([](proto::engine3D::VertexData& d) { (*d.mutable_indice_buffer())[70] = 24; });
    // The GL primitive modes run from GL_POINTS, 0, to GL_TRIANGLE_FAN, 6, so 7 is the first value
    // past them.
    modeBytes = broken([](proto::engine3D::VertexData& d) { d.set_gl_vertex_mode(7); });
    // Without attributes a vertex has no size, so the bytes left in the buffer cannot form whole
    // vertices; the message is the same as for the extra byte.
    maskBytes = broken([](proto::engine3D::VertexData& d) { d.set_layout_attributes_mask(0); });
    const std::string part = "sub-mesh \"part\" of mesh \"chair\" has ";
    // The cases follow the stages of a load: opening the file, uncompressing the frame, parsing
    // the model, checking the vertex data. In each text "%s" stands for the path, which is known
    // only inside the loop.
    const std::vector<Case> cases = {
        {"missing.mod", [](const std::string&, const std::string&) {}, ""},
        {"short_size.mod",
         [](const std::string& p, const std::string& bytes) {
             // The header declares 10 bytes fewer than the payload really has, so uncompressing
             // fails before any parsing.
             writeFrame(p, bytes, static_cast<uint32_t>(bytes.size() - 10));
         },
         "lzham uncompress failed! on file \"%s\" with error -5"},
        {"not_a_model.mod",
         [](const std::string& p, const std::string&) { writeFrame(p, "\x0a\x05garbage"); },
         "Model file \"%s\" does not hold a model."},
        {"stride.mod", [](const std::string& p, const std::string&) { writeFrame(p, strideBytes); },
         "Model file \"%s\": " + part + "a vertex buffer that is not a whole number of vertices."},
        {"no_layout.mod", [](const std::string& p, const std::string&) { writeFrame(p, maskBytes); },
         "Model file \"%s\": " + part + "a vertex buffer that is not a whole number of vertices."},
        {"index.mod", [](const std::string& p, const std::string&) { writeFrame(p, indexBytes); },
         "Model file \"%s\": " + part + "an index past its vertices."},
        {"mode.mod", [](const std::string& p, const std::string&) { writeFrame(p, modeBytes); },
         "Model file \"%s\": " + part + "an unknown primitive mode."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        // Writes nothing for the missing file; only the case with the wrong size uses the payload
        // passed in.
        c.write(file, payload);
        log.entries.clear();
        std::vector<Mesh*> meshes{nullptr};
        EXPECT_FALSE(manager().loadModel("default", file, meshes));
        EXPECT_EQ(meshes, std::vector<Mesh*>{nullptr});
        EXPECT_TRUE(registrar.calls.empty());
        std::vector<std::string> errors;
        // The refused models have no materials library beside them, so errors about reading one
        // are left out; they say nothing about the model itself.
        for (const platform::LogEntry& entry : log.at(platform::kLogError))
            if (entry.text.rfind("Can't read materials library", 0) != 0) errors.push_back(entry.text);
        std::vector<std::string> expected;
        if (!c.cause.empty()) {
            std::string cause = c.cause;
            cause.replace(cause.find("%s"), 2, file);
            expected.push_back(cause);
        }
        expected.push_back("Can't load model in file : \"" + file + "\"");
        // Compares the whole list, so an additional error line or the general line ahead of its
        // cause fails too.
        EXPECT_EQ(errors, expected);

        // Nothing was cached: the mended file is read at the next request.
        writeModel(file, good);
        EXPECT_TRUE(manager().loadModel("default", file, meshes));
        // The caller's null entry plus the one mesh of the mended file.
        EXPECT_EQ(meshes.size(), 2u);
        // The mended load was recorded; without clearing it the next case would fail its check
        // that nothing was registered.
        registrar.calls.clear();
    }
}

// Found by fuzzing: a sub-mesh with both position formats and not one vertex, whose
// positions were read from an offset taken off the empty buffer's null start. A sub-mesh
// without vertices is a model's to have (an empty boolean volume): it loads, with nothing
// to draw and no position.
TEST_F(MeshManagerGL, ASubMeshWithoutVerticesLoadsWithNothingToDraw) {
    const std::string file = path("empty.mod");
    velmora_test::writeFile(file, velmora_test::readFile(std::string(VELMORA_SOURCE_DIR) +
                                                         "/Source/Engine3D/Tests/Data/empty-submesh.mod"));
    std::vector<Mesh*> meshes;
    ASSERT_TRUE(manager().loadModel("default", file, meshes));
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0]->getSubMeshes().size(), 1u);
    const engine3D::VertexData* data = meshes[0]->getSubMeshes()[0]->getVertexData();
    // The vertex data object exists even for zero vertices, so emptiness is told by the counts and
    // not by a null pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getVertexCount(), 0u);
    EXPECT_EQ(data->getIndexCount(), 0u);
    EXPECT_TRUE(data->getPositions().empty());
}

// A reader of ".obj" names that makes one mesh per call, or fails after making one.
class FakeObjLoader : public engine3D::MeshLoader {
public:
    std::set<std::string> getExtensions() const override { return {"obj"}; }
    // Appends a raw pointer while `made` keeps ownership, so the meshes live as long as the
    // loader. The mesh is appended before the result is known, which leaves the manager something
    // to take back when `succeed` is false.
    bool load(const std::string& path, std::vector<Mesh*>& meshes, const void* loaderData) override {
        receivedData = loaderData;
        made.push_back(std::make_unique<Mesh>(path));
        meshes.push_back(made.back().get());
        return succeed;
    }

    bool succeed = true;
    const void* receivedData = nullptr;
    std::vector<std::unique_ptr<Mesh>> made;
};

TEST_F(MeshManagerGL, OffersOtherFormatsToARegisteredLoader) {
    FakeObjLoader loader;
    manager().registerLoader(&loader);
    // What counts is the address: the manager must pass the pointer on unchanged, without reading
    // it.
    const int data = 7;
    std::vector<Mesh*> meshes{nullptr};
    // No file of this name is created; the manager chooses the loader by extension and leaves
    // opening the file to it.
    ASSERT_TRUE(manager().loadModel("default", "sofa.obj", meshes, &data));
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[1]->getName(), "sofa.obj");
    EXPECT_EQ(loader.receivedData, &data);
    ASSERT_EQ(registrar.calls.size(), 1u);
    // Only the mesh the loader appended is handed over, not the null entry that was in the list
    // before.
    EXPECT_EQ(registrar.calls[0].mesh, meshes[1]);

    // A failure takes back what the loader appended, never the caller's own meshes.
    loader.succeed = false;
    // Uses another name, so the request cannot be answered by the earlier successful load.
    EXPECT_FALSE(manager().loadModel("default", "broken.obj", meshes));
    EXPECT_EQ(meshes.size(), 2u);
    EXPECT_EQ(registrar.calls.size(), 1u);
    // The loader is a local and the manager belongs to the fixture, so the manager must drop the
    // pointer before the loader goes out of scope.
    manager().unregisterLoader(&loader);
}

TEST_F(MeshManagerGL, BuildsASubMeshFromVertexArrays) {
    Mesh mesh("wall");
    const float vertices[] = {0, 0, 0, 2, 0, 0, 2, 0, 3};
    const uint16_t indices[] = {0, 1, 2};
    auto material = std::make_shared<engine3D::Material>();
    // The mesh takes ownership and returns a plain pointer, which stays valid while the mesh
    // lives. The counts are in vertices and indices, not in floats: nine floats make 3 vertices.
    SubMesh* subMesh = mesh.addSubMesh(std::make_unique<SubMesh>(
        &mesh, "face", engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D), GL_TRIANGLES, 3,
        vertices, 3, indices, material));
    EXPECT_EQ(subMesh->getMaterial(), material);
    // Indices passed in by the caller get an index buffer of their own; the shared one must not be
    // used for them.
    EXPECT_NE(subMesh->getVertexData()->getIndexBuffer(), engine3D::VertexData::getSharedIndexBufferName());
    std::vector<Vec3> corners;
    subMesh->getTrianglePositions(corners);
    EXPECT_EQ(corners, (std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {2, 0, 3}}));
    // The triangle is flat in y, yet its box counts as a real one; an empty box comes from having
    // no sub-mesh, as the next check shows.
    EXPECT_EQ(mesh.computeAABB(), math::AABB3<float>({0, 0, 0}, {2, 0, 3}));
    EXPECT_TRUE(Mesh("empty").computeAABB().isEmpty());
}

TEST_F(MeshManagerGL, GivesTheResourceLocatorItsModels) {
    engine3D::EngineResourceLoader loader;
    resources->locator->setResourceLoader(&loader);
    std::vector<Mesh*> throughLocator;
    ASSERT_TRUE(resources->locator->loadMesh("default", shippedModel("cube_001_preview"), throughLocator));
    ASSERT_FALSE(throughLocator.empty());
    std::vector<Mesh*> direct;
    ASSERT_TRUE(manager().loadModel("default", shippedModel("cube_001_preview"), direct));
    // The same pointers come back, so the locator goes through the manager's "default" group and
    // its cache, not through a second copy of the model.
    EXPECT_EQ(direct, throughLocator);

    // Without a render engine there is nothing to load with.
    engine.reset();
    // Resetting the engine also ended its manager, so the pointers in the two earlier lists must
    // not be used from here on.
    std::vector<Mesh*> none;
    EXPECT_FALSE(resources->locator->loadMesh("default", shippedModel("cube_001_preview"), none));
    EXPECT_TRUE(none.empty());
    // The locator belongs to the fixture and outlives the local loader, so the pointer is cleared
    // before the loader is destroyed.
    resources->locator->setResourceLoader(nullptr);
}

} // namespace

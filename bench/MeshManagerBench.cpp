// Loading a catalogue-sized model of 60,025 vertices (a 245 × 245 grid with positions,
// normals and texture coordinates, 119,072 triangles, one material) through the mesh
// manager on headless GL (Mesa):
// - ModelFileRead: the file alone: read, inflated, parsed and checked (no GL);
// - ModelLoadCold: a manager that has never seen the file: all of the above, the
//   materials library, tangents and the upload of the vertex and index buffers;
// - ModelLoadCached: the same request again, answered from the cache.
// Counters: vertices and triangles of the model, and the file's size in bytes.

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Engine3D/engine3D.pb.h"
#include "Math/MathProto.h"
#include "Platform/CompressedFrame.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"

namespace mesh_manager_bench {

namespace {

// The side must stay at 256 or below: indices are written as two bytes each, and 256 × 256
// vertices end at index 65,535, the largest that fits.
constexpr int kSide = 245; // 60,025 vertices
constexpr int kVertices = kSide * kSide;
// Each grid cell gives two triangles, and a row of 245 vertices has 244 cells: 2 × 244 × 244 =
// 119,072.
constexpr int kTriangles = 2 * (kSide - 1) * (kSide - 1);

// Drops every message passed to log, so that writing them out takes no part in the times.
class QuietFacade : public platform::PlatformSpecificationsLinux {
public:
    void log(int, const std::string&) override {}
};

// A gently waved grid of 2 m × 2 m, as one sub-mesh of one mesh.
proto::engine3D::Model gridModel() {
    // The same mask builds the layout that fills the buffer and is stored with the vertex data, so
    // the bytes and their description agree.
    const uint32_t mask = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
                          engine3D::vertexAttributeBit(engine3D::eVertexAttributeNormal) |
                          engine3D::vertexAttributeBit(engine3D::eVertexAttributeTexCoord0);
    const engine3D::VertexLayout layout(mask);
    std::vector<uint8_t> vertices(static_cast<std::size_t>(kVertices) * layout.getStride());
    math::AABB3<float> box;
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            // Dividing by kSide - 1 makes the last column land exactly on the edge: i = 244 gives
            // u = 1 and x = 1, i = 0 gives x = -1.
            const float u = static_cast<float>(i) / (kSide - 1);
            const float v = static_cast<float>(j) / (kSide - 1);
            const float position[3] = {2.0f * u - 1.0f, 2.0f * v - 1.0f,
                                       0.05f * std::sin(12.0f * u) * std::cos(9.0f * v)};
            const float normal[3] = {0.0f, 0.0f, 0.99f};
            const float texCoord[2] = {u, v};
            const auto vertex = static_cast<std::size_t>(j * kSide + i);
            layout.setAttribute(vertices.data(), vertex, engine3D::eVertexAttributePosition3D, position);
            layout.setAttribute(vertices.data(), vertex, engine3D::eVertexAttributeNormal, normal);
            layout.setAttribute(vertices.data(), vertex, engine3D::eVertexAttributeTexCoord0, texCoord);
            // Extended by the waved positions themselves, so the box also covers the height of the
            // wave.
            box.extend({position[0], position[1], position[2]});
        }
    }
    std::string indices;
    // Six bytes a triangle, three indices of two bytes: 714,432 bytes in all.
    indices.reserve(static_cast<std::size_t>(kTriangles) * 6);
    // Writes the low byte first: the last vertex, 60,024 (0xEA78), becomes 0x78, 0xEA.
    const auto put = [&indices](int index) {
        indices.push_back(static_cast<char>(index & 0xff));
        indices.push_back(static_cast<char>(index >> 8));
    };
    // Both loops stop one short of the side, as a cell also takes the vertices of the next column
    // and row: the last cell, at 243, reaches 244.
    for (int j = 0; j + 1 < kSide; ++j) {
        for (int i = 0; i + 1 < kSide; ++i) {
            const int a = j * kSide + i;
            // Two triangles share the diagonal from a to a + kSide + 1. Cell 0 gives 0, 1, 246 and
            // 246, 245, 0, both counter-clockwise seen from +z.
            for (int index : {a, a + 1, a + kSide + 1, a + kSide + 1, a + kSide, a}) put(index);
        }
    }
    proto::engine3D::Model model;
    proto::engine3D::Mesh* mesh = model.add_meshes();
    mesh->set_name("grid");
    proto::engine3D::SubMesh* subMesh = mesh->add_sub_meshes();
    subMesh->set_name("surface");
    // Must match the name of the material that Environment writes into grid.matl.
    subMesh->set_default_material("Paint");
    proto::engine3D::VertexData* data = subMesh->mutable_vertexdata();
    math::toProto(box, data->mutable_aabb());
    data->set_layout_attributes_mask(static_cast<int32_t>(mask));
    data->set_vertex_buffer(std::string(vertices.begin(), vertices.end()));
    data->set_indice_buffer(indices);
    data->set_gl_vertex_mode(GL_TRIANGLES);
    data->set_auto_uniform_flags(0);
    data->set_vertex_buffer_shared(false);
    return model;
}

// The context, an engine, and the model written as "grid.mod" with "grid.matl" in a
// scratch folder. Made once per process.
struct Environment {
    Environment() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the folder's real name only after
        // this call.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        setenv("VELMORA_TEMP_PATH", (folder + "/temp").c_str(), 1);
        std::filesystem::create_directories(folder + "/temp");
        std::string whyNot;
        context = platform::HeadlessGLContext::create(64, 64, &whyNot);
        // Without a context the engine stays null and no model file is written, so each benchmark
        // tests context before anything else.
        if (!context) return;
        facade = std::make_unique<QuietFacade>();
        locator = std::make_unique<platform::ResourceLocator>();
        engine = std::make_unique<engine3D::RenderEngine>();
        engine->setFeatureFlags(engine3D::RenderEngine::eFeatureNormalMaps |
                                engine3D::RenderEngine::eFeatureLights);

        std::string frame;
        if (!platform::CompressedFrame::encode(gridModel().SerializeAsString(), &frame)) std::abort();
        modelPath = folder + "/grid.mod";
        // The size of the encoded frame as it is on disk, not of the serialized model inside it.
        fileSize = frame.size();
        platform::FileHelper::saveFile(modelPath, frame);
        proto::engine3D::MaterialsLibrary library;
        library.set_name("grid");
        proto::engine3D::Material* paint = library.add_materials();
        paint->set_name("Paint");
        paint->add_uniforms();
        // Unlike the model, the library is saved as bare serialized bytes, without the compressed
        // frame.
        platform::FileHelper::saveFile(folder + "/grid.matl", library.SerializeAsString());
    }
    ~Environment() { platform::FileHelper::deletePath(folder); }

    std::string folder;
    std::string modelPath;
    std::size_t fileSize = 0;
    platform::ScopedLogCapture quiet;
    // Declared ahead of the facade, locator and engine: members are destroyed in reverse order, so
    // the context outlives them.
    std::unique_ptr<platform::HeadlessGLContext> context;
    std::unique_ptr<QuietFacade> facade;
    std::unique_ptr<platform::ResourceLocator> locator;
    std::unique_ptr<engine3D::RenderEngine> engine;
};

// Built on the first call, which each benchmark makes before its timed loop, so the set-up stays
// out of the figures.
Environment& environment() {
    static Environment* made = new Environment();
    return *made;
}

void setCounters(benchmark::State& state) {
    state.counters["vertices"] = kVertices;
    state.counters["triangles"] = kTriangles;
    state.counters["file_bytes"] = static_cast<double>(environment().fileSize);
}

// Needs the context although it makes no GL call, because the file exists only once a context was
// made.
void ModelFileRead(benchmark::State& state) {
    Environment& env = environment();
    if (!env.context) return state.SkipWithError("no headless GL context");
    for (auto _ : state) {
        // A fresh message each time, so no storage is reused from the previous parse; its
        // destruction is timed too.
        proto::engine3D::Model model;
        if (!engine3D::MeshManager::readModelFile(env.modelPath, model))
            return state.SkipWithError("unreadable");
        benchmark::DoNotOptimize(model.meshes_size());
    }
    setCounters(state);
}

void ModelLoadCold(benchmark::State& state) {
    Environment& env = environment();
    if (!env.context) return state.SkipWithError("no headless GL context");
    for (auto _ : state) {
        // A new manager starts with an empty cache, which makes the load cold; its construction is
        // part of the time.
        auto manager = std::make_unique<engine3D::MeshManager>();
        std::vector<engine3D::Mesh*> meshes;
        if (!manager->loadModel("default", env.modelPath, meshes)) return state.SkipWithError("unreadable");
        glFinish(); // the upload counts whole
        // The meshes and their GL buffers go outside the measure.
        state.PauseTiming();
        manager.reset();
        // Waits for the deletions to finish while the clock is stopped, or they could run into the
        // next iteration's time.
        glFinish();
        state.ResumeTiming();
    }
    setCounters(state);
}

void ModelLoadCached(benchmark::State& state) {
    Environment& env = environment();
    if (!env.context) return state.SkipWithError("no headless GL context");
    engine3D::MeshManager manager;
    std::vector<engine3D::Mesh*> meshes;
    // This untimed load fills the cache, and the manager lives through the whole loop, so the
    // timed requests find the model there.
    if (!manager.loadModel("default", env.modelPath, meshes)) return state.SkipWithError("unreadable");
    for (auto _ : state) {
        // Empties the list but keeps its capacity, so each pass starts alike without allocating
        // that storage again.
        meshes.clear();
        manager.loadModel("default", env.modelPath, meshes);
        benchmark::DoNotOptimize(meshes.data());
    }
    setCounters(state);
}

} // namespace

BENCHMARK(ModelFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelLoadCold)->Unit(benchmark::kMillisecond);
// Reported in microseconds, the other two in milliseconds: divide by 1,000 before comparing them.
BENCHMARK(ModelLoadCached)->Unit(benchmark::kMicrosecond);

} // namespace mesh_manager_bench

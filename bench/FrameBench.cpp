// Whole frames of the architecture scene (render, then blit, then glFinish) into a
// 1280 × 720 headless framebuffer on Mesa, with the sun casting shadows into one
// 1024 × 1024 shadow map. The goal is 30 frames per second: 33.3 ms a frame.
//
// - BM_FrameGeneratedHouse/samples:<n>/cel:<0|1>: the generated four-bedroom house seen
//   from a corner outside, with 0 or 4 samples, without and with cel shading.
// - BM_FramePasses/samples:<n>/cel:<0|1>: the same frames with a glFinish at every debug group, which
//   gives each labelled pass the time it takes (counters "ms <group>", exclusive of the
//   groups inside it) and names the three costliest ("top1" .. "top3" in the label).
// - BM_FrameRenderables/<count>: 500 to 8,000 boxes spread in front of the camera, to see
//   how the frame time, the draws and the GL calls grow with the scene.
// - BM_FrameGeneratedHouseModels/samples:<n>/cel:<0|1>: the same house with the catalogue's
//   models (loaded through the mesh manager, one renderable per sub-mesh, as objects are
//   drawn) in place of its furniture boxes; counters "models" and "model_triangles".
//
// Counters: draws and gl_calls per frame (gl_calls are the calls the engine routes through
// GLEntryPoints: draws, uploads, texture binds, state switches, debug groups), batches.
// The frame time is real time: llvmpipe rasterises on its own threads (LP_NUM_THREADS).
// With VELMORA_FRAME_PICTURE=<folder>, the last frame of each house benchmark is written
// there as a PNG, to see what was measured.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "EngineEnvironment.h"

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/MeshKind.h"
#include "Engine3D/Render/PostEffectCELShading.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/SceneHostFakes.h"
#include "GeneratedHouse.h"
#include "Math/Transform3.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"

namespace frame_bench {

namespace {

using engine3D::ArchitectureScene;
using engine3D::GLEntryPoints;
using engine3D::Material;
using engine3D::Renderable;
using engine3D::RenderEngine;
using Vec3 = math::Vector3<float>;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const math::Rect<int> kRect{0, 0, kWidth, kHeight};

using Environment = bench::EngineEnvironment;

Environment& environment() {
    static Environment* made = [] {
        auto* env = new Environment(kWidth, kHeight);
        if (env->context) env->enableSunShadows();
        return env;
    }();
    return *made;
}

// ---- Counting the calls routed through GLEntryPoints ----

GLEntryPoints gReal{};
long gCalls = 0;
long gDraws = 0;

template <typename Member, Member member> struct Counted;
template <typename R, typename... Args, R (*GLEntryPoints::*member)(Args...)>
struct Counted<R (*GLEntryPoints::*)(Args...), member> {
    static R call(Args... args) {
        ++gCalls;
        return (gReal.*member)(args...);
    }
};

#define VMR_COUNT(name) gl.name = &Counted<decltype(&GLEntryPoints::name), &GLEntryPoints::name>::call

// Counts every entry of the table while it lives.
class CallCounter {
public:
    CallCounter() {
        gReal = GLEntryPoints::get();
        GLEntryPoints& gl = GLEntryPoints::get();
        VMR_COUNT(bufferData);
        VMR_COUNT(genBuffers);
        VMR_COUNT(compileShader);
        VMR_COUNT(texImage2D);
        VMR_COUNT(compressedTexImage2D);
        VMR_COUNT(generateMipmap);
        VMR_COUNT(texParameterf);
        VMR_COUNT(renderbufferStorageMultisample);
        VMR_COUNT(getError);
        VMR_COUNT(enable);
        VMR_COUNT(disable);
        VMR_COUNT(pushGroupMarker);
        VMR_COUNT(popGroupMarker);
        VMR_COUNT(beginQuery);
        VMR_COUNT(getQueryObjectuiv);
        VMR_COUNT(bindTexture);
        VMR_COUNT(activeTexture);
        VMR_COUNT(uniform1f);
        VMR_COUNT(uniform1i);
        VMR_COUNT(uniform1fv);
        VMR_COUNT(uniform1iv);
        VMR_COUNT(uniform3fv);
        VMR_COUNT(uniform4fv);
        VMR_COUNT(uniformMatrix3fv);
        VMR_COUNT(uniformMatrix4fv);
        VMR_COUNT(cullFace);
        VMR_COUNT(lineWidth);
        VMR_COUNT(depthMask);
        VMR_COUNT(blendFunc);
        VMR_COUNT(blendFuncSeparate);
        gl.drawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
            ++gCalls;
            ++gDraws;
            gReal.drawElements(mode, count, type, indices);
        };
        gCalls = gDraws = 0;
    }
    ~CallCounter() { GLEntryPoints::get() = gReal; }
    CallCounter(const CallCounter&) = delete;
    CallCounter& operator=(const CallCounter&) = delete;
};

#undef VMR_COUNT

// ---- Timing the debug groups ----

// With glFinish at every push and pop, the time between them is what the group's GL work
// costs; a group's own time leaves out the groups inside it.
struct PassTimer {
    struct Open {
        const char* name;
        Clock::time_point start;
        double inner = 0.0;
    };
    static inline std::vector<Open> open;
    static inline std::map<std::string, double> own; // seconds, summed over the frames
    static inline GLEntryPoints real{};

    PassTimer() {
        real = GLEntryPoints::get();
        open.clear();
        own.clear();
        GLEntryPoints& gl = GLEntryPoints::get();
        gl.pushGroupMarker = [](const char* name) {
            glFinish();
            open.push_back({name, Clock::now(), 0.0});
            real.pushGroupMarker(name);
        };
        gl.popGroupMarker = [] {
            glFinish();
            real.popGroupMarker();
            if (open.empty()) return;
            const Open group = open.back();
            open.pop_back();
            const double seconds = std::chrono::duration<double>(Clock::now() - group.start).count();
            own[group.name] += seconds - group.inner;
            if (!open.empty()) open.back().inner += seconds;
        };
    }
    ~PassTimer() { GLEntryPoints::get() = real; }
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;
};

// ---- Scenes ----

// One frame as the core bridge draws it.
void drawFrame(ArchitectureScene& scene, GLuint host) {
    glBindFramebuffer(GL_FRAMEBUFFER, host);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.render(kRect);
    scene.blit(kRect);
    glFinish();
}

// The generated house, seen from a corner outside at eye height, lit by the sun, whose
// shadow camera is placed 40 m back from the house along the sun's direction.
struct HouseScene {
    HouseScene(int samples, bool celShading) {
        cameraNode.attachMovableObject(&camera);
        camera.setAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        scene = std::make_unique<ArchitectureScene>();
        assigner = std::make_unique<engine3D::testing::FakeShadowMapAssigner>(scene->getSunLight());
        scene->setCamera(&camera);
        scene->setMSAASamples(samples);
        cel.mEnabled = celShading;
        scene->addPostEffect(&cel);
        bench::GeneratedHouse::Options options;
        options.withGL = true;
        options.sunLight = scene->getSunLight();
        house = std::make_unique<bench::GeneratedHouse>(*scene, options);
        // Lit by the sun, so that its shadows show (the house's materials take only the
        // ambient light).
        for (Renderable* renderable : house->renderables())
            if (Material* material = renderable->getMaterial().get()) material->setSunLightEnabled(1);
        const math::AABB3<float>& box = house->bounds();
        const Vec3 centre = (box.min + box.max) * 0.5f;
        engine3D::Light& sun = *scene->getSunLight();
        sun.shadowOriginOffset = centre - sun.getDirection() * 40.0f - sun.worldTransform.get().position;
        math::Transform3<float> eye = cameraNode.transform.get();
        eye.position = Vec3{box.max.x + 8.0f, box.min.y - 10.0f, 6.0f};
        cameraNode.transform.set(eye);
        engine3D::lookAlong(cameraNode, (centre - eye.position).normalized(), Vec3{0.0f, 0.0f, 1.0f});
    }
    ~HouseScene() {
        house.reset();
        cameraNode.detachMovableObject(&camera);
        assigner.reset();
        scene.reset();
    }

    engine3D::Camera camera;
    engine3D::SceneNode cameraNode;
    std::unique_ptr<ArchitectureScene> scene;
    std::unique_ptr<engine3D::testing::FakeShadowMapAssigner> assigner;
    std::unique_ptr<bench::GeneratedHouse> house;
    engine3D::PostEffectCELShading cel;
};

// The house with each furniture box replaced by the catalogue model it stands for, centred
// on the box's footprint and standing on its base, at the model's own size. The models'
// sub-meshes are drawn as the object entities draw them: a renderable each, in the
// elements layer, lit by the sun and receiving its shadow; plan symbols and boolean
// volumes are left out. The boxes leave the scene and the sun's lists.
struct HouseWithModels {
    HouseWithModels(int samples, bool celShading) : house(samples, celShading) {
        const std::string models = environment().locator->getResourceFolder() + "/Database/Models/";
        engine3D::MeshManager& manager = *engine3D::MeshManager::getInstance();
        engine3D::Light* sun = house.scene->getSunLight();
        for (Renderable* box : house.house->renderables()) {
            const std::string id = box->getName().value_or(std::string());
            std::vector<engine3D::Mesh*> meshes;
            if (!std::filesystem::exists(models + id + ".mod") ||
                !manager.loadModel("default", models + id + ".mod", meshes))
                continue;
            math::AABB3<float> modelBox;
            for (const engine3D::Mesh* mesh : meshes)
                if (drawn(*mesh)) modelBox.merge(mesh->computeAABB());
            if (modelBox.isEmpty()) continue;
            const math::AABB3<float> place = box->getBoundingBox();
            const Vec3 offset{(place.min.x + place.max.x) / 2 - (modelBox.min.x + modelBox.max.x) / 2,
                              (place.min.y + place.max.y) / 2 - (modelBox.min.y + modelBox.max.y) / 2,
                              place.min.z - modelBox.min.z};
            box->removeShadowLight(sun);
            box->setEnabled(false);
            ++modelCount;
            for (const engine3D::Mesh* mesh : meshes) {
                if (!drawn(*mesh)) continue;
                for (const std::unique_ptr<engine3D::SubMesh>& subMesh : mesh->getSubMeshes()) {
                    auto renderable =
                        std::make_unique<Renderable>(mesh->getName() + "_" + subMesh->getName());
                    renderable->setVertexData(subMesh->getVertexData(), false);
                    if (const std::shared_ptr<Material> material = subMesh->getMaterial()) {
                        material->setSunLightEnabled(1);
                        renderable->setMaterial(material);
                    }
                    renderable->inheritTransform.set(false);
                    renderable->transform.set(math::Transform3<float>(offset, math::Quaternion<float>()));
                    renderable->updateTransform();
                    renderable->addShadowLight(sun);
                    renderable->setRenderLayers(
                        static_cast<std::uint16_t>(1u << ArchitectureScene::eLayerElements));
                    renderable->setScene(house.scene.get());
                    triangles += subMesh->getVertexData()->getIndexCount() / 3;
                    items.push_back(std::move(renderable));
                }
            }
        }
    }
    ~HouseWithModels() { items.clear(); }

    static bool drawn(const engine3D::Mesh& mesh) {
        const engine3D::SubMeshKind kind = engine3D::meshKindFromName(mesh.getName());
        return !engine3D::isBooleanMeshKind(kind) && !engine3D::isTopViewMeshKind(kind) &&
               !engine3D::isBayTopViewMeshKind(kind);
    }

    HouseScene house;
    std::vector<std::unique_ptr<Renderable>> items;
    int modelCount = 0;
    std::size_t triangles = 0;
};

// The box triangles of a 1 m cube at `c`, counter-clockwise from outside.
std::vector<Vec3> boxAt(const Vec3& c) {
    const Vec3 lo = c - Vec3{0.5f, 0.5f, 0.5f};
    const Vec3 hi = c + Vec3{0.5f, 0.5f, 0.5f};
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    std::vector<Vec3> out;
    for (const auto& f : faces)
        for (int i : {0, 1, 2, 2, 3, 0}) out.push_back(p[f[i]]);
    return out;
}

// `count` lit boxes spread over 100 × 100 × 110 m in front of the camera and around it
// (about half are culled): 60 % in layer 4 (16 materials, batched), 35 % in layer 5 (their
// own meshes, one in three blended), 5 % dimensions in layer 8; all but the dimensions
// receive and cast the sun's shadow.
struct BoxScene {
    explicit BoxScene(int count) {
        camera.setAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        scene = std::make_unique<ArchitectureScene>();
        assigner = std::make_unique<engine3D::testing::FakeShadowMapAssigner>(scene->getSunLight());
        scene->setCamera(&camera);
        scene->setMSAASamples(0);
        engine3D::Light* sun = scene->getSunLight();
        sun->setCastShadows(true);
        sun->inheritTransform.set(false);
        sun->transform.set(math::Transform3<float>({0.0f, 0.0f, 60.0f}, math::Quaternion<float>()));
        sun->shadowBounds = {{-50, -50, -100}, {50, 50, 10}};

        for (int i = 0; i < 16; ++i) {
            materials.push_back(lit({static_cast<float>(i) / 16.0f, 0.5f, 0.5f, 1.0f}));
            materials.push_back(lit({0.5f, 0.5f, static_cast<float>(i) / 16.0f, 0.5f}));
        }
        auto dimension = std::make_shared<Material>();
        dimension->setShaderProgram("DiffuseColor");
        dimension->setDiffuseColor(math::Vector4<float>{0.1f, 0.2f, 0.9f, 1.0f});
        std::minstd_rand random(7);
        std::uniform_real_distribution<float> across(-50.0f, 50.0f);
        std::uniform_real_distribution<float> ahead(-100.0f, 10.0f);
        for (int i = 0; i < count; ++i) {
            const int slot = i % 20;
            const std::size_t m = static_cast<std::size_t>(i / 20) % 16;
            auto renderable = std::make_unique<Renderable>();
            const std::vector<Vec3> triangles = boxAt({across(random), across(random), ahead(random)});
            std::unique_ptr<engine3D::DynamicStorage> meshOnly;
            engine3D::DynamicStorage* storage = nullptr;
            int layer = ArchitectureScene::eLayerBatchableElements;
            if (slot >= 12 && slot < 19) {
                layer = ArchitectureScene::eLayerElements;
                meshOnly = std::make_unique<engine3D::DynamicStorage>();
                storage = meshOnly.get();
            } else {
                if (slot == 19) layer = ArchitectureScene::eLayerCotations;
                storage = renderable->createDynamicStorage();
            }
            storage->reset(GL_TRIANGLES, triangles.size(), true, false, false);
            storage->appendVertices(triangles);
            storage->computeFaceNormals();
            renderable->setVertexData(storage->createVertexData(false, true, true).release(), true);
            if (layer == ArchitectureScene::eLayerCotations) {
                renderable->setMaterial(dimension);
            } else {
                const bool blended = layer == ArchitectureScene::eLayerElements && slot % 3 == 0;
                renderable->setMaterial(materials[2 * m + (blended ? 1 : 0)]);
                renderable->addShadowLight(sun);
            }
            renderable->setRenderLayers(static_cast<std::uint16_t>(1u << layer));
            renderable->setScene(scene.get());
            items.push_back(std::move(renderable));
        }
    }
    ~BoxScene() {
        items.clear();
        assigner.reset();
        scene.reset();
    }

    static std::shared_ptr<Material> lit(const math::Vector4<float>& colour) {
        auto material = std::make_shared<Material>();
        material->setShaderProgram("auto 3D");
        material->setDiffuseColor(colour);
        material->setSunLightEnabled(1);
        return material;
    }

    engine3D::Camera camera; // at the origin, looking down −z
    std::unique_ptr<ArchitectureScene> scene;
    std::unique_ptr<engine3D::testing::FakeShadowMapAssigner> assigner;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::unique_ptr<Renderable>> items;
};

// Frames of `scene` timed in real time, with the draws and GL calls of one frame.
void measureFrames(benchmark::State& state, ArchitectureScene& scene) {
    const GLuint host = environment().context->framebuffer();
    for (int i = 0; i < 3; ++i) drawFrame(scene, host); // programs, buffers and pools made
    {
        CallCounter counter;
        drawFrame(scene, host);
        state.counters["draws"] = static_cast<double>(gDraws);
        state.counters["gl_calls"] = static_cast<double>(gCalls);
    }
    for (auto _ : state) drawFrame(scene, host);
    state.counters["batches"] = static_cast<double>(scene.getBatchRenderables(4).count());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

bool haveContext(benchmark::State& state) {
    if (environment().context) return true;
    state.SkipWithError("no headless OpenGL ES 3 context");
    return false;
}

// Writes the host framebuffer as "<VELMORA_FRAME_PICTURE>/<name>.png" when that is set.
void savePicture(const std::string& name) {
    const char* folder = std::getenv("VELMORA_FRAME_PICTURE");
    if (folder == nullptr) return;
    std::vector<std::uint8_t> rows;
    engine3D::RenderDriver::readPixels(0, 0, kWidth, kHeight, rows);
    const platform::PixelSource source{rows.data(), kWidth, kHeight, kWidth * 4,
                                       platform::ImageLayout::kRGBA};
    platform::ImageFile::saveImageToFile(source, platform::PixelRendering{kWidth, kHeight, 0.0f, {}},
                                         std::string(folder) + "/" + name + ".png", 100);
}

void BM_FrameGeneratedHouse(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseScene house(static_cast<int>(state.range(0)), state.range(1) != 0);
    measureFrames(state, *house.scene);
    state.counters["renderables"] = house.house->counts().renderables;
    savePicture("FrameGeneratedHouse-" + std::to_string(state.range(0)) + "-" +
                std::to_string(state.range(1)));
}
BENCHMARK(BM_FrameGeneratedHouse)
    ->ArgNames({"samples", "cel"})
    ->ArgsProduct({{0, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameGeneratedHouseModels(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseWithModels house(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (house.modelCount != bench::GeneratedHouse::kFurniture) {
        state.SkipWithError("a furniture model is missing: build the shipped data first");
        return;
    }
    measureFrames(state, *house.house.scene);
    state.counters["models"] = house.modelCount;
    state.counters["model_triangles"] = static_cast<double>(house.triangles);
    savePicture("FrameGeneratedHouseModels-" + std::to_string(state.range(0)) + "-" +
                std::to_string(state.range(1)));
}
BENCHMARK(BM_FrameGeneratedHouseModels)
    ->ArgNames({"samples", "cel"})
    ->ArgsProduct({{0, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FramePasses(benchmark::State& state) {
    if (!haveContext(state)) return;
    HouseScene house(static_cast<int>(state.range(0)), state.range(1) != 0);
    const GLuint host = environment().context->framebuffer();
    for (int i = 0; i < 3; ++i) drawFrame(*house.scene, host);
    PassTimer timer;
    for (auto _ : state) drawFrame(*house.scene, host);
    std::vector<std::pair<double, std::string>> ranked;
    const double frames = static_cast<double>(state.iterations());
    for (const auto& [name, seconds] : PassTimer::own) {
        state.counters["ms " + name] = seconds * 1000.0 / frames;
        ranked.emplace_back(seconds, name);
    }
    std::sort(ranked.rbegin(), ranked.rend());
    std::string label;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, ranked.size()); ++i)
        label += (i ? "; " : "") + ranked[i].second;
    state.SetLabel(label);
}
BENCHMARK(BM_FramePasses)
    ->ArgNames({"samples", "cel"})
    ->ArgsProduct({{0, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameRenderables(benchmark::State& state) {
    if (!haveContext(state)) return;
    BoxScene boxes(static_cast<int>(state.range(0)));
    measureFrames(state, *boxes.scene);
}
BENCHMARK(BM_FrameRenderables)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace frame_bench

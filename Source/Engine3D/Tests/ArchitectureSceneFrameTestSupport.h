#pragma once
// The tiny scene the frame tests draw on llvmpipe: a camera 8 m above the origin looking
// straight down, an 8 m green ground square (layer 1), a red 2 m box 1.5 m high standing on
// its centre (layer 4, batched), and a blue dimension band at half the box's height running
// along x through it (layer 8). The 64 × 64 host framebuffer shows the ground over its
// middle and the clear colour in its corners. Pixels are read back whole and addressed
// in GL's way, (0, 0) at the bottom left.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ArchitectureSceneTestSupport.h"
#include "CutGeometrySupport.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Quaternion.h"
#include "Math/Rect.h"
#include "Math/Transform3.h"
#include "Platform/ImageFile.h"

namespace engine3D::testing {

using Rgba = std::array<int, 4>;

// What an image holds at a pixel, judged by its dominant channel.
enum class Seen { eClear, eGround, eBox, eLine, eFarBox, eOther };

inline const char* nameOf(Seen seen) {
    switch (seen) {
    case Seen::eClear:
        return "clear colour";
    case Seen::eGround:
        return "ground";
    case Seen::eBox:
        return "box";
    case Seen::eLine:
        return "dimension line";
    case Seen::eFarBox:
        return "far box";
    default:
        return "something else";
    }
}

inline void PrintTo(Seen seen, std::ostream* out) {
    *out << nameOf(seen);
}

// A read-back of the bound framebuffer.
struct Picture {
    int width = 0;
    int height = 0;
    // Top row first, as read back and as written to files.
    std::vector<std::uint8_t> rows;

    static Picture read(int width, int height) {
        Picture picture{width, height, {}};
        RenderDriver::readPixels(0, 0, width, height, picture.rows);
        return picture;
    }
    // (x, y) with y up from the bottom row.
    Rgba at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rows[i], rows[i + 1], rows[i + 2], rows[i + 3]};
    }
    bool save(const std::string& path) const {
        const platform::PixelSource source{rows.data(), width, height, width * 4,
                                           platform::ImageLayout::kRGBA};
        return platform::ImageFile::saveImageToFile(source, platform::PixelRendering{width, height, 0.0f, {}},
                                                    path, 100);
    }
};

// Clear colour white; the ground green, the box red, the line blue, the far box yellow.
inline Seen classify(const Rgba& c) {
    const int r = c[0], g = c[1], b = c[2];
    if (r > 235 && g > 235 && b > 235) return Seen::eClear;
    if (r > 2 * g && r > 2 * b) return Seen::eBox;
    if (g > r + 40 && g > b + 40) return Seen::eGround;
    if (b > r + 60 && b > g + 60) return Seen::eLine;
    if (r > b + 60 && g > b + 60) return Seen::eFarBox;
    return Seen::eOther;
}

inline std::string describe(const Rgba& c) {
    return std::string(nameOf(classify(c))) + " (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) +
           ", " + std::to_string(c[2]) + ")";
}

class TinySceneGL : public ArchitectureSceneGL {
protected:
    static constexpr float kEyeHeight = 8.0f;
    static constexpr float kBoxHalf = 1.0f;
    static constexpr float kBoxHeight = 1.5f;

    void SetUp() override {
        ArchitectureSceneGL::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine->setFeatureFlags(RenderEngine::eFeatureLights);
        cameraNode = std::make_unique<SceneNode>("Camera");
        cameraNode->attachMovableObject(&camera);
        placeCamera({0.0f, 0.0f, kEyeHeight});
        camera.setAspect(1.0f);

        ground = addMesh(maskOf(Layer::eLayerGround), litMaterial({0.2f, 0.7f, 0.2f}),
                         quadAt(-4.0f, -4.0f, 4.0f, 4.0f, 0.0f), false);
        box = addMesh(maskOf(Layer::eLayerBatchableElements), litMaterial({0.9f, 0.15f, 0.1f}),
                      boxTriangles({-kBoxHalf, -kBoxHalf, 0.0f}, {kBoxHalf, kBoxHalf, kBoxHeight}), true);
        line = addMesh(maskOf(Layer::eLayerCotations), flatMaterial({0.1f, 0.2f, 0.95f, 1.0f}),
                       quadAt(-3.0f, -0.3f, 3.0f, 0.3f, kBoxHeight / 2.0f), true);
        host->editionModeState = 2;
    }
    void TearDown() override {
        renderables.clear();
        if (cameraNode) cameraNode->detachMovableObject(&camera);
        cameraNode.reset();
        ArchitectureSceneGL::TearDown();
    }

    // The sun casts shadows over `bounds` into the one shadow map the hand-out gives it.
    void enableShadows(const math::AABB3<float>& bounds) {
        enableSunShadows(bounds);
        engine->setFeatureFlags(RenderEngine::eFeatureShadows | RenderEngine::eFeatureLights);
    }

    void placeCamera(const Vec3& position) {
        math::Transform3<float> placement = cameraNode->transform.get();
        placement.position = position;
        cameraNode->transform.set(placement);
    }

    // A material of the lighting program, lit by the scene's sun; matt, so that no
    // highlight of the sun straight above whitens it.
    static std::shared_ptr<Material> litMaterial(const Vec3& colour) {
        auto material = std::make_shared<Material>();
        material->setShaderProgram("auto 3D");
        material->setDiffuseColor(colour);
        material->setSpecularColor({0.0f, 0.0f, 0.0f});
        material->setSunLightEnabled(1);
        return material;
    }
    // One flat colour, as dimensions are drawn.
    static std::shared_ptr<Material> flatMaterial(const math::Vector4<float>& colour) {
        auto material = std::make_shared<Material>();
        material->setShaderProgram("DiffuseColor");
        material->setDiffuseColor(colour);
        return material;
    }

    // Two triangles facing up over [x0, x1] × [y0, y1] at height z.
    static std::vector<Vec3> quadAt(float x0, float y0, float x1, float y1, float z) {
        return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
    }

    // A renderable of `triangles` (face normals) registered in the layers of `mask`. With
    // `batchable` it keeps its dynamic storage (so it is merged in batches and casts
    // shadows); otherwise it is a plain mesh.
    Renderable* addMesh(std::uint16_t mask, std::shared_ptr<Material> material,
                        const std::vector<Vec3>& triangles, bool batchable) {
        auto renderable = std::make_unique<Renderable>();
        std::unique_ptr<DynamicStorage> own;
        DynamicStorage* storage = nullptr;
        if (batchable) {
            storage = renderable->createDynamicStorage();
        } else {
            own = std::make_unique<DynamicStorage>();
            storage = own.get();
        }
        storage->reset(GL_TRIANGLES, triangles.size(), true, false, false);
        storage->appendVertices(triangles);
        storage->computeFaceNormals();
        renderable->setVertexData(storage->createVertexData(false, true, true).release(), true);
        renderable->setMaterial(std::move(material));
        renderable->setRenderLayers(mask);
        renderable->setScene(scene.get());
        renderables.push_back(std::move(renderable));
        return renderables.back().get();
    }

    // What the core bridge does every frame: the host's framebuffer bound and cleared
    // (black), then render and blit with the same rectangle.
    void frame(const math::Rect<int>& rect = {0, 0, kHostWidth, kHostHeight}) {
        clearHost();
        scene->render(rect);
        scene->blit(rect);
    }
    void clearHost() {
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
        glViewport(0, 0, kHostWidth, kHostHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    Picture picture() const { return Picture::read(kHostWidth, kHostHeight); }

    // The host pixel that shows ground point (x, y) at height z, for a full-view frame.
    static std::array<int, 2> pixelOf(float x, float y, float z = 0.0f) {
        const float half = (kEyeHeight - z) * 0.70020753f; // tan(35°)
        return {static_cast<int>((x / half + 1.0f) * kHostWidth / 2.0f),
                static_cast<int>((y / half + 1.0f) * kHostHeight / 2.0f)};
    }

    std::unique_ptr<SceneNode> cameraNode;
    std::vector<std::unique_ptr<Renderable>> renderables;
    Renderable* ground = nullptr;
    Renderable* box = nullptr;
    Renderable* line = nullptr;
};

// A rendered picture against a reference PNG under `folder` (Source/Engine3D/Tests/Golden/
// unless given): no channel may differ by more than `maxDifference` and the mean difference
// over all channels must stay under `meanDifference`. VELMORA_UPDATE_GOLDEN=1 writes the
// reference instead. A failing picture is written beside the test's temporary files for a
// look.
inline void
expectMatchesGolden(const Picture& picture, const std::string& name, int maxDifference, double meanDifference,
                    const std::filesystem::path& folder = std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                          "Source/Engine3D/Tests/Golden") {
    const std::filesystem::path golden = folder / (name + ".png");
    if (std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(picture.save(golden.string())) << golden;
        GTEST_SKIP() << "reference image written to " << golden;
    }
    int width = 0, height = 0, hasAlpha = 0;
    const std::unique_ptr<std::uint8_t[]> reference =
        platform::ImageFile::loadImage(golden.string(), {}, width, height, hasAlpha, false);
    ASSERT_NE(reference, nullptr) << golden;
    ASSERT_EQ(width, picture.width);
    ASSERT_EQ(height, picture.height);
    int largest = 0;
    double total = 0.0;
    for (std::size_t i = 0; i < picture.rows.size(); ++i) {
        if (i % 4 == 3) continue; // opaque everywhere
        const int difference = std::abs(static_cast<int>(picture.rows[i]) - static_cast<int>(reference[i]));
        largest = std::max(largest, difference);
        total += difference;
    }
    const double mean = total / (static_cast<double>(picture.rows.size()) * 0.75);
    if (largest > maxDifference || mean > meanDifference) {
        const std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / (name + ".png");
        picture.save(actual.string());
        ADD_FAILURE() << name << ": largest difference " << largest << ", mean " << mean
                      << "; picture written to " << actual;
    }
}

} // namespace engine3D::testing

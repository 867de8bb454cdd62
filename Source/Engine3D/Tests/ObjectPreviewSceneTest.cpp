// The object preview on headless GL (llvmpipe in CI), read back after two frames: the
// rectangle's grey background inside a transparent framebuffer, the model centred in it,
// the meshes it leaves out, an empty model box, models replaced and removed, the orbit
// under drags, the framing figures, an empty rectangle, the debug groups, the off-screen
// path (multisampling, a post-effect chain through the auxiliary pair, the copy without
// blitting) and one reference image of a shipped model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/PostEffect.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Scene/ObjectPreviewScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "GLTestSupport.h"
#include "MaterialTestSupport.h"
#include "MeshTestSupport.h"
#include "Platform/Image.h"
#include "Platform/ImageDecoder.h"
#include "Platform/ImageEncoder.h"

namespace {

using engine3D::ObjectPreviewScene;
using engine3D::RenderEngine;
using engine3D::testing::kHostHeight;
using engine3D::testing::kHostWidth;
using engine3D::testing::storedBox;
using engine3D::testing::storedMaterial;
using engine3D::testing::storedMesh;
using engine3D::testing::storedModel;
using Rect = math::Rect<int>;
using Vec3 = math::Vector3<float>;

// Comes from the build as a macro. SetUp hands the same folder to ResourceEnvironment, so absolute
// paths built here and paths relative to the resources name the same shipped data.
const std::string kData = VELMORA_DATA_DIR;
constexpr int kGrey = 245;
constexpr double kCentreTolerance = 4.0;

std::string shippedModel(const std::string& stem) {
    return kData + "/Database/Models/" + stem + ".mod";
}

// The host framebuffer read back; at() counts y from the bottom, as GL does.
struct Frame {
    // Four bytes a pixel, with the top row first.
    std::vector<uint8_t> rgba;

    const uint8_t* at(int x, int y) const {
        // Rows are stored from the top, so y has to be flipped: y = 0 reads row kHostHeight - 1,
        // the last one stored. The pointer is into rgba and lasts no longer than the frame does.
        return &rgba[(static_cast<std::size_t>(kHostHeight - 1 - y) * kHostWidth +
                      static_cast<std::size_t>(x)) *
                     4];
    }
    bool isBackground(int x, int y, int grey = kGrey) const {
        const uint8_t* p = at(x, y);
        // Each colour channel may be off by one from rounding, so 244 to 246 pass for 245; alpha
        // has to be exactly 255.
        return std::abs(p[0] - grey) <= 1 && std::abs(p[1] - grey) <= 1 && std::abs(p[2] - grey) <= 1 &&
               p[3] == 255;
    }
    // Far enough from the background to be the model.
    bool isModel(int x, int y, int grey = kGrey) const {
        const uint8_t* p = at(x, y);
        // The limit is on the sum of the three channels: (237, 237, 237) is 24 away from 245 and
        // does not count, (236, 237, 237) is 25 away and does. Some pixels are neither model nor
        // background: (240, 240, 240) is 15 away in sum but 5 off in each channel.
        return std::abs(p[0] - grey) + std::abs(p[1] - grey) + std::abs(p[2] - grey) > 24;
    }
    // The box of the model's pixels inside the rectangle: x0, y0, x1, y1 (inclusive); x0 > x1
    // when there are none.
    std::array<int, 4> modelBounds(const Rect& rect, int grey = kGrey) const {
        // Starts inside out, with the minimum past the far edges and the maximum at -1. The first
        // model pixel then replaces all four values, and with no such pixel x0 stays greater than
        // x1, which callers test before they use the box.
        std::array<int, 4> box{rect.x + rect.width, rect.y + rect.height, -1, -1};
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x)
                if (isModel(x, y, grey)) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
                }
        return box;
    }
};

// The far edges are excluded: {6, 10, 50, 44} holds x from 6 to 55 and y from 10 to 53.
bool inside(const Rect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// Every pixel outside the rectangle is transparent black and the rectangle's corners are
// the background; the model's pixels sit in the middle of the rectangle (the framing
// centres the mean of the projected box corners, not the box of the pixels: a few pixels
// apart under perspective).
void expectCentredModel(const Frame& frame, const Rect& rect, int grey = kGrey) {
    for (int y = 0; y < kHostHeight; ++y)
        for (int x = 0; x < kHostWidth; ++x)
            if (!inside(rect, x, y)) {
                const uint8_t* p = frame.at(x, y);
                // Stops at the first wrong pixel instead of reporting thousands. A fatal assertion
                // returns from this helper only, so the calling test goes on.
                ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0) << x << "," << y;
            }
    // The last column and row still inside, since x + width is already outside.
    const int right = rect.x + rect.width - 1;
    const int top = rect.y + rect.height - 1;
    for (const auto& [x, y] : {std::pair{rect.x, rect.y}, {right, rect.y}, {rect.x, top}, {right, top}})
        EXPECT_TRUE(frame.isBackground(x, y, grey)) << x << "," << y;
    const std::array<int, 4> box = frame.modelBounds(rect, grey);
    ASSERT_LE(box[0], box[2]) << "no model pixel";
    // The bounds are inclusive pixel indices, so the middle of the rectangle is at (width - 1) /
    // 2. For {6, 10, 50, 44} that is 6 + 24.5 = 30.5 across and 10 + 21.5 = 31.5 up.
    EXPECT_NEAR((box[0] + box[2]) / 2.0, rect.x + (rect.width - 1) / 2.0, kCentreTolerance);
    EXPECT_NEAR((box[1] + box[3]) / 2.0, rect.y + (rect.height - 1) / 2.0, kCentreTolerance);
    // Framed: the model fills a good part of the narrower side.
    EXPECT_GE(std::max(box[2] - box[0], box[3] - box[1]) + 1, std::min(rect.width, rect.height) / 2);
}

// The shipped data as the resource folder, an initialised render engine and the scene;
// a folder for the test's own models, whose material "Paint" is a plain red.
class ObjectPreviewSceneGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or a fatal failure in the base class returns from its SetUp only, so it has to be
        // asked for here. The members then stay null, which the resets in TearDown accept.
        if (IsSkipped() || HasFatalFailure()) return;
        // The order matters: the resource folder has to be in place before the engine starts, and
        // the engine before the scene is made.
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(kData);
        engine = std::make_unique<RenderEngine>();
        engine->initialize();
        scene = std::make_unique<ObjectPreviewScene>();
        folder = resources->isolated.root / "Models";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Taken down in reverse order and before the base class. Left to the destructors, these
        // objects would go only after GLTest::TearDown had run.
        scene.reset();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // Writes <stem>.mod of the meshes given, and its library with the red "Paint".
    std::string writeModel(const std::string& stem, const std::vector<proto::engine3D::Mesh>& meshes) {
        // The name has to match the material that box() gives its part. The library is written
        // beside the model under the same stem, so a test that copies a model copies both files.
        proto::engine3D::Material paint = storedMaterial("Paint");
        engine3D::testing::setDiffuse(paint, 0.8f, 0.1f, 0.1f);
        engine3D::testing::writeLibrary(folder + "/" + stem + ".matl", stem, {paint});
        engine3D::testing::writeModel(folder + "/" + stem + ".mod", storedModel(meshes));
        return folder + "/" + stem + ".mod";
    }
    static proto::engine3D::Mesh box(const std::string& name, const Vec3& min, const Vec3& max) {
        // One part, always called "part": the renderable made from mesh "body" is therefore named
        // "body_part", which the tests look up.
        return storedMesh(name, {storedBox("part", "Paint", min, max)});
    }

    // Renders `frames` frames into the host framebuffer and reads it back.
    Frame draw(const Rect& rect, int frames = 2) {
        // The scene draws into whatever framebuffer is bound, so the host's is bound first. It is
        // not bound again between frames or before the read, so the second frame and readPixels
        // depend on render() leaving it bound.
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
        for (int i = 0; i < frames; ++i) scene->render(rect);
        // GL keeps an error until it is asked for, so one raised before this call, while loading
        // the model for instance, is reported here too.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Frame frame;
        engine3D::RenderDriver::readPixels(0, 0, kHostWidth, kHostHeight, frame.rgba);
        return frame;
    }
    void fillHost(float r, float g, float b, float a) {
        // Leaves the host framebuffer bound, which the empty rectangle test relies on when it
        // renders and reads back without draw().
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool cameraIsFinite() {
        const Vec3 p = scene->getCameraNode().worldTransform.get().position;
        // isfinite is false for infinities as well as NaN, so one bad component is enough to fail.
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }

    engine3D::testing::FakeProjectFolders projectFolders;
    // These three are made in SetUp in the order they are declared and are null if it returned
    // early.
    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<RenderEngine> engine;
    std::unique_ptr<ObjectPreviewScene> scene;
    std::string folder;
};

TEST_F(ObjectPreviewSceneGL, DrawsTheModelCentredOnGreyInsideATransparentFramebuffer) {
    // Opaque red everywhere: unless the scene clears outside its rectangle, the red stays there
    // and fails the check for transparent black.
    fillHost(1.0f, 0.0f, 0.0f, 1.0f);
    scene->setModel(shippedModel("chaise_001_preview"), false, nullptr);
    ASSERT_FALSE(scene->getMeshes().empty());
    // The model is set once, so each rectangle needs its own framing. The second covers the whole
    // framebuffer and has no outside to check, but what it draws everywhere must be gone from
    // around the third, a tall one.
    for (const Rect& rect : {Rect{6, 10, 50, 44}, Rect{0, 0, kHostWidth, kHostHeight}, Rect{20, 4, 30, 56}}) {
        SCOPED_TRACE(::testing::Message()
                     << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height);
        expectCentredModel(draw(rect), rect);
    }
}

TEST_F(ObjectPreviewSceneGL, LeavesOutBooleanVolumesAndPlanSymbols) {
    // The body in the middle; each left-out kind far to one side, where drawing or
    // framing it would show.
    const std::string path = writeModel(
        "kinds", {box("body", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}), box("b_o", {3, 3, 0}, {4, 4, 1}),
                  box("topview_body", {-4, 3, 0}, {-3, 4, 0.1f}),
                  box("baytopview_door", {3, -4, 0}, {4, -3, 0.1f}), box("b_roof", {0, 0, 5}, {1, 1, 6})});
    scene->setModel(path, false, nullptr);
    // Five meshes of one part each: the left-out ones get renderables too, but these never join
    // the scene.
    ASSERT_EQ(scene->getModelRenderables().size(), 5u);
    ASSERT_EQ(scene->getRenderables().count(), 1u);
    EXPECT_EQ(*scene->getRenderables()[0]->getName(), "body_part");
    // Comparing two conditions checks both directions: the body has a scene and each of the others
    // has none.
    for (const auto& renderable : scene->getModelRenderables())
        EXPECT_EQ(renderable->getScene() != nullptr, *renderable->getName() == "body_part")
            << *renderable->getName();
    // Only the body counts towards the box. With "b_roof" in it, for instance, the top would be at
    // z = 6 instead of 1.
    EXPECT_EQ(scene->getModelBox(), math::AABB3<float>({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}));
    const Rect rect{4, 4, 56, 56};
    expectCentredModel(draw(rect), rect);

    // A mesh the caller hides is made and framed, but not drawn.
    std::filesystem::copy_file(folder + "/kinds.matl", folder + "/kinds_hidden.matl");
    // Setting a path that is already shown does nothing, so the hiding function would not be
    // looked at. The copy is the same model under a new path.
    std::filesystem::copy_file(path, folder + "/kinds_hidden.mod");
    scene->setModel(folder + "/kinds_hidden.mod", false,
                    [](const engine3D::Mesh* mesh) { return mesh->getName() == "body"; });
    EXPECT_TRUE(scene->getRenderables().empty());
    // The body is the first mesh written, so its renderable is in front. Unlike a left-out mesh, a
    // hidden one still counts towards the model box below.
    EXPECT_FALSE(scene->getModelRenderables().front()->isEnabled());
    EXPECT_EQ(scene->getModelBox(), math::AABB3<float>({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}));
}

TEST_F(ObjectPreviewSceneGL, AModelOfLeftOutMeshesDrawsTheBackgroundAndKeepsTheCamera) {
    const std::string path = writeModel(
        "only_symbols", {box("b_o", {3, 3, 0}, {4, 4, 1}), box("topview_x", {-4, 3, 0}, {-3, 4, 0.1f})});
    scene->setModel(path, false, nullptr);
    EXPECT_TRUE(scene->getRenderables().empty());
    // Renderables are made for these meshes, but none adds to the box, so there is nothing to
    // frame.
    EXPECT_TRUE(scene->getModelBox().isEmpty());
    const Rect rect{8, 8, 48, 48};
    const Frame frame = draw(rect);
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            ASSERT_TRUE(frame.isBackground(x, y)) << x << "," << y;
    EXPECT_TRUE(cameraIsFinite());
    // 4 is the distance of a scene that has not framed a model yet; an empty box must not replace
    // it.
    EXPECT_FLOAT_EQ(scene->getDistance(), 4.0f);

    // The next model is framed as if nothing had been shown before.
    scene->setModel(shippedModel("chaise_001_preview"), false, nullptr);
    expectCentredModel(draw(rect), rect);
}

TEST_F(ObjectPreviewSceneGL, ReplacesAndRemovesTheModel) {
    const std::string path = shippedModel("chaise_001_preview");
    scene->setModel(path, false, nullptr);
    // Kept only to compare addresses: the same pointers after the second setModel show that
    // nothing was rebuilt.
    const std::vector<engine3D::Renderable*> made = [&] {
        std::vector<engine3D::Renderable*> out;
        for (const auto& renderable : scene->getModelRenderables()) out.push_back(renderable.get());
        return out;
    }();
    scene->pointerPressed(1, 1, 0, {10, 10});
    // 30 px right and 20 px down at 90 px per radian: the yaw goes from 0.314 to -0.019, wrapped
    // to 6.264, and the pitch from 0.393 to 0.615. A reset to the defaults would therefore show.
    scene->pointerDragged(1, 1, 0, {40, 30});
    const float yaw = scene->getYaw();
    const float pitch = scene->getPitch();

    // The same path: not even the orbit changes.
    scene->setModel(path, false, nullptr);
    ASSERT_EQ(scene->getModelRenderables().size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(scene->getModelRenderables()[i].get(), made[i]);
    // Compared exactly, since values nobody touched have no rounding to allow for.
    EXPECT_EQ(scene->getYaw(), yaw);
    EXPECT_EQ(scene->getPitch(), pitch);

    // Another path resets the orbit, from below when asked.
    scene->setModel(shippedModel("cube_001_preview"), true, nullptr);
    // The yaw goes back to the default π/10, while the second argument, true, makes the pitch -π/4
    // instead of π/8.
    EXPECT_FLOAT_EQ(scene->getYaw(), 0.31415927f);
    EXPECT_FLOAT_EQ(scene->getPitch(), -0.7853982f);

    // An empty path leaves the background alone.
    scene->setModel("", false, nullptr);
    EXPECT_TRUE(scene->getModelRenderables().empty());
    EXPECT_TRUE(scene->getRenderables().empty());
    // The list gives up its storage as well; merely clearing it would leave the capacity.
    EXPECT_EQ(scene->getRenderables().capacity(), 0u);
    EXPECT_TRUE(scene->getMeshes().empty());
    EXPECT_TRUE(scene->getModelBox().isEmpty());
    const Rect rect{8, 8, 48, 48};
    const Frame frame = draw(rect);
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            ASSERT_TRUE(frame.isBackground(x, y)) << x << "," << y;
}

TEST_F(ObjectPreviewSceneGL, TurnsTheModelWithDragsKeepingWhatCrossesTheWrap) {
    constexpr float kTwoPi = 6.2831855f;
    // dx and dy are moves from the previous step, while yaw and pitch are the totals expected
    // after it. At 90 px per radian, the step across 0 takes 1.314 - 2 = -0.686 to 5.597, and the
    // next adds 4 to reach 9.597, which wraps to 3.314. The pitch does not wrap but stops 0.1
    // short of π/2 either way, at ±1.4708.
    struct Step {
        const char* what;
        int dx, dy;
        // A mask in which 1 is the first button. The step with 2 turns nothing but must still move
        // the remembered position: the next one expects 45 px, 0.5 rad, where a stale position
        // would give 95 px and turn the yaw too.
        int buttons;
        float yaw, pitch;
    };
    // From the default orbit: yaw π/10, pitch π/8.
    const Step steps[] = {
        {"180 px left turns the yaw up by 2 rad", -180, 0, 1, 0.31415927f + 2.0f, 0.3926991f},
        {"90 px right turns it down by 1 rad", 90, 0, 1, 1.31415927f, 0.3926991f},
        {"a step across 0 keeps its remainder", 180, 0, 1, 1.31415927f - 2.0f + kTwoPi, 0.3926991f},
        {"a step across 2π keeps its remainder", -360, 0, 1, 1.31415927f - 2.0f + 4.0f, 0.3926991f},
        {"without the first button nothing turns", 50, 50, 2, 1.31415927f + 2.0f, 0.3926991f},
        {"45 px down raises the pitch by 0.5 rad", 0, 45, 1, 1.31415927f + 2.0f, 0.8926991f},
        {"far down stops the pitch", 0, 900, 1, 1.31415927f + 2.0f, 1.4707963f},
        {"far up stops it the other way", 0, -2000, 1, 1.31415927f + 2.0f, -1.4707963f},
    };
    scene->setModel(shippedModel("cube_001_preview"), false, nullptr);
    math::Vector2<int> position{100, 100};
    // Gives the first drag the position it is measured from.
    scene->pointerPressed(1, 1, 0, position);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Positions add up and leave any view, starting with 100 - 180 = -80; only their
        // differences matter.
        position = {position.x + step.dx, position.y + step.dy};
        scene->pointerDragged(1, step.buttons, 0, position);
        EXPECT_NEAR(scene->getYaw(), step.yaw, 1e-5f);
        // The yaw is kept from 0 up to but not including 2π.
        EXPECT_GE(scene->getYaw(), 0.0f);
        EXPECT_LT(scene->getYaw(), kTwoPi);
        EXPECT_NEAR(scene->getPitch(), step.pitch, 1e-5f);
    }
    // The next frame looks from the new direction.
    draw({0, 0, 32, 32}, 1);
    const float yaw = scene->getYaw();
    const float pitch = scene->getPitch();
    const Vec3 direction = scene->getOrbitDirection();
    // The direction points from the model to the eye, with z up: yaw 0 and pitch 0 give (0, -1,
    // 0). Here the pitch is at its lower stop, so z is about -0.995 and the eye is almost straight
    // below.
    EXPECT_NEAR(direction.x, std::cos(pitch) * std::sin(yaw), 1e-5f);
    EXPECT_NEAR(direction.y, -std::cos(pitch) * std::cos(yaw), 1e-5f);
    EXPECT_NEAR(direction.z, std::sin(pitch), 1e-5f);
}

TEST_F(ObjectPreviewSceneGL, FramesTheBoxDiagonalInTheNarrowerFieldOfView) {
    // A cube's diagonal is its side times √3, so half the diagonal is exactly 1 and the distances
    // below are simply 1 / tan(half the field of view).
    const float side = 2.0f / std::sqrt(3.0f); // diagonal 2
    const std::string path = writeModel("diagonal_two", {box("body", {0, 0, 0}, {side, side, side})});
    scene->setModel(path, false, nullptr);
    struct Case {
        const char* view;
        Rect rect;
        float distance;
    };
    // The vertical field is 0.698 rad, 40 degrees: 1 / tan(20°) = 2.7475 for the square and the
    // landscape view, whose height is the narrower side. A portrait view scales the angle itself
    // by the aspect, not its tangent: 40 · 0.5 = 20 degrees, and 1 / tan(10°) = 5.671.
    const float portrait = 1.0f / std::tan(0.6981317f * 0.5f / 2.0f);
    for (const Case& c :
         {Case{"square", {0, 0, 64, 64}, 2.7474774f}, Case{"landscape", {0, 0, 64, 32}, 2.7474774f},
          Case{"portrait", {0, 0, 32, 64}, portrait}}) {
        SCOPED_TRACE(c.view);
        draw(c.rect, 1);
        EXPECT_NEAR(scene->getDistance(), c.distance, 1e-3f);
        // The attenuation follows the distance between 1.86 and 11.35 and stays constant beyond
        // either end. For the square view t = (2.7475 - 1.86) / 9.49 = 0.0935, so x = 0.5 - 0.47 ·
        // 0.0935 = 0.456.
        const float t = std::clamp((c.distance - 1.86f) / 9.49f, 0.0f, 1.0f);
        const Vec3& attenuation = scene->getLight().attenuation;
        EXPECT_NEAR(attenuation.x, 0.5f - 0.47f * t, 1e-4f);
        EXPECT_NEAR(attenuation.y, 0.02f + 0.04f * t, 1e-4f);
        EXPECT_NEAR(attenuation.z, 0.005f - 0.004f * t, 1e-4f);
        // The camera looks along the orbit direction, at a point close to the box centre.
        const Vec3 eye = scene->getCameraNode().worldTransform.get().position;
        const Vec3 view = scene->getCamera().getDirection();
        const Vec3 orbit = scene->getOrbitDirection();
        // The view runs from the eye to the model and the orbit direction the other way, so the
        // two cancel out.
        EXPECT_NEAR((view + orbit).length(), 0.0f, 1e-4f);
        const Vec3 centre{side / 2, side / 2, side / 2};
        const Vec3 toCentre = centre - eye;
        // How far the box centre lies off the line of sight: the part of toCentre along the unit
        // vector view is taken away and the rest measured. It need not be zero, because the
        // framing centres the mean of the projected corners.
        const float missed = (toCentre - view * toCentre.dot(view)).length();
        EXPECT_LT(missed, 0.1f);
    }
    // The square view's figures, as a designer would check them.
    draw({0, 0, 64, 64}, 1);
    // The last case was the portrait view, so the distance also has to come back from 5.671.
    EXPECT_NEAR(scene->getDistance(), 2.7475f, 1e-4f);
    EXPECT_NEAR(scene->getLight().attenuation.x, 0.4560f, 1e-4f);
    EXPECT_NEAR(scene->getLight().attenuation.y, 0.0237f, 1e-4f);
    EXPECT_NEAR(scene->getLight().attenuation.z, 0.0046f, 1e-4f);
}

TEST_F(ObjectPreviewSceneGL, AnEmptyRectangleDrawsNothingAndChangesNoState) {
    scene->setModel(shippedModel("cube_001_preview"), false, nullptr);
    for (const Rect& rect : {Rect{4, 4, 0, 32}, Rect{4, 4, 32, 0}}) {
        fillHost(0.2f, 0.4f, 0.6f, 1.0f);
        // Made after fillHost, whose own GL calls would otherwise be counted.
        engine3D::testing::GLCallCounter counter;
        scene->render(rect);
        EXPECT_EQ(counter.total(), 0);
        Frame frame;
        engine3D::RenderDriver::readPixels(0, 0, kHostWidth, kHostHeight, frame.rgba);
        // The blue of the fill, 0.6 · 255 = 153, is still there.
        EXPECT_EQ(frame.at(20, 20)[2], 153);
        // Still the starting distance, although a model with a box to frame is set.
        EXPECT_EQ(scene->getDistance(), 4.0f) << "not even the framing runs";
    }
}

TEST_F(ObjectPreviewSceneGL, DrawsStraightIntoTheCallersFramebufferByDefault) {
    scene->setModel(shippedModel("cube_001_preview"), false, nullptr);
    scene->setSSAOEnabled(true); // supported nowhere: still no buffers of its own
    glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
    engine3D::testing::GLCallCounter counter;
    scene->render({0, 0, 64, 64});
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), context->framebuffer());
    // The whole list is compared, so a group for resolving or for post-effects would fail it.
    // Three pops below close the three groups.
    EXPECT_EQ(counter.counts().markers,
              (std::vector<std::string>{"ObjectPreviewScene::render", "Main viewport", "Elements"}));
    EXPECT_EQ(counter.counts().pops, 3);
    EXPECT_GT(counter.counts().draws, 0);
    // The state left behind: depth test and blending on, replacing blend, unit 0.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
}

// A two-pass effect through the auxiliary pair: pass 0 writes the inverted image into an
// auxiliary texture, pass 1 copies it back into the colour pair. Read the wrong texture in
// either pass and the picture comes out uninverted or empty.
class InvertThroughAuxiliary : public engine3D::PostEffect {
public:
    InvertThroughAuxiliary() {
        engine3D::ShaderProgramManager& programs = engine3D::ShaderProgramManager::getInstance();
        // getProgram takes the shader text itself, loadProgram below paths within the resources.
        // The shader inverts the colours but keeps alpha, so grey 245 becomes 10 and stays opaque,
        // as isBackground demands.
        mInvert = programs.getProgram(velmora_test::readFile(kData + "/Shader/DiffuseTextureDirect.vsh"),
                                      R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture0;
in highp vec2 v_texCoord0;
out vec4 fragColor;
void main() {
    vec4 c = texture(u_texture0, v_texCoord0);
    fragColor = vec4(1.0 - c.rgb, c.a);
}
)",
                                      false, "PreviewTestInvert");
        mCopy = programs.loadProgram("Shader/DiffuseTextureDirect.vsh", "Shader/DiffuseTexture.fsh");
    }
    // One release for each program obtained in the constructor.
    ~InvertThroughAuxiliary() override {
        engine3D::ShaderProgramManager::getInstance().release(mInvert);
        engine3D::ShaderProgramManager::getInstance().release(mCopy);
    }

    void resize(int32_t width, int32_t height, int32_t samples) override {
        // Recorded only; the test compares the last entry with the size and sample count it
        // expects.
        sizes.push_back({width, height, samples});
    }
    void applyPrepass(int32_t) override {}
    void apply(uint32_t colorTexture, uint32_t, uint32_t, uint32_t auxTexture, int32_t pass,
               int32_t) override {
        // Chooses the program and its input for the pass and issues no draw call itself.
        engine3D::ShaderProgram* program = pass == 0 ? mInvert : mCopy;
        program->use();
        bindInput(0, pass == 0 ? colorTexture : auxTexture,
                  program->getUniformLocation(engine3D::eAutoUniformTexture0));
        ++applied;
    }
    bool isSupported() const override { return true; }
    int32_t getEffectId() const override { return 0; }
    bool isReady() const override { return true; }
    int32_t getPassCount() const override { return 2; }
    bool needsObjectIds() const override { return false; }
    // Has to agree with apply(): pass 0 writes the texture that pass 1 reads.
    bool writesToAuxiliary(int32_t pass) const override { return pass == 0; }
    std::string getName() const override { return "InvertThroughAuxiliary"; }

    std::vector<std::array<int32_t, 3>> sizes;
    int applied = 0;

private:
    engine3D::ShaderProgram* mInvert = nullptr;
    engine3D::ShaderProgram* mCopy = nullptr;
};

TEST_F(ObjectPreviewSceneGL, DrawsOffScreenWithMultisamplingAndPostEffects) {
    struct Case {
        const char* what;
        // 0 means no multisampling.
        int samples;
        bool effect;
        bool blit;
    };
    const Case cases[] = {
        {"multisampled, blitted", 4, false, true},
        {"post effect, blitted", 0, true, true},
        {"post effect, copied without blitting", 0, true, false},
        {"multisampled and resolved for a post effect", 4, true, true},
    };
    const Rect rect{8, 6, 48, 52};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before initialize() and before the new scene is made, so that both meet the driver
        // without blitting. The override is cleared at the end of each case, and the case after
        // this one initialises the driver again with blitting back.
        if (!c.blit)
            engine3D::RenderDriver::setCapabilityOverride(engine3D::RenderDriver::eFramebufferBlit, false);
        engine3D::RenderDriver::initialize();
        // A new scene for each case, so that neither samples nor effects carry over.
        scene = std::make_unique<ObjectPreviewScene>();
        InvertThroughAuxiliary effect;
        // The scene gets the address of a local object, which it must not outlive.
        if (c.effect) scene->addPostEffect(&effect);
        scene->setMSAASamples(c.samples);
        scene->setModel(shippedModel("chaise_001_preview"), false, nullptr);

        // The caller's framebuffer outside the rectangle is left as it was.
        fillHost(1.0f, 0.0f, 0.0f, 1.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
        engine3D::testing::GLCallCounter counter;
        const Frame frame = draw(rect);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), context->framebuffer());
        // (2, 2) lies outside {8, 6, 48, 52}. The red must survive here, whereas drawing straight
        // into the framebuffer clears the outside to transparent black.
        const uint8_t* outside = frame.at(2, 2);
        EXPECT_EQ(outside[0], 255);
        EXPECT_EQ(outside[1], 0);
        // One inversion turns 245 into 10, so a picture that was never inverted, or inverted
        // twice, fails at the corners.
        const int grey = c.effect ? 255 - kGrey : kGrey;
        const std::array<int, 4> box = frame.modelBounds(rect, grey);
        ASSERT_LE(box[0], box[2]) << "no model pixel";
        EXPECT_NEAR((box[0] + box[2]) / 2.0, rect.x + (rect.width - 1) / 2.0, kCentreTolerance);
        EXPECT_NEAR((box[1] + box[3]) / 2.0, rect.y + (rect.height - 1) / 2.0, kCentreTolerance);
        for (const auto& [x, y] :
             {std::pair{rect.x, rect.y}, {rect.x + rect.width - 1, rect.y + rect.height - 1}})
            EXPECT_TRUE(frame.isBackground(x, y, grey)) << x << "," << y;
        if (c.effect) {
            // Two passes in each of the two frames that draw() renders.
            EXPECT_EQ(effect.applied, 4);
            const int32_t samples = c.samples;
            // The buffers reach from the framebuffer's origin to the far corner of the rectangle:
            // 8 + 48 = 56 by 6 + 52 = 58, not 48 × 52.
            EXPECT_EQ(effect.sizes.back(),
                      (std::array<int32_t, 3>{rect.x + rect.width, rect.y + rect.height, samples}));
            // Searched for rather than compared as a list, since the counter holds the groups of
            // both frames.
            EXPECT_NE(std::find(counter.counts().markers.begin(), counter.counts().markers.end(),
                                "Applying post-effects"),
                      counter.counts().markers.end());
        }
        if (c.samples && c.effect) {
            EXPECT_NE(std::find(counter.counts().markers.begin(), counter.counts().markers.end(),
                                "Resolving MSAA before post-effects"),
                      counter.counts().markers.end());
        }
        // The scene is a member of the fixture and would outlive the effect, which is destroyed at
        // the end of this pass of the loop.
        scene.reset();
        engine3D::RenderDriver::clearCapabilityOverride();
    }
}

TEST_F(ObjectPreviewSceneGL, MatchesItsReferenceImage) {
    scene->setModel(shippedModel("chaise_001_preview"), false, nullptr);
    const Frame frame = draw({0, 0, kHostWidth, kHostHeight});
    platform::Image image(kHostWidth, kHostHeight, platform::ImageLayout::kRGBA,
                          platform::Image::kUninitialised);
    // Fills the uninitialised image in one run, with the top row first as in the frame.
    std::copy(frame.rgba.begin(), frame.rgba.end(), image.data());

    const std::filesystem::path golden =
        std::filesystem::path(VELMORA_SOURCE_DIR) / "Source/Engine3D/Tests/Golden/ObjectPreviewChair.png";
    std::vector<std::uint8_t> encoded;
    // Encoded before anything is compared, because both the update and the picture saved on
    // failure need it.
    ASSERT_TRUE(platform::ImageEncoder::encodePng(image, encoded));
    // Any value counts, even an empty one. The test then writes the reference into the source tree
    // and skips, so that it does not pass by comparing the picture with itself.
    if (std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.data()),
                   static_cast<std::streamsize>(encoded.size()));
        GTEST_SKIP() << "reference image written to " << golden;
    }
    std::ifstream file(golden, std::ios::binary);
    ASSERT_TRUE(file) << golden;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const platform::Image reference = platform::ImageDecoder::decodeRGBA(bytes.data(), bytes.size());
    // Fatal, because the loops below index the reference's rows with the host's size.
    ASSERT_EQ(reference.width(), kHostWidth);
    ASSERT_EQ(reference.height(), kHostHeight);

    int differing = 0;
    double total = 0.0;
    for (int y = 0; y < kHostHeight; ++y) {
        // x counts channels, not pixels, so alpha is compared as well.
        for (int x = 0; x < 4 * kHostWidth; ++x) {
            const int difference = std::abs(static_cast<int>(image.row(y)[x]) - reference.row(y)[x]);
            total += difference;
            // Two limits work together. This count catches strong differences in a few places; the
            // mean catches a slight shift of the whole picture: every channel off by 2 counts
            // nothing here but gives a mean of 2, above 1.5.
            if (difference > 32) ++differing;
        }
    }
    const double mean = total / (4.0 * kHostWidth * kHostHeight);
    const std::filesystem::path actual =
        std::filesystem::path(::testing::TempDir()) / "ObjectPreviewChair.png";
    // The same limits as in the two expectations below. They have to change together, or a failure
    // names a picture that was not written. The count is of channels but its limit is a hundredth
    // of the pixels: 64 × 64 would allow 40 of 16384 channels.
    if (differing > kHostWidth * kHostHeight / 100 || mean > 1.5)
        std::ofstream(actual, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.data()),
                   static_cast<std::streamsize>(encoded.size()));
    EXPECT_LE(differing, kHostWidth * kHostHeight / 100)
        << "channels more than 32 apart; picture: " << actual;
    EXPECT_LE(mean, 1.5) << "picture: " << actual;
}

} // namespace

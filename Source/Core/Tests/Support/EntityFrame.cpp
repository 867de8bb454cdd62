/*
 * Draws an architecture scene, without scene manager or tools, into an offscreen framebuffer and
 * compares the picture with a stored one. SetUp makes the engine, scene, host, camera and
 * framebuffer; a test then fills the scene, places the camera, calls draw and passes the picture
 * on. Both camera helpers replace frustum and placement together, so the last one called decides
 * the view.
 */
#include "Core/Tests/Support/EntityFrame.h"

#include <GLES3/gl3.h>

#include <filesystem>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Rect.h"
#include "Math/Transform3.h"

namespace velmora_test {

void EntityFrame::SetUp() {
    GLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
    engine = std::make_unique<engine3D::RenderEngine>();
    engine->initialize();
    engine->setFeatureFlags(0);
    scene = std::make_unique<engine3D::ArchitectureScene>();
    host = std::make_unique<FakeEditorHost>(scene.get());
    camera = std::make_unique<engine3D::Camera>();
    cameraNode = std::make_unique<engine3D::SceneNode>("Camera");
    cameraNode->attachMovableObject(camera.get());
    scene->setCamera(camera.get());
    // A starting view, so a test that places no camera can still draw.
    usePlanCamera(32.0f);

    glGenFramebuffers(1, &mFramebuffer);
    glGenRenderbuffers(1, &mColour);
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    // Depth and stencil share one renderbuffer, attached below at the combined point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    // A fatal failure here keeps the test body from running, but TearDown still runs and frees the
    // buffers.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
}

void EntityFrame::TearDown() {
    // Zero when SetUp returned early; no GL call is made then.
    if (mFramebuffer != 0) {
        // Deleting a bound framebuffer makes GL fall back to binding 0, which need not be the
        // context's own, so that one is bound first.
        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
        glDeleteFramebuffers(1, &mFramebuffer);
        glDeleteRenderbuffers(1, &mColour);
        glDeleteRenderbuffers(1, &mDepth);
        mFramebuffer = mColour = mDepth = 0;
    }
    if (cameraNode) cameraNode->detachMovableObject(camera.get());
    cameraNode.reset();
    camera.reset();
    // The host was given a raw pointer to the scene, so it goes first.
    host.reset();
    scene.reset();
    engine.reset();
    resources.reset();
    GLTest::TearDown();
}

// The far plane is twice the height, so the view reaches as far below altitude 0 as the camera
// stands above it: from 10 m, down to −10 m. The height must exceed 0.05 for far to pass near.
void EntityFrame::usePlanCamera(float pixelsPerMetre, float centreX, float centreY, float height) {
    camera->setFrustum(engine3D::Frustum::orthographic(1.0f, static_cast<float>(kSize) / pixelsPerMetre, 1.0f,
                                                       0.1f, 2.0f * height));
    // Unturned, the camera looks down its node's −z: straight down, +y up in the picture.
    math::Transform3<float> placement;
    placement.position = {centreX, centreY, height};
    cameraNode->transform.set(placement);
}

void EntityFrame::usePerspectiveCamera(const math::Vector3<float>& eye, const math::Vector3<float>& target) {
    camera->setFrustum(engine3D::Frustum(1.0471976f, 1.0f, 0.1f, 150.0f));
    math::Transform3<float> placement;
    placement.lookAt(eye, target, {0.0f, 0.0f, 1.0f});
    cameraNode->transform.set(placement);
}

engine3D::testing::Picture EntityFrame::draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, kSize, kSize);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The framebuffer keeps its content between calls, so a second draw in one test would
    // otherwise start from the first picture's colour, depth and stencil.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const math::Rect<int> rect{0, 0, kSize, kSize};
    scene->render(rect);
    scene->blit(rect);
    // Rendering may leave another framebuffer bound, and the pixels are read from the bound one.
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    return engine3D::testing::Picture::read(kSize, kSize);
}

void EntityFrame::expectMatchesGolden(const engine3D::testing::Picture& picture, const std::string& name,
                                      int maxDifference, double meanDifference) {
    // The pictures are found by name in the source tree, not beside the test binary.
    engine3D::testing::expectMatchesGolden(picture, name, maxDifference, meanDifference,
                                           std::filesystem::path(VELMORA_SOURCE_DIR) /
                                               "Source/Core/Entities/Tests/Golden");
}

// Changes the material itself, so whatever shares it takes the colour too.
void EntityFrame::paintFlat(engine3D::Material& material, const math::Vector4<float>& rgba) {
    material.setShaderProgram("DiffuseColor");
    material.setDiffuseColor(rgba);
}

} // namespace velmora_test

#pragma once
// A GL fixture that draws entities as the editor shows them: the headless context (the
// test fails, not skips, where VELMORA_REQUIRE_GL=1), an initialised render engine over
// the shipped shaders, the application fake (which serves the engine and the model too)
// holding an architecture scene, and a 256 × 256 framebuffer of its own that each frame
// renders and blits into and is read back from.
//
// Cameras: the plan camera looks straight down (the plan is this engine's top view),
// orthographic, at a stated number of pixels per metre, +x to the right and +y up in the
// picture; the perspective camera looks from an eye at a target. Pictures are addressed in
// GL's way, (0, 0) at the bottom left. Reference pictures live in
// Source/Core/Entities/Tests/Golden/.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Tests/Support/FakeEditorHost.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace engine3D {
class ArchitectureScene;
class Camera;
class Material;
class RenderEngine;
class SceneNode;
} // namespace engine3D

namespace velmora_test {

class EntityFrame : public engine3D::testing::GLTest {
protected:
    static constexpr int kSize = 256;

    void SetUp() override;
    void TearDown() override;

    // Orthographic, looking down from `height` above (centreX, centreY).
    void usePlanCamera(float pixelsPerMetre, float centreX = 0.0f, float centreY = 0.0f,
                       float height = 50.0f);
    // 60 degrees vertical field of view, +z up.
    void usePerspectiveCamera(const math::Vector3<float>& eye, const math::Vector3<float>& target);

    // One frame as the editor draws it: the framebuffer cleared black, the scene rendered
    // and blitted into it, then read back.
    engine3D::testing::Picture draw();
    // Against Source/Core/Entities/Tests/Golden/<name>.png (see expectMatchesGolden).
    static void expectMatchesGolden(const engine3D::testing::Picture& picture, const std::string& name,
                                    int maxDifference, double meanDifference);

    // Gives `material` the flat-colour program and the colour.
    static void paintFlat(engine3D::Material& material, const math::Vector4<float>& rgba);

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<engine3D::RenderEngine> engine;
    std::unique_ptr<FakeEditorHost> host;
    std::unique_ptr<engine3D::ArchitectureScene> scene;
    std::unique_ptr<engine3D::Camera> camera;
    std::unique_ptr<engine3D::SceneNode> cameraNode;

private:
    std::uint32_t mFramebuffer = 0;
    std::uint32_t mColour = 0;
    std::uint32_t mDepth = 0;
};

} // namespace velmora_test

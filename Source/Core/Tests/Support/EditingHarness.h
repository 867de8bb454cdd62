#pragma once
// The editor as the editing tests drive it: the headless GL context (the test fails, not
// skips, where VELMORA_REQUIRE_GL=1), the render engine over the shipped data, the
// application, tools and camera-manager fakes, a real scene manager (its camera manager is
// the fake, made through the factory) with one site of one storey, and a 1000 × 1000 pixel
// render target with the same viewport at pixel ratio 1.
//
// Views: in the plan view (mode 0) the camera is orthographic at (0, 0, 50) looking down
// −z with +y up, its view 20 m high (near 0.1, far 150): 50 px per metre, the screen point
// (500, 500) over (0, 0) and screen y downwards, so (500, 450) lies over (0, 1).
// setPlanScale and centreOn change the zoom and the centre. In the other modes the test
// places a perspective camera with lookAt. Screen points are pixels from the top-left
// corner. The camera fake's grip scale is 0.005 everywhere.
//
// Walls and rooms are built through undoable commands inside one closed command group
// each, as a tool builds them. Main thread only.

#include <memory>
#include <vector>

#include "Architecture/Services/ApplicationHost.h"
#include "Core/Entities/EditorContext.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace arch {
class Element;
class NodeList;
class Object;
class Room;
class Storey;
} // namespace arch

namespace core {
class ArchitectureSite;
class GUIManager;
class PlanEditorService;
class SceneManager;
class SelectionModel;
class ToolManager;
} // namespace core

namespace engine3D {
class Camera;
class RenderEngine;
class RenderTarget;
class SceneNode;
struct WeightedPickResult;
} // namespace engine3D

namespace velmora_test {

class FakeEditorCamera;
class FakeEditorHost;
class GUIInput;
class FakeEntityTools;

class EditingHarness : public engine3D::testing::GLTest {
protected:
    static constexpr int kSize = 1000;
    static constexpr float kGripScale = 0.005f;

    EditingHarness();
    ~EditingHarness() override;
    void SetUp() override;
    // Closes the command groups a test left open, then takes the scene down.
    void TearDown() override;

    // The plan camera at `pixelsPerMetre` (50 at the start), its centre kept.
    void setPlanScale(float pixelsPerMetre);
    // The plan camera moved over (x, y), its zoom kept.
    void centreOn(float x, float y);
    // A perspective camera (60° vertical view, near 0.1, far 150) at `eye` looking at
    // `target`, +z up.
    void lookAt(const math::Vector3<float>& eye, const math::Vector3<float>& target);
    // The application's edition mode, then one frame of the scene manager in it (and of the
    // contextual menu, when there is one).
    void setMode(arch::EditionMode mode);
    void frame(float elapsed = 0.016f);

    // Where a world point shows on screen, through the current camera.
    math::Vector2<float> toScreen(const math::Vector3<float>& world);
    // The point of the horizontal plane at `altitude` under a screen point.
    math::Vector3<float> toPlan(const math::Vector2<float>& screen, float altitude = 0.0f);

    // A free wall run through the points (an open node list), built with commands.
    arch::NodeList* buildWall(const std::vector<math::Vector2<float>>& points);
    // A room on a closed contour through the points, built with commands.
    arch::Room* buildRoom(const std::vector<math::Vector2<float>>& contour);
    // A catalogue sofa ("canape_001") standing at (x, y) on the current storey, then a frame.
    arch::Object* sofaAt(float x, float y);

    core::SceneManager& scene() { return *mScene; }
    core::ArchitectureSite& site();
    arch::Storey& storey();

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<engine3D::RenderEngine> engine;
    std::unique_ptr<FakeEditorHost> host;
    std::unique_ptr<FakeEntityTools> tools;
    std::unique_ptr<engine3D::RenderTarget> target;
    std::unique_ptr<engine3D::Camera> camera;
    std::unique_ptr<engine3D::SceneNode> cameraNode;
    // Made by the scene manager's factory call, owned by the scene manager.
    FakeEditorCamera* cameraManager = nullptr;
    // The editor's context over the host fake and the scene manager; the tool manager
    // registers itself in it. Outlives what is made over it.
    core::EditorContext context;

private:
    std::unique_ptr<core::SceneManager> mScene;
    float mPixelsPerMetre = 50.0f;
    math::Vector2<float> mCentre{0.0f, 0.0f};

protected:
    // The tool manager, made after the scene and following its site's current storey node;
    // it answers the entities' questions to the tools in place of the fake while it lives.
    // `selection` is its selection tool's model.
    std::unique_ptr<core::ToolManager> toolManager;
    core::SelectionModel* selection = nullptr;
    // The elements' entities selected in order (the selection cleared first), then a frame.
    void select(const std::vector<arch::Element*>& elements);
    // How the host answers the scene manager's picking: the architecture scene's picking
    // over every renderable, grouped by the sub-entity a renderable carries (null for
    // none), at the density of a desktop screen (96 dpi, scale 1).
    void pickInScene(int x, int y, const math::Rect<int>& area,
                     std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& results);

public:
    // The plan editor the model's imports merge through, registered while the harness runs.
    std::unique_ptr<core::PlanEditorService> planEditor;

    // ---- Input ----
    // The editor's input, made on first use: a pick layer on a viewport of the render
    // target, the GUI manager set up over it (its component measuring a 160 dpi tablet
    // screen) and the headless input driving it. Each of its frames moves the host's frame
    // count on, runs the GUI manager's update and then the scene manager's frame.
    GUIInput& input();
    // The pixel under a plan point (altitude 0) through the current camera.
    math::Vector2<int> pixelOf(const math::Vector2<float>& plan);
    core::GUIManager& guiManager();

private:
    struct InputRig;
    std::unique_ptr<InputRig> mInput;
};

} // namespace velmora_test

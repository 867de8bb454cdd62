#pragma once
// The scene manager as the benchmarks of the scene, its tools and its entities start from:
// a scene manager whose site holds a building, seen through a plan camera above it, with
// the fake host (holding the building and, unless told otherwise, a square render target),
// the editor context over the host and the scene manager and, when asked, a tool manager
// following the site's current storey (made with that context). The camera is offered to
// the scene manager before it is made, so its editor camera shows through it.
//
// Made where a benchmark's own setup had it: the building a benchmark prepares is loaded by
// load() (or by the constructor that takes it). Taken down in the reverse order: the tool
// manager leaves the site, the host lets go of the building, the scene manager goes, then
// the camera. Headless GL: the shipped-models engine must be up before one is made.
// Main thread.

#include <cstddef>
#include <memory>
#include <optional>

#include "Architecture/Services/ApplicationHost.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Math/Vector3.h"
#include "Support/PlanCamera.h"

namespace arch {
class Architecture;
class Storey;
} // namespace arch

namespace proto::core {
class ArchitectureSite;
}

namespace core {
class ArchitectureSite;
class SceneManager;
class ToolManager;
} // namespace core

namespace bench {

class PlanScene {
public:
    struct View {
        // Where the camera stands; none: at the origin.
        std::optional<math::Vector3<float>> cameraAt;
        // The metres the view shows across, and how far it sees.
        float orthoSize = 40.0f;
        float far = 100.0f;
        // The side of the square view in pixels.
        int targetSize = 256;
        // Whether the host answers with a render target of that size.
        bool hostTarget = true;
        // The grip scale of the editor camera at any point and zoom, when given.
        std::optional<float> fixedGripScale;
    };

    // An empty site.
    explicit PlanScene(const View& view);
    // The site with `building` loaded (a copy, through its saved message).
    PlanScene(arch::Architecture& building, const View& view);
    ~PlanScene();
    PlanScene(const PlanScene&) = delete;
    PlanScene& operator=(const PlanScene&) = delete;

    // Loads a copy of `building` into the site, as opening a project does.
    void load(arch::Architecture& building);
    void load(const proto::core::ArchitectureSite& message);
    // A tool manager made now, listening to the site and following its current storey.
    core::ToolManager& followWithTools();
    // The scene manager's frame in `mode`, 16 ms after the last.
    void frame(arch::EditionMode mode = arch::eEditionModePlan);

    core::SceneManager& scene() { return *mScene; }
    core::ArchitectureSite& site() { return *mSite; }
    arch::Storey& storey();
    core::ToolManager& tools() { return *mTools; }
    velmora_test::FakeEditorHost& host() { return mHost; }
    core::EditorContext& context() { return mContext; }
    PlanCamera& camera() { return mCamera; }

private:
    velmora_test::FakeEditorHost mHost;
    core::EditorContext mContext;
    PlanCamera mCamera;
    engine3D::RenderTarget mTarget;
    std::unique_ptr<core::SceneManager> mScene;
    core::ArchitectureSite* mSite = nullptr;
    std::unique_ptr<core::ToolManager> mTools;
};

} // namespace bench

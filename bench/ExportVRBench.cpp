// The virtual-reality description (SceneExporter::exportVR) of a storey with 0, 20 and 80
// windows set into walls (80 is the most the export check lets through), one per 6 m free
// wall, each 10 cm short of its wall's end, so that every window goes through the three
// passes of the wall gap adjustment with a shift: the dimension edits, the narrowing, the
// application updates and the edits taken back. Headless GL on Mesa (the scene manager and
// the dimensions need a context); the project is a tutorial project, so nothing is saved.
//
// Reports `per_object`, the time of one export per window (for 0 windows, the whole
// export: the document of the walls alone).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "BareApplication.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Export/SceneExporter.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/FileHelper.h"
#include "Platform/PlatformSpecifications.h"
#include "ShippedModelsEngine.h"

namespace export_vr_bench {

namespace {

constexpr int kTargetSize = 256;
const math::AABB3<float> kWindowBox{{-0.35f, -0.05f, 0.0f}, {0.35f, 0.05f, 1.2f}};

bench::ShippedModelsEngine& engine() {
    return bench::ShippedModelsEngine::get();
}

class WallWindows {
public:
    explicit WallWindows(int windows) {
        application = mBare.application.get();

        mProjects = bench::tutorialProjectManager(*application, "ExportVR");

        mScene = std::make_unique<core::SceneManager>();
        core::ArchitectureSite* site = mScene->architectureSiteManager()->createSite();
        arch::Storey& storey = *site->architecture()->currentStorey();
        for (int i = 0; i < std::max(windows, 1); ++i) {
            const float y = 3.0f * static_cast<float>(i);
            application->beginCommandGroup("bench", false);
            arch::NodeList* list = storey.createNodeList();
            list->addNode(storey.createNode({-3.0f, y}, 0));
            list->addNode(storey.createNode({3.0f, y}, 0));
            application->endCommandGroup();
            std::vector<arch::Node*> nodes;
            list->appendNodes(nodes);
            for (arch::Node* node : nodes)
                for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
                    for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                        node->anchorSide(anchor, side)->setHeightWithoutCommand(2.5f);
        }
        frame();
        for (int i = 0; i < windows; ++i) {
            const float y = 3.0f * static_cast<float>(i);
            arch::Wall* host = nullptr;
            for (arch::Wall* wall : storey.walls())
                if (std::abs(wall->segment().start.y - y) < 1e-4f) host = wall;
            if (host == nullptr) continue;
            arch::ObjectSnapshot snapshot;
            snapshot.typeName = "fenetre_001";
            snapshot.constraintType = arch::eObjectConstraintTypeInWall;
            snapshot.modelBox = kWindowBox;
            arch::Object* made = storey.createObjectWithoutCommand(snapshot);
            std::vector<arch::Node*> aligned;
            host->alignedNodes(aligned);
            made->setConstraints2Value({{aligned.front(), "eNodeAnchorSideLeft_side", {}}});
            aligned.front()->addObject(made);
            math::Transform3<float> placement;
            placement.position = {2.55f, y, 1.0f};
            made->moveConstrained(placement);
            ++objects;
        }
        frame();
        application->undoStack().clear();
    }
    ~WallWindows() {
        mScene.reset();
        mProjects->currentProject.set(nullptr);
        mProjects->setHost(nullptr);
        mProjects.reset();
    }
    WallWindows(const WallWindows&) = delete;
    WallWindows& operator=(const WallWindows&) = delete;

    void frame() { mScene->updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f); }

    core::Application* application = nullptr;
    int objects = 0;

private:
    velmora_test::FakeEntityTools mTools;
    // Made before the ones below, taken down after them.
    bench::BareApplication mBare{kTargetSize};
    std::unique_ptr<core::ProjectManager> mProjects;
    std::unique_ptr<core::SceneManager> mScene;
};

void BM_ExportVR(benchmark::State& state) {
    if (!engine().environment.context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    WallWindows scene(static_cast<int>(state.range(0)));
    const std::string path = platform::PlatformSpecifications::getInstance()->getTempPath() + "/exportVR.xml";
    for (auto _ : state) {
        core::SceneExporter exporter;
        if (!exporter.exportVR(path)) {
            state.SkipWithError("the description was not written");
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(scene.objects);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(std::max(scene.objects, 1)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ExportVR)->Arg(0)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

} // namespace export_vr_bench

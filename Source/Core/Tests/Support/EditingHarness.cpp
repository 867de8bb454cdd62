/*
 * Builds a working editor around fakes for each test and takes it down in dependency order. SetUp
 * stacks the engine, host and camera fakes, the scene manager with its site, the tool manager and
 * the plan editor; the host's picking callbacks lead back into that scene manager's architecture
 * scene. Helpers then place the camera, build elements or run frames. The mode, sofa and selection
 * helpers end with a frame, while the wall and room builders leave that to the test.
 */
#include "Core/Tests/Support/EditingHarness.h"

#include <algorithm>
#include <cmath>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/PlanEditorService.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GUIInput.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Viewport.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/PickLayer.h"
#include "Engine3D/Scene/WeightedPickResult.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/SceneGraph/ScreenMetrics.h"
#include "Math/Transform3.h"

namespace velmora_test {

namespace {

// A fixed density, so picking does not depend on the machine that runs the tests.
class DesktopScreen : public engine3D::ScreenMetrics {
public:
    double getDpi() const override { return 96.0; }
    double getScreenScale() const override { return 1.0; }
    std::int32_t getDeviceType() const override { return kDeviceDesktop; }
};

} // namespace

// Defined here because the unique_ptr members need complete types to be destroyed, and the header
// only forward-declares them.
EditingHarness::EditingHarness() = default;
EditingHarness::~EditingHarness() = default;

void EditingHarness::SetUp() {
    GLTest::SetUp();
    // Returning from the base SetUp does not stop this one. After an early exit the members stay
    // null, which is why TearDown tests pointers before using them.
    if (IsSkipped() || HasFatalFailure()) return;
    resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
    engine = std::make_unique<engine3D::RenderEngine>();
    engine->initialize();
    engine->setFeatureFlags(0);
    host = std::make_unique<FakeEditorHost>();
    tools = std::make_unique<FakeEntityTools>();
    target = std::make_unique<engine3D::RenderTarget>();
    target->resize(kSize, kSize);
    host->renderTarget = target.get();
    camera = std::make_unique<engine3D::Camera>();
    cameraNode = std::make_unique<engine3D::SceneNode>("Camera");
    cameraNode->attachMovableObject(camera.get());
    // Installed before the scene manager is made, since that is what calls it. The raw pointer is
    // kept before ownership goes to the caller.
    core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
        auto made = std::make_unique<FakeEditorCamera>(*camera, kSize, kSize);
        made->cameraNode = cameraNode.get();
        made->fixedGripScale = kGripScale;
        cameraManager = made.get();
        return made;
    });
    mScene = std::make_unique<core::SceneManager>();
    context.setHost(host.get());
    context.setScene(mScene.get(), mScene.get());
    core::ArchitectureSite* created = mScene->architectureSiteManager()->createSite();
    host->setArchitecture(created->architecture());
    setPlanScale(50.0f);
    toolManager = std::make_unique<core::ToolManager>(context);
    selection = toolManager->selectionTool()->selectionModel();
    // The site already exists when the listener is added, so its current storey node is handed
    // over explicitly on the next line.
    created->addListener(toolManager.get());
    toolManager->setCurrentStoreyNode(created->currentStoreyNode());
    // The callbacks look up the architecture scene through mScene at each call, so they hold no
    // pointer to it.
    host->picker = [this](int x, int y, const math::Rect<int>& area, FakeEditorHost::PickResults& results) {
        pickInScene(x, y, area, results);
    };
    host->entityPicker = [this](int x, int y, const math::Rect<int>& area,
                                const std::vector<core::Entity*>& excluded,
                                const std::function<bool(engine3D::Renderable*)>& filter,
                                FakeEditorHost::PickResults& results) {
        engine3D::ArchitectureScene* architecture = mScene->architectureScene();
        // Without an architecture scene the results are left as they were: nothing is hit.
        if (architecture == nullptr) return;
        // Static, so the pointer given to the scene stays valid after the callback returns.
        static const DesktopScreen screen;
        architecture->setScreenMetrics(&screen);
        std::vector<engine3D::Renderable*> renderables;
        for (core::Entity* entity : excluded)
            for (const auto& [name, part] : entity->subEntities())
                renderables.insert(renderables.end(), part->renderables().begin(), part->renderables().end());
        // Batched parts are picked through renderables their sub-entity does not list: the
        // owner decides.
        auto exclude = [&excluded, &filter](engine3D::Renderable* renderable) {
            // A renderable owned by something other than a sub-entity gives null here and is left
            // to the filter alone.
            auto* part = renderable->getOwner().as<core::SubEntity>();
            if (part != nullptr &&
                std::find(excluded.begin(), excluded.end(), part->owner()) != excluded.end())
                return true;
            // A filter that returns true rejects the renderable. An empty one rejects nothing, and
            // must be tested first because calling an empty std::function throws.
            return filter && filter(renderable);
        };
        architecture->pickRenderables(
            x, y, area, renderables, exclude,
            [](engine3D::Renderable* renderable) -> void* {
                return renderable->getOwner().as<core::SubEntity>();
            },
            results);
    };
    planEditor = std::make_unique<core::PlanEditorService>(context);
    arch::ModelServices::setPlanEditor(planEditor.get());
}

void EditingHarness::TearDown() {
    // A test may end inside the command groups it opened: they close while the scene is
    // still whole.
    if (host)
        while (host->hasCommandGroup()) host->endCommandGroup();
    // The input is built over the context and drives the host and scene, so it goes before them.
    mInput.reset();
    planEditor.reset();
    // The tools go before the scene, whose closing removes every element.
    if (toolManager) {
        // Asks for the site held now, which need not be the one SetUp created, and may be null.
        if (mScene)
            if (core::ArchitectureSite* current = mScene->architectureSiteManager()->site.get())
                current->removeListener(toolManager.get());
        // Points into the tool manager's selection tool, so it is cleared before that tool is
        // destroyed.
        selection = nullptr;
        toolManager.reset();
    }
    // The tool manager answered in place of the fake; with it gone, the fake answers again while
    // the scene closes.
    if (tools) core::EntityTools::setInstance(tools.get());
    if (mScene) {
        // The host lets go of the architecture before the scene manager holding it is destroyed.
        host->setArchitecture(nullptr);
        mScene.reset();
    }
    // The context is a plain member and outlives these objects, so its pointers are cleared by
    // hand.
    context.setScene(nullptr);
    context.setHost(nullptr);
    // The factory is static and its lambda captures this harness; left in place it would reach
    // into a destroyed test.
    core::EditorCameraFactory::set({});
    // The node was given a raw camera pointer, so the two are separated before either is
    // destroyed.
    if (cameraNode) cameraNode->detachMovableObject(camera.get());
    cameraNode.reset();
    camera.reset();
    target.reset();
    tools.reset();
    host.reset();
    engine.reset();
    resources.reset();
    GLTest::TearDown();
}

void EditingHarness::setPlanScale(float pixelsPerMetre) {
    mPixelsPerMetre = pixelsPerMetre;
    // The view height in metres is the pixel size over the scale: at 100 pixels per metre, 1000 /
    // 100 = 10 m. The scale must not be zero.
    camera->setFrustum(engine3D::Frustum::orthographic(1.0f, static_cast<float>(kSize) / pixelsPerMetre, 1.0f,
                                                       0.1f, 150.0f));
    centreOn(mCentre.x, mCentre.y);
}

// Moves the node only. After lookAt the frustum stays perspective until setPlanScale, which sets
// both.
void EditingHarness::centreOn(float x, float y) {
    mCentre = {x, y};
    // Unturned, the camera looks down its node's −z: straight down, +y up on screen.
    math::Transform3<float> placement;
    // With near 0.1 and far 150, a height of 50 shows altitudes from 49.9 down to −100.
    placement.position = {x, y, 50.0f};
    cameraNode->transform.set(placement);
}

// The plan centre is not touched, so a later setPlanScale returns to it.
void EditingHarness::lookAt(const math::Vector3<float>& eye, const math::Vector3<float>& at) {
    camera->setFrustum(engine3D::Frustum(1.0471976f, 1.0f, 0.1f, 150.0f));
    math::Transform3<float> placement;
    placement.lookAt(eye, at, {0.0f, 0.0f, 1.0f});
    cameraNode->transform.set(placement);
}

void EditingHarness::setMode(arch::EditionMode mode) {
    host->mode.set(mode);
    frame();
}

void EditingHarness::frame(float elapsed) {
    // The mode is taken from the host at each frame, so a change made between frames counts from
    // the next one.
    mScene->updateApplicationEditionModeState(host->mode.mutableValue(), elapsed, 0.0f);
    // The application's frame ends with the contextual menu's update.
    if (core::ContextualMenuInterface* menu = core::ContextualMenuInterface::getInstance()) menu->update();
}

math::Vector2<float> EditingHarness::toScreen(const math::Vector3<float>& world) {
    const math::Vector3<float> ndc = camera->worldToScreen(world).ndc;
    // Normalised coordinates run from −1 to 1 with y up, pixels from the top with y down. In the
    // starting view (0, 1) has y = 1 / 10, so (1 − 0.1) · 0.5 · 1000 = 450.
    return {(ndc.x + 1.0f) * 0.5f * kSize, (1.0f - ndc.y) * 0.5f * kSize};
}

math::Vector3<float> EditingHarness::toPlan(const math::Vector2<float>& screen, float altitude) {
    // The plane is a normal and a constant that sum to zero on it, hence the minus: altitude 3
    // gives −3.
    return mScene->screenPointOnPlane(screen, math::Plane<float>{{0.0f, 0.0f, 1.0f}, -altitude}, nullptr);
}

// Needs a completed SetUp: the site is dereferenced without a test, and storey() and sofaAt go
// through here.
core::ArchitectureSite& EditingHarness::site() {
    return *mScene->architectureSiteManager()->site.get();
}

arch::Storey& EditingHarness::storey() {
    return *site().architecture()->currentStorey();
}

arch::NodeList* EditingHarness::buildWall(const std::vector<math::Vector2<float>>& points) {
    host->beginCommandGroup("EditingHarness::buildWall", false);
    arch::NodeList* list = storey().createNodeList();
    // Nodes join in the order given and the list stays open, so three points make two spans.
    for (const math::Vector2<float>& point : points) list->addNode(storey().createNode(point, 0));
    host->endCommandGroup();
    return list;
}

arch::Room* EditingHarness::buildRoom(const std::vector<math::Vector2<float>>& contour) {
    host->beginCommandGroup("EditingHarness::buildRoom", false);
    arch::NodeList* list = storey().createNodeList();
    for (const math::Vector2<float>& point : contour) list->addNode(storey().createNode(point, 0));
    // Closing joins the last node to the first, so a rectangle takes four points, not five with
    // the first repeated.
    list->close();
    arch::RoomSnapshot snapshot;
    // The room names its contour by id, so the list has to exist before the snapshot is filled.
    snapshot.contourId = list->id();
    arch::Room* room = storey().createRoom(snapshot);
    host->endCommandGroup();
    return room;
}

// The same picking as the entity picker above, with no renderable or owner left out.
void EditingHarness::pickInScene(int x, int y, const math::Rect<int>& area,
                                 std::vector<std::unique_ptr<engine3D::WeightedPickResult>>& results) {
    engine3D::ArchitectureScene* architecture = mScene->architectureScene();
    if (architecture == nullptr) return;
    static const DesktopScreen screen;
    architecture->setScreenMetrics(&screen);
    architecture->pickRenderables(
        x, y, area, {}, {},
        [](engine3D::Renderable* renderable) -> void* {
            return renderable->getOwner().as<core::SubEntity>();
        },
        results);
}

// ---- Input ----

struct EditingHarness::InputRig {
    explicit InputRig(core::EditorContext& context) : gui(context) {}
    engine3D::Viewport viewport;
    std::unique_ptr<engine3D::PickLayer> picks;
    core::GUIManager gui;
    std::unique_ptr<GUIInput> input;
    // Each object goes before the one it uses: the driver first, then the GUI manager is detached
    // from the pick layer. The members follow in reverse order, so the layer outlives the manager
    // and the viewport outlives the layer.
    ~InputRig() {
        input.reset();
        gui.setup(nullptr);
    }
};

GUIInput& EditingHarness::input() {
    // Later calls return the same rig until TearDown drops it.
    if (!mInput) {
        mInput = std::make_unique<InputRig>(context);
        mInput->viewport.resize(kSize, kSize);
        // The layer takes the viewport's address; the rig lives on the heap and does not move, so
        // the address holds.
        mInput->picks = std::make_unique<engine3D::PickLayer>(&mInput->viewport);
        mInput->gui.setScreenMetrics(&GUIInput::screen());
        mInput->gui.setup(mInput->picks.get());
        // A driven frame advances the scene by 1/60 s, not by the 0.016 s that frame() defaults
        // to.
        mInput->input = std::make_unique<GUIInput>(
            mInput->gui, [this] { ++host->frameCount; }, [this] { frame(1.0f / 60.0f); });
    }
    return *mInput->input;
}

core::GUIManager& EditingHarness::guiManager() {
    // Called for its effect: the rig may not have been made yet.
    input();
    return mInput->gui;
}

math::Vector2<int> EditingHarness::pixelOf(const math::Vector2<float>& plan) {
    const math::Vector2<float> screen = toScreen({plan.x, plan.y, 0.0f});
    // Rounded, not truncated, so a float result of 449.9999 gives pixel 450 and not 449.
    return {static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y))};
}

arch::Object* EditingHarness::sofaAt(float x, float y) {
    arch::ObjectSnapshot snapshot;
    snapshot.typeName = "canape_001";
    snapshot.transform.position = {x, y, 0.0f};
    // Created through the storey node, and with no command group opened here, unlike the wall and
    // room builders.
    arch::Object* made = site().currentStoreyNode()->createObject(snapshot, false);
    frame();
    return made;
}

void EditingHarness::select(const std::vector<arch::Element*>& elements) {
    // Cleared even when the list is empty, so an empty list just deselects.
    selection->clearSelection();
    for (arch::Element* element : elements) selection->select(core::ElementEntity::of(element), false);
    frame();
}

} // namespace velmora_test

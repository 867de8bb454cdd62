/*
 * Keeps the ground mesh and its red frame in step with the environment's material, the edition
 * mode and the capture state. The constructor makes both parts, and each frame's update reads four
 * bindings whose functions do the work as side effects on those parts. Dragging a material does
 * not touch the mesh directly: it changes the environment, and the new name comes back through the
 * material binding. mOpenCommandGroup links the drag handlers, set on entry and cleared on exit or
 * drop.
 */
#include "Core/Entities/GroundEntity.h"

#include <memory>

#include "Architecture/Architecture.h"
#include "Architecture/Environment.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/Renderable.h"

namespace core {

namespace {

// Grazing sunlight still lights the ground.
constexpr float kMeshShadowCosTheta = -0.1f;
// The frame: the plan layer (mask 8) over the plan's fills in the settled plan view, the
// elements layer (mask 32) otherwise.
constexpr std::uint16_t kPlanLayerMask = 8;
constexpr std::uint32_t kPlanDrawOrder = 3;
constexpr std::uint16_t kElementsLayerMask = 32;
constexpr std::uint32_t kElementsDrawOrder = 0;
// The perspective camera walking through the house.
// Texture wrap mode of Material::setDiffuseTexture.
constexpr std::int32_t kWrapRepeat = 1;
const math::Vector4<float> kLimitColor{1.0f, 0.0f, 0.0f, 0.5f};
const math::Vector4<float> kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const math::Vector3<float> kNoOverlay{-1.0f, -1.0f, -1.0f};

// Without a host the plan mode is assumed, which keeps the mesh hidden and the frame in the plan
// layer.
EEditionModeState editionMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

// Compares everything after the last dot, case included: "grass.mat" passes, while
// "grass.mat.png", "grass.MAT" and a bare "mat" do not.
bool endsWithMat(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && name.compare(dot + 1, std::string::npos, "mat") == 0;
}

} // namespace

GroundEntity::GroundEntity(ArchitectureSite* site) : Entity(eTypeGround), mSite(site) {
    mMesh = createSubEntity(kMeshName);
    mMesh->material()->setShaderProgram("auto 3D");
    mMesh->setPickable(true);
    mMesh->setShadowCosTheta(kMeshShadowCosTheta);

    mLimit = createSubEntity(kLimitName);
    mLimit->material()->setShaderProgram("DiffuseColor");
    mLimit->material()->setDiffuseColor(kLimitColor);
    // Must come after mLimit is created, since the frame's renderable is added to that part. The
    // mesh part still has no renderable at this point.
    buildLimit();
}

GroundEntity::~GroundEntity() {
    for (engine3D::Renderable* renderable : mMesh->renderables())
        if (renderable != nullptr) renderable->setScene(nullptr);
}

void GroundEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    // The values are dropped on purpose: the reads are there to bring the bindings up to date
    // before the entity's own update runs.
    materialNameBinding.get();
    groundSubEntityDirtyBinding.get();
    subEntititesVisibleDirtyBinding.get();
    renderingStateDirtyBinding.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

// ---- Material ----

std::string GroundEntity::materialNameBindingFunction() {
    // Any missing link from site to environment gives an empty name, which onMaterialNameChanged
    // takes as a request for the skin's ground.
    arch::Architecture* building = mSite != nullptr ? mSite->architecture() : nullptr;
    arch::Environment* environment = building != nullptr ? building->environment() : nullptr;
    return environment != nullptr ? environment->material() : std::string();
}

// The environment names a material file of the catalogue or of the project; without one
// the skin's ground is shown, a material file or a picture tiled once per metre. The name
// comes from the project: the material manager refuses one that is not a plain file name.
void GroundEntity::onMaterialNameChanged() {
    const std::string& name = materialNameBinding.cachedValue();
    const MaterialPtr material = mMesh->material();
    engine3D::MaterialManager& materials = engine3D::MaterialManager::instance();
    if (!name.empty()) {
        // The environment's name carries no extension, so "lawn" is looked up as "lawn.mat"; the
        // skin's name below already has its ending and is passed as it is.
        materials.getMaterial(name + ".mat", material);
        return;
    }
    SkinManager* skin = SkinManager::getInstance();
    const std::string skinGround = skin != nullptr ? skin->groundMaterial.get() : std::string();
    // One material object serves every ground in turn, so colours left by the previous one are
    // reset before either kind of skin ground is applied.
    material->setDiffuseColor(kWhite);
    material->setOverlayColor(kNoOverlay);
    if (endsWithMat(skinGround)) {
        materials.getMaterial(skinGround, material);
        return;
    }
    // Set again although the constructor did so, because the material may have been through
    // getMaterial since then.
    material->setShaderProgram("auto 3D");
    const std::string path = skin != nullptr ? skin->getImagePath(skinGround, true) : std::string();
    material->setDiffuseTexture(path, true, kWrapRepeat);
}

// ---- Visibility and layers ----

std::uint32_t GroundEntity::subEntitiesVisibleDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    const bool visitor = host != nullptr && host->isInVisitorMode();
    const EEditionModeState t = editionMode();
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;

    // The settled plan view is the main case left out, matching the mesh build, which does nothing
    // in that mode. Both switching modes count as shown, so the ground is there during the
    // transition.
    const bool meshShown = t == arch::eEditionMode3D || t == arch::eEditionModeSwitchingTo3D ||
                           t == arch::eEditionModeSwitchingToPlan || t > arch::eEditionModeOther;
    bool limitShown = false;
    // The frame is an editing aid, so visitors and captured images never get it. In 3D it also
    // disappears while visiting: the mesh then shows alone, whereas in the plan the frame shows
    // alone.
    if (!visitor && capturing == eCapturingNone) {
        if (t == arch::eEditionMode3D) {
            limitShown = EditorCamera::currentPerspectiveState() != ePerspectiveVisit;
        } else {
            limitShown = t == arch::eEditionModePlan || t == arch::eEditionModeSwitchingTo3D ||
                         t == arch::eEditionModeSwitchingToPlan || t > arch::eEditionModeOther;
        }
    }
    mMesh->setVisible(meshShown);
    mLimit->setVisible(limitShown);
    return subEntititesVisibleDirtyBinding.nextCount();
}

std::uint32_t GroundEntity::renderingStateDirtyBindingFunction() {
    // Only the settled plan counts: there the frame gets mask 8 and order 3, and as soon as a
    // switch to 3D begins it gets mask 32 and order 0.
    const bool plan = editionMode() == arch::eEditionModePlan;
    for (engine3D::Renderable* renderable : mLimit->renderables()) {
        if (renderable == nullptr) continue;
        renderable->setRenderLayers(plan ? kPlanLayerMask : kElementsLayerMask);
        renderable->sortOrder = plan ? kPlanDrawOrder : kElementsDrawOrder;
    }
    return renderingStateDirtyBinding.nextCount();
}

// ---- Material drag and drop ----

bool GroundEntity::dragEntered(SubEntity*, const math::Vector3<float>&, const MaterialPtr& material,
                               bool quiet) {
    if (quiet) return true;
    EditorHost* host = EditorHost::getInstance();
    // Opened before the material is set, so that the change falls inside the group and can be
    // cancelled or ended as a whole.
    mOpenCommandGroup = host != nullptr ? host->beginCommandGroup(kDragGroupLabel, false) : nullptr;
    arch::Architecture* building = mSite != nullptr ? mSite->architecture() : nullptr;
    arch::Environment* environment = building != nullptr ? building->environment() : nullptr;
    if (environment != nullptr && material) environment->setMaterial(material->getName(), true);
    return true;
}

void GroundEntity::dragExited(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool quiet) {
    if (quiet) return;
    EditorHost* host = EditorHost::getInstance();
    // The stored pointer is only tested for null, as a sign that this drag opened a group; the
    // host is asked as well because the group may already be closed by now.
    if (mOpenCommandGroup != nullptr && host != nullptr && host->hasCommandGroup())
        host->cancelCommandGroup();
    mOpenCommandGroup = nullptr;
}

void GroundEntity::dropped(SubEntity* subEntity, const math::Vector3<float>& point,
                           const MaterialPtr& material, bool quiet) {
    if (quiet) return;
    EditorHost* host = EditorHost::getInstance();
    // The material is not set here: the one applied on entry stays, and ending the group keeps it.
    // This comes before the base class's handling, which therefore runs outside the group.
    if (mOpenCommandGroup != nullptr && host != nullptr && host->hasCommandGroup()) host->endCommandGroup();
    mOpenCommandGroup = nullptr;
    Entity::dropped(subEntity, point, material, quiet);
}

} // namespace core

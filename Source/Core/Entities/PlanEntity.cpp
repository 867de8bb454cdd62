/*
 * Shows a plan's image as a textured, nearly flat quad and lets the user drag it. The constructor
 * reads the image from the project package and builds the quad; after that, two bindings, pulled
 * by the per-frame update, carry the plan's placement to the scene node and its opacity and the
 * current view to the renderable. A drag runs through pressed, moved and released, which share the
 * captured transform, the offset and the command group. The plan is looked up anew at each use and
 * may be null.
 */
#include "Core/Entities/PlanEntity.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Validity.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorHost.h"
#include "Core/Services/EditorProjects.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace core {

namespace {

constexpr const char* kPartName = "Plan";
constexpr const char* kDragGroupLabel = "PlanEntity::pressed drag begin";
// The plan pass of the plan view (drawn after the background, before the elements), and
// the elements pass of the other views.
constexpr unsigned int kPlanMask = 8;
constexpr unsigned int kPlanOrder = 1;
constexpr unsigned int kElementsMask = 32;
constexpr unsigned int kElementsOrder = 0;
constexpr float kQuadHeight = 0.01f;

} // namespace

PlanEntity::PlanEntity(arch::Plan* bound, StoreyNode* storeyNode)
    : ElementEntity(bound, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    loadPlanImage();
}

// The base class is made to let go of the node before the node is destroyed, so it is not left
// holding a dangling pointer.
PlanEntity::~PlanEntity() {
    clearLights();
    setSceneNode(nullptr);
    mNode.reset();
}

void PlanEntity::loadPlanImage() {
    EditorProjects* projects = EditorProjects::getInstance();
    const std::string package = projects != nullptr ? projects->currentProjectPath() : std::string();
    std::string image;
    // A failed read is logged but does not stop the load: the buffer is emptied, so no partial
    // data reaches the texture loader, and the quad is still built. Without a projects service the
    // package path is empty.
    if (!platform::FileHelper::readFileFromArchive(package, kImageEntry, image, true)) {
        VMR_LOG_ERROR("Error loading '%s' or '%s' from '%s'", "plan.webp", "plan.png", package.c_str());
        image.clear();
    }
    setSceneNode(mNode.get());
    const bool editable = isEditable();
    setSelectable(editable);
    // Must run before the material is touched, since it sets mPlanSubEntity, which is dereferenced
    // right after.
    createPlanSubEntity();
    engine3D::Material& material = *mPlanSubEntity->material();
    material.setShaderProgram("DiffuseColorTexture");
    material.setDiffuseColor(math::Vector4<float>{1.0f, 1.0f, 1.0f, 1.0f});
    // Decoded by the texture loader, which refuses what it cannot read or what is too large
    // (the package may come from elsewhere): the quad then has no texture.
    material.setDiffuseTexture(kImageName, image, false, 0);
    mPlanSubEntity->setPickMark(editable);
    mPlanSubEntity->setVisible(true);
    EntityScene* scene = EntityScene::getInstance();
    if (scene != nullptr && scene->isLowMemoryDevice())
        for (engine3D::Renderable* r : mPlanSubEntity->renderables())
            if (r != nullptr && r->getVertexData() != nullptr) r->getVertexData()->releaseCPUData();
}

void PlanEntity::createPlanSubEntity() {
    mPlanSubEntity = createSubEntity(kPartName);
    arch::Plan* bound = plan();
    const math::Vector2<float> echelle = bound != nullptr ? bound->echelle() : math::Vector2<float>{};
    SkinManager* skin = SkinManager::getInstance();
    // The quad spans twice a and b, centred on the node's origin. With an echelle of 10 by 6, the
    // divisor 2 gives corners at ±5 and ±3, a 10 by 6 quad; the retina divisor 4 gives ±2.5 and
    // ±1.5, half of that. Without a plan the quad has no area.
    const float divisor = skin != nullptr && skin->useRetinaImages() ? 4.0f : 2.0f;
    const float a = echelle.x / divisor;
    const float b = echelle.y / divisor;
    engine3D::DynamicStorage quad;
    quad.addQuad({math::Vector3<float>{-a, -b, kQuadHeight}, math::Vector3<float>{a, -b, kQuadHeight},
                  math::Vector3<float>{a, b, kQuadHeight}, math::Vector3<float>{-a, b, kQuadHeight}},
                 {math::Vector2<float>{0.0f, 0.0f}, math::Vector2<float>{1.0f, 0.0f},
                  math::Vector2<float>{1.0f, 1.0f}, math::Vector2<float>{0.0f, 1.0f}});
    auto owned = std::make_unique<engine3D::Renderable>(kPartName);
    // Kept because ownership moves to the sub-entity below, while the scene is still to be set
    // through this pointer.
    engine3D::Renderable* renderable = owned.get();
    renderable->setVertexData(quad.createVertexData(false, true, false).release(), true);
    mPlanSubEntity->addRenderable(std::move(owned));
    EditorHost* host = EditorHost::getInstance();
    renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
    mPlanSubEntity->setPickable(true);
}

void PlanEntity::onDetached() {
    if (mPlanSubEntity != nullptr) mPlanSubEntity->destroyRenderables();
    Entity::onDetached();
}

void PlanEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    // Opened here, before any read, so that the gate holds every property the update reads:
    // the scene's frame loop skips the entity while none of them changed, and a gate
    // opened first by the element entity would know only its own reads.
    const utilities::ReadGate::Scope gate(updateGate);
    if (!gate.runs()) return;
    // Both values are discarded: the calls are made for what evaluating the bindings does, moving
    // the node and setting the layers, order and opacity.
    transformBinding.get();
    renderingStateDirtyBinding.get();
    ElementEntity::updateApplicationEditionModeState(mode, elapsed, spare);
}

// Null when no element is bound or the element is not a plan, so callers check before use.
arch::Plan* PlanEntity::plan() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asPlan() : nullptr;
}

// Besides returning the placement, it writes it to the scene node, which is what moves the quad.
// An unbound entity gets the default transform.
math::Transform3<float> PlanEntity::transformBindingFunction() {
    arch::Plan* bound = plan();
    const math::Transform3<float> placed = bound != nullptr ? bound->transform() : math::Transform3<float>{};
    mNode->transform.set(placed);
    return placed;
}

std::uint32_t PlanEntity::renderingStateDirtyBindingFunction() {
    EditorHost* host = EditorHost::getInstance();
    // Without a host the plan view is assumed, so the quad gets mask 8 and order 1; in other views
    // it gets mask 32 and order 0.
    const bool planView =
        (host != nullptr ? host->editionMode() : arch::eEditionModePlan) == arch::eEditionModePlan;
    if (engine3D::Renderable* r = mPlanSubEntity->renderable(0)) {
        r->setRenderLayers(planView ? kPlanMask : kElementsMask);
        r->sortOrder = planView ? kPlanOrder : kElementsOrder;
    }
    if (arch::Plan* bound = plan()) mPlanSubEntity->setOpacity(bound->opacity());
    return renderingStateDirtyBinding.nextCount();
}

float PlanEntity::opacity() {
    arch::Plan* bound = plan();
    return bound != nullptr ? bound->opacity() : 1.0f;
}

void PlanEntity::setOpacity(float value) {
    // Out-of-range values are pulled to the nearest bound: 1.4 is stored as 1 and -0.2 as 0.
    if (arch::Plan* bound = plan()) bound->setOpacity(std::clamp(value, 0.0f, 1.0f));
}

void PlanEntity::resetRotation() {
    arch::Plan* bound = plan();
    if (bound == nullptr) return;
    math::Transform3<float> upright = bound->transform();
    // Only the orientation is replaced; position and scale are written back as they were.
    upright.orientation = math::Quaternion<float>::identity();
    bound->setTransform(upright);
}

// ---- Selection and the drag ----

void PlanEntity::onSelected() {
    Entity::onSelected();
    // Dragging is possible only while selected: onUnselected takes it away again.
    setDraggable(true);
}

void PlanEntity::onUnselected() {
    setDraggable(false);
    Entity::onUnselected();
    mScaling = false;
}

void PlanEntity::pressed(SubEntity*, const math::Vector3<float>* position, const engine3D::GUILocatedEvent&) {
    arch::Plan* bound = plan();
    if (bound == nullptr) return;
    mCapturedTransform = bound->transform();
    // The offset keeps the grabbed point under the pointer. A plan at (5, 2, 0) pressed at (4, 1,
    // 0) gives (1, 1, 0), and a move to (6, 1, 0) then places it at (7, 2, 0). Without a press
    // position the offset is zero, so the plan's origin goes to the pointer itself.
    mDragOffset = position != nullptr ? mCapturedTransform.position - *position : math::Vector3<float>{};
    // The group is opened after the transform is captured, and only for a selected plan;
    // mDragGroup then tells moved and released that this drag has a group of its own.
    if (isSelected())
        if (EditorHost* host = EditorHost::getInstance())
            mDragGroup = host->beginCommandGroup(kDragGroupLabel, true);
}

bool PlanEntity::moved(SubEntity*, const math::Vector3<float>& point, const math::Vector2<float>&) {
    // Only the drag's own group is rolled back: without one, the open group is someone
    // else's and what it holds must stay.
    if (mDragGroup != nullptr)
        if (EditorHost* host = EditorHost::getInstance()) host->rollbackCommandGroup();
    if (arch::Plan* bound = plan()) {
        // Starts from the transform captured at the press, not the current one, so successive
        // moves do not add up and rotation and scale stay as they were.
        math::Transform3<float> next = mCapturedTransform;
        next.position = mDragOffset + point;
        bound->setTransform(next);
    }
    return true;
}

bool PlanEntity::released(SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) {
    bool kept = false;
    if (mDragGroup != nullptr) {
        arch::Plan* bound = plan();
        // The validity is read before the group is closed, while the dragged placement is still in
        // force. An invalid plan cancels the whole drag; a plan that is gone counts as kept.
        // Without a group the result stays false.
        kept = bound == nullptr || bound->validity() == arch::eValid;
        if (EditorHost* host = EditorHost::getInstance()) {
            if (kept)
                host->endCommandGroup();
            else
                host->cancelCommandGroup();
        }
        // Cleared even when no host was there to close the group, so a later move cannot roll back
        // a group that is not its own.
        mDragGroup = nullptr;
    }
    // The largest float marks the offset as unset until the next press overwrites it.
    const float unset = std::numeric_limits<float>::max();
    mDragOffset = {unset, unset, unset};
    return kept;
}

} // namespace core

// The object entity's side of the selection tool's drag, selection, the scaling mode and
// material drag-and-drop.
//
// A drag is one undo step: the press opens a command group (on a selected object only),
// every move pushes the object's new surface constraints into it, and the release ends it
// or, when the object ended where it may not stand, cancels it so that the object is back
// where it was and the history is untouched.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "Architecture/Objects/Object.h"
#include "Architecture/Storey.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Services/EditorProjects.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Materials/Material.h"
#include "Math/Units.h"

namespace core {

namespace {

constexpr const char* kDragGroupLabel = "ObjectEntity::pressed drag begin";
constexpr const char* kMaterialGroupLabel = "ObjectEntity::dragEntered eDraggedDataTypeMaterial";
// The catalogue's furnishing category of sofas, which the tutorial asks the user to select.
constexpr const char* kCouchFurnishing = "Canapes";
// The snapping reach of a free object while snapping is off: it only settles on a surface
// it already touches.
constexpr float kTouchTolerance = math::kLengthTolerance;
// Below this length the direction from the camera to a point counts as none.
constexpr float kDirectionEpsilon = std::numeric_limits<float>::epsilon();

bool isAnyOf(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

math::Vector3<float> cameraPosition() {
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->getCameraTransform().position : math::Vector3<float>{};
}

// The largest depth of the box's corners behind a plane of normal n, once the box is
// scaled and turned as the object will be.
float deepestCorner(const math::AABB3<float>& box, const math::Vector3<float>& scale,
                    const math::Quaternion<float>& rotation, const math::Vector3<float>& n) {
    float deepest = -std::numeric_limits<float>::max();
    for (int i = 0; i < 8; ++i) deepest = std::max(deepest, -n.dot(rotation.rotate(box.corner(i) * scale)));
    return deepest;
}

} // namespace

// ---- The drag ----

void ObjectEntity::pressed(SubEntity*, const math::Vector3<float>* position,
                           const engine3D::GUILocatedEvent&) {
    arch::Object* target = object();
    if (target == nullptr) return;
    const math::Transform3<float> now = target->transform();
    pressTransform = now;
    dragTransform = now;
    pressConstraints2 = target->constraints2();
    // Without a pressed point the object is held at its own position.
    dragOffset.set(position != nullptr ? now.position - *position : math::Vector3<float>{});
    bestSurfaceDistance = std::numeric_limits<float>::max();
    bestSurface = arch::ConstraintSurface();
    if (isSelected())
        if (EditorHost* host = EditorHost::getInstance())
            dragCommandGroup = host->beginCommandGroup(kDragGroupLabel, true);
}

std::vector<arch::ConstraintSurface> ObjectEntity::dragCandidates(arch::Object& target,
                                                                  EEditionModeState mode,
                                                                  const math::Vector3<float>& camera) {
    std::vector<arch::ConstraintSurface> surfaces;
    arch::Storey* storey = target.storey();
    if (storey == nullptr) return surfaces;
    const int k = target.constraintType();
    const bool plan = mode == arch::eEditionModePlan;
    arch::Storey::SurfaceSelection select;
    select.wallSides = !plan && k == kTypeWallAttached;
    select.wallCenters = !plan && k == kTypeWall;
    select.ceilingSidesOnly = k == kTypeWall;
    select.roofEdges = false;
    select.gables = k != kTypeRoof;
    // Of the objects, only the roofs' boolean surfaces: the top of a roof for a roof window
    // or a chimney, the pans for a dormer.
    select.objectBooleans = isAnyOf(k, {kTypeHole, kTypeChimney, kTypeDormer});
    select.rooftopBooleans = isAnyOf(k, {kTypeHole, kTypeChimney});
    select.roofBooleans = k == kTypeDormer;
    select.otherObjects = false;
    select.floors = true;
    select.ceilings = k == kTypeRoomCeiling;
    select.facingOnly = !plan && k != kTypeRoof && k != kTypeWall;
    select.viewpoint = camera;
    select.visibleOnly = true;
    select.excluded = &target;
    storey->constraintSurfaces(select, surfaces);
    return surfaces;
}

float ObjectEntity::dragSnapTolerance(int constraintType, EEditionModeState mode, bool snapOn,
                                      float snapDistance) {
    if (constraintType != kTypeWall && !snapOn) return kTouchTolerance;
    // In the plan, objects that go into or onto a wall reach three times as far for it.
    const bool wallInPlan = mode == arch::eEditionModePlan &&
                            (constraintType == kTypeWall || constraintType == kTypeWallAttached);
    return (wallInPlan ? 3.0f : 1.0f) * snapDistance;
}

bool ObjectEntity::moved(SubEntity*, const math::Vector3<float>&,
                         const math::Vector2<float>& screenLocation) {
    arch::Object* target = object();
    if (target == nullptr) return true;
    EditorHost* host = EditorHost::getInstance();
    EntityScene* scene = EntityScene::getInstance();
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    const bool plan = mode == arch::eEditionModePlan;
    const int k = target->constraintType();
    const math::Vector3<float> camera = cameraPosition();
    const math::Vector3<float> offset = dragOffset.get();

    // The candidate nearest the camera whose plane, met by the ray under the finger, holds
    // the object's box: that is where it stands.
    arch::ConstraintSurface best;
    math::Transform3<float> bestTransform;
    bool found = false;
    float bestDistance = std::numeric_limits<float>::max();
    for (const arch::ConstraintSurface& surface : dragCandidates(*target, mode, camera)) {
        if (surface.element == target || scene == nullptr) continue;
        const bool ceiling = surface.name == "ceiling";
        const math::Plane<float> plane{surface.normal, surface.distance};
        const math::AABB3<float> box = target->placementBox(
            plan && (k == kTypeWall || k == kTypeWallAttached), ceiling, false, pressTransform, &plane);
        float t = 0.0f;
        const math::Vector3<float> hit = scene->screenPointOnPlane(screenLocation, plane, &t);
        if (t < 0.0f) continue;
        const math::Vector3<float> toHit = hit - camera;
        const math::Vector3<float> v =
            toHit.length() > kDirectionEpsilon ? toHit / toHit.length() : math::Vector3<float>{};
        const math::Vector3<float>& n = surface.normal;
        const int side = arch::Object::touchingSide(-n, pressTransform.orientation, k);
        const math::Quaternion<float> rotation =
            arch::Object::orientationFacing(-n, pressTransform.orientation, side, k);
        // Moved back along the ray until the box's deepest corner touches the plane.
        const float deepest = deepestCorner(box, pressTransform.scale, rotation, n);
        const float s = -n.dot(v);
        const float back = s == 0.0f ? 0.0f : (deepest - n.dot(offset)) / s;
        const math::Vector3<float> position = offset + hit - v * back;
        const float distance = (position - camera).length();
        if (distance >= bestDistance) continue;
        const math::Vector3<float> probe =
            k == kTypeChimney || k == kTypeDormer
                ? position
                : position + rotation.rotate(box.center() * pressTransform.scale);
        // A roof is tested the same way: its candidates are level, so the test along the
        // surface's normal is the one along its orientation.
        if (!surface.contains(probe)) continue;
        best = surface;
        bestTransform = {position, rotation, pressTransform.scale};
        bestDistance = distance;
        found = true;
    }
    bestSurfaceDistance = bestDistance;
    bestSurface = found ? best : arch::ConstraintSurface();

    SettingsSource* settings = SettingsSource::getInstance();
    const bool snapOn = settings != nullptr && settings->getSnap();
    const bool measured = k == kTypeWall || snapOn;
    const float snapDistance =
        measured && scene != nullptr ? scene->snapDistance(bestTransform.position) : 0.0f;
    arch::Object::SnapOptions options;
    options.distance = dragSnapTolerance(k, mode, snapOn, snapDistance);
    options.stick = k != kTypeWall && k != kTypeRoomCeiling;
    options.firstMode = true;
    options.overlap = true;
    options.facingFilter = !plan && k != kTypeRoof && k != kTypeWall;
    options.point = camera;
    options.visibleOnly = true;
    options.anchorToBottom = k == kTypeWall || k == kTypeWallAttached ? plan : true;
    options.rotateToWall = !plan && k == kTypeWall;
    std::vector<arch::ConstraintSurface> shown;
    std::vector<arch::ObjectConstraint2> constraints;
    target->snap(dragTransform, bestTransform, bestSurface, {}, options, shown, constraints);

    // The object keeps the size it is shown at.
    const math::Vector3<float> scale = transform().scale;
    for (arch::ObjectConstraint2& constraint : constraints) constraint.transform.scale = scale;
    target->setConstraints2(constraints);
    target->setValidity(arch::Object::validityForConstraints(constraints));
    if (scene != nullptr) scene->setConstraintSurfaces(shown);
    dragTransform = target->transform();
    return true;
}

bool ObjectEntity::released(SubEntity*, const math::Vector3<float>*, const engine3D::GUILocatedEvent&) {
    arch::Object* target = object();
    bool kept = false;
    if (dragCommandGroup != nullptr) {
        EditorHost* host = EditorHost::getInstance();
        const bool valid = target == nullptr || target->validity() == arch::eValid;
        if (host != nullptr) {
            if (valid) {
                host->endCommandGroup();
                EditorProjects* projects = EditorProjects::getInstance();
                if (projects != nullptr && projects->isTutorialProject()) host->objectMoved();
            } else {
                // Nothing of the drag stays: the object goes back to where it was pressed.
                host->cancelCommandGroup();
            }
        }
        dragCommandGroup = nullptr;
        kept = valid;
    }
    if (target != nullptr) target->setValidity(arch::eValid);
    dragOffset.set(math::Vector3<float>{});
    if (EntityScene* scene = EntityScene::getInstance()) scene->setConstraintSurfaces({});
    return kept;
}

// ---- Selection and scaling ----

void ObjectEntity::onSelected() {
    ElementEntity::onSelected();
    followPlacement();
    setDraggable(true);
    EditorHost* host = EditorHost::getInstance();
    if (host == nullptr || host->getTutorialStep() != eSelectCouch) return;
    arch::Object* target = object();
    const DatabaseManager* catalogue = DatabaseManager::getInstance();
    const ObjectInformation* record = catalogue != nullptr && target != nullptr
                                          ? catalogue->getObjectInformation(target->typeName())
                                          : nullptr;
    host->tutorialStepFinished(record != nullptr && record->furnishingId == kCouchFurnishing ? eSuccess
                                                                                             : eOtherAction);
}

void ObjectEntity::onUnselected() {
    setDraggable(false);
    ElementEntity::onUnselected();
    setScaling(false);
}

bool ObjectEntity::isBooleanSubEntity(const SubEntity* subEntity) const {
    return std::find(mBooleanSubEntities.begin(), mBooleanSubEntities.end(), subEntity) !=
           mBooleanSubEntities.end();
}

Entity* ObjectEntity::distanceDimensionForAxis(int axis) {
    if (axis < 3 || axis > 6) return nullptr;
    EntityScene* scene = EntityScene::getInstance();
    return scene != nullptr ? scene->distanceDimensionForAxis(axis) : nullptr;
}

// ---- Material drag and drop ----

bool ObjectEntity::dragEntered(SubEntity* subEntity, const math::Vector3<float>&, const MaterialPtr& material,
                               bool quiet) {
    if (quiet || mMaterialSubEntities.empty()) return true;
    if (isSelected())
        if (EntityTools* tools = EntityTools::getInstance()) tools->clearSelection();
    if (EditorHost* host = EditorHost::getInstance())
        materialDropCommandGroup = host->beginCommandGroup(kMaterialGroupLabel, false);
    arch::Object* target = object();
    if (target == nullptr || subEntity == nullptr || !material) return true;
    MaterialMap map = target->materials();
    map[subEntity->name()] = material->getName();
    // Shown on the part through the material map's binding; an unchanged map pushes nothing.
    target->setMaterials(map);
    return true;
}

void ObjectEntity::dragMoved(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) {}

void ObjectEntity::dragExited(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool quiet) {
    if (quiet || mMaterialSubEntities.empty()) return;
    if (EditorHost* host = EditorHost::getInstance()) host->cancelCommandGroup();
    materialDropCommandGroup = nullptr;
}

void ObjectEntity::dropped(SubEntity* subEntity, const math::Vector3<float>& point,
                           const MaterialPtr& material, bool quiet) {
    if (quiet || mMaterialSubEntities.empty()) return;
    if (EditorHost* host = EditorHost::getInstance()) host->endCommandGroup();
    materialDropCommandGroup = nullptr;
    ElementEntity::dropped(subEntity, point, material, false);
}

} // namespace core

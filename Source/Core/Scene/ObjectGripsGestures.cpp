// The object grips' gestures: turning the selection with the rotation handle (or two
// fingers) and resizing it with the resize tabs, as one undoable edit per pan.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/RotateGrip.h"
#include "Core/Entities/ScaleGrip.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Services/EditorProjects.h"
#include "Core/SettingsSource.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Math/AABB3.h"
#include "Math/Plane.h"
#include "Math/PolygonBooleans.h"
#include "Math/Transform3.h"
#include "Math/Units.h"
#include "Platform/Logger.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;
using Quat = math::Quaternion<float>;
using Transform = math::Transform3<float>;

constexpr float kPi = 3.1415927f;
// Fifteen degrees.
constexpr float kAngleStep = math::degreesToRadians(15.0f);
// The constraint types treated apart.
constexpr int kTypeInWall = 2;
constexpr int kTypeCeiling = 3;
constexpr int kTypeRoof = 5;

// Falls back to a shared empty list when the tool manager, the tool or its model is missing, so
// callers can loop without a null check. The result is a reference: a caller that edits elements
// while looping takes a copy first.
const std::vector<ElementEntity*>& selectedEntities() {
    static const std::vector<ElementEntity*> kNone;
    ToolManager* tools = ToolManager::instance();
    SelectionTool* tool = tools != nullptr ? tools->selectionTool() : nullptr;
    SelectionModel* model = tool != nullptr ? tool->selectionModel() : nullptr;
    return model != nullptr ? model->getElementEntitySelections() : kNone;
}

// The object or the plan of a selected entity; both null for anything else.
struct Selected {
    arch::Object* object = nullptr;
    arch::Plan* plan = nullptr;
};
// Gives both pointers null for a null entity. Callers that cannot rule this out must test them
// before transformOf or place, which read the plan whenever the object is null.
Selected selectedElement(ElementEntity* entity) {
    Selected s;
    if (entity == nullptr) return s;
    if (ObjectEntity* o = entity->asObjectEntity()) s.object = o->object();
    if (PlanEntity* p = entity->asPlanEntity()) s.plan = p->plan();
    return s;
}

Transform transformOf(const Selected& s) {
    return s.object != nullptr ? s.object->transform() : s.plan->transform();
}

bool snapOn() {
    SettingsSource* settings = SettingsSource::getInstance();
    return settings != nullptr && settings->getSnap();
}

void setSnap(bool on) {
    if (SettingsSource* settings = SettingsSource::getInstance()) settings->setSnap(on);
}

bool isTutorialProject() {
    EditorProjects* projects = EditorProjects::getInstance();
    return projects != nullptr && projects->isTutorialProject();
}

// The yaw of a rotation: its third Euler angle (about z).
float yawOf(const Quat& q) {
    // For a pure turn about z this reduces to atan2(sin, cos) of the angle, so the result lies
    // between -pi and pi. With w = z = 0.7071 it is atan2(1, 0), a quarter turn.
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// The objects resting on `support` get their attachments measured again against where they
// stand now.
void refreshRestingObjects(arch::Object& support) {
    if (support.constraintType() == kTypeRoof) return;
    // Held in a local variable because moveConstrained runs inside the loop; the loop must not
    // depend on a list that fastening could change.
    const std::vector<arch::Object*> resting = support.objects();
    for (arch::Object* object : resting)
        if (object != nullptr && object != &support) object->moveConstrained(object->transform());
}

// Places the element at `t`: an object as an undoable forced placement, then fastened
// there; a plan directly (undoable).
void place(const Selected& s, const Transform& t) {
    if (s.object != nullptr) {
        s.object->setTransform(t);
        s.object->moveConstrained(t);
    } else {
        s.plan->setTransform(t);
    }
}

// -1 when the sign bit is set, +1 otherwise.
float signOf(float v) {
    // Tests the sign bit rather than comparing with zero, so the result is never 0 and -0.0 counts
    // as negative. Products with it therefore keep their magnitude.
    return std::signbit(v) ? -1.0f : 1.0f;
}

// One axis of a resize: the scaled bounds [low, high] of the model extent [lo, hi] move by
// `drag` on the moving side (the maximum one when `maxMoves`), held so that the extent stays
// above `least` and below 1000; `pushOut` then moves the side out to those limits. Gives
// the new bounds.
struct Bounds {
    float low;
    float high;
};
// Works with signed moves of both sides, one of them zero, so that the same formulas serve either
// side. Example: bounds 0 to 1, least 0.2 and a drag of -0.9 on the maximum side give an excess of
// -0.1; the move is cut to -0.8 and the new bounds are 0 to 0.2.
Bounds resizeAxis(float low, float high, float drag, bool maxMoves, float least, bool pushOut) {
    float moveMax = maxMoves ? drag : 0.0f;
    float moveMin = maxMoves ? 0.0f : drag;
    const float delta = moveMax - moveMin;
    const float extent = std::fabs(high - low);
    // How far the new extent would fall below the minimum, as a negative number; 0 when the drag
    // leaves enough room, in which case the two corrections below change nothing.
    const float excess = std::clamp(extent + delta - least, -1000.0f, 0.0f);
    // The lower limit avoids a division by zero and, for a shrinking drag, makes the ratio below
    // saturate at 1, so the moving side takes back the whole excess. The side that does not move
    // has a ratio of 0 and stays.
    const float r = std::clamp(delta, 0.001f, 1000.0f);
    moveMax -= excess * std::clamp(std::fabs(moveMax / r), 0.0f, 1.0f);
    moveMin += excess * std::clamp(std::fabs(moveMin / r), 0.0f, 1.0f);
    Bounds b{low + moveMin, high + moveMax};
    if (pushOut) {
        const float w = b.high - b.low;
        // The upper limit is applied here, as the excess above is never positive. The push can be
        // negative: an extent of 1200 gives -200 and pulls the moving side back in to 1000.
        const float push = std::min(std::max(least, w), 1000.0f) - w;
        if (maxMoves)
            b.high += push;
        else
            b.low -= push;
    }
    return b;
}

// The surfaces a resized object may snap to, as its drag gathers them; the selection's
// fields take, in their order, the seven flags and eight option bytes of a resize (N the
// constraint type): wallSides N not in {2, 3, 5, 7}; wallCenters N = 2; ceilingSidesOnly
// N = 2; roofEdges N = 5; gables N != 5; objectSidesOut N in {0, 1, 5, 6} or N > 7;
// objectCentersOut N = 5; objectSidesIn N = 5; objectBooleans false; rooftopBooleans N = 5;
// roofBooleans false; otherObjects N != 5; floors true; ceilings N = 3; facingOnly outside
// the plan view for N not in {2, 5}; then the camera as viewpoint, shown elements only, and
// the object itself left out.
arch::Storey::SurfaceSelection resizeSurfaces(int n, bool threeD, const math::Vector3<float>& camera,
                                              const arch::Object* object) {
    // Example: an object set into a wall (N = 2) is offered wall centres, ceiling sides, gables,
    // other objects and floors, but no wall sides and no ceilings, and surfaces are not limited to
    // those facing the camera.
    arch::Storey::SurfaceSelection s;
    s.wallSides = n != 2 && n != 3 && n != 5 && n != 7;
    s.wallCenters = n == 2;
    s.ceilingSidesOnly = n == 2;
    s.roofEdges = n == 5;
    s.gables = n != 5;
    s.objectSidesOut = n == 0 || n == 1 || n == 5 || n == 6 || n > 7;
    s.objectCentersOut = n == 5;
    s.objectSidesIn = n == 5;
    s.objectBooleans = false;
    s.rooftopBooleans = n == 5;
    s.roofBooleans = false;
    s.otherObjects = n != 5;
    s.floors = true;
    s.ceilings = n == 3;
    s.facingOnly = threeD && n != 2 && n != 5;
    s.viewpoint = camera;
    s.visibleOnly = true;
    s.excluded = object;
    return s;
}

// Whether the object is a roof of the catalogue ("Toits") whose footprint, placed by its
// position, yaw and scale, leaves nothing of its room's ceiling uncovered.
bool roofCoversItsRoom(arch::Object& object) {
    DatabaseManager* catalogue = DatabaseManager::getInstance();
    const ObjectInformation* info =
        catalogue != nullptr ? catalogue->getObjectInformation(object.typeName()) : nullptr;
    // A missing catalogue also ends here, since the lookup above then leaves the information null.
    if (info == nullptr || info->getCategoryId() != "Toits") return false;
    // The test is against the room the object is fastened to; without one there is no ceiling to
    // cover.
    arch::Room* room = object.constrainedRoom();
    if (room == nullptr) return false;
    const Transform t = object.transform();
    const math::AABB3<float> box = object.modelBox();
    const float yaw = yawOf(t.orientation);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    math::Polygon<> footprint;
    for (const math::Vector2<float>& corner :
         {math::Vector2<float>{box.min.x, box.min.y}, math::Vector2<float>{box.max.x, box.min.y},
          math::Vector2<float>{box.max.x, box.max.y}, math::Vector2<float>{box.min.x, box.max.y}}) {
        // Scale first, then yaw, then position; tilt and height play no part. Example: corner (1,
        // 0) with an x scale of 2, a yaw of 90° and position (5, 5) becomes (2, 0), then (0, 2),
        // then (5, 7).
        const float x = corner.x * t.scale.x;
        const float y = corner.y * t.scale.y;
        footprint.outer.push_back({t.position.x + c * x - s * y, t.position.y + s * x + c * y});
    }
    // The corners are listed counterclockwise in the model, but a mirrored object has a negative x
    // scale, which turns the ring clockwise. It is reversed so that the boolean operation gets the
    // same orientation either way.
    if (footprint.outer.signedArea() < -1.0000001e-6f)
        std::reverse(footprint.outer.begin(), footprint.outer.end());
    math::MultiPolygon<> left;
    // Subtracts the footprint from the ceiling, in that order: a footprint larger than the room
    // still counts as covering it, while any part of the ceiling left over does not.
    math::difference(room->ceilingGeometry(), footprint, left);
    return left.empty();
}

} // namespace

// ---- Rotation ----

void SceneManager::ObjectGrips::rotateGripPressed(RotateGrip* grip) {
    const std::vector<ElementEntity*>& selected = selectedEntities();
    // Rounding is done per element, so with snapping on, elements with different yaws could turn
    // by different amounts and lose their arrangement. Hence snapping goes off for several
    // elements and stays as it is for one.
    if (selected.size() > 1) {
        if (snapOn()) {
            // Set only when snapping was on. If it was already off the flag is left alone, and the
            // release writes that flag back to the setting.
            snapBeforeRotation = true;
            setSnap(false);
        }
        VMR_LOG_INFO("start rotate");
    }
    EditorHost* host = EditorHost::getInstance();
    // Must come before the box is measured, so that the pivot is taken from the elements as they
    // stand without any edit of this group.
    if (host != nullptr) host->rollbackCommandGroup();

    // An inverted box, so the first merge replaces both corners. If nothing is merged, the two
    // extremes cancel and the pivot is the origin.
    math::AABB3<float> box{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
    // The selection is read again instead of reusing the reference above, because the rollback may
    // have changed it.
    for (ElementEntity* entity : selectedEntities()) {
        const Selected s = selectedElement(entity);
        arch::Element* element = s.object != nullptr ? static_cast<arch::Element*>(s.object) : s.plan;
        if (element != nullptr) box.merge(element->aabb());
    }
    mRotationPivot = (box.min + box.max) * 0.5f;
    if (grip != nullptr) grip->setCenter(mRotationPivot);
}

// The angle is applied to the placement restored by the rollback, so it has to be the whole turn
// since the press, not the step since the last move. Position and orientation turn by the same
// amount, snapping included.
void SceneManager::ObjectGrips::rotateGripRotated(RotateGrip* grip, float angle) {
    if (!isObjectOrPlanSelection()) return;
    EditorHost* host = EditorHost::getInstance();
    if (host != nullptr) host->rollbackCommandGroup();
    // A two-finger rotation has no grip and uses the pivot stored by the press.
    const Vec3 pivot = grip != nullptr ? grip->center() : mRotationPivot;
    const bool snapping = snapOn();

    // A copy: the edits below may make the selection derive its entities again.
    const std::vector<ElementEntity*> selected = selectedEntities();
    for (ElementEntity* entity : selected) {
        const Selected s = selectedElement(entity);
        if (s.object == nullptr && s.plan == nullptr) continue;
        // Done before the support turns, while the resting objects still stand where they belong
        // on it.
        if (s.object != nullptr) refreshRestingObjects(*s.object);

        Transform t = transformOf(s);
        // Three yaws are in play: phi is the present one, e the unsnapped target, and f the target
        // measured in the frame that is snapped, that of the first attachment if there is one.
        // Without an attachment f equals e.
        const float phi = yawOf(t.orientation);
        const float e = phi + angle;
        float f = e;
        const int type = s.object != nullptr ? s.object->constraintType() : 0;
        if (s.object != nullptr) {
            const std::vector<arch::ObjectConstraint2>& attachments = s.object->constraints2();
            if (!attachments.empty()) f = yawOf(attachments.front().transform.orientation) + angle;
        }
        float g = f;
        if (snapping || type == kTypeInWall) {
            const float step = type == kTypeInWall ? kPi : kAngleStep;
            // Rounds to the nearest step. For an object set into a wall the step is a half turn,
            // so a target of 80° gives 0° and one of 100° gives 180°.
            g = step * static_cast<float>(static_cast<long long>(std::floor(f / step + 0.5f)));
        }
        // Carries the rounding correction back to the element's own yaw. Example: yaw 50°,
        // attachment yaw 10° and angle 13° give e = 63° and f = 23°; g is 30° and theta 70°.
        // Without the attachment, 63° would round to 60°.
        const float theta = e - f + g;
        t.orientation = Quat{std::cos(theta / 2.0f), 0.0f, 0.0f, std::sin(theta / 2.0f)};
        // The turn really made, after rounding, and not the angle of the gesture. The position
        // must go round the pivot by this amount to stay in step with the orientation.
        const float turn = theta - phi;
        const float c = std::cos(turn);
        const float sn = std::sin(turn);
        const float dx = t.position.x - pivot.x;
        const float dy = t.position.y - pivot.y;
        t.position.x = pivot.x + c * dx - sn * dy;
        t.position.y = pivot.y + sn * dx + c * dy;
        place(s, t);
    }
}

void SceneManager::ObjectGrips::rotateGripReleased(RotateGrip*) {
    EditorHost* host = EditorHost::getInstance();
    // Without an open command group there is no edit to check or undo, but the snapping setting
    // below is still restored.
    if (host != nullptr && host->hasCommandGroup() && isObjectOrPlanSelection()) {
        const std::vector<ElementEntity*> selected = selectedEntities();
        const bool several = selected.size() > 1;
        for (ElementEntity* entity : selected) {
            if (entity->asPlanEntity() != nullptr) continue;
            arch::Object* object = selectedElement(entity).object;
            if (object == nullptr) continue;
            // A single object keeps the attachment it got during the moves. With several, the
            // filter accepts every candidate, and the outcome of the search decides the validity
            // tested just below.
            if (several) {
                const arch::ObjectConstraint candidate = object->detectBestWallObjectConstraint(
                    object->transform(), false, [](const arch::ObjectConstraint&) { return true; });
                object->setValidity(candidate.isValid ? arch::eValid : arch::eInvalidUnknown);
                object->setConstraint(candidate);
            }
            if (object->validity() != arch::eValid) {
                // The whole gesture is undone: the elements still to come must not fasten
                // themselves again in a group that no longer holds the rotation.
                host->rollbackCommandGroup();
                for (ElementEntity* other : selected)
                    if (arch::Object* o = selectedElement(other).object) o->setValidity(arch::eValid);
                break;
            }
            object->setValidity(arch::eValid);
            if (isTutorialProject()) host->objectRotated();
        }
    }
    // Snapping, a saved setting, comes back also when the release finds nothing to do.
    if (!snapOn()) {
        // If snapping is on, the press did not suspend it or it has already come back, so nothing
        // is written. The flag is cleared so that it cannot leak into the next gesture.
        setSnap(snapBeforeRotation);
        snapBeforeRotation = false;
    }
}

// ---- Scaling ----

void SceneManager::ObjectGrips::scaleGripPressed(ScaleGrip*) {}

// Works on each element in its own frame: the drag and the axis are turned into it, each axis gets
// new bounds, and these become a scale and a position. With snapping on, a second pass stretches
// the moving sides towards the surface found.
void SceneManager::ObjectGrips::scaleGripMoved(ScaleGrip* grip, const math::Vector3<float>& along,
                                               const math::Vector3<float>& raw) {
    if (grip == nullptr || !isObjectOrPlanSelection()) return;
    const std::vector<ElementEntity*> selected = selectedEntities();
    std::vector<Transform> recorded;
    recorded.reserve(selected.size());
    // Read before the rollback, so these are the placements the previous move left, which the
    // snapping takes as the previous transform. The selection check above ensures each entity has
    // an object or a plan to read.
    for (ElementEntity* entity : selected) recorded.push_back(transformOf(selectedElement(entity)));
    EditorHost* host = EditorHost::getInstance();
    if (host != nullptr) host->rollbackCommandGroup();

    // One past the last slot stands for a grip not found in the table, which is then not treated
    // as a corner.
    std::size_t slot = kScaleGripCount;
    for (std::size_t i = 0; i < kScaleGripCount; ++i)
        if (mScaleGrips[i].grip == grip) slot = i;
    const bool corner = slot >= 4 && slot <= 7;
    const bool threeD = host != nullptr && static_cast<int>(host->editionMode()) != 0;
    const Vec3 gripAxis = grip->axis();

    // Bound by reference on purpose: the index into the recorded placements is computed from the
    // address of this list entry, which a copy would not have.
    for (ElementEntity* const& entity : selected) {
        const Selected s = selectedElement(entity);
        if (s.object == nullptr && s.plan == nullptr) continue;
        Transform t = transformOf(s);
        const int type = s.object != nullptr ? s.object->constraintType() : 0;
        math::AABB3<float> box = s.object != nullptr ? s.object->modelBox() : s.plan->localAABB();
        // The part of the model below its origin is left out of the resize, except for ceiling
        // objects: a height range of -0.2 to 0.8 becomes 0 to 0.8. The 0.001 keeps the range from
        // being empty or inverted.
        if (s.object != nullptr && type != kTypeCeiling && box.min.z < 0.0f) {
            box.min.z = 0.0f;
            box.max.z = std::max(box.max.z, 0.001f);
        }
        if (s.object != nullptr) refreshRestingObjects(*s.object);

        // Which drag, and whether the corner keeps the proportions.
        Vec3 axis = gripAxis;
        Vec3 displacement = along;
        bool proportional = false;
        if (corner && type == kTypeRoof && s.object != nullptr) {
            displacement = raw;
        } else if (corner) {
            proportional = true;
            if (threeD) {
                // The upward component makes the top the moving side of an untilted element, so a
                // corner drag in 3D changes the height too while the bottom stays in place.
                axis = {0.6666666f * axis.x, 0.6666666f * axis.y, 0.33333334f};
                displacement.z = std::fabs(displacement.x);
            }
        }
        const Quat inverse = t.orientation.inverse();
        const Vec3 a = inverse.rotate(axis);
        Vec3 d = inverse.rotate(displacement);

        float lo[3] = {box.min.x, box.min.y, box.min.z};
        float hi[3] = {box.max.x, box.max.y, box.max.z};
        // Only the x scale can carry the mirror sign handled here. It is removed so that the low
        // bound stays below the high one, and put back when the new scale is written.
        const float scale[3] = {std::fabs(t.scale.x), t.scale.y, t.scale.z};
        float low[3];
        float high[3];
        for (int k = 0; k < 3; ++k) {
            // A flat extent, such as that of a model without thickness, is treated as 0.1 deep,
            // because the new scale is a division by this extent.
            if (hi[k] - lo[k] < 0.001f) hi[k] = lo[k] + 0.1f;
            low[k] = lo[k] * scale[k];
            high[k] = hi[k] * scale[k];
        }
        const float av[3] = {a.x, a.y, a.z};
        float dv[3] = {d.x, d.y, d.z};
        if (proportional) {
            const float width = std::fabs(high[0] - low[0]);
            // The first sign turns the x drag into outward growth, the ratio scales it to this
            // axis, and the last sign turns it back into a signed move. Example: width 2, depth 1
            // and an outward drag of 0.4 on x give 0.2 outward on y.
            dv[1] = std::fabs(high[1] - low[1]) * dv[0] * signOf(av[0]) / width * signOf(av[1]);
            if (threeD) dv[2] = std::fabs(high[2] - low[2]) * dv[0] * signOf(av[0]) / width * signOf(av[2]);
        }

        bool maxMoves[3];
        float least[3];
        float factor[3];
        Bounds bounds[3];
        for (int k = 0; k < 3; ++k) {
            maxMoves[k] = !std::signbit(av[k] < 0.0f ? lo[k] : hi[k]);
            // A fifth of the unscaled model extent, whatever the present scale: a model 2 wide
            // cannot be made narrower than 0.4.
            least[k] = 0.2f * std::fabs(hi[k] - lo[k]);
            bounds[k] = resizeAxis(low[k], high[k], dv[k], maxMoves[k], least[k], true);
        }
        // The new scale, and the move that keeps the unmoved sides in place.
        auto apply = [&]() {
            Vec3 offset;
            float* offsetv[3] = {&offset.x, &offset.y, &offset.z};
            for (int k = 0; k < 3; ++k) {
                // Scaling acts about the model's origin, so the offset is the distance between the
                // wanted centre and the centre scaling alone would give. Example: -1 to 1
                // stretched to -1 to 2 has factor 1.5; scaling alone gives -1.5 to 1.5, and an
                // offset of 0.5 puts the low side back at -1.
                factor[k] = std::fabs((bounds[k].high - bounds[k].low) / (hi[k] - lo[k]));
                *offsetv[k] =
                    (bounds[k].low + bounds[k].high) * 0.5f - (lo[k] * factor[k] + hi[k] * factor[k]) * 0.5f;
            }
            // The bounds are in the element's frame, so the offset is turned into the world before
            // it is added. Each call adds to the position, so the second one needs bounds relative
            // to the position the first one left.
            t.position += t.orientation.rotate(offset);
            t.scale = {signOf(t.scale.x) * factor[0], factor[1], factor[2]};
        };
        apply();

        if (s.object != nullptr && snapOn()) {
            const std::size_t index = static_cast<std::size_t>(&entity - selected.data());
            // The result is where the whole object would slide to. Only the difference is used, as
            // a further drag of the moving side, so the object stretches to the surface instead of
            // moving there.
            const Vec3 snapped = snapResized(*s.object, t, recorded[index], gripAxis, corner, threeD);
            const Vec3 dd = inverse.rotate(snapped - t.position);
            const float ddv[3] = {dd.x, dd.y, dd.z};
            // Once more from the box just scaled, without the push-out.
            for (int k = 0; k < 3; ++k)
                bounds[k] =
                    resizeAxis(lo[k] * factor[k], hi[k] * factor[k], ddv[k], maxMoves[k], least[k], false);
            apply();
        }
        place(s, t);
    }
}

// Returns the scaled position unchanged when there is no storey or scene to snap in. It does not
// move the object itself; its one lasting effect is the set of surfaces handed to the scene for
// display.
math::Vector3<float> SceneManager::ObjectGrips::snapResized(arch::Object& object,
                                                            const math::Transform3<float>& scaled,
                                                            const math::Transform3<float>& previous,
                                                            const math::Vector3<float>& axis, bool corner,
                                                            bool threeD) {
    arch::Storey* storey = object.storey();
    SceneManager* scene = SceneManager::instance();
    if (storey == nullptr || scene == nullptr) return scaled.position;
    const int n = object.constraintType();
    EditorCamera* editorCamera = EditorCamera::getInstance();
    engine3D::Camera* camera = editorCamera != nullptr ? editorCamera->getCamera() : nullptr;
    const Vec3 eye = camera != nullptr ? camera->position.get() : Vec3{};

    std::vector<arch::ConstraintSurface> surfaces;
    storey->constraintSurfaces(resizeSurfaces(n, threeD, eye, &object), surfaces);
    // Only the surfaces the dragged side faces.
    const Vec3 back = (axis * -1.0f).normalized();
    // A corner's axis is diagonal, so both walls of a room corner are about 45° off it and need
    // the wide limit. A side drag accepts only surfaces square to it: along +x, a wall with normal
    // (0, -1) is 90° off and is dropped.
    const float limit = corner ? math::degreesToRadians(80.0f) : math::kAngleTolerance;
    std::erase_if(surfaces, [&](const arch::ConstraintSurface& surface) {
        // Rounding can push the product of two unit vectors slightly past 1, where acos gives no
        // number.
        const float cosine = std::clamp(surface.normal.normalized().dot(back), -1.0f, 1.0f);
        // Written as a negated comparison so that a surface whose angle is not a number is removed
        // as well.
        return !(std::acos(cosine) < limit);
    });

    arch::Object* target = &object;
    // The box depends on the surface tried: its plane is passed along, with a flag telling whether
    // its element is a wall node. The same function serves the first surface and those after it.
    const auto box = [target](const arch::ConstraintSurface& surface, const math::Transform3<float>& at) {
        const math::Plane<float> plane{surface.normal, surface.distance};
        const bool onWall = surface.element != nullptr && surface.element->asNode() != nullptr;
        return target->placementBox(false, false, onWall, at, &plane);
    };
    arch::Storey::SurfaceSnap snap;
    snap.firstSurfaceBox = box;
    snap.nextSurfaceBox = box;
    snap.previousTransform = previous;
    snap.maxDistance = scene->snapTolerance(scaled.position);
    // The rest as the object's own drag sets them.
    snap.strictFirst = n != kTypeInWall && n != kTypeCeiling;
    snap.strictNext = true;
    snap.requireOverlap = true;
    snap.constraintType = n;
    snap.alignToWall = threeD && n == kTypeInWall;
    snap.useClippedShapes = n != kTypeRoof;
    std::vector<arch::ConstraintSurface> used;
    const Transform moved = storey->snapToSurfaces(snap, scaled, surfaces, used);
    scene->setConstraintSurfaces(used);
    // Only the position is handed back; any orientation in the snapped transform is not used by
    // the resize.
    return moved.position;
}

void SceneManager::ObjectGrips::scaleGripReleased(ScaleGrip*) {
    EditorHost* host = EditorHost::getInstance();
    if (host != nullptr && host->hasCommandGroup() && isObjectOrPlanSelection()) {
        const std::vector<ElementEntity*> selected = selectedEntities();
        for (ElementEntity* entity : selected) {
            // Plans are skipped: the validity check and the tutorial notices below concern objects
            // only.
            if (entity->asPlanEntity() != nullptr) continue;
            arch::Object* object = selectedElement(entity).object;
            if (object == nullptr) continue;
            if (object->validity() != arch::eValid) host->rollbackCommandGroup();
            object->setValidity(arch::eValid);
            if (isTutorialProject()) {
                host->objectScaled();
                if (roofCoversItsRoom(*object)) host->roofScaled();
            }
        }
    }
    // Outside the condition above, so the surfaces shown during the drag disappear even when the
    // release finds no command group or a changed selection.
    if (SceneManager* scene = SceneManager::instance()) scene->setConstraintSurfaces({});
}

} // namespace core

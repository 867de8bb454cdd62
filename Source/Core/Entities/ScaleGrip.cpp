/*
 * Builds a draggable textured tab on a scene node of its own and turns pointer gestures on it into
 * displacements for the object grips. The nested entity forwards press, move and release to the
 * grip: a press fixes a plane and a start point on it, a move projects the pointer onto that plane
 * and reports the difference from the start, and the release clears the start. Visibility and
 * scale are bindings, brought up to date when the per-frame update reads them.
 */
#include "Core/Entities/ScaleGrip.h"

#include <array>
#include <vector>

#include "Core/Entities/EntityScene.h"
#include "Core/Entities/GripParts.h"
#include "Core/Entities/ObjectGripOwner.h"
#include "Core/Entities/SubEntity.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

const char* const kImage = "gripWall.webp";
// The tab: 59.24 grip units wide, reaching 60 out along +z, standing 5 in front of the
// node's x-z plane.
constexpr float kHalfWidth = 29.618643f;
constexpr float kReach = 60.0f;
constexpr float kOffset = 5.0f;

} // namespace

// The back pointer stays valid for the entity's whole life, since the grip owns the entity and
// destroys it in its own destructor.
ScaleGrip::ScaleGripEntity::ScaleGripEntity(ScaleGrip* grip) : Entity(eTypeGrip), mGrip(grip) {}

// The picked 3D position is ignored: the grip projects the screen point onto its own plane, so
// that press and moves are measured on the same surface.
void ScaleGrip::ScaleGripEntity::pressed(SubEntity*, const math::Vector3<float>*,
                                         const engine3D::GUILocatedEvent& event) {
    mGrip->pressedAt(Vec2{static_cast<float>(event.position.x), static_cast<float>(event.position.y)});
}

bool ScaleGrip::ScaleGripEntity::moved(SubEntity*, const math::Vector3<float>&,
                                       const math::Vector2<float>& screenLocation) {
    mGrip->movedTo(screenLocation);
    return true;
}

bool ScaleGrip::ScaleGripEntity::released(SubEntity*, const math::Vector3<float>*,
                                          const engine3D::GUILocatedEvent&) {
    mGrip->releasedGrip();
    return true;
}

// The result ends up in the names of the sub-entity and its renderable: kind 8 gives "vertical"
// and "scaleGrip2D_vertical", kind 5 or 40 gives "corner".
const char* ScaleGrip::kindName(std::uint32_t kind) {
    if (kind <= 1) return "horizontal";
    if (kind == 2 || kind == 3 || kind == 8 || kind == 17) return "vertical";
    return "corner";
}

ScaleGrip::ScaleGrip(std::uint32_t gripKind)
    : mKind(gripKind), mNode(std::make_unique<engine3D::SceneNode>()),
      mEntity(std::make_unique<ScaleGripEntity>(this)) {
    mEntity->onAttached();
    mNode->attachMovableObject(mEntity.get());

    const std::string name = kindName(mKind);
    mTab = mEntity->createSubEntity(name);
    grip_parts::giveSkinImage(*mTab, kImage);
    // Hidden at first, to agree with the initial false of `visible`; the visibility binding takes
    // over from here.
    mTab->setVisible(false);

    // u runs outwards along z, v across along x.
    engine3D::DynamicStorage quad;
    quad.addQuad(std::array<Vec3, 4>{Vec3{-kHalfWidth, kOffset, 0.0f}, Vec3{kHalfWidth, kOffset, 0.0f},
                                     Vec3{kHalfWidth, kOffset, kReach}, Vec3{-kHalfWidth, kOffset, kReach}},
                 std::vector<Vec2>{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    // Must come before the culling loop, which reaches just the renderables the tab already has.
    engine3D::Renderable* renderable = grip_parts::addQuad(*mTab, "scaleGrip2D_" + name, quad);
    // The tab stands upright: either of its faces may look at the camera.
    for (engine3D::Renderable* r : mTab->renderables())
        if (r != nullptr) r->cullFaceEnabled = false;

    grip_parts::putInOverlay(*renderable, kDrawOrder);
    mEntity->setDraggable(true);
}

ScaleGrip::~ScaleGrip() {
    // The node was given a raw pointer to the entity, so it goes while the entity still exists.
    // Left to member order, the entity, declared after the node, would be destroyed first.
    mNode.reset();
    mEntity->onDetached();
    mEntity.reset();
}

void ScaleGrip::setParentNode(engine3D::SceneNode* parent) {
    mNode->setParent(parent);
}

math::Vector3<float> ScaleGrip::worldDirection(const math::Vector3<float>& local,
                                               const math::Vector3<float>& fallback) {
    const math::Transform3<float> world = mNode->worldTransform.get();
    // Subtracting the transformed origin cancels the node's translation, leaving rotation and
    // scale; the division below then removes the scale.
    const Vec3 direction = world.transformPoint(local) - world.transformPoint(Vec3{});
    const float length = direction.length();
    // Written as a negated comparison so that a NaN length takes the fallback too.
    if (!(length >= FLT_EPSILON)) return fallback;
    return direction / length;
}

math::Vector3<float> ScaleGrip::axis() {
    return worldDirection({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f});
}

void ScaleGrip::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    // The values are dropped: these reads exist to run the binding functions, which show or hide
    // the tab and rescale the node before the entity's update.
    visibleDirtyBinding.get();
    scaleBinding.get();
    mEntity->updateApplicationEditionModeState(mode, elapsed, spare);
}

void ScaleGrip::pressedAt(const math::Vector2<float>& screenPoint) {
    // The plane of the tab itself: it holds the outward axis and the tab's width, so that
    // a drag along the tab stays on it whatever the view.
    const Vec3 x = worldDirection({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    const Vec3 z = axis();
    // z cross x gives the local +y direction, the one the tab faces.
    const Vec3 normal = z.cross(x);
    // The plane runs through the node's origin: an unrotated node at (0, 2, 0) gives normal (0, 1,
    // 0) and distance -2. It must be set before the press point, which is projected onto it.
    mDragPlane = math::Plane<float>{normal, -normal.dot(mNode->worldTransform.get().position)};
    if (EntityScene* scene = EntityScene::getInstance())
        mPressedPosition = scene->screenPointOnPlane(screenPoint, mDragPlane, nullptr);
    if (ObjectGripOwner* owner = ObjectGripOwner::getInstance()) owner->scaleGripPressed(this);
}

void ScaleGrip::movedTo(const math::Vector2<float>& screenPoint) {
    EntityScene* scene = EntityScene::getInstance();
    // Without a press point there is nothing to measure from: the displacement from the
    // unset point would resize the selection by some 3.4e38.
    if (scene == nullptr || mPressedPosition == kUnsetPoint) return;
    const Vec3 raw = scene->screenPointOnPlane(screenPoint, mDragPlane, nullptr) - mPressedPosition;
    // Only the part along the node's own z axis resizes.
    const math::Quaternion<float> q = mNode->worldTransform.get().orientation;
    // Undoing the node's rotation lets the outward part be read off as local z. For an unrotated
    // node, a raw displacement of (3, 0, 4) gives (0, 0, 4) along the tab.
    const Vec3 local = q.inverse().rotate(raw);
    const Vec3 along = q.rotate(Vec3{0.0f, 0.0f, local.z});
    if (ObjectGripOwner* owner = ObjectGripOwner::getInstance()) owner->scaleGripMoved(this, along, raw);
}

void ScaleGrip::releasedGrip() {
    // The owner is told before the press point is cleared, so pressedPosition() still holds the
    // start of the gesture during the call.
    if (ObjectGripOwner* owner = ObjectGripOwner::getInstance()) owner->scaleGripReleased(this);
    mPressedPosition = kUnsetPoint;
}

// The work is the side effect on the tab; the returned count merely gives the property a new
// value.
std::uint32_t ScaleGrip::visibleDirtyBindingFunction() {
    if (mTab != nullptr) mTab->setVisible(grip_parts::shows(visible.get()));
    return visibleDirtyBinding.nextCount();
}

math::Vector3<float> ScaleGrip::scaleBindingFunction() {
    const float s = grip_parts::keepSizeOnScreen(*mNode);
    return {s, s, s};
}

} // namespace core

#include "Core/Entities/RotateGrip.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "Core/Entities/GripParts.h"
#include "Core/Entities/ObjectGripOwner.h"
#include "Core/Entities/SubEntity.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

const char* const kImage = "controlPoint_arrowCircle.webp";
const char* const kGripName = "rotateGrip";
const char* const kOverlayName = "rotateGripOverlay";
// Directions this close to equal or opposite count as such: acos would lose the angle in
// rounding there anyway.
constexpr float kParallel = 0.9999999f;

// The arrow circle is not centred on the node: it reaches 60 units along -y and +x and
// about 43.93 along -x and +y, so that the node sits near the circle's inner corner.
constexpr float kNear = 60.000004f;
constexpr float kFar = 43.92857f;
constexpr float kFarX = 43.928574f;

// The direction's x and y over its length in space (zero for a length not above the
// float epsilon), as the turn is measured in the plan.
Vec2 flatDirection(const Vec3& offset) {
    const float length = offset.length();
    if (!(length > FLT_EPSILON)) return {};
    return Vec2{offset.x, offset.y} / length;
}

Vec2 normalised(const Vec2& v) {
    const float length = v.length();
    if (!(length > FLT_EPSILON)) return {};
    return v / length;
}

} // namespace

RotateGrip::RotateGripEntity::RotateGripEntity(RotateGrip* grip) : Entity(eTypeGrip), mGrip(grip) {}

void RotateGrip::RotateGripEntity::pressed(SubEntity*, const math::Vector3<float>* position,
                                           const engine3D::GUILocatedEvent&) {
    mGrip->pressedAt(position);
}

bool RotateGrip::RotateGripEntity::moved(SubEntity*, const math::Vector3<float>& point,
                                         const math::Vector2<float>&) {
    mGrip->movedTo(point);
    return true;
}

bool RotateGrip::RotateGripEntity::released(SubEntity*, const math::Vector3<float>*,
                                            const engine3D::GUILocatedEvent&) {
    mGrip->releasedGrip();
    return true;
}

RotateGrip::RotateGrip()
    : mNode(std::make_unique<engine3D::SceneNode>()), mEntity(std::make_unique<RotateGripEntity>(this)) {
    mEntity->onAttached();
    mNode->attachMovableObject(mEntity.get());

    mGrip = mEntity->createSubEntity(kGripName);
    grip_parts::giveSkinImage(*mGrip, kImage);
    mOverlay = mEntity->createSubEntity(kOverlayName);
    grip_parts::giveSkinImage(*mOverlay, kImage);

    engine3D::DynamicStorage quad;
    quad.addQuad(std::array<Vec3, 4>{Vec3{-kFarX, -kNear, 5.0f}, Vec3{kNear, -kNear, 5.0f},
                                     Vec3{kNear, kFar, 5.0f}, Vec3{-kFarX, kFar, 5.0f}},
                 std::vector<Vec2>{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
    grip_parts::addQuad(*mGrip, kGripName, quad);
    engine3D::Renderable* overlay = grip_parts::addQuad(*mOverlay, kOverlayName, quad);
    // The pick target is touched from either side, whichever view looks at it.
    for (engine3D::Renderable* r : mGrip->renderables())
        if (r != nullptr) r->cullFaceEnabled = false;

    // Hidden until the first update decides: a grip made during a frame, after the grips
    // were updated, would otherwise be drawn once unscaled.
    mGrip->setVisible(false);
    mOverlay->setVisible(false);

    grip_parts::putInOverlay(*overlay, kDrawOrder);
    mEntity->setDraggable(true);
}

RotateGrip::~RotateGrip() {
    mNode.reset();
    mEntity->onDetached();
    mEntity.reset();
}

void RotateGrip::setParentNode(engine3D::SceneNode* parent) {
    mNode->setParent(parent);
}

void RotateGrip::setPosition(const math::Vector3<float>& position) {
    math::Transform3<float> t = mNode->transform.mutableValue();
    t.position = position;
    mNode->transform.set(t);
}

void RotateGrip::setOrientation(const math::Quaternion<float>& orientation) {
    math::Transform3<float> t = mNode->transform.mutableValue();
    t.orientation = orientation;
    mNode->transform.set(t);
}

void RotateGrip::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    visibleDirtyBinding.get();
    scaleDirtyBinding.get();
    mEntity->updateApplicationEditionModeState(mode, elapsed, spare);
}

float RotateGrip::signedAngle(const math::Vector3<float>& a, const math::Vector3<float>& b) {
    const Vec2 u = normalised(flatDirection(a));
    const Vec2 v = normalised(flatDirection(b));
    // Without a direction on either side there is no turn to measure: the dot product of
    // zero would read as a quarter turn.
    if (u == Vec2{} || v == Vec2{}) return 0.0f;
    const float d = u.x * v.x + u.y * v.y;
    float angle = 0.0f;
    if (d <= -kParallel)
        angle = std::numbers::pi_v<float>;
    else if (d < kParallel)
        angle = std::acos(d);
    const float c = u.x * v.y - u.y * v.x;
    return c < 0.0f ? -angle : angle;
}

void RotateGrip::pressedAt(const math::Vector3<float>* position) {
    if (position != nullptr) pressedPosition.set(*position);
    if (ObjectGripOwner* owner = ObjectGripOwner::getInstance()) owner->rotateGripPressed(this);
}

void RotateGrip::movedTo(const math::Vector3<float>& point) {
    const Vec3 from = pressedPosition.get();
    // No press point (a press without a picked point) or no centre (a selection without
    // a box gives NaN): there is nothing to measure a turn from.
    if (from == kUnsetPoint || !std::isfinite(mCenter.x) || !std::isfinite(mCenter.y) ||
        !std::isfinite(mCenter.z))
        return;
    const Vec3 a = from - mCenter;
    const Vec3 b = point - mCenter;
    if (flatDirection(a) == Vec2{} || flatDirection(b) == Vec2{}) return;
    if (ObjectGripOwner* owner = ObjectGripOwner::getInstance())
        owner->rotateGripRotated(this, signedAngle(a, b));
}

void RotateGrip::releasedGrip() {
    pressedPosition.set(kUnsetPoint);
    if (ObjectGripOwner* owner = ObjectGripOwner::getInstance()) owner->rotateGripReleased(this);
}

std::uint32_t RotateGrip::visibleDirtyBindingFunction() {
    const bool shown = grip_parts::shows(visible.get());
    for (SubEntity* part : {mGrip, mOverlay})
        if (part != nullptr) part->setVisible(shown);
    return visibleDirtyBinding.nextCount();
}

std::uint32_t RotateGrip::scaleDirtyBindingFunction() {
    grip_parts::keepSizeOnScreen(*mNode);
    return scaleDirtyBinding.nextCount();
}

} // namespace core

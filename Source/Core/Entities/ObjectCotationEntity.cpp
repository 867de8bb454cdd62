/*
 * Measures one size or free distance of a target object in the plan, draws it as a dimension line,
 * and moves the object when a new distance is typed. construct() has to run first, since it makes
 * the parts, the label and its node. Updates read two counters whose bodies run measure() and the
 * recolouring; measure() chooses the two end points by axis, through a ray or along the host wall,
 * and stores the drawn length. released() hands that length to the editor, and cotationEdited()
 * turns the typed value into a shift using the length and corner flags left by the last
 * measurement.
 */
#include "Core/Entities/ObjectCotationEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/DimensionLine.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/AABB2.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"
#include "Math/Units.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

constexpr unsigned int kOverlayMask = 64;
constexpr unsigned int kLabelDrawOrder = 4;
constexpr int kLabelAlignment = 2;
constexpr float kLabelZ = 12.0f;
constexpr float kLabelTextSize = 20.0f;
// Footprints thinner than this are widened to it, so that a ray still meets them.
constexpr float kMinimumExtent = 0.01f;
// Serves both as the smallest usable denominator, below which ray and edge count as parallel, and
// as the slack allowed at edge ends and at the ray's origin.
constexpr float kCutEpsilon = 0.001f;
// Walls whose directions' |cosine| is within this of 1 continue straight (no unit).
constexpr float kStraightCosineTolerance = 0.001f;
// How far the rays look for an obstacle.
constexpr float kRayReach = 100000.0f;
constexpr float kQuarterTurn = math::degreesToRadians(90.0f);
constexpr float kDirectionEpsilon = std::numeric_limits<float>::epsilon();

// The values of constraintType() that change how an object is measured, or which objects can stop
// its rays.
constexpr int kTypeWall = 2;
constexpr int kTypeRoomCeiling = 3;
constexpr int kTypeCarpet = 4;

constexpr const char* kEditGroupLabel = "ObjectCotationEntity::cotationEdited";

// Gives the part the shader its colour is meant for; the colour itself is set later, in
// renderingStateDirtyBindingBody().
SubEntity* makePart(Entity& entity, const char* name) {
    SubEntity* part = entity.createSubEntity(name);
    part->material()->setShaderProgram("DiffuseColor");
    return part;
}

// A vector too short to have a direction gives (0, 0) instead of a division by almost zero. Dot
// products with that result are 0, which measureWall() reads as running along the wall.
Vec2 unit(const Vec2& v) {
    const float length = v.length();
    return length >= kDirectionEpsilon ? Vec2{v.x / length, v.y / length} : Vec2{0.0f, 0.0f};
}

// Applies whatever scale the placement carries, then drops the height. Pass a placement of scale 1
// when the local point was built from sizes that are already scaled, otherwise the scale counts
// twice.
Vec2 planOf(const math::Transform3<float>& placement, const Vec2& local) {
    const Vec3 world = placement.transformPoint(Vec3{local.x, local.y, 0.0f});
    return {world.x, world.y};
}

// The plan direction a distance axis looks along.
Vec2 directionOf(int axis) {
    // Axis 6 is served by the default branch, as in behind(), so a value outside 3 to 6 would also
    // look towards -y.
    switch (axis) {
    case 3:
        return {-1.0f, 0.0f};
    case 4:
        return {0.0f, 1.0f};
    case 5:
        return {1.0f, 0.0f};
    default:
        return {0.0f, -1.0f};
    }
}

// The ray o + t·d against the edge e0→e1: the ray parameter, or a negative value below
// -epsilon when they do not meet (parallel, off the edge, or behind the origin).
float rayCut(const Vec2& o, const Vec2& d, const Vec2& e0, const Vec2& e1) {
    // Solves o + t·d = e0 + u·e by crossing both sides with e for t and with d for u. With o (0,
    // 0), d (1, 0) and an edge from (2, -1) to (2, 1), the denominator is 2, t is 4 / 2 = 2 and u
    // is 1 / 2, so the ray meets the middle of the edge 2 away.
    const Vec2 e = e1 - e0;
    const float denominator = d.cross(e);
    // The cross product also shrinks with the edge's length, so a degenerate, very short edge is
    // dropped here along with the parallel ones.
    if (std::fabs(denominator) <= kCutEpsilon) return -1.0f;
    const Vec2 w = e0 - o;
    const float t = w.cross(e) / denominator;
    const float u = w.cross(d) / denominator;
    // A hit up to the epsilon behind the origin still passes, so t may come back slightly
    // negative. Callers therefore compare with -kCutEpsilon, not with 0.
    if (u < -kCutEpsilon || u > 1.0f + kCutEpsilon || t < -kCutEpsilon) return -1.0f;
    return t;
}

// The yaw of an orientation about z, in (-pi, pi].
float yawOf(const math::Quaternion<float>& q) {
    // For a pure turn about z, w and z are the cosine and sine of half the angle, so the two
    // arguments are its sine and cosine. A quarter turn has w = z = 0.707 and gives atan2(1, 0),
    // 90 degrees.
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// Whether a cut lies behind the ray origin for the axis.
bool behind(int axis, const Vec2& cut, const Vec2& o) {
    // The comparisons are strict, so a cut exactly on the origin does not count as behind.
    switch (axis) {
    case 3:
        return cut.x > o.x;
    case 4:
        return cut.y < o.y;
    case 5:
        return cut.x < o.x;
    default:
        return cut.y > o.y;
    }
}

} // namespace

ObjectCotationEntity::ObjectCotationEntity() : Entity(eTypeCotation) {}

ObjectCotationEntity::~ObjectCotationEntity() {
    if (mLabel != nullptr) {
        // Pairs with the onAttached() call made by hand in construct().
        mLabel->onDetached();
        // Detaches only from this entity's own node; the label may already be off it after
        // onDetached().
        if (mLabelNode != nullptr && mLabel->sceneNode.mutableValue() == mLabelNode.get())
            mLabelNode->detachMovableObject(mLabel.get());
    }
    // The node is owned here, so it leaves its parent before it is deleted and the parent keeps no
    // pointer to it.
    if (mLabelNode != nullptr) mLabelNode->setParent(nullptr);
    // Deleted here, the node first, before the rest of the entity is torn down.
    mLabelNode.reset();
    mLabel.reset();
}

// Call once, before the entity is attached: until the label and its node exist, measure() draws
// nothing and onAttached() has nothing to hang.
void ObjectCotationEntity::construct(int axis, int kind) {
    mKind = kind;
    mAxis = axis;
    setSelectable(false);
    setDraggable(false);
    mLabelBesideLine = true;
    mArrow = makePart(*this, kArrow);
    mArrow->material()->setLineWidth(1.0f);
    mLine = makePart(*this, kLine);
    mLine->material()->setLineWidth(1.0f);
    mFrameFill = makePart(*this, kFrameFill);
    // The fill is the part that receives taps; setFrameFillPickable() can turn this off
    // afterwards.
    mFrameFill->setPickable(true);
    mFrameBorder = makePart(*this, kFrameBorder);

    EditorHost* host = EditorHost::getInstance();
    mLabel = std::make_unique<TextEntity>();
    mLabel->setHorizontalAlignment(kLabelAlignment);
    mLabel->setVerticalAlignment(kLabelAlignment);
    mLabel->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
    mLabel->setRenderLayers(kOverlayMask);
    mLabel->setDrawOrder(kLabelDrawOrder);
    mLabel->onAttached();

    mLabelNode = std::make_unique<engine3D::SceneNode>();
    // A starting orientation that looks down on the plan; placeLabel() replaces it, with the
    // position, at the first successful measurement.
    math::Transform3<float> down;
    down.lookAt({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    mLabelNode->transform.set(down);
}

void ObjectCotationEntity::setTarget(ObjectEntity* entity) {
    // Setting the same target again leaves the property untouched.
    if (target.mutableValue() == entity) return;
    target.set(entity);
}

void ObjectCotationEntity::setFrameFillPickable(bool pickable) {
    if (mFrameFill != nullptr) mFrameFill->setPickable(pickable);
}

void ObjectCotationEntity::onAttached() {
    if (mLabelNode != nullptr) {
        mLabelNode->setParent(sceneNode.mutableValue());
        // Attaches only a label that hangs nowhere, so a repeated call does not attach it twice.
        if (mLabel != nullptr && mLabel->sceneNode.mutableValue() == nullptr)
            mLabelNode->attachMovableObject(mLabel.get());
    }
    // Has to come last: measure() returns early while the label has no scene node.
    measure();
}

// The label and its node stay alive, so the entity can be attached again later.
void ObjectCotationEntity::onDetached() {
    if (mLabelNode == nullptr) return;
    if (mLabel != nullptr && mLabel->sceneNode.mutableValue() == mLabelNode.get())
        mLabelNode->detachMovableObject(mLabel.get());
    mLabelNode->setParent(nullptr);
}

void ObjectCotationEntity::setVisible(bool visible) {
    if (isVisible() == visible) return;
    Entity::setVisible(visible);
    // The label is a separate entity, not one of the parts, so it has to be told by itself.
    if (mLabel != nullptr) mLabel->setVisible(visible);
    if (visible) return;
    // Reached only on a real change to hidden, including when measure() hides a dimension it
    // cannot measure in a wall.
    if (EditorHost* host = EditorHost::getInstance())
        host->setCotationEdition(this, Vec3{0.0f, 0.0f, 0.0f}, false, mValue, 0.0f);
}

bool ObjectCotationEntity::released(SubEntity*, const math::Vector3<float>*,
                                    const engine3D::GUILocatedEvent&) {
    EditorHost* host = EditorHost::getInstance();
    // Clears any edition in progress before this dimension opens its own below.
    if (host != nullptr) host->setCotationEdition(nullptr, Vec3{0.0f, 0.0f, 0.0f}, false, 0.0f, 0.0f);
    float rangeMax = mValue;
    if (mAxis >= 3 && mAxis <= 6) {
        // Pairs the directions that share a line: 3 with 5, and 4 with 6.
        const int opposite = mAxis == 3 ? 5 : mAxis == 5 ? 3 : mAxis == 4 ? 6 : 4;
        EntityScene* scene = EntityScene::getInstance();
        auto* other = scene != nullptr
                          ? dynamic_cast<ObjectCotationEntity*>(scene->distanceDimensionForAxis(opposite))
                          : nullptr;
        // Both distances together are the free length the object can slide in: with 1.2 here and
        // 0.8 opposite, the editor allows up to 2.0. An opposite value of 0 means its ray met
        // nothing, or no room is left, and gives the open range instead. Without an opposite
        // dimension the range stays at the present value.
        if (other != nullptr) rangeMax = other->value() == 0.0f ? kOpenRange : mValue + other->value();
    }
    const Vec3 position =
        mLabelNode != nullptr ? mLabelNode->worldTransform.get().position : Vec3{0.0f, 0.0f, 0.0f};
    if (host != nullptr) host->setCotationEdition(this, position, true, mValue, rangeMax);
    return true;
}

void ObjectCotationEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed,
                                                             float spare) {
    // The counts are thrown away; reading the properties is what runs their bodies. Both come
    // before the label's own update, so the label works from the new measurement and colours.
    dirtyBinding.get();
    renderingStateDirtyBinding.get();
    if (mLabel != nullptr) mLabel->updateApplicationEditionModeState(mode, elapsed, spare);
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

std::uint32_t ObjectCotationEntity::dirtyBindingBody() {
    // The measurement is the real work; the returned count only marks that it was done.
    measure();
    return dirtyBinding.nextCount();
}

void ObjectCotationEntity::placeLabel(const math::Vector3<float>& up, const math::Vector2<float>& at) {
    // Starts from the present transform so that whatever is not set here, such as the scale, is
    // kept. The position is assigned after lookAt() so that it has the last word. The node must
    // exist; measure() checks that before any call.
    math::Transform3<float> placement = mLabelNode->transform.mutableValue();
    placement.lookAt({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, up);
    placement.position = {at.x, at.y, kLabelZ};
    mLabelNode->transform.set(placement);
}

void ObjectCotationEntity::measure() {
    // Each early return leaves the last drawn figure and mValue as they were. A hidden dimension
    // is not measured, so its value can be out of date.
    if (!isVisible()) return;
    ObjectEntity* entity = target.get();
    if (entity == nullptr || mLabel == nullptr || mLabelNode == nullptr) return;
    if (mLabel->sceneNode.get() == nullptr) return;
    // Only measureWall() sets these flags, so they are cleared here to keep a former wall result
    // from affecting the edit of an object measured by rays.
    mBeyondCorner = false;
    mContinuesStraight = false;

    arch::Object* object = entity->object();
    if (object == nullptr) return;
    const math::Transform3<float> placed = object->transform();
    const math::AABB3<float> box = object->modelBox();
    // The absolute value covers mirrored objects: a box 2 wide with an x scale of -0.5 measures 1.
    const float w = std::fabs((box.max.x - box.min.x) * placed.scale.x);
    float d = std::fabs((box.max.y - box.min.y) * placed.scale.y);
    const bool inWall = object->constraintType() == kTypeWall;
    // An object in a wall counts as deep as the wall, so its dimension points lie on or beside the
    // wall faces rather than the model's own.
    if (inWall)
        if (arch::Wall* host = object->holdingWall()) d = host->thickness();

    const float yaw = yawOf(placed.orientation);
    // The label turns with the object, so its up direction is flipped whenever it would point down
    // the plan. Axis 1 uses the local x axis as up, which points down for a negative yaw; axis 0
    // uses local y, which points down beyond a quarter turn, as at 180 degrees.
    if (mAxis == 1) mLabelUpSign = yaw >= 0.0f ? 1.0f : -1.0f;
    if (mAxis == 0) mLabelUpSign = std::fabs(yaw) <= kQuarterTurn ? 1.0f : -1.0f;

    Vec2 a{0.0f, 0.0f};
    Vec2 b{0.0f, 0.0f};
    if (mAxis == 0) {
        // Given in the object's own frame, since the size dimensions hang on a node that already
        // turns with it; no yaw is applied to the points.
        a = {-w / 2.0f, -d / 2.0f};
        b = {w / 2.0f, -d / 2.0f};
        placeLabel({0.0f, mLabelUpSign, 0.0f}, {0.0f, -d / 2.0f});
    } else if (mAxis == 1) {
        a = {-w / 2.0f, d / 2.0f};
        b = {-w / 2.0f, -d / 2.0f};
        placeLabel({mLabelUpSign, 0.0f, 0.0f}, {-w / 2.0f, 0.0f});
    } else {
        const Vec2 p{placed.position.x, placed.position.y};
        if (inWall) {
            if (!measureWall(p, w, d, a, b)) {
                // Once hidden, measure() returns at its first check, so the dimension stays away
                // until something shows it again.
                setVisible(false);
                return;
            }
        } else {
            measureRay(p, w, d, a, b);
        }
    }

    EditorCamera* camera = EditorCamera::getInstance();
    const float s = camera != nullptr ? camera->getScreenScaleAtDistance(0.0f).x : 1.0f;
    // The returned length becomes the value the editor opens with and the base cotationEdited()
    // subtracts from, so the figure and the edit agree.
    mValue = drawDimensionLine(DimensionLineParts::of(*this, mLabel.get(), mLabelNode.get()), a, b, s,
                               DimensionLineNames::eObjectDimension, mLabelBesideLine);
    if (EditorHost* host = EditorHost::getInstance()) host->requestRepaint();
}

void ObjectCotationEntity::measureRay(const math::Vector2<float>& p, float w, float d,
                                      math::Vector2<float>& a, math::Vector2<float>& b) {
    // The target and its object are used unchecked; measure() has already made sure of both.
    arch::Object* object = target.get()->object();
    const math::Transform3<float> full = object->transform();
    // Scale 1, because w and d already include the object's scale.
    const math::Transform3<float> placement{full.position, full.orientation, Vec3{1.0f, 1.0f, 1.0f}};
    const Vec2 dir = directionOf(mAxis);

    // Where the ray leaves the object's own footprint.
    const float hw = std::max(w, kMinimumExtent) / 2.0f;
    const float hd = std::max(d, kMinimumExtent) / 2.0f;
    const Vec2 mm = planOf(placement, {-hw, -hd});
    const Vec2 mp = planOf(placement, {-hw, hd});
    const Vec2 pp = planOf(placement, {hw, hd});
    const Vec2 pm = planOf(placement, {hw, -hd});
    // Falls back to the object's position if no edge is met.
    Vec2 o = p;
    for (const auto& [e0, e1] :
         {std::pair{mm, mp}, std::pair{mp, pp}, std::pair{pm, pp}, std::pair{mm, pm}}) {
        // The ray starts at the centre of a convex rectangle, so it leaves through one edge, or
        // through a corner where two edges give the same point. The first match is enough and the
        // order of edges does not matter.
        const float t = rayCut(p, dir, e0, e1);
        if (t < -kCutEpsilon) continue;
        o = p + dir * t;
        break;
    }

    bool found = false;
    Vec2 hit{0.0f, 0.0f};
    float hitDistance = 0.0f;
    arch::Storey* storey = object->storey();
    const float altitude = object->constraintBaseAltitude();

    // Walls through the storey's index.
    if (storey != nullptr) {
        const Vec2 far = o + dir * kRayReach;
        // Two of the directions are negative, so the corners are sorted: for axis 3 the far point
        // has the smaller x.
        const math::AABB2<float> searchBox{{std::min(o.x, far.x), std::min(o.y, far.y)},
                                           {std::max(o.x, far.x), std::max(o.y, far.y)}};
        std::vector<arch::Node*> nodes;
        storey->queryNodes(searchBox, nodes);
        std::vector<arch::Wall*> walls;
        for (arch::Node* node : nodes) {
            walls.clear();
            node->wallsToNextNode(walls, true);
            for (arch::Wall* wall : walls) {
                // Hidden walls and walls standing at another altitude do not stop the ray.
                if (!wall->isVisible() || std::fabs(wall->altitude() - altitude) > math::kLengthTolerance)
                    continue;
                const math::Ring2<float>& ring = wall->geometry().outer;
                const std::size_t n = ring.size();
                for (std::size_t i = 0; i < n; ++i) {
                    // Each edge runs from the previous point to this one; for i = 0 the index
                    // wraps to the last point, which closes the outline.
                    const Vec2 e0 = ring[(i + n - 1) % n];
                    const Vec2 e1 = ring[i];
                    const Vec2 e = e1 - e0;
                    const float denominator = dir.cross(e);
                    if (std::fabs(denominator) <= kCutEpsilon) continue;
                    // The same solution as in rayCut(), but the sign of the ray parameter is left
                    // to behind(), which has no slack: a wall even slightly behind the footprint's
                    // edge is skipped.
                    const Vec2 q = e0 - o;
                    const float u = q.cross(dir) / denominator;
                    if (u <= -kCutEpsilon || u >= 1.0f + kCutEpsilon) continue;
                    const Vec2 cut = o + dir * (q.cross(e) / denominator);
                    if (behind(mAxis, cut, o)) continue;
                    const float distance = (cut - o).length();
                    if (!found || distance < hitDistance) {
                        found = true;
                        hit = cut;
                        hitDistance = distance;
                    }
                }
            }
        }
    }

    // Other objects of the level, scanned.
    if (storey != nullptr) {
        const bool ceiling = object->constraintType() == kTypeRoomCeiling;
        // Walls were ranked by distance from o, but objects are ranked from p, so the best wall is
        // measured again from p. With o 0.5 ahead of p, a wall 2.0 from o counts as 2.5 and loses
        // to an object 1.8 from o, which counts as 2.3.
        float nearest = found ? (hit - p).length() : 0.0f;
        for (arch::Object* other : storey->objects()) {
            if (other == object) continue;
            const int type = other->constraintType();
            // Ceiling objects are stopped only by other ceiling objects; the rest ignore ceiling
            // objects and carpets.
            if (ceiling ? type != kTypeRoomCeiling : (type == kTypeRoomCeiling || type == kTypeCarpet))
                continue;
            if (std::fabs(other->constraintBaseAltitude() - altitude) > math::kLengthTolerance) continue;
            const math::AABB3<float> otherBox = other->modelBox();
            // Half sizes without the scale, because the full transform used for the corners below
            // applies it. This is the reverse of how the measured object's own footprint is built.
            const float hx = (otherBox.max.x - otherBox.min.x) / 2.0f;
            const float hy = (otherBox.max.y - otherBox.min.y) / 2.0f;
            const math::Transform3<float> theirs = other->transform();
            const Vec2 c0 = planOf(theirs, {hx, hy});
            const Vec2 c1 = planOf(theirs, {hx, -hy});
            const Vec2 c2 = planOf(theirs, {-hx, -hy});
            const Vec2 c3 = planOf(theirs, {-hx, hy});
            for (const auto& [e0, e1] :
                 {std::pair{c0, c1}, std::pair{c1, c2}, std::pair{c3, c2}, std::pair{c0, c3}}) {
                const float t = rayCut(o, dir, e0, e1);
                if (t < -kCutEpsilon) continue;
                const Vec2 cut = o + dir * t;
                const float distance = (cut - p).length();
                // While nothing has been found, nearest is only a placeholder of 0, so the first
                // hit is taken whatever its distance.
                if (!found || distance < nearest) {
                    found = true;
                    hit = cut;
                    nearest = distance;
                }
            }
        }
    }

    if (!found) {
        // Equal points draw a length of 0, which released() on the opposite dimension reads as
        // open range. The label is not moved.
        a = {0.0f, 0.0f};
        b = {0.0f, 0.0f};
        return;
    }
    // Made relative to the object's position, because the distance dimensions hang on a node that
    // follows only that: a is the obstacle, b the object's own edge.
    a = hit - p;
    b = o - p;
    // The ray passes through p parallel to an axis, so the coordinate across it is 0 and only the
    // midpoint along it is needed.
    if (mAxis == 3 || mAxis == 5)
        placeLabel({0.0f, 1.0f, 0.0f}, {(a.x + b.x) / 2.0f, 0.0f});
    else
        placeLabel({1.0f, 0.0f, 0.0f}, {0.0f, (a.y + b.y) / 2.0f});
}

bool ObjectCotationEntity::measureWall(const math::Vector2<float>& p, float w, float d,
                                       math::Vector2<float>& a, math::Vector2<float>& b) {
    arch::Object* object = target.get()->object();
    arch::Wall* wall = object->holdingWall();
    if (wall == nullptr) return false;
    const math::Transform3<float> full = object->transform();
    const math::Transform3<float> placement{full.position, full.orientation, Vec3{1.0f, 1.0f, 1.0f}};

    // The object's edge, a point on the wall face beside it and the face's middle.
    const float sx = mAxis == 3 || mAxis == 4 ? 1.0f : -1.0f;
    const float sy = mAxis == 3 || mAxis == 6 ? -1.0f : 1.0f;
    // The line is drawn off the wall and the length is taken on its face: for a depth of 0.2, edge
    // lies 0.16 from the middle and inner 0.1, so the line stands 0.06 clear of the face.
    const Vec2 edge = planOf(placement, {sx * w / 2.0f, sy * 0.8f * d});
    const Vec2 inner = planOf(placement, {sx * w / 2.0f, sy * 0.5f * d});
    const Vec2 centre = planOf(placement, {0.0f, sy * 0.5f * d});

    const math::Segment2<float> segment = wall->segment();
    const Vec2 dW = unit(segment.end - segment.start);
    const Vec2 dO = unit(inner - centre);
    const math::Ring2<float>& ring = wall->geometry().outer;
    // Points up to ring[5] are read below; a shorter outline is refused, and measure() then hides
    // the dimension.
    if (ring.size() < 6) return false;
    // Whether the measured side of the object faces the wall's end or its start. This picks both
    // the corner and the joint to look at.
    const bool along = dW.dot(dO) >= 0.0f;
    const bool across = mAxis == 3 || mAxis == 5;
    Vec2 q0;
    Vec2 q1;
    // Points 1 and 2 bound one face, 4 and 5 the other. The pair is ordered so that q1 is the
    // corner being measured to; turning the object round in its wall swaps face and order
    // together, so the same axis keeps its side of the object.
    if (along) {
        q0 = across ? ring[1] : ring[5];
        q1 = across ? ring[2] : ring[4];
    } else {
        q0 = across ? ring[4] : ring[2];
        q1 = across ? ring[5] : ring[1];
    }
    arch::ControlPoint* joint = wall->controlPoint(along ? 1 : 0);

    // Taken from the face to the corner and never negative, so it cannot tell on which side of the
    // corner the object ends; mBeyondCorner below records that.
    const float length = (q1 - inner).length();
    const Vec2 e = unit(q1 - q0);
    // The object's edge is b for axes 3 and 5 but a for 4 and 6; both points are relative to the
    // object's position.
    if (across) {
        b = edge - p;
        a = b + e * length;
    } else {
        a = edge - p;
        b = a + e * length;
    }

    // Perpendicular to the wall, turned over when more than a quarter turn from +y so the text
    // does not stand upside down. A wall along (1, 0) first gives (0, -1), which becomes (0, 1).
    Vec3 up{dW.y, -dW.x, 0.0f};
    const float angle = math::angleBetween(Vec2{up.x, up.y}, Vec2{0.0f, 1.0f});
    if (std::fabs(angle) > kQuarterTurn) up = Vec3{-up.x, -up.y, 0.0f};
    placeLabel(up, {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f});

    // True when the corner lies behind the object's edge. On a face from x = 0 to 4 with the edge
    // at 4.3, the product is -0.3 · 4 = -1.2, so the object overshoots the corner by the measured
    // length.
    mBeyondCorner = (q1 - edge).dot(q1 - q0) < 0.0f;

    if (joint != nullptr) {
        const float z = joint->position().z;
        std::vector<arch::Wall*> level;
        for (arch::Wall* meeting : joint->walls())
            if (std::fabs(meeting->altitude() - z) <= math::kLengthTolerance) level.push_back(meeting);
        // Only a joint of exactly two walls at its altitude can count as a continuation; a third
        // wall leaves the flag false.
        if (level.size() == 2) {
            arch::Wall* other = level[0] == wall ? level[1] : level[0];
            const math::Segment2<float> theirs = other->segment();
            const Vec2 dOther = unit(theirs.end - theirs.start);
            // The absolute value accepts walls drawn in opposite directions. A cosine of 0.999
            // allows a bend of about 2.6 degrees.
            mContinuesStraight = std::fabs(dOther.dot(dW)) >= 1.0f - kStraightCosineTolerance;
        }
    }
    return true;
}

void ObjectCotationEntity::cotationEdited(bool respectContinuation, float value) {
    if (respectContinuation && mContinuesStraight) return;
    ObjectEntity* entity = target.mutableValue();
    arch::Object* object = entity != nullptr ? entity->object() : nullptr;
    if (object == nullptr) return;
    // How far to move away from the obstacle. From 1.2 to a typed 1.5 the shift is 0.3; a smaller
    // value gives a negative shift, towards it. Past the corner the overshoot has to be undone
    // first: overshooting by 0.3 and typing 0.5 shifts by 0.8.
    const float f = mBeyondCorner ? value + mValue : value - mValue;
    math::Transform3<float> moved = object->transform();

    if (mAxis < 3 || mAxis > 6) {
        // The sizes measure the object itself: typing one moves nothing.
    } else if (object->constraintType() == kTypeWall) {
        const math::Transform3<float> placement{moved.position, moved.orientation, Vec3{1.0f, 1.0f, 1.0f}};
        const math::AABB3<float> box = object->modelBox();
        const float h = box.max.y - box.min.y;
        // Only the direction of this vector matters, so the unscaled height is good enough.
        const Vec2 localY = planOf(placement, {0.0f, h / 2.0f}) - planOf(placement, {0.0f, -h / 2.0f});
        // With the angle taken as a magnitude and signed here, m points against the object's local
        // x axis. For an unturned object localY is (0, h), theta becomes -90 degrees and m is (-1,
        // 0).
        float theta = math::angleBetween(localY, Vec2{1.0f, 0.0f});
        if (localY.y > 0.0f) theta = -theta;
        const Vec2 m{std::sin(theta), std::cos(theta)};
        // Axes 3 and 4 measure from the +x end, so their distances grow as the object moves along
        // m; 5 and 6 grow the other way.
        const float sign = mAxis == 3 || mAxis == 4 ? 1.0f : -1.0f;
        moved.position.x += sign * f * m.x;
        moved.position.y += sign * f * m.y;
    } else {
        switch (mAxis) {
        case 3:
            // The obstacle of axis 3 lies towards -x, so a longer distance pushes the object
            // towards +x; the other cases follow the same rule.
            moved.position.x += f;
            break;
        case 4:
            moved.position.y -= f;
            break;
        case 5:
            moved.position.x -= f;
            break;
        case 6:
            moved.position.y += f;
            break;
        default:
            break;
        }
    }
    // Near the limit the object can stop short of the typed distance.
    moved.position.x = std::clamp(moved.position.x, -kPositionLimit, kPositionLimit);
    moved.position.y = std::clamp(moved.position.y, -kPositionLimit, kPositionLimit);

    EditorHost* host = EditorHost::getInstance();
    // Opened before the move so that the move and the constraint update fall into one undo step.
    // The entity holds the group only for that time and is cleared below.
    if (host != nullptr) entity->dragCommandGroup = host->beginCommandGroup(kEditGroupLabel, false);
    object->moveConstrained(moved);
    SettingsSource* settings = SettingsSource::getInstance();
    // Runs after the move, so the constraint is worked out from the new place, with snapping as
    // the settings ask.
    object->updateConstraint(settings != nullptr && settings->getSnap(), false);
    if (host != nullptr) host->endCommandGroup();
    entity->dragCommandGroup = nullptr;
    // Closes the editor, also after a size was typed; a refused or targetless edit returns earlier
    // and leaves it as it is.
    if (host != nullptr) host->setCotationEdition(this, Vec3{0.0f, 0.0f, 0.0f}, false, 0.0f, 0.0f);
}

std::uint32_t ObjectCotationEntity::renderingStateDirtyBindingBody() {
    // Without a label construct() has not run, so the parts used below do not exist either.
    if (mLabel == nullptr) return renderingStateDirtyBinding.nextCount();
    SkinManager* skin = SkinManager::getInstance();
    // Any other kind keeps its colours but still gets the font below.
    if (skin != nullptr && (mKind == kKindSize || mKind == kKindDistance)) {
        const bool size = mKind == kKindSize;
        const math::Vector4<float> line =
            size ? skin->dimensionLineSelectedColor.get() : skin->distanceLineColor.get();
        const math::Vector4<float> frame =
            size ? skin->dimensionFrameSelectedColor.get() : skin->distanceFrameColor.get();
        const math::Vector4<float> text =
            size ? skin->dimensionTextSelectedColor.get() : skin->distanceTextColor.get();
        mArrow->material()->setDiffuseColor(line);
        mLine->material()->setDiffuseColor(line);
        mFrameFill->material()->setDiffuseColor(frame);
        mFrameBorder->material()->setDiffuseColor(frame);
        mLabel->setColor(text);
    }
    mLabel->setFont(skin != nullptr ? skin->guiFont.get() : std::string(), kLabelTextSize);
    return renderingStateDirtyBinding.nextCount();
}

} // namespace core

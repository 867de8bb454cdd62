// The object entity's placement: where its scene node stands (flat objects lifted just
// above their floor), where its plan symbols are drawn, which side of its wall the camera
// sees it from, and the clean-up of low objects after a project is loaded.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

namespace {

// Objects lower than this are flat (rugs, floor openings): they are lifted off the floor.
constexpr float kFlatHeight = 0.04f;
// How far a flat object is lifted above its floor.
constexpr float kFlatLift = 0.02f;
// How far the plan symbols are drawn above what they stand on.
constexpr float kPlanSymbolsGap = 0.01f;
// Objects this close above zero after a load are put down at zero.
constexpr float kLowAltitude = 0.03f;
// A plan direction shorter than this has none.
constexpr float kShortestDirection = std::numeric_limits<float>::epsilon();

EEditionModeState editionMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

// The plan direction of `v`, normalised; zero when too short to have one.
math::Vector2<float> planDirection(const math::Vector3<float>& v) {
    const math::Vector2<float> flat{v.x, v.y};
    const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
    if (length <= kShortestDirection) return {0.0f, 0.0f};
    return {flat.x / length, flat.y / length};
}

} // namespace

math::Transform3<float> ObjectEntity::transformBindingFunction() {
    arch::Object* bound = object();
    if (bound == nullptr) {
        mNode->transform.set(math::Transform3<float>{});
        return math::Transform3<float>{};
    }
    const math::Transform3<float> effective = bound->transform();
    math::Transform3<float> placed = effective;

    // Flat objects would sink into the floor drawn at their own altitude: they are lifted
    // just above their floor, and a floor opening is sunk into the slab it opens.
    const int type = bound->constraintType();
    const math::AABB3<float> box = bound->modelBox();
    if (!box.isEmpty() && box.max.z - box.min.z < kFlatHeight && type != kTypeWall &&
        type != kTypeWallAttached) {
        arch::NodeList* floor = bound->constraint().nodeList;
        if (type != kTypeRoomCeiling && type != kTypeRoof && type != kTypeFlyingAllowed) {
            const float altitude = floor != nullptr ? floor->altitude() : 0.0f;
            placed.position.z = std::max(placed.position.z, altitude + kFlatLift);
        }
        arch::Room* room = floor != nullptr ? floor->contourRoom() : nullptr;
        if (type == kTypeHole && room != nullptr) placed.position.z -= 0.5f * room->bottomSlabThickness();
    }
    mNode->transform.set(placed);
    return placed;
}

void ObjectEntity::placePlanSymbols(const ViewInputs& inputs, bool plan) {
    // The plan symbols do not follow the node: they lie flat at the height of the mode.
    const math::Transform3<float>& placed = inputs.placed;
    const float height = plan ? inputs.symbolsHeightInPlan : inputs.symbolsHeightIn3D;
    for (SubEntity* part : mTopViewSubEntities) {
        engine3D::Renderable* r = part->renderable(0);
        if (r == nullptr) continue;
        math::Transform3<float> symbol;
        symbol.position = {placed.position.x, placed.position.y, height};
        symbol.orientation = placed.orientation;
        symbol.scale = {placed.scale.x, placed.scale.y, 1.0f};
        r->transform.set(symbol);
    }
    if (mBayTopViewSubEntities.empty()) return;
    // A door swing scales with the opening's width in both plan directions and keeps its
    // wall-side edge in place.
    const float m = inputs.bayTopViewReach;
    const float s = std::fabs(placed.scale.x) * (placed.scale.y < 0.0f ? -1.0f : 1.0f);
    const math::Vector3<float> shift =
        placed.orientation.rotate(math::Vector3<float>{0.0f, m * placed.scale.y - m * s, 0.0f});
    math::Transform3<float> symbol;
    symbol.position = {placed.position.x + shift.x, placed.position.y + shift.y, height};
    symbol.orientation = placed.orientation;
    symbol.scale = {placed.scale.x, s, 1.0f};
    for (SubEntity* part : mBayTopViewSubEntities)
        if (engine3D::Renderable* r = part->renderable(0)) r->transform.set(symbol);
}

void ObjectEntity::followPlacement() {
    transformBinding.get();
    if (hasPlanSymbols()) placePlanSymbols(viewInputsBinding.get(), editionMode() == arch::eEditionModePlan);
}

void ObjectEntity::readPlanSymbolsInputs(arch::Object& bound, ViewInputs& inputs) {
    inputs.placed = transformBinding.get();
    // Both heights are read in every mode: a switch between the plan and 3D then finds them
    // current, instead of walking the wall's stack or placing the model's box again.
    inputs.symbolsHeightInPlan = planSymbolsHeightInPlanBinding.get();
    // In 3D the bottom of the object as placed.
    inputs.symbolsHeightIn3D = bound.modelBox().transform(inputs.placed).min.z;
    if (mBayTopViewSubEntities.empty()) return;
    float m = -std::numeric_limits<float>::max();
    for (SubEntity* part : mBayTopViewSubEntities) {
        part->updateAABB();
        if (!part->box().isEmpty()) m = std::max(m, part->box().max.y);
    }
    inputs.bayTopViewReach = m == -std::numeric_limits<float>::max() ? 0.0f : m;
}

float ObjectEntity::planSymbolsHeightInPlanBindingFunction() {
    arch::Object* bound = object();
    return bound != nullptr ? planSymbolsHeightInPlan(*bound, bound->transform()) : 0.0f;
}

float ObjectEntity::planSymbolsHeightInPlan(arch::Object& target, const math::Transform3<float>& effective) {
    if (arch::Wall* wall = target.holdingWall()) {
        arch::Wall* top = wall->topmostWallChunk(false);
        if (top == nullptr) top = wall;
        return top->altitude() + top->height() + kPlanSymbolsGap;
    }
    const math::AABB3<float> box = target.modelBox().transform(effective);
    const float height = box.isEmpty() ? 0.0f : box.max.z - box.min.z;
    return effective.position.z + height + kPlanSymbolsGap;
}

arch::EWallSide ObjectEntity::attachedWallSideSeenBindingFunction() {
    arch::Object* bound = object();
    arch::Wall* wall =
        bound != nullptr && bound->constraintType() == kTypeWall ? bound->holdingWall() : nullptr;
    EditorCamera* camera = EditorCamera::getInstance();
    if (wall == nullptr || camera == nullptr)
        return mWallSideSeenComputed ? mWallSideSeen : arch::eWallSideLeft;

    arch::ControlPoint* start = wall->controlPoint(0);
    arch::ControlPoint* end = wall->controlPoint(1);
    math::Vector2<float> d{0.0f, 0.0f};
    if (start != nullptr && end != nullptr) d = planDirection(end->position() - start->position());
    const math::Vector2<float> left{-d.y, d.x};
    const math::Vector2<float> view =
        planDirection(transform().position - camera->getCameraTransform().position);
    mWallSideSeen = left.x * view.x + left.y * view.y < 0.0f ? arch::eWallSideLeft : arch::eWallSideRight;
    mWallSideSeenComputed = true;
    return mWallSideSeen;
}

void ObjectEntity::snapToFloorOnLoad() {
    arch::Object* bound = object();
    if (bound == nullptr) return;
    math::Transform3<float> placement = bound->transform();
    if (placement.position.z < kLowAltitude) placement.position.z = 0.0f;
    // The placement follows the surfaces the object rests on: anchored again at the new
    // placement, or the next read would lift the object back to where it was.
    std::vector<arch::ObjectConstraint2> constraints = bound->constraints2();
    for (arch::ObjectConstraint2& constraint : constraints)
        bound->localTransform(constraint, bound->modelBox(), placement);
    bound->setConstraints2Value(constraints);
    bound->forceTransform(placement);
}

} // namespace core

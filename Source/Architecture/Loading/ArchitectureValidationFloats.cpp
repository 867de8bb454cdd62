// The floats of a stored building that are not finite numbers, and what each becomes.
// A NaN or an infinity reaching the model would spread into every wall, slab, box and
// index that reads it; each value the loader reads takes instead:
// - positions (nodes, objects, plans, wires, comments, an object's place on its
//   supports, an object's or plan's older altitude): 0;
// - anchor-side heights: NaN, the stored form of a side without a height, which the
//   loader gives the other side's height, else the building's default height;
// - anchor-side thicknesses: the building's default wall thickness;
// - orientations of objects, plans and an object's place on a support: no rotation;
//   scales: 1, component by component;
// - a node list's altitude, a room's top and bottom slab thicknesses, the altitude of
//   an older attachment, a plan's older box: as if not stored (the list's altitude 0,
//   the room's slabs 0.25 m, the object's own altitude, the box from the plan's scale);
// - a room's floor thickness: 0, the room's default;
// - a plan's scale, image ratio and opacity: 1, what a new plan has;
// - a comment's colour components: 0, the stored form's default;
// - a stored level's altitude: 0.
// Only the first stored plan is looked at: the loader ignores the others.

#include <cmath>
#include <limits>

#include "Architecture/Loading/ArchitectureValidation.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/architecture.pb.h"

namespace arch {

namespace {

bool finite(float value) {
    return std::isfinite(value);
}
bool finite(const proto::math::Vector2f& v) {
    return finite(v.x()) && finite(v.y());
}
bool finite(const proto::math::Vector3f& v) {
    return finite(v.x()) && finite(v.y()) && finite(v.z());
}
bool finite(const proto::math::Vector4f& v) {
    return finite(v.x()) && finite(v.y()) && finite(v.z()) && finite(v.w());
}
bool finite(const proto::math::Quaternionf& q) {
    return finite(q.x()) && finite(q.y()) && finite(q.z()) && finite(q.w());
}
bool finite(const proto::math::Rotation2Df& r) {
    return finite(r.s()) && finite(r.c());
}
bool finite(const proto::math::Transform3f& t) {
    return finite(t.position()) && finite(t.orientation()) && finite(t.scale());
}
bool finite(const proto::math::Transform2f& t) {
    return finite(t.position()) && finite(t.orientation()) && finite(t.scale());
}
bool finite(const proto::math::AABB2f& box) {
    return finite(box.minimum()) && finite(box.maximum());
}

float replaced(float value, float by) {
    return finite(value) ? value : by;
}
void mend(proto::math::Vector2f* v, float by) {
    v->set_x(replaced(v->x(), by));
    v->set_y(replaced(v->y(), by));
}
void mend(proto::math::Vector3f* v, float by) {
    v->set_x(replaced(v->x(), by));
    v->set_y(replaced(v->y(), by));
    v->set_z(replaced(v->z(), by));
}
void mend(proto::math::Vector4f* v, float by) {
    v->set_x(replaced(v->x(), by));
    v->set_y(replaced(v->y(), by));
    v->set_z(replaced(v->z(), by));
    v->set_w(replaced(v->w(), by));
}
void mend(proto::math::Transform3f* t) {
    if (!finite(t->position())) mend(t->mutable_position(), 0.0f);
    if (!finite(t->orientation())) {
        proto::math::Quaternionf* q = t->mutable_orientation();
        q->set_x(0.0f);
        q->set_y(0.0f);
        q->set_z(0.0f);
        q->set_w(1.0f);
    }
    if (!finite(t->scale())) mend(t->mutable_scale(), 1.0f);
}
void mend(proto::math::Transform2f* t) {
    if (!finite(t->position())) mend(t->mutable_position(), 0.0f);
    if (!finite(t->orientation())) {
        t->mutable_orientation()->set_s(0.0f);
        t->mutable_orientation()->set_c(1.0f);
    }
    if (!finite(t->scale())) mend(t->mutable_scale(), 1.0f);
}

// An infinite height is no height either; NaN is left as stored.
bool finite(const proto::arch::NodeAnchorSide& side) {
    return !std::isinf(side.height()) && finite(side.thickness());
}
bool finite(const proto::arch::NodeAnchor& anchor) {
    return finite(anchor.left_side()) && finite(anchor.right_side());
}
void mend(proto::arch::NodeAnchor* anchor, float wallThickness) {
    for (proto::arch::NodeAnchorSide* side : {anchor->mutable_left_side(), anchor->mutable_right_side()}) {
        if (std::isinf(side->height())) side->set_height(std::numeric_limits<float>::quiet_NaN());
        side->set_thickness(replaced(side->thickness(), wallThickness));
    }
}

bool finite(const proto::arch::Node& node) {
    return finite(node.position()) && finite(node.prev_anchor()) && finite(node.next_anchor());
}
void mend(proto::arch::Node* node, float wallThickness) {
    if (!finite(node->position())) mend(node->mutable_position(), 0.0f);
    if (!finite(node->prev_anchor())) mend(node->mutable_prev_anchor(), wallThickness);
    if (!finite(node->next_anchor())) mend(node->mutable_next_anchor(), wallThickness);
}

bool finite(const proto::arch::NodeList& list) {
    return finite(list.altitude());
}
void mend(proto::arch::NodeList* list) {
    list->clear_altitude();
}

bool finite(const proto::arch::Room& room) {
    return finite(room.floor_thickness()) && finite(room.top_slab_thickness()) &&
           finite(room.bottom_slab_thickness());
}
void mend(proto::arch::Room* room) {
    room->set_floor_thickness(replaced(room->floor_thickness(), Room::defaultFloorThickness));
    if (!finite(room->top_slab_thickness())) room->clear_top_slab_thickness();
    if (!finite(room->bottom_slab_thickness())) room->clear_bottom_slab_thickness();
}

bool finite(const proto::arch::ObjectConstraint& c) {
    return finite(c.position_from_center()) && finite(c.altitude());
}
bool finite(const proto::arch::Object& object) {
    if (!finite(object.transform()) || !finite(object.deprecated_transform2()) ||
        !finite(object.super().deprecated_altitude()) || !finite(object.constraint()))
        return false;
    for (const proto::arch::ObjectConstraint2& entry : object.constraints2())
        if (!finite(entry.transform())) return false;
    return true;
}
void mend(proto::arch::Object* object) {
    if (!finite(object->transform())) mend(object->mutable_transform());
    if (!finite(object->deprecated_transform2())) mend(object->mutable_deprecated_transform2());
    if (!finite(object->super().deprecated_altitude()))
        object->mutable_super()->set_deprecated_altitude(0.0f);
    if (!finite(object->constraint())) {
        proto::arch::ObjectConstraint* c = object->mutable_constraint();
        if (!finite(c->position_from_center())) mend(c->mutable_position_from_center(), 0.0f);
        if (!finite(c->altitude())) c->clear_altitude();
    }
    for (proto::arch::ObjectConstraint2& entry : *object->mutable_constraints2())
        if (!finite(entry.transform())) mend(entry.mutable_transform());
}

bool finite(const proto::arch::Plan& plan) {
    return finite(plan.transform()) && finite(plan.deprecated_transform2()) &&
           finite(plan.super().deprecated_altitude()) && finite(plan.deprecated_aabb2()) &&
           finite(plan.echelle()) && finite(plan.imageratio()) && finite(plan.opacity());
}
void mend(proto::arch::Plan* plan) {
    if (!finite(plan->transform())) mend(plan->mutable_transform());
    if (!finite(plan->deprecated_transform2())) mend(plan->mutable_deprecated_transform2());
    if (!finite(plan->super().deprecated_altitude())) plan->mutable_super()->set_deprecated_altitude(0.0f);
    if (!finite(plan->deprecated_aabb2())) plan->clear_deprecated_aabb2();
    if (!finite(plan->echelle())) mend(plan->mutable_echelle(), 1.0f);
    plan->set_imageratio(replaced(plan->imageratio(), 1.0f));
    plan->set_opacity(replaced(plan->opacity(), 1.0f));
}

bool finite(const proto::arch::Wire& wire) {
    return finite(wire.start_point()) && finite(wire.end_point());
}
void mend(proto::arch::Wire* wire) {
    if (!finite(wire->start_point())) mend(wire->mutable_start_point(), 0.0f);
    if (!finite(wire->end_point())) mend(wire->mutable_end_point(), 0.0f);
}

bool finite(const proto::arch::Comment& comment) {
    return finite(comment.position()) && finite(comment.color());
}
void mend(proto::arch::Comment* comment) {
    if (!finite(comment->position())) mend(comment->mutable_position(), 0.0f);
    if (!finite(comment->color())) mend(comment->mutable_color(), 0.0f);
}

template <typename Entries> std::size_t countNot(const Entries& entries) {
    std::size_t count = 0;
    for (const auto& entry : entries)
        if (!finite(entry)) ++count;
    return count;
}

} // namespace

ArchitectureValidation::FloatCounts
ArchitectureValidation::countNonFinite(const proto::arch::Storey& storey) {
    FloatCounts counts;
    counts.nodes = countNot(storey.nodes());
    counts.nodeLists = countNot(storey.node_lists());
    counts.rooms = countNot(storey.rooms());
    counts.objects = countNot(storey.objects());
    counts.plans = storey.plans_size() > 0 && !finite(storey.plans(0)) ? 1 : 0;
    counts.wires = countNot(storey.wires());
    counts.comments = countNot(storey.comments());
    return counts;
}

void ArchitectureValidation::mendNonFinite(proto::arch::Storey* storey, float wallThickness) {
    for (proto::arch::Node& node : *storey->mutable_nodes())
        if (!finite(node)) mend(&node, wallThickness);
    for (proto::arch::NodeList& list : *storey->mutable_node_lists())
        if (!finite(list)) mend(&list);
    for (proto::arch::Room& room : *storey->mutable_rooms())
        if (!finite(room)) mend(&room);
    for (proto::arch::Object& object : *storey->mutable_objects())
        if (!finite(object)) mend(&object);
    if (storey->plans_size() > 0 && !finite(storey->plans(0))) mend(storey->mutable_plans(0));
    for (proto::arch::Wire& wire : *storey->mutable_wires())
        if (!finite(wire)) mend(&wire);
    for (proto::arch::Comment& comment : *storey->mutable_comments())
        if (!finite(comment)) mend(&comment);
}

std::size_t ArchitectureValidation::countNonFiniteLevels(const proto::arch::Architecture& building) {
    std::size_t count = 0;
    for (const proto::arch::StoreyDesc& level : building.storeydescs())
        if (!finite(level.altitude())) ++count;
    return count;
}

void ArchitectureValidation::mendNonFiniteLevels(proto::arch::Architecture* building) {
    for (proto::arch::StoreyDesc& level : *building->mutable_storeydescs())
        level.set_altitude(replaced(level.altitude(), 0.0f));
}

} // namespace arch

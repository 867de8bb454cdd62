// The stored building's ids and node memberships, checked before anything is loaded: who
// holds which id, which holders need a new one, what each reference reached, which node
// names to drop; then the mended copy when something needed mending.
//
// Each storey of the file is loaded into a storey of its own after the previous one is
// torn down, so ids are checked storey by storey; the environment's id 1 is taken in
// every one. Every walk goes once over a repeated field of the message or over the
// holders found in it, so none runs longer than the entries the file holds.
//
// Mends are noted one line per kind, with a count: a crafted file naming one node a
// million times would otherwise write a million lines.

#include "Architecture/Loading/ArchitectureValidation.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Id.h"
#include "Architecture/architecture.pb.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace arch {

namespace {

constexpr std::uint32_t kNone = Id::kNone;

// The kinds of element in load order, which is the order they take their ids in.
enum Kind { kNode, kNodeList, kControlPoint, kWire, kComment, kRoom, kPlan, kObject };
const char* const kKindNames[] = {"node",    "node list", "control point", "wire",
                                  "comment", "room",      "plan",          "object"};

// The id an element's own load reads: `deprecated_id` when present, else the value of
// `id`, 0 when that is absent too.
std::uint32_t loadedId(const proto::arch::Identifier& identifier) {
    if (identifier.has_deprecated_id()) return identifier.deprecated_id();
    return identifier.id().value();
}

// The id the storey makes a wire, comment, plan or object under: none without an id
// field, in which case the element would take a new id.
std::uint32_t madeUnderId(const proto::arch::Identifier& identifier) {
    if (!identifier.has_deprecated_id() && !identifier.has_id()) return kNone;
    return loadedId(identifier);
}

// The ids a node list or control point names, in the order its load reads them.
template <typename Entry> std::vector<std::uint32_t> namedNodes(const Entry& entry) {
    std::vector<std::uint32_t> ids(entry.deprecated_node_ids().begin(), entry.deprecated_node_ids().end());
    for (const proto::arch::Id& id : entry.node_ids()) ids.push_back(id.value());
    return ids;
}

// The contour a room's load names.
std::uint32_t contourOf(const proto::arch::Room& room) {
    return room.has_deprecated_contour_id() ? room.deprecated_contour_id() : room.contour_id().value();
}

void raise(std::uint32_t& highest, std::uint32_t id) {
    if (id != kNone) highest = std::max(highest, id);
}

void raise(std::uint32_t& highest, const proto::arch::Identifier& identifier) {
    if (identifier.has_deprecated_id()) raise(highest, identifier.deprecated_id());
    if (identifier.has_id()) raise(highest, identifier.id().value());
}

// The highest id the file holds or names anywhere, and at least the environment's. New
// ids start above it, so that none can turn a reference that found nothing into one that
// finds a renumbered element.
std::uint32_t highestId(const proto::arch::Architecture& building) {
    std::uint32_t highest = Architecture::kEnvironmentId.value();
    raise(highest, building.environment().super());
    for (const proto::arch::Storey& storey : building.storeys()) {
        for (const proto::arch::Node& node : storey.nodes()) raise(highest, node.super().super());
        for (const proto::arch::NodeList& list : storey.node_lists()) {
            raise(highest, list.super().super());
            for (std::uint32_t id : namedNodes(list)) raise(highest, id);
        }
        for (const proto::arch::ControlPoint& point : storey.control_points()) {
            raise(highest, point.super().super());
            for (std::uint32_t id : namedNodes(point)) raise(highest, id);
        }
        for (const proto::arch::Wire& wire : storey.wires()) raise(highest, wire.super().super());
        for (const proto::arch::Comment& comment : storey.comments()) raise(highest, comment.super().super());
        for (const proto::arch::Room& room : storey.rooms()) {
            raise(highest, room.super().super().super());
            if (room.has_deprecated_contour_id()) raise(highest, room.deprecated_contour_id());
            if (room.has_contour_id()) raise(highest, room.contour_id().value());
        }
        for (const proto::arch::Plan& plan : storey.plans()) raise(highest, plan.super().super());
        for (const proto::arch::Object& object : storey.objects()) {
            raise(highest, object.super().super());
            const proto::arch::ObjectConstraint& c = object.constraint();
            if (c.has_deprecated_nodelist_id()) raise(highest, c.deprecated_nodelist_id());
            if (c.has_deprecated_prev_node_id()) raise(highest, c.deprecated_prev_node_id());
            for (const proto::arch::Id* id :
                 {&c.nodelist_id(), &c.prev_node_id(), &c.object_id(), &c.secondary_nodelist_id(),
                  &c.secondary_prev_node_id(), &c.secondary_object_id()})
                raise(highest, id->value());
            for (const proto::arch::ObjectConstraint2& entry : object.constraints2())
                raise(highest, entry.element_id().value());
        }
    }
    return highest;
}

// Every entry of the storey that the loader reads as an element.
std::size_t elementCount(const proto::arch::Storey& s) {
    std::size_t count = 0;
    for (int size : {s.nodes_size(), s.node_lists_size(), s.control_points_size(), s.wires_size(),
                     s.comments_size(), s.rooms_size(), s.plans_size(), s.objects_size()})
        count += static_cast<std::size_t>(size);
    return count;
}

using Lookup = std::unordered_map<std::uint32_t, int>;

// What one stored storey needs: its id holders in load order with the ids they will
// carry, the holder each lookup finds under a stored id, and the node names to drop.
class StoreyPlan {
public:
    explicit StoreyPlan(const proto::arch::Storey& storey) : storey_(storey) {
        planHolders();
        planDrops(storey.node_lists(), listDrops_, nullptr);
        planDrops(storey.control_points(), pointDrops_, &crowded_);
        floats_ = ArchitectureValidation::countNonFinite(storey);
    }

    std::size_t idsNeeded() const { return idsNeeded_; }
    // The control point holding the most nodes once the dropped names are gone, and how
    // many it holds; none (index -1) in a storey without control points.
    struct Crowded {
        int point = -1;
        std::size_t nodes = 0;
    };
    Crowded mostCrowdedPoint() const { return crowded_; }
    bool needsMending() const {
        return idsNeeded_ != 0 || !listDrops_.empty() || !pointDrops_.empty() || floats_.any();
    }
    // Hands out the new ids in load order, from `next` on.
    void giveIds(std::uint32_t& next) {
        for (Holder& holder : holders_)
            if (holder.needsId) holder.given = next++;
    }
    void note(std::vector<std::string>& notes) const;
    void mend(proto::arch::Storey* storey, float wallThickness) const;

private:
    struct Holder {
        Kind kind;
        int index;            // in the kind's repeated field
        std::uint32_t stored; // what the element's load reads; kNone when it reads none
        std::uint32_t given;  // what it will carry
        bool needsId;
    };
    // A node name dropped from a node list or a control point: the entry, the position of
    // the name in its load order, the node's holder, and whether the entry itself named
    // the node before.
    struct Drop {
        int entry;
        int position;
        int node;
        bool again;
    };

    void planHolders();
    void hold(Kind kind, int index, std::uint32_t stored, Lookup* byKind);
    template <typename Entries>
    void planDrops(const Entries& entries, std::vector<Drop>& drops, Crowded* crowded) const;
    std::uint32_t remapped(const Lookup& lookup, std::uint32_t id) const;
    template <typename Entry> void renameNodes(Entry* entry) const;
    void mendIds(proto::arch::Storey* storey) const;
    void mendReferences(proto::arch::Storey* storey) const;

    const proto::arch::Storey& storey_;
    std::vector<Holder> holders_;
    // The first holder of each stored id, as the lookup of each kind of reference finds
    // it: nodes, node lists and objects in their own lists; any element of the storey
    // (the environment is not one) in registration order, which is load order.
    Lookup nodes_;
    Lookup lists_;
    Lookup objects_;
    Lookup elements_;
    std::vector<Drop> listDrops_;
    std::vector<Drop> pointDrops_;
    Crowded crowded_;
    ArchitectureValidation::FloatCounts floats_;
    std::size_t idsNeeded_ = 0;
};

void StoreyPlan::hold(Kind kind, int index, std::uint32_t stored, Lookup* byKind) {
    const int holder = static_cast<int>(holders_.size());
    bool needsId = stored == kNone;
    if (!needsId) {
        if (byKind != nullptr) byKind->emplace(stored, holder);
        // The first holder of an id keeps it, unless the id is the environment's.
        const bool first = elements_.emplace(stored, holder).second;
        needsId = !first || stored == Architecture::kEnvironmentId.value();
    }
    holders_.push_back({kind, index, stored, stored, needsId});
    if (needsId) ++idsNeeded_;
}

void StoreyPlan::planHolders() {
    const proto::arch::Storey& s = storey_;
    const int count = s.nodes_size() + s.node_lists_size() + s.control_points_size() + s.wires_size() +
                      s.comments_size() + s.rooms_size() + 1 + s.objects_size();
    holders_.reserve(static_cast<std::size_t>(count));
    elements_.reserve(static_cast<std::size_t>(count));
    nodes_.reserve(static_cast<std::size_t>(s.nodes_size()));
    for (int i = 0; i < s.nodes_size(); ++i) hold(kNode, i, loadedId(s.nodes(i).super().super()), &nodes_);
    for (int i = 0; i < s.node_lists_size(); ++i)
        hold(kNodeList, i, loadedId(s.node_lists(i).super().super()), &lists_);
    for (int i = 0; i < s.control_points_size(); ++i)
        hold(kControlPoint, i, loadedId(s.control_points(i).super().super()), nullptr);
    for (int i = 0; i < s.wires_size(); ++i) hold(kWire, i, madeUnderId(s.wires(i).super().super()), nullptr);
    for (int i = 0; i < s.comments_size(); ++i)
        hold(kComment, i, madeUnderId(s.comments(i).super().super()), nullptr);
    // A room whose contour finds no list, or the list of a room before it, is dropped by
    // the loader: it holds no id and no lookup finds it.
    std::unordered_set<int> contours;
    for (int i = 0; i < s.rooms_size(); ++i) {
        const proto::arch::Room& room = s.rooms(i);
        const std::uint32_t contour = contourOf(room);
        auto list = lists_.find(contour);
        if (contour == kNone || list == lists_.end() || !contours.insert(list->second).second) continue;
        hold(kRoom, i, loadedId(room.super().super().super()), nullptr);
    }
    // Only the first plan is made.
    if (s.plans_size() > 0) hold(kPlan, 0, madeUnderId(s.plans(0).super().super()), nullptr);
    for (int i = 0; i < s.objects_size(); ++i)
        hold(kObject, i, madeUnderId(s.objects(i).super().super()), &objects_);
}

// A node belongs to one list and stands on one control point: the first entry naming it
// keeps it, and every later name of it, in that entry or another, is dropped. Names that
// find no node are left to the loader, which skips them. `crowded`, when given, learns the
// entry that keeps the most nodes.
template <typename Entries>
void StoreyPlan::planDrops(const Entries& entries, std::vector<Drop>& drops, Crowded* crowded) const {
    std::unordered_map<int, int> owner;
    owner.reserve(nodes_.size());
    for (int entry = 0; entry < entries.size(); ++entry) {
        const std::vector<std::uint32_t> named = namedNodes(entries.Get(entry));
        std::size_t kept = 0;
        for (std::size_t position = 0; position < named.size(); ++position) {
            auto node = named[position] == kNone ? nodes_.end() : nodes_.find(named[position]);
            if (node == nodes_.end()) continue;
            auto taken = owner.emplace(node->second, entry);
            if (taken.second)
                ++kept;
            else
                drops.push_back(
                    {entry, static_cast<int>(position), node->second, taken.first->second == entry});
        }
        if (crowded != nullptr && kept > crowded->nodes) *crowded = {entry, kept};
    }
}

// "1 node", "3 node lists".
std::string counted(std::size_t count, const char* kind) {
    return utilities::StringHelper::format("%zu %s%s", count, kind, count == 1 ? "" : "s");
}

void StoreyPlan::note(std::vector<std::string>& notes) const {
    using utilities::StringHelper;
    // New ids, by kind and by reason: the count and the first holder of each.
    struct IdMends {
        std::size_t count = 0;
        const Holder* first = nullptr;
    };
    constexpr int kKinds = kObject + 1;
    IdMends withoutId[kKinds];
    IdMends taken[kKinds];
    for (const Holder& holder : holders_) {
        if (!holder.needsId) continue;
        IdMends& mends = holder.stored == kNone ? withoutId[holder.kind] : taken[holder.kind];
        if (mends.count++ == 0) mends.first = &holder;
    }
    for (int kind = 0; kind < kKinds; ++kind) {
        const char* name = kKindNames[kind];
        if (const IdMends& m = withoutId[kind]; m.count != 0)
            notes.push_back(StringHelper::format(
                "Architecture::load: %s stored without an id %s; the first gets id %" PRIu32,
                counted(m.count, name).c_str(), m.count == 1 ? "gets a new id" : "get new ids",
                m.first->given));
        if (const IdMends& m = taken[kind]; m.count != 0)
            notes.push_back(StringHelper::format(
                "Architecture::load: %s %s an id already taken and %s; the first, %s %" PRIu32
                ", gets id %" PRIu32,
                counted(m.count, name).c_str(), m.count == 1 ? "holds" : "hold",
                m.count == 1 ? "gets a new id" : "get new ids", name, m.first->stored, m.first->given));
    }
    for (const std::vector<Drop>* drops : {&listDrops_, &pointDrops_}) {
        if (drops->empty()) continue;
        const bool lists = drops == &listDrops_;
        const Drop& first = drops->front();
        const std::uint32_t entry = lists ? loadedId(storey_.node_lists(first.entry).super().super())
                                          : loadedId(storey_.control_points(first.entry).super().super());
        const char* kind = lists ? "node list" : "control point";
        notes.push_back(StringHelper::format(
            "Architecture::load: %s of nodes named twice or held by an earlier %s %s dropped; the first, "
            "%s %" PRIu32 " names node %" PRIu32 " %s",
            counted(drops->size(), "name").c_str(), kind, drops->size() == 1 ? "is" : "are", kind, entry,
            holders_[static_cast<std::size_t>(first.node)].given,
            first.again ? "twice" : "that an earlier one holds"));
    }
    using FloatCounts = ArchitectureValidation::FloatCounts;
    const std::pair<std::size_t FloatCounts::*, const char*> kinds[] = {
        {&FloatCounts::nodes, "nodes"},      {&FloatCounts::nodeLists, "node lists"},
        {&FloatCounts::rooms, "rooms"},      {&FloatCounts::objects, "objects"},
        {&FloatCounts::plans, "plans"},      {&FloatCounts::wires, "wires"},
        {&FloatCounts::comments, "comments"}};
    for (const auto& kind : kinds) {
        const std::size_t count = floats_.*kind.first;
        if (count != 0)
            notes.push_back(StringHelper::format(
                "Architecture::load: %zu %s hold values that are not finite numbers, they are replaced",
                count, kind.second));
    }
}

// ---- Mending ----

std::uint32_t StoreyPlan::remapped(const Lookup& lookup, std::uint32_t id) const {
    if (id == kNone) return id;
    auto found = lookup.find(id);
    return found == lookup.end() ? id : holders_[static_cast<std::size_t>(found->second)].given;
}

template <typename Entry> void StoreyPlan::renameNodes(Entry* entry) const {
    for (int i = 0; i < entry->deprecated_node_ids_size(); ++i)
        entry->set_deprecated_node_ids(i, remapped(nodes_, entry->deprecated_node_ids(i)));
    for (proto::arch::Id& id : *entry->mutable_node_ids()) id.set_value(remapped(nodes_, id.value()));
}

void StoreyPlan::mendIds(proto::arch::Storey* storey) const {
    for (const Holder& holder : holders_) {
        if (!holder.needsId) continue;
        const int i = holder.index;
        proto::arch::Element* element = nullptr;
        switch (holder.kind) {
        case kNode:
            element = storey->mutable_nodes(i)->mutable_super();
            break;
        case kNodeList:
            element = storey->mutable_node_lists(i)->mutable_super();
            break;
        case kControlPoint:
            element = storey->mutable_control_points(i)->mutable_super();
            break;
        case kWire:
            element = storey->mutable_wires(i)->mutable_super();
            break;
        case kComment:
            element = storey->mutable_comments(i)->mutable_super();
            break;
        case kRoom:
            element = storey->mutable_rooms(i)->mutable_super()->mutable_super();
            break;
        case kPlan:
            element = storey->mutable_plans(i)->mutable_super();
            break;
        case kObject:
            element = storey->mutable_objects(i)->mutable_super();
            break;
        }
        proto::arch::Identifier* identifier = element->mutable_super();
        identifier->clear_deprecated_id();
        identifier->mutable_id()->set_value(holder.given);
    }
}

// Each reference takes the id its element will carry; one whose lookup found nothing, or
// found a holder that keeps its id, is unchanged.
void StoreyPlan::mendReferences(proto::arch::Storey* storey) const {
    for (proto::arch::NodeList& list : *storey->mutable_node_lists()) renameNodes(&list);
    for (proto::arch::ControlPoint& point : *storey->mutable_control_points()) renameNodes(&point);
    for (proto::arch::Room& room : *storey->mutable_rooms()) {
        if (room.has_deprecated_contour_id()) {
            room.set_deprecated_contour_id(remapped(lists_, room.deprecated_contour_id()));
        } else {
            const std::uint32_t contour = remapped(lists_, room.contour_id().value());
            if (contour != room.contour_id().value()) room.mutable_contour_id()->set_value(contour);
        }
    }
    for (proto::arch::Object& object : *storey->mutable_objects()) {
        if (object.has_constraint()) {
            proto::arch::ObjectConstraint* c = object.mutable_constraint();
            if (c->has_deprecated_nodelist_id())
                c->set_deprecated_nodelist_id(remapped(lists_, c->deprecated_nodelist_id()));
            if (c->has_deprecated_prev_node_id())
                c->set_deprecated_prev_node_id(remapped(nodes_, c->deprecated_prev_node_id()));
            const auto rename = [this](const Lookup& lookup, proto::arch::Id* id) {
                id->set_value(remapped(lookup, id->value()));
            };
            if (c->has_nodelist_id()) rename(lists_, c->mutable_nodelist_id());
            if (c->has_prev_node_id()) rename(nodes_, c->mutable_prev_node_id());
            if (c->has_object_id()) rename(objects_, c->mutable_object_id());
            if (c->has_secondary_nodelist_id()) rename(lists_, c->mutable_secondary_nodelist_id());
            if (c->has_secondary_prev_node_id()) rename(nodes_, c->mutable_secondary_prev_node_id());
            if (c->has_secondary_object_id()) rename(objects_, c->mutable_secondary_object_id());
        }
        for (proto::arch::ObjectConstraint2& entry : *object.mutable_constraints2())
            entry.mutable_element_id()->set_value(remapped(elements_, entry.element_id().value()));
    }
}

// Rewrites the names of an entry without those at the dropped positions, which come in
// increasing order: one pass, however many names the entry repeats.
template <typename Entry> void dropNames(Entry* entry, const std::vector<int>& positions) {
    const std::vector<std::uint32_t> named = namedNodes(*entry);
    const int deprecated = entry->deprecated_node_ids_size();
    entry->clear_deprecated_node_ids();
    entry->clear_node_ids();
    auto dropped = positions.begin();
    for (int position = 0; position < static_cast<int>(named.size()); ++position) {
        if (dropped != positions.end() && *dropped == position) {
            ++dropped;
            continue;
        }
        const std::uint32_t id = named[static_cast<std::size_t>(position)];
        if (position < deprecated)
            entry->add_deprecated_node_ids(id);
        else
            entry->add_node_ids()->set_value(id);
    }
}

template <typename Entries, typename Drops> void dropAll(Entries* entries, const Drops& drops) {
    // The drops are planned entry by entry, each entry's positions in increasing order.
    std::map<int, std::vector<int>> byEntry;
    for (const auto& drop : drops) byEntry[drop.entry].push_back(drop.position);
    for (const auto& entry : byEntry) dropNames(entries->Mutable(entry.first), entry.second);
}

void StoreyPlan::mend(proto::arch::Storey* storey, float wallThickness) const {
    if (idsNeeded_ != 0) {
        mendIds(storey);
        mendReferences(storey);
    }
    // After the references: the positions are those of the stored names.
    dropAll(storey->mutable_node_lists(), listDrops_);
    dropAll(storey->mutable_control_points(), pointDrops_);
    if (floats_.any()) ArchitectureValidation::mendNonFinite(storey, wallThickness);
}

} // namespace

ArchitectureValidation::ArchitectureValidation(const proto::arch::Architecture& stored) : stored_(stored) {
    std::vector<StoreyPlan> plans;
    plans.reserve(static_cast<std::size_t>(stored.storeys_size()));
    std::size_t idsNeeded = 0;
    bool mending = countNonFiniteLevels(stored) != 0;
    for (int i = 0; i < stored.storeys_size(); ++i) {
        const proto::arch::Storey& storey = stored.storeys(i);
        // Counted before the plan, which builds a lookup entry per element.
        const std::size_t elements = elementCount(storey);
        if (elements > kMaxStoreyElements) {
            error_ = utilities::StringHelper::format(
                "storey %d holds %zu elements, more than the %zu a storey may hold", i + 1, elements,
                kMaxStoreyElements);
            return;
        }
        const StoreyPlan& plan = plans.emplace_back(storey);
        const StoreyPlan::Crowded crowded = plan.mostCrowdedPoint();
        if (crowded.nodes > kMaxNodesPerControlPoint) {
            error_ = utilities::StringHelper::format(
                "control point %" PRIu32 " holds %zu nodes, more than the %zu wall ends one point may hold",
                loadedId(storey.control_points(crowded.point).super().super()), crowded.nodes,
                kMaxNodesPerControlPoint);
            return;
        }
        idsNeeded += plan.idsNeeded();
        mending = mending || plan.needsMending();
    }
    if (!mending) return;

    if (idsNeeded != 0) {
        // New ids run from above the highest id of the file up to the last one before the
        // no-id value.
        const std::uint32_t highest = highestId(stored);
        const std::size_t left = static_cast<std::size_t>(kNone - 1u - highest);
        if (idsNeeded > left) {
            error_ = utilities::StringHelper::format(
                "%zu elements need a new id, and %zu ids are left above %" PRIu32
                ", the highest the file holds",
                idsNeeded, left, highest);
            return;
        }
        std::uint32_t next = highest + 1u;
        for (StoreyPlan& plan : plans) plan.giveIds(next);
    }

    std::vector<std::string> notes;
    for (const StoreyPlan& plan : plans) plan.note(notes);
    const std::size_t levels = countNonFiniteLevels(stored);
    if (levels != 0)
        notes.push_back(utilities::StringHelper::format(
            "Architecture::load: %zu stored levels have an altitude that is not a finite number, 0 is used",
            levels));
    for (const std::string& note : notes) VMR_LOG_WARNING("%s", note.c_str());

    mended_ = std::make_unique<proto::arch::Architecture>(stored);
    const float wallThickness = isUsableLength(stored.default_wall_thickness())
                                    ? stored.default_wall_thickness()
                                    : Architecture::kDefaultWallThickness;
    for (std::size_t i = 0; i < plans.size(); ++i)
        plans[i].mend(mended_->mutable_storeys(static_cast<int>(i)), wallThickness);
    if (levels != 0) mendNonFiniteLevels(mended_.get());
}

ArchitectureValidation::~ArchitectureValidation() = default;

const proto::arch::Architecture& ArchitectureValidation::message() const {
    return mended_ != nullptr ? *mended_ : stored_;
}

} // namespace arch

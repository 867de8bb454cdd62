// The levels of the building, derived from the node lists of the current storey: every
// altitude at which a list stands and every altitude that the top of a room with a
// visible ceiling reaches is a level. Descriptor objects are reused while their level
// exists, so that the names and statuses the user gave them (or that a load brought)
// survive each recomputation.
//
// Many values read the level list (every room contour's support, the shown level), so
// marking it marks them all. A gesture that previews a wall adds one node list and takes
// it back on every movement of the finger, at a level that exists: such a list is put into
// that level's lists in place and taken out again, and the level list is derived again
// only when something it depends on really changes.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

namespace {

// Two altitudes within the model's length tolerance are one level.
constexpr float kLevelTolerance = kLengthTolerance;

bool sameLevel(float a, float b) {
    return a + kLevelTolerance >= b && a - kLevelTolerance <= b;
}

// A level as found while walking the node lists, before descriptors are matched.
struct FoundLevel {
    float altitude;
    std::string name;
    std::int32_t status;
    std::vector<NodeList*> nodeLists;
    std::vector<NodeList*> atAltitude;
    std::vector<NodeList*> fromBelow;
};

FoundLevel& levelAt(std::vector<FoundLevel>& found, float altitude) {
    for (FoundLevel& level : found)
        if (sameLevel(level.altitude, altitude)) return level;
    found.push_back({altitude, std::string(), StoreyDesc::kUnnamed, {}, {}, {}});
    return found.back();
}

void giveLists(StoreyDesc& desc, const FoundLevel& level) {
    desc.nodeLists.set(level.nodeLists);
    desc.nodeListsAtAltitude.set(level.atAltitude);
    desc.nodeListsFromBelow.set(level.fromBelow);
}

// The altitude of the top of a list's room when that top makes a level: the room shows
// its ceiling. Reads what the derivation reads.
bool roomTopOf(NodeList* list, float altitude, float& top) {
    Room* room = list->room();
    if (room == nullptr || !room->isCeilingVisible()) return false;
    top = (altitude + room->height()) + room->topSlabThickness();
    return true;
}

// Past this many lists joined in place the level list is derived again: the watch reads
// each of them on every join.
constexpr std::size_t kMostJoinedInPlace = 16;

std::vector<NodeList*> without(const std::vector<NodeList*>& lists, NodeList* list) {
    std::vector<NodeList*> out;
    out.reserve(lists.size());
    for (NodeList* other : lists)
        if (other != list) out.push_back(other);
    return out;
}

} // namespace

std::vector<StoreyDesc*> Architecture::storeyDescsBinding() {
    std::vector<StoreyDesc*> old = storeyDescs_.cachedValue();
    Storey* storey = currentStorey_.get();

    std::vector<FoundLevel> found;
    found.push_back({0.0f, StoreyDesc::kGroundFloorName, StoreyDesc::kGroundFloor, {}, {}, {}});
    if (storey != nullptr) {
        // The storey's list itself is not read with recording: its lists coming and going
        // are told (nodeListJoined, nodeListLeaving, nodeListsReset).
        for (NodeList* list : storey->nodeListsUnrecorded()) {
            const float altitude = list->altitude();
            FoundLevel& standing = levelAt(found, altitude);
            standing.nodeLists.push_back(list);
            standing.atAltitude.push_back(list);
            float top = 0.0f;
            if (roomTopOf(list, altitude, top)) {
                FoundLevel& reached = levelAt(found, top);
                reached.nodeLists.push_back(list);
                reached.fromBelow.push_back(list);
            }
        }
    }
    // The levels by altitude; `found` keeps the order they were made in.
    std::vector<std::size_t> byAltitude(found.size());
    std::iota(byAltitude.begin(), byAltitude.end(), std::size_t{0});
    std::stable_sort(byAltitude.begin(), byAltitude.end(), [&found](std::size_t a, std::size_t b) {
        return found[a].altitude < found[b].altitude;
    });

    std::vector<StoreyDesc*> result;
    result.reserve(found.size());
    std::vector<StoreyDesc*> descOfFound(found.size(), nullptr);
    for (const std::size_t index : byAltitude) {
        const FoundLevel& level = found[index];
        auto reused = std::find_if(old.begin(), old.end(), [&level](StoreyDesc* desc) {
            return sameLevel(desc->altitude, level.altitude);
        });
        StoreyDesc* desc = nullptr;
        if (reused != old.end()) {
            desc = *reused;
            old.erase(reused);
        } else {
            desc = new StoreyDesc(level.altitude, level.name, level.status);
        }
        giveLists(*desc, level);
        result.push_back(desc);
        descOfFound[index] = desc;
    }
    for (StoreyDesc* gone : old) delete gone;

    // Every list is read now: none is joined in place any more.
    levelsInFoundOrder_.clear();
    for (std::size_t i = 0; i < found.size(); ++i)
        levelsInFoundOrder_.push_back({found[i].altitude, descOfFound[i]});
    if (!joinedInPlace_.empty()) {
        joinedInPlace_.clear();
        rewatchJoinedLists();
    }

    for (std::size_t i = 0; i < result.size(); ++i) {
        const bool metres = inMeters();
        StoreyDesc* desc = result[i];
        if (desc->status != StoreyDesc::kNumberedFloor) continue;
        const int number = static_cast<int>(i) + (metres ? 0 : 1);
        desc->name = std::string("STOREY_FLOOR ") + std::to_string(number);
    }
    return result;
}

// ---- Lists joining and leaving in place ----

void Architecture::nodeListJoined(Storey* storey, NodeList* list) {
    if (storey != currentStorey_.mutableValue()) return;
    // Before the first derivation there is nothing to keep current.
    if (storeyDescs_.state() == utilities::IProperty::State::Uninitialized) return;
    if (!joinLevelInPlace(list)) storeyDescs_.setDirty();
}

void Architecture::nodeListLeaving(Storey* storey, NodeList* list) {
    const auto joined = std::find(joinedInPlace_.begin(), joinedInPlace_.end(), list);
    const bool wasJoined = joined != joinedInPlace_.end();
    if (wasJoined) {
        // The watch lets go of the list before it is deleted.
        joinedInPlace_.erase(joined);
        rewatchJoinedLists();
    }
    if (storey != currentStorey_.mutableValue()) return;
    if (storeyDescs_.state() == utilities::IProperty::State::Uninitialized) return;
    if (!wasJoined || !leaveLevelInPlace(list)) storeyDescs_.setDirty();
}

void Architecture::nodeListsReset(Storey* storey) {
    levelsInFoundOrder_.clear();
    if (!joinedInPlace_.empty()) {
        joinedInPlace_.clear();
        rewatchJoinedLists();
    }
    if (storey == currentStorey_.mutableValue() &&
        storeyDescs_.state() != utilities::IProperty::State::Uninitialized)
        storeyDescs_.setDirty();
}

bool Architecture::joinLevelInPlace(NodeList* list) {
    if (storeyDescs_.state() != utilities::IProperty::State::Clean) return false;
    if (joinedInPlace_.size() >= kMostJoinedInPlace) return false;
    // The levels found must be those listed (a list imposed by a load or a status change
    // replaces them until the next derivation).
    const std::vector<StoreyDesc*>& listed = storeyDescs_.cachedValue();
    if (levelsInFoundOrder_.size() != listed.size()) return false;
    for (const FoundLevelOrigin& level : levelsInFoundOrder_)
        if (std::find(listed.begin(), listed.end(), level.desc) == listed.end()) return false;

    const UnrecordedReads unrecorded;
    // A room's top may make a level of its own.
    if (list->room() != nullptr) return false;
    const float altitude = list->altitude();
    // The level the derivation would give it: the first made that matches. The list is
    // the storey's last, so it goes last into that level's lists.
    for (const FoundLevelOrigin& level : levelsInFoundOrder_) {
        if (!sameLevel(level.altitude, altitude)) continue;
        std::vector<NodeList*> lists = level.desc->nodeLists.mutableValue();
        lists.push_back(list);
        level.desc->nodeLists.set(lists);
        std::vector<NodeList*> standing = level.desc->nodeListsAtAltitude.mutableValue();
        standing.push_back(list);
        level.desc->nodeListsAtAltitude.set(standing);
        joinedInPlace_.push_back(list);
        rewatchJoinedLists();
        return true;
    }
    return false;
}

bool Architecture::leaveLevelInPlace(NodeList* list) {
    if (storeyDescs_.state() != utilities::IProperty::State::Clean) return false;
    for (std::size_t i = 0; i < levelsInFoundOrder_.size(); ++i) {
        StoreyDesc* desc = levelsInFoundOrder_[i].desc;
        const std::vector<NodeList*>& standing = desc->nodeListsAtAltitude.mutableValue();
        if (std::find(standing.begin(), standing.end(), list) == standing.end()) continue;
        std::vector<NodeList*> lists = without(desc->nodeLists.mutableValue(), list);
        // A level other than the ground floor (made first) goes with its last list.
        if (lists.empty() && i != 0) return false;
        desc->nodeLists.set(lists);
        desc->nodeListsAtAltitude.set(without(standing, list));
        return true;
    }
    return false;
}

std::uint32_t Architecture::joinedListsWatchBinding() {
    std::uint32_t levels = 0;
    for (NodeList* list : joinedInPlace_) {
        float top = 0.0f;
        if (roomTopOf(list, list->altitude(), top)) ++levels;
        ++levels;
    }
    return levels;
}

void Architecture::onJoinedListsWatchDirty() {
    if (!rewatchingJoined_) storeyDescs_.setDirty();
}

void Architecture::rewatchJoinedLists() {
    rewatchingJoined_ = true;
    joinedListsWatch_.setDirty();
    rewatchingJoined_ = false;
    // Read for the watch's own sake, not for whatever binding may be running.
    const UnrecordedReads unrecorded;
    joinedListsWatch_.get();
}

StoreyDesc* Architecture::storeyDescAt(float altitude) {
    const std::vector<StoreyDesc*>& levels = storeyDescs();
    StoreyDesc* best = levels.front();
    for (std::size_t i = 1; i < levels.size(); ++i) {
        StoreyDesc* level = levels[i];
        if (altitude + kLevelTolerance > level->altitude &&
            altitude - level->altitude < altitude - best->altitude)
            best = level;
    }
    return best;
}

void Architecture::setStoreyDescStatus(int index, std::int32_t status) {
    std::vector<StoreyDesc*> levels = storeyDescs();
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) return;
    StoreyDesc* desc = levels[static_cast<std::size_t>(index)];
    desc->status = status;
    if (status == StoreyDesc::kUnnamed) desc->name.clear();
    storeyDescs_.setValue(levels);
    storeyDescs_.setDirty();
}

} // namespace arch

// The levels of the building, derived from the node lists of the current storey: every
// altitude at which a list stands and every altitude that the top of a room with a
// visible ceiling reaches is a level. Descriptor objects are reused while their level
// exists, so that the names and statuses the user gave them (or that a load brought)
// survive each recomputation.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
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

} // namespace

std::vector<StoreyDesc*> Architecture::storeyDescsBinding() {
    std::vector<StoreyDesc*> old = storeyDescs_.cachedValue();
    Storey* storey = currentStorey_.get();

    std::vector<FoundLevel> found;
    found.push_back({0.0f, StoreyDesc::kGroundFloorName, StoreyDesc::kGroundFloor, {}, {}, {}});
    if (storey != nullptr) {
        for (NodeList* list : storey->nodeLists()) {
            const float altitude = list->altitude();
            FoundLevel& standing = levelAt(found, altitude);
            standing.nodeLists.push_back(list);
            standing.atAltitude.push_back(list);
            Room* room = list->room();
            if (room != nullptr && room->isCeilingVisible()) {
                const float top = (altitude + room->height()) + room->topSlabThickness();
                FoundLevel& reached = levelAt(found, top);
                reached.nodeLists.push_back(list);
                reached.fromBelow.push_back(list);
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundLevel& a, const FoundLevel& b) { return a.altitude < b.altitude; });

    std::vector<StoreyDesc*> result;
    result.reserve(found.size());
    for (const FoundLevel& level : found) {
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
    }
    for (StoreyDesc* gone : old) delete gone;

    for (std::size_t i = 0; i < result.size(); ++i) {
        const bool metres = inMeters();
        StoreyDesc* desc = result[i];
        if (desc->status != StoreyDesc::kNumberedFloor) continue;
        const int number = static_cast<int>(i) + (metres ? 0 : 1);
        desc->name = std::string("STOREY_FLOOR ") + std::to_string(number);
    }
    return result;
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

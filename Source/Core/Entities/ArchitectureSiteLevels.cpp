// The architecture site's current level: which level the user works on as the building's
// level descriptors change, and the selection of levels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Services/EditorHost.h"

namespace core {

namespace {

// The bound is inclusive, matching the strict comparisons in selectStoreyAbove and
// selectStoreyBelow: a level counted as the same here is neither above nor below.
bool sameLevel(float a, float b) {
    return std::fabs(a - b) <= arch::kLengthTolerance;
}

// The first descriptor at the altitude, or null.
arch::StoreyDesc* descAt(const std::vector<arch::StoreyDesc*>& descs, float altitude) {
    for (arch::StoreyDesc* desc : descs)
        if (sameLevel(desc->altitude, altitude)) return desc;
    return nullptr;
}

// How many of the lists have their id in `ids`.
int countListed(const std::vector<arch::NodeList*>& lists, const std::vector<arch::Id>& ids) {
    int count = 0;
    for (const arch::NodeList* list : lists)
        if (std::find(ids.begin(), ids.end(), list->id()) != ids.end()) ++count;
    return count;
}

// Ids are kept rather than pointers, so what the site remembers of a level can outlive the node
// lists themselves.
void appendIds(const std::vector<arch::NodeList*>& lists, std::vector<arch::Id>& ids) {
    for (const arch::NodeList* list : lists) ids.push_back(list->id());
}

} // namespace

// Reads its own last value through cachedValue(), since that is the level to be found again among
// the present descriptors. An exact or near match wins and gives the descriptor's own altitude, so
// a small difference within the tolerance does not build up.
float ArchitectureSite::currentStoreyAltitudeBinding() {
    const std::vector<arch::StoreyDesc*>& descs = mArchitecture->storeyDescs();
    const float previous = mCurrentStoreyAltitude.cachedValue();
    if (const arch::StoreyDesc* same = descAt(descs, previous)) return same->altitude;
    // The level moved (its walls were raised or lowered): it is the one that holds most of
    // the node lists the current level held.
    const arch::StoreyDesc* best = nullptr;
    // Starting at 0 with a strict comparison means a level sharing no node list is never chosen,
    // and on a tie the earlier descriptor stays. Example: the current level at 2.5 is raised to
    // 3.0; nothing is at 2.5 any more, the descriptor at 3.0 holds 4 remembered lists, another
    // holds 1, so 3.0 is returned.
    int bestCount = 0;
    for (arch::StoreyDesc* desc : descs) {
        // Lists are compared role by role: one that used to end below the level does not count if
        // it now stands on it.
        const int count = countListed(desc->nodeListsFromBelow.get(), mCurrentLevelTopNodeLists) +
                          countListed(desc->nodeListsAtAltitude.get(), mCurrentLevelBottomNodeLists);
        if (count > bestCount) {
            best = desc;
            bestCount = count;
        }
    }
    if (best != nullptr) return best->altitude;
    return mArchitecture->storeyAltitudeAt(previous);
}

// Remembers the node lists of the level just reached; the binding needs them later, when that
// level's altitude has moved.
void ArchitectureSite::onCurrentStoreyAltitudeChanged() {
    const float altitude = mCurrentStoreyAltitude.cachedValue();
    const std::vector<arch::StoreyDesc*>& descs = mArchitecture->storeyDescs();
    // Cleared even when no descriptor matches, so lists of an earlier level cannot draw the
    // binding back to it.
    mCurrentLevelTopNodeLists.clear();
    mCurrentLevelBottomNodeLists.clear();
    if (arch::StoreyDesc* desc = descAt(descs, altitude)) {
        appendIds(desc->nodeListsFromBelow.get(), mCurrentLevelTopNodeLists);
        appendIds(desc->nodeListsAtAltitude.get(), mCurrentLevelBottomNodeLists);
    }
    // A level the user goes to for the first time becomes a numbered floor.
    for (std::size_t i = 0; i < descs.size(); ++i) {
        // A level whose status is already something else keeps it.
        if (!sameLevel(descs[i]->altitude, altitude) || descs[i]->status != arch::StoreyDesc::kUnnamed)
            continue;
        mArchitecture->setStoreyDescStatus(static_cast<int>(i), arch::StoreyDesc::kNumberedFloor);
        break;
    }
    if (EditorHost* host = EditorHost::getInstance()) host->requestRepaint();
}

// The value must be set first: the binding takes it as the previous altitude, finds the descriptor
// there and returns it.
void ArchitectureSite::imposeCurrentStoreyAltitude(float altitude) {
    mCurrentStoreyAltitude.setValue(altitude);
    mCurrentStoreyAltitude.setDirty();
}

void ArchitectureSite::selectStorey(int index) {
    const std::vector<arch::StoreyDesc*>& descs = mArchitecture->storeyDescs();
    if (index < 0 || static_cast<std::size_t>(index) >= descs.size()) return;
    imposeCurrentStoreyAltitude(descs[static_cast<std::size_t>(index)]->altitude);
}

void ArchitectureSite::selectStoreyAbove() {
    const float altitude = currentStoreyAltitude();
    const std::vector<arch::StoreyDesc*>& descs = mArchitecture->storeyDescs();
    // The first hit is the nearest level only because the descriptors run in ascending altitude.
    for (std::size_t i = 0; i < descs.size(); ++i) {
        if (descs[i]->altitude > altitude + arch::kLengthTolerance) {
            selectStorey(static_cast<int>(i));
            return;
        }
    }
}

void ArchitectureSite::selectStoreyBelow() {
    const float altitude = currentStoreyAltitude();
    const std::vector<arch::StoreyDesc*>& descs = mArchitecture->storeyDescs();
    // The index is unsigned, so it is tested before being decremented: the body sees size - 1 down
    // to 0, and an empty list is skipped.
    for (std::size_t i = descs.size(); i-- > 0;) {
        if (descs[i]->altitude < altitude - arch::kLengthTolerance) {
            selectStorey(static_cast<int>(i));
            return;
        }
    }
}

int ArchitectureSite::currentStoreyIndex() {
    const float altitude = currentStoreyAltitude();
    const std::vector<arch::StoreyDesc*>& descs = mArchitecture->storeyDescs();
    for (std::size_t i = 0; i < descs.size(); ++i)
        if (sameLevel(descs[i]->altitude, altitude)) return static_cast<int>(i);
    return 0;
}

int ArchitectureSite::currentStoreyNumber() {
    const float altitude = currentStoreyAltitude();
    int below = 0;
    // Only levels that walls stand on count, and the ground level.
    for (arch::StoreyDesc* desc : mArchitecture->storeyDescs()) {
        if (desc->nodeListsAtAltitude.get().empty() && !sameLevel(desc->altitude, 0.0f)) continue;
        // The tolerance lets the current level count itself, and stopping here relies on ascending
        // order.
        if (!(desc->altitude - arch::kLengthTolerance < altitude)) break;
        ++below;
    }
    // The current level is among those counted, hence the minus one: with walls on 0, 2.7 and 5.4
    // and the user at 2.7, two are counted and the number is 1.
    return below > 0 ? below - 1 : 0;
}

arch::StoreyDesc* ArchitectureSite::currentStoreyDesc() {
    const float altitude = currentStoreyAltitude();
    const std::vector<arch::StoreyDesc*>& descs = mArchitecture->storeyDescs();
    if (arch::StoreyDesc* desc = descAt(descs, altitude)) return desc;
    return descs.empty() ? nullptr : descs.front();
}

} // namespace core

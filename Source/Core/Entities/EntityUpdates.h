#pragma once
// The per-frame update of a list of entities, as the scene manager's frame runs it: an
// entity whose update read nothing that changed since it last ran is not called, and its
// state is fetched a few entities ahead, so that an idle frame over a large house waits on
// memory as little as over a small one. The tools' selection signals are synchronised
// first (EntityTools::syncSelectionSignals). Main thread only.
//
// The owner of a list may keep a SettledEntities beside it: a frame that finds every update
// of the list settled says so there, and the next frames over the list return at once while
// no gate became unsettled. An entity whose update leaves its gate unsettled (one that does
// not open it, or one that must run again) keeps its list looked at every frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Core/Entities/Entity.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/SettledEntities.h"
#include "Utilities/ReadGate.h"

namespace core {

// By index: an update may register entities behind the one it runs on. Returns whether
// every entity was settled when the loop left it.
template <typename E>
bool updateEntityRange(const std::vector<E*>& entities, EEditionModeState mode, float elapsed, float extra) {
    constexpr std::size_t kAhead = 24;
    bool settled = true;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (i + kAhead < entities.size()) entities[i + kAhead]->prefetchUpdateState();
        if (entities[i]->updateSettled()) continue;
        entities[i]->updateApplicationEditionModeState(mode, elapsed, extra);
        settled = settled && entities[i]->updateSettled();
    }
    return settled;
}

template <typename E>
void updateEntities(const std::vector<E*>& entities, EEditionModeState mode, float elapsed, float extra) {
    // The entities a selection change reaches are signalled before the loop looks at which
    // updates are settled: a signal would otherwise wait for the next frame.
    if (EntityTools* tools = EntityTools::getInstance()) tools->syncSelectionSignals();
    updateEntityRange(entities, mode, elapsed, extra);
}

// The same for a list whose owner keeps `settled` for it.
template <typename E>
void updateEntities(const std::vector<E*>& entities, SettledEntities& settled, EEditionModeState mode,
                    float elapsed, float extra) {
    if (EntityTools* tools = EntityTools::getInstance()) tools->syncSelectionSignals();
    if (settled.holds()) return;
    // Kept as it was before the loop: a gate that became unsettled during the loop, maybe one
    // the loop had already passed, moved the count past it.
    const std::uint64_t before = utilities::ReadGate::unsettledCount();
    if (updateEntityRange(entities, mode, elapsed, extra))
        settled.settledAt(before);
    else
        settled.forget();
}

} // namespace core

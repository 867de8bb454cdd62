#pragma once
// The per-frame update of a list of entities, as the scene manager's frame runs it: an
// entity whose update read nothing that changed since it last ran is not called, and its
// state is fetched a few entities ahead, so that an idle frame over a large house waits on
// memory as little as over a small one. The tools' selection signals are synchronised
// first (EntityTools::syncSelectionSignals). Main thread only.

#include <cstddef>
#include <vector>

#include "Core/Entities/Entity.h"
#include "Core/Entities/EntityTools.h"

namespace core {

// By index: an update may register entities behind the one it runs on.
template <typename E>
void updateEntities(const std::vector<E*>& entities, EEditionModeState mode, float elapsed, float extra) {
    // The entities a selection change reaches are signalled before the loop looks at which
    // updates are settled: a signal would otherwise wait for the next frame.
    if (EntityTools* tools = EntityTools::getInstance()) tools->syncSelectionSignals();
    constexpr std::size_t kAhead = 24;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (i + kAhead < entities.size()) entities[i + kAhead]->prefetchUpdateState();
        if (!entities[i]->updateSettled())
            entities[i]->updateApplicationEditionModeState(mode, elapsed, extra);
    }
}

} // namespace core

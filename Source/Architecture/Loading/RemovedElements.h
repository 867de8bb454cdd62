#pragma once
// Records the elements that leave a storey while it is alive, so that a pass walking a
// copy of one of the storey's lists can skip what an earlier step of the same pass
// deleted (rebuilding walls, for one, deletes the pieces no longer wanted). Only the
// addresses are kept and compared; nothing recorded is dereferenced. Listens to the
// storey from construction to destruction. Main thread only.

#include <unordered_set>

#include "Architecture/Storey.h"
#include "Architecture/StoreyListener.h"

namespace arch {

class RemovedElements : public StoreyListener {
public:
    explicit RemovedElements(Storey& storey) : storey_(storey) { storey_.addListener(this); }
    ~RemovedElements() override { storey_.removeListener(this); }
    RemovedElements(const RemovedElements&) = delete;
    RemovedElements& operator=(const RemovedElements&) = delete;

    // Whether the element left the storey since the watch began.
    bool contains(const void* element) const { return removed_.count(element) != 0; }

    void elementRemoved(Element* element) override { removed_.insert(element); }

private:
    Storey& storey_;
    std::unordered_set<const void*> removed_;
};

} // namespace arch

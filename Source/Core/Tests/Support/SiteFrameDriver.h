#pragma once
// One editor frame over the entities of a site, in the order the scene manager and the
// site manager will run it: every storey node's wall entities are brought up to date, then
// every registered entity of every storey node, the entities waiting in both pools and the
// ground entity get their per-frame update, then the site its own. Stands in for the scene
// manager's update until there is one. Main thread only.

#include "Core/Services/EditorHost.h"

namespace core {
class ArchitectureSite;
}

namespace velmora_test {

class SiteFrameDriver {
public:
    explicit SiteFrameDriver(core::ArchitectureSite& site) : mSite(site) {}

    // One frame in `mode`, `elapsed` seconds after the last.
    void frame(core::EEditionModeState mode = arch::eEditionModePlan, float elapsed = 0.0f);

    // How many frames ran.
    int frames = 0;

private:
    core::ArchitectureSite& mSite;
};

} // namespace velmora_test

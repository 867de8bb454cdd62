/*
 * Keeps one process-wide pointer, null until set; passing null to set() unregisters the host.
 */
#include "Engine3D/Render/PlanBackgroundHost.h"

namespace engine3D {

namespace {

PlanBackgroundHost* sHost = nullptr;

} // namespace

PlanBackgroundHost* PlanBackgroundHost::get() {
    return sHost;
}

void PlanBackgroundHost::set(PlanBackgroundHost* host) {
    sHost = host;
}

} // namespace engine3D

/*
 * Keeps the wish in one process-wide flag; setting the value it already holds returns early, so
 * repeats log nothing.
 */
#include "GUI/Toolkit/IdleTimer.h"

#include "Platform/Logger.h"

namespace toolkit {

namespace {
bool gDisabled = false;
}

bool IdleTimer::isDisabled() {
    return gDisabled;
}

void IdleTimer::setDisabled(bool disabled) {
    if (disabled == gDisabled) return;
    gDisabled = disabled;
    VMR_LOG_INFO("Idle timer %s (the desktop session keeps its own)", disabled ? "disabled" : "enabled");
}

} // namespace toolkit

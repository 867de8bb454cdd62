#pragma once
// The application's listener interface: every listener of the application's list hears
// each notification and the per-frame update, in list order. Every operation does nothing
// by default; a listener overrides what it reacts to. The application does not own its
// listeners. Main thread only.

#include "Core/Scene/EditorHost.h"

namespace core {

class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;
    // Once per frame, before the scene manager's update, with the edition mode and the
    // time since the last frame.
    virtual void update(EEditionModeState /*mode*/, float /*elapsed*/) {}
};

} // namespace core

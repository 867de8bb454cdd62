#pragma once
// How the scene manager makes its camera manager without knowing its class: the
// application registers a factory at start-up (the camera manager's constructor), tests
// register one that makes a fake. Without one the scene manager has no camera manager and
// skips what needs it. Main thread only.

#include <functional>
#include <memory>
#include <utility>

#include "Core/Services/EditorCamera.h"

namespace core {

class EditorCameraFactory {
public:
    using Make = std::function<std::unique_ptr<EditorCamera>()>;

    EditorCameraFactory() = delete;

    // An empty function unregisters.
    static void set(Make make) { maker() = std::move(make); }
    // A new camera manager, or null when no factory is registered.
    static std::unique_ptr<EditorCamera> make() { return maker() ? maker()() : nullptr; }
    // Whether a factory is registered.
    static bool isSet() { return static_cast<bool>(maker()); }

private:
    static Make& maker() {
        static Make sMake;
        return sMake;
    }
};

} // namespace core

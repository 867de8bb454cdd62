#pragma once
// Work that other parts of the application add to the start-up, run once the core exists
// and the image store and the texts point at it (the community client's services, for
// one). The shell reaches the screen libraries only through their registered names and
// these hooks, so it links none of them.
//
// A library registers with a static Registration in one of its files (the program links
// the screen libraries whole, so every registration runs before main()). The launch screen
// runs them, in the order registered, right after it made the core. Main thread.

#include <QString>
#include <functional>

namespace bindings {
class Application;
}

namespace shell {

class StartupHooks {
public:
    using Hook = std::function<void(bindings::Application& app)>;

    // A hook of the same name replaces the earlier one.
    static void add(const QString& name, Hook hook);
    static void remove(const QString& name);
    static bool contains(const QString& name);
    static void runAll(bindings::Application& app);

    struct Registration {
        Registration(const QString& name, Hook hook) { add(name, std::move(hook)); }
    };
};

} // namespace shell

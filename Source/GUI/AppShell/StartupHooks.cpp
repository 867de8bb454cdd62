/*
 * Keeps one process-wide list of named hooks and runs them in list order. The list is not locked,
 * so its callers must share a thread.
 */
#include "GUI/AppShell/StartupHooks.h"

#include <utility>
#include <vector>

namespace shell {

namespace {

struct Entry {
    QString name;
    StartupHooks::Hook hook;
};

std::vector<Entry>& hooks() {
    // Created on first use, so static Registrations in other files can add to it whatever the
    // order of initialisation.
    static std::vector<Entry> list;
    return list;
}

} // namespace

void StartupHooks::add(const QString& name, Hook hook) {
    for (Entry& entry : hooks())
        if (entry.name == name) {
            // Replaced in place: the hook keeps its earlier position in the run.
            entry.hook = std::move(hook);
            return;
        }
    hooks().push_back({name, std::move(hook)});
}

void StartupHooks::remove(const QString& name) {
    std::erase_if(hooks(), [&](const Entry& entry) { return entry.name == name; });
}

bool StartupHooks::contains(const QString& name) {
    for (const Entry& entry : hooks())
        if (entry.name == name) return true;
    return false;
}

void StartupHooks::runAll(bindings::Application& app) {
    // A copy: a hook may add or remove hooks.
    const std::vector<Entry> current = hooks();
    // Changes made by a hook count from the next run: one removed meanwhile still runs now. Empty
    // hooks are skipped, as calling them would throw.
    for (const Entry& entry : current)
        if (entry.hook) entry.hook(app);
}

} // namespace shell

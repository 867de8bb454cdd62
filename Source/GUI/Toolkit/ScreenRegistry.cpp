/*
 * Holds two process-wide tables: factories under a pair of file and identifier, and a list of
 * samples in order of registration. Registration objects fill both through the register functions,
 * and instantiate() and samples() read them later. There is no locking.
 */
#include "GUI/Toolkit/ScreenRegistry.h"

#include <map>
#include <utility>

#include "GUI/Toolkit/ViewController.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {

// Function-local, so registrations from other files' static objects find them made.
std::map<std::pair<QString, QString>, ScreenRegistry::Factory>& screens() {
    static std::map<std::pair<QString, QString>, ScreenRegistry::Factory> table;
    return table;
}

std::vector<ScreenRegistry::Sample>& sampleList() {
    static std::vector<ScreenRegistry::Sample> list;
    return list;
}

} // namespace

void ScreenRegistry::registerScreen(const QString& file, const QString& identifier, Factory factory) {
    // Registering the same pair again replaces the earlier factory.
    screens()[{file, identifier}] = std::move(factory);
}

bool ScreenRegistry::contains(const QString& file, const QString& identifier) {
    return screens().count({file, identifier}) != 0;
}

ViewController* ScreenRegistry::instantiate(const QString& file, const QString& identifier) {
    auto it = screens().find({file, identifier});
    // An empty factory counts as missing here, although contains() answers true for it.
    if (it == screens().end() || !it->second) {
        VMR_LOG_WARNING("no screen %s%s%s", qPrintable(file), identifier.isEmpty() ? "" : " / ",
                        qPrintable(identifier));
        return nullptr;
    }
    return it->second();
}

void ScreenRegistry::registerSample(const QString& name, std::function<void(Window&)> build, int profiles,
                                    bool needsGl) {
    for (Sample& sample : sampleList())
        if (sample.name == name) {
            // A repeated name replaces the sample in place, so it keeps its position in the list.
            sample = Sample{name, std::move(build), profiles, needsGl};
            return;
        }
    sampleList().push_back(Sample{name, std::move(build), profiles, needsGl});
}

const std::vector<ScreenRegistry::Sample>& ScreenRegistry::samples() {
    // The caller gets the live list, so a later registration may invalidate its iterators.
    return sampleList();
}

} // namespace toolkit

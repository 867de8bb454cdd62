#pragma once
// The world of the tests of the project and folder operations: the projects world with the
// shipped localisation table, the new-project template beside the projects root, and the
// listener's calls without the list refreshes that every meta data write causes.

#include <memory>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Core/Projects/Tests/ProjectTestSupport.h"

namespace project_test {

// The template's entries besides "mimetype" and "project.meta".
inline const std::vector<std::string>& templateExtraEntries() {
    static const std::vector<std::string> entries = {"project.proto", "project.proto.bmp",
                                                     "Materials/wall.matl"};
    return entries;
}

class OperationsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        localization = std::make_unique<core::Localization>();
        localization->load(VELMORA_DATA_DIR, language());
    }
    void TearDown() override { localization.reset(); }
    virtual std::string language() const { return "en"; }

    // Writes the new-project template where the manager looks for it.
    bool writeTemplate() {
        const std::string path = world.manager.getTemplatePath();
        if (!writePackage(path, minimalMeta(""))) return false;
        for (const std::string& entry : templateExtraEntries())
            if (!platform::FileHelper::writeFileInArchive(path, entry, "bytes of " + entry, true, false))
                return false;
        return true;
    }

    // A registered package "relative" holding the meta data of a project named after its file.
    core::Project* add(const std::string& relative) {
        const size_t slash = relative.rfind('/');
        const std::string file = slash == std::string::npos ? relative : relative.substr(slash + 1);
        return world.registerPackage(relative, minimalMeta(file.substr(0, file.rfind('.'))));
    }

    // The listener's calls other than the list refreshes.
    std::vector<std::string> told() const {
        std::vector<std::string> calls;
        for (const std::string& call : world.listener.calls)
            if (call != "forceUpdateProjectList") calls.push_back(call);
        return calls;
    }
    void forget() {
        world.listener.calls.clear();
        world.facade.popups.clear();
        world.facade.uploads.clear();
        world.host.calls.clear();
    }
    std::string text(const char* key) const { return localization->localize(key); }
    std::string imageFolder(const std::string& relative) const {
        return world.folder.path() + "/ImageLibrary/" + relative;
    }

    ProjectsWorld world;
    std::unique_ptr<core::Localization> localization;
};

} // namespace project_test

#pragma once
// The project manager's benchmarks' stand-ins: a facade whose backup path (the projects'
// root) is a scratch folder, and a host that permits every save and answers the rest as
// a started application would, without one.

#include <cstdint>
#include <string>

#include "Core/Projects/Project.h"
#include "Core/Services/ProjectHost.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace bench {

class BenchFacade : public velmora_test::RecordingFacade {
public:
    explicit BenchFacade(const std::string& folder) { backupPath_ = folder; }

protected:
    void computeBackupPath() override {}
};

class BenchHost : public core::ProjectHost {
public:
    bool canSaveProject(const core::Project* project) override { return project != nullptr; }
    void setTrophyValue(const std::string&, std::int32_t) override {}
    bool hasCommandGroup() override { return false; }
    bool hasUnsavedChanges() override { return false; }
    void resetBrowser() override {}
    bool loadProject(core::Project&) override { return true; }
    void closeProject() override {}
    bool createEmptyProjectTemplate() override { return true; }
    void setProjectIndexToLoadAtStart(int) override {}
    void saveSettings() override {}
    bool isFirstLaunch() override { return false; }
    std::string productName() override { return "Velmora 3D"; }
    void incrementTrophy(const std::string&, std::int32_t) override {}
};

} // namespace bench

// Listing the image library: every screenshot of every registered project, found by
// walking the library's folders and matching each to its project. 100 and 1,000 projects
// of 10 screenshots each, half of them in the projects root and half in ten folders, plus
// one folder of screenshots that matches no project. The time per screenshot should stay
// flat as the projects grow.
//
// Reports milliseconds per listing and `per_screenshot` (seconds per screenshot listed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Core/core.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace image_library_bench {

namespace {

constexpr int kScreenshotsPerProject = 10;

class BenchFacade : public velmora_test::RecordingFacade {
public:
    explicit BenchFacade(const std::string& folder) { backupPath_ = folder; }

protected:
    void computeBackupPath() override {}
};

// The library of `projects` registered projects with their screenshots.
struct LibraryWorld {
    explicit LibraryWorld(int projects) : facade(folder.path()) {
        using platform::FileHelper;
        const std::string root = manager.getProjectsPath();
        const std::string library = manager.getImageLibraryPath();
        for (int i = 0; i < projects && ok; ++i) {
            const std::string name = "Project " + std::to_string(i);
            const std::string sub = i % 2 == 0 ? std::string() : "Folder " + std::to_string(i % 10);
            const std::string relative = sub.empty() ? name : sub + "/" + name;
            const std::string path = root + "/" + relative + ".vmra";
            proto::core::ProjectMetaData meta;
            meta.set_name(name);
            meta.set_description("");
            meta.set_is_public(true);
            FileHelper::mkPath(root + (sub.empty() ? std::string() : "/" + sub));
            ok = FileHelper::writeFileInArchive(path, core::Project::kMimetypeEntry,
                                                std::string(core::Project::kMimetype), false, false) &&
                 FileHelper::writeFileInArchive(path, core::Project::kMetaEntry, meta.SerializeAsString(),
                                                true, false);
            auto record = std::make_unique<core::Project>();
            ok = ok && record->loadMetaData(path);
            if (!ok) break;
            manager.registerProject(path, std::move(record));
            writeScreenshots(library + "/" + relative);
        }
        writeScreenshots(library + "/Removed project");
    }

    void writeScreenshots(const std::string& folder) {
        for (int s = 0; s < kScreenshotsPerProject; ++s) {
            char name[32];
            std::snprintf(name, sizeof name, "/Screenshot_%06d.jpg", s);
            ok = ok && platform::FileHelper::saveFile(folder + name, std::string("jpeg"));
        }
    }

    velmora_test::TempFolder folder;
    BenchFacade facade;
    core::ProjectManager manager;
    bool ok = true;
};

void BM_ListImageLibrary(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    LibraryWorld world(projects);
    if (!world.ok) {
        state.SkipWithError("cannot write the library");
        return;
    }
    const size_t expected = static_cast<size_t>(projects) * kScreenshotsPerProject;
    for (auto _ : state) {
        const auto paths = world.manager.getImageLibraryPaths();
        if (paths.size() != expected) state.SkipWithError("a screenshot is missing");
        benchmark::DoNotOptimize(paths);
    }
    state.counters["per_screenshot"] =
        benchmark::Counter(static_cast<double>(expected),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ListImageLibrary)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace image_library_bench

// Packing an upload for the online 3D-model service, with a material file naming 10 or 80
// textures of 64 KiB each in the texture folder. Measured: uploadCurrentProjectToSketchfab
// up to the request handed to the network (the export's files written, the materials
// prepared, the archive written and read back, the form built). Real time: the archive is
// written and flushed to the disk.
//
// BM_PackUpload: a generated OBJ in the exporter's shape for a grid house of 30 × 30 cells
// on 3 storeys (per cell two walls of six faces, a floor and a ceiling, a door of five
// parts and a table of three, 8 vertices and 12 triangles a part), all storeys in one file.
// BM_PackGridHouseExport: what the scene exporter writes, in the service's configuration,
// for the current storey of the started application's 30 × 30 × 3 grid house (the test
// kit's GridHouse), with the texture materials added to its material file.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Export/ModelServiceSettings.h"
#include "Core/Export/SketchFabUploader.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "EngineEnvironment.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/NetworkManager.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Utilities/StringHelper.h"

namespace model_upload_pack_bench {

namespace {

using utilities::SketchFabUploader;
using utilities::StringHelper;

// A house of 30 × 30 cells on 3 storeys has 2,700 cells. At 22 parts each, the generated OBJ holds
// 59,400 parts, 475,200 vertices and 712,800 triangles.
constexpr int kCells = 30;
constexpr int kStoreys = 3;
constexpr int kPartsPerCell = 2 * 6 + 2 + 5 + 3;
constexpr size_t kTextureBytes = 64 * 1024;

// `part` runs on through the whole file and is not reset per cell, because OBJ face indices count
// from the start of the file. `materials` must be above zero, as it is a divisor below.
std::string objFile(int materials) {
    std::string text = "# export\nmtllib export.mtl\n";
    int part = 0;
    for (int s = 0; s < kStoreys; ++s)
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x)
                for (int p = 0; p < kPartsPerCell; ++p, ++part) {
                    text += StringHelper::format("o storey_%d_cell_%d_%d_part_%d\n", s, x, y, p);
                    for (int v = 0; v < 8; ++v)
                        text += StringHelper::format("v %d.%d %d.%d %d\n", x * 4, v, y * 4, p, s * 3 + v % 2);
                    for (int v = 0; v < 8; ++v) text += StringHelper::format("vt 0.%d 0.%d\n", v, p % 10);
                    for (int v = 0; v < 8; ++v) text += "vn 0 0 1\n";
                    // Parts take the materials in turn: with 10 materials, part 23 uses material3.
                    // The names must match the newmtl lines of materialFile.
                    text += StringHelper::format("usemtl material%d\n", part % materials);
                    for (int f = 0; f < 12; ++f) {
                        // OBJ indices start at 1 and every part writes 8 positions, 8 texture
                        // coordinates and 8 normals, so one index serves all three: part 2 starts
                        // at 17. The remainders keep a face inside its part: for part 0, f = 7
                        // gives 8, 1, 2.
                        const int base = part * 8 + 1;
                        text += StringHelper::format(
                            "f %d/%d/%d %d/%d/%d %d/%d/%d\n", base + f % 8, base + f % 8, base + f % 8,
                            base + (f + 1) % 8, base + (f + 1) % 8, base + (f + 1) % 8, base + (f + 2) % 8,
                            base + (f + 2) % 8, base + (f + 2) % 8);
                    }
                }
    return text;
}

// One textured material per texture, opaque, so that nothing is reduced or rewritten.
std::string materialFile(int textures) {
    // The tex names are relative and must be the ones under which the benchmarks save their
    // textures, numbered from 0.
    std::string text = "# material file\n\n";
    for (int i = 0; i < textures; ++i)
        text += StringHelper::format("newmtl material%d\nKd 0.8 0.8 0.8\nKs 0 0 0\nd 1\nNs 0\nillum 2\n"
                                     "map_Kd tex%d.jpg\n\n",
                                     i, i);
    return text;
}

// Bytes that deflate hardly shrinks, as a JPEG's.
std::string textureBytes(int seed) {
    // A xorshift generator fills the buffer: the same seed gives the same bytes on every run,
    // while each texture gets its own content. The state must not start at zero, since shifts and
    // xors would then yield only zeros.
    std::string bytes(kTextureBytes, '\0');
    uint32_t state = 2463534242u + static_cast<uint32_t>(seed);
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the low 8 bits of the 32-bit state are kept for each byte.
        c = static_cast<char>(state);
    }
    return bytes;
}

// Takes the request and never answers.
class SilentNetwork : public platform::NetworkManager {
public:
    using NetworkManager::get;
    bool get(const std::string&, const platform::NetworkHeaders&, platform::NetworkCallback) override {
        return false;
    }
    bool post(const std::string&, const platform::NetworkHeaders&, const std::string& body,
              platform::NetworkCallback) override {
        // Each post overwrites the size, so after several uploads it is that of the last body. The
        // callback is dropped, and true reports the request as accepted.
        posted = body.size();
        return true;
    }
    size_t posted = 0;
};

// Drops the log lines handed to it, so that writing them does not count in the measured time.
class QuietFacade : public platform::PlatformSpecificationsLinux {
public:
    void log(int, const std::string&) override {}
};

void BM_PackUpload(benchmark::State& state) {
    const int textures = static_cast<int>(state.range(0));
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder, hence the writable buffer. Without
    // a folder of its own the run stops before any path is set.
    if (!mkdtemp(pattern.data())) std::abort();
    const std::string folder = pattern;
    // Set before the facade and the uploader are built, so that what they read from these
    // variables lies in the temporary folder. The last argument, 1, lets a repeated run replace
    // the values of the previous one.
    for (const char* name : {"VELMORA_DATA_PATH", "VELMORA_TEMP_PATH", "VELMORA_BACKUP_PATH", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        setenv(name, (folder + "/" + name).c_str(), 1);
    std::filesystem::create_directories(folder + "/XDG_RUNTIME_DIR");
    // The XDG rules ask for a runtime directory that only its owner can access, mode 0700.
    std::filesystem::permissions(folder + "/XDG_RUNTIME_DIR", std::filesystem::perms::owner_all);
    {
        // The inner block ends the life of the uploader and the facade before their folder is
        // deleted.
        platform::ScopedLogCapture quiet;
        auto facade = std::make_unique<QuietFacade>();
        auto network = std::make_unique<SilentNetwork>();
        // Taken before the move, since `network` is null afterwards. The pointer is good only
        // while the uploader is alive.
        SilentNetwork* sent = network.get();
        auto uploader = std::make_unique<SketchFabUploader>(std::move(network));
        uploader->settings = utilities::ModelServiceSettings::make("http://127.0.0.1:9",
                                                                   "0123456789abcdef0123456789abcdef", "");
        uploader->currentProject = [] { return SketchFabUploader::UploadProject{"Grid house", ""}; };
        // Both texts are built once, outside the loop, so an iteration pays for writing them but
        // not for generating them.
        const std::string obj = objFile(textures);
        const std::string mtl = materialFile(textures);
        const std::string mtlPath = uploader->mtlPath;
        uploader->exportScene = [&](const std::string& objPath) {
            return platform::FileHelper::saveFile(objPath, obj) &&
                   platform::FileHelper::saveFile(mtlPath, mtl);
        };
        for (int i = 0; i < textures; ++i)
            platform::FileHelper::saveFile(uploader->texturesFolder + StringHelper::format("tex%d.jpg", i),
                                           textureBytes(i));
        // SkipWithError marks the run as failed but does not leave the function, so the clean-up
        // below still takes place.
        for (auto _ : state)
            if (!uploader->uploadCurrentProjectToSketchfab()) state.SkipWithError("the upload did not start");
        state.counters["obj_megabytes"] = static_cast<double>(obj.size()) / (1 << 20);
        state.counters["form_megabytes"] = static_cast<double>(sent->posted) / (1 << 20);
        // Reset by hand after the last read through `sent`, and while the strings captured by
        // exportScene still exist: declared later than the uploader, they would otherwise go
        // first.
        uploader.reset();
        facade.reset();
    }
    platform::FileHelper::deletePath(folder);
}
// The started application with the grid house as its current project "Grid".
class StartedApplication {
public:
    // Without a context the constructor returns early: `application` stays null and `ready` false,
    // which callers must check.
    StartedApplication() : mEnvironment(1280, 800) {
        if (!mEnvironment.context) return;
        // The environment's own engine and locator are let go before the application is created
        // and initialises its render engine.
        mEnvironment.engine.reset();
        mEnvironment.locator.reset();
        // Installed before the application starts, so that editor cameras made through the factory
        // are fakes around mCamera. The function holds `this`, so the destructor has to remove it.
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            return std::make_unique<velmora_test::FakeEditorCamera>(mCamera, 1280, 800);
        });
        application = std::make_unique<core::Application>();
        application->preInitialize();
        application->renderEngineInitialize();
        application->initialize(1280, 800);
        core::ProjectManager* projects = application->getProjectManager();
        platform::FileHelper::mkPath(projects->getProjectsPath());
        const std::string path = projects->getProjectsPath() + "/Grid.vmra";
        auto record = std::make_unique<core::Project>();
        record->name.set("Grid");
        projects->registerProject(path, std::move(record));
        // The record was moved into the manager, so the project is fetched again by its path.
        core::Project* project = projects->getProjectByPath(path);
        projects->currentProject.set(project);
        velmora_test::GridHouse house(kCells, kStoreys);
        proto::core::ArchitectureSite message;
        // The house is local to this constructor. Its architecture reaches the site as a message,
        // saved here and loaded below, not as a pointer to it.
        house.architecture.save(message.mutable_architecture());
        core::ArchitectureSiteManager* sites = core::SceneManager::instance()->architectureSiteManager();
        core::ArchitectureSite* site = sites->site.get() != nullptr ? sites->site.get() : sites->createSite();
        site->load(message, arch::Architecture::kCurrentProtoVersion);
        // The filled site is saved before the project is loaded, and the result of that load alone
        // decides `ready`.
        application->saveProject(true, false);
        ready = application->loadProject(*project);
    }
    ~StartedApplication() {
        // The application is null after an early return. Otherwise the current project is cleared
        // while its manager still exists, and the camera factory only once the application is
        // gone.
        if (application) {
            if (core::ProjectManager* projects = application->getProjectManager())
                projects->currentProject.set(nullptr);
            application.reset();
        }
        core::EditorCameraFactory::set({});
    }

    bool ready = false;
    // Declared before the environment and the camera, it would be destroyed after them, so the
    // destructor resets it explicitly.
    std::unique_ptr<core::Application> application;

private:
    // The first of the private members, so it is built before the engine environment and destroyed
    // after it.
    velmora_test::IsolatedEnvironment mIsolated;
    bench::EngineEnvironment mEnvironment;
    engine3D::Camera mCamera;
};

void BM_PackGridHouseExport(benchmark::State& state) {
    const int textures = static_cast<int>(state.range(0));
    platform::ScopedLogCapture quiet;
    StartedApplication started;
    if (!started.ready) {
        state.SkipWithError("no headless context or the house did not load");
        return;
    }
    auto network = std::make_unique<SilentNetwork>();
    SilentNetwork* sent = network.get();
    // Declared after `started`, so the uploader is destroyed before the application. Unlike in
    // BM_PackUpload, its currentProject and exportScene are left as they are for the first upload.
    auto uploader = std::make_unique<SketchFabUploader>(std::move(network));
    uploader->settings =
        utilities::ModelServiceSettings::make("http://127.0.0.1:9", "0123456789abcdef0123456789abcdef", "");
    // One upload through the scene exporter gives the files; the measured ones write them.
    if (!uploader->uploadCurrentProjectToSketchfab()) {
        state.SkipWithError("the export failed");
        return;
    }
    std::string obj;
    std::string mtl;
    platform::FileHelper::loadFile(uploader->objPath, obj);
    platform::FileHelper::loadFile(uploader->mtlPath, mtl);
    // The OBJ stays as exported: the added materials lengthen the material file and name the
    // textures, but no face is added for them.
    mtl += materialFile(textures);
    const std::string mtlPath = uploader->mtlPath;
    // From here on an upload writes the two texts kept in memory, so the timed loop does not run
    // the scene exporter again.
    uploader->exportScene = [&](const std::string& objPath) {
        return platform::FileHelper::saveFile(objPath, obj) && platform::FileHelper::saveFile(mtlPath, mtl);
    };
    for (int i = 0; i < textures; ++i)
        platform::FileHelper::saveFile(uploader->texturesFolder + StringHelper::format("tex%d.jpg", i),
                                       textureBytes(i));
    for (auto _ : state)
        if (!uploader->uploadCurrentProjectToSketchfab()) state.SkipWithError("the upload did not start");
    state.counters["obj_megabytes"] = static_cast<double>(obj.size()) / (1 << 20);
    state.counters["form_megabytes"] = static_cast<double>(sent->posted) / (1 << 20);
}
// The argument is the number of textures: 10 make 640 KiB and 80 make 5 MiB of texture data.
BENCHMARK(BM_PackGridHouseExport)
    ->ArgName("textures")
    ->Arg(10)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_PackUpload)->ArgName("textures")->Arg(10)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace model_upload_pack_bench

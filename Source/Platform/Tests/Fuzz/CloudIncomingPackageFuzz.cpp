// Feeds a fuzzed record of another machine to the cloud folder's reader, then places the
// package it carries in a projects tree, as an update does with a project this machine
// does not have yet. The input is cut at the first "\n--\n": the record's "record.json",
// then the bytes of its asset file.
//
// Whatever the files hold: a record read with its asset carries exactly the bytes that
// record.json announces; the placed package lies inside the projects tree and nothing is
// written anywhere but there, the temporary folder and the cloud folder.
//
// Seeds are made at start: records as the store writes them, whose asset is a package
// holding the shipped new-project template (Data/Projects, when the build has written
// it) or a small package of our own, in folders of several depths, one leading out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "Platform/CloudMirror.h"
#include "Platform/CloudMirrorFiles.h"
#include "Platform/CloudRecordFolder.h"
#include "Platform/CloudRecordJson.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/FakeCloudProjectHost.h"
#include "Platform/Tests/Fuzz/FuzzSeeds.h"
#include "Platform/UserDefaults.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "\n--\n";
constexpr const char* kUUID = "6F1C2B3A-0001-4E5F-8A9B-0C1D2E3F4A5B";

// A package as a project manager writes it: metadata, a scene, a thumbnail.
std::string packageBytes(const std::string& scene) {
    const std::string path =
        (fs::temp_directory_path() / ("velmora-seed-" + std::to_string(::getpid()))).string();
    platform::CloudProject meta;
    meta.name = "House";
    meta.uuid = kUUID;
    meta.lastModificationDate = 1700000000000;
    velmora_test::FakeCloudProjectHost::writePackage(path, meta, scene);
    std::string bytes = velmora_fuzz::readWhole(path);
    fs::remove(path);
    return bytes;
}

std::string recordSeed(const std::string& relativePath, const std::string& package) {
    platform::CloudRecord record(platform::CloudRecord::kProjectsType, kUUID);
    record.setText(platform::CloudRecord::kProjectUUID, kUUID);
    record.setText(platform::CloudRecord::kProjectRelativePath, relativePath);
    record.setText(platform::CloudRecord::kProjectDeviceName, "Other machine");
    record.setAsset(platform::CloudRecord::kProjectAsset, package);
    record.setServerState(std::string(32, 'a'),
                          platform::CloudRecord::Date(std::chrono::seconds(1700000000)));
    return platform::CloudRecordJson::write(record) + std::string(kSeparator) + package;
}

velmora_fuzz::Seeds makeSeeds() {
    std::string scene = "a scene";
    const std::string projects = velmora_fuzz::dataFolder(__FILE__, 3) + "/Projects";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(projects, error))
        if (entry.is_regular_file() && entry.path().extension() == ".vmra" && entry.file_size() < (1 << 20)) {
            scene = velmora_fuzz::readWhole(entry.path().string());
            break;
        }
    const std::string package = packageBytes(scene);
    return {{"root", recordSeed("", package)},
            {"nested", recordSeed("Houses/2024", package)},
            {"outside", recordSeed("../../elsewhere", package)}};
}

// Every path below `folder`, relative to it.
std::set<std::string> tree(const std::string& folder) {
    std::set<std::string> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        paths.insert(fs::relative(it->path(), folder).string());
    return paths;
}

bool isBelow(const std::string& path, const std::string& folder) {
    const std::string normal = fs::path(path).lexically_normal().string();
    return normal.size() > folder.size() + 1 && normal.compare(0, folder.size() + 1, folder + "/") == 0;
}

// Reads the record's folder; on success checks that the asset is the announced one.
std::optional<platform::CloudRecord> readRecord(const std::string& folder, const std::string& name,
                                                std::optional<platform::CloudRecordJson::Parsed>& parsed) {
    platform::CloudRecordFolder record(folder, platform::CloudRecord::kProjectsType, name);
    platform::CloudResult<platform::CloudRecord> read = record.read();
    if (!read.ok()) return std::nullopt;
    if (parsed && !parsed->assetKey.empty()) {
        const std::string* asset = read.value.asset(parsed->assetKey);
        if (asset == nullptr || asset->size() != parsed->assetSize) std::abort();
    }
    return std::move(read.value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    velmora_fuzz::addSeeds(argc, argv, "CloudIncomingPackageFuzz", makeSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string base = velmora_fuzz::scratchFolder("velmora-incoming-fuzz");
    if (base.empty()) std::abort();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find(kSeparator);
    const std::string json(input.substr(0, cut));
    const std::string asset(cut == std::string_view::npos ? std::string_view()
                                                          : input.substr(cut + kSeparator.size()));

    platform::ScopedLogCapture quiet;
    const std::string root = base + "/run";
    fs::remove_all(root);
    const std::string projects = root + "/projects";
    const std::string temporary = root + "/tmp";
    fs::create_directories(projects);

    // The record's folder: named as record.json says when it names a plain record.
    std::string why;
    std::optional<platform::CloudRecordJson::Parsed> parsed = platform::CloudRecordJson::read(json, why);
    std::string name = kUUID;
    std::string assetFile = platform::CloudRecordJson::assetFileName(std::string(32, '0'));
    if (parsed && platform::CloudMirror::isProjectUUID(parsed->record.recordName())) {
        name = parsed->record.recordName();
        if (!parsed->assetFile.empty() && parsed->assetFile.find('/') == std::string::npos)
            assetFile = parsed->assetFile;
    }
    const std::string folder = root + "/cloud/Projects/" + name;
    fs::create_directories(folder);
    platform::FileHelper::saveFile(folder + "/" + platform::CloudRecordJson::kFileName, json);
    platform::FileHelper::saveFile(folder + "/" + assetFile, asset);
    const std::set<std::string> cloudBefore = tree(root + "/cloud");

    const std::optional<platform::CloudRecord> record = readRecord(folder, name, parsed);
    const std::string* package = record ? platform::CloudMirror::dataFromRecord(*record) : nullptr;
    if (package != nullptr) {
        // Made once: a mirror keeps nothing of a placing but what its host and folders hold.
        static platform::MainThreadQueue queue;
        static platform::UserDefaults defaults(base + "/" + platform::UserDefaults::kFileName);
        static platform::CloudMirror mirror(nullptr, queue, defaults, [&] {
            platform::CloudMirrorOptions options;
            options.temporaryFolder = temporary;
            options.deviceName = "this machine";
            options.dateLocale = "en_US";
            options.dateTimeZone = "UTC";
            return options;
        }());
        velmora_test::FakeCloudProjectHost host(projects, [] { return uint64_t{1700000000000}; });
        mirror.setProjectHost(&host);
        const std::string copy = mirror.temporaryCopyPath(name);
        if (platform::CloudMirrorFiles::writeTemporaryCopy(temporary, copy, *package)) {
            const std::string* relative = record->text(platform::CloudRecord::kProjectRelativePath);
            mirror.createProjectFromArchive(copy, name, relative ? *relative : std::string());
            for (const std::string& path : host.registrations)
                if (!isBelow(path, projects)) std::abort();
        }
        mirror.setProjectHost(nullptr);
        queue.pump();
    }

    // Nothing beside the run's own folders, and the cloud folder as it was.
    for (const std::string& entry : tree(root)) {
        const std::string top = entry.substr(0, entry.find('/'));
        if (top != "projects" && top != "tmp" && top != "cloud") std::abort();
    }
    if (tree(root + "/cloud") != cloudBefore) std::abort();
    for (const std::string& entry : tree(base))
        if (entry.rfind("run", 0) != 0 && entry != platform::UserDefaults::kFileName) std::abort();
    return 0;
}

// Feeds fuzzed files of the backup folder to their readers, as every start reads them:
// the settings, the application data (favourite materials), the favourite objects, the
// what's-new versions and the trophy progress. The first byte of an input picks the
// file (its value modulo 5, in that order); the rest is the file.
//
// Whatever a file holds, what the readers keep lies in its range: the field of view, the
// sample count and the window geometry the settings use, colours on the 0-255 scale or
// none and picker positions 0-99 or none, versions short printable texts, counts and
// points not negative.
//
// Seeds are made at start from the shipped data: material, object and trophy identifiers
// of the catalogue tables, in the files the application writes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Core/Application/Application.h"
#include "Core/Application/Settings.h"
#include "Core/Application/Trophies.h"
#include "Core/core.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/Fuzz/FuzzSeeds.h"

namespace {

// Both overrides have empty bodies, so damaged files can be read many times over without a log
// line or a popup for each.
class QuietFacade : public platform::PlatformSpecificationsLinux {
public:
    void log(int, const std::string&) override {}
    void showErrorPopup(const std::string&, int32_t, const std::string&, const std::string&) override {}
};

// The order is part of the input format, since the first byte modulo kFileCount picks the file:
// byte 7 gives 7 % 5 = 2, kFavoriteObjects. Inserting or reordering entries sends stored inputs to
// another reader, and kFileCount must stay last.
enum File : std::uint8_t { kSettings, kApplicationData, kFavoriteObjects, kWhatsNew, kTrophies, kFileCount };

// The application is declared after the facade, so it would be destroyed first, while the facade
// it runs on still exists.
struct World {
    std::unique_ptr<QuietFacade> facade;
    std::unique_ptr<core::Application> application;
    std::string backup;
};

// Returns null when there is no scratch folder. The environment variables are set before the
// facade and the application are made, so whatever these read from it already points into the
// scratch folder.
World* setUp() {
    const std::string pattern = velmora_fuzz::scratchFolder("velmora-backup-fuzz");
    if (pattern.empty()) return nullptr;
    for (const char* name :
         {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string path = pattern + "/" + name;
        std::filesystem::create_directories(path);
        ::setenv(name, path.c_str(), 1);
    }
    ::setenv("VELMORA_TEMP_PATH", (pattern + "/temp").c_str(), 1);
    std::filesystem::create_directories(pattern + "/temp");
    ::setenv("VELMORA_DATA_PATH", velmora_fuzz::dataFolder(__FILE__, 4).c_str(), 1);
    auto world = new World;
    world->facade = std::make_unique<QuietFacade>();
    world->backup = world->facade->getBackupPath();
    platform::FileHelper::mkPath(world->backup);
    // The application is only constructed, not initialized, so the readers run without a loaded
    // catalogue.
    world->application = std::make_unique<core::Application>();
    return world;
}

// The first field of each row of a shipped table (`column` 0) or another one, header skipped.
std::vector<std::string> column(const std::string& table, std::size_t index, std::size_t most) {
    std::vector<std::string> values;
    std::istringstream rows(
        velmora_fuzz::readWhole(velmora_fuzz::dataFolder(__FILE__, 4) + "/Database/" + table));
    std::string row;
    std::getline(rows, row);
    // The size is tested before the read, so the loop stops as soon as `most` values are held.
    // Rows whose field is empty are skipped and do not count towards it.
    while (values.size() < most && std::getline(rows, row)) {
        std::istringstream fields(row);
        std::string field;
        // Each pass overwrites `field`, so the last one read remains: with index 1, the row
        // "a;b;c" leaves "b". Fields are cut at every ';', with no quoting.
        for (std::size_t i = 0; i <= index && std::getline(fields, field, ';'); ++i) {
        }
        if (!field.empty()) values.push_back(field);
    }
    return values;
}

// Puts the selector byte in front of the file's bytes. The value is below kFileCount, so the
// modulo in LLVMFuzzerTestOneInput gives it back unchanged: 4 % 5 = 4 for kTrophies.
std::string seed(File file, const std::string& bytes) {
    return std::string(1, static_cast<char>(file)) + bytes;
}

// Makes one seed for each reader. It runs before setUp has set the environment, which is why
// column() asks for the data folder directly.
velmora_fuzz::Seeds makeSeeds() {
    velmora_fuzz::Seeds seeds;
    proto::core::Settings settings;
    settings.set_camera_control("Arrow");
    settings.set_skin(core::Settings::kDefaultSkin);
    settings.set_room_name_displayed(false);
    settings.set_wall_cotations_displayed(true);
    settings.set_snap(true);
    settings.set_window_x(0);
    settings.set_window_y(0);
    settings.set_window_width(1024);
    settings.set_window_height(600);
    settings.set_celshading(1);
    settings.set_max_shadows(2);
    settings.set_fov(60);
    settings.set_nb_msaa_samples(4);
    for (const std::string& id : column("objects.csv", 1, 3)) {
        proto::core::ObjectNewStatus* status = settings.add_objects_new_status();
        status->set_id(id);
        status->set_status(true);
    }
    seeds.emplace_back("settings", seed(kSettings, settings.SerializeAsString()));

    proto::core::ApplicationData materials;
    // Runs through 0, 60, 120 and 180 for four materials. The first gets the colour (0, 255, -1),
    // neither wholly absent nor wholly in range, and picker positions of -1; the third gets (120,
    // 135, 127.5) and, being above 100, is the first marked as imported with a file path.
    float step = 0;
    for (const std::string& id : column("materials.csv", 1, 4)) {
        proto::core::FavoriteMaterial* favorite = materials.add_favorite_materials();
        favorite->set_id(id);
        favorite->mutable_overlaycolor()->set_x(step);
        favorite->mutable_overlaycolor()->set_y(255 - step);
        favorite->mutable_overlaycolor()->set_z(step == 0 ? -1 : 127.5f);
        favorite->mutable_overlaycolorindexes()->set_x(step == 0 ? -1 : 3);
        favorite->mutable_overlaycolorindexes()->set_y(step == 0 ? -1 : 7);
        favorite->set_imported(step > 100);
        favorite->set_filepath(step > 100 ? "/old/ImportedTextures/" + id + ".webp" : "");
        step += 60;
    }
    seeds.emplace_back("application-data", seed(kApplicationData, materials.SerializeAsString()));

    proto::core::ApplicationData objects;
    for (const std::string& id : column("objects.csv", 1, 4)) objects.add_favorite_objects()->set_id(id);
    seeds.emplace_back("favourite-objects", seed(kFavoriteObjects, objects.SerializeAsString()));

    proto::core::WhatsNewPopup seen;
    seen.add_versions("1.0");
    seen.add_versions("2.3.1");
    seeds.emplace_back("whats-new", seed(kWhatsNew, seen.SerializeAsString()));

    proto::core::Trophies progress;
    // Counts go from 0 to 5 over six trophies. Count 2 is unlocked here but not on the server, and
    // from 3 on both are set, so the seed holds all three states. Counts 2 to 5 earn 10 points
    // each, which makes the total of 40 set below.
    int count = 0;
    for (const std::string& id : column("trophies.csv", 0, 6)) {
        proto::core::Trophy* trophy = progress.add_trophies();
        trophy->set_id(id);
        trophy->set_count(count);
        trophy->set_rewarded_points(count > 1 ? 10 : 0);
        trophy->set_server_rewarded_points(count > 2 ? 10 : 0);
        trophy->set_unlocked(count > 1);
        trophy->set_server_unlocked(count > 2);
        ++count;
    }
    progress.set_points(40);
    seeds.emplace_back("trophies", seed(kTrophies, progress.SerializeAsString()));
    return seeds;
}

// Both ends are included. A NaN fails both comparisons, so it counts as out of range and the
// callers abort on it.
bool within(double value, double low, double high) {
    return value >= low && value <= high;
}

void readSettings(World& world) {
    core::Settings settings(nullptr);
    // No separator is added because kFileName begins with its own '/'.
    settings.loadFile(world.backup + core::Settings::kFileName);
    const float fov = settings.getFov();
    // 60.0000038f is the next float above 60 and the only value with a fraction that is accepted;
    // truncation would turn it into 60 and fail the whole-number test. Any other field of view
    // must be whole and within the limits.
    if (fov != 60.0000038f &&
        !(within(fov, core::Settings::kMinFov, core::Settings::kMaxFov) && fov == std::trunc(fov)))
        std::abort();
    if (!within(settings.getMsaaSamples(), 1, core::Settings::kMaxMsaaSamples)) std::abort();
    constexpr int kExtent = core::Settings::kMaxWindowExtent;
    // A position may be negative, but a width or height must be at least 1.
    if (!within(settings.windowX, -kExtent, kExtent) || !within(settings.windowY, -kExtent, kExtent) ||
        !within(settings.windowWidth, 1, kExtent) || !within(settings.windowHeight, 1, kExtent))
        std::abort();
    if (settings.celShading.get() < 0 || settings.getMaxShadows() < 0) std::abort();
}

void readApplicationData(World& world) {
    core::Application& application = *world.application;
    application.loadApplicationData();
    for (const core::MaterialInformation& favorite : application.favoriteMaterials) {
        const math::Vector3<float>& c = favorite.overlayColor;
        // Only -1 in all three channels means no colour. A mix such as (0, 255, -1) is not taken
        // as none and then fails the range test.
        const bool none = c.x == -1.0f && c.y == -1.0f && c.z == -1.0f;
        if (!none && !(within(c.x, 0, 255) && within(c.y, 0, 255) && within(c.z, 0, 255))) std::abort();
        const math::Vector2<float>& i = favorite.overlayColorIndexes;
        // Each axis is tested alone, so a pair such as (-1, 7) passes.
        if (!within(i.x, -1, 99) || !within(i.y, -1, 99)) std::abort();
        // Looked up again by its own colour, as the catalogue's screens do.
        const math::Vector3<float> color = none ? c : math::Vector3<float>(c.x / 255, c.y / 255, c.z / 255);
        // The lookup takes channels on a 0-1 scale: 127.5 becomes 0.5, while an absent colour
        // stays at -1 because dividing would destroy the marker. The answer is not checked; the
        // call only has to get through.
        application.isFavoriteMaterial(favorite.id, color);
    }
}

void readWhatsNew(World& world) {
    world.application->loadWhatsNew();
    for (const std::string& version : world.application->whatsNewVersions) {
        if (version.empty() || version.size() > 64) std::abort();
        // Where char is signed, bytes from 0x80 up are negative and fail the first comparison too,
        // leaving 0x20 to 0x7e.
        for (char c : version)
            if (c < 0x20 || c == 0x7f) std::abort();
    }
}

void readTrophies() {
    // A new object for each input, so no progress carries over from the one before. load() is
    // given no path, so the fuzzed bytes must already lie under the progress file's name.
    core::Trophies trophies(nullptr);
    trophies.load("en");
    if (trophies.getPoints() < 0) std::abort();
    for (const core::TrophyRecord* record : trophies.getTrophies())
        if (record->count < 0 || record->rewardedPoints < 0 || record->serverRewardedPoints < 0) std::abort();
}

// Names come without a leading '/', since the caller adds one. The default branch stands for
// kTrophies, so a new enumerator needs its own case here and in the switch that picks the reader.
const char* fileName(File file) {
    switch (file) {
    case kSettings:
        return core::Settings::kFileName + 1; // without its leading '/'
    case kApplicationData:
        return core::Application::kApplicationDataFile;
    case kFavoriteObjects:
        return core::Application::kFavoriteObjectsFile;
    case kWhatsNew:
        return core::Application::kWhatsNewFile;
    default:
        return core::Trophies::kProgressFileName;
    }
}

} // namespace

// libFuzzer calls this once, before the first input, and passes the arguments by pointer so that
// they can be changed.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    velmora_fuzz::addSeeds(argc, argv, "BackupFolderFilesFuzz", makeSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept until the process ends, so the application's state is
    // shared by all inputs.
    static World* world = setUp();
    if (world == nullptr) std::abort();
    // An empty input has no selector byte to read. An input of one byte goes on and writes an
    // empty file.
    if (size == 0) return 0;
    const File file = static_cast<File>(data[0] % kFileCount);
    platform::ScopedLogCapture quiet;
    const std::string path = world->backup + "/" + fileName(file);
    if (!platform::FileHelper::saveFile(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1)))
        std::abort();
    switch (file) {
    case kSettings:
        readSettings(*world);
        break;
    case kApplicationData:
        readApplicationData(*world);
        break;
    case kFavoriteObjects:
        // Without a catalogue no identifier is known: every one is dropped.
        world->application->loadFavoriteObjects();
        if (!world->application->favoriteObjects.empty()) std::abort();
        break;
    case kWhatsNew:
        readWhatsNew(*world);
        break;
    default:
        readTrophies();
        break;
    }
    // Removed so that a later input for another reader does not find this file in the folder.
    std::filesystem::remove(path);
    return 0;
}

// The user's favourite materials and objects, the what's-new versions seen, and the
// one-time take-over of the previous generation's favourites.
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

#include "Core/Application/Application.h"
#include "Core/Application/V2MaterialNames.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/core.pb.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ProtobufLog.h"

namespace core {

namespace {

// "SELECT *" of a table whose columns are id, idmaterial, a flag, color, brightness.
constexpr const char* kV2FavoritesQuery =
    "SELECT * FROM vmr_favorite GROUP BY idmaterial, color, brightness  ORDER BY id DESC";
constexpr int kV2MaterialColumn = 1;
constexpr int kV2FlagColumn = 2;
constexpr int kV2ColorColumn = 3;

std::string backupFolder() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade != nullptr ? facade->getBackupPath() : std::string(".");
}

std::string backupFile(const char* name) {
    return backupFolder() + "/" + name;
}

void showError(const char* file, int line, const std::string& title, const std::string& message) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(file, line, title, message);
}

// Parses a file of the backup folder; the message library's own complaints about it
// become one summary line.
template <typename Message>
bool parseBackupFile(Message& message, const std::string& bytes, const char* name) {
    platform::ProtobufLog::ParseScope scope(name);
    return message.ParseFromString(bytes);
}

// The whole file; false for a missing, empty, unreadable or oversized one.
bool readDataFile(const std::string& path, std::string& bytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > Application::kMaxDataFileSize) return false;
    return platform::FileHelper::loadFile(path, bytes);
}

// Whole 0-255 steps, as favourites are compared: a component is truncated. Whatever a
// caller passes is converted without overflow: a component far outside the scale
// counts as its end of a wider scale, and one that is not a number as a step no colour
// has.
int colorStep(float component) {
    if (std::isnan(component)) return std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp(component, -1024.0f, 1024.0f));
}

// A stored colour is red, green and blue from 0 to 255, or -1 each for none; a stored
// picker position is a whole two-digit number, or -1 for none.
constexpr float kNoColor = -1.0f;
constexpr float kHighestPickerIndex = 99.0f;

bool isStoredColor(const math::Vector3<float>& color) {
    const auto channel = [](float c) { return c >= 0.0f && c <= 255.0f; }; // false for NaN
    if (color.x == kNoColor && color.y == kNoColor && color.z == kNoColor) return true;
    return channel(color.x) && channel(color.y) && channel(color.z);
}

// A colour from 0 to 1 as stored, from 0 to 255, and back. A red of exactly -1 is no colour
// (-1, -1, -1) either way, as isFavoriteMaterial reads it.
math::Vector3<float> scaledColor(const math::Vector3<float>& color) {
    if (color.x == kNoColor) return {kNoColor, kNoColor, kNoColor};
    return {color.x * 255.0f, color.y * 255.0f, color.z * 255.0f};
}

math::Vector3<float> unscaledColor(const math::Vector3<float>& stored) {
    if (stored.x == kNoColor) return {kNoColor, kNoColor, kNoColor};
    return {stored.x / 255.0f, stored.y / 255.0f, stored.z / 255.0f};
}

bool isStoredPickerIndexes(const math::Vector2<float>& indexes) {
    const auto index = [](float i) { return i >= -1.0f && i <= kHighestPickerIndex; }; // false for NaN
    return index(indexes.x) && index(indexes.y);
}

// A favourite's colour that is no colour of the scale (not a number, infinite, beyond 255)
// is read as no colour, and picker positions out of range as none: both reach integer
// conversions and material names. True when something was mended.
bool mendStoredFavorite(MaterialInformation& record) {
    bool mended = false;
    if (!isStoredColor(record.overlayColor)) {
        record.overlayColor = math::Vector3<float>(kNoColor, kNoColor, kNoColor);
        record.overlayColorIndexes = math::Vector2<float>(-1.0f, -1.0f);
        mended = true;
    }
    if (!isStoredPickerIndexes(record.overlayColorIndexes)) {
        record.overlayColorIndexes = math::Vector2<float>(-1.0f, -1.0f);
        mended = true;
    }
    return mended;
}

// A version seen is a short printable text: anything else is no version this
// application wrote, and would reach the log as it is.
constexpr std::size_t kMaxVersionLength = 64;

bool isStoredVersion(const std::string& version) {
    if (version.empty() || version.size() > kMaxVersionLength) return false;
    return std::all_of(version.begin(), version.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// The text after the last "/", the whole text without one.
std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A decimal number at the start of `text` (blanks before it skipped); 0 when there is none.
float leadingNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() && std::isfinite(value) ? value : 0.0f;
}

// One favourite row of the previous generation: its material number and the four
// numbers of its colour text (red, green, blue from 0 to 1, and a "coloured" mark).
struct V2Favorite {
    std::int32_t material = 0;
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The first four comma-separated numbers of the text; all 0 when it holds fewer parts.
void readV2Color(std::string_view text, V2Favorite& favorite) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts.size() < 4) return;
    for (int i = 0; i < 4; ++i) favorite.numbers[i] = leadingNumber(parts[static_cast<std::size_t>(i)]);
}

} // namespace

// ---- Favourite materials ----

int Application::isFavoriteMaterial(const std::string& id, const math::Vector3<float>& color) const {
    int wanted[3] = {-1, -1, -1};
    if (color.x != -1.0f) {
        wanted[0] = colorStep(color.x * 255.0f);
        wanted[1] = colorStep(color.y * 255.0f);
        wanted[2] = colorStep(color.z * 255.0f);
    }
    for (std::size_t i = 0; i < favoriteMaterials.size(); ++i) {
        const MaterialInformation& favorite = favoriteMaterials[i];
        if (favorite.id == id && colorStep(favorite.overlayColor.x) == wanted[0] &&
            colorStep(favorite.overlayColor.y) == wanted[1] &&
            colorStep(favorite.overlayColor.z) == wanted[2])
            return static_cast<int>(i);
    }
    return -1;
}

void Application::addFavoriteMaterial(const std::string& id, const math::Vector3<float>& color,
                                      const math::Vector2<float>& indexes) {
    if (isFavoriteMaterial(id, color) != -1) return;
    // An image the user imported is found by its name; anything else gives an empty record.
    const DatabaseManager* catalogue = DatabaseManager::getInstance();
    MaterialInformation record =
        catalogue != nullptr ? catalogue->getImportedMaterialInformation(id) : MaterialInformation();
    record.imported = !record.id.empty();
    record.id = id;
    record.overlayColor = scaledColor(color);
    record.overlayColorIndexes = indexes;
    favoriteMaterials.push_back(std::move(record));
    saveApplicationData();
}

void Application::removeFavoriteMaterial(const std::string& id, const math::Vector3<float>& color) {
    const int position = isFavoriteMaterial(id, color);
    if (position == -1) return;
    favoriteMaterials.erase(favoriteMaterials.begin() + position);
    saveApplicationData();
}

void Application::loadApplicationData() {
    favoriteMaterials.clear();
    const std::string path = backupFile(kApplicationDataFile);
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (facade != nullptr) {
        // Where earlier versions kept it.
        const std::string internal = facade->getInternalStoragePath() + "/" + kApplicationDataFile;
        if (platform::FileHelper::exists(internal) && !platform::FileHelper::exists(path))
            platform::FileHelper::copyFile(internal, path);
    }
    // What a write cut short by a kill left beside the file.
    platform::AtomicFileWriter::removeStaleTemporaries(path);
    if (!platform::FileHelper::exists(path)) return;

    std::string bytes;
    if (!readDataFile(path, bytes)) {
        showError(__FILE__, __LINE__, "Error", "Can't open application data.");
        VMR_LOG_ERROR("Can't open application data.");
        return;
    }
    proto::core::ApplicationData data;
    if (!parseBackupFile(data, bytes, kApplicationDataFile)) {
        showError(__FILE__, __LINE__, "Error", "Can't parse application data.");
        VMR_LOG_ERROR("Can't parse application data.");
        return;
    }
    int mended = 0;
    for (const proto::core::FavoriteMaterial& entry : data.favorite_materials()) {
        MaterialInformation record;
        record.id = entry.id();
        record.overlayColor = math::Vector3<float>(entry.overlaycolor().x(), entry.overlaycolor().y(),
                                                   entry.overlaycolor().z());
        record.overlayColorIndexes =
            math::Vector2<float>(entry.overlaycolorindexes().x(), entry.overlaycolorindexes().y());
        // Only the file name is kept: the imported-textures folder may have moved since.
        record.filePath = fileNameOf(entry.filepath());
        record.imported = entry.imported() && !record.filePath.empty();
        if (mendStoredFavorite(record)) ++mended;
        if (isFavoriteMaterial(record.id, unscaledColor(record.overlayColor)) == -1)
            favoriteMaterials.push_back(std::move(record));
    }
    if (mended > 0)
        VMR_LOG_WARNING(
            "%s: %d favourite materials with a colour or picker position out of range, read without",
            kApplicationDataFile, mended);
}

void Application::saveApplicationData() {
    proto::core::ApplicationData data;
    for (const MaterialInformation& record : favoriteMaterials) {
        proto::core::FavoriteMaterial* entry = data.add_favorite_materials();
        entry->set_id(record.id);
        entry->mutable_overlaycolor()->set_x(record.overlayColor.x);
        entry->mutable_overlaycolor()->set_y(record.overlayColor.y);
        entry->mutable_overlaycolor()->set_z(record.overlayColor.z);
        entry->mutable_overlaycolorindexes()->set_x(record.overlayColorIndexes.x);
        entry->mutable_overlaycolorindexes()->set_y(record.overlayColorIndexes.y);
        entry->set_imported(record.imported);
        entry->set_filepath(record.filePath);
    }
    const std::string path = backupFile(kApplicationDataFile);
    std::string bytes;
    if (!data.SerializeToString(&bytes) || !platform::AtomicFileWriter::write(path, bytes)) {
        showError(__FILE__, __LINE__, "ERROR",
                  "Application data save error, please free disk space on your storage.");
        VMR_LOG_ERROR("Can't save file : \"%s\"", path.c_str());
    }
}

// ---- Favourite objects ----

int Application::isFavoriteObject(const std::string& id) const {
    const auto found = std::find(favoriteObjects.begin(), favoriteObjects.end(), id);
    return found == favoriteObjects.end() ? -1 : static_cast<int>(found - favoriteObjects.begin());
}

void Application::addFavoriteObject(const std::string& id) {
    if (isFavoriteObject(id) != -1) return;
    const DatabaseManager* catalogue = DatabaseManager::getInstance();
    const ObjectInformation* object = catalogue != nullptr ? catalogue->getObjectInformation(id) : nullptr;
    if (object == nullptr) return;
    favoriteObjects.push_back(object->id);
    saveFavoriteObjects();
}

void Application::removeFavoriteObject(const std::string& id) {
    const DatabaseManager* catalogue = DatabaseManager::getInstance();
    const ObjectInformation* object = catalogue != nullptr ? catalogue->getObjectInformation(id) : nullptr;
    if (object == nullptr) return;
    std::erase(favoriteObjects, object->id);
    saveFavoriteObjects();
}

void Application::loadFavoriteObjects() {
    CatalogueFavoriteObjects::setInstance(&mFavoriteObjectsFace);
    favoriteObjects.clear();
    const std::string path = backupFile(kFavoriteObjectsFile);
    platform::AtomicFileWriter::removeStaleTemporaries(path);
    std::string bytes;
    if (!platform::FileHelper::exists(path) || !readDataFile(path, bytes)) return;
    proto::core::ApplicationData data;
    if (!parseBackupFile(data, bytes, kFavoriteObjectsFile)) {
        VMR_LOG_ERROR("Can't parse favorites-objets.data.");
        return;
    }
    const DatabaseManager* catalogue = DatabaseManager::getInstance();
    for (const proto::core::FavoriteObjects& entry : data.favorite_objects()) {
        // What the catalogue no longer has is dropped, and leaves the file at the next save.
        const ObjectInformation* object =
            catalogue != nullptr ? catalogue->getObjectInformation(entry.id()) : nullptr;
        if (object != nullptr) favoriteObjects.push_back(object->id);
    }
}

void Application::saveFavoriteObjects() {
    proto::core::ApplicationData data;
    for (const std::string& id : favoriteObjects) data.add_favorite_objects()->set_id(id);
    const std::string path = backupFile(kFavoriteObjectsFile);
    std::string bytes;
    if (!data.SerializeToString(&bytes) || !platform::AtomicFileWriter::write(path, bytes))
        VMR_LOG_ERROR("Can't save file : \"%s\"", path.c_str());
}

std::vector<std::string> Application::FavoriteObjectsFace::getFavoriteObjectIds() {
    return {mApplication.favoriteObjects.rbegin(), mApplication.favoriteObjects.rend()};
}

// ---- What's new ----

void Application::loadWhatsNew() {
    whatsNewVersions.clear();
    const std::string path = backupFile(kWhatsNewFile);
    if (!platform::FileHelper::exists(path)) return;
    std::string bytes;
    if (!readDataFile(path, bytes)) {
        VMR_LOG_ERROR("Can't load What's New data from file: %s", path.c_str());
        return;
    }
    proto::core::WhatsNewPopup seen;
    if (!parseBackupFile(seen, bytes, kWhatsNewFile)) {
        VMR_LOG_ERROR("Can't parse What's New data.");
        return;
    }
    int dropped = 0;
    for (const std::string& version : seen.versions()) {
        if (!isStoredVersion(version)) {
            ++dropped;
            continue;
        }
        whatsNewVersions.push_back(version);
        VMR_LOG_INFO("WHAT'S NEW POPUP SEEN FOR VERSION %s", version.c_str());
    }
    if (dropped > 0)
        VMR_LOG_WARNING("%s: %d versions that are not short printable texts dropped", kWhatsNewFile, dropped);
}

// ---- The previous generation's favourites ----

void Application::importV2Favorites() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (facade == nullptr) return;
    const std::string path = facade->getV2DatabasePath();
    VMR_LOG_INFO("Database user v2 path : %s", path.c_str());
    if (!platform::FileHelper::exists(path)) return;

    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        VMR_LOG_ERROR("Database user v2 can not be open");
        sqlite3_close(database);
        return;
    }
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v2(database, kV2FavoritesQuery, -1, &statement, nullptr);
    if (prepared != SQLITE_OK) {
        VMR_LOG_INFO("sqlite3_prepare_v2 error %s %d", path.c_str(), prepared);
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return;
    }
    std::vector<V2Favorite> favorites;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_int(statement, kV2FlagColumn) != 0) continue;
        V2Favorite favorite;
        favorite.material = sqlite3_column_int(statement, kV2MaterialColumn);
        const unsigned char* text = sqlite3_column_text(statement, kV2ColorColumn);
        if (text != nullptr)
            readV2Color(
                std::string_view(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement, kV2ColorColumn))),
                favorite);
        favorites.push_back(favorite);
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    if (stepped != SQLITE_DONE)
        VMR_LOG_ERROR("Database user v2 read stopped (%d): kept for the next start", stepped);

    for (const V2Favorite& favorite : favorites) {
        const std::string id = v2MaterialName(favorite.material);
        if (favorite.numbers[3] > 0.0f)
            addFavoriteMaterial(
                id, math::Vector3<float>(favorite.numbers[0], favorite.numbers[1], favorite.numbers[2]),
                math::Vector2<float>(99.0f, 99.0f));
        else
            addFavoriteMaterial(id, math::Vector3<float>(1.0f, 1.0f, 1.0f),
                                math::Vector2<float>(-1.0f, -1.0f));
    }
    // A read cut short by an error keeps the file: the rows after the error would be lost
    // with it. The next start reads it again; the favourites taken now are not doubled.
    if (stepped == SQLITE_DONE) platform::FileHelper::deleteFile(path);
}

} // namespace core

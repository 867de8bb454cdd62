// velmora_thumbnailer <data folder> [--contact-sheet <png path>]
// Draws "Database/Icon@2x/<id>_preview@2x.webp" for every object of the catalogue from
// its preview model, and optionally one contact sheet of them all as the object preview
// shows them.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/RgbaImage.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"
#include "Thumbnailer/ContactSheet.h"
#include "Thumbnailer/PreviewSheetRenderer.h"
#include "Thumbnailer/ThumbnailRenderer.h"
#include "Utilities/CSV.h"

namespace {

// Side of an icon in pixels.
constexpr int kIconSize = 256;
constexpr int kIconQuality = 85;
constexpr int kSheetColumns = 12;
// Serves both as the size each preview is drawn at and as the cell size of the sheet.
constexpr int kSheetCell = 96;

// The platform facade over the data folder, every storage root in a scratch folder that
// goes with it (the engine keeps its shader cache there), and only warnings and errors
// on the console.
class SheetEnvironment {
public:
    // The environment variables are set before the facade and the locator are made, so both start
    // out with the data folder and the scratch roots in place.
    explicit SheetEnvironment(const std::string& data) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-thumbnailer-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so after success the pattern is the name
        // of the new folder.
        if (mkdtemp(pattern.data())) mScratch = pattern;
        // The final 1 overwrites a value already set by the caller; the change lasts for the rest
        // of the process.
        setenv("VELMORA_DATA_PATH", data.c_str(), 1);
        for (const char* root : {"VELMORA_TEMP_PATH", "VELMORA_BACKUP_PATH", "VELMORA_INTERNAL_STORAGE_PATH",
                                 "VELMORA_CACHES_PATH", "VELMORA_DOCUMENTS_PATH"}) {
            // Each root gets a subfolder named after its variable, so the storage areas stay
            // apart.
            const std::string folder = mScratch + "/" + root;
            std::filesystem::create_directories(folder);
            setenv(root, folder.c_str(), 1);
        }
        mFacade = std::make_unique<Facade>();
        mLocator = std::make_unique<platform::ResourceLocator>();
    }
    // Takes things down in the reverse order of their making, and removes the folder only once
    // nothing made here can still be using it. The error code form of remove_all reports a failed
    // removal without throwing out of the destructor.
    ~SheetEnvironment() {
        mLocator.reset();
        mFacade.reset();
        std::error_code ignored;
        if (!mScratch.empty()) std::filesystem::remove_all(mScratch, ignored);
    }
    SheetEnvironment(const SheetEnvironment&) = delete;
    SheetEnvironment& operator=(const SheetEnvironment&) = delete;

private:
    class Facade : public platform::PlatformSpecificationsLinux {
    public:
        void log(int level, const std::string& text) override {
            if (level >= platform::kLogWarning) std::fprintf(stderr, "%s\n", text.c_str());
        }
    };

    std::string mScratch;
    std::unique_ptr<Facade> mFacade;
    std::unique_ptr<platform::ResourceLocator> mLocator;
};

// The contact sheet of the preview models, drawn through the object preview scene.
bool writeContactSheet(const std::string& data, const std::vector<std::string>& ids,
                       const std::string& path) {
    // Declared before the renderer so that it is destroyed after it; the renderer needs the facade
    // and the locator for as long as it lives.
    SheetEnvironment environment(data);
    std::string error;
    std::unique_ptr<tools::PreviewSheetRenderer> renderer =
        tools::PreviewSheetRenderer::create(kSheetCell, &error);
    if (!renderer) {
        std::fprintf(stderr, "velmora_thumbnailer: %s\n", error.c_str());
        return false;
    }
    // All pictures stay in memory until the sheet is tiled, in the order of the ids. One failed
    // model gives up the whole sheet.
    std::vector<tools::RgbaImage> pictures;
    for (const std::string& id : ids) {
        tools::RgbaImage picture;
        if (!renderer->render(data + "/Database/Models/" + id + "_preview.mod", picture, &error)) {
            std::fprintf(stderr, "velmora_thumbnailer: %s: %s\n", id.c_str(), error.c_str());
            return false;
        }
        pictures.push_back(std::move(picture));
    }
    if (!tools::saveRgbaImage(tools::contactSheet(pictures, kSheetColumns, kSheetCell), path, 100)) {
        std::fprintf(stderr, "velmora_thumbnailer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

// Returns 2 for wrong arguments, 1 when reading, drawing or writing fails, and 0 when everything
// asked for was written.
int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--contact-sheet") == 0)) {
        std::fprintf(stderr, "usage: %s <data folder> [--contact-sheet <png path>]\n", argv[0]);
        return 2;
    }
    // A steady clock, so a change of the system time during the run does not distort the duration.
    const auto start = std::chrono::steady_clock::now();
    const std::string data = argv[1];
    utilities::CSVTable table;
    if (!utilities::readCSV(data + "/Database/objects.csv", table) || table.empty()) {
        std::fprintf(stderr, "velmora_thumbnailer: cannot read the objects table\n");
        return 1;
    }
    // The column is looked up by its header name, so the table's columns may be reordered.
    size_t idColumn = 0;
    while (idColumn < table.front().size() && table.front()[idColumn] != "id") ++idColumn;

    std::string error;
    std::unique_ptr<tools::ThumbnailRenderer> renderer = tools::ThumbnailRenderer::create(kIconSize, &error);
    if (!renderer) {
        std::fprintf(stderr, "velmora_thumbnailer: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> ids;
    // Row 0 is the header.
    for (size_t row = 1; row < table.size(); ++row) {
        // Rows too short to have an id are skipped, not treated as errors.
        if (idColumn >= table[row].size()) continue;
        const std::string& id = table[row][idColumn];
        tools::RgbaImage icon;
        // The icon is written only if its model was drawn. The first failure ends the run, and
        // icons written before it stay on disk.
        if (!renderer->render(data + "/Database/Models/" + id + "_preview.mod", data, icon, &error) ||
            !tools::saveRgbaImage(icon, data + "/Database/Icon@2x/" + id + "_preview@2x.webp",
                                  kIconQuality)) {
            std::fprintf(stderr, "velmora_thumbnailer: %s: %s\n", id.c_str(), error.c_str());
            return 1;
        }
        // Collected only after the icon is saved, so the sheet shows the same objects in the
        // table's order.
        ids.push_back(id);
    }
    // Releases the thumbnail context before the contact sheet makes a context of its own.
    renderer.reset();
    if (argc == 4 && !writeContactSheet(data, ids, argv[3])) return 1;
    // Covers the whole run, including the contact sheet when one was asked for.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("velmora_thumbnailer: %zu thumbnails drawn in %.1f s\n", ids.size(), seconds);
    return 0;
}

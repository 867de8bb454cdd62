// velmora_thumbnailer <data folder> [--contact-sheet <png path>]
// Draws "Database/Icon@2x/<id>_preview@2x.webp" for every object of the catalogue from
// its preview model, and optionally one contact sheet of them all.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Common/RgbaImage.h"
#include "Thumbnailer/ContactSheet.h"
#include "Thumbnailer/ThumbnailRenderer.h"
#include "Utilities/CSV.h"

namespace {

constexpr int kIconSize = 256;
constexpr int kIconQuality = 85;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--contact-sheet") == 0)) {
        std::fprintf(stderr, "usage: %s <data folder> [--contact-sheet <png path>]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string data = argv[1];
    utilities::CSVTable table;
    if (!utilities::readCSV(data + "/Database/objects.csv", table) || table.empty()) {
        std::fprintf(stderr, "velmora_thumbnailer: cannot read the objects table\n");
        return 1;
    }
    size_t idColumn = 0;
    while (idColumn < table.front().size() && table.front()[idColumn] != "id") ++idColumn;

    std::string error;
    std::unique_ptr<tools::ThumbnailRenderer> renderer = tools::ThumbnailRenderer::create(kIconSize, &error);
    if (!renderer) {
        std::fprintf(stderr, "velmora_thumbnailer: %s\n", error.c_str());
        return 1;
    }
    std::vector<tools::RgbaImage> icons;
    for (size_t row = 1; row < table.size(); ++row) {
        if (idColumn >= table[row].size()) continue;
        const std::string& id = table[row][idColumn];
        tools::RgbaImage icon;
        if (!renderer->render(data + "/Database/Models/" + id + "_preview.mod", data, icon, &error) ||
            !tools::saveRgbaImage(icon, data + "/Database/Icon@2x/" + id + "_preview@2x.webp",
                                  kIconQuality)) {
            std::fprintf(stderr, "velmora_thumbnailer: %s: %s\n", id.c_str(), error.c_str());
            return 1;
        }
        icons.push_back(std::move(icon));
    }
    if (argc == 4 && !tools::saveRgbaImage(tools::contactSheet(icons, 12, 96), argv[3], 100)) {
        std::fprintf(stderr, "velmora_thumbnailer: cannot write %s\n", argv[3]);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("velmora_thumbnailer: %zu thumbnails drawn in %.1f s\n", icons.size(), seconds);
    return 0;
}

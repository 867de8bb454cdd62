// Fuzzes the model-service material preparation. The input is cut at each 0xFF byte into
// the texture table, the material file and the OBJ file (a part not given is left out);
// an uploader reads the table, prepares the files, and the dropped materials' palette is
// built from the colours of the materials read. Whatever the files hold, nothing may
// crash, the palette ends with white and holds at most 17 colours, and every reference
// of a reduced OBJ file that names a material of the old file names one of the new file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Export/SketchFabUploader.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"

namespace {

using utilities::SketchFabUploader;

class QuietFacade : public platform::PlatformSpecificationsLinux {
public:
    void log(int, const std::string&) override {}
};

// The facade on a scratch folder, made once for the whole run.
struct Environment {
    Environment() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        for (const char* name : {"VELMORA_DATA_PATH", "VELMORA_TEMP_PATH", "VELMORA_BACKUP_PATH",
                                 "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            setenv(name, (folder + "/" + name).c_str(), 1);
        std::filesystem::create_directories(folder + "/XDG_RUNTIME_DIR");
        std::filesystem::permissions(folder + "/XDG_RUNTIME_DIR", std::filesystem::perms::owner_all);
        facade = std::make_unique<QuietFacade>();
    }

    std::string folder;
    std::unique_ptr<QuietFacade> facade;
};

std::vector<std::string> parts(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    return pieces;
}

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment environment;
    platform::ScopedLogCapture quiet;
    const std::vector<std::string> pieces = parts(data, size);
    const std::string tablePath = environment.folder + "/VELMORA_DATA_PATH/Database/colorFromTexture.csv";
    platform::FileHelper::deleteFile(tablePath);
    if (!pieces[0].empty()) platform::FileHelper::saveFile(tablePath, pieces[0]);

    SketchFabUploader uploader;
    platform::FileHelper::deleteFile(uploader.mtlPath);
    platform::FileHelper::deleteFile(uploader.objPath);
    const std::string mtl = pieces.size() > 1 ? pieces[1] : std::string();
    if (!mtl.empty()) platform::FileHelper::saveFile(uploader.mtlPath, mtl);
    if (pieces.size() > 2 && !pieces[2].empty()) platform::FileHelper::saveFile(uploader.objPath, pieces[2]);

    const SketchFabUploader::ParsedMaterials before = uploader.parseMaterials(mtl);
    uploader.processMaterials();

    std::vector<SketchFabUploader::Color> colors;
    std::set<SketchFabUploader::Color> seen;
    for (const auto& entry : before.materials)
        if (seen.insert(entry.second.color).second) colors.push_back(entry.second.color);
    const std::vector<SketchFabUploader::Color> palette = SketchFabUploader::computePalette(colors);
    check(!palette.empty() && palette.size() <= 17);
    check(palette.back() == (SketchFabUploader::Color{255, 255, 255, 255}));

    // A reduction names only materials that the new material file defines.
    std::string newMtl;
    std::string newObj;
    if (before.materials.size() > SketchFabUploader::kMaxUnreducedMaterials &&
        platform::FileHelper::loadFile(uploader.mtlPath, newMtl) &&
        platform::FileHelper::loadFile(uploader.objPath, newObj) && pieces.size() > 2 &&
        newObj != pieces[2]) {
        const SketchFabUploader::ParsedMaterials after = uploader.parseMaterials(newMtl);
        size_t start = 0;
        while (start < newObj.size()) {
            size_t end = newObj.find('\n', start);
            if (end == std::string::npos) end = newObj.size();
            const std::string_view line(newObj.data() + start, end - start);
            if (line.substr(0, 7) == "usemtl " && line.find("usemtl ", 7) == std::string_view::npos) {
                const std::string name(line.substr(7));
                check(!before.materials.count(name) || after.materials.count(name));
            }
            start = end + 1;
        }
    }
    return 0;
}

#include "Engine3D/Text/FontFileTable.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <set>

#include "Platform/Logger.h"

namespace engine3D {

namespace {

struct Mapping {
    const char* name;
    const char* file;
};

// The names the application asks for: the skin's interface font, and the label font.
// Medium (weight 500) is drawn with the book weight, the nearest DejaVu offers.
constexpr Mapping kMappings[] = {
    {"DejaVuSans", "DejaVuSans.ttf"},
    {"HelveticaNeue-Medium", "DejaVuSans.ttf"},
};

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The installed font files by file name, read once from fontconfig; the first of a
// name wins.
const std::map<std::string, std::string>& installedFiles() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> found;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            const std::string path = reinterpret_cast<const char*>(file);
            found.emplace(baseName(path), path);
        }
        if (fonts) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return found;
    }();
    return files;
}

} // namespace

std::string FontFileTable::fileNameFor(const std::string& name) {
    for (const Mapping& mapping : kMappings)
        if (name == mapping.name) return mapping.file;
    static std::set<std::string> warned;
    if (warned.insert(name).second)
        VMR_LOG_WARNING("Font \"%s\" is not in the font table; it is drawn with %s.", name.c_str(),
                        kDefaultFile);
    return kDefaultFile;
}

std::string FontFileTable::pathFor(const std::string& name) {
    const std::string file = fileNameFor(name);
    const auto& files = installedFiles();
    const auto found = files.find(file);
    if (found != files.end()) return found->second;
    VMR_LOG_ERROR("Font file %s for \"%s\" is not installed.", file.c_str(), name.c_str());
    return std::string();
}

} // namespace engine3D

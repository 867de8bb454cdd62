// The export for the augmented-reality view: the OBJ and its material file, then the
// material file rewritten so that every texture map points at a copy of the shipped
// texture in the folder's "textures/", and the transparency list the view reads.
//
// On this platform the shipped textures are WebP files: each one is copied as it is
// (there is no compressed variant to unpack), through a temporary file renamed into
// place, so that a copy that fails leaves no file behind and the next export tries again.
// Texture names come from materials, which can arrive in downloaded packages: a name
// that would lead out of the textures folder, or out of the shipped textures, is left as
// it was with a WARNING.
#include <optional>
#include <string>
#include <string_view>

#include "Core/Application/Application.h"
#include "Core/Application/ApplicationExportsFiles.h"
#include "Core/Application/SceneExportService.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

constexpr const char* kARFolder = "/VMRA_Exported_For_AR/";
constexpr const char* kTexturesFolder = "textures";
constexpr const char* kShippedTextures = "/Database/Textures";
constexpr const char* kTextureExtension = ".webp";

// The text with every occurrence of `pattern` removed.
std::string removeAll(std::string_view text, std::string_view pattern) {
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t found = text.find(pattern); found != std::string_view::npos;
         found = text.find(pattern, from)) {
        result.append(text.substr(from, found - from));
        from = found + pattern.size();
    }
    result.append(text.substr(from));
    return result;
}

// Saves the bytes through a temporary renamed over the path; logs a failure.
void saveLogged(const std::string& path, std::string_view bytes) {
    if (!platform::AtomicFileWriter::write(path, bytes, 0644))
        VMR_LOG_ERROR("Cant save file %s", path.c_str());
}

// Rewrites the material file's lines for the view, collecting the transparency lines
// and copying the textures into the export's "textures/".
class MaterialRewriter {
public:
    MaterialRewriter(std::string texturesFolder, std::string shippedTextures)
        : mTexturesFolder(std::move(texturesFolder)), mShippedTextures(std::move(shippedTextures)) {}

    void addLine(std::string_view line) {
        if (line.starts_with("newmtl")) mMaterial = removeAll(line, "newmtl ");
        // A dissolve value below 1: the material is transparent.
        if (line.starts_with("d 0")) mTransparency += mMaterial + ";" + removeAll(line, "d ") + "\n";
        const char* keyword = line.find("map_Kd") != std::string_view::npos   ? "map_Kd"
                              : line.find("map_Ka") != std::string_view::npos ? "map_Ka"
                                                                              : nullptr;
        mMaterials += keyword != nullptr ? mapLine(line, keyword) : std::string(line);
        mMaterials += "\n";
    }

    const std::string& materials() const { return mMaterials; }
    const std::string& transparency() const { return mTransparency; }

private:
    // The map line pointed at the texture's copy, the copy made when missing; the line
    // unchanged when the name leads out of either folder.
    std::string mapLine(std::string_view line, const std::string& keyword) {
        const std::string name = removeAll(line, keyword + " ");
        const std::size_t dot = name.rfind('.');
        const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
        const std::string fileName = stem + kTextureExtension;
        const std::optional<std::string> target = platform::containedPath(mTexturesFolder, fileName);
        const std::optional<std::string> source =
            mShippedTextures.empty() ? std::nullopt : platform::containedPath(mShippedTextures, fileName);
        if (!target || (!source && !mShippedTextures.empty())) {
            VMR_LOG_WARNING("Texture \"%s\" of the AR export leaves its folder: line kept", name.c_str());
            return std::string(line);
        }
        if (dot != std::string::npos && source && !platform::FileHelper::exists(*target))
            copyTexture(*source, *target);
        return keyword + " " + kTexturesFolder + "/" + fileName;
    }

    // A source that cannot be read is passed over without a word: the view shows the
    // material without its texture.
    static void copyTexture(const std::string& source, const std::string& target) {
        std::string bytes;
        if (!exports::readBounded(source, bytes)) return;
        saveLogged(target, bytes);
    }

    std::string mTexturesFolder;
    std::string mShippedTextures;
    std::string mMaterial;
    std::string mMaterials;
    std::string mTransparency;
};

} // namespace

void Application::export3DSceneForAR() {
    const std::string temporary = exports::temporaryFolder();
    if (temporary.empty()) {
        exports::showNotExported();
        return;
    }
    SceneExportOptions options;
    options.skipCategories = true;
    options.uniqueMeshNames = true;
    options.flipTextureV = true;

    const std::string folder = temporary + kARFolder;
    if (!platform::FileHelper::exists(folder)) platform::FileHelper::mkPath(folder);
    SceneExportService* service = SceneExportService::registered();
    if (service == nullptr || !service->exportObj(options, folder + "export.obj")) {
        exports::showNotExported();
        return;
    }
    const std::string texturesFolder = folder + kTexturesFolder;
    if (!platform::FileHelper::exists(texturesFolder)) platform::FileHelper::mkPath(texturesFolder);

    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const std::string resources = facade != nullptr ? facade->getResourcePath() : std::string();
    MaterialRewriter rewriter(texturesFolder,
                              resources.empty() ? std::string() : resources + kShippedTextures);
    const std::string materialPath = folder + "export.mtl";
    std::string text;
    if (exports::readBounded(materialPath, text)) {
        std::string_view rest(text);
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            rewriter.addLine(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        saveLogged(materialPath, rewriter.materials());
    }
    saveLogged(folder + "transparency.txt", rewriter.transparency());
}

} // namespace core

// Imported textures: a picture the user turns into a material of their own. The picture is
// cropped to its centred square and kept as a 512 x 512 WebP in the project manager's
// imported-textures folder, beside a material file that puts it in its first slot; the
// catalogue lists them under "ImportedMaterials".
#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Projects/ProjectManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

using platform::FileHelper;
using utilities::StringHelper;

const std::vector<std::string> kImageSuffixes{".png", ".webp", ".jpg", ".jpeg"};

// Every import counts towards each of these, in this order.
constexpr const char* kTextureTrophies[] = {"apprenti_createur",  "chef_dœuvre",
                                            "createur_dans_lame", "createur_intermediaire",
                                            "expert_en_creation", "grands_designers"};

std::string withoutFileScheme(std::string path) {
    static const std::string scheme = "file://";
    if (!StringHelper::startsWith(path, "file:")) return path;
    for (std::size_t at = path.find(scheme); at != std::string::npos; at = path.find(scheme, at))
        path.erase(at, scheme.size());
    return path;
}

// The largest square centred in a width x height picture (halves dropped).
platform::PixelRect centredSquare(int width, int height) {
    const int side = width < height ? width : height;
    if (static_cast<float>(width) / static_cast<float>(height) >= 1.0f)
        return {(width - height) / 2, 0, side, side};
    return {0, (height - width) / 2, side, side};
}

// Deletes every file of the folder listing whose name cut at its first "." is `stem`;
// the names of those found.
std::vector<std::string> deleteFilesOfStem(const std::string& folder,
                                           const std::vector<std::string>& suffixes,
                                           const std::string& stem) {
    std::vector<std::string> found;
    for (const std::string& file : FileHelper::entryList(folder, suffixes)) {
        if (StringHelper::getFileNameWithoutExtensions(file) != stem) continue;
        found.push_back(file);
        const std::string path = folder + "/" + file;
        if (FileHelper::exists(path) && !FileHelper::deleteFile(path))
            VMR_LOG_ERROR("Cant delete imported texture '%s'", path.c_str());
    }
    return found;
}

} // namespace

void Application::importTexture(const std::string& pathOrUrl, float orientation) {
    ProjectManager* projects = getProjectManager();
    if (projects == nullptr) return;
    const std::string folder = projects->getImportedTexturesPath();
    FileHelper::mkPath(folder);

    const std::string path = withoutFileScheme(pathOrUrl);
    const std::string stem = StringHelper::getFileNameWithoutExtensions(StringHelper::getFileName(path));

    int width = 0;
    int height = 0;
    int hasAlpha = 0;
    // Decoded within the platform's size limits: the picture is outside data.
    const std::unique_ptr<uint8_t[]> pixels =
        platform::ImageFile::loadImage(path, {}, width, height, hasAlpha, false);
    if (pixels == nullptr || width <= 0 || height <= 0) {
        VMR_LOG_ERROR("ImportTexture error : Cant load image '%s'", path.c_str());
        return;
    }
    VMR_LOG_INFO("ImportTexture Crop not implemented for native");

    const std::string target = folder + "/" + stem + ".webp";
    const auto source = platform::PixelSource::packed(pixels.get(), width, height, hasAlpha != 0);
    platform::PixelRendering rendering;
    rendering.outputWidth = kImportedTextureSize;
    rendering.outputHeight = kImportedTextureSize;
    rendering.rotation = orientation;
    rendering.crop = centredSquare(width, height);
    std::vector<uint8_t> bytes;
    // Through a temporary renamed into place: a failed write leaves the earlier texture.
    if (!platform::ImageFile::encodeImage(source, rendering, "webp", kImportedTextureQuality, bytes) ||
        !platform::AtomicFileWriter::write(
            target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644)) {
        VMR_LOG_ERROR("ImportTexture error : Cant save image to '%s'", target.c_str());
        return;
    }

    // Named by the stem, the saved picture in its first slot.
    const std::shared_ptr<engine3D::Material> material =
        engine3D::MaterialManager::instance().createMaterialFromTexture(target, stem);
    const std::string materials = projects->getImportedMaterialsPath();
    FileHelper::mkPath(materials);
    material->save(materials + "/" + stem + ".mat");

    for (const char* trophy : kTextureTrophies) incrementTrophyIfEnabled(trophy);
}

void Application::deleteImportedTexture(const std::string& stem) {
    ProjectManager* projects = getProjectManager();
    if (projects == nullptr) return;
    const std::string folder = projects->getImportedTexturesPath();
    std::vector<std::string> images;
    if (FileHelper::exists(folder)) images = deleteFilesOfStem(folder, kImageSuffixes, stem);
    const std::string materials = projects->getImportedMaterialsPath();
    if (FileHelper::exists(materials)) deleteFilesOfStem(materials, {".mat"}, stem);
    if (images.empty()) return;

    // A favourite read from the data file holds the image's name, one added in this session
    // the catalogue's whole path: both are compared by their file name.
    const std::vector<MaterialInformation> favorites = favoriteMaterials;
    for (const MaterialInformation& favorite : favorites) {
        const std::string image = StringHelper::getFileName(favorite.filePath);
        if (std::find(images.begin(), images.end(), image) == images.end()) continue;
        const math::Vector3<float>& color = favorite.overlayColor;
        removeFavoriteMaterial(favorite.id,
                               math::Vector3<float>(color.x / 255.0f, color.y / 255.0f, color.z / 255.0f));
    }
}

std::vector<MaterialInformation> Application::getImportedMaterials() const {
    std::vector<MaterialInformation> records;
    const ProjectManager* projects = getProjectManager();
    if (projects == nullptr) return records;
    const std::string folder = projects->getImportedTexturesPath();
    if (!FileHelper::exists(folder)) return records;
    for (const std::string& file : FileHelper::entryList(folder, kImageSuffixes)) {
        MaterialInformation record;
        record.id = StringHelper::getFileNameWithoutExtensions(file);
        record.categoryId = kImportedMaterialsCategory;
        record.order = static_cast<int32_t>(records.size());
        record.imported = true;
        record.filePath = folder + "/" + file;
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace core

// What opening a project does to its package besides reading it: older packages are brought
// up to the current entry layout (legacy PNG and JPEG images become WebP, loose WebP images
// move under "Plans/" or "Textures/"), and once the scene is built, the degenerate wall runs
// are dropped and the material files and imported textures nothing uses leave the package.
//
// Packages come from elsewhere (imports, downloads, cloud copies): entries are only read
// into memory and written back as archive entries, never extracted, and a legacy image is
// converted only when its header declares at most kMaxLegacyImagePixels. Every failure
// here is logged and leaves the entry as it was; none stops the load.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Environment.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageDecoder.h"
#include "Platform/ImageFile.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace core {

using platform::FileHelper;

namespace {

constexpr int kWebpQuality = 80;
// The largest legacy image converted: 4096 x 4096. The conversion runs inside the load, at
// full size, and costs about 0.13 s and 14 MB a megapixel (decoded pixels, their copy for
// the encoder, the encoder's own planes): some 2 s and 225 MB at the cap. The platform
// decoder's own limit (2^26 pixels) let a 5 KB PNG hold the load for 17 s and take 900 MB.
// The previous generation's textures and plan pictures were far smaller than this cap. A
// larger image stays in the package as it is, with an ERROR line.
constexpr std::int64_t kMaxLegacyImagePixels = std::int64_t(4096) * 4096;
constexpr const char* kPlanEntry = "Plans/plan.webp";

// The part of an entry name after its last "/".
std::string fileNameOf(const std::string& entry) {
    const std::size_t slash = entry.rfind('/');
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

// The file name's extension taken after its first "." ("old.png" for "photo.old.png").
std::string firstDotExtension(const std::string& entry) {
    const std::string name = fileNameOf(entry);
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string cutAtFirstDot(const std::string& name) {
    return name.substr(0, name.find('.'));
}

std::string cutAtLastDot(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

std::string withoutOverlay(const std::string& name) {
    return name.substr(0, name.find("_ovcol"));
}

bool isLegacyImage(const std::string& entry) {
    const std::string extension = firstDotExtension(entry);
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}

bool readMaterial(const std::string& archive, const std::string& entry, proto::engine3D::Material& material) {
    std::string bytes;
    return FileHelper::readFileFromArchive(archive, entry, bytes, true) && material.ParseFromString(bytes);
}

// Points every named texture of the material at `textureName`.
void renameTextures(proto::engine3D::Material& material, const std::string& textureName) {
    for (proto::engine3D::MaterialUniforms& uniforms : *material.mutable_uniforms())
        for (proto::engine3D::TextureSlot& slot : *uniforms.mutable_texture_slots())
            if (!slot.texture_name().empty()) slot.set_texture_name(textureName);
}

// A legacy image entry as a WebP entry, its material (all but the plan image have one)
// pointed at the new texture first. The old entry goes only once the new one is written.
void convertLegacyImage(const std::string& archive, const std::string& entry) {
    std::string bytes;
    if (!FileHelper::readFileFromArchive(archive, entry, bytes, true)) return;
    int width = 0;
    int height = 0;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (platform::ImageDecoder::readSize(data, bytes.size(), width, height) &&
        std::int64_t(width) * height > kMaxLegacyImagePixels) {
        VMR_LOG_ERROR("Legacy image \"%s\" is not converted: %d x %d pixels, more than the %lld a conversion "
                      "takes",
                      entry.c_str(), width, height, static_cast<long long>(kMaxLegacyImagePixels));
        return;
    }
    int hasAlpha = 0;
    const std::unique_ptr<std::uint8_t[]> pixels =
        platform::ImageFile::loadImage(std::string(), bytes, width, height, hasAlpha, false);
    if (!pixels) return;

    std::string newEntry = entry;
    for (const char* extension : {".png", ".jpg", ".jpeg"})
        newEntry = utilities::StringHelper::replaceAll(newEntry, extension, ".webp");

    const std::string fileName = fileNameOf(entry);
    if (fileName != "plan.png") {
        const std::string materialEntry = "Materials/" + cutAtFirstDot(fileName) + ".mat";
        std::string materialBytes;
        if (!FileHelper::readFileFromArchive(archive, materialEntry, materialBytes, true)) return;
        proto::engine3D::Material material;
        // A material that does not parse is not written back: it could not be whole.
        const bool parsed = material.ParseFromString(materialBytes);
        if (parsed) renameTextures(material, cutAtLastDot(fileName) + ".webp");
        std::string serialized;
        if (!parsed || !material.SerializeToString(&serialized) ||
            !FileHelper::writeFileInArchive(archive, materialEntry, serialized, true, true)) {
            VMR_LOG_ERROR("Can't save material to file : \"%s\"", materialEntry.c_str());
            return;
        }
    }

    const auto source = platform::PixelSource::packed(pixels.get(), width, height, hasAlpha != 0);
    platform::PixelRendering rendering;
    rendering.outputWidth = width;
    rendering.outputHeight = height;
    std::vector<std::uint8_t> webp;
    if (!platform::ImageFile::encodeImage(source, rendering, "webp", kWebpQuality, webp)) {
        VMR_LOG_WARNING("ERROR Saving file %s", newEntry.c_str());
        return;
    }
    if (FileHelper::writeFileInArchive(archive, newEntry, webp, true, true))
        FileHelper::removeFileFromArchive(archive, entry);
}

// The suffix naming a material coloured with the overlay colour (0 to 255 each) and the
// colour and contrast picker positions.
std::string overlaySuffix(const math::Vector3<float>& colour, const math::Vector2<float>& indexes) {
    auto channel = [](float value) { return std::clamp(static_cast<int>(value), 0, 255); };
    char text[64];
    std::snprintf(text, sizeof text, "_ovcol%02x%02x%02xcolpic%02dcontpic%02d", channel(colour.x),
                  channel(colour.y), channel(colour.z), static_cast<int>(indexes.x),
                  static_cast<int>(indexes.y));
    return text;
}

// Names in the order first met, each once.
class NameList {
public:
    void add(const std::string& name) {
        if (mSeen.insert(name).second) mNames.push_back(name);
    }
    bool contains(const std::string& name) const { return mSeen.count(name) != 0; }
    const std::vector<std::string>& names() const { return mNames; }

private:
    std::vector<std::string> mNames;
    std::set<std::string> mSeen;
};

// A wall run of fewer than two nodes draws nothing and cannot be edited: it goes with its
// nodes, and with their control points when no other node holds them.
void removeDegenerateNodeLists(arch::Storey& storey) {
    const std::vector<arch::NodeList*> lists = storey.nodeLists();
    for (arch::NodeList* list : lists) {
        if (list->nodeCount() >= 2) continue;
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        for (arch::Node* node : nodes) {
            arch::ControlPoint* point = node->controlPoint();
            storey.destroyNodeWithoutCommand(node);
            if (point != nullptr && point->nodeCount() == 0) storey.destroyControlPointWithoutCommand(point);
        }
        storey.destroyNodeListWithoutCommand(list);
    }
}

void collectStoreyMaterials(arch::Storey& storey, NameList& used) {
    for (arch::Node* node : storey.nodes())
        for (arch::ENodeAnchor index : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext}) {
            arch::NodeAnchor* anchor = node->anchor(index);
            if (anchor == nullptr || anchor->linkedAnchor() == nullptr) continue;
            used.add(anchor->side(arch::eNodeAnchorSideLeft)->material());
            used.add(anchor->side(arch::eNodeAnchorSideRight)->material());
        }
    for (arch::Object* object : storey.objects())
        for (const auto& part : object->materials()) used.add(part.second);
    // Every surface of a room counts: a material file only the room's side or slabs use
    // would otherwise leave the package while the room still shows it.
    for (arch::Room* room : storey.rooms())
        for (const std::string* name :
             {&room->floorMaterial(), &room->ceilingMaterial(), &room->topSlabTopMaterial(),
              &room->sideMaterial(), &room->bottomSlabBottomMaterial(), &room->topSlabOpeningsMaterial(),
              &room->bottomSlabOpeningsMaterial()})
            used.add(*name);
}

} // namespace

void Application::upgradeProjectPackage(Project& project) {
    const std::string archive = project.getPath();

    std::vector<std::string> entries;
    FileHelper::listFilesInArchive(archive, entries);
    for (const std::string& entry : entries)
        if (isLegacyImage(entry)) convertLegacyImage(archive, entry);

    entries.clear();
    FileHelper::listFilesInArchive(archive, entries);
    for (const std::string& entry : entries) {
        if (firstDotExtension(entry) != "webp") continue;
        if (entry.find("Plans/") != std::string::npos || entry.find("Textures/") != std::string::npos)
            continue;
        const std::string target = entry == "plan.webp" ? std::string(kPlanEntry) : "Textures/" + entry;
        if (!FileHelper::renameFileInArchive(archive, entry, target))
            VMR_LOG_ERROR("Cant move file '%s' in archive '%s'", entry.c_str(), archive.c_str());
    }
}

void Application::cleanLoadedProject(Project& project) {
    const std::string archive = project.getPath();
    ArchitectureSite* site = currentSite();
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    if (building == nullptr) return;
    std::vector<arch::Storey*> storeys;
    for (auto it = site->storeyNodesBegin(); it != site->storeyNodesEnd(); ++it) storeys.push_back(it->first);

    for (arch::Storey* storey : storeys) removeDegenerateNodeLists(*storey);

    arch::Storey* current = building->currentStorey();
    if (current != nullptr && current->plan() == nullptr &&
        FileHelper::fileExistInArchive(archive, kPlanEntry))
        FileHelper::removeFileFromArchive(archive, kPlanEntry);

    NameList used;
    for (arch::Storey* storey : storeys) collectStoreyMaterials(*storey, used);
    if (arch::Environment* environment = building->environment()) used.add(environment->material());
    for (const MaterialInformation& favorite : favoriteMaterials)
        used.add(favorite.overlayColorIndexes.x == -1.0f
                     ? favorite.id
                     : favorite.id + overlaySuffix(favorite.overlayColor, favorite.overlayColorIndexes));
    std::set<std::string> usedBases;
    for (const std::string& name : used.names()) usedBases.insert(withoutOverlay(name));

    // Materials nobody uses; the bases they share with a used material keep their textures.
    std::vector<std::string> entries;
    FileHelper::listFilesInArchive(archive, entries);
    std::set<std::string> basesInUse;
    std::vector<std::string> unusedMaterials;
    for (const std::string& entry : entries) {
        const std::string fileName = fileNameOf(entry);
        const std::size_t dot = fileName.rfind('.');
        if (dot == std::string::npos || fileName.compare(dot + 1, std::string::npos, "mat") != 0) continue;
        const std::string name = cutAtFirstDot(fileName);
        if (used.contains(name)) continue;
        const std::string base = withoutOverlay(name);
        if (usedBases.count(base) != 0) basesInUse.insert(base);
        unusedMaterials.push_back("Materials/" + fileName);
    }

    NameList unusedTextures;
    for (const std::string& materialEntry : unusedMaterials) {
        proto::engine3D::Material material;
        if (readMaterial(archive, materialEntry, material))
            for (const proto::engine3D::MaterialUniforms& uniforms : material.uniforms())
                for (const proto::engine3D::TextureSlot& slot : uniforms.texture_slots()) {
                    const std::string& texture = slot.texture_name();
                    // Catalogue textures are shipped, not held by the package.
                    if (texture.find("Database/Textures/") != std::string::npos) continue;
                    if (basesInUse.count(cutAtFirstDot(texture)) == 0) unusedTextures.add(texture);
                }
        FileHelper::removeFileFromArchive(archive, materialEntry);
    }
    for (const std::string& texture : unusedTextures.names())
        FileHelper::removeFileFromArchive(archive, "Textures/" + texture);
}

} // namespace core

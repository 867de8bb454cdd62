/*
 * Answers requests for materials by name with copies of cached prototypes, reading a file when no
 * prototype stands under its key. A request runs from getMaterial through loadFromPlaces to
 * loadOnePlace, which tries the cache, then the file, and stores a separate copy as the prototype
 * when asked. If that fails and the name holds "_ovcol", buildColourVariant loads the base by the
 * same path and colours it. Package materials and the record of entries a package lacks sit in
 * maps keyed by package path, and forgetPackage drops both. A dying material comes back into these
 * caches through forgetMaterial, so references are moved out of a map before they are released.
 */
#include "Engine3D/Materials/MaterialManager.h"

#include <sys/stat.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialFiles.h"
#include "Engine3D/Materials/ProjectFolders.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"

namespace engine3D {

namespace {

// Texture manager indices: trilinear minification, linear magnification, repeat.
constexpr int32_t kMinTrilinear = 5;
constexpr int32_t kMagLinear = 0;
constexpr int32_t kWrapRepeat = 1;

// Takes either letter case, so 'b' and 'B' both give 11. The -1 for other characters lets
// readOverlayColour reject a channel before it computes with it.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The overlay colour of the suffix "_ovcol" RRGGBB "colpic" PP "contpic" CC at the start of
// `suffix`; the picker positions are read and not used. Nothing when the suffix does not
// read whole or a channel is not two hexadecimal digits.
std::optional<math::Vector3<float>> readOverlayColour(std::string_view suffix) {
    // The length check comes first because the fixed offsets below reach up to 27, and substr
    // throws when its start lies past the end. Characters after the 29th are ignored.
    if (suffix.size() < MaterialManager::kColourSuffixLength) return std::nullopt;
    if (suffix.substr(0, 6) != "_ovcol" || suffix.substr(12, 6) != "colpic" ||
        suffix.substr(20, 7) != "contpic")
        return std::nullopt;
    std::array<float, 3> channels{};
    // Channel i takes the digits at 6 + 2i and 7 + 2i. "FF8000" gives 255, 128 and 0, so the
    // colour is 1.0, about 0.502 and 0.0.
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hexDigit(suffix[6 + 2 * i]);
        const int low = hexDigit(suffix[7 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return math::Vector3<float>{channels[0], channels[1], channels[2]};
}

// An empty result, as when no locator is registered, tells loadFromPlaces to leave the resources
// out of its search.
std::string resourcePath(const std::string& relative) {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    return locator ? locator->getPath(relative, true) : std::string();
}

// Without an engine this is false, so materials loaded then lose the texture in slot 1.
bool normalMapsDrawn() {
    const RenderEngine* engine = RenderEngine::getInstance();
    return engine && (engine->getFeatureFlags() & RenderEngine::eFeatureNormalMaps) != 0;
}

} // namespace

MaterialManager& MaterialManager::instance() {
    // Never destroyed: materials held elsewhere forget themselves here when they die,
    // whenever that is.
    static MaterialManager* manager = new MaterialManager();
    return *manager;
}

// One entry per bucket on average before a rehash. The package caches are made by operator[] and
// keep the standard library's default, which is also 1.0.
MaterialManager::MaterialManager() {
    mCache.max_load_factor(1.0f);
}

void MaterialManager::store(Cache& cache, const std::string& key, const std::shared_ptr<Material>& material) {
    std::shared_ptr<Material> previous;
    const auto found = cache.find(key);
    if (found != cache.end()) {
        previous = std::move(found->second);
        found->second = material;
    } else {
        cache.emplace(key, material);
    }
    // `previous` dies here, after the cache is whole again: its destructor looks the
    // cache through.
}

// ---- Requests ----

bool MaterialManager::getMaterial(const std::string& name, const std::shared_ptr<Material>& material) {
    if (!MaterialFiles::isPlainFileName(name)) {
        VMR_LOG_ERROR("Can't load material : \"%s\" (not a plain file name)", name.c_str());
        material->reset();
        return false;
    }
    // "oak" becomes "oak.mat". The search accepts ".mat" at any position, so "oak.mat.bak" is left
    // as it is.
    const std::string fileName = name.find(".mat") != std::string::npos ? name : name + ".mat";
    // The full name is tried before any suffix is taken apart, so a file saved under a variant's
    // name, or a variant already cached, wins over building it again.
    if (loadMaterial(fileName, material, true)) return true;

    const std::size_t suffixAt = fileName.find("_ovcol");
    if (suffixAt == std::string::npos || !buildColourVariant(name, fileName, suffixAt, material)) {
        VMR_LOG_ERROR("Can't load material : \"%s\"", name.c_str());
        material->reset();
        return false;
    }
    return true;
}

bool MaterialManager::buildColourVariant(const std::string& name, const std::string& fileName,
                                         std::size_t suffixAt, const std::shared_ptr<Material>& material) {
    std::string baseFile = fileName;
    // Cuts exactly 29 characters from the middle and keeps the extension:
    // "oak_ovcolFF8000colpic12contpic34.mat" becomes "oak.mat".
    baseFile.erase(suffixAt, kColourSuffixLength);
    // A variant needs its base: without one there is nothing to colour.
    Cache* origin = nullptr;
    // The false flag means imported folder first and also no caching, so this read of the base
    // adds no prototype of it. On success origin points at the cache of the place that answered.
    if (!loadFromPlaces(baseFile, material, false, &origin)) return false;

    // The variant is known by the requested name, cached beside its base (per package for
    // a base read from a package).
    material->setName(MaterialFiles::cacheKey(name));
    Cache& cache = *origin;
    const auto cached = cache.find(material->getName());
    if (cached != cache.end() && cached->second) {
        // Overwrites the base values just loaded with those of the finished variant.
        material->copyFrom(*cached->second);
        return true;
    }

    const std::size_t nameSuffixAt = material->getName().find("_ovcol");
    if (nameSuffixAt != std::string::npos) {
        // A suffix that does not read leaves the overlay colour of the base in place. The variant
        // is still cached under its own name and the request still succeeds.
        if (const std::optional<math::Vector3<float>> overlay =
                readOverlayColour(std::string_view(material->getName()).substr(nameSuffixAt)))
            material->setOverlayColor(*overlay);
    }
    // The cache gets its own object, so changes the caller later makes to its material do not
    // reach the prototype.
    auto prototype = std::make_shared<Material>();
    prototype->copyFrom(*material);
    store(cache, material->getName(), prototype);
    return true;
}

bool MaterialManager::loadMaterial(const std::string& fileName, const std::shared_ptr<Material>& material,
                                   bool resourcesFirst) {
    return loadFromPlaces(fileName, material, resourcesFirst, nullptr);
}

// Tries the two folders in the order of the flag, then the open project's package. On success
// origin, when given, receives the cache that the answering place uses; on failure it is not
// written.
bool MaterialManager::loadFromPlaces(const std::string& fileName, const std::shared_ptr<Material>& material,
                                     bool resourcesFirst, Cache** origin) {
    material->reset();
    if (!MaterialFiles::isPlainFileName(fileName)) return false;

    // The places of one search, kept between calls so that a request allocates no lists.
    thread_local std::vector<std::string> paths;
    paths.clear();
    const ProjectFolders* projects = ProjectFolders::getInstance();
    const std::string importedFolder = projects ? projects->getImportedMaterialsPath() : std::string();
    const std::string resource = resourcePath("/Materials/" + fileName);
    const std::string imported = importedFolder.empty() ? std::string() : importedFolder + "/" + fileName;
    for (const std::string* path :
         resourcesFirst ? std::array{&resource, &imported} : std::array{&imported, &resource})
        if (!path->empty()) paths.push_back(*path);

    // Both folders share mCache and give the same key for one file name, so a prototype read from
    // either folder already answers at the first path tried.
    for (const std::string& path : paths) {
        if (loadOnePlace(path, std::string(), material, resourcesFirst, mCache)) {
            if (origin) *origin = &mCache;
            return true;
        }
    }

    const std::optional<std::string> package = projects ? projects->getCurrentPackagePath() : std::nullopt;
    if (!package) return false;
    // May create an empty cache for the package. It has to exist before loadOnePlace can store
    // into it, and it is removed again below if nothing was stored.
    Cache& packageCache = mPackageCaches[*package];
    const std::string entry = "Materials/" + fileName;
    // A prototype read from this package before is copied without opening the package.
    const auto cached = packageCache.find(MaterialFiles::cacheKey(entry));
    bool loaded = false;
    if (cached != packageCache.end() && cached->second) {
        material->copyFrom(*cached->second);
        loaded = true;
    } else {
        PackageMisses& misses = packageMisses(*package);
        // An entry already recorded as missing fails here without opening the archive.
        if (misses.entries.count(entry) == 0) {
            std::string data;
            loaded = platform::FileHelper::readFileFromArchive(*package, entry, data, true) &&
                     loadOnePlace(entry, data, material, resourcesFirst, packageCache);
            // An entry that is present but does not load as a material is recorded too, not just
            // an absent one. The record holds until the package file changes or forgetPackage
            // runs.
            if (!loaded) misses.entries.insert(entry);
        }
    }
    // After this erase packageCache may dangle, so origin is looked up afresh below. That lookup
    // makes the cache again when it was dropped, which happens when the base of a variant was read
    // without caching.
    if (packageCache.empty()) mPackageCaches.erase(*package);
    if (loaded && origin) *origin = &mPackageCaches[*package];
    return loaded;
}

bool MaterialManager::loadMaterialFile(const std::string& path, const std::string& data,
                                       const std::shared_ptr<Material>& material, bool cacheIt) {
    return loadOnePlace(path, data, material, cacheIt, mCache);
}

bool MaterialManager::loadOnePlace(const std::string& path, const std::string& data,
                                   const std::shared_ptr<Material>& material, bool cacheIt, Cache& cache) {
    material->reset();
    const std::string key = MaterialFiles::cacheKey(path);
    const auto found = cache.find(key);
    if (found != cache.end()) {
        if (found->second) {
            material->copyFrom(*found->second);
            return true;
        }
        // An entry with an empty reference counts as a miss and is removed before the file is
        // read.
        cache.erase(found);
    }

    if (!material->load(path, data)) return false;
    // This precedes the copy into the prototype, so materials later filled from the cache lack
    // slot 1 as well.
    if (!normalMapsDrawn()) material->setTexture(1, nullptr);
    if (cacheIt) {
        auto prototype = std::make_shared<Material>();
        prototype->copyFrom(*material);
        store(cache, key, prototype);
    }
    return true;
}

// ---- Imported pictures ----

void MaterialManager::createMaterialFromTexture(const std::string& texturePath, const std::string& name,
                                                const std::shared_ptr<Material>& material) {
    material->reset();
    material->setName(MaterialFiles::cacheKey(name));
    std::shared_ptr<Texture> texture = TextureManager::getInstance().getTexture(
        texturePath, std::string_view(), kMinTrilinear, kMagLinear, kWrapRepeat);
    if (texture) {
        texture->setImported(true);
        material->setTexture(0, texture);
    } else {
        VMR_LOG_WARNING("Can't load texture : \"%s\"", texturePath.c_str());
    }
    material->setAmbientColor({0.0f, 0.0f, 0.0f});
    material->setDiffuseColor(math::Vector4<float>{1.0f, 1.0f, 1.0f, 1.0f});
    material->setSpecularColor({0.0f, 0.0f, 0.0f});
    material->setShininess(0.0f);
    // Material::updateShaderProgram leaves a material with mask 0 alone, so this mask is what
    // opens the way to an automatic choice of program.
    material->setShaderProgramAutoSelectionMask(Material::kAuto3DMask);
}

// The result is never null, even when the picture does not load.
std::shared_ptr<Material> MaterialManager::createMaterialFromTexture(const std::string& texturePath,
                                                                     const std::string& name) {
    auto material = std::make_shared<Material>();
    createMaterialFromTexture(texturePath, name, material);
    return material;
}

// ---- The cache ----

void MaterialManager::addMaterial(const std::shared_ptr<Material>& material) {
    // Stores the caller's object itself, not a copy, so later changes to it show through
    // findMaterial. The key is the name at this moment; renaming the material afterwards does not
    // move the entry.
    if (material) store(mCache, material->getName(), material);
}

// Looks in the shared cache alone, not in the package caches, and takes the name as the exact key,
// without removing ".mat".
std::shared_ptr<Material> MaterialManager::findMaterial(const std::string& name) const {
    const auto found = mCache.find(name);
    return found == mCache.end() ? nullptr : found->second;
}

// Compares pointers over every entry, not names, because one material can stand under several keys
// or have been renamed since it was stored. The cost grows with the total number of entries.
void MaterialManager::forgetMaterial(const Material* material) {
    // References taken out of the cache die once every cache is whole again: a material
    // dying then looks the caches through.
    std::vector<std::shared_ptr<Material>> dropped;
    const auto forgetIn = [material, &dropped](Cache& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.get() == material) {
                dropped.push_back(std::move(it->second));
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    forgetIn(mCache);
    for (auto& entry : mPackageCaches) forgetIn(entry.second);
}

MaterialManager::PackageMisses& MaterialManager::packageMisses(const std::string& path) {
    PackageMisses& misses = mPackageMisses[path];
    struct stat status {};
    // A failed stat counts as a file whose values are all zero, so misses noted while the package
    // is absent are dropped once it appears.
    if (::stat(path.c_str(), &status) != 0) status = {};
    // Seconds and nanoseconds are joined into one count: 2 s and 5 ns give 2000000005.
    const std::int64_t modified =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    const std::int64_t size = static_cast<std::int64_t>(status.st_size);
    // A new record starts with size -1, which differs even from the zero of a failed stat, so the
    // first call stamps it.
    if (misses.inode != status.st_ino || misses.size != size || misses.modified != modified) {
        misses.entries.clear();
        misses.inode = status.st_ino;
        misses.size = size;
        misses.modified = modified;
    }
    return misses;
}

void MaterialManager::forgetPackage(const std::string& packagePath) {
    // Comes before the early return because a package can have recorded misses without having a
    // cache.
    mPackageMisses.erase(packagePath);
    const auto found = mPackageCaches.find(packagePath);
    if (found == mPackageCaches.end()) return;
    // The package's materials die after the map of packages is whole again.
    Cache dropped = std::move(found->second);
    mPackageCaches.erase(found);
}

std::size_t MaterialManager::size() const {
    std::size_t count = mCache.size();
    for (const auto& entry : mPackageCaches) count += entry.second.size();
    return count;
}

void MaterialManager::dumpMaterials() const {
    const int count = static_cast<int>(size());
    VMR_LOG_INFO("=============== MATERIALS (%d) ==================================", count);
    const auto dump = [](const Cache& cache) {
        // The count includes the cache's own reference, so 1 means that nothing else holds the
        // material.
        for (const auto& entry : cache)
            VMR_LOG_INFO("%s refCount %d", entry.first.c_str(), static_cast<int>(entry.second.use_count()));
    };
    dump(mCache);
    for (const auto& entry : mPackageCaches) dump(entry.second);
    VMR_LOG_INFO("==================== count = %d ==========================", count);
}

} // namespace engine3D

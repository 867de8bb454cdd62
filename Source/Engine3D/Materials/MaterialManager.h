#pragma once
// Finds material files by name, keeps one prototype of every material it has read and
// fills the caller's own material with a copy of it, so that each scene entity owns a
// material whose per-instance values it may change alone. It also builds the colour
// variants the user makes with the colour pickers ("<base>_ovcolRRGGBBcolpicPPcontpicCC"),
// makes materials around imported pictures, and holds the materials of the models'
// libraries.
//
// A material file K ("oak.mat") is looked for in the resources ("Materials/K"), in the
// imported-materials folder and, with a project open, as the entry "Materials/K" of its
// package; normal requests try the resources first, the base of a colour variant the
// imported folder first. Every place caches under one key: the file name with one
// trailing ".mat" removed ("a.b.mat" gives "a.b").
//
// The cache holds strong references and only grows, except that materials read from a
// project's package, and the colour variants built on them, are kept per package and
// dropped by forgetPackage when that project closes: one project's materials never stand
// in for another's.
//
// One instance, made on first use by instance() and never destroyed. Main thread, with
// the engine's GL context current.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine3D {

class Material;

class MaterialManager {
public:
    // A colour variant's suffix: "_ovcol" RRGGBB "colpic" PP "contpic" CC.
    static constexpr std::size_t kColourSuffixLength = 29;

    static MaterialManager& instance();

    // Fills `material` from the material file named `name` (a plain file name, ".mat"
    // appended unless it holds ".mat"), or builds the colour variant the name describes on
    // its base material. False, with "Can't load material : "<name>"" at ERROR and the
    // material reset, when no place holds it (nor, for a variant, its base) or the name is
    // not a plain file name ("/", "\", ".." or NUL).
    bool getMaterial(const std::string& name, const std::shared_ptr<Material>& material);
    // Tries the places of the file name `fileName` in the order the flag chooses; the flag
    // also decides whether a file read is cached. False for a name that is not plain.
    bool loadMaterial(const std::string& fileName, const std::shared_ptr<Material>& material,
                      bool resourcesFirst);
    // One place: the cached prototype of the path's key when there is one (nothing is
    // read), else the file at `path` (or `data` when not empty), with slot 1 emptied when
    // the render engine draws no normal maps, and cached when asked.
    bool loadMaterialFile(const std::string& path, const std::string& data,
                          const std::shared_ptr<Material>& material, bool cacheIt);
    // Resets `material` and makes it the material of an imported picture: the picture
    // (marked imported) in slot 0, white diffuse, black ambient and specular, shininess 0,
    // the automatic program. Not cached: the caller saves it. A picture that does not load
    // leaves slot 0 empty and logs a WARNING.
    void createMaterialFromTexture(const std::string& texturePath, const std::string& name,
                                   const std::shared_ptr<Material>& material);
    std::shared_ptr<Material> createMaterialFromTexture(const std::string& texturePath,
                                                        const std::string& name);

    // Stores the material under its name, replacing an entry of that name.
    void addMaterial(const std::shared_ptr<Material>& material);
    // The material stored under the name, or an empty reference.
    std::shared_ptr<Material> findMaterial(const std::string& name) const;
    // Erases every entry whose material is this one (first step of a material's destructor).
    void forgetMaterial(const Material* material);
    // Drops the materials read from the package file, and the variants built on them.
    void forgetPackage(const std::string& packagePath);
    // Logs the cache at INFO: a banner with the count, "<name> refCount <owners>" per
    // entry, a closing line with the count.
    void dumpMaterials() const;

    // Entries cached, all packages included.
    std::size_t size() const;

private:
    using Cache = std::unordered_map<std::string, std::shared_ptr<Material>>;

    MaterialManager();
    // loadMaterial that tells which cache the place that answered belongs to.
    bool loadFromPlaces(const std::string& fileName, const std::shared_ptr<Material>& material,
                        bool resourcesFirst, Cache** origin);
    bool loadOnePlace(const std::string& path, const std::string& data,
                      const std::shared_ptr<Material>& material, bool cacheIt, Cache& cache);
    bool buildColourVariant(const std::string& name, const std::string& fileName, std::size_t suffixAt,
                            const std::shared_ptr<Material>& material);
    // Replaces or erases an entry without destroying a material while the cache changes.
    static void store(Cache& cache, const std::string& key, const std::shared_ptr<Material>& material);

    // The entries a package was found not to hold, valid while the package file is the
    // same one (inode, size and modification time): a project naming a material it lacks
    // asks for it on every face, and each ask would otherwise open the archive again.
    struct PackageMisses {
        std::uint64_t inode = 0;
        std::int64_t size = -1;
        std::int64_t modified = 0;
        std::unordered_set<std::string> entries;
    };
    // The misses of the package file at `path`, emptied when the file changed since.
    PackageMisses& packageMisses(const std::string& path);

    Cache mCache;
    std::unordered_map<std::string, Cache> mPackageCaches;
    std::unordered_map<std::string, PackageMisses> mPackageMisses;
};

} // namespace engine3D

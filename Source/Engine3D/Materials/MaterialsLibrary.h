#pragma once
// The materials of one model, read from the ".matl" file beside its ".mod" file: one
// material per stored entry, registered with the material manager under the library key
// (the library's name in lower case, "___", the material's name as stored). The first
// library to register a key wins: a later library with the same key receives the
// registered material, so every mesh that names a key shares one material object.
//
// Made by the model loader for the time it reads one model; the materials live on in the
// manager's cache and in the meshes. Main thread, with the engine's GL context current.

#include <map>
#include <memory>
#include <string>

namespace proto::engine3D {
class MaterialsLibrary;
} // namespace proto::engine3D

namespace engine3D {

class Material;

class MaterialsLibrary {
public:
    // Reads and parses the file, then fromProto. False, with an ERROR naming the path,
    // for a file that is missing, empty, over the size bound or not a library.
    bool load(const std::string& path);
    // Builds and registers the stored materials; an empty library is logged at ERROR.
    void fromProto(const proto::engine3D::MaterialsLibrary& message);
    // The library key: the library name in lower case, "___", the material name unchanged.
    static std::string makeKey(const std::string& libraryName, const std::string& materialName);
    // The material under the key, or an empty reference.
    std::shared_ptr<Material> find(const std::string& key) const;

    const std::string& getName() const { return mName; }
    const std::string& getSourceHash() const { return mSourceHash; }
    const std::map<std::string, std::shared_ptr<Material>>& getMaterials() const { return mMaterials; }

private:
    std::string mName;
    std::map<std::string, std::shared_ptr<Material>> mMaterials;
    std::string mSourceHash;
};

} // namespace engine3D

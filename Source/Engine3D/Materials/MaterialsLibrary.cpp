/*
 * Turns a stored library into materials shared through the material manager. load reads the file
 * under a size bound, parses it and passes the message to fromProto, which builds each material
 * but uses the registered one when the manager already has its key. The manager and the library's
 * own map use the same key from makeKey, and find expects that whole key.
 */
#include "Engine3D/Materials/MaterialsLibrary.h"

#include <cctype>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialFiles.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/Logger.h"

namespace engine3D {

bool MaterialsLibrary::load(const std::string& path) {
    std::string bytes;
    const MaterialFiles::ReadResult read =
        MaterialFiles::readFile(path, MaterialFiles::kMaxLibraryFileSize, bytes);
    if (read == MaterialFiles::ReadResult::kTooLarge) {
        VMR_LOG_ERROR("Can't read materials library : \"%s\" (larger than %llu bytes)", path.c_str(),
                      static_cast<unsigned long long>(MaterialFiles::kMaxLibraryFileSize));
        return false;
    }
    if (read != MaterialFiles::ReadResult::kRead) {
        VMR_LOG_ERROR("Can't read materials library : \"%s\"", path.c_str());
        return false;
    }
    proto::engine3D::MaterialsLibrary message;
    if (!message.ParseFromString(bytes)) {
        VMR_LOG_ERROR("Can't parse materials library : \"%s\"", path.c_str());
        return false;
    }
    fromProto(message);
    return true;
}

void MaterialsLibrary::fromProto(const proto::engine3D::MaterialsLibrary& message) {
    mName = message.name();
    MaterialManager& manager = MaterialManager::instance();
    for (const proto::engine3D::Material& stored : message.materials()) {
        auto material = std::make_shared<Material>();
        material->fromProto(stored);
        const std::string key = makeKey(mName, material->getName());
        // Within one library the first entry of a key stays and later ones are dropped.
        if (mMaterials.count(key) != 0) continue;
        if (std::shared_ptr<Material> registered = manager.findMaterial(key)) {
            mMaterials.emplace(key, std::move(registered));
            continue;
        }
        // The name must be set before addMaterial, which files the material under its name;
        // otherwise findMaterial would miss this key for the next library.
        material->setName(key);
        manager.addMaterial(material);
        mMaterials.emplace(key, std::move(material));
    }
    if (message.materials_size() == 0) VMR_LOG_ERROR("Materials library appear to be emty");
    mSourceHash = message.sourcehash();
}

// "Chair_A" and "Wood" give "chair_a___Wood".
std::string MaterialsLibrary::makeKey(const std::string& libraryName, const std::string& materialName) {
    std::string key;
    key.reserve(libraryName.size() + 3 + materialName.size());
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (const char c : libraryName) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += "___";
    key += materialName;
    return key;
}

std::shared_ptr<Material> MaterialsLibrary::find(const std::string& key) const {
    const auto found = mMaterials.find(key);
    return found == mMaterials.end() ? nullptr : found->second;
}

} // namespace engine3D

#pragma once
// Where the images that the user imported as materials live. The project manager knows
// the folder (beside the projects folder), implements this interface and registers it at
// start-up; tests register a small fake. Not owned by the registry. Main thread.

#include <string>

namespace core {

class CatalogueImportedTextures {
public:
    CatalogueImportedTextures() = default;
    // Unregisters the folder when it is the registered one.
    virtual ~CatalogueImportedTextures() {
        if (instance_ == this) instance_ = nullptr;
    }
    CatalogueImportedTextures(const CatalogueImportedTextures&) = delete;
    CatalogueImportedTextures& operator=(const CatalogueImportedTextures&) = delete;

    static CatalogueImportedTextures* getInstance() { return instance_; }
    // Null unregisters.
    static void setInstance(CatalogueImportedTextures* textures) { instance_ = textures; }

    // The folder of the imported images, without a trailing '/'.
    virtual std::string getImportedTexturesPath() = 0;

private:
    static inline CatalogueImportedTextures* instance_ = nullptr;
};

} // namespace core

// The OBJ export of the current storey: the refusals, the view the meshes are taken in,
// the entities of the storey node, and the write through Assimp's OBJ exporter.
#include <cstring>
#include <string>
#include <vector>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Export/SceneExporter.h"
#include "Core/Projects/VisitViewScope.h"
#include "Platform/Logger.h"

namespace core {

namespace {

constexpr const char* kTags[] = {"_Wall_Entity_Material", "_Room_Entity_Material"};

// The site's current storey for the length of a scope: the index remembered, and put back
// when the export changed it.
class StoreyScope {
public:
    explicit StoreyScope(ArchitectureSite& site) : mSite(site), mIndex(site.currentStoreyIndex()) {}
    ~StoreyScope() {
        if (mSite.currentStoreyIndex() != mIndex) mSite.selectStorey(mIndex);
    }
    StoreyScope(const StoreyScope&) = delete;
    StoreyScope& operator=(const StoreyScope&) = delete;

private:
    ArchitectureSite& mSite;
    int mIndex;
};

bool endsWith(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

std::string nameOf(const aiMaterial& material) {
    aiString name;
    return material.Get(AI_MATKEY_NAME, name) == AI_SUCCESS ? std::string(name.C_Str()) : std::string();
}

// Whether two materials hold the same properties, their names aside.
bool sameButName(const aiMaterial& a, const aiMaterial& b) {
    auto isName = [](const aiMaterialProperty& property) {
        return std::strcmp(property.mKey.C_Str(), "?mat.name") == 0;
    };
    std::vector<const aiMaterialProperty*> left;
    std::vector<const aiMaterialProperty*> right;
    for (unsigned i = 0; i < a.mNumProperties; ++i)
        if (!isName(*a.mProperties[i])) left.push_back(a.mProperties[i]);
    for (unsigned i = 0; i < b.mNumProperties; ++i)
        if (!isName(*b.mProperties[i])) right.push_back(b.mProperties[i]);
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const aiMaterialProperty& p = *left[i];
        const aiMaterialProperty& q = *right[i];
        if (std::strcmp(p.mKey.C_Str(), q.mKey.C_Str()) != 0 || p.mSemantic != q.mSemantic ||
            p.mIndex != q.mIndex || p.mType != q.mType || p.mDataLength != q.mDataLength ||
            std::memcmp(p.mData, q.mData, p.mDataLength) != 0)
            return false;
    }
    return true;
}

// Assimp's redundant-material step compares every property but the name, so it would
// merge a tagged wall or room material into an untagged twin or the other tag's twin, and
// the tags would be lost for whoever reads them. When a tag option is on and a tagged
// material has such a twin, the scene is written without the step.
bool tagsWouldMerge(const aiScene& scene) {
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        const std::string name = nameOf(*scene.mMaterials[i]);
        if (!endsWith(name, kTags[0]) && !endsWith(name, kTags[1])) continue;
        for (unsigned j = 0; j < scene.mNumMaterials; ++j)
            if (j != i && sameButName(*scene.mMaterials[i], *scene.mMaterials[j])) return true;
    }
    return false;
}

} // namespace

bool SceneExporter::exportObj(const std::string& path) {
    EntityScene* entityScene = EntityScene::getInstance();
    if (exportObjects && entityScene != nullptr && entityScene->isLowMemoryDevice()) return false;
    const std::string::size_type slash = path.rfind('/');
    outputFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    ArchitectureSite* site = entityScene != nullptr ? entityScene->currentSite() : nullptr;
    if (site == nullptr) return false;

    bool written = false;
    {
        // The meshes of the 3D view without editing aids; everything is put back, the
        // storey first, whatever the result.
        const VisitViewScope view(Application::getInstance(), true);
        const StoreyScope storey(*site);

        std::vector<ElementEntity*> entities;
        site->currentStoreyNodeEntities(entities);
        for (ElementEntity* entity : entities) exportEntity(entity, std::string());

        const bool tagged = (tagWallMaterials || tagRoomMaterials) && tagsWouldMerge(*scene);
        Assimp::Exporter exporter;
        const unsigned steps = tagged ? 0u : static_cast<unsigned>(aiProcess_RemoveRedundantMaterials);
        written = exporter.Export(scene, "obj", path, steps) == AI_SUCCESS;
        if (!written) VMR_LOG_INFO("Assimp error : '%s'", exporter.GetErrorString());
    }
    return written;
}

} // namespace core

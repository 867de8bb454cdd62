#include "Platform/ResourceLocator.h"

#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace platform {

namespace {

ResourceLocator* g_instance = nullptr;

// Downloadable content would be looked for under the backup folder's "DLC" folder when
// the online database enables it. This system's online database never does
// (core::OnlineDatabase::isEnabled answers false), so that branch stays off.
constexpr bool kDownloadableContentEnabled = false;

} // namespace

ResourceLocator::ResourceLocator() {
    if (PlatformSpecifications* facade = PlatformSpecifications::getInstance())
        resourceFolder_ = facade->getResourcePath();
    else
        VMR_LOG_ERROR("ResourceLocator: no platform facade, resources are looked for in \"%s\"",
                      resourceFolder_.c_str());
    g_instance = this;
}

ResourceLocator::~ResourceLocator() {
    if (g_instance == this) g_instance = nullptr;
}

ResourceLocator* ResourceLocator::getInstance() {
    return g_instance;
}

std::string ResourceLocator::getPath(const std::string& relative, bool downloadableContent) const {
    // Built in a buffer per thread that keeps its capacity from call to call.
    thread_local std::string buffer;
    getPath(relative, downloadableContent, buffer);
    return buffer;
}

void ResourceLocator::getPath(const std::string& relative, bool downloadableContent, std::string& out) const {
    if constexpr (kDownloadableContentEnabled) {
        PlatformSpecifications* facade = PlatformSpecifications::getInstance();
        if (downloadableContent && facade) {
            out = facade->getBackupPath() + "/DLC/" + relative;
            if (FileHelper::exists(out)) return;
        }
    }
    if (&out == &relative) {
        out = resourceFolder_ + "/" + relative;
        return;
    }
    out.assign(resourceFolder_);
    out += '/';
    out += relative;
}

bool ResourceLocator::loadMesh(const std::string& group, const std::string& modelPath,
                               std::vector<engine3D::Mesh*>& meshes) {
    if (!loader_) {
        VMR_LOG_ERROR("ResourceLocator::loadMesh: no resource loader for \"%s\"", modelPath.c_str());
        return false;
    }
    return loader_->loadModel(group, modelPath, meshes);
}

bool ResourceLocator::loadMaterial(const std::string& name,
                                   const std::shared_ptr<engine3D::Material>& material) {
    if (!loader_) {
        VMR_LOG_ERROR("ResourceLocator::loadMaterial: no resource loader for \"%s\"", name.c_str());
        return false;
    }
    return loader_->getMaterial(name + ".mat", material);
}

} // namespace platform

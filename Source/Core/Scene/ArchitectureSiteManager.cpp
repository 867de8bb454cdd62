#include "Core/Scene/ArchitectureSiteManager.h"

#include "Architecture/Services/ModelServices.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/PreviousProjectFile.h"
#include "Core/Services/EditorProjects.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

ArchitectureSiteManager::ArchitectureSiteManager(engine3D::SceneNode* sceneRoot) {
    sInstance = this;
    mRootNode = new engine3D::SceneNode("ArchitectureRootNode");
    if (sceneRoot != nullptr) mRootNode->setParent(sceneRoot);
    arch::ModelServices::setCurrentSite(this);
}

ArchitectureSiteManager::~ArchitectureSiteManager() {
    // The site's nodes hang under the root node: the site goes first.
    closeSite();
    if (arch::ModelServices::currentSite() == this) arch::ModelServices::setCurrentSite(nullptr);
    mRootNode->setParent(nullptr);
    if (sInstance == this) sInstance = nullptr;
    delete mRootNode;
    mRootNode = nullptr;
}

ArchitectureSite* ArchitectureSiteManager::createSite() {
    // One site at a time: a site still open would be left without an owner, its nodes
    // hanging under the root node.
    closeSite();
    auto* created = new ArchitectureSite(mRootNode);
    site.set(created);
    return created;
}

void ArchitectureSiteManager::closeSite() {
    ArchitectureSite* current = site.get();
    if (current == nullptr) return;
    // The site's teardown may still ask for the current site; its readers hear of the end
    // right after.
    delete current;
    site.set(nullptr);
}

void ArchitectureSiteManager::save(proto::core::ArchitectureSiteManager& message) {
    ArchitectureSite* current = site.get();
    if (current == nullptr) return;
    current->save(*message.add_architecture_sites());
}

bool ArchitectureSiteManager::load(const proto::core::ArchitectureSiteManager& message,
                                   std::uint32_t protoVersion) {
    for (const proto::core::ArchitectureSite& stored : message.architecture_sites()) {
        // A refused building leaves its site empty: kept open, it would pass for the
        // project and be saved over it.
        if (!createSite()->load(stored, static_cast<std::int32_t>(protoVersion))) {
            closeSite();
            return false;
        }
    }
    return true;
}

void ArchitectureSiteManager::update(float elapsed) {
    ArchitectureSite* current = site.get();
    if (current != nullptr) current->update(elapsed);
}

bool ArchitectureSiteManager::readOldProject(const std::string& path, Project* target) {
    archi_pb::Project message;
    // The reader bounds the length by the file's size before allocating, and refuses an
    // empty or negative length as an unreadable message rather than as an empty project.
    if (!PreviousProjectFile::read(path, &message)) return false;
    EditorProjects* projects = EditorProjects::getInstance();
    // True only for a complete conversion: a package that could not be written would
    // otherwise open as an empty project. The importer logs its own failures.
    return projects != nullptr && projects->importPreviousGeneration(message, target);
}

float ArchitectureSiteManager::currentStoreyAltitude() {
    ArchitectureSite* current = site.get();
    return current != nullptr ? current->currentStoreyAltitude() : 0.0f;
}

} // namespace core

#include "Core/Entities/ObjectEntity.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "Architecture/Objects/Object.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Containment.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"

namespace core {

namespace {

constexpr const char* kModelsFolder = "Database/Models";

// A name that can only ever name a file of the models folder itself.
bool isPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

} // namespace

ObjectEntity::ObjectEntity(arch::Object* bound, StoreyNode* storeyNode)
    : ElementEntity(bound, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    setSceneNode(mNode.get());
    setSelectable(isEditable());
    if (bound == nullptr) return;

    const int constraintType = bound->constraintType();
    loadModel(bound->typeName(), constraintType);
    buildSubEntities(constraintType);
    transformChanged(bound, bound->transform());
    for (SubEntity* part : mMaterialSubEntities) part->setOutdoorMark(true);
    listenTo(bound);
    if (constraintType == kTypeWall) buildBayView();
    completeMaterialMap(*bound);
}

ObjectEntity::~ObjectEntity() {
    clearLights();
    for (SubEntity* part : mMaterialSubEntities)
        for (engine3D::Renderable* r : part->renderables())
            if (r != nullptr) r->setScene(nullptr);
    // The object is alive while it is still the bound element (its destruction unbinds it).
    if (mListenedObject != nullptr && element.mutableValue() == mListenedObject)
        mListenedObject->removeListener(this);
    mListenedObject = nullptr;
    setSceneNode(nullptr);
    mNode.reset();
    // The parts' renderables draw the meshes' vertex data: they go first.
    destroySubEntities();
    mMeshes.clear();
    mPrivateMeshes.clear();
}

// ---- Entity ----

void ObjectEntity::addLight(engine3D::Light* light) {
    for (SubEntity* part : mMaterialSubEntities) part->addLight(light);
}

void ObjectEntity::removeLight(engine3D::Light* light) {
    for (SubEntity* part : mMaterialSubEntities) part->removeLight(light);
}

void ObjectEntity::addLightLink(engine3D::Light* light) {
    for (SubEntity* part : mMaterialSubEntities) part->addLightLink(light);
}

void ObjectEntity::removeLightLink(engine3D::Light* light) {
    for (SubEntity* part : mMaterialSubEntities) part->removeLightLink(light);
}

// ---- Element entity ----

void ObjectEntity::setElement(arch::Element* bound) {
    arch::Element* previous = element.mutableValue();
    // An object that is no longer the bound element was destroyed: it must not be told.
    if (mListenedObject != nullptr && previous != mListenedObject) mListenedObject = nullptr;
    ElementEntity::setElement(bound);
    if (bound == previous) return;
    arch::Object* now = bound != nullptr ? bound->asObject() : nullptr;
    listenTo(now);
    if (now == nullptr) return;
    mModelPath = containedModelPath(now->typeName()).value_or(std::string());
    completeMaterialMap(*now);
}

void ObjectEntity::listenTo(arch::Object* target) {
    if (target == mListenedObject) return;
    if (mListenedObject != nullptr) mListenedObject->removeListener(this);
    mListenedObject = target;
    if (target != nullptr) target->addListener(this);
}

void ObjectEntity::transformChanged(arch::Object* /*object*/, const math::Transform3<float>& /*transform*/) {
    followPlacement();
}

arch::Object* ObjectEntity::object() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asObject() : nullptr;
}

std::string ObjectEntity::modelPath(const std::string& typeName) {
    std::optional<std::string> path = containedModelPath(typeName);
    if (!path) {
        VMR_LOG_WARNING("ObjectEntity::modelPath: \"%s\" is not a plain model name; no model is read for it",
                        typeName.c_str());
        return std::string();
    }
    return *path;
}

std::optional<std::string> ObjectEntity::containedModelPath(const std::string& typeName) {
    if (!isPlainName(typeName)) return std::nullopt;
    const std::string file = typeName + ".mod";
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    if (locator == nullptr) return std::string(kModelsFolder) + "/" + file;
    const std::string folder = locator->getResourceFolder() + "/" + kModelsFolder;

    // The full check resolves the folder and the file through every link on their way, a
    // system call per folder of both paths, and every object of a house asks it again for
    // one of a few models. A plain name is one component: the file can lead out of the
    // folder only when it is a link itself. So once a file that is no link was found
    // inside a folder (the folder resolves), any other file of that folder that is no link
    // is inside too, and one look at the file itself decides; links, and any file the look
    // cannot tell of, take the full check.
    struct ResolvedFolder {
        std::string path;
        bool resolves = false;
    };
    static ResolvedFolder resolved;
    if (resolved.path != folder) resolved = ResolvedFolder{folder, false};
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder + "/" + file, error);
    const bool plainFile = status.type() != std::filesystem::file_type::symlink &&
                           (!error || status.type() == std::filesystem::file_type::not_found);
    if (plainFile && resolved.resolves) return folder + "/" + file;
    std::optional<std::string> path = platform::containedPath(folder, file);
    if (plainFile && path) resolved.resolves = true;
    return path;
}

void ObjectEntity::setTopViewsVisible(bool visible) {
    if (mTopViewsShown.holds(visible, mMaterialPartsRevision.mutableValue())) return;
    for (SubEntity* part : mTopViewSubEntities) part->setVisible(visible);
    for (SubEntity* part : mBayTopViewSubEntities) part->setVisible(visible);
    if (mBayViewSubEntity != nullptr) mBayViewSubEntity->setVisible(visible);
}

} // namespace core

#include "Core/Entities/ObjectEntity.h"

#include <optional>
#include <string_view>

#include "Architecture/Objects/Object.h"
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

ObjectEntity::ObjectEntity(arch::Object* object, StoreyNode* storeyNode)
    : ElementEntity(object, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    setSceneNode(mNode.get());
    setSelectable(isEditable());
}

ObjectEntity::~ObjectEntity() {
    setSceneNode(nullptr);
}

arch::Object* ObjectEntity::object() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr ? bound->asObject() : nullptr;
}

std::string ObjectEntity::modelPath(const std::string& typeName) {
    const std::string file = typeName + ".mod";
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    std::optional<std::string> path;
    if (isPlainName(typeName)) {
        if (locator == nullptr)
            path = std::string(kModelsFolder) + "/" + file;
        else
            path = platform::containedPath(locator->getResourceFolder() + "/" + kModelsFolder, file);
    }
    if (!path) {
        VMR_LOG_WARNING("ObjectEntity::modelPath: \"%s\" is not a plain model name; no model is read for it",
                        typeName.c_str());
        return std::string();
    }
    return *path;
}

} // namespace core

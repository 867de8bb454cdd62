#include "GUI/Bindings/ImagePaths.h"

#include <optional>

#include "Core/SkinManager.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/ResourceLocator.h"

namespace bindings {

std::string ImagePaths::resolve(const std::string& name) {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    if (locator == nullptr) return {};
    // The names are the program's own, but a category's is built from a catalogue id, which
    // comes from a table: none may reach outside the resources (the skin would take an
    // absolute name as it stands).
    const std::optional<std::string> resource = platform::containedPath(locator->getResourceFolder(), name);
    if (!resource) return {};
    if (platform::FileHelper::exists(*resource)) return *resource;
    core::SkinManager* skin = core::SkinManager::getInstance();
    return skin != nullptr ? skin->getImagePath(name, true) : std::string();
}

} // namespace bindings

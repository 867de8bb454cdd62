// The object entity's materials: the material map as a property, the key matcher, and
// the assignment of a material to every material part when the map changes.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Architecture/Objects/Object.h"
#include "Core/Catalogue/ModelMaterialAliasTable.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/EditorCamera.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/MeshKind.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

// What a part without a material of its own or in the map is drawn with.
constexpr const char* kFallbackMaterial = "beige_006.mat";
// The model whose part names the log lists at every assignment, to follow its slots.
constexpr const char* kTracedModel = "fenetre_004";

std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lowered;
}

// Lower case, and only what follows the last ':' (the prefixes of a model's older exports).
std::string simplified(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    return lowerCase(colon == std::string_view::npos ? text : text.substr(colon + 1));
}

// In the perspective camera's export states, parts are named with "_printable" appended.
bool namesPrintableParts(std::int32_t state) {
    return state == 3 || state == 11;
}

std::int32_t perspectiveCameraState() {
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->getPerspectiveCameraState() : 0;
}

} // namespace

std::optional<std::string> ObjectEntity::findMaterialKey(const MaterialMap& map, const std::string& name) {
    // The usual case, a key of the name itself, without making any lowered text.
    if (map.count(name) != 0) return name;
    const std::string lowered = lowerCase(name);
    const std::string simple = simplified(name);
    for (int pass = 2; pass <= 4; ++pass) {
        const std::string* found = nullptr;
        int matches = 0;
        for (const auto& entry : map) {
            const std::string& key = entry.first;
            bool match = false;
            if (pass == 2) {
                match = lowerCase(key) == lowered;
            } else {
                const std::string simpleKey = simplified(key);
                match = pass == 3 ? simpleKey == simple
                                  : simpleKey.find(simple) != std::string::npos ||
                                        simple.find(simpleKey) != std::string::npos;
            }
            if (!match) continue;
            found = &key;
            if (++matches > 1) break;
        }
        // Two keys are as good as none: the next pass is asked.
        if (matches == 1) return *found;
    }
    return std::nullopt;
}

ObjectEntity::MaterialMap ObjectEntity::materialNamesBindingFunction() {
    // Read for the dependency: parts are named otherwise in the export states.
    perspectiveCameraState();
    arch::Object* bound = object();
    return bound != nullptr ? bound->materials() : MaterialMap{};
}

void ObjectEntity::onMaterialNamesChanged() {
    arch::Object* bound = object();
    if (bound == nullptr) return;
    const MaterialMap& map = materialNamesBinding.cachedValue();
    const std::string& typeName = bound->typeName();
    if (typeName == kTracedModel)
        for (const SubEntity* part : mMaterialSubEntities)
            VMR_LOG_INFO("subEntityName %s", part->name().c_str());
    const bool printable = namesPrintableParts(perspectiveCameraState());
    for (SubEntity* part : mMaterialSubEntities) assignMaterial(*part, map, typeName, printable);
    // The highlight is applied again to the new materials.
    renderingStateDirtyBinding.setDirty();
}

void ObjectEntity::assignMaterial(SubEntity& part, const MaterialMap& map, const std::string& typeName,
                                  bool printableNames) {
    const std::string name =
        printableNames ? utilities::StringHelper::trim(part.name(), "_printable") : part.name();
    // Plan symbols and the "i_" parts keep what the model gave them.
    if (engine3D::meshKindFromName(name) != engine3D::kMeshKindSolid) return;

    const std::optional<std::string> key = ModelMaterialAliasTable::instance().resolveSlot(
        typeName, name, [&map](const std::string& partName) { return findMaterialKey(map, partName); });
    const auto entry = key ? map.find(*key) : map.end();
    engine3D::MaterialManager& materials = engine3D::MaterialManager::instance();
    const MaterialPtr material = part.material();
    if (entry != map.end() && !entry->second.empty()) {
        // The name comes from a stored project: the manager refuses one that is not a plain
        // file name, and the part then keeps the model's material below.
        materials.getMaterial(entry->second + ".mat", material);
        if (material->getName().empty())
            VMR_LOG_INFO("Can't load material \"%s\" of sub entity \"%s\"", entry->second.c_str(),
                         part.name().c_str());
    } else {
        material->reset();
    }
    if (!material->getName().empty()) return;
    if (const MaterialPtr& own = part.alternateMaterial())
        material->copyFrom(*own);
    else
        materials.getMaterial(kFallbackMaterial, material);
}

} // namespace core

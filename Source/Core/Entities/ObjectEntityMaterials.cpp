// The object entity's materials: the material map as a property, the key matcher, and
// the assignment of a material to every material part when the map changes.
//
// A map change usually changes one part's material (the user dressed one cushion): every
// part keeps a record of what it was given, and only the parts whose record no longer
// holds are filled again, so that a house of many objects does not walk every part's
// material at each change.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Core/Catalogue/ModelMaterialAliasTable.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialFiles.h"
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

// The part's name as the map and the model's rules know it.
std::string nameInMap(const SubEntity& part, bool printableNames) {
    return printableNames ? utilities::StringHelper::trim(part.name(), "_printable") : part.name();
}

// The material a fill with `value` copies into the part as things stand: the manager's
// cached prototype of the value, or for no value the model's own material, else the
// fallback's prototype. Null when the manager holds no prototype it would copy for sure
// (not read yet, read from a project's package, not a plain name, not loadable): such a
// part is always filled again, as is one whose prototype was replaced, so that a material
// read again (a project reopened, a material imported anew) never leaves a part with the
// old one.
std::shared_ptr<engine3D::Material> sourceOf(const SubEntity& part, const std::string& value) {
    engine3D::MaterialManager& materials = engine3D::MaterialManager::instance();
    if (!value.empty()) {
        if (!engine3D::MaterialFiles::isPlainFileName(value)) return nullptr;
        // The manager's key of the file name `value` + ".mat" is the value itself.
        return materials.findMaterial(value);
    }
    if (const SubEntity::MaterialPtr& own = part.alternateMaterial()) return own;
    static const std::string kFallbackKey = engine3D::MaterialFiles::cacheKey(kFallbackMaterial);
    return materials.findMaterial(kFallbackKey);
}

// The map's keys in one text, each as its length in four bytes then its characters: one
// block to keep and compare per entity.
void appendKey(std::string& keys, const std::string& key) {
    const auto length = static_cast<std::uint32_t>(key.size());
    keys.append(reinterpret_cast<const char*>(&length), sizeof length);
    keys.append(key);
}

bool sameKeys(const ObjectEntity::MaterialMap& map, const std::string& keys) {
    std::size_t at = 0;
    for (const auto& entry : map) {
        const std::string& key = entry.first;
        std::uint32_t length = 0;
        if (keys.size() - at < sizeof length) return false;
        std::memcpy(&length, keys.data() + at, sizeof length);
        at += sizeof length;
        if (length != key.size() || keys.compare(at, length, key) != 0) return false;
        at += length;
    }
    return at == keys.size();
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

// The map is only read here, for the dependency: a copy of it made, compared and destroyed
// at each change cost more than the filling of the one part a change usually moves.
std::uint32_t ObjectEntity::materialNamesDirtyBindingFunction() {
    // Read for the dependency: parts are named otherwise in the export states.
    EditorCamera::currentPerspectiveState();
    if (arch::Object* bound = object()) bound->materials();
    return materialNamesDirtyBinding.nextCount();
}

const ObjectEntity::MaterialMap& ObjectEntity::materialNames() {
    static const MaterialMap kNone;
    materialNamesDirtyBinding.get();
    arch::Object* bound = object();
    return bound != nullptr ? bound->materials() : kNone;
}

void ObjectEntity::onMaterialNamesChanged() {
    arch::Object* bound = object();
    if (bound == nullptr) return;
    // Read in place: the change member records no read.
    const MaterialMap& map = bound->materials();
    const std::string& typeName = bound->typeName();
    if (typeName == kTracedModel)
        for (const SubEntity* part : mMaterialSubEntities)
            VMR_LOG_INFO("subEntityName %s", part->name().c_str());
    const bool printable = namesPrintableParts(EditorCamera::currentPerspectiveState());

    // Which key each part takes depends on the map's keys, the model and the naming only:
    // it is resolved again when one of them changed.
    const bool fresh = mAssignedMaterials.size() != mMaterialSubEntities.size();
    if (fresh) mAssignedMaterials.assign(mMaterialSubEntities.size(), AssignedMaterial{});
    if (fresh || typeName != mResolvedTypeName || printable != mResolvedPrintable ||
        !sameKeys(map, mResolvedKeys)) {
        for (std::size_t i = 0; i < mMaterialSubEntities.size(); ++i) {
            AssignedMaterial& record = mAssignedMaterials[i];
            const std::string name = nameInMap(*mMaterialSubEntities[i], printable);
            // Plan symbols and the "i_" parts keep what the model gave them.
            record.solid = engine3D::meshKindFromName(name) == engine3D::kMeshKindSolid;
            record.key = -1;
            if (!record.solid) continue;
            const std::optional<std::string> key = ModelMaterialAliasTable::instance().resolveSlot(
                typeName, name, [&map](const std::string& slot) { return findMaterialKey(map, slot); });
            const auto entry = key ? map.find(*key) : map.end();
            if (entry != map.end()) record.key = std::distance(map.begin(), entry);
        }
        mResolvedKeys.clear();
        for (const auto& entry : map) appendKey(mResolvedKeys, entry.first);
        mResolvedTypeName = typeName;
        mResolvedPrintable = printable;
    }
    // The values by the position of their key, so that a part finds its value without
    // comparing names; in one list kept between changes (from its end on, should a fill
    // ever lead to another entity's change), which a change then does not make and free.
    thread_local std::vector<const std::string*> values;
    const std::size_t first = values.size();
    for (const auto& entry : map) values.push_back(&entry.second);
    static const std::string kNoValue;
    for (std::size_t i = 0; i < mMaterialSubEntities.size(); ++i) {
        const AssignedMaterial& record = mAssignedMaterials[i];
        if (!record.solid) continue;
        const std::string& value =
            record.key >= 0 ? *values[first + static_cast<std::size_t>(record.key)] : kNoValue;
        if (!assignMaterial(i, value)) continue;
        // A fill resets the highlight: the part takes the one the others have.
        engine3D::Material& material = *mMaterialSubEntities[i]->material();
        material.setFilter(mMaterialsHighlighted ? engine3D::Material::eFilterHighlight
                                                 : engine3D::Material::eFilterNone);
        material.setHighlightColor(mMaterialsHighlightColor);
    }
    values.resize(first);
}

bool ObjectEntity::assignMaterial(std::size_t index, const std::string& value) {
    AssignedMaterial& record = mAssignedMaterials[index];
    // The fill would copy the same material as last time into the part's material, which
    // is its own for its whole life and filled only here: nothing to do. (Two values that
    // lead to one material fill alike.) The model's own material is made with the part and
    // never replaced, so a part that took it needs no look at the part again.
    if (record.source != nullptr) {
        if (value.empty() && record.fromOwn) return false;
        if (sourceOf(*mMaterialSubEntities[index], value).get() == record.source.get()) return false;
    }
    SubEntity& part = *mMaterialSubEntities[index];

    engine3D::MaterialManager& materials = engine3D::MaterialManager::instance();
    const MaterialPtr material = part.material();
    if (!value.empty()) {
        // The name comes from a stored project: the manager refuses one that is not a plain
        // file name, and the part then keeps the model's material below.
        materials.getMaterial(value + ".mat", material);
        if (material->getName().empty())
            VMR_LOG_INFO("Can't load material \"%s\" of sub entity \"%s\"", value.c_str(),
                         part.name().c_str());
    } else {
        material->reset();
    }
    if (material->getName().empty()) {
        if (const MaterialPtr& own = part.alternateMaterial())
            material->copyFrom(*own);
        else
            materials.getMaterial(kFallbackMaterial, material);
    }
    record.source = sourceOf(part, value);
    record.fromOwn = value.empty() && part.alternateMaterial() != nullptr;
    return true;
}

} // namespace core

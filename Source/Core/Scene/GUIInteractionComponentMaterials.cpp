// The interaction component's material drags: the dragged catalogue material is loaded
// once as a shared engine material (plain, with the record's overlay colour, with the
// application's overlay colour, or imported), previewed on the sub-entity under the
// finger through the entity drop protocol and applied by the drop. A coloured or imported
// material has its files copied into the open project's package, so that the project
// keeps them wherever it goes.
//
// Names from outside data (a texture's file name, a catalogue id) become package entries
// or paths only as one plain file-name component; a texture is copied only from the
// imported-textures folder (a material picked in a downloaded project may name any file).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/DayTimeHost.h"
#include "Core/Services/EditorHost.h"
#include "Core/Services/EditorProjects.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/MeshKind.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

// Every material applied by a drop counts for these.
const char* const kMaterialTrophies[] = {
    "artiste_experimente", "artiste_operationnelle", "decorateur_doue",
    "designer_debutant",   "designer_implique",      "doigt_en_or",
};

// Shipped catalogue textures stay out of the package.
constexpr const char* kShippedTextures = "Database/Textures/";
// Brings a colour channel from the 0 to 255 range down to 0 to 1 before it goes to
// setOverlayColor; 51 becomes 0.2.
constexpr float kColourScale = 1.0f / 255.0f;

// Chosen once per drag in materialDragEntered, it settles the material's name, its overlay colour
// and its entry in the package. eOther takes what the first three refuse, such as an imported
// record dragged as "Material".
enum class Variant { ePlain, eColoured, eApplicationOverlay, eOther };

// Drops the fraction, then clamps to 0..255, so that "%02x" prints exactly two digits per channel:
// 254.9 gives 254, -3 gives 0 and 300 gives 255.
int channel(float value) {
    const int whole = static_cast<int>(value);
    return whole < 0 ? 0 : (whole > 255 ? 255 : whole);
}

// Builds the part of the name that tells one tint of a material from another. Colour (255, 128, 0)
// with pictures 3 and 12 gives "_ovcolff8000colpic03contpic12".
std::string overlaySuffix(const math::Vector3<float>& colour, int colourPicture, int contrastPicture) {
    // The fixed words and the six hex digits take 25 characters and two ints at most 11 each, 47
    // in all, so the text fits with its terminator.
    char text[64];
    std::snprintf(text, sizeof(text), "_ovcol%02x%02x%02xcolpic%02dcontpic%02d", channel(colour.x),
                  channel(colour.y), channel(colour.z), colourPicture, contrastPicture);
    return text;
}

// True when `name` is one plain file-name component.
bool isPlainName(const std::string& name) {
    // Both separators are refused on every platform, since the name may come from a project made
    // on another one.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    const std::optional<std::string> joined = platform::containedPath("package", name);
    return joined.has_value() && *joined == "package/" + name;
}

// Whether `path` names a file inside `folder`, both taken canonically.
bool liesInside(const std::string& path, const std::string& folder) {
    // An empty folder has no components to compare, so the walk below would find nothing to object
    // to.
    if (path.empty() || folder.empty()) return false;
    std::error_code error;
    // weakly_canonical resolves links and ".." in the part of the path that exists, so the
    // comparison is between real places rather than spellings. It does not require the file to
    // exist, and errors come back in the code instead of being thrown.
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    auto fileIt = file.begin();
    // Compared component by component, because a string prefix would mislead: "/a/tex2/x.png"
    // begins with "/a/tex" but does not lie inside it.
    for (auto rootIt = root.begin(); rootIt != root.end(); ++rootIt, ++fileIt) {
        if (rootIt->empty()) continue;
        if (fileIt == file.end() || *fileIt != *rootIt) return false;
    }
    // Something must be left after the folder's own components, so the folder itself does not
    // count as lying inside itself.
    return fileIt != file.end();
}

// Handles the texture in slot 0 only. A refusal or a failure is logged and not returned, so the
// caller goes on to write the material either way.
void copyTexture(const engine3D::Material& material, const std::string& package,
                 const std::string& importedTextures) {
    const std::shared_ptr<engine3D::Texture>& texture = material.getTexture(0);
    if (texture == nullptr) return;
    const std::string& path = texture->getPath();
    // The shipped folder is looked for anywhere in the path, so an absolute path that runs through
    // it counts as well.
    if (path.empty() || path.find(kShippedTextures) != std::string::npos) return;
    if (!liesInside(path, importedTextures)) {
        VMR_LOG_WARNING("Texture '%s' lies outside the imported textures: not copied", path.c_str());
        return;
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the name. A backslash stays in the name and is refused by the next test.
    const std::string fileName = path.substr(path.find_last_of('/') + 1);
    if (!isPlainName(fileName)) {
        VMR_LOG_WARNING("Texture name '%s' is not a plain file name: not copied", fileName.c_str());
        return;
    }
    std::string bytes;
    // The archive is written only once the texture has been read; a failure of either step ends in
    // the same log line.
    if (!platform::FileHelper::loadFile(path, bytes) ||
        !platform::FileHelper::writeFileInArchive(package, "Textures/" + fileName, bytes, true, true))
        VMR_LOG_ERROR("Error copying imported texture to project");
}

} // namespace

// ---- Drag entered ----

void GUIInteractionComponent::materialDragEntered(engine3D::GUIDragAndDropEvent& event) {
    // The cast checks nothing: whoever routes an event here must have put a MaterialInformation,
    // or null, in its data.
    const auto* record = static_cast<const MaterialInformation*>(event.data);
    EditorHost* editor = EditorHost::getInstance();
    if (record == nullptr) return;
    // The id names the material's file and its package entry.
    if (!isPlainName(record->id)) {
        VMR_LOG_WARNING("Material id '%s' is not a plain file name: not loaded", record->id.c_str());
        // dragMaterial is left as it was. Drop and exit clear its name, so after an earlier drag
        // the moves and the drop find it empty and apply nothing.
        return;
    }
    const bool exact = event.type == "Material";
    const bool coloured = record->isColored();
    // Without an editor each channel is -1, which scaling turns into about -0.004: still negative,
    // and so distinct from black.
    const math::Vector3<float> application =
        editor != nullptr ? editor->overlayColor() : math::Vector3<float>{-1.0f, -1.0f, -1.0f};
    const int colourPicture = static_cast<int>(record->overlayColorIndexes.x);
    const int contrastPicture = static_cast<int>(record->overlayColorIndexes.y);

    // The first match wins. "MaterialOverlay" reaches its branch whether or not the record is
    // imported or coloured, while an imported record dragged as "Material" matches none and stays
    // eOther.
    Variant variant = Variant::eOther;
    if (!record->imported && exact && !coloured)
        variant = Variant::ePlain;
    else if (!record->imported && exact)
        variant = Variant::eColoured;
    else if (event.type == "MaterialOverlay")
        variant = Variant::eApplicationOverlay;

    std::string name;
    std::string suffix;
    switch (variant) {
    case Variant::ePlain:
        name = record->getMaterialFileName();
        break;
    case Variant::eColoured:
        suffix = overlaySuffix(record->overlayColor, colourPicture, contrastPicture);
        // The suffix gives each tint a material name of its own, so that two tints of one record
        // do not share a material in the manager.
        name = record->id + suffix;
        break;
    case Variant::eApplicationOverlay:
        suffix = overlaySuffix(record->overlayColor, editor != nullptr ? editor->overlayColorPicture() : 0,
                               editor != nullptr ? editor->overlayContrastPicture() : 0);
        name = record->id + suffix;
        break;
    case Variant::eOther:
        if (coloured) suffix = overlaySuffix(record->overlayColor, colourPicture, contrastPicture);
        name = coloured ? record->id + suffix : record->getMaterialFileName();
        break;
    }
    engine3D::MaterialManager& materials = engine3D::MaterialManager::instance();
    // From here on the name of dragMaterial is the state of the drag: an empty one means that
    // nothing was loaded, and the move, drop and exit handlers test for it.
    materials.getMaterial(name, dragMaterial);
    if (variant == Variant::eOther && coloured)
        dragMaterial->setOverlayColor(record->overlayColor * kColourScale);
    const bool tinted = variant == Variant::eColoured || variant == Variant::eApplicationOverlay;
    if (tinted) dragMaterial->setOverlayColor(application * kColourScale);
    // A plain material needs no copy in the package, and one that did not load has nothing to
    // copy.
    if (variant == Variant::ePlain || dragMaterial->getName().empty()) return;

    EditorProjects* projects = EditorProjects::getInstance();
    const std::string package = projects != nullptr ? projects->currentProjectPath() : std::string();
    // With no project open only the copying is skipped; the material is loaded, so the drag itself
    // goes on.
    if (package.empty()) return;
    copyTexture(*dragMaterial, package, projects->importedTexturesPath());

    // For an id "oak", the application's overlay is stored as "oak_ovcol...", beside any "oak"
    // entry, while the other variants are stored as plain "oak".
    const std::string entryName = variant == Variant::eApplicationOverlay ? record->id + suffix : record->id;
    if (!isPlainName(entryName + ".mat")) {
        VMR_LOG_WARNING("Material name '%s' is not a plain file name: not copied", entryName.c_str());
        return;
    }
    // Any overlay colour is set before this point, so toProto works on the material already
    // coloured.
    proto::engine3D::Material message;
    dragMaterial->toProto(message);
    std::string bytes;
    if (!message.SerializeToString(&bytes) ||
        !platform::FileHelper::writeFileInArchive(package, "Materials/" + entryName + ".mat", bytes, true,
                                                  true))
        VMR_LOG_ERROR("Error copying imported material to project");
    // Only the two tinted variants go on to look for the user's own material file.
    if (!tinted) return;

    // The user's own material file of that id, when there is one, is the one the package
    // keeps.
    const std::optional<std::string> imported =
        platform::containedPath(projects->importedMaterialsPath(), record->id + ".mat");
    std::string file;
    std::error_code error;
    // A missing or unreadable file ends the chain silently; only a failed write is logged. For
    // eColoured the entry is the same one written above, so this write has to come second. The
    // error code keeps is_regular_file from throwing.
    if (imported && std::filesystem::is_regular_file(*imported, error) &&
        platform::FileHelper::loadFile(*imported, file) &&
        !platform::FileHelper::writeFileInArchive(package, "Materials/" + record->id + ".mat", file, true,
                                                  true))
        VMR_LOG_ERROR("Error");
    if (std::shared_ptr<engine3D::Material> cached = materials.findMaterial(dragMaterial->getName()))
        cached->setOverlayColor((variant == Variant::eColoured ? record->overlayColor : application) *
                                kColourScale);
}

// ---- Drag moved ----

void GUIInteractionComponent::materialDragMoved(engine3D::GUIDragAndDropEvent& event) {
    SceneManager* scene = SceneManager::instance();
    if (scene == nullptr) return;
    // Boolean cut volumes take no material: what lies behind them is the target.
    SubEntity* found = scene->pick(
        event.position.x, event.position.y,
        [](SubEntity* candidate) {
            // True marks a candidate that pick should pass over. The mesh kind is read from the
            // sub-entity's name alone.
            return candidate != nullptr &&
                   engine3D::isBooleanMeshKind(engine3D::meshKindFromName(candidate->name()));
        },
        &materialHitPoint);
    if (found != nullptr) VMR_LOG_INFO("GUIInteractionComponent::dragMoved %s", found->name().c_str());
    const bool named = !dragMaterial->getName().empty();
    // The finger is still on the current target, so it gets a plain move, without being asked
    // again whether it accepts the drop.
    if (found != nullptr && found == materialTarget) {
        if (named) materialTarget->owner()->dragMoved(materialTarget, materialHitPoint, dragMaterial, false);
        return;
    }
    if (found == nullptr && materialTarget == nullptr) return;
    // The old target hears of the exit before materialTarget can be replaced below; afterwards
    // nothing here would remember it.
    if (materialTarget != nullptr && named)
        materialTarget->owner()->dragExited(materialTarget, materialHitPoint, dragMaterial, false);
    // Only a sub-entity that accepts the drop becomes the target, so materialDropped need not ask
    // again.
    if (found != nullptr && found->owner()->acceptsDrop(found, materialHitPoint, dragMaterial, false))
        materialTarget = found;
    // Still null when there was no target before and the sub-entity under the finger refused the
    // material.
    if (materialTarget == nullptr) return;
    if (named) materialTarget->owner()->dragEntered(materialTarget, materialHitPoint, dragMaterial, false);
}

// ---- Drop and exit ----

void GUIInteractionComponent::materialDropped(engine3D::GUIDragAndDropEvent& event) {
    if (materialTarget != nullptr) {
        // A material that did not load was applied to nothing: it counts for nothing.
        const bool applied = !dragMaterial->getName().empty();
        // The entity receives the material while it still has its name; the name is cleared at the
        // very end.
        if (applied) materialTarget->owner()->dropped(materialTarget, materialHitPoint, dragMaterial, false);
        materialTarget = nullptr;
        if (applied) {
            // Each name in the list is counted once per applied drop.
            if (DayTimeHost* trophies = DayTimeHost::getInstance())
                for (const char* trophy : kMaterialTrophies) trophies->incrementTrophyIfEnabled(trophy);
            EditorProjects* projects = EditorProjects::getInstance();
            EditorHost* editor = EditorHost::getInstance();
            if (projects != nullptr && projects->isTutorialProject() && editor != nullptr)
                editor->notifyMaterialDropped();
            const auto* record = static_cast<const MaterialInformation*>(event.data);
            platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
            if (record != nullptr && facade != nullptr)
                facade->analyticsLogEvent("Material_Drop",
                                          {{"id", record->id}, {"categoryId", record->categoryId}}, false);
        }
    }
    // Cleared with or without a target, so that a later drag whose record is refused finds no
    // material left over from this one.
    dragMaterial->setName(std::string());
}

// Ends the drag without applying anything. The target hears of the exit only if a material was
// loaded and it still accepts the drop, but it is forgotten in every case.
void GUIInteractionComponent::materialDragExited(engine3D::GUIDragAndDropEvent&) {
    if (materialTarget != nullptr) {
        if (!dragMaterial->getName().empty() &&
            materialTarget->owner()->acceptsDrop(materialTarget, materialHitPoint, dragMaterial, false))
            materialTarget->owner()->dragExited(materialTarget, materialHitPoint, dragMaterial, false);
        materialTarget = nullptr;
    }
    dragMaterial->setName(std::string());
}

} // namespace core

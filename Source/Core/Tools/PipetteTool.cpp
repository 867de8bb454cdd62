/*
 * Turns a tap on a surface in the 3D view into a material name, two picker indices and a colour,
 * and passes them to the host. The indices and the colour are parsed from the material's own name,
 * while takeName uses the texture's file name when slot 0 has a texture. Along the way takeName
 * and copyMaterialFile export the texture and the ".mat" file from the project package, both
 * checking the destination with importTarget and writing with writeImported. A failed or refused
 * export leaves the picked values as they are. The switch to the default tool has to come last,
 * because the reset it brings empties the stored values.
 */
#include "Core/Tools/PipetteTool.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Core/Entities/SubEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorHost.h"
#include "Core/Services/EditorProjects.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Texture.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

// Shared by takeName, which cuts the name here, and overlayColour, which starts reading behind it,
// so both agree on where the suffix begins.
constexpr std::string_view kOverlayMark = "_ovcol";
constexpr const char* kCopyFailed = "Cant copy project mat to global mat";

// The two characters after the first `word` of `name` read as a base-10 number: an
// optional sign, then the leading digits (none gives 0). -1 when `word` is missing.
float overlayIndex(std::string_view name, std::string_view word) {
    // With "oak_ovcolff8000colpic03contpic12", "colpic" gives 3 and "contpic" gives 12. A field of
    // "-1" also gives -1, so the result alone does not tell it from a missing word.
    const std::size_t at = name.find(word);
    if (at == std::string_view::npos) return -1.0f;
    // The start is at most the length of the name, so substr cannot throw; a name ending in the
    // word leaves an empty field, which reads as 0.
    const std::string_view field = name.substr(at + word.size()).substr(0, 2);
    std::size_t i = 0;
    bool negative = false;
    // The sign uses up one of the two characters, leaving room for a single digit: "-5" gives -5.
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
    return static_cast<float>(negative ? -value : value);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A group of up to two characters read as hexadecimal: its leading hex digits, 0 when it
// starts with none or is empty (past the end of the name).
float hexGroup(std::string_view group) {
    int value = 0;
    for (char c : group) {
        const int digit = hexDigit(c);
        // Digits read before the first other character still count: "4g" gives 4, "ff" gives 15 *
        // 16 + 15 = 255.
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return static_cast<float>(value);
}

// Red, green and blue from the three two-character groups after the first "_ovcol"; -1
// each when the name has none.
math::Vector3<float> overlayColour(std::string_view name) {
    const std::size_t at = name.find(kOverlayMark);
    if (at == std::string_view::npos) return {-1.0f, -1.0f, -1.0f};
    const std::string_view digits = name.substr(at + kOverlayMark.size());
    auto group = [&](std::size_t index) {
        // substr throws when its start lies beyond the end, so a short name needs this test.
        // "_ovcolff80" gives 255, 128 and, from the empty third group, 0.
        return index * 2 < digits.size() ? digits.substr(index * 2, 2) : std::string_view();
    };
    return {hexGroup(group(0)), hexGroup(group(1)), hexGroup(group(2))};
}

// `folder`/`fileName` when the name is one plain file name that stays inside the folder;
// otherwise nothing, with a WARNING (the name comes from project data).
std::optional<std::string> importTarget(const std::string& folder, const std::string& fileName) {
    // Names the folder itself, its parent or a path through other folders are ruled out before
    // containedPath sees them. A NUL is ruled out as well, since a C path would end there and name
    // a different file.
    const bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                       fileName.find('/') == std::string::npos && fileName.find('\0') == std::string::npos;
    std::optional<std::string> target;
    if (plain) target = platform::containedPath(folder, fileName);
    // One warning covers both refusals, the plain-name test and containedPath.
    if (!target)
        VMR_LOG_WARNING("PipetteTool::tapped: refused to copy '%s' into %s", fileName.c_str(),
                        folder.c_str());
    return target;
}

void makeFolder(const std::string& folder) {
    if (!platform::FileHelper::exists(folder)) platform::FileHelper::mkPath(folder);
}

// Writes `bytes` to `path` in place of any file there; the ERROR line when it fails.
void writeImported(const std::string& path, const std::string& bytes) {
    // The failure is logged and not returned, so the callers carry on with the pick.
    if (!platform::AtomicFileWriter::write(path, bytes, 0644)) VMR_LOG_ERROR("%s", kCopyFailed);
}

bool isShippedResource(const std::string& path) {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    // Without a locator the texture counts as not shipped, and takeName goes on to look in the
    // package.
    return locator != nullptr && platform::FileHelper::exists(locator->getPath(path, false));
}

std::string currentPackage() {
    EditorProjects* projects = EditorProjects::getInstance();
    return projects != nullptr ? projects->currentProjectPath() : std::string();
}

} // namespace

PipetteTool::PipetteTool() = default;

void PipetteTool::reset() {
    // Cleared before the host is told, so a listener that reads the getters during a notification
    // already finds the empty values. Without a host they are cleared silently.
    mLastPickedMaterial.clear();
    mLastPickedOverlayColor = {-1.0f, -1.0f};
    mLastPickedOverlayColorIOS = {-1.0f, -1.0f, -1.0f};
    if (EditorHost* host = EditorHost::getInstance()) {
        host->lastPickedMaterialChanged(mLastPickedMaterial);
        host->lastPickedOverlayColorChanged(mLastPickedOverlayColor);
        host->lastPickedOverlayColorIOSChanged(mLastPickedOverlayColorIOS);
    }
}

bool PipetteTool::tapped(engine3D::GUIGestureEvent* event) {
    EditorHost* host = EditorHost::getInstance();
    if (host == nullptr || event == nullptr || host->editionMode() != arch::eEditionMode3D) return false;
    const std::uint32_t buttons = engine3D::GUILocatedEvent::getButtons(event);
    // A mask of 0 passes, and so does 3, which contains bit 0; a mask of 2 is declined.
    if (buttons != 0 && (buttons & 1u) == 0) return false;

    SceneManager* scene = SceneManager::instance();
    math::Vector3<float> point{0.0f, 0.0f, 0.0f};
    SubEntity* picked =
        scene != nullptr ? scene->pickSubEntity(event->position.x, event->position.y, &point) : nullptr;
    // The tap is used up, but the last pick stays as it was and the pipette remains the current
    // tool, so the user can tap again.
    if (picked == nullptr) return true;
    const SubEntity::MaterialPtr material = picked->material();
    if (!material) return true;

    const std::string name = takeName(*material);
    const std::string& fullName = material->getName();
    // Read from the material's name even when takeName returned a texture's name, because the
    // suffix is looked for only there.
    mLastPickedOverlayColor = {overlayIndex(fullName, "colpic"), overlayIndex(fullName, "contpic")};
    mLastPickedOverlayColorIOS = overlayColour(fullName);
    // Runs before the host is told, so the file copies have been attempted by the time listeners
    // learn the name.
    copyMaterialFile(name);

    host->lastPickedOverlayColorChanged(mLastPickedOverlayColor);
    host->lastPickedOverlayColorIOSChanged(mLastPickedOverlayColorIOS);
    // The two colour values are sent on each pick, the name only when it differs from the stored
    // one.
    if (name != mLastPickedMaterial) {
        mLastPickedMaterial = name;
        host->lastPickedMaterialChanged(mLastPickedMaterial);
    }
    host->switchToDefaultTool();
    return true;
}

std::string PipetteTool::takeName(const engine3D::Material& material) {
    if (!material.hasTexture(0)) {
        const std::string& full = material.getName();
        // Without the mark, find returns npos and substr keeps the whole name;
        // "oak_ovcolff8000colpic03contpic12" becomes "oak".
        return full.substr(0, full.find(kOverlayMark));
    }
    const std::string path = material.getTexture(0)->getPath();
    const std::string name = utilities::StringHelper::getFileNameWithoutExtensions(path);
    if (isShippedResource(path)) return name;

    // The texture exists only in the project's package: copied once, kept while there.
    EditorProjects* projects = EditorProjects::getInstance();
    // From here on each way out returns the same name; only the copying is given up.
    if (projects == nullptr) return name;
    const std::string folder = projects->importedTexturesPath();
    makeFolder(folder);
    const std::string fileName = utilities::StringHelper::getFileName(path);
    const std::optional<std::string> target = importTarget(folder, fileName);
    // An existing file is left untouched, so a texture of the same file name from another package
    // does not replace it.
    if (!target || platform::FileHelper::exists(*target)) return name;
    std::string bytes;
    if (platform::FileHelper::readFileFromArchive(currentPackage(), "Textures/" + fileName, bytes, false))
        writeImported(*target, bytes);
    return name;
}

void PipetteTool::copyMaterialFile(const std::string& name) {
    EditorProjects* projects = EditorProjects::getInstance();
    if (projects == nullptr) return;
    const std::string folder = projects->importedMaterialsPath();
    makeFolder(folder);
    const std::string package = currentPackage();
    const std::string fileName = name + ".mat";
    // Tested before importTarget, so a material without a file in the package ends here without a
    // warning.
    if (!platform::FileHelper::fileExistInArchive(package, "Materials/" + fileName)) return;
    // Unlike the texture, the material file is not checked for an existing copy: each pick that
    // finds it in the package writes it again.
    const std::optional<std::string> target = importTarget(folder, fileName);
    if (!target) return;
    std::string bytes;
    if (platform::FileHelper::readFileFromArchive(package, "Materials/" + fileName, bytes, false))
        writeImported(*target, bytes);
}

} // namespace core

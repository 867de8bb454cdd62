// The material file of an export prepared for the model service: texture aliases, alpha
// maps, and the reduction of large exports to 83 materials and a few flat colours.
#include <algorithm>
#include <array>
#include <utility>

#include "Core/Export/CLocaleNumbers.h"
#include "Core/Export/SketchFabUploader.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace utilities {

namespace {

constexpr const char* kGroupTextureAlpha = "Texture Alpha";
constexpr const char* kGroupWalls = "Walls";
constexpr const char* kGroupRooms = "Rooms";
constexpr const char* kGroupTexture = "Texture";
constexpr const char* kGroupColor = "Color";
// The order in which a reduction keeps materials: alpha textures first, plain colours last.
constexpr std::array<const char*, 5> kGroupOrder{kGroupTextureAlpha, kGroupWalls, kGroupRooms, kGroupTexture,
                                                 kGroupColor};

constexpr std::string_view kDiffuseKeyword = "map_Kd";
constexpr std::string_view kAmbientKeyword = "map_Ka";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string removeAll(std::string_view text, std::string_view token) {
    return StringHelper::replaceAll(text, token, "");
}

// The lines of a file and what separates them: "\n", or "\r" when "\n" gives at most one
// line. Every piece is kept (the last one too, empty after a final separator), so joining
// them with the separator gives the text back byte for byte.
struct Lines {
    std::vector<std::string_view> pieces;
    char separator = '\n';
};

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

Lines splitLines(std::string_view text) {
    Lines lines{splitAt(text, '\n'), '\n'};
    if (lines.pieces.size() <= 1) lines = {splitAt(text, '\r'), '\r'};
    return lines;
}

// "map_Kd " or "map_Ka " for a texture line, empty for any other line.
std::string textureKeyword(std::string_view line) {
    if (startsWith(line, kDiffuseKeyword)) return std::string(kDiffuseKeyword) + " ";
    if (startsWith(line, kAmbientKeyword)) return std::string(kAmbientKeyword) + " ";
    return {};
}

bool hasPngExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot + 1) == "png";
}

// Export files are replaced whole, so that a failed write leaves the previous file.
bool replaceFile(const std::string& path, const std::string& text) {
    return platform::AtomicFileWriter::write(path, text);
}

} // namespace

void SketchFabUploader::processMaterials() {
    exportTextures.clear();
    std::string text;
    if (!platform::FileHelper::loadFile(mtlPath, text)) {
        VMR_LOG_INFO("Error opening '%s' for Sketchfab", mtlPath.c_str());
        return;
    }
    const ParsedMaterials parsed = parseMaterials(text);
    exportTextures = parsed.textures;

    if (parsed.materials.size() <= kMaxUnreducedMaterials)
        rewriteTextureLines(parsed);
    else
        reduceMaterials(parsed);
}

SketchFabUploader::ParsedMaterials SketchFabUploader::parseMaterials(std::string_view text) const {
    ParsedMaterials parsed;
    MaterialInfo current;
    bool open = false;

    const auto isAlphaTexture = [this](const std::string& texture) {
        const auto known = textureHasAlpha.find(texture);
        return known != textureHasAlpha.end() ? known->second : hasPngExtension(texture);
    };
    const auto store = [&] {
        const std::string& texture = current.texture;
        const auto known = textureHasAlpha.find(texture);
        const char* group = nullptr;
        if (!texture.empty() && known != textureHasAlpha.end() && known->second)
            group = kGroupTextureAlpha;
        else if (current.name.find("_Wall_Entity_Material") != std::string::npos)
            group = kGroupWalls;
        else if (current.name.find("_Room_Entity_Material") != std::string::npos)
            group = kGroupRooms;
        else if (!texture.empty()) {
            std::vector<std::string>& sharing = parsed.materialsByTexture[texture];
            if (sharing.empty()) parsed.groups[kGroupTexture].push_back(current.name);
            sharing.push_back(current.name);
        } else
            group = kGroupColor;
        if (group) parsed.groups[group].push_back(current.name);
        if (!texture.empty()) parsed.textures.insert(texture);
        parsed.materials[current.name] = std::move(current);
        current = MaterialInfo();
        open = false;
    };

    for (std::string_view line : splitLines(text).pieces) {
        if (startsWith(line, "newmtl")) {
            // Inside an unfinished block this only renames it.
            current.name = removeAll(line, "newmtl ");
            open = true;
        }
        if (!open) continue;

        std::string kept(line);
        if (startsWith(line, "Kd ")) {
            const std::vector<std::string> values = StringHelper::split(removeAll(line, "Kd "), " ");
            if (values.size() == 3)
                current.color = {truncateToInt32(readDoubleLikeAtof(values[0]) * 255.0),
                                 truncateToInt32(readDoubleLikeAtof(values[1]) * 255.0),
                                 truncateToInt32(readDoubleLikeAtof(values[2]) * 255.0), 255};
        } else if (const std::string keyword = textureKeyword(line); !keyword.empty()) {
            std::string texture = removeAll(line, keyword);
            if (const auto alias = textureAliases.find(texture); alias != textureAliases.end()) {
                parsed.aliasedTextures[texture] = alias->second;
                texture = alias->second;
                // The line's own name, and nothing else: a longer name that merely
                // contains it (darkoak.jpg beside oak.jpg) is another texture.
                kept = keyword + texture;
            }
            if (isAlphaTexture(texture)) {
                current.text += "map_d " + texture + "\n";
                parsed.alphaTextureLines[kept] = kept + "\nmap_d " + texture + "\n";
            }
            current.texture = std::move(texture);
        } else if (startsWith(line, "d ")) {
            current.opacity = static_cast<float>(readDoubleLikeAtof(removeAll(line, "d ")));
        } else if (line.empty()) {
            store();
            continue;
        }
        current.text += kept;
        current.text += '\n';
    }
    // A last block with no empty line after it is a material like the others: dropping it
    // would leave "usemtl" lines naming a material that a reduced file does not define.
    if (open) store();
    return parsed;
}

void SketchFabUploader::rewriteTextureLines(const ParsedMaterials& parsed) {
    if (parsed.aliasedTextures.empty() && parsed.alphaTextureLines.empty()) return;

    std::string text;
    if (!platform::FileHelper::loadFile(mtlPath, text)) {
        VMR_LOG_ERROR("Cant load file %s", mtlPath.c_str());
        return;
    }
    // Texture lines are matched whole: a name is replaced only where it is the line's
    // texture, never inside another name or another line.
    const Lines lines = splitLines(text);
    std::string rewritten;
    rewritten.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < lines.pieces.size(); ++i) {
        if (i > 0) rewritten += lines.separator;
        const std::string_view line = lines.pieces[i];
        const std::string keyword = textureKeyword(line);
        if (keyword.empty()) {
            rewritten += line;
            continue;
        }
        std::string textureLine(line);
        if (const auto alias = parsed.aliasedTextures.find(removeAll(line, keyword));
            alias != parsed.aliasedTextures.end())
            textureLine = keyword + alias->second;
        if (const auto alpha = parsed.alphaTextureLines.find(textureLine);
            alpha != parsed.alphaTextureLines.end())
            textureLine = alpha->second;
        rewritten += textureLine;
    }
    if (!replaceFile(mtlPath, rewritten)) VMR_LOG_ERROR("Cant save file %s", mtlPath.c_str());
}

void SketchFabUploader::keepOrDropMaterials(const std::vector<std::string>& group,
                                            const ParsedMaterials& parsed,
                                            const std::map<std::string, std::string>& mergedInto,
                                            int32_t& keptCount, std::string& newText,
                                            std::set<std::string>& retained, std::set<std::string>& dropped) {
    for (const std::string& name : group) {
        // A merged material is written as its texture's first material; a name listed twice
        // (a block repeated in the file) is decided once.
        if (mergedInto.count(name) || retained.count(name) || dropped.count(name)) continue;
        const auto material = parsed.materials.find(name);
        if (material == parsed.materials.end()) continue;
        if (keptCount >= maxKeptMaterials) {
            dropped.insert(name);
            continue;
        }
        if (material->second.text.find('\n') != std::string::npos) newText += '\n';
        newText += material->second.text;
        if (!material->second.texture.empty()) exportTextures.insert(material->second.texture);
        retained.insert(name);
        ++keptCount;
    }
}

SketchFabUploader::Color SketchFabUploader::paletteColor(const MaterialInfo& material) const {
    if (material.texture.empty()) return material.color;
    const auto known = colorByTexture.find(material.texture);
    return known != colorByTexture.end() ? known->second : kSketchFabWhite;
}

std::vector<SketchFabUploader::FakeMaterial>
SketchFabUploader::makeFakeMaterials(const std::vector<Color>& palette) {
    std::vector<FakeMaterial> fakes;
    for (const Color& color : palette) {
        // Equal colours make one material, the later one.
        std::erase_if(fakes, [&](const FakeMaterial& fake) { return fake.color == color; });
        const std::string name =
            StringHelper::format("fake_mat_%d_%d_%d_%d", color.red, color.green, color.blue, color.alpha);
        const auto unit = [](int32_t component) {
            return formatFixed6(static_cast<double>(static_cast<float>(component) / 255.0f));
        };
        fakes.push_back({color, name,
                         "newmtl " + name + "\nKd " + unit(color.red) + " " + unit(color.green) + " " +
                             unit(color.blue) + "\nKs 0 0 0\nd " + unit(color.alpha) + "\nillum 1"});
    }
    const auto product = [](const Color& c) { return int64_t(c.red) * c.green * c.blue; };
    std::stable_sort(fakes.begin(), fakes.end(), [&](const FakeMaterial& first, const FakeMaterial& second) {
        return product(first.color) < product(second.color);
    });
    return fakes;
}

const SketchFabUploader::FakeMaterial&
SketchFabUploader::findNearestFakeMaterial(const std::vector<FakeMaterial>& fakes, const Color& color) {
    std::vector<Color> colors;
    colors.reserve(fakes.size());
    for (const FakeMaterial& fake : fakes) colors.push_back(fake.color);
    return fakes[findNearestIndex(colors, color)];
}

void SketchFabUploader::reduceMaterials(const ParsedMaterials& parsed) {
    exportTextures.clear();
    maxKeptMaterials = kKeptMaterials;

    // Materials after the first of their texture are written as that first one.
    std::map<std::string, std::string> mergedInto;
    for (const auto& [texture, names] : parsed.materialsByTexture)
        for (size_t i = 1; i < names.size(); ++i)
            if (names[i] != names.front()) mergedInto[names[i]] = names.front();

    std::string newText;
    int32_t keptCount = 0;
    std::set<std::string> retained;
    std::set<std::string> dropped;
    for (const char* groupName : kGroupOrder)
        if (const auto group = parsed.groups.find(groupName); group != parsed.groups.end())
            keepOrDropMaterials(group->second, parsed, mergedInto, keptCount, newText, retained, dropped);

    // The palette of the dropped materials' colours, each colour once, in the order of
    // the names.
    std::vector<Color> colors;
    std::set<Color> seen;
    for (const std::string& name : dropped) {
        const Color color = paletteColor(parsed.materials.at(name));
        if (seen.insert(color).second) colors.push_back(color);
    }
    const std::vector<FakeMaterial> fakes = makeFakeMaterials(computePalette(colors));
    for (const FakeMaterial& fake : fakes) newText += "\n" + fake.text + "\n";
    if (!replaceFile(mtlPath, newText)) {
        VMR_LOG_ERROR("Cant save file %s", mtlPath.c_str());
        return;
    }

    // The name every reference to a merged or dropped material takes. White is always in
    // the palette; it is looked up by its colour, as the nearest search could answer a
    // colour less than one unit away from it.
    const FakeMaterial& whiteFake = *std::find_if(
        fakes.begin(), fakes.end(), [](const FakeMaterial& fake) { return fake.color == kSketchFabWhite; });
    std::map<std::string, std::string> renamed;
    for (const auto& [name, material] : parsed.materials) {
        const auto merged = mergedInto.find(name);
        if (merged != mergedInto.end() && retained.count(merged->second))
            renamed[name] = merged->second;
        else if (merged != mergedInto.end() || dropped.count(name))
            renamed[name] = material.texture.empty() && material.opacity < 1.0f
                                ? whiteFake.name
                                : findNearestFakeMaterial(fakes, paletteColor(material)).name;
    }

    std::string obj;
    if (!platform::FileHelper::loadFile(objPath, obj)) {
        VMR_LOG_ERROR("Cant load file %s", objPath.c_str());
        return;
    }
    std::string rewritten;
    rewritten.reserve(obj.size() + obj.size() / 16 + 1);
    for (std::string_view line : splitLines(obj).pieces) {
        if (startsWith(line, "usemtl")) {
            // Only the name after the keyword changes, so a material named like a part of
            // the keyword ("mtl") leaves the keyword whole.
            if (const auto target = renamed.find(removeAll(line, "usemtl ")); target != renamed.end()) {
                rewritten += "usemtl ";
                rewritten += target->second;
                rewritten += '\n';
                continue;
            }
        }
        rewritten += line;
        rewritten += '\n';
    }
    if (!replaceFile(objPath, rewritten)) VMR_LOG_ERROR("Cant save file %s", objPath.c_str());
}

} // namespace utilities

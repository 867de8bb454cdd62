/*
 * Turns the rows of the two catalogue tables into files, one row at a time. Each table is read
 * whole into maps keyed by column name, and a row's id then selects a drawing entry or a model
 * function compiled into the program. Material rows give images and a serialised message under the
 * data folder; object rows give two OBJ sources under the source folder, both from one builder.
 * The first failure stops the run with its reason in `error`, and files written for earlier rows
 * stay on disk.
 */
#include "DataGenerator/DataGenerator.h"

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "Common/RgbaImage.h"
#include "DataGenerator/CatalogueMaterials.h"
#include "DataGenerator/ObjectModels.h"
#include "DataGenerator/TextureGenerator.h"
#include "Engine3D/Render/MeshKind.h"
#include "Math/AABB3.h"
#include "Platform/FileHelper.h"
#include "Utilities/CSV.h"

namespace tools {

namespace {

// Shared by the colour texture, the thumbnail and the normal map, so changing it affects all
// three.
constexpr int kTextureQuality = 82;
constexpr int kThumbnailSize = 128;

// The rows of a catalogue table as maps from column name to value.
bool readTable(const std::string& path, std::vector<std::map<std::string, std::string>>& rows,
               std::string* error) {
    utilities::CSVTable table;
    // An empty file fails like an unreadable one, but a table with only its header succeeds and
    // gives no rows.
    if (!utilities::readCSV(path, table) || table.empty()) {
        *error = "cannot read the table " + path;
        return false;
    }
    const utilities::CSVRow& header = table.front();
    for (size_t r = 1; r < table.size(); ++r) {
        std::map<std::string, std::string> row;
        // A short row just lacks its last columns, which is why callers test `count` before `at`;
        // cells beyond the header are dropped.
        for (size_t c = 0; c < header.size() && c < table[r].size(); ++c) row[header[c]] = table[r][c];
        rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

DataGenerator::DataGenerator(std::string dataFolder, std::string sourceFolder)
    : mDataFolder(std::move(dataFolder)), mSourceFolder(std::move(sourceFolder)) {}

bool DataGenerator::generateMaterials(std::string* error) {
    std::vector<std::map<std::string, std::string>> rows;
    if (!readTable(mDataFolder + "/Database/materials.csv", rows, error)) return false;
    for (const auto& row : rows) {
        const std::string id = row.count("id") ? row.at("id") : std::string();
        const CatalogueMaterial* material = findCatalogueMaterial(id);
        if (!material) {
            *error = "the catalogue material \"" + id + "\" has no drawing";
            return false;
        }
        const TextureSet texture = drawTexture(*material);
        const std::string base = mDataFolder + "/";
        // `&&` stops at the first failed save, and `written` carries that result down to the
        // single error exit below.
        bool written = saveRgbaImage(texture.colour, base + material->textureName(), kTextureQuality) &&
                       saveRgbaImage(materialThumbnail(texture.colour, material->opacity, kThumbnailSize),
                                     base + material->thumbnailName(), kTextureQuality);
        if (written && material->normalMap)
            written = saveRgbaImage(normalMapFromHeight(texture.height, material->textureSize, 4.0f),
                                    base + material->normalMapName(), kTextureQuality);
        proto::engine3D::Material message;
        material->description().toProto(message);
        std::string bytes;
        if (!written || !message.SerializeToString(&bytes) ||
            !platform::FileHelper::saveFile(base + material->materialFileName(), bytes)) {
            *error = "cannot write the files of the material \"" + id + "\"";
            return false;
        }
    }
    return true;
}

// Expects an empty builder: model functions add parts to it, and the centring measures and moves
// everything it holds.
bool DataGenerator::buildObjectModel(const std::string& id, int constraintType, ModelBuilder& builder) {
    const auto found = objectModels().find(id);
    if (found == objectModels().end()) return false;
    found->second(builder);
    if (constraintType == 2 || constraintType == 10) return true;
    // Centred as the application measures a new object: roof pans and plan symbols do
    // not count in its box.
    math::AABB3<float> box;
    for (const ModelBuilder::Part& part : builder.parts()) {
        const engine3D::SubMeshKind kind = engine3D::meshKindFromName(part.mesh);
        if (kind == engine3D::kMeshKindRoof || kind == engine3D::kMeshKindTopView ||
            kind == engine3D::kMeshKindBayTopView)
            continue;
        for (const ModelBuilder::Vertex& v : part.vertices) box.extend(v.position);
    }
    // A box from (0, -1) to (2, 0) in x and y moves by (-1, 0.5). Height is left alone so the base
    // stays at z = 0. The skipped parts move too, keeping them aligned with the solids.
    if (!box.isEmpty()) builder.translateAll({-box.center().x, -box.center().y, 0.0f});
    return true;
}

void DataGenerator::makePreview(ModelBuilder& builder) {
    builder.removeMeshes([](const std::string& mesh) {
        const engine3D::SubMeshKind kind = engine3D::meshKindFromName(mesh);
        return engine3D::isBooleanMeshKind(kind) || engine3D::isTopViewMeshKind(kind) ||
               engine3D::isBayTopViewMeshKind(kind);
    });
}

bool DataGenerator::generateModelSources(std::string* error) {
    std::vector<std::map<std::string, std::string>> rows;
    if (!readTable(mDataFolder + "/Database/objects.csv", rows, error)) return false;
    for (const auto& row : rows) {
        const std::string id = row.count("id") ? row.at("id") : std::string();
        // A missing column or text that is not a number gives 0, so the object is centred.
        const int constraintType =
            row.count("constraintType") ? std::atoi(row.at("constraintType").c_str()) : 0;
        ModelBuilder builder;
        if (!buildObjectModel(id, constraintType, builder)) {
            *error = "the catalogue object \"" + id + "\" has no model";
            return false;
        }
        if (!builder.writeObj(mSourceFolder, id, error)) return false;
        // Strips the same builder in place, so the full model must be written first; the preview
        // keeps its centring.
        makePreview(builder);
        if (!builder.writeObj(mSourceFolder, id + "_preview", error)) return false;
    }
    return true;
}

} // namespace tools

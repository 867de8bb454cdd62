// The pieces of the quantity reports: the wallpaper count of a wall side, the record of
// one side, and the merge of records by material and colour with the catalogue's
// information. The reports themselves are in ProjectManagerQuantitiesReports.cpp.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerQuantitiesList.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace core {

namespace {

// A key the record lacks reads as 0, so the first addition creates it holding just the amount.
void addFloat(DataRecord& record, const std::string& key, float amount) {
    record.set(key, record.getFloat(key) + amount);
}

// The index of the first record of the list with that name (bytes) and colour; -1 when none.
int indexOfRecord(const std::vector<DataRecord>& list, const std::string& name, const DataColor& color) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].getString("name") == name && list[i].getColor("overlayColor") == color)
            return static_cast<int>(i);
    return -1;
}

// The keys of a material record: its material and colour, its amounts, and the catalogue's
// category and file.
constexpr std::size_t kMaterialRecordKeys = 7;

// Room is reserved for seven keys although five are set here: the merge that appends the record
// adds "category" and "fileName" to it.
DataRecord sideRecord(const WallSideQuantity& quantity) {
    DataRecord record;
    record.reserve(kMaterialRecordKeys);
    record.set("name", quantity.name);
    record.set("overlayColor", quantity.color);
    record.set("surface", quantity.surface);
    record.set("rolls", quantity.rolls);
    record.set("rollsJoined", quantity.rollsJoined);
    return record;
}

} // namespace

// ---- One wall side ----

float wallSideLength(arch::Wall& wall, int side) {
    const math::Ring2<float>& ring = wall.geometry().outer;
    // The right side reads ring[5], so a ring of fewer than six points is turned away before any
    // indexing.
    if (ring.size() < 6) return 0.0f;
    const math::Vector2<float>& a = side == ProjectManager::kLeftSide ? ring[1] : ring[4];
    const math::Vector2<float>& b = side == ProjectManager::kLeftSide ? ring[2] : ring[5];
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The side is treated as a rectangle of the same surface: its length gives the number of strips,
// rounded up, and surface / length gives their mean height. The strips are then divided by how
// many a roll yields and rounded up again. With 9 strips and kRollLength / stripHeight equal to 4,
// 9 / 4 = 2.25 becomes 3 rolls. A length that is zero, negative or NaN returns the default counts.
ProjectManager::WallpaperRolls ProjectManager::wallpaperRolls(float length, float surface) {
    WallpaperRolls rolls;
    // A side without length has nothing to paper (and no height to divide by).
    if (!(length > 0.0f)) return rolls;
    rolls.strips = std::ceil(length / kRollWidth);
    const float stripHeight = surface / length + kStripTrimming;
    rolls.rolls = std::ceil(rolls.strips / (kRollLength / stripHeight));
    // Each strip is lengthened by kPatternMatching before the division, while the number of strips
    // stays the same.
    rolls.rollsJoined = std::ceil(rolls.strips / (kRollLength / (stripHeight + kPatternMatching)));
    return rolls;
}

// A red of exactly -1 stands for "no colour" and is reported as white; green and blue are not
// looked at for this. Other components are scaled by 255 and truncated, not rounded: 0.5 gives
// 127.5, stored as 127.
DataColor ProjectManager::reportedOverlayColor(float red, float green, float blue) {
    if (red == -1.0f) return DataColor{255, 255, 255};
    return DataColor{static_cast<std::int32_t>(red * 255.0f), static_cast<std::int32_t>(green * 255.0f),
                     static_cast<std::int32_t>(blue * 255.0f)};
}

void measureWallSide(WallEntity& entity, int side, WallSideQuantity& out) {
    arch::Wall* wall = entity.wall();
    // An entity without a wall is measured with length 0: its surface and material are still read,
    // but the roll counts stay at their defaults.
    measureWallSide(entity, side, wall != nullptr ? wallSideLength(*wall, side) : 0.0f, out);
}

void measureWallSide(WallEntity& entity, int side, float length, WallSideQuantity& out) {
    const std::array<int, 3>& faces = side == ProjectManager::kLeftSide ? kLeftWallFaces : kRightWallFaces;
    // The caller may pass the same `out` for side after side, so the sum has to restart from zero
    // here.
    out.surface = 0.0f;
    for (int i = 0; i < 3; ++i) out.surface += entity.faceArea(faces[i]);
    const ProjectManager::WallpaperRolls rolls = ProjectManager::wallpaperRolls(length, out.surface);
    out.rolls = rolls.rolls;
    out.rollsJoined = rolls.rollsJoined;

    // Starting from -1 means that a colour faceMaterial leaves unset is reported as white by
    // reportedOverlayColor.
    math::Vector3<float> color{-1.0f, -1.0f, -1.0f};
    entity.faceMaterial(faces[0], out.name, color);
    out.color = ProjectManager::reportedOverlayColor(color.x, color.y, color.z);
}

DataRecord ProjectManager::wallSideQuantity(WallEntity& entity, int side) {
    WallSideQuantity quantity;
    measureWallSide(entity, side, quantity);
    return sideRecord(quantity);
}

// ---- Merging ----

DataRecord ProjectManager::findQuantityRecord(const std::vector<DataRecord>& list, const std::string& name,
                                              const DataColor& color, int& position) {
    // The record returned is a copy, so changes to it reach the list only if the caller stores it
    // back at `position`. With no match, position is -1 and the record is empty.
    position = indexOfRecord(list, name, color);
    return position >= 0 ? list[static_cast<std::size_t>(position)] : DataRecord();
}

void ProjectManager::fillCatalogueInfo(const std::string& name, std::string& category,
                                       std::string& fileName) {
    // The defaults are written first, so both early returns below, for no catalogue and for an
    // unknown material, leave the category as the text "null" and the file name empty.
    category = "null";
    fileName.clear();
    const DatabaseManager* catalogue = DatabaseManager::getInstance();
    if (catalogue == nullptr) return;
    const MaterialInformation material = catalogue->getMaterialInformation(name);
    if (material.id.empty()) return;
    category = material.getCategoryId();
    fileName = material.imported ? material.getMaterialFileName() : material.getThumbnailPath(false);
}

void ProjectManager::mergeQuantityRecord(std::vector<DataRecord>& list, DataRecord record) {
    int position = -1;
    DataRecord found =
        findQuantityRecord(list, record.getString("name"), record.getColor("overlayColor"), position);
    if (position >= 0) {
        // Roll counts are rounded up per side and summed, never recomputed from a total.
        for (const char* key : {"surface", "rolls", "rollsJoined"})
            addFloat(found, key, record.getFloat(key));
        // `found` is a copy of the list's record, so the sums are lost unless it replaces the
        // original. Its category and file stay those set when the material first appeared.
        list[static_cast<std::size_t>(position)] = std::move(found);
        return;
    }
    std::string category;
    std::string fileName;
    fillCatalogueInfo(record.getString("name"), category, fileName);
    record.set("category", category);
    record.set("fileName", fileName);
    list.push_back(std::move(record));
}

// ---- The lists of one report ----

const QuantityCatalogue::Info& QuantityCatalogue::info(const std::string& name) {
    for (const Info& info : mInfos)
        if (info.name == name) return info;
    // The answer is stored even when the catalogue does not know the name, so an unknown material
    // is not asked for again either.
    Info asked{name, {}, {}};
    ProjectManager::fillCatalogueInfo(name, asked.category, asked.fileName);
    // Growing the vector can move its elements, which is why a reference returned earlier must not
    // be held across another call.
    mInfos.push_back(std::move(asked));
    return mInfos.back();
}

int QuantityList::find(const std::string& name, const DataColor& color) const {
    for (std::size_t i = 0; i < mKeys.size(); ++i)
        if (mKeys[i].color == color && mKeys[i].name == name) return static_cast<int>(i);
    return -1;
}

// Until take(), the record itself keeps its old amounts and only the sums grow. A record appended
// with surface 12 and then given 3 has 15 in its sums while its "surface" still reads 12.
void QuantityList::addTo(std::size_t index, float surface, float rolls, float rollsJoined) {
    Sums& sums = mSums[index];
    if (!sums.added) {
        // The sums start from what the record holds (0 for a key it lacks), as addFloat would.
        const DataRecord& record = mRecords[index];
        sums.surface = record.getFloat("surface");
        sums.rolls = record.getFloat("rolls");
        sums.rollsJoined = record.getFloat("rollsJoined");
        sums.added = true;
    }
    // Roll counts are rounded up per side and summed, never recomputed from a total.
    sums.surface += surface;
    sums.rolls += rolls;
    sums.rollsJoined += rollsJoined;
}

// Records, keys and sums are parallel vectors sharing one index. They grow together here, and
// find() and addTo() depend on that.
void QuantityList::push(DataRecord record, std::string name, const DataColor& color) {
    // The capacity is zero for a new list and again after take() has handed the vector away, so
    // the reservation is made once per filling.
    if (mRecords.capacity() == 0) mRecords.reserve(std::max<std::size_t>(mLastCount, 1));
    mRecords.push_back(std::move(record));
    mKeys.push_back({std::move(name), color});
    mSums.emplace_back();
}

void QuantityList::append(DataRecord record) {
    // The name and colour are read out before the record is moved, as the moved-from record can no
    // longer supply them.
    std::string name = record.getString("name");
    const DataColor color = record.getColor("overlayColor");
    push(std::move(record), std::move(name), color);
}

void QuantityList::merge(DataRecord record) {
    std::string name = record.getString("name");
    const DataColor color = record.getColor("overlayColor");
    const int position = find(name, color);
    if (position >= 0) {
        addTo(static_cast<std::size_t>(position), record.getFloat("surface"), record.getFloat("rolls"),
              record.getFloat("rollsJoined"));
        return;
    }
    const QuantityCatalogue::Info& info = mCatalogue.info(name);
    record.set("category", info.category);
    record.set("fileName", info.fileName);
    push(std::move(record), std::move(name), color);
}

float QuantityList::mergeWallSide(WallEntity& entity, int side) {
    measureWallSide(entity, side, mSide);
    return mergeMeasured();
}

float QuantityList::mergeWallSide(WallEntity& entity, int side, float length) {
    measureWallSide(entity, side, length, mSide);
    return mergeMeasured();
}

float QuantityList::mergeMeasured() {
    const int position = find(mSide.name, mSide.color);
    if (position >= 0) {
        addTo(static_cast<std::size_t>(position), mSide.surface, mSide.rolls, mSide.rollsJoined);
        return mSide.surface;
    }
    DataRecord record = sideRecord(mSide);
    const QuantityCatalogue::Info& info = mCatalogue.info(mSide.name);
    record.set("category", info.category);
    record.set("fileName", info.fileName);
    // The name is copied rather than moved, so mSide keeps its string memory for the next side.
    push(std::move(record), mSide.name, mSide.color);
    return mSide.surface;
}

// Numbers beyond the table extend it with -1: number 4 on a table of two makes five entries. An
// unknown number falls back to find(), because append(), appendSurface() and merge() add records
// without noting a number. A hit is remembered; on a miss the entry stays -1 and the caller fills
// it in.
int QuantityList::recordOf(std::uint32_t material, const std::string& name, const DataColor& color) {
    if (material >= mRecordOfMaterial.size()) mRecordOfMaterial.resize(material + 1, -1);
    int& position = mRecordOfMaterial[material];
    if (position < 0) position = find(name, color);
    return position;
}

// No search is made, so a floor and a ceiling of the same material and colour become two records.
// Later merges go to the first of them.
void QuantityList::appendSurface(const std::string& name, const DataColor& color, float surface) {
    DataRecord record;
    // No rolls until a side is merged into it.
    record.reserve(kMaterialRecordKeys - 2);
    record.set("name", name);
    record.set("overlayColor", color);
    record.set("surface", surface);
    const QuantityCatalogue::Info& info = mCatalogue.info(name);
    record.set("category", info.category);
    record.set("fileName", info.fileName);
    push(std::move(record), name, color);
}

void QuantityList::mergeSurface(std::uint32_t material, const std::string& name, const DataColor& color,
                                float surface) {
    const int position = recordOf(material, name, color);
    if (position >= 0) {
        // Adding zero rolls still marks the sums as added, so take() will write both roll keys
        // into this record.
        addTo(static_cast<std::size_t>(position), surface, 0.0f, 0.0f);
        return;
    }
    // The record about to be pushed will get the current size as its index, so this must run
    // before appendSurface(). recordOf() has already made the table long enough.
    mRecordOfMaterial[material] = static_cast<int>(mRecords.size());
    appendSurface(name, color, surface);
}

float QuantityList::mergeMeasured(std::uint32_t material, const std::string& name, const DataColor& color,
                                  float surface, float rolls, float rollsJoined) {
    const int found = recordOf(material, name, color);
    if (found >= 0) {
        addTo(static_cast<std::size_t>(found), surface, rolls, rollsJoined);
        return surface;
    }
    int& position = mRecordOfMaterial[material];
    mSide.name = name;
    mSide.color = color;
    mSide.surface = surface;
    mSide.rolls = rolls;
    mSide.rollsJoined = rollsJoined;
    // The index is taken before the push, as in mergeSurface(). recordOf() has just searched
    // without a match, so the call below appends a new record. It does not touch
    // mRecordOfMaterial, so the reference stays valid.
    position = static_cast<int>(mRecords.size());
    mergeMeasured();
    return surface;
}

std::vector<DataRecord> QuantityList::take() {
    for (std::size_t i = 0; i < mRecords.size(); ++i) {
        const Sums& sums = mSums[i];
        // A record nothing was added to already holds its right amounts; writing its untouched
        // sums would overwrite them with zeros.
        if (!sums.added) continue;
        mRecords[i].set("surface", sums.surface);
        mRecords[i].set("rolls", sums.rolls);
        mRecords[i].set("rollsJoined", sums.rollsJoined);
    }
    // Everything indexed by record is emptied along with the records. A position left in
    // mRecordOfMaterial would send the next room's amounts to an index of the previous list.
    mSums.clear();
    mKeys.clear();
    mRecordOfMaterial.clear();
    // The count must be read before the exchange empties mRecords; push() uses it to size the next
    // filling.
    mLastCount = mRecords.size();
    return std::exchange(mRecords, {});
}

} // namespace core

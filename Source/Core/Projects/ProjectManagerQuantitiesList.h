#pragma once
// What the quantity reports fill as they walk a storey (ProjectManagerQuantities.cpp).
//
// A report merges two records per wall side into short lists of material records. Building
// a record (a map of five keys) per side and copying the matching record out and back to
// add to it made the reports' time mostly allocation; a QuantityList keeps each record's
// name and colour beside it, measures a side into reused plain fields, adds to the match's
// plain float sums (written into the record when the list is taken), and makes a record
// only for a material it has not seen; floors and ceilings are added the same way. The
// sums are made in the same order, with the same float additions, as record by record.
//
// QuantityCatalogue remembers the catalogue information of each material name asked during
// one report (each room's list asks again for the same few materials, and each answer
// checks files on the disk); the catalogue does not change while a report runs. Both live
// for one report, on the main thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Projects/DataRecord.h"

namespace arch {
class Wall;
}

namespace core {

class WallEntity;

// The faces of each wall side, its main face (whose material names the side) first.
inline constexpr std::array<int, 3> kLeftWallFaces{4, 3, 5};
inline constexpr std::array<int, 3> kRightWallFaces{1, 2, 0};

// The length of a wall side (ProjectManager::kLeftSide or kRightSide) along the footprint
// ring p0..p5: p1 to p2 for the left side, p4 to p5 for the right one; 0 for a ring that
// is not a full footprint.
float wallSideLength(arch::Wall& wall, int side);

// The measures of one wall side: the main face's material and colour, the three faces'
// surface and the wallpaper rolls over it.
struct WallSideQuantity {
    std::string name;
    DataColor color;
    float surface = 0.0f;
    float rolls = 0.0f;
    float rollsJoined = 0.0f;
};
// Measures side `side` (ProjectManager::kLeftSide or kRightSide) of the entity into `out`,
// reusing its name's memory.
void measureWallSide(WallEntity& entity, int side, WallSideQuantity& out);
// The same with the side's length along the footprint already known.
void measureWallSide(WallEntity& entity, int side, float length, WallSideQuantity& out);

class QuantityCatalogue {
public:
    struct Info {
        std::string name;
        std::string category;
        std::string fileName;
    };
    // The category and file of the material name, as ProjectManager::fillCatalogueInfo
    // gives them, asked of the catalogue once per name. The answer lives until the next
    // question.
    const Info& info(const std::string& name);

private:
    std::vector<Info> mInfos;
};

class QuantityList {
public:
    explicit QuantityList(QuantityCatalogue& catalogue) : mCatalogue(catalogue) {}

    // Appends the record as it is (a room's floor or ceiling record): later merges of the
    // same material and colour add to it.
    void append(DataRecord record);
    // ProjectManager::mergeQuantityRecord on the list.
    void merge(DataRecord record);
    // Measures the wall side and merges its record; its surface.
    float mergeWallSide(WallEntity& entity, int side);
    // The same for a side whose length along the footprint is known.
    float mergeWallSide(WallEntity& entity, int side, float length);
    // A floor or ceiling record (its material and colour, its surface, and the catalogue's
    // information) appended as append() would, without making a record to read it back.
    void appendSurface(const std::string& name, const DataColor& color, float surface);
    // A floor or ceiling record merged as merge() would (it has no rolls: a match adds 0 to
    // its rolls), the material known as for mergeMeasured.
    void mergeSurface(std::uint32_t material, const std::string& name, const DataColor& color, float surface);
    // Merges the record of a side already measured: its material and colour `key`, known
    // to the caller by the number `material` (the same number always names the same key,
    // for the list's life), and its amounts; its surface.
    float mergeMeasured(std::uint32_t material, const std::string& name, const DataColor& color,
                        float surface, float rolls, float rollsJoined);

    bool empty() const { return mRecords.empty(); }
    // The records, in the order they first appeared; the list is left empty.
    std::vector<DataRecord> take();

private:
    struct Key {
        std::string name;
        DataColor color;
    };
    // The index of the first record of that name and colour; -1 when none.
    int find(const std::string& name, const DataColor& color) const;
    // Adds the amounts to the record's "surface", "rolls" and "rollsJoined", setting each
    // (in its sums until take()).
    void addTo(std::size_t index, float surface, float rolls, float rollsJoined);
    void push(DataRecord record, std::string name, const DataColor& color);
    // Merges the record of the side measured into mSide; its surface.
    float mergeMeasured();
    // The record of `material` as mergeMeasured keeps it; -1 when the list has none.
    int recordOf(std::uint32_t material, const std::string& name, const DataColor& color);

    // The running amounts of a record added to: a float addition per side rather than a
    // look-up of each key in the record's map. take() writes them into the record; the
    // additions are the same, in the same order, as on the record itself.
    struct Sums {
        float surface = 0.0f;
        float rolls = 0.0f;
        float rollsJoined = 0.0f;
        bool added = false;
    };

    QuantityCatalogue& mCatalogue;
    std::vector<DataRecord> mRecords;
    // Per record, its amounts once anything was added to it.
    std::vector<Sums> mSums;
    std::vector<Key> mKeys;
    // Per material number of mergeMeasured, the index of its record; -1 until found. Records
    // are only appended, so the first record of a key stays the first.
    std::vector<int> mRecordOfMaterial;
    // How many records the list handed over last: a list reused for each room of a report
    // makes room for as many at once.
    std::size_t mLastCount = 0;
    WallSideQuantity mSide;
};

} // namespace core

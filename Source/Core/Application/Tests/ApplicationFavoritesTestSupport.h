/*
 * Gives the favourites tests one plain form, Stored, in which what the application holds, what its
 * file holds and what a test expects can be compared. storedOf converts the records in memory,
 * storedInFile parses the saved file, and dataOf goes the other way to make a file's content. The
 * fixture points the storage folders into a temporary root before it creates the application.
 * Tests that need objects load the catalogue first, then write or load the favourites.
 */
#pragma once
// The fixture of the application's favourites and data-file tests: a catalogue of a few
// rows, the facade's roots in a temporary folder, an application; no GL. Favourite
// materials are compared as stored (Stored).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Tests/CatalogueTestSupport.h"
#include "Core/core.pb.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"

namespace favorites_test {

using catalogue_test::Popup;
using Ids = std::vector<std::string>;
using math::Vector2;
using math::Vector3;

// The value -1, -1 stands for no picker position; the loader also falls back to it when a stored
// position is out of range.
inline const Vector2<float> kNoIndexes(-1.0f, -1.0f);

// One favourite as stored: id, colour (0-255), indexes, imported, file path.
struct Stored {
    std::string id;
    Vector3<float> color;
    Vector2<float> indexes;
    bool imported;
    std::string filePath;

    // The comparison is exact, without tolerance, so expected colours are written as the same
    // float products, such as 0.2f * 255.0f. A Stored with a NaN is unequal even to itself.
    bool operator==(const Stored&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Stored; otherwise a failed comparison would print raw bytes.
inline void PrintTo(const Stored& s, std::ostream* out) {
    *out << s.id << " (" << s.color.x << ", " << s.color.y << ", " << s.color.z << ") [" << s.indexes.x
         << ", " << s.indexes.y << "] " << (s.imported ? "imported " : "") << "'" << s.filePath << "'";
}

// Order and repeated entries are kept, as the tests check both. The other fields of a record are
// left out of the comparison.
inline std::vector<Stored> storedOf(const std::vector<core::MaterialInformation>& records) {
    std::vector<Stored> out;
    for (const core::MaterialInformation& r : records)
        out.push_back({r.id, r.overlayColor, r.overlayColorIndexes, r.imported, r.filePath});
    return out;
}

// Nothing is checked or scaled here: colours are written as given, already on the 0-255 scale, so
// a test can build entries that the application would not save itself.
inline proto::core::ApplicationData dataOf(const std::vector<Stored>& favorites) {
    proto::core::ApplicationData data;
    for (const Stored& s : favorites) {
        proto::core::FavoriteMaterial* entry = data.add_favorite_materials();
        entry->set_id(s.id);
        entry->mutable_overlaycolor()->set_x(s.color.x);
        entry->mutable_overlaycolor()->set_y(s.color.y);
        entry->mutable_overlaycolor()->set_z(s.color.z);
        entry->mutable_overlaycolorindexes()->set_x(s.indexes.x);
        entry->mutable_overlaycolorindexes()->set_y(s.indexes.y);
        entry->set_imported(s.imported);
        entry->set_filepath(s.filePath);
    }
    return data;
}

class ApplicationFavorites : public catalogue_test::CatalogueTest {
protected:
    ApplicationFavorites() {
        // Both variables are set before the application is created, so it cannot pick up the real
        // folders of the user running the test.
        isolated.env.set("VELMORA_INTERNAL_STORAGE_PATH", isolated.root / "internal");
        isolated.env.set("VELMORA_DOCUMENTS_PATH", isolated.root / "documents");
        app = std::make_unique<core::Application>();
    }
    // The hook is static and would outlive the test; left in place, it would go on running in the
    // saves of later tests.
    ~ApplicationFavorites() override { platform::AtomicFileWriter::setBeforeRenameHook(nullptr); }

    std::string backup(const std::string& name) const { return facade->getBackupPath() + "/" + name; }
    std::string internal(const std::string& name) const {
        return std::string(isolated.root / "internal") + "/" + name;
    }
    std::string v2Database() const { return facade->getV2DatabasePath(); }

    // Reads from the disk and not through the application, so it shows what was saved even where
    // loading would mend or skip entries. A parse failure fails the test but does not stop it.
    std::vector<Stored> storedInFile() const {
        proto::core::ApplicationData data;
        EXPECT_TRUE(
            data.ParseFromString(velmora_test::readFile(backup(core::Application::kApplicationDataFile))));
        // Materials and objects use the same message type in two separate files, so this catches a
        // save that puts objects into the materials' file.
        EXPECT_EQ(data.favorite_objects_size(), 0);
        std::vector<Stored> out;
        for (const auto& e : data.favorite_materials())
            out.push_back({e.id(),
                           {e.overlaycolor().x(), e.overlaycolor().y(), e.overlaycolor().z()},
                           {e.overlaycolorindexes().x(), e.overlaycolorindexes().y()},
                           e.imported(),
                           e.filepath()});
        return out;
    }
    Ids objectsInFile() const {
        proto::core::ApplicationData data;
        EXPECT_TRUE(
            data.ParseFromString(velmora_test::readFile(backup(core::Application::kFavoriteObjectsFile))));
        EXPECT_EQ(data.favorite_materials_size(), 0);
        Ids ids;
        for (const auto& e : data.favorite_objects()) ids.push_back(e.id());
        return ids;
    }
    // Bypasses the application, so the ids may be repeated or unknown to the catalogue.
    void writeObjectsFile(const Ids& ids) {
        proto::core::ApplicationData data;
        for (const std::string& id : ids) data.add_favorite_objects()->set_id(id);
        velmora_test::writeFile(backup(core::Application::kFavoriteObjectsFile), data.SerializeAsString());
    }
    // A catalogue of three objects, with the two favourite categories.
    std::unique_ptr<core::DatabaseManager> loadCatalogue() {
        // The two favourites categories are declared with no object of their own: what they list
        // comes from the favourites. The tables must be written before load() reads them.
        writeTables(catalogue_test::objectsTable({
                        {.id = "sofa", .category = "Salon", .furnishing = "Canapes"},
                        {.id = "chair", .category = "Salon", .furnishing = "Chaises"},
                        {.id = "lamp", .category = "Salon", .furnishing = "Luminaires"},
                    }),
                    "",
                    catalogue_test::categoriesTable({
                        {.id = "Salon", .parent = "objects", .order = 1},
                        {.id = "FavoritesObjectsRooms", .parent = "objects", .order = 2},
                        {.id = "FavoritesObjectsFurnishings", .parent = "furnishings", .order = 2},
                    }),
                    "");
        return load();
    }
    bool errorLogged(const std::string& text) const { return capture.contains(platform::kLogError, text); }

    std::unique_ptr<core::Application> app;
};

// ---- Favourite materials ----

} // namespace favorites_test

// The catalogue through the bridge over the shipped catalogue: the queries and their
// lock-status forms, the object and material records, the three virtual material
// categories, the new marks across a restart, and where named images are found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Catalogue/CatalogueSettings.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SkinManager.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/ImagePaths.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "Platform/ImageFile.h"
#include "Platform/ResourceLocator.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using bindings::CategoryInformation;
using bindings::MaterialInformation;
using bindings::ObjectInformation;
using bindings::Rgb;
using bindings::testing::CatalogueRecords;

// Reduces a listing to its ids in the order received, so one comparison with a list of strings
// checks content, order and duplicates together.
std::vector<std::string> ids(const std::vector<ObjectInformation>& records) {
    std::vector<std::string> listed;
    for (const ObjectInformation& record : records) listed.push_back(record.getId());
    return listed;
}

std::vector<std::string> ids(const std::vector<MaterialInformation>& records) {
    std::vector<std::string> listed;
    for (const MaterialInformation& record : records) listed.push_back(record.getId());
    return listed;
}

// The size is compared first: an image without bytes would pass the loop below, so only this check
// rejects it. The loop then goes over every byte, whatever channel it belongs to, and stops at the
// first that is not 0xFF.
bool isWhiteSquare(const platform::Image& image, int side) {
    if (image.width() != side || image.height() != side) return false;
    for (std::size_t i = 0; i < image.byteSize(); ++i)
        if (image.data()[i] != 0xFF) return false;
    return true;
}

class CatalogueBridge : public bindings::testing::RealCoreTest {
protected:
    // A skip or a fatal failure inside the base's SetUp returns from that function only, so both
    // are asked about here before `app` is dereferenced.
    void SetUp() override {
        RealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Both pointers are borrowed from the application and taken once. Nothing here renews them
        // after restartApplication(), so a test that restarts has to go through `app` again, as
        // the restart test below does.
        core = bindings::CoreAccess::getCppObject(*app);
        catalogue = &app->getDatabaseManager();
    }

    // An image imported as a material, as the material panel's import does it.
    void importImage(const std::string& stem) {
        // The zeroed pixels make a black picture, which cannot be mistaken for the white square
        // that stands for an unreadable thumbnail.
        platform::Image picture(8, 8, platform::ImageLayout::kRGB, platform::Image::kZeroed);
        const std::string path = pictures / (stem + ".png");
        platform::PixelRendering rendering;
        rendering.outputWidth = rendering.outputHeight = 8;
        // A failed ASSERT in a helper leaves the helper, not the test that called it. The callers
        // notice a missing import by their own assertions on the imported file.
        ASSERT_TRUE(platform::ImageFile::saveImageToFile(
            platform::PixelSource::packed(picture.data(), 8, 8, false), rendering, path, 90));
        core->importTexture(path, 0.0f);
    }
    // The import keeps the stem and changes the format: "photo.png" from the temporary folder
    // becomes "photo.webp" in the project's imported textures. The tests use this path to check
    // that the copy exists, or to delete it.
    std::string importedImage(const std::string& stem) const {
        return core->getProjectManager()->getImportedTexturesPath() + "/" + stem + ".webp";
    }

    core::Application* core = nullptr;
    bindings::DatabaseManager* catalogue = nullptr;
    velmora_test::TempFolder pictures;
};

TEST_F(CatalogueBridge, TheLockStatusFormsListWhatThePlainOnesList) {
    EXPECT_EQ(&app->getDatabaseManager(), catalogue);
    const std::vector<ObjectInformation> living = catalogue->getObjectsFromCategory("Salon");
    // The listing must not be empty, or the comparisons below would hold between empty lists and
    // prove nothing.
    ASSERT_FALSE(living.empty());
    EXPECT_EQ(catalogue->getObjectsFromCategory("Salon", true), living);
    EXPECT_EQ(catalogue->getObjectsFromCategory("Salon", false), living);
    const std::vector<ObjectInformation> sofas = catalogue->getObjectsFromFurnishing("Canapes");
    ASSERT_FALSE(sofas.empty());
    EXPECT_EQ(catalogue->getObjectsFromFurnishing("Canapes", true), sofas);
    const std::vector<ObjectInformation> found = catalogue->getObjectsBySearch("sofa", "objects");
    // Only the presence of the sofa is checked, not its place, so the test does not depend on how
    // the search orders its results.
    const std::vector<std::string> foundIds = ids(found);
    EXPECT_NE(std::find(foundIds.begin(), foundIds.end(), "canape_001"), foundIds.end());
    EXPECT_EQ(catalogue->getObjectsBySearch("sofa", "objects", true), found);
    // A category the catalogue does not know gives an empty list, not a failure.
    EXPECT_TRUE(catalogue->getObjectsFromCategory("NoSuchCategory", true).empty());
}

TEST_F(CatalogueBridge, AnObjectReadsItsCatalogueRecord) {
    const std::vector<ObjectInformation> sofas = catalogue->getObjectsFromFurnishing("Canapes");
    // The sofa is looked up by id, so adding or moving other sofas in the catalogue does not
    // disturb this test.
    const auto sofa = std::find_if(sofas.begin(), sofas.end(), [](const ObjectInformation& record) {
        return record.getId() == "canape_001";
    });
    // Fatal, because every line below dereferences the iterator.
    ASSERT_NE(sofa, sofas.end());
    EXPECT_EQ(sofa->getTitle(), "Three-seat fabric sofa");
    EXPECT_EQ(sofa->getTagId(), "canape salon tissu");
    EXPECT_EQ(sofa->getIcon(), "");
    EXPECT_FALSE(sofa->hasVRMapping());
    EXPECT_FALSE(sofa->getLocatedDimensions().empty());
    const platform::Image thumbnail = sofa->getObjectThumbnail();
    EXPECT_FALSE(thumbnail.isNull());
}

TEST_F(CatalogueBridge, AMaterialIsFoundByItsIdWithOrWithoutAnOverlaySuffix) {
    // An unknown id and an empty one both give an empty optional, so a caller has to test the
    // result before reading it.
    EXPECT_FALSE(catalogue->getMaterialById("no_such_material").has_value());
    EXPECT_FALSE(catalogue->getMaterialById("").has_value());
    // The id is cut where "_ovcol" begins: "blanc_001_ovcolff0000colpic03" is looked up as
    // "blanc_001", and the record found carries the short id.
    const std::optional<MaterialInformation> white =
        catalogue->getMaterialById("blanc_001_ovcolff0000colpic03");
    ASSERT_TRUE(white.has_value());
    EXPECT_EQ(white->getId(), "blanc_001");
    EXPECT_EQ(white->getCategoryId(), "Peintures");
    EXPECT_EQ(white->getTagId(), "peinture");
    // The catalogue's thumbnail, not the blank one.
    EXPECT_FALSE(isWhiteSquare(white->getMaterialThumbnail(), MaterialInformation::kBlankThumbnailSide));
    const std::vector<std::string> paints = ids(catalogue->getMaterialsFromCategory("Peintures"));
    // Guards the two indexed reads below. The expected order puts "blanc_001" before "beige_006",
    // so the listing is not sorted by id.
    ASSERT_GE(paints.size(), 2u);
    EXPECT_EQ(paints[0], "blanc_001");
    EXPECT_EQ(paints[1], "beige_006");
}

TEST(MaterialRecord, TheIdEndsBeforeTheFirstOverlaySuffix) {
    struct Case {
        const char* id;
        const char* shown;
    };
    // The cut falls at the first "_ovcol", so "a_ovcol1_ovcol2" gives "a" and not "a_ovcol1". An
    // id that starts with the suffix becomes empty, and the incomplete "_ovco" is left as part of
    // the id.
    for (const Case& c :
         {Case{"chene_001", "chene_001"}, Case{"chene_001_ovcolff8000", "chene_001"}, Case{"_ovcolX", ""},
          Case{"a_ovcol1_ovcol2", "a"}, Case{"chene_ovco", "chene_ovco"}})
        EXPECT_EQ(CatalogueRecords::material({.id = c.id}).getId(), c.shown) << c.id;
}

// Without an overlay colour the record keeps -1 in each component: the colour reads
// -1/255, which the favourites take as no colour.
TEST(MaterialRecord, TheOverlayColourIsTheRecordsOverTwoHundredFiftyFive) {
    const MaterialInformation plain = CatalogueRecords::material({.id = "chene_001"});
    EXPECT_FALSE(plain.getColored());
    EXPECT_EQ(plain.getOverlayColor(), (Rgb{-1.0f / 255.0f, -1.0f / 255.0f, -1.0f / 255.0f}));
    // Half of 255 is 127.5, between two whole steps, so the middle component is the one where
    // rounding to 8-bit values would show.
    const MaterialInformation tinted =
        CatalogueRecords::material({.id = "chene_001", .overlayColor = Rgb{1.0f, 0.5f, 0.0f}});
    EXPECT_TRUE(tinted.getColored());
    EXPECT_EQ(tinted.getOverlayColor(), (Rgb{1.0f, 0.5f, 0.0f}));
    // A copy is a record of its own.
    MaterialInformation copy = tinted;
    // Assigning over the copy tests its independence: if the two records shared their data,
    // `tinted` would lose its colour here as well.
    copy = plain;
    EXPECT_TRUE(tinted.getColored());
    EXPECT_FALSE(copy.getColored());
}

TEST_F(CatalogueBridge, AThumbnailThatCannotBeReadIsAWhiteSquare) {
    // Two different ways to have no picture end in the same white square: an id the catalogue does
    // not hold, and an imported record whose file is not there. Neither gives a null image.
    const MaterialInformation unknown = CatalogueRecords::material({.id = "no_such_material"});
    EXPECT_TRUE(isWhiteSquare(unknown.getMaterialThumbnail(), 100));
    const MaterialInformation lostImport =
        CatalogueRecords::material({.id = "gone", .imported = true, .filePath = "gone.webp"});
    EXPECT_TRUE(isWhiteSquare(lostImport.getMaterialThumbnail(), 100));
}

TEST_F(CatalogueBridge, TheImportedAndFavouriteMaterialsComeFromTheApplication) {
    importImage("photo");
    ASSERT_TRUE(std::filesystem::exists(importedImage("photo")));
    const std::vector<MaterialInformation> imported =
        catalogue->getMaterialsFromCategory("ImportedMaterials");
    ASSERT_EQ(ids(imported), std::vector<std::string>{"photo"});
    EXPECT_EQ(imported[0].getCategoryId(), "ImportedMaterials");
    // The source was 8 pixels wide, so a width of 512 tells the imported image's thumbnail from
    // the source picture and from the blank square of 100.
    EXPECT_EQ(imported[0].getMaterialThumbnail().width(), 512);

    // Three kinds of favourite, listed back in the order they were added: a catalogue material
    // with the "no colour" value of -1/255, one with a red overlay, and an imported image.
    core->addFavoriteMaterial("gris_001", {-1.0f / 255.0f, -1.0f / 255.0f, -1.0f / 255.0f}, {-1.0f, -1.0f});
    core->addFavoriteMaterial("blanc_001", {1.0f, 0.0f, 0.0f}, {3.0f, 7.0f});
    core->addFavoriteMaterial("photo", {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f});
    const std::vector<MaterialInformation> favourites =
        catalogue->getMaterialsFromCategory("FavoritesMaterials");
    EXPECT_EQ(ids(favourites), (std::vector<std::string>{"gris_001", "blanc_001", "photo"}));
    // The comparison of ids above does not stop the test when it fails, so the size is asserted
    // before the records are indexed.
    ASSERT_EQ(favourites.size(), 3u);
    EXPECT_FALSE(favourites[0].getColored());
    EXPECT_TRUE(favourites[1].getColored());
    EXPECT_EQ(favourites[1].getOverlayColor(), (Rgb{1.0f, 0.0f, 0.0f}));
    // An imported favourite shows its own image.
    EXPECT_EQ(favourites[2].getMaterialThumbnail().width(), 512);
}

// The recently used names: the catalogue's materials, the imported images that still
// exist, and the names the catalogue does not know that were never imported; an imported
// image whose file has gone is left out.
TEST_F(CatalogueBridge, TheRecentMaterialsLeaveOutAnImportWhoseImageHasGone) {
    importImage("photo");
    importImage("gone");
    // remove() returns true only if there was a file to delete, so this also confirms that the
    // import had written it.
    ASSERT_TRUE(std::filesystem::remove(importedImage("gone")));
    // Five names go in and four come out: "gone" is dropped and the others keep their order.
    // "nowhere_001" stays although nothing can be shown for it, because it was never an import.
    core->getSceneManager()->setRecentNames(core::eRecentMaterials,
                                            {"blanc_001", "photo", "gone", "nowhere_001", "gris_001"});
    const std::vector<MaterialInformation> recent = catalogue->getMaterialsFromCategory("RecentMaterials");
    EXPECT_EQ(ids(recent), (std::vector<std::string>{"blanc_001", "photo", "nowhere_001", "gris_001"}));
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[0].getCategoryId(), "Peintures");
    // The catalogue's look-up finds an imported image too: it keeps its category.
    EXPECT_EQ(recent[1].getCategoryId(), "ImportedMaterials");
    // With no record to take a category from, the unknown name gets the category it was asked
    // through.
    EXPECT_EQ(recent[2].getCategoryId(), "RecentMaterials");
    EXPECT_EQ(recent[1].getMaterialThumbnail().width(), 512);
    EXPECT_TRUE(isWhiteSquare(recent[2].getMaterialThumbnail(), 100));
}

// The mark reaches the settings file with the settings' next save, and the next launch
// reads it from there.
TEST_F(CatalogueBridge, ACategoryMarkedOldStaysOldAfterARestart) {
    constexpr auto kCategories = core::CatalogueSettings::NewStatusMap::kCategories;
    // Asks `app` for the categories at each call and returns a copy of the match, so the same
    // lambda serves before and after the restart.
    auto find = [this](const std::string& id) -> std::optional<CategoryInformation> {
        for (const CategoryInformation& category :
             app->getDatabaseManager().getSubCategories("objects", true))
            if (category.getId() == id) return category;
        return std::nullopt;
    };
    // A first launch sees every category as seen: two come new, as with a catalogue update.
    core::CatalogueSettings& settings = *core::CatalogueSettings::getInstance();
    // `marks` is a copy of the whole map. Changing two entries has no effect until setNewStatus()
    // hands it back, and the other categories keep the status they had.
    core::CatalogueSettings::StatusMap marks = settings.getNewStatus(kCategories);
    marks["Salon"] = marks["Cuisine"] = true;
    settings.setNewStatus(kCategories, marks);
    std::optional<CategoryInformation> living = find("Salon");
    std::optional<CategoryInformation> kitchen = find("Cuisine");
    ASSERT_TRUE(living && kitchen);
    ASSERT_TRUE(living->isNew());
    ASSERT_TRUE(kitchen->isNew());
    EXPECT_EQ(living->getTitle(), "Living room");
    EXPECT_EQ(living->getImageThumbnail(), "browser_salonButton.svg");
    // Only the living room is marked old. The kitchen stays new as the control for the check after
    // the restart.
    living->setIsOld();
    EXPECT_FALSE(living->isNew());
    app->saveSettings();

    restartApplication();
    // Both records are fetched again, since the earlier ones were read before the restart.
    living = find("Salon");
    kitchen = find("Cuisine");
    ASSERT_TRUE(living && kitchen);
    EXPECT_FALSE(living->isNew());
    // This is the half that proves the marks were read back: a launch that found none would show
    // every category as seen, and the living room's check alone would still pass.
    EXPECT_TRUE(kitchen->isNew());
}

TEST_F(CatalogueBridge, ANamedImageIsAResourceFileElseASkinImage) {
    const std::string resources = platform::ResourceLocator::getInstance()->getResourceFolder();
    // A name relative to the resource folder is answered with its full path there.
    EXPECT_EQ(bindings::ImagePaths::resolve("Database/objects.csv"), resources + "/Database/objects.csv");
    // Only in the skin's folders: the skin's answer (its double-resolution variant on a
    // dense screen).
    const std::string skin = bindings::ImagePaths::resolve("plan_background.png");
    ASSERT_FALSE(skin.empty());
    EXPECT_EQ(skin, core->getSkinManager()->getImagePath("plan_background.png", true));
    EXPECT_TRUE(std::filesystem::exists(skin));
    // A name found in neither place resolves to an empty string, which callers have to expect.
    EXPECT_EQ(bindings::ImagePaths::resolve("no_such_image.png"), "");
    // Nothing outside the resources, even a file that exists there.
    EXPECT_EQ(bindings::ImagePaths::resolve(resources + "/Database/objects.csv"), "");
    // This path climbs out of the resource folder before going down again. Where that folder is
    // called "Data" it ends at the very file resolved at the top of the test, and the answer is
    // still empty.
    EXPECT_EQ(bindings::ImagePaths::resolve("Database/../../Data/Database/objects.csv"), "");
}

} // namespace

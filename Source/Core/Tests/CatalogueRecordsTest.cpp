// The catalogue records: overlay suffixes, file and thumbnail names, tag texts, the new
// mark kept in the settings and the dimensions text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Catalogue/CategoryInformation.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Tests/CatalogueTestSupport.h"

namespace {

// Thumbnail paths resolve in the fixture's own resource folder.
using MaterialInformationThumbnail = catalogue_test::CatalogueTest;
using ObjectInformationThumbnail = catalogue_test::CatalogueTest;

TEST(MaterialInformation, CutsTheOverlaySuffix) {
    struct Case {
        std::string id;
        std::string withoutOverlay;
    };
    // The cut falls at the first "_ovcol", so "a_ovcol1_ovcol2" leaves "a" and an id that starts
    // with the marker leaves nothing. The incomplete "_ovco" is no marker and stays.
    const std::vector<Case> cases = {
        {"oak_ovcolff8000colpic03contpic07", "oak"},
        {"_ovcolff8000", ""},
        {"oak", "oak"},
        {"oak_ovco", "oak_ovco"},
        {"a_ovcol1_ovcol2", "a"},
        {"", ""},
    };
    for (const Case& c : cases) {
        core::MaterialInformation material;
        material.id = c.id;
        EXPECT_EQ(material.getId(true), c.withoutOverlay) << c.id;
        EXPECT_EQ(material.getId(false), c.id);
        // The engine derives the coloured material from the whole name.
        EXPECT_EQ(material.getMaterialFileName(), c.id + ".mat");
    }
}

TEST(MaterialInformation, DefaultRecordStandsForNoMaterial) {
    const core::MaterialInformation none;
    EXPECT_EQ(none.id, "");
    EXPECT_EQ(none.order, 0);
    // An overlay z of -1 goes with isColored() being false, so a new default here must keep the
    // two in agreement.
    EXPECT_EQ(none.overlayColor.z, -1.0f);
    EXPECT_FALSE(none.isColored());
    EXPECT_FALSE(none.imported);
    EXPECT_FALSE(none.hasVRMapping);
    EXPECT_EQ(none.getTagId(), "");
}

TEST_F(MaterialInformationThumbnail, ComesFromTheResourcesUnlessImported) {
    core::MaterialInformation material;
    material.id = "oak_ovcolff8000";
    // The flag chooses whether the overlay suffix is cut from the file name: true gives oak.webp,
    // shared by every colour of oak, false keeps the whole id. The double slash belongs to the
    // expected text, as the strings are compared exactly.
    EXPECT_EQ(material.getThumbnailPath(true), dataFolder + "//Database/TexturesThumbnails/oak.webp");
    EXPECT_EQ(material.getThumbnailPath(false),
              dataFolder + "//Database/TexturesThumbnails/oak_ovcolff8000.webp");
    material.imported = true;
    material.filePath = "/pictures/photo.jpg";
    // For an imported material the path is filePath as it stands, whatever the flag, though the id
    // still carries a suffix.
    EXPECT_EQ(material.getThumbnailPath(true), "/pictures/photo.jpg");
    EXPECT_EQ(material.getThumbnailPath(false), "/pictures/photo.jpg");
}

// The larger preview when it exists, else the plain one, existing or not.
TEST_F(ObjectInformationThumbnail, PrefersTheLargerPreview) {
    core::ObjectInformation sofa;
    sofa.id = "sofa";
    const std::string plain = dataFolder + "//Database/Icon@2x/sofa_preview@2x.webp";
    const std::string larger = dataFolder + "//Database/Icon@2x/sofa_preview_preview@2x.webp";
    // Asked before and after the larger file is written, on the same record, so the choice has to
    // be made at each call and not remembered from the first.
    EXPECT_EQ(sofa.getThumbnailPath(), plain);
    velmora_test::writeFile(larger, "webp");
    EXPECT_EQ(sofa.getThumbnailPath(), larger);
}

TEST(CategoryInformation, ThumbnailNamesTheGuiImage) {
    struct Case {
        std::string id;
        std::string image;
    };
    // Only an ASCII first letter is lowered: "TissusEtCuir" keeps its inner capitals, and "É", two
    // bytes in UTF-8, passes through unchanged. An empty id still yields a name.
    const std::vector<Case> cases = {
        {"Kitchen", "browser_kitchenButton.svg"},
        {"kitchen", "browser_kitchenButton.svg"},
        {"", "browser_Button.svg"},
        {"TissusEtCuir", "browser_tissusEtCuirButton.svg"},
        {"Étagères", "browser_ÉtagèresButton.svg"},
    };
    for (const Case& c : cases) {
        core::CategoryInformation category;
        category.id = c.id;
        EXPECT_EQ(category.getThumbnailPath(), c.image) << c.id;
    }
}

TEST(ObjectInformation, JoinsAndMatchesTags) {
    core::ObjectInformation object;
    EXPECT_EQ(object.getTagId(), "");
    // The repeated "b" shows that joining keeps duplicates and order. Matching is against one
    // whole tag and is case-sensitive, so neither "A" nor the joined "a b" is found.
    object.tags = {"a", "b", "b"};
    EXPECT_EQ(object.getTagId(), "a b b");
    EXPECT_TRUE(object.hasTag("b"));
    EXPECT_FALSE(object.hasTag("A"));
    EXPECT_FALSE(object.hasTag("a b"));
    EXPECT_FALSE(object.hasTag(""));
}

TEST(ObjectInformation, AsksTheEntitiesForItsDimensions) {
    core::ObjectInformation object;
    object.id = "canape_001";
    // With no provider registered the text is empty; constructing the fake on the next line
    // registers it, so this check must come first.
    EXPECT_EQ(object.getLocatedDimensions(), "");
    catalogue_test::FakeModelDimensions dimensions;
    EXPECT_EQ(object.getLocatedDimensions(), "size of canape_001");
}

TEST(CatalogueSettings, NewMarkIsKeptInTheSettings) {
    core::ObjectInformation object;
    object.id = "sofa";
    core::CategoryInformation category;
    category.id = "sofa"; // same id, other map
    {
        catalogue_test::FakeSettings settings;
        // Seeds an unrelated entry, so that the map comparison below shows setIsOld() adding
        // "sofa" without losing what was there.
        settings.objects()["seen"] = false;
        EXPECT_TRUE(object.isNew());
        object.setIsOld();
        EXPECT_FALSE(object.isNew());
        // The category shares the id "sofa" but stays new after the object was marked old, since
        // each kind of record has its own map.
        EXPECT_TRUE(category.isNew());
        EXPECT_EQ(settings.objects(), (core::CatalogueSettings::StatusMap{{"seen", false}, {"sofa", false}}));
        EXPECT_TRUE(settings.categories().empty());
        category.setIsOld();
        EXPECT_FALSE(category.isNew());
    }
    // Unregistered with the settings' end: the maps read as empty again.
    EXPECT_EQ(core::CatalogueSettings::getInstance(), nullptr);
    // The same object was old a moment ago: the mark lives in the settings, not in the record, and
    // without settings a record counts as new.
    EXPECT_TRUE(object.isNew());
}

} // namespace

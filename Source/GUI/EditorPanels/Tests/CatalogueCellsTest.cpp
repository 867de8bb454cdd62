// The catalogue browser's cells: what configure shows from a record, the settings and
// the identifier mode; what their drags and delete button report (real mouse drags and
// clicks, the recording browser delegate writing the bridge's log); the category icons
// and the small-screen font.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/EditorPanels/BrowserCell.h"
#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using Material = bindings::testing::CatalogueRecords::Material;
using Object = bindings::testing::CatalogueRecords::Object;

// dragAcross moves from x 20 to x 80 at y 50, so a cell of this size holds the whole drag, from
// press to release. A smaller cell would need other points.
constexpr QSize kCellSize(100, 100);
// The log writes a path as its numbers with a space between them, so this one is the "0 3" that
// expectWholeDrag looks for at the end of a line. Change the two together.
const toolkit::IndexPath kPath{0, 3};

// The tests share one host widget and one call log. A test places a cell, gives it a delegate and
// a path where drags matter, configures it from a record, then acts on it and reads the log
// through calls(). Cells become children of the host, which owns them under Qt's rules, so no test
// deletes one.
class CatalogueCellsTest : public testing::RecordingBridge {
protected:
    void SetUp() override {
        RecordingBridge::SetUp();
        // place() later asks for host() without a size, so the size has to be given here first.
        host(QSize(400, 400));
    }

    // QWidget::setParent hides a widget, so show() has to follow it. The cell is handed back so
    // that a caller can create and place it in one expression.
    template <typename Cell> Cell* place(Cell* cell) {
        cell->setParent(host());
        cell->setGeometry(QRect(QPoint(20, 20), kCellSize));
        cell->show();
        settle();
        return cell;
    }
    ObjCell* objectCell() { return place(new ObjCell()); }
    TextureCell* textureCell() { return place(new TextureCell()); }
    // The delegate and the drag path as the data source sets them before configure.
    template <typename Cell> void prepare(Cell* cell) {
        // The cell holds the address of the fixture's recorder, so what it reports lands in the
        // log that calls() reads. Both setters come before configure in the tests that expect a
        // drag to be reported.
        cell->setDelegate(&browserDelegate);
        cell->setDragIndexPath(kPath);
    }
    // The 60 pixels of travel have to be enough for the pan to begin and to change at least once,
    // as expectWholeDrag wants three lines or more.
    void dragAcross(QWidget* cell) {
        toolkit::testing::drag(cell, QPoint(20, 50), QPoint(80, 50));
        settle();
    }
    // The key is declared by ObjCell, yet the material cell's badge depends on the same setting:
    // the third and fourth rows of the badge test differ in nothing else.
    void setVrIndicator(bool shown) {
        defaults().setFlag(QString::fromLatin1(ObjCell::kVrIndicatorKey), shown);
    }

    bindings::testing::CatalogueRecords records;
};

// One drag as the log has it: began, at least one changed, ended, each with the cell and
// the path.
void expectWholeDrag(const Lines& lines, const std::string& prefix) {
    // Guards front() and back(), which are undefined on an empty vector. A failed ASSERT leaves
    // this helper only; the calling test goes on.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), prefix + " began 0 3");
    // Checks the lines between the first and the last. With three lines that is index 1 alone, and
    // a second "began" or an early "ended" in between fails here.
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], prefix + " changed 0 3");
    EXPECT_EQ(lines.back(), prefix + " ended 0 3");
}

TEST_F(CatalogueCellsTest, TheVrBadgeNeedsTheMappingAndTheSettingAndNeverShowsOnAnImportedMaterial) {
    struct Case {
        bool mapping;
        bool setting;
        bool imported;
        bool shown;
    };
    // The fourth and fifth rows differ only in the imported flag, so the badge that disappears in
    // the fifth does so because of the import and not the setting or the mapping.
    const Case cases[] = {
        {false, false, false, false}, {false, true, false, false}, {true, false, false, false},
        {true, true, false, true},    {true, true, true, false},   {false, true, true, false},
    };
    // The same two cells go through all the rows, so configure must also take a badge away: the
    // material cell shows it in the fourth row and has to hide it in the fifth.
    ObjCell* object = objectCell();
    TextureCell* texture = textureCell();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mapping " << c.mapping << ", setting " << c.setting << ", imported " << c.imported);
        setVrIndicator(c.setting);
        // The imported flag becomes the record's own category, while the open category passed to
        // configure stays Bois. The badge therefore follows where the material belongs, not which
        // category is being browsed.
        Material material{"Parquet", c.imported ? "ImportedMaterials" : "Bois"};
        material.vrMapping = c.mapping;
        texture->configure(records.material(material), QStringLiteral("Bois"));
        // isHidden reads the widget's own flag, so the answer does not depend on whether its
        // parents are on screen.
        EXPECT_EQ(!texture->vrImageView()->isHidden(), c.shown);
        // Objects have no imported form here, so the rows with the flag set apply to the material
        // cell alone.
        if (c.imported) continue;
        object->configure(records.object({"Sofa", "Sofa", "Salon", {}, c.mapping}));
        EXPECT_EQ(!object->vrImageView()->isHidden(), c.shown);
    }
}

TEST_F(CatalogueCellsTest, TheNewBadgeFollowsTheRecord) {
    ObjCell* cell = objectCell();
    const bindings::ObjectInformation record = records.object({"Armchair", "Armchair", "Salon"});
    cell->configure(record);
    EXPECT_FALSE(cell->newObjectLabel()->isHidden());
    EXPECT_EQ(cell->newObjectLabel()->text(), QStringLiteral("New"));
    // The same record is configured twice with only this change in between, so the label's
    // disappearance comes from the record's age and from nothing else.
    record.setIsOld();
    cell->configure(record);
    EXPECT_TRUE(cell->newObjectLabel()->isHidden());
}

TEST_F(CatalogueCellsTest, OnlyAnImportedMaterialOutsideTheFavouritesCanBeDeleted) {
    struct Case {
        const char* category;
        const char* open;
        bool deletable;
    };
    // The first three rows keep the imported category and vary the open one: only the favourites
    // take the button away. The last two show that a material of another category has no button in
    // its own category or in the favourites.
    const Case cases[] = {
        {"ImportedMaterials", "ImportedMaterials", true},
        {"ImportedMaterials", "RecentMaterials", true},
        {"ImportedMaterials", "FavoritesMaterials", false},
        {"Bois", "Bois", false},
        {"Bois", "FavoritesMaterials", false},
    };
    TextureCell* cell = textureCell();
    prepare(cell);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.category << " in " << c.open);
        cell->configure(records.material({"Photo", c.category}), QString::fromLatin1(c.open));
        EXPECT_EQ(!cell->deleteButton()->isHidden(), c.deletable);
    }
    // The loop ends on a row that hides the button, so the cell is configured again with a
    // deletable pair before the tap.
    cell->configure(records.material({"Photo", "ImportedMaterials"}), QStringLiteral("ImportedMaterials"));
    settle();
    toolkit::testing::tap(cell->deleteButton());
    settle();
    // The whole log is compared, which also shows that none of the six configure calls reported
    // anything.
    EXPECT_EQ(calls(), Lines{"browser didTapDeleteTextureButton TextureCell"});
}

TEST_F(CatalogueCellsTest, AColouredMaterialShowsItsThumbnailRecolouredAndAnOtherOneUnchanged) {
    TextureCell* cell = textureCell();
    Material coloured{"Enduit", "Enduits"};
    coloured.overlayColor = bindings::Rgb{0.8f, 0.1f, 0.2f};
    const bindings::MaterialInformation record = bindings::testing::CatalogueRecords::material(coloured);
    ASSERT_TRUE(record.getColored());
    cell->configure(record, QStringLiteral("Enduits"));
    // The expected picture is rebuilt from the record's own thumbnail with the same operation and
    // colour. The test thus fixes which picture and colour the cell uses, not how colorized
    // computes its pixels.
    const QImage thumbnail = toolkit::ImageOps::toQImage(record.getMaterialThumbnail());
    const QImage expected = toolkit::ImageOps::colorized(thumbnail, QColor::fromRgbF(0.8f, 0.1f, 0.2f));
    EXPECT_EQ(cell->imageView()->image(), expected);
    const QPointF centre(thumbnail.width() / 2.0, thumbnail.height() / 2.0);
    EXPECT_EQ(toolkit::testing::colorAt(cell->imageView()->image(), centre),
              toolkit::testing::colorAt(expected, centre));
    // The comparisons above would hold even if recolouring changed nothing. This one shows that
    // the colour really altered the centre pixel.
    EXPECT_NE(toolkit::testing::colorAt(cell->imageView()->image(), centre),
              toolkit::testing::colorAt(thumbnail, centre));

    // The plain record goes into the cell that has just shown a recoloured picture, so a colour
    // left over from the previous record would be seen.
    const bindings::MaterialInformation plain = records.material({"Enduit", "Enduits"});
    ASSERT_FALSE(plain.getColored());
    cell->configure(plain, QStringLiteral("Enduits"));
    EXPECT_EQ(cell->imageView()->image(), toolkit::ImageOps::toQImage(plain.getMaterialThumbnail()));
}

TEST_F(CatalogueCellsTest, ADragOnACellWithAPathReportsEveryState) {
    ObjCell* object = objectCell();
    prepare(object);
    object->configure(records.object({"Sofa", "Sofa", "Salon"}));
    dragAcross(object);
    expectWholeDrag(calls(), "browser didPanObjectCell ObjCell");

    TextureCell* texture = textureCell();
    prepare(texture);
    texture->configure(records.material({"Parquet", "Bois"}), QStringLiteral("Bois"));
    dragAcross(texture);
    // calls() empties the log as it hands it over, so this check sees the material cell's lines
    // alone; otherwise the first line would still be the object cell's.
    expectWholeDrag(calls(), "browser didPanTextureCell TextureCell");
}

TEST_F(CatalogueCellsTest, ADragWithoutAPathReportsNothing) {
    ObjCell* object = objectCell();
    // The delegate is set and the path left out, so the silence can only come from the lack of a
    // path.
    object->setDelegate(&browserDelegate);
    object->configure(records.object({"Sofa", "Sofa", "Salon"}));
    dragAcross(object);
    TextureCell* texture = textureCell();
    texture->setDelegate(&browserDelegate);
    texture->configure(records.material({"Parquet", "Bois"}), QStringLiteral("Bois"));
    dragAcross(texture);
    EXPECT_TRUE(calls().empty());
}

TEST_F(CatalogueCellsTest, AReusedObjectCellForgetsItsDragUntilConfiguredAgain) {
    ObjCell* cell = objectCell();
    prepare(cell);
    cell->configure(records.object({"Sofa", "Sofa", "Salon"}));
    cell->beginReuse();
    EXPECT_EQ(cell->delegate(), nullptr);
    EXPECT_FALSE(cell->dragIndexPath());
    EXPECT_EQ(cell->cellPan(), nullptr);
    dragAcross(cell);
    EXPECT_TRUE(calls().empty());

    // beginReuse has dropped the delegate and the path, and configure receives only a record, so
    // both must be set again before it.
    prepare(cell);
    cell->configure(records.object({"Chair", "Chair", "Salon"}));
    dragAcross(cell);
    expectWholeDrag(calls(), "browser didPanObjectCell ObjCell");
}

TEST_F(CatalogueCellsTest, AReusedMaterialCellKeepsItsDelegateAndPathButNotItsPan) {
    TextureCell* cell = textureCell();
    prepare(cell);
    cell->configure(records.material({"Parquet", "Bois"}), QStringLiteral("Bois"));
    cell->beginReuse();
    EXPECT_EQ(cell->delegate(), &browserDelegate);
    EXPECT_EQ(cell->dragIndexPath(), kPath);
    // The delegate and the path are still there, so it is the absent pan that keeps the following
    // drag silent.
    EXPECT_EQ(cell->cellPan(), nullptr);
    EXPECT_TRUE(cell->imageView()->image().isNull());
    dragAcross(cell);
    EXPECT_TRUE(calls().empty());
}

TEST_F(CatalogueCellsTest, ConfiguringTwiceStillReportsADragOnce) {
    ObjCell* cell = objectCell();
    prepare(cell);
    cell->configure(records.object({"Sofa", "Sofa", "Salon"}));
    // A second pan left on the cell would write its own "began", which would land where
    // expectWholeDrag accepts only "changed".
    cell->configure(records.object({"Sofa", "Sofa", "Salon"}));
    dragAcross(cell);
    expectWholeDrag(calls(), "browser didPanObjectCell ObjCell");
}

TEST_F(CatalogueCellsTest, TheIdentifierModeShowsIdentifiersInPlaceOfTitles) {
    ObjCell* object = objectCell();
    TextureCell* texture = textureCell();
    for (bool showsIds : {false, true}) {
        SCOPED_TRACE(showsIds);
        shell::AppGlobals::shared().showsCatalogueIds = showsIds;
        object->configure(records.object({"Sofa_01", "Blue sofa", "Salon"}));
        texture->configure(records.material({"Parquet_02", "Bois"}), QStringLiteral("Bois"));
        EXPECT_EQ(object->id(), QStringLiteral("Sofa_01"));
        EXPECT_EQ(texture->id(), QStringLiteral("Parquet_02"));
        // Outside the identifier mode the titles are hidden but still filled in: the object's
        // label holds "Blue sofa" unseen. The text is therefore checked in both modes.
        EXPECT_EQ(object->objectTitleLabel()->isHidden(), !showsIds);
        EXPECT_EQ(texture->titleLabel()->isHidden(), !showsIds);
        EXPECT_EQ(object->objectTitleLabel()->text(),
                  showsIds ? QStringLiteral("Sofa_01") : QStringLiteral("Blue sofa"));
        EXPECT_EQ(texture->titleLabel()->text(), QStringLiteral("Parquet_02"));
    }
}

TEST_F(CatalogueCellsTest, ACategoryTakesItsIconFromTheTableOrItsLowerCasedIdentifier) {
    struct Case {
        const char* id;
        const char* icon;
    };
    // The fallback puts the lower-cased identifier between "browser_black_" and "_icon".
    // AccessoiresJardin needs its table entry, as the fallback would give another name, and
    // NoSuchCategory leads to no image, so the symbol's name is reported instead.
    const Case cases[] = {
        {"Decoration", "browser_black_decorations_icon"},
        // Not in the table: the fallback, which happens to name the same image.
        {"Decorations", "browser_black_decorations_icon"},
        {"RecentMaterials", "browser_black_history_icon"},
        {"AccessoiresJardin", "browser_black_terrassesexterieurs_icon"},
        {"Canapes", "browser_black_canapes_icon"},
        {"NoSuchCategory", "snowflake"},
    };
    BrowserCell* cell = place(new BrowserCell());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        cell->configure(records.category({c.id, "Title"}));
        EXPECT_EQ(cell->id(), QString::fromLatin1(c.id));
        EXPECT_EQ(cell->iconName(), QString::fromLatin1(c.icon));
        // Stops the test before the optional is dereferenced below, which would be undefined if it
        // were empty.
        ASSERT_TRUE(cell->img().has_value());
        EXPECT_FALSE(cell->img()->isNull());
        EXPECT_EQ(cell->icon()->image(), *cell->img());
    }
    EXPECT_EQ(cell->text()->text(), QStringLiteral("Title"));
    // The symbol, not an empty picture, stands for a missing icon.
    const QImage symbol = toolkit::ImageStore::shared().symbol(
        QStringLiteral("snowflake"), BrowserCell::kIconPoints, cell->devicePixelRatioF());
    // Looks at the image of the last configured category, so NoSuchCategory must stay the last
    // row. The symbol is requested at the cell's own point size and pixel ratio, as another size
    // would give a different image.
    EXPECT_EQ(*cell->img(), symbol);
}

TEST_F(CatalogueCellsTest, OnlyTheSmallestPhoneScreenTakesTheSmallTitleFont) {
    struct Case {
        toolkit::DeviceProfile::Idiom idiom;
        int nativeHeight;
        bool small;
    };
    const Case cases[] = {
        {toolkit::DeviceProfile::Idiom::Phone, 1136, true},
        {toolkit::DeviceProfile::Idiom::Phone, 1334, false},
        {toolkit::DeviceProfile::Idiom::Pad, 2048, false},
    };
    const QFont small = toolkit::Fonts::system(BrowserCell::kSmallScreenTitlePoints);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nativeHeight);
        // Starts from the current values so that the fields not set below keep what they had.
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.idiom = c.idiom;
        values.nativeHeight = c.nativeHeight;
        toolkit::DeviceProfile::current().set(values);
        // The cell is built after the profile is set and is not configured, so the font checked is
        // the one chosen at construction.
        auto cell = std::make_unique<BrowserCell>();
        EXPECT_EQ(cell->text()->font() == small, c.small);
    }
}

} // namespace
} // namespace editorpanels

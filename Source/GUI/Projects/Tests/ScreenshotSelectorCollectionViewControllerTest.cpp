// The screenshot selector of the editor's series: selection mode and its bar, deleting,
// removing through the context menu, sharing (plain and community), the grid's cell size,
// the empty state and the full-size preview. Real clicks on a selector presented inside a
// navigation stack, over the bridge's recording doubles.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImageReader>
#include <memory>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Community/CommunityCard.h"
#include "GUI/Community/CommunityScreenshotCell.h"
#include "GUI/Projects/ScreenshotPreviewViewController.h"
#include "GUI/Projects/ScreenshotSelectorCollectionViewController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/EmptyStateView.h"
#include "GUI/Toolkit/FakeShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/FlowLayout.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Toolbar.h"

namespace projects {
namespace {

using Selector = ScreenshotSelectorCollectionViewController;

// What the selector told its opener, and whether the selector was still shown then.
class RecordingSelectorDelegate : public ScreenshotSelectorCollectionViewControllerDelegate {
public:
    // Each call appends one list, so the size of `deleted` is also the number of times the opener
    // was told.
    void didDeleteSelectedScreenshots(const std::vector<QImage>& remainingImages) override {
        deleted.push_back(remainingImages);
    }
    void didRemoveScreenshot(int index) override { removed.push_back(index); }
    void didChooseScreenshotsForCommunity(const std::vector<QImage>& images) override {
        chosen.push_back(images);
        // The flag starts out true and becomes false only when this call arrives while `presenter`
        // shows nothing, or when `presenter` is null. A test must therefore set `presenter` first,
        // as `showImages` does, for the false value to mean that the selector was closed.
        selectorShownWhenChosen = presenter && presenter->presentedViewController() != nullptr;
    }

    std::vector<std::vector<QImage>> deleted;
    std::vector<int> removed;
    std::vector<std::vector<QImage>> chosen;
    QPointer<toolkit::ViewController> presenter;
    bool selectorShownWhenChosen = true;
};

// A screenshot of one flat colour, told apart by its hue.
QImage shot(int number, QSize size = QSize(64, 48)) {
    // The hue is the number times 50, wrapped at 360, so the numbers 0 to 7 give 0, 50, 100 and so
    // on up to 350, with no two alike. A flat fill means that one pixel is enough to recognise a
    // shot.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((number * 50) % 360, 200, 220));
    return image;
}

// Turns images back into the numbers they were made from, comparing the top left pixel exactly
// with the shots 0 to 7. An image that matches none of them gives -1. The exact match suits images
// kept in memory; the JPEG files of a plain share are compared with a tolerance instead.
std::vector<int> numbersOf(const std::vector<QImage>& images) {
    std::vector<int> numbers;
    for (const QImage& image : images) {
        int found = -1;
        for (int n = 0; n < 8 && found < 0; ++n)
            if (image.pixelColor(0, 0) == shot(n).pixelColor(0, 0)) found = n;
        numbers.push_back(found);
    }
    return numbers;
}

// Fixture that presents a selector, drives it by taps and reads its state back as plain vectors.
// The tests compare those vectors, the calls kept in `recorder`, the entries of `sheet` and the
// lines of `calls`.
class ScreenshotSelectorTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects core;
        // The recording application gets `calls`, the same log that `trophies` filters.
        core.app = std::make_unique<bindings::testing::RecordingApplication>(calls);
        globals.adoptCore(std::move(core));
    }

    void TearDown() override {
        // The base teardown runs before the globals are reset. Both happen while `calls` still
        // exists, because members of a fixture are destroyed after TearDown.
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    // The selector with `count` screenshots, presented in a navigation stack over a root.
    Selector& show(int count, bool community = false, QSize size = QSize(768, 1024)) {
        // Image i is shot i, so the numbers given by `numbersOf` can be read as positions in the
        // list the test started with.
        std::vector<QImage> images;
        for (int i = 0; i < count; ++i) images.push_back(shot(i));
        return showImages(images, community, size);
    }

    Selector& showImages(const std::vector<QImage>& images, bool community = false,
                         QSize size = QSize(768, 1024)) {
        // Every call builds a new root, selector and navigation stack and points the members at
        // them, so a test may call this helper repeatedly, as the preview test does in its loop.
        root = new toolkit::ViewController();
        window(size, root);
        settle();
        selector = new Selector(std::make_unique<toolkit::FlowLayout>());
        // The delegate, the list, the community flag and the share sheet are all set before the
        // selector is presented, so it first appears in its final configuration.
        selector->setDelegate(&recorder);
        recorder.presenter = root;
        std::vector<BasicScreenshot> list;
        // Each screenshot enters the list unselected.
        for (const QImage& image : images) list.push_back({image, false});
        selector->setScreenshotsList(std::move(list));
        selector->setCallForCommunitySharing(community);
        selector->setShareSheet(&sheet);
        navigation = new toolkit::NavigationController(selector);
        root->present(navigation, true);
        settle();
        advance(1);
        // The grid is laid out before returning because the layout test asks for item frames
        // straight away, without a layout pass of its own.
        toolkit::layoutIfNeeded(selector->collectionView());
        return *selector;
    }

    // Answers the cell of an item, or null when there is none or it is of another type. A cell
    // exists only while its item is in view, so the grid is laid out, scrolled to the item and
    // laid out again before the lookup. The tests call this afresh for each check and do not keep
    // the pointer, since a reload or a scroll may give the item another cell.
    community::CommunityScreenshotCell* cellAt(int item) {
        toolkit::CollectionView* grid = selector->collectionView();
        toolkit::layoutIfNeeded(grid);
        grid->scrollToItem({0, item}, toolkit::CollectionView::ScrollPosition::None, false);
        toolkit::layoutIfNeeded(grid);
        return qobject_cast<community::CommunityScreenshotCell*>(grid->visibleCell({0, item}));
    }

    void tapItem(int item) {
        community::CommunityScreenshotCell* cell = cellAt(item);
        // A fatal assertion in a helper leaves the helper only. The calling test goes on, without
        // the tap.
        ASSERT_NE(cell, nullptr) << "no cell for item " << item;
        toolkit::testing::tap(cell);
        settle();
    }

    void tapBarItem(toolkit::BarButtonItem* item) {
        // Both the item and its view are checked before the tap, which needs a widget to click on.
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->view(), nullptr);
        toolkit::testing::tap(item->view());
        settle();
    }

    // The item is fetched on each use because its kind changes with the mode: Edit outside
    // selection mode, Done inside it.
    toolkit::BarButtonItem* editItem() { return selector->navigationItem().rightItem(); }
    void tapEdit() { tapBarItem(editItem()); }

    void select(std::initializer_list<int> items) {
        // Selection mode is entered only when it is off, since a tap on Done would leave it. The
        // taps that follow toggle, so an item already selected would be deselected here.
        if (!selector->isInEditMode()) tapEdit();
        for (int item : items) tapItem(item);
    }

    // The selection as the list holds it, in list order, independent of what the cells draw.
    std::vector<bool> flags() const {
        std::vector<bool> selected;
        for (const BasicScreenshot& screenshot : selector->screenshotsList())
            selected.push_back(screenshot.isSelected);
        return selected;
    }

    // An entry without an image becomes a null image, which `numbersOf` reports as -1, so a lost
    // picture shows up in the comparison and the positions after it do not shift.
    std::vector<QImage> listed() const {
        std::vector<QImage> images;
        for (const BasicScreenshot& screenshot : selector->screenshotsList())
            images.push_back(screenshot.image.value_or(QImage()));
        return images;
    }

    std::vector<std::string> trophies() const {
        std::vector<std::string> found;
        // `rfind` with position 0 matches at the start of the line only, so this picks the lines
        // that begin with the word.
        for (const std::string& line : calls.lines())
            if (line.rfind("incrementTrophy", 0) == 0) found.push_back(line);
        return found;
    }

    QString countShown() const { return selector->helpToolbarLabel()->text(); }

    bindings::testing::CallLog calls;
    RecordingSelectorDelegate recorder;
    // The dialog is declared before the sheet because the sheet is constructed with it; members
    // are built in the order of declaration and destroyed in reverse.
    toolkit::FakeFileDialog dialog;
    toolkit::FakeShareSheet sheet{dialog};
    // These pointers become null by themselves when the object they watch is destroyed, so they do
    // not dangle when the window goes.
    QPointer<toolkit::ViewController> root;
    QPointer<toolkit::NavigationController> navigation;
    QPointer<Selector> selector;
};

TEST_F(ScreenshotSelectorTest, SelectionModeCountsTheSelectionAndEnablesTheBarItemsOnlyWithOne) {
    show(4);
    EXPECT_EQ(editItem()->kind(), toolkit::BarButtonItem::Kind::Edit);
    ASSERT_NE(selector->toolbar(), nullptr);
    // The toolbar exists from the start and is merely hidden, so its buttons and label can be
    // reached before selection mode is entered.
    EXPECT_FALSE(selector->toolbar()->isVisible());

    tapEdit();
    ASSERT_TRUE(selector->isInEditMode());
    EXPECT_EQ(editItem()->kind(), toolkit::BarButtonItem::Kind::Done);
    EXPECT_TRUE(selector->toolbar()->isVisible());
    EXPECT_EQ(selector->toolbar()->height(), selector->toolbarHeight());
    // Zero takes the singular form like one does; the plural starts at two.
    EXPECT_EQ(countShown(), "0 screenshot selected");
    EXPECT_FALSE(selector->deleteToolbarButton()->isEnabled());
    EXPECT_FALSE(selector->shareToolbarButton()->isEnabled());
    // The marks: every cell offers itself for selection.
    EXPECT_TRUE(cellAt(1)->emptySelectIndicator()->isVisible());
    // The two marks exclude each other: an unselected cell shows the empty one, a selected cell
    // the filled one, and outside selection mode neither is shown.
    EXPECT_FALSE(cellAt(1)->selectIndicator()->isVisible());

    tapItem(1);
    EXPECT_EQ(countShown(), "1 screenshot selected");
    tapItem(3);
    // The taps on items 1 and 3 must set exactly those two flags out of four.
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(countShown(), "2 screenshots selected");
    EXPECT_TRUE(selector->deleteToolbarButton()->isEnabled());
    EXPECT_TRUE(selector->shareToolbarButton()->isEnabled());
    EXPECT_TRUE(cellAt(1)->selectIndicator()->isVisible());
    EXPECT_FALSE(cellAt(1)->emptySelectIndicator()->isVisible());
    // Being selected does not bring up the cell's own delete mark.
    EXPECT_FALSE(cellAt(1)->deleteImage()->isVisible());
    // A second click takes the screenshot back.
    tapItem(3);
    EXPECT_EQ(countShown(), "1 screenshot selected");

    // Leaving and coming back clears every selection.
    tapEdit();
    EXPECT_FALSE(selector->isInEditMode());
    EXPECT_EQ(editItem()->kind(), toolkit::BarButtonItem::Kind::Edit);
    EXPECT_FALSE(selector->toolbar()->isVisible());
    // Item 1 was still selected when Done was tapped, so this checks that the filled mark goes
    // away with the mode.
    EXPECT_FALSE(cellAt(1)->selectIndicator()->isVisible());
    EXPECT_FALSE(cellAt(1)->emptySelectIndicator()->isVisible());
    tapEdit();
    // Item 1 was the leftover selection; after coming back all four flags are false, and the count
    // and the buttons agree with that.
    EXPECT_EQ(flags(), std::vector<bool>(4, false));
    EXPECT_EQ(countShown(), "0 screenshot selected");
    EXPECT_FALSE(selector->deleteToolbarButton()->isEnabled());
}

TEST_F(ScreenshotSelectorTest,
       DeletingTheSelectionKeepsTheOthersInOrderTellsTheOpenerAndLeavesSelectionMode) {
    show(5);
    // Two items that are not neighbours are deleted at once. Removing them one after the other by
    // their old positions would take 1 and then 4, so the result 0, 2, 4 also shows that the
    // positions are not mixed up.
    select({1, 3});
    tapBarItem(selector->deleteToolbarButton());
    EXPECT_EQ(numbersOf(listed()), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(flags(), std::vector<bool>(3, false));
    ASSERT_EQ(recorder.deleted.size(), 1u);
    EXPECT_EQ(numbersOf(recorder.deleted[0]), (std::vector<int>{0, 2, 4}));
    EXPECT_FALSE(selector->isInEditMode());
    EXPECT_EQ(editItem()->kind(), toolkit::BarButtonItem::Kind::Edit);
    EXPECT_EQ(selector->collectionView()->numberOfItems(0), 3);
    // Deleting a selection is reported through the list of remaining images alone; the message
    // with an index belongs to the context menu.
    EXPECT_TRUE(recorder.removed.empty());
}

// The context menu removes one screenshot; a selected one removed no longer counts.
TEST_F(ScreenshotSelectorTest, TheContextMenuRemovesOneScreenshotAndTheBarCountsWhatIsLeft) {
    show(4);
    select({1, 2});
    ASSERT_EQ(countShown(), "2 screenshots selected");
    toolkit::ContextMenuInteraction* menus = selector->collectionView()->contextMenuInteraction();

    // Cancel leaves everything as it was.
    toolkit::testing::longPress(cellAt(1));
    settle();
    ASSERT_TRUE(menus->isOpen());
    // The menu's identifier is the item's position written as text, so it tells which cell was
    // pressed.
    EXPECT_EQ(menus->identifier(), "1");
    ASSERT_TRUE(menus->trigger(QString::fromLatin1(Selector::kCancelDeleteAction)));
    settle();
    EXPECT_EQ(selector->screenshotsList().size(), 4u);
    EXPECT_TRUE(recorder.removed.empty());

    toolkit::testing::longPress(cellAt(1));
    settle();
    ASSERT_TRUE(menus->trigger(QString::fromLatin1(Selector::kDeleteAction)));
    settle();
    // The opener gets the position the screenshot had before it was removed.
    EXPECT_EQ(recorder.removed, std::vector<int>{1});
    EXPECT_EQ(numbersOf(listed()), (std::vector<int>{0, 2, 3}));
    // Shot 1 was selected and is gone. Shot 2 has moved from position 1 to 2's old neighbour and
    // kept its selection, so the count falls from two to one.
    EXPECT_EQ(countShown(), "1 screenshot selected");
    EXPECT_TRUE(selector->deleteToolbarButton()->isEnabled());

    // The list is now 0, 2, 3, so position 1 holds shot 2, the last one selected. Removing it
    // reports index 1 a second time and brings the count to zero, which disables both buttons.
    toolkit::testing::longPress(cellAt(1));
    settle();
    ASSERT_TRUE(menus->trigger(QString::fromLatin1(Selector::kDeleteAction)));
    settle();
    EXPECT_EQ(recorder.removed, (std::vector<int>{1, 1}));
    EXPECT_EQ(countShown(), "0 screenshot selected");
    EXPECT_FALSE(selector->deleteToolbarButton()->isEnabled());
    EXPECT_FALSE(selector->shareToolbarButton()->isEnabled());
    EXPECT_TRUE(recorder.deleted.empty());
}

TEST_F(ScreenshotSelectorTest, APlainShareHandsTheImagesAsJpegFilesAndCountsOnlyACompletedShare) {
    show(4);
    EXPECT_EQ(selector->shareToolbarButton()->imageName(), QString::fromLatin1(Selector::kShareSymbol));
    select({0, 2, 3});
    tapBarItem(selector->shareToolbarButton());
    ASSERT_EQ(sheet.shown.size(), 1u);
    // This refers into `sheet.shown`, so it is used only before the second share adds another
    // entry there.
    const QList<toolkit::ShareItem>& items = sheet.shown[0].request.items;
    ASSERT_EQ(items.size(), 3);
    std::vector<QImage> shared;
    for (const toolkit::ShareItem& item : items) {
        ASSERT_EQ(item.kind, toolkit::ShareItem::Kind::File);
        QImageReader reader(item.path);
        EXPECT_EQ(reader.format(), "jpeg") << item.path.toStdString();
        // The file is decoded in full and not just recognised by its format, so a truncated or
        // empty file would fail the next check.
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << item.path.toStdString();
        // Only the user may read the folder the files are in.
        const QFileInfo folder(QFileInfo(item.path).absolutePath());
        EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        shared.push_back(image);
    }
    // JPEG shifts colours a little: the hues are told apart by the nearest.
    for (size_t i = 0; i < shared.size(); ++i) {
        // The files come in list order, one for each selected item. The sample at (8, 8) lies
        // inside the picture and may differ from the flat colour by up to 8.
        const int expected[] = {0, 2, 3};
        EXPECT_TRUE(
            toolkit::testing::colorNear(shared[i].pixelColor(8, 8), shot(expected[i]).pixelColor(0, 0), 8))
            << i;
    }
    EXPECT_TRUE(selector->isInEditMode()) << "a plain share keeps the selector open";

    ASSERT_TRUE(sheet.dismiss());
    settle();
    // Dismissing the sheet is not a completed share, so no trophy is counted.
    EXPECT_TRUE(trophies().empty());

    // The selection outlived the dismissed sheet, so the same button can share again without new
    // taps on the cells.
    tapBarItem(selector->shareToolbarButton());
    ASSERT_EQ(sheet.shown.size(), 2u);
    ASSERT_TRUE(sheet.select(QString::fromLatin1(toolkit::ShareSheet::kOpenDefault)));
    settle();
    // Comparing the whole list shows that the two sheets together counted exactly one trophy.
    EXPECT_EQ(trophies(), std::vector<std::string>{"incrementTrophy enfin_chez_soi"});
    EXPECT_EQ(navigation->topViewController(), selector.data());
}

TEST_F(ScreenshotSelectorTest, ACommunityShareClosesTheSelectorBeforeTheOpenerGetsTheImages) {
    show(3, true);
    EXPECT_EQ(selector->shareToolbarButton()->imageName(), QString::fromLatin1(Selector::kCommunitySymbol));
    // The taps come in the order 2, 0 on purpose, so that the order of the list can be told from
    // the order of the clicks.
    select({2, 0});
    tapBarItem(selector->shareToolbarButton());
    // Time is advanced so that the closing of the selector can finish; the images are expected
    // only after it.
    advance(1);
    // The community route bypasses the share sheet, and with it the trophy.
    EXPECT_TRUE(sheet.shown.empty());
    ASSERT_EQ(recorder.chosen.size(), 1u);
    EXPECT_EQ(numbersOf(recorder.chosen[0]), (std::vector<int>{0, 2})) << "in the list's order";
    EXPECT_FALSE(recorder.selectorShownWhenChosen);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(trophies().empty());
}

// A grid width and the cell size expected for it, in points.
struct GridCase {
    double width;
    double cellWidth;
    double cellHeight;
};

TEST(ScreenshotSelectorGrid, CellsShareTheRowAndANarrowGridStillGetsOneColumn) {
    const GridCase cases[] = {
        {375, 359, 359 * 140.0 / 180}, // one column: 279.2
        {768, 182, 182 * 140.0 / 180}, // four columns: 141.6
        {196, 180, 140},               // exactly one column
        {195, 179, 179 * 140.0 / 180}, // just under: narrowed, never zero columns
        {150, 134, 134 * 140.0 / 180},
        {16, 0, 0},
    };
    for (const GridCase& c : cases) {
        // The expected width is what remains after the 16 points of insets and the 8 points
        // between cells, shared by the columns. At 768 that is (768 - 16 - 3 * 8) / 4 = 182. The
        // height keeps the 140 to 180 proportion.
        const QSizeF size = Selector::itemSize(c.width);
        EXPECT_DOUBLE_EQ(size.width(), c.cellWidth) << c.width;
        EXPECT_NEAR(size.height(), c.cellHeight, 1e-9) << c.width;
        // The cells of a row and their spacing fit inside the insets.
        const int columns = std::max(1, static_cast<int>((c.width - 8) / 188));
        EXPECT_LE(columns * size.width() + (columns - 1) * 8, c.width - 16 + 1e-9) << c.width;
    }
    EXPECT_NEAR(Selector::itemSize(375).height(), 279.2, 0.05);
    EXPECT_NEAR(Selector::itemSize(768).height(), 141.6, 0.05);
}

TEST_F(ScreenshotSelectorTest, TheGridLaysItsCellsOutForTheWidthOfTheView) {
    show(6, false, QSize(768, 1024));
    const std::optional<QRectF> first = selector->collectionView()->frameOfItem({0, 0});
    const std::optional<QRectF> fourth = selector->collectionView()->frameOfItem({0, 3});
    ASSERT_TRUE(first && fourth);
    // The width is taken from the collection view and not from the window, since that is the width
    // the cells have to fill.
    EXPECT_EQ(first->size(), Selector::itemSize(selector->collectionView()->width()));
    EXPECT_DOUBLE_EQ(first->left(), 8);
    // Item 3 is the fourth one; sharing its top with item 0 means that it did not wrap to a second
    // row.
    EXPECT_DOUBLE_EQ(first->top(), fourth->top()) << "four columns in 768 points";
}

TEST_F(ScreenshotSelectorTest, WithoutScreenshotsTheEmptyStateShowsTheImageAndTheTitle) {
    show(0);
    toolkit::EmptyStateView* empty = selector->emptyStateView();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->image(), QString::fromLatin1(Selector::kEmptySymbol));
    EXPECT_EQ(empty->imageRect().size(), QSizeF(32, 32));
    const QColor text = toolkit::NamedColors::named(Selector::kTextPrimaryColor);
    EXPECT_EQ(empty->imageTint(), text);
    EXPECT_EQ(empty->title(), "No screenshots to show");
    // The title is drawn in the text colour: its darkest pixel is that colour.
    toolkit::AttributedLabel* title = empty->titleLabel();
    const QImage picture = toolkit::testing::picture(title, 2.0, Qt::white);
    // Edge pixels of the letters blend with the white ground, so the darkest pixel stands for the
    // full stroke. The search starts from white, so an empty picture would leave white as its
    // result.
    QColor darkest = Qt::white;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = picture.pixelColor(x, y);
    EXPECT_TRUE(toolkit::testing::colorNear(darkest, text, 24));
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 18);
}

TEST_F(ScreenshotSelectorTest, ATitleMissingFromTheTextsShowsTheLocalizationError) {
    // The translator answers an empty string for any key and is installed before the selector is
    // built, so the title is looked up through it.
    toolkit::Texts::setTranslator([](const QString&) { return QString(); });
    show(0);
    EXPECT_EQ(selector->emptyStateView()->title(), "LOCALIZATION ERROR");
}

struct PreviewCase {
    const char* name;
    QSize image;
    bool asWide; // else as high
};

TEST_F(ScreenshotSelectorTest, AClickShowsTheScreenshotFullSizeInTheShapeOfTheImage) {
    const PreviewCase cases[] = {
        {"landscape", QSize(200, 100), true},
        {"portrait", QSize(100, 200), false},
        {"square", QSize(120, 120), false},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        showImages({shot(0, c.image)});
        // Outside selection mode a tap opens the preview; inside it the same tap would toggle the
        // selection.
        tapItem(0);
        advance(1);
        auto* preview = qobject_cast<ScreenshotPreviewViewController*>(navigation->topViewController());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->imageView()->contentMode(), toolkit::ImageView::ContentMode::AspectFill);
        EXPECT_EQ(preview->imageView()->geometry(), preview->view()->rect());
        const QSizeF view = preview->view()->size();
        const QSizeF size = preview->preferredContentSize();
        // Height over width: 0.5 for the 200 x 100 image, so its height is half the view's width;
        // 2 for the 100 x 200 image, so its width is half the view's height. A square gives 1 and
        // follows the height.
        const double ratio = double(c.image.height()) / c.image.width();
        if (c.asWide) {
            EXPECT_DOUBLE_EQ(size.width(), view.width());
            EXPECT_DOUBLE_EQ(size.height(), view.width() * ratio);
        } else {
            EXPECT_DOUBLE_EQ(size.height(), view.height());
            EXPECT_DOUBLE_EQ(size.width(), view.height() / ratio);
        }
        // The selector takes over the preview's preferred size, so both ask for the same room.
        EXPECT_EQ(selector->preferredContentSize(), size);
        // The way back is the selector's back item.
        toolkit::Button* back = navigation->navigationBar()->backButton();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->titleFor(toolkit::Button::State::Normal), "Back");
        // Closed without animation, so the next case starts with no selector still presented over
        // this root.
        root->dismiss(false);
        settle();
    }
}

} // namespace
} // namespace projects

// The full-screen viewer, opened from the screenshot library as the user opens it (a
// click on a cell), driven by real clicks, drags, right clicks and Ctrl + wheel.

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTransform>
#include <QWindow>
#include <cmath>
#include <optional>

#include "GUI/Projects/BottomToolBar.h"
#include "GUI/Projects/ScreenshotViewerViewController.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/PagingScrollView.h"
#include "GUI/Toolkit/PhotoLibrary.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/ZoomView.h"
#include "ScreenshotsScreenFixture.h"

namespace projects::testing {
namespace {

using toolkit::AlertController;
using Viewer = ScreenshotViewerViewController;

// A photo library that keeps what it is handed, or fails with the description given.
class RecordingPhotoLibrary : public toolkit::PhotoLibrary {
public:
    RecordingPhotoLibrary() : PhotoLibrary(QString()) {}
    // The image is recorded before the failure is looked at, so a save that fails still adds one
    // entry to received. The result holds the path first and the error text second, and exactly
    // one of them is filled.
    SaveResult saveImage(const QImage& image, const QString& baseName, const QString&) override {
        received.push_back(image);
        if (!failure.isEmpty()) return {{}, failure};
        return {QStringLiteral("/pictures/%1 1.jpg").arg(baseName), {}};
    }
    std::vector<QImage> received;
    // Empty means that saves succeed. Any other text comes back as the error, and the viewer is
    // expected to show it as the alert's message.
    QString failure;
};

// The alphas the viewer sends while it is dragged away.
class AlphaDelegate : public ScreenshotDelegate {
public:
    // Every value is kept in the order sent, so a test can check both how the alpha grew and what
    // was sent last.
    void moveChildViewOverParentViewWithAlpha(double alpha) override { alphas.push_back(alpha); }
    void reloadDataAfterDismissScreenshotsViewer() override { ++reloads; }
    std::vector<double> alphas;
    int reloads = 0;
};

// Swaps the registered viewer screen for one wired to the fixture's own queue, share sheet and
// photo library. A click on a cell then builds the viewer through the registry, and the tests
// reach it through the viewer member.
class ScreenshotViewerTest : public ScreenshotsScreenTest {
protected:
    void SetUp() override {
        ScreenshotsScreenTest::SetUp();
        // The factory captures the fixture, so it must not stay registered once the fixture is
        // gone; TearDown replaces it.
        toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Viewer::kScreenName), {}, [this] {
            auto* made = new Viewer(&queue);
            made->setShareSheet(&sheet);
            made->setPhotoLibrary(&photos);
            viewer = made;
            return made;
        });
    }
    void TearDown() override {
        // A factory that captures nothing takes the place of the one from SetUp, which would
        // otherwise leave a dangling fixture pointer in the registry for later tests.
        toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(Viewer::kScreenName), {},
                                                [] { return new Viewer(); });
        ScreenshotsScreenTest::TearDown();
    }

    // Decodes what was asked and lets what it started settle.
    void pump() {
        // Settling and draining alternate because a drained result can lead to further requests,
        // which reach the queue only once events have run. The settle after the loop handles what
        // the last drain delivered.
        for (int i = 0; i < 3; ++i) {
            settle();
            queue.drain();
        }
        settle();
    }

    // The number is padded with zeros to six digits, so index 3 gives Screenshot_000003.jpg. It
    // reads project, which open() fills, so it can be used from beforeShow onwards but not before
    // open().
    QString pathOf(int index) const {
        return QDir(app->library.folderOf(*project))
            .filePath(QStringLiteral("Screenshot_%1.jpg").arg(index, 6, 10, QLatin1Char('0')));
    }
    // Writes over screenshot `index` a picture of `pixels`, or bytes that are no image.
    void rewrite(int index, QSize pixels, const QColor& color = Qt::darkCyan) {
        // One flat colour survives JPEG compression and scaling almost unchanged, so the middle
        // pixel is enough to tell which file a page shows.
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(color);
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on, already
        // marked as failed.
        ASSERT_TRUE(image.save(pathOf(index), "JPEG"));
    }
    void corrupt(int index) {
        QFile file(pathOf(index));
        // Truncating removes the old JPEG bytes but keeps the file under its name, so it can still
        // be listed as a screenshot while no longer decoding.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a picture");
    }

    // The library of `shots` screenshots shown, then a click on the cell of `row`.
    Viewer& open(int shots, int row, std::function<void()> beforeShow = {}) {
        project = addProject("p", "Loft", "", shots);
        // The hook runs once the screenshots exist on disk but before the library is shown, so the
        // library and the viewer only meet the rewritten or corrupted files.
        if (beforeShow) beforeShow();
        show(*project);
        tapItem(row);
        pump();
        // ASSERT macros need a function returning void, so the checks here are EXPECTs.
        EXPECT_FALSE(viewer.isNull());
        EXPECT_EQ(navigation->topViewController(), viewer.data());
        return *viewer;
    }

    QPoint centreOf(QWidget* widget) const { return widget->rect().center(); }

    // The colour at the middle of what page `index` shows, and of file `index` itself.
    QColor shownColour(int index) const {
        // A page without a picture gives an invalid colour, whose components read as 0, so near()
        // treats it as black.
        const QImage& image = viewer->page(index)->image();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
    QColor fileColour(int index) const {
        // Decoded afresh from disk at full size, independently of the viewer, so it can serve as
        // the reference for shownColour().
        const QImage image(pathOf(index));
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // Each channel may differ by up to 11, which absorbs JPEG and scaling losses: 200 matches 211
    // but not 212.
    static bool near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
               std::abs(a.blue() - b.blue()) < 12;
    }

    // A drag of the pages by `delta`, from the middle of the page.
    void dragPages(QPoint delta) {
        toolkit::PagingScrollView* pages = viewer->scrollView();
        // Starting half the distance before the centre keeps both ends inside the pages. On a
        // width of 800 the centre is x = 399, so a drag by -480 runs from 639 to 159.
        const QPoint from = centreOf(pages) - delta / 2;
        toolkit::testing::drag(pages, from, from + delta);
        advance(1);
        pump();
    }

    // Leaves the action sheet open and does not drain the decode queue; callers then read or press
    // the last recorded alert.
    void longPressPage() {
        toolkit::testing::longPress(viewer->scrollView(), centreOf(viewer->scrollView()));
        settle();
        advance(1);
    }

    std::optional<bindings::Project> project;
    // A member of the fixture, so it keeps its contents when a test calls TearDown and SetUp
    // itself between cases.
    RecordingPhotoLibrary photos;
    // Becomes null by itself when the viewer is destroyed, so a closed viewer never leaves a
    // dangling pointer here.
    QPointer<Viewer> viewer;
};

// Pages lie side by side, page i starting at x = i * width, so the content offset tells which page
// is in view. Row, picture and shared file are checked together after the swipe because each could
// go on pointing at the page first opened.
TEST_F(ScreenshotViewerTest, OpensOnTheRowClickedAndActsOnThePageSwipedTo) {
    Viewer& shown = open(5, 2);
    const double width = shown.scrollView()->width();
    EXPECT_EQ(shown.pageCount(), 5);
    EXPECT_EQ(shown.scrollView()->contentOffset(), QPointF(2 * width, 0));
    EXPECT_EQ(shown.scrollView()->contentSize().width(), 5 * width);
    EXPECT_EQ(shown.page(2)->geometry(), QRect(int(2 * width), 0, int(width), shown.scrollView()->height()));
    EXPECT_TRUE(near(shownColour(2), fileColour(2)));
    EXPECT_EQ(shown.navigationItem().title(), QStringLiteral("Loft"));
    EXPECT_TRUE(tabs->isTabBarHidden());

    // More than half a page to the left: the next page, and the next file.
    dragPages(QPoint(-int(width * 0.6), 0));
    EXPECT_EQ(shown.indexPath().row(), 3);
    EXPECT_EQ(shown.scrollView()->contentOffset(), QPointF(3 * width, 0));
    EXPECT_TRUE(near(shownColour(3), fileColour(3)));
    tapBarItem(shown.toolBar()->shareButton());
    ASSERT_FALSE(sheet.shown.empty());
    ASSERT_EQ(sheet.shown.back().request.items.size(), 1);
    EXPECT_EQ(sheet.shown.back().request.items[0].path, pathOf(3));
    // The sheet is anchored to the page now in view, not to the page the viewer was opened on.
    EXPECT_EQ(sheet.shown.back().request.anchor.data(), shown.page(3));

    // Less than the paging threshold comes back.
    dragPages(QPoint(int(width * 0.1), 0));
    EXPECT_EQ(shown.indexPath().row(), 3);
}

// Each click flips the same state, so the third one puts the viewer back in full screen. Closing
// from there is the case that matters: the library must get its bars back although the viewer had
// hidden them.
TEST_F(ScreenshotViewerTest, AClickHidesAndShowsTheBarsAndLeavingShowsThemAgain) {
    Viewer& shown = open(3, 0);
    toolkit::testing::tap(shown.scrollView(), centreOf(shown.scrollView()));
    settle();
    EXPECT_TRUE(shown.isFullscreen());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(shown.toolBarContainer()->isVisible());
    toolkit::testing::tap(shown.scrollView(), centreOf(shown.scrollView()));
    settle();
    EXPECT_FALSE(shown.isFullscreen());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(shown.toolBarContainer()->isVisible());

    // Full screen, then back in the library: both bars are there again.
    toolkit::testing::tap(shown.scrollView(), centreOf(shown.scrollView()));
    settle();
    toolkit::testing::tap(shown.closeButton());
    pump();
    EXPECT_EQ(navigation->topViewController(), screen.data());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(tabs->isTabBarHidden());
}

TEST_F(ScreenshotViewerTest, AResizeKeepsThePageAndOnlyAPageZoomsUpToSix) {
    Viewer& shown = open(5, 2);
    // The offset is in pixels, so a new width has to move it. Left at 2000 from a width of 1000,
    // it would stand at two and a half pages once the width is 800.
    shown.hostWindow()->resize(800, 600);
    pump();
    const double width = shown.scrollView()->width();
    ASSERT_EQ(width, 800);
    EXPECT_EQ(shown.scrollView()->contentOffset(), QPointF(2 * width, 0));
    EXPECT_EQ(shown.page(2)->geometry().topLeft(), QPoint(int(2 * width), 0));
    EXPECT_EQ(shown.page(2)->width(), int(width));
    EXPECT_TRUE(near(shownColour(2), fileColour(2)));

    toolkit::ZoomView* page = shown.page(2);
    toolkit::testing::pinch(page, 4, centreOf(page));
    EXPECT_GT(page->zoomScale(), 1);
    // The second pinch asks for far more than the limit, so the scale must stop exactly at
    // kMaximumZoom.
    toolkit::testing::pinch(page, 40, centreOf(page));
    EXPECT_DOUBLE_EQ(page->zoomScale(), Viewer::kMaximumZoom);
    EXPECT_EQ(shown.scrollView()->contentOffset(), QPointF(2 * width, 0));
    // The zoom belongs to the single page: the strip that holds the pages stays at scale 1 and at
    // the same offset, and the neighbours below are untouched.
    EXPECT_DOUBLE_EQ(toolkit::scaleOf(shown.scrollView()), 1);
    for (int other : {1, 3}) EXPECT_DOUBLE_EQ(shown.page(other)->zoomScale(), 1);
}

// Opening must not hold every file at full size (a hundred 4K screenshots are gigabytes):
// the current page and its neighbours hold pictures reduced to the page; a page zoomed in
// takes its file at full size; pages swiped away give theirs back.
TEST_F(ScreenshotViewerTest, OnlyTheCurrentPageAndItsNeighboursHoldPictures) {
    // Decoded at four bytes a pixel, one such picture takes 24 MB and the eight together 192 MB.
    const QSize large(3000, 2000);
    Viewer& shown = open(8, 4, [&] {
        // Hues 40 degrees apart, from 0 to 280, give each file its own colour, so a page showing
        // the wrong file is noticed.
        for (int i = 0; i < 8; ++i) rewrite(i, large, QColor::fromHsv(i * 40, 160, 200));
    });
    EXPECT_EQ(shown.loadedPageCount(), 3);
    // With row 4 open, pages 3, 4 and 5 hold pictures while 0, 1, 2, 6 and 7 must be empty.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shown.page(i)->image().isNull(), std::abs(i - 4) > 1) << "page " << i;
    const QSize reduced = shown.page(4)->image().size();
    // The page's size is in logical units and the picture's in device pixels. At a ratio of 2, a
    // page of 800 by 600 may hold up to 1600 by 1200.
    const QSize pagePixels = (QSizeF(shown.page(4)->size()) * shown.page(4)->devicePixelRatioF()).toSize();
    EXPECT_LE(reduced.width(), pagePixels.width());
    EXPECT_LE(reduced.height(), pagePixels.height());

    toolkit::testing::pinch(shown.page(4), 6, centreOf(shown.page(4)));
    // Scale and rectangle are noted before the pump that brings in the full-size picture, so the
    // checks after it compare the two copies.
    const double zoom = shown.page(4)->zoomScale();
    const QRectF zoomed = shown.page(4)->imageRect();
    pump();
    EXPECT_TRUE(shown.holdsFullSize(4));
    EXPECT_EQ(shown.page(4)->image().size(), large);
    EXPECT_DOUBLE_EQ(shown.page(4)->zoomScale(), zoom); // the sharper copy keeps the zoom
    // The same part in view (the reduced copy's shape is the file's within a pixel).
    EXPECT_EQ(shown.page(4)->imageRect().topLeft(), zoomed.topLeft());
    // Rounding to whole pixels changes the proportions slightly: 3000 by 2000 is 1.5, but reduced
    // to 800 by 533 it is about 1.501. Hence a tolerance of half a percent.
    EXPECT_NEAR(shown.page(4)->imageRect().width(), zoomed.width(), zoomed.width() * 0.005);
    EXPECT_NEAR(shown.page(4)->imageRect().height(), zoomed.height(), zoomed.height() * 0.005);

    // Zoomed back out first, so that the swipes do not start on an enlarged page.
    toolkit::testing::pinch(shown.page(4), -40, centreOf(shown.page(4)));
    // Two swipes go from page 4 to 6, leaving 5, 6 and 7 loaded. Page 4 is then two pages away and
    // must give up even its full-size picture.
    dragPages(QPoint(-int(shown.scrollView()->width() * 0.6), 0));
    dragPages(QPoint(-int(shown.scrollView()->width() * 0.6), 0));
    EXPECT_EQ(shown.indexPath().row(), 6);
    EXPECT_EQ(shown.loadedPageCount(), 3);
    EXPECT_TRUE(shown.page(4)->image().isNull());
    EXPECT_TRUE(near(shownColour(6), fileColour(6)));
}

// Each case gets its own library and viewer, and a delegate that records the alphas. The distances
// 200 and 301 lie on either side of the limit, and the upward drag shows that direction counts as
// well as length.
TEST_F(ScreenshotViewerTest, ADragDownClosesPastThreeHundredPointsAndSpringsBackShortOfThem) {
    struct Case {
        const char* name;
        int dy;
        bool closes;
    };
    const Case cases[] = {
        {"short of the distance", 200, false}, {"past the distance", 301, true}, {"upwards", -200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewer& shown = open(3, 1);
        AlphaDelegate delegate;
        // Set up again with the same project, screenshots and row, only to put the recording
        // delegate in place. The delegate is declared in the loop body, so it lives until after
        // the TearDown at its end.
        shown.setupViewer(*project, shown.screenshots(), shown.title(), {0, 1}, &delegate);
        toolkit::PagingScrollView* pages = shown.scrollView();
        // A downward drag starts 100 below the top and an upward one 100 above the bottom, which
        // leaves room for the whole movement.
        const QPoint from(pages->width() / 2, c.dy > 0 ? 100 : pages->height() - 100);
        toolkit::testing::drag(pages, from, from + QPoint(0, c.dy));
        pump();

        const double screenHeight = toolkit::DeviceProfile::current().screenSize().height();
        // The distance over half the screen's height, divided by 5. On a screen 1000 high, 200
        // gives 0.08 and 301 gives 0.1204. The height is the screen's, not the viewer's.
        const double b = std::abs(c.dy) / (screenHeight * 0.5) / 5;
        if (c.dy < 0) {
            EXPECT_TRUE(delegate.alphas.empty());
        } else {
            // The alpha follows the drag, up to where it was released.
            ASSERT_GE(delegate.alphas.size(), 2u);
            // Closing sends one more alpha, the final 1.0, which is not part of the drag, so the
            // loop stops before it. In the case that springs back, the last entry is itself the
            // last one dragged.
            for (size_t i = 1; i + (c.closes ? 1 : 0) < delegate.alphas.size(); ++i)
                EXPECT_GE(delegate.alphas[i], delegate.alphas[i - 1]);
            const double lastDragged = delegate.alphas[delegate.alphas.size() - (c.closes ? 2 : 1)];
            EXPECT_NEAR(lastDragged, b, 1e-9);
        }
        if (c.closes) {
            EXPECT_EQ(navigation->topViewController(), screen.data());
            EXPECT_DOUBLE_EQ(delegate.alphas.back(), 1.0);
        } else {
            EXPECT_EQ(navigation->topViewController(), &shown);
            EXPECT_TRUE(shown.dismissTransform().isIdentity());
            EXPECT_TRUE(shown.closeButton()->isVisible());
            EXPECT_EQ(shown.indexPath().row(), 1);
            // The viewer is still on top in the cases that do not close, so it is popped here,
            // without animation.
            navigation->pop(false);
            pump();
        }
        // Run by hand to give the next case a fresh fixture. The calls stay paired, because the
        // framework's own TearDown matches the last SetUp here.
        TearDown();
        SetUp();
    }
}

// Sends the mouse events one by one instead of using the drag helper, as the state to check exists
// only while the button is down.
TEST_F(ScreenshotViewerTest, DuringTheDragThePageMovesAndShrinksAndTheCloseControlHides) {
    Viewer& shown = open(3, 0);
    AlphaDelegate delegate;
    shown.setupViewer(*project, shown.screenshots(), shown.title(), {0, 0}, &delegate);
    // Halfway through a drag: pressed, moved down 80 points (and 10 to the side), not released.
    toolkit::PagingScrollView* pages = shown.scrollView();
    QWindow* host = pages->window()->windowHandle();
    // The events go to the native window, so the point is mapped from the pages to window
    // coordinates.
    const QPoint press = pages->mapTo(pages->window(), QPoint(300, 100));
    QTest::mousePress(host, Qt::LeftButton, Qt::NoModifier, press);
    // Multiplying before the integer division spreads the sideways movement: x is 1 at step 1, 5
    // at step 4 and 10 at step 8, while y grows by 10 a step.
    for (int step = 1; step <= 8; ++step) QTest::mouseMove(host, press + QPoint(10 * step / 8, 10 * step));
    settle();
    const double screenHeight = toolkit::DeviceProfile::current().screenSize().height();
    const double b = 80 / (screenHeight * 0.5) / 5;
    EXPECT_FALSE(shown.closeButton()->isVisible());
    ASSERT_FALSE(delegate.alphas.empty());
    EXPECT_NEAR(delegate.alphas.back(), b, 1e-9);
    // QTransform applies the operation added last first, so the page is scaled and then moved by
    // the full 10 and 80. On a screen 1000 high, b is 0.032 and the scale 0.968, which takes the
    // point (100, 100) to (106.8, 176.8).
    const QTransform expected = QTransform().translate(10, 80).scale(1 - b, 1 - b);
    EXPECT_EQ(shown.dismissTransform(), expected);
    // 80 points is short of the closing distance, so the release must bring the page back to the
    // identity.
    QTest::mouseRelease(host, Qt::LeftButton, Qt::NoModifier, press + QPoint(10, 80));
    pump();
    EXPECT_TRUE(shown.dismissTransform().isIdentity());
}

TEST_F(ScreenshotViewerTest, TheActionSheetOffersItsFiveActionsAndSavesTheFileAtFullSize) {
    struct Case {
        const char* name;
        QString failure;
        toolkit::TextKey title;
    };
    const Case cases[] = {{"saved", {}, Viewer::kSavedTitle},
                          {"failed", QStringLiteral("No space left on the disk"), Viewer::kErrorTitle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize large(2400, 1600);
        Viewer& shown = open(3, 1, [&] { rewrite(1, large); });
        // Set in every case, even to empty, because photos outlives the reset between cases.
        photos.failure = c.failure;
        longPressPage();
        const auto* sheetRecord = alerts().last();
        ASSERT_NE(sheetRecord, nullptr);
        EXPECT_EQ(sheetRecord->style, AlertController::Style::ActionSheet);
        EXPECT_EQ(sheetRecord->title, QStringLiteral("Loft"));
        using Style = AlertController::Action::Style;
        // The lists are compared entry by entry, so the order of the actions and their styles
        // count as well as their titles.
        const QList<toolkit::testing::AlertRecorder::Action> expected{
            {toolkit::Texts::get(Viewer::kShareFriendTitle), Style::Default},
            {toolkit::Texts::get(Viewer::kShareCommunityTitle), Style::Default},
            {toolkit::Texts::get(Viewer::kSaveTitle), Style::Default},
            {toolkit::Texts::get(Viewer::kDeleteTitle), Style::Destructive},
            {toolkit::Texts::get(Viewer::kCancelTitle), Style::Cancel}};
        EXPECT_EQ(sheetRecord->actions, expected);
        ASSERT_TRUE(alerts().press(toolkit::Texts::get(Viewer::kSaveTitle)));
        advance(1);
        pump();
        advance(1);

        // Holds for the failing case too, since the recorder stores the image before it reports
        // the failure.
        ASSERT_EQ(photos.received.size(), 1u);
        EXPECT_EQ(photos.received[0].size(), large); // the file, not the page's reduced copy
        const auto* result = alerts().last();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->title, toolkit::Texts::get(c.title));
        EXPECT_EQ(result->message,
                  c.failure.isEmpty() ? toolkit::Texts::get(Viewer::kSavedMessage) : c.failure);
        EXPECT_EQ(result->actions.size(), 1);
        EXPECT_EQ(result->actions[0].title, toolkit::Texts::get(Viewer::kDoneTitle));
        EXPECT_EQ(&shown, viewer.data());
        TearDown();
        // Without this the second case would find two images, as the reset does not touch photos.
        photos.received.clear();
        SetUp();
    }
}

// Goes through both ways of deleting, the toolbar button and the action sheet. Each must ask
// before anything is removed, so the first is declined and the second confirmed.
TEST_F(ScreenshotViewerTest, DeletingAsksFirstThenDeletesThePagesFileAndTheLibraryReloads) {
    Viewer& shown = open(4, 1);
    // Declined: nothing changes.
    tapBarItem(shown.toolBar()->deleteButton());
    ASSERT_TRUE(answer(toolkit::Texts::get(Viewer::kNoTitle)));
    EXPECT_TRUE(callsMatching("imageLibraryDeleteImage").empty());
    EXPECT_EQ(filesOf(*project).size(), 4);
    EXPECT_EQ(navigation->topViewController(), &shown);

    // From the action sheet, confirmed.
    longPressPage();
    // Choosing delete in the sheet removes nothing yet; it brings up a second alert, which is the
    // one answered below.
    ASSERT_TRUE(alerts().press(toolkit::Texts::get(Viewer::kDeleteTitle)));
    advance(1);
    const auto* confirm = alerts().last();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title, toolkit::Texts::get(Viewer::kDeleteTitle));
    EXPECT_EQ(confirm->message, toolkit::Texts::get(Viewer::kDeleteMessage));
    ASSERT_TRUE(answer(toolkit::Texts::get(Viewer::kYesTitle)));
    pump();
    // A list of exactly one call also proves that the declined attempt sent none. The "p" is the
    // first argument open() gave to addProject.
    EXPECT_EQ(callsMatching("imageLibraryDeleteImage"),
              std::vector<std::string>{"imageLibraryDeleteImage p " + pathOf(1).toStdString()});
    EXPECT_EQ(navigation->topViewController(), screen.data());
    EXPECT_EQ(screen->screenshots().size(), 3u); // the library read its list again
    EXPECT_FALSE(QFile::exists(pathOf(1)));
}

// A file that cannot be read keeps its own page: the pages after it still act on their
// own files (a list of pictures without it would shift them onto their neighbours').
TEST_F(ScreenshotViewerTest, AnUnreadableFileShowsAPlaceholderOnItsOwnPage) {
    // The file is damaged before the library is shown, so the viewer never sees a readable version
    // of it.
    Viewer& shown = open(4, 1, [&] { corrupt(1); });
    EXPECT_TRUE(shown.showsPlaceholder(1));
    // A widget counts as visible only if its parents are too, so this also shows that the page
    // itself is on display.
    EXPECT_TRUE(shown.page(1)->findChild<QLabel*>(QStringLiteral("screenshotPlaceholder"))->isVisible());
    EXPECT_FALSE(shown.showsPlaceholder(2));

    // Saving a page without a picture does nothing.
    longPressPage();
    // The action is still offered on a page without a picture, so the press succeeds and only the
    // empty recorder shows that nothing was saved.
    ASSERT_TRUE(alerts().press(toolkit::Texts::get(Viewer::kSaveTitle)));
    advance(1);
    pump();
    EXPECT_TRUE(photos.received.empty());

    // Page 2 comes right after the damaged file. If that file had been dropped from the list, this
    // page would show and delete Screenshot_000003.jpg.
    dragPages(QPoint(-int(shown.scrollView()->width() * 0.6), 0));
    ASSERT_EQ(shown.indexPath().row(), 2);
    EXPECT_TRUE(near(shownColour(2), fileColour(2)));
    tapBarItem(shown.toolBar()->deleteButton());
    ASSERT_TRUE(answer(toolkit::Texts::get(Viewer::kYesTitle)));
    pump();
    EXPECT_EQ(callsMatching("imageLibraryDeleteImage"),
              std::vector<std::string>{"imageLibraryDeleteImage p " + pathOf(2).toStdString()});
    EXPECT_TRUE(QFile::exists(pathOf(1)));
    EXPECT_FALSE(QFile::exists(pathOf(2)));
}

// The trophy is counted when the sheet closes, not when it opens: no call is recorded while the
// sheet is open, and exactly one after it is dismissed. The viewer stays on top throughout.
TEST_F(ScreenshotViewerTest, ClosingTheShareSheetWithoutSharingCountsTheTrophyOnce) {
    Viewer& shown = open(2, 0);
    longPressPage();
    ASSERT_TRUE(alerts().press(toolkit::Texts::get(Viewer::kShareFriendTitle)));
    advance(1);
    ASSERT_TRUE(sheet.isOpen());
    EXPECT_EQ(sheet.shown.back().request.items[0].path, pathOf(0));
    EXPECT_TRUE(callsMatching("incrementTrophy").empty());
    ASSERT_TRUE(sheet.dismiss());
    settle();
    EXPECT_EQ(callsMatching("incrementTrophy"), std::vector<std::string>{"incrementTrophy enfin_chez_soi"});
    EXPECT_EQ(navigation->topViewController(), &shown);
}

} // namespace
} // namespace projects::testing

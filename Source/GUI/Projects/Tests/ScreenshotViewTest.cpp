// The editor's screenshot overlay with real clicks, over a project manager whose shutter
// writes fixture JPEGs: the series on the thumbnails, what Continue, the thumbnails and
// Cancel hand over, a shutter without a file, the copies' sizes, and the shutter's sizes
// by device and size class.
#include "GUI/Projects/ScreenshotView.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/EditorPanels/ContainerTakeButton.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/Projects/ScreenshotCopy.h"
#include "GUI/Projects/Tests/ProjectsFixture.h"
#include "GUI/Projects/Tests/ScreenshotTesting.h"
#include "GUI/Projects/ThumbnailButton.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace projects {
namespace {

using testing::JpegWritingProjectManager;
using toolkit::DeviceProfile;
using toolkit::testing::colorAt;
using toolkit::testing::picture;
using toolkit::testing::tap;

// Each colour has one strong channel, and any two differ by far more than the tolerance of `near`,
// so one shot cannot pass for another.
const QColor kRed(220, 30, 30);
const QColor kGreen(30, 200, 60);
const QColor kBlue(30, 60, 220);

// Within the few levels a JPEG moves a flat colour.
::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 12) {
    // The channels are compared one by one and each must be within the tolerance, so a large error
    // in one is not averaged away by the other two.
    if (std::abs(actual.red() - expected.red()) <= tolerance &&
        std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.name().toStdString() << " is not near " << expected.name().toStdString();
}

// Fixture that places the overlay in a window and clicks it. The path of a shot is: `shoot` queues
// a picture, the tap reaches the shutter, the manager writes the file into `folder` and the
// overlay reads it back into its list.
class ScreenshotViewTest : public projects::testing::ProjectsTestApp {
protected:
    void SetUp() override {
        ProjectsTestApp::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The manager is built here and not with the fixture, because it needs the path of a
        // folder that has just been checked. The globals get a plain pointer to it.
        manager.emplace(calls, folder.path());
        shell::AppGlobals::shared().projectManager = &*manager;
    }
    void TearDown() override {
        // The base teardown runs first, so the manager still exists while the fixture's windows
        // and globals are dealt with.
        ProjectsTestApp::TearDown();
        manager.reset();
    }

    // The overlay across the bottom of a window of `size`, as the editor opens the mode.
    ScreenshotView& show(QSize size = QSize(1024, 768), bool community = false) {
        // A test may call this several times, once for each case. Each call makes a new root and
        // overlay, while `delegate` and `manager` carry over, which is why looping tests clear the
        // messages themselves.
        root = new toolkit::ViewController();
        window(size, root);
        overlay = new ScreenshotView(root->view());
        // The top edge is the window's height less the panel's, which puts the panel flush with
        // the bottom.
        overlay->setGeometry(0, size.height() - int(ScreenshotView::kRegularHeight), size.width(),
                             int(ScreenshotView::kRegularHeight));
        overlay->setDelegate(&delegate);
        overlay->setIsCallForCommunitySharing(community);
        overlay->setScreenshotsTaken({});
        // The buttons are brought in line with the empty series before the overlay is shown.
        overlay->updateScreenshotButtons();
        overlay->show();
        settle();
        return *overlay;
    }

    void shoot(QSize pixels, QColor color) {
        // The picture has to be queued before the click, since the shutter takes the front of the
        // queue at once. With an empty queue it answers the scripted path instead. The empty bytes
        // ask for a real JPEG.
        manager->shots.push_back({pixels, color, {}});
        tap(overlay->takeButton());
    }

    // This asks whether the widget itself was hidden, so the answer does not depend on whether its
    // parents are on screen.
    static bool showing(const QWidget* widget) { return !widget->isHidden(); }
    long shutterCalls() const {
        const std::vector<std::string>& lines = calls.lines();
        // Whole lines are compared, so other calls in the shared log do not count.
        return std::count(lines.begin(), lines.end(), std::string("takeScreenshotForImageLibrary"));
    }

    QTemporaryDir folder;
    // Declared after `folder`, so it is destroyed before the folder is.
    std::optional<JpegWritingProjectManager> manager;
    testing::RecordingScreenshotDelegate delegate;
    toolkit::ViewController* root = nullptr;
    ScreenshotView* overlay = nullptr;
};

// ---- The series on the buttons

TEST_F(ScreenshotViewTest, TheNewestShotIsAlwaysOnTheSecondThumbnail) {
    ScreenshotView& view = show();
    EXPECT_FALSE(showing(view.continueButton()));
    EXPECT_FALSE(showing(view.libraryButton()));
    EXPECT_FALSE(showing(view.secondLibraryButton()));

    // A single shot goes on the first thumbnail and the second stays hidden. From two shots on,
    // the last two are shown, the newer one on the second thumbnail.
    shoot({400, 300}, kRed);
    ASSERT_EQ(view.screenshotsTaken().size(), 1u);
    EXPECT_TRUE(showing(view.continueButton()));
    EXPECT_TRUE(showing(view.libraryButton()));
    EXPECT_FALSE(showing(view.secondLibraryButton()));
    // Equal cache keys mean that the thumbnail holds the very image of the list, not a picture
    // that merely looks the same.
    EXPECT_EQ(view.libraryButton()->thumbnail().cacheKey(), view.screenshotsTaken()[0].cacheKey());
    // And it is drawn: the middle of the thumbnail is the shot's colour.
    EXPECT_TRUE(near(colorAt(picture(view.libraryButton()), view.libraryButton()->rect().center()), kRed));

    shoot({400, 300}, kGreen);
    shoot({400, 300}, kBlue);
    ASSERT_EQ(view.screenshotsTaken().size(), 3u);
    EXPECT_TRUE(showing(view.secondLibraryButton()));
    // With three shots the thumbnails hold entries 1 and 2; entry 0, the red one, is in the list
    // but no longer shown.
    EXPECT_EQ(view.libraryButton()->thumbnail().cacheKey(), view.screenshotsTaken()[1].cacheKey());
    EXPECT_EQ(view.secondLibraryButton()->thumbnail().cacheKey(), view.screenshotsTaken()[2].cacheKey());
    EXPECT_TRUE(near(colorAt(picture(view.libraryButton()), view.libraryButton()->rect().center()), kGreen));
    EXPECT_TRUE(near(
        colorAt(picture(view.secondLibraryButton()), view.secondLibraryButton()->rect().center()), kBlue));
    // Oldest first, each the shot of its turn.
    const QColor expected[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(near(view.screenshotsTaken()[i].pixelColor(10, 10), expected[i])) << i;
    // One click is one shutter call, with no extra call made by the updates of the buttons.
    EXPECT_EQ(shutterCalls(), 3);
}

TEST_F(ScreenshotViewTest, TheDiscAndTheRingAreBothShuttersAndTellWhichWasClicked) {
    ScreenshotView& view = show();
    shoot({40, 30}, kRed);
    // Queued by hand because `shoot` would click the disc, and this shot must come from the ring.
    manager->shots.push_back({{40, 30}, kGreen, {}});
    // The ring's left edge, outside the disc.
    tap(view.containerButton(), QPoint(3, view.containerButton()->height() / 2));
    EXPECT_EQ(view.screenshotsTaken().size(), 2u);
    ASSERT_EQ(delegate.names(), (std::vector<std::string>{"take", "take"}));
    // Both clicks send the same message; the sender is what tells the disc from the ring.
    EXPECT_EQ(delegate.messages[0].sender, view.takeButton());
    EXPECT_EQ(delegate.messages[1].sender, view.containerButton());
}

TEST_F(ScreenshotViewTest, AShotWithoutAnImageChangesNothingButTheDelegateHearsTheShutter) {
    struct Case {
        const char* name;
        bool scripted; // a file is written; otherwise the bridge answers an empty path
        QByteArray bytes;
    };
    const Case cases[] = {
        {"the folder could not be made (empty path)", false, {}},
        {"a file that is no image", true, QByteArray("not a picture at all")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives the cases, so the messages of the previous case are dropped first.
        delegate.messages.clear();
        ScreenshotView& view = show();
        // One good shot comes first, so that there is a series and a thumbnail which the failed
        // shot could damage.
        shoot({400, 300}, kRed);
        const qint64 first = view.libraryButton()->thumbnail().cacheKey();
        // Without a scripted file the queue is empty by now, so the shutter answers an empty path.
        // With one, the raw bytes are written under a .jpg name and the decoding fails.
        if (c.scripted) manager->shots.push_back({{}, {}, c.bytes});
        tap(view.takeButton());
        EXPECT_EQ(view.screenshotsTaken().size(), 1u);
        EXPECT_TRUE(showing(view.libraryButton()));
        EXPECT_FALSE(showing(view.secondLibraryButton()));
        EXPECT_EQ(view.libraryButton()->thumbnail().cacheKey(), first);
        // The delegate is told of the click even when no image came of it, so a "take" message
        // does not mean that the list has grown.
        ASSERT_EQ(delegate.names(), (std::vector<std::string>{"take", "take"}));
        EXPECT_EQ(delegate.messages[1].sender, view.takeButton());
    }
}

// ---- What the buttons hand over

TEST_F(ScreenshotViewTest, ContinueHandsTheSeriesInOrderThenStartsANewOne) {
    // The second round runs without a delegate: Continue must empty the series even when nobody
    // receives it.
    for (bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate ? "with a delegate" : "without a delegate");
        delegate.messages.clear();
        ScreenshotView& view = show(QSize(1024, 768), true);
        if (!withDelegate) view.setDelegate(nullptr);
        shoot({400, 300}, kRed);
        shoot({400, 300}, kGreen);
        shoot({400, 300}, kBlue);
        // Copied before the click because Continue empties the list. Copies of a QImage share
        // their data and keep the cache key, so they can be compared with what the delegate
        // received.
        const std::vector<QImage> taken = view.screenshotsTaken();
        tap(view.continueButton());
        if (withDelegate) {
            ASSERT_EQ(delegate.names(), (std::vector<std::string>{"take", "take", "take", "continue"}));
            const testing::ScreenshotMessage& message = delegate.messages.back();
            EXPECT_EQ(message.sender, view.continueButton());
            EXPECT_TRUE(message.flag);
            ASSERT_EQ(message.images.size(), 3u);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(message.images[i].cacheKey(), taken[i].cacheKey()) << i;
        } else {
            EXPECT_TRUE(delegate.messages.empty());
        }
        // The list is empty and the three buttons are hidden again, the same state in which `show`
        // leaves a new overlay.
        EXPECT_TRUE(view.screenshotsTaken().empty());
        EXPECT_FALSE(showing(view.continueButton()));
        EXPECT_FALSE(showing(view.libraryButton()));
        EXPECT_FALSE(showing(view.secondLibraryButton()));
    }
}

TEST_F(ScreenshotViewTest, EitherThumbnailHandsTheWholeListAndCancelHandsNone) {
    ScreenshotView& view = show(QSize(1024, 768), true);
    shoot({400, 300}, kRed);
    shoot({400, 300}, kGreen);
    shoot({400, 300}, kBlue);
    // Drops the three "take" messages, so the indices below start at the first thumbnail's
    // message.
    delegate.messages.clear();
    tap(view.libraryButton());
    tap(view.secondLibraryButton());
    tap(view.closeButton());
    ASSERT_EQ(delegate.names(), (std::vector<std::string>{"viewer", "viewer", "close"}));
    EXPECT_EQ(delegate.messages[0].sender, view.libraryButton());
    EXPECT_EQ(delegate.messages[1].sender, view.secondLibraryButton());
    // Both thumbnails hand over all three images, not just the one they show, in the order of the
    // list.
    for (int m = 0; m < 2; ++m) {
        ASSERT_EQ(delegate.messages[m].images.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(delegate.messages[m].images[i].cacheKey(), view.screenshotsTaken()[i].cacheKey());
        EXPECT_TRUE(delegate.messages[m].flag);
    }
    EXPECT_EQ(delegate.messages[2].sender, view.closeButton());
    // The close message carries no images, so the recorder stores an empty list for it.
    EXPECT_TRUE(delegate.messages[2].images.empty());
    EXPECT_TRUE(delegate.messages[2].flag);
    // Neither changes the series.
    EXPECT_EQ(view.screenshotsTaken().size(), 3u);
    EXPECT_TRUE(showing(view.continueButton()));
}

TEST_F(ScreenshotViewTest, ADelegateThatAnswersNothingStillLetsTheOverlayWork) {
    // The base class can be used directly because its methods have bodies that do nothing; a
    // delegate overrides just those it needs.
    ScreenshotDelegate silent;
    ScreenshotView& view = show();
    view.setDelegate(&silent);
    shoot({400, 300}, kRed);
    tap(view.libraryButton());
    tap(view.closeButton());
    tap(view.continueButton());
    EXPECT_TRUE(view.screenshotsTaken().empty());
    EXPECT_EQ(shutterCalls(), 1);
}

TEST_F(ScreenshotViewTest, ADelegateGoneBeforeTheClickIsNotSentTo) {
    ScreenshotView& view = show();
    {
        testing::RecordingScreenshotDelegate shortLived;
        // The delegate is destroyed at the end of this block while the overlay still has it set.
        // The overlay must then answer null and not keep a stale pointer, as the next click would
        // use it.
        view.setDelegate(&shortLived);
    }
    EXPECT_EQ(view.delegate(), nullptr);
    shoot({400, 300}, kRed);
    EXPECT_EQ(view.screenshotsTaken().size(), 1u);
}

// ---- The copies kept in the list

TEST_F(ScreenshotViewTest, CopiesAreReducedToTheLongestSideButNeverEnlarged) {
    // A file's size at a screen scale, with the expected size of the copy in pixels and in points.
    struct Case {
        double scale;
        QSize file;
        QSize pixels;
        QSizeF points;
    };
    const Case cases[] = {
        {1, {3840, 2160}, {1920, 1080}, {1920, 1080}},
        {1, {1000, 3000}, {640, 1920}, {640, 1920}},
        {1, {800, 600}, {800, 600}, {800, 600}},
        {1, {2500, 2500}, {1920, 1920}, {1920, 1920}},
        {1, {1920, 1000}, {1920, 1000}, {1920, 1000}},
        {1, {1921, 1000}, {1920, 999}, {1920, 999}},
        // On a denser screen the points stay those above; the pixels are at most the
        // screen's, and never more than the file has.
        {2, {5000, 3000}, {3840, 2304}, {1920, 1152}},
        {2, {3840, 2160}, {3840, 2160}, {1920, 1080}},
        {2, {2500, 2500}, {2500, 2500}, {1920, 1920}},
        {2, {800, 600}, {800, 600}, {800, 600}},
        {3, {3840, 2160}, {3840, 2160}, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.scale << ", " << c.file.width() << " x " << c.file.height());
        QImage file(c.file, QImage::Format_RGB32);
        file.fill(kRed);
        // The longest side may have 1920 times the scale in pixels. At scale 1 a 1921 x 1000 file
        // is cut to 1920, and 1000 * 1920 / 1921 = 999.5 gives 999. At scale 2 the limit is 3840,
        // so 5000 x 3000 becomes 3840 x 2304.
        const QImage copy = ScreenshotCopy::reduced(file, c.scale);
        EXPECT_EQ(copy.size(), c.pixels);
        // The size in points is the pixels divided by the copy's own ratio, which need not be the
        // screen's. The 2500 x 2500 file at scale 2 keeps its pixels but measures 1920 points, a
        // ratio of about 1.3, while 800 x 600 stays at ratio 1.
        EXPECT_NEAR(copy.deviceIndependentSize().width(), c.points.width(), 0.5);
        EXPECT_NEAR(copy.deviceIndependentSize().height(), c.points.height(), 0.5);
        EXPECT_TRUE(near(copy.pixelColor(copy.width() / 2, copy.height() / 2), kRed));
    }
}

TEST_F(ScreenshotViewTest, TheShutterReducesAtTheDevicesScale) {
    struct Case {
        double scale;
        QSize pixels;
    };
    const Case cases[] = {{1, {1920, 1080}}, {2, {3840, 2160}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        DeviceProfile::Values values = DeviceProfile::current().values();
        values.scale = c.scale;
        // The scale is changed before the overlay is built and the shot taken, so the same 3840 x
        // 2160 file gives 1920 x 1080 at scale 1 and keeps its size at scale 2.
        DeviceProfile::current().set(values);
        ScreenshotView& view = show();
        shoot({3840, 2160}, kBlue);
        ASSERT_EQ(view.screenshotsTaken().size(), 1u);
        EXPECT_EQ(view.screenshotsTaken()[0].size(), c.pixels);
    }
}

TEST(ScreenshotCopy, ReadsOnlyFilesWithinItsBounds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString small = folder.filePath(QStringLiteral("small.jpg"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(kGreen);
    ASSERT_TRUE(image.save(small, "JPEG"));
    EXPECT_EQ(ScreenshotCopy::read(small).size(), QSize(64, 48));
    // A PNG header claiming more pixels than the bound is refused before decoding.
    const QString huge = folder.filePath(QStringLiteral("huge.png"));
    // 20000 x 2600 is 52 million pixels, yet at one bit each the image takes about 6.5 MB here, so
    // the test can make an oversized file cheaply.
    QImage wide(20000, 2600, QImage::Format_Mono);
    wide.fill(0);
    // The save is asserted so that the null image below comes from the size of the file and not
    // from its absence.
    ASSERT_TRUE(wide.save(huge, "PNG"));
    EXPECT_TRUE(ScreenshotCopy::read(huge).isNull());
    // An empty path and a missing file both answer a null image, the same result as an oversized
    // file, so callers have one case to check.
    EXPECT_TRUE(ScreenshotCopy::read(QString()).isNull());
    EXPECT_TRUE(ScreenshotCopy::read(folder.filePath(QStringLiteral("missing.jpg"))).isNull());
}

// ---- How it looks, and the shutter's sizes

TEST_F(ScreenshotViewTest, APanelWithTitlesFromTheTableOverATranslucentBackdrop) {
    ScreenshotView& view = show();
    EXPECT_EQ(view.continueButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("Continue"));
    EXPECT_EQ(view.closeButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("Cancel"));
    for (ThumbnailButton* thumbnail : {view.libraryButton(), view.secondLibraryButton()}) {
        EXPECT_EQ(thumbnail->clipRadius(), ScreenshotView::kThumbnailCornerRadius);
        EXPECT_EQ(thumbnail->frameColor(), QColor(Qt::white));
        EXPECT_EQ(thumbnail->frameWidth(), ScreenshotView::kThumbnailBorderWidth);
    }
    // Black at 70 % over white leaves 30 % of the white.
    const QImage shown = picture(&view, 1.0, Qt::white);
    // The sample lies four points in from the bottom right corner, where the backdrop shows and no
    // button covers it. 255 * 0.3 is 76.5, hence 77.
    const QColor backdrop = colorAt(shown, QPointF(view.width() - 4, view.height() - 4));
    EXPECT_NEAR(backdrop.red(), 77, 3);
    EXPECT_NEAR(backdrop.blue(), 77, 3);
}

TEST_F(ScreenshotViewTest, APadInTheRegularClassHasTheLargerShutter) {
    struct Case {
        const char* name;
        DeviceProfile::Idiom idiom;
        int nativeHeight;
        double disc;
        double ring;
    };
    const Case cases[] = {
        {"pad", DeviceProfile::Idiom::Pad, 2048, ScreenshotView::kRegularPadTakeButtonHeight,
         ScreenshotView::kRegularPadContainerButtonHeight},
        {"phone", DeviceProfile::Idiom::Phone, 1334, ScreenshotView::kTakeButtonHeight,
         ScreenshotView::kContainerButtonHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup answers an optional, which is dereferenced unchecked, so the idiom and native
        // height of a case must belong to a known device.
        DeviceProfile::current().set(*DeviceProfile::device(c.idiom, c.nativeHeight));
        // The window's size decides the class: 1024 x 768 points is RR.
        ScreenshotView& view = show(QSize(1024, 768));
        // The height is optional as well, and an empty optional is unequal to any number, so an
        // unset height fails here.
        EXPECT_EQ(view.takeButtonHeight(), c.disc);
        EXPECT_EQ(view.containerButtonHeight(), c.ring);
        EXPECT_EQ(view.takeButton()->size(), QSize(int(c.disc), int(c.disc)));
    }
}

TEST_F(ScreenshotViewTest, ThePadsShutterFollowsTheSizeClassBackAndForth) {
    DeviceProfile::current().set(*DeviceProfile::device(DeviceProfile::Idiom::Pad, 2048));
    ScreenshotView& view = show(QSize(1024, 768));
    toolkit::Window* shownWindow = static_cast<toolkit::Window*>(view.window());
    // (width, disc radius, ring radius): RR, then CR (compact width), then RR again.
    struct Step {
        int width;
        double discRadius;
        double ringRadius;
    };
    // The heights are twice the radii: 65 and 80 in the regular class, 55 and 70 in the compact
    // one. The third step repeats the first to show that the change is undone.
    const Step steps[] = {{1024, 32.5, 40}, {600, 27.5, 35}, {1024, 32.5, 40}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.width);
        shownWindow->resize(step.width, 768);
        // The overlay was given its geometry by hand in `show`, so it is resized by hand along
        // with the window.
        view.resize(step.width, view.height());
        settle();
        // Both heights must be set before they are dereferenced in the next lines.
        ASSERT_TRUE(view.takeButtonHeight() && view.containerButtonHeight());
        EXPECT_EQ(*view.takeButtonHeight() / 2, step.discRadius);
        EXPECT_EQ(*view.containerButtonHeight() / 2, step.ringRadius);
        EXPECT_EQ(view.takeButton()->width(), int(step.discRadius * 2));
        EXPECT_EQ(view.containerButton()->width(), int(step.ringRadius * 2));
        // Drawn as a disc: its middle is the shutter's blue, its box's corner is not.
        const QImage disc = picture(view.takeButton());
        EXPECT_EQ(colorAt(disc, QPointF(step.discRadius, step.discRadius)),
                  toolkit::Palette::darkBlue().toQColor());
        // The point (1, 1) is about 44 from the centre of the larger disc, whose radius is 32.5,
        // so it lies outside the circle and must be fully transparent.
        EXPECT_EQ(colorAt(disc, QPointF(1, 1)).alpha(), 0);
    }
}

} // namespace
} // namespace projects

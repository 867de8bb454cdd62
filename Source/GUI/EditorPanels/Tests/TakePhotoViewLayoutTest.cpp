// The photo view's looks by device: the crop frame's constraints and the preview's
// orientation by the interface orientation, the shutter's size by the size class, and the
// interruption alert only on a pad that shares its screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GUI/EditorPanels/ContainerTakeButton.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/EditorPanels/Tests/PhotoViewFixture.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {
namespace {

using toolkit::DeviceProfile;
using PhotoIdiom = toolkit::DeviceProfile::Idiom;

DeviceProfile::Values photoTestDevice(PhotoIdiom idiom, int orientation) {
    // The result is dereferenced at once, so each idiom has to be paired with a number that
    // device() knows.
    return *DeviceProfile::device(idiom, idiom == PhotoIdiom::Pad ? 2048 : 1334, orientation);
}

class TakePhotoViewLayoutTest : public testing::PhotoViewFixture {
protected:
    // May be called before a view is made, when it only sets the profile. Tests also call it after
    // deleting a view, which needs photoView to read as null by then. For a live view the layout
    // is forced after settling, so that geometry and constraints can be read straight away.
    void setProfile(const DeviceProfile::Values& values) {
        DeviceProfile::current().set(values);
        settle();
        if (photoView) toolkit::layoutIfNeeded(photoView);
    }

    // Which of the crop frame's two layouts is active: "portrait", "landscape" or "mixed".
    std::string cropLayout() {
        // The upright layout owns the centre Y and width constraints, the side layout the height,
        // top and bottom ones. A layout counts only when all of its own are active and all of the
        // other's are inactive.
        const bool portrait = photoView->cropViewCenterYConstraint().isActive() &&
                              photoView->cropViewWidthConstraint().isActive();
        const bool landscape = photoView->cropViewHeightConstraint().isActive() &&
                               photoView->cropViewTopConstraint().isActive() &&
                               photoView->cropViewBottomConstraint().isActive();
        if (portrait && !photoView->cropViewHeightConstraint().isActive() &&
            !photoView->cropViewTopConstraint().isActive() &&
            !photoView->cropViewBottomConstraint().isActive())
            return "portrait";
        if (landscape && !photoView->cropViewCenterYConstraint().isActive() &&
            !photoView->cropViewWidthConstraint().isActive())
            return "landscape";
        // Reached when a set is incomplete or the two overlap: centre Y, width and top active
        // together give "mixed", which no test expects, so a switch that forgets one constraint is
        // caught.
        return "mixed";
    }
};

// The side layout needs both conditions. The phone is on its side but in the compact class, the
// desktop is in the regular class but has no orientation, and both keep the upright layout.
TEST_F(TakePhotoViewLayoutTest, TheCropFrameTakesItsSideLayoutOnlyInTheRegularClassOnItsSide) {
    const int kLeft = DeviceProfile::kOrientationLandscapeLeft;
    const int kUpright = DeviceProfile::kOrientationPortrait;
    const struct {
        const char* name;
        QSize window;
        DeviceProfile::Values profile;
        std::string layout;
    } cases[] = {
        {"a pad on its side, RR", QSize(1024, 768), photoTestDevice(PhotoIdiom::Pad, kLeft), "landscape"},
        {"a pad upright, RR", QSize(768, 1024), photoTestDevice(PhotoIdiom::Pad, kUpright), "portrait"},
        {"a phone on its side, CC", QSize(667, 375), photoTestDevice(PhotoIdiom::Phone, kLeft), "portrait"},
        {"the desktop, RR, no orientation", QSize(1024, 768), toolkit::testing::UiEnvironment::desktop(),
         "portrait"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the view is made, so these rows check the layout a view starts with; the
        // turns of a live view come after the loop.
        setProfile(c.profile);
        makeView(c.window);
        toolkit::layoutIfNeeded(photoView);
        EXPECT_EQ(cropLayout(), c.layout);
        const QRect crop = photoView->cropView()->geometry();
        // The crop frame is square in both layouts, although each one fixes its size from a
        // different side.
        EXPECT_EQ(crop.width(), crop.height());
        EXPECT_TRUE(photoView->rect().contains(crop));
        if (c.layout == "landscape") {
            EXPECT_EQ(crop.top(), int(TakePhotoView::kCropTopInset));
            EXPECT_EQ(crop.height(), c.window.height() - int(TakePhotoView::kCropHeightInset));
            // QRect::bottom() is top + height - 1, so the extra 1 gives the true space below.
            // Together with the two checks above, this holds only while kCropHeightInset equals
            // the sum of the top and bottom insets.
            EXPECT_EQ(c.window.height() - crop.bottom() - 1, int(TakePhotoView::kCropBottomInset));
        } else {
            // One point of leeway, because QRect::center() rounds to whole points: a height of
            // 1024 has its centre at 511.
            EXPECT_NEAR(crop.center().y(), photoView->rect().center().y(), 1);
        }
        delete photoView;
    }

    // Turned on its side and upright again, the pad changes its constraints each time.
    setProfile(toolkit::testing::UiEnvironment::desktop());
    // The window stays at 1024 by 768 through all the turns, so the switch can come only from the
    // interface orientation and not from the window's shape.
    makeView(QSize(1024, 768));
    ASSERT_EQ(cropLayout(), "portrait");
    setProfile(photoTestDevice(PhotoIdiom::Pad, kLeft));
    ASSERT_EQ(cropLayout(), "landscape");
    // Upside down counts as upright too.
    setProfile(photoTestDevice(PhotoIdiom::Pad, DeviceProfile::kOrientationPortraitUpsideDown));
    EXPECT_EQ(cropLayout(), "portrait");
}

TEST_F(TakePhotoViewLayoutTest, ThePreviewTurnsWithTheInterfaceAndAnUnknownOrientationChangesNothing) {
    // Values 1 and 2 map to themselves, 3 and 4 change places, and anything else, such as 0 or 7,
    // has no video orientation.
    const struct {
        int interface;
        std::optional<int> video;
    } table[] = {{1, 1}, {2, 2}, {3, 4}, {4, 3}, {0, std::nullopt}, {7, std::nullopt}};
    for (const auto& row : table) EXPECT_EQ(TakePhotoView::videoOrientation(row.interface), row.video);

    makeView(QSize(1024, 768));
    // Without a preview there is nothing to turn.
    setProfile(photoTestDevice(PhotoIdiom::Pad, DeviceProfile::kOrientationLandscapeRight));
    EXPECT_EQ(photoView->previewOrientation(), std::nullopt);
    photoView->setupCameras();
    // Setup gives the new preview the orientation already in force, although no change arrives
    // after it. The right side becomes the left because the table swaps the two.
    EXPECT_EQ(photoView->previewOrientation(), DeviceProfile::kOrientationLandscapeLeft);
    for (int orientation : {1, 2, 3, 4}) {
        SCOPED_TRACE(orientation);
        setProfile(photoTestDevice(PhotoIdiom::Pad, orientation));
        EXPECT_EQ(photoView->previewOrientation(), TakePhotoView::videoOrientation(orientation));
    }
    // The desktop has no orientation, so the preview keeps the one from the loop's last pass:
    // interface 4, which is video 3.
    setProfile(toolkit::testing::UiEnvironment::desktop());
    EXPECT_EQ(photoView->previewOrientation(), TakePhotoView::videoOrientation(4));
}

// The larger shutter needs a pad and the regular class together. The third row is the same pad in
// a window 500 wide, which makes its width compact and brings back the phone's sizes.
TEST_F(TakePhotoViewLayoutTest, TheShutterIsLargerOnAPadInTheRegularClassAndFollowsTheWindow) {
    const struct {
        const char* name;
        DeviceProfile::Values profile;
        QSize window;
        double ring;
        double disc;
    } cases[] = {
        {"phone", photoTestDevice(PhotoIdiom::Phone, DeviceProfile::kOrientationPortrait), QSize(375, 667),
         TakePhotoView::kContainerButtonHeight, TakePhotoView::kTakeButtonHeight},
        {"pad, RR", photoTestDevice(PhotoIdiom::Pad, DeviceProfile::kOrientationPortrait), QSize(768, 1024),
         TakePhotoView::kRegularPadContainerButtonHeight, TakePhotoView::kRegularPadTakeButtonHeight},
        {"pad sharing its screen, CR", photoTestDevice(PhotoIdiom::Pad, DeviceProfile::kOrientationPortrait),
         QSize(500, 1024), TakePhotoView::kContainerButtonHeight, TakePhotoView::kTakeButtonHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceProfile::current().set(c.profile);
        makeView(c.window);
        EXPECT_EQ(photoView->containerButtonHeight(), c.ring);
        EXPECT_EQ(photoView->takeButtonHeight(), c.disc);
        EXPECT_EQ(photoView->containerButton()->height(), int(c.ring));
        EXPECT_EQ(photoView->takeButton()->height(), int(c.disc));
        delete photoView;
    }

    // The pad's window widening into the regular class: the larger shutter.
    makeView(QSize(500, 1024));
    ASSERT_EQ(photoView->takeButtonHeight(), TakePhotoView::kTakeButtonHeight);
    // The top-level window is resized, not the view, since the size class follows the window;
    // settling lets the change reach the view before its sizes are read.
    photoView->window()->resize(768, 1024);
    settle();
    EXPECT_EQ(photoView->takeButtonHeight(), TakePhotoView::kRegularPadTakeButtonHeight);
    EXPECT_EQ(photoView->takeButton()->height(), int(TakePhotoView::kRegularPadTakeButtonHeight));
}

TEST_F(TakePhotoViewLayoutTest, AnInterruptionAlertsOnlyOnAPadSharingItsScreen) {
    const struct {
        const char* name;
        DeviceProfile::Values profile;
        QSize window;
        bool withScreen;
        bool alert;
    } cases[] = {
        {"pad sharing its screen", photoTestDevice(PhotoIdiom::Pad, DeviceProfile::kOrientationPortrait),
         QSize(500, 1024), true, true},
        {"pad in full screen", photoTestDevice(PhotoIdiom::Pad, DeviceProfile::kOrientationPortrait),
         QSize(768, 1024), true, false},
        {"phone", photoTestDevice(PhotoIdiom::Phone, DeviceProfile::kOrientationPortrait), QSize(375, 667),
         true, false},
        {"no screen for alerts", photoTestDevice(PhotoIdiom::Pad, DeviceProfile::kOrientationPortrait),
         QSize(500, 1024), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded alerts outlast the view, so each row has to start from an empty list for
        // the count to be its own.
        alerts().clear();
        DeviceProfile::current().set(c.profile);
        makeView(c.window);
        // Without this controller the view has nowhere to present, and the pad that would
        // otherwise alert stays silent.
        if (!c.withScreen) photoView->setSuperViewController(nullptr);
        // The session has to be set up first, as an interruption of one that never ran shows
        // nothing.
        photoView->setupCameras();
        camera->raiseInterruption(true);
        advance(toolkit::Presenter::kAlertDuration);
        // A fatal check, because first() below needs a list that is not empty.
        ASSERT_EQ(alerts().alerts().size(), c.alert ? 1 : 0);
        if (c.alert) {
            const auto& alert = alerts().alerts().first();
            EXPECT_EQ(alert.title, toolkit::Texts::get(TakePhotoView::kInterruptionTitle));
            EXPECT_EQ(alert.message, toolkit::Texts::get(TakePhotoView::kInterruptionMessage));
            ASSERT_EQ(alert.actions.size(), 1);
            EXPECT_EQ(alert.actions.first().title, toolkit::Texts::get(TakePhotoView::kInterruptionButton));
            // The texts come from the table, not the keys.
            EXPECT_NE(alert.title, TakePhotoView::kInterruptionTitle.toString());
            EXPECT_NE(alert.message, TakePhotoView::kInterruptionMessage.toString());
            ASSERT_TRUE(alerts().press(alert.actions.first().title));
            // Time passes again so that whatever the press starts is over before the view is
            // deleted.
            advance(toolkit::Presenter::kAlertDuration);
        }
        delete photoView;
    }
}

} // namespace
} // namespace editorpanels

// The photo view over the test camera, driven by clicks: setup and camera switching (also
// without cameras or with inputs that fail), capture and its notification, focus on a
// press, and the close button.
#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <string>
#include <vector>

#include "GUI/EditorPanels/ContainerTakeButton.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/EditorPanels/Tests/PhotoViewFixture.h"
#include "GUI/Toolkit/Button.h"

namespace editorpanels {
namespace {

using toolkit::CameraPosition;
using toolkit::FakeCameraService;
using toolkit::testing::tap;
using PhotoMessages = std::vector<std::string>;
namespace photoNotifications = shell::notifications;

// The helpers catch standard output because the view reports camera trouble there. Google Test
// allows one stdout capture at a time, so each start is paired with a read in the same helper, and
// the helpers must not be called inside another capture.
class TakePhotoViewTest : public testing::PhotoViewFixture {
protected:
    // Setup with what it writes on the standard output.
    std::string setupCameras() {
        ::testing::internal::CaptureStdout();
        photoView->setupCameras();
        return ::testing::internal::GetCapturedStdout();
    }

    // A click on the reverse button with what it writes on the standard output.
    std::string clickReverse() {
        ::testing::internal::CaptureStdout();
        tap(photoView->reverseButton());
        return ::testing::internal::GetCapturedStdout();
    }

    // The test camera's photo as a capture delivers it.
    QByteArray cameraPhoto() {
        QByteArray photo;
        // The photo arrives later, through the callback, which writes to a local by reference.
        // settle() therefore has to run before the return, both to fill the array and to keep the
        // callback from outliving it.
        camera->capture(nullptr, [&photo](const QByteArray& jpeg, const QString&) { photo = jpeg; });
        settle();
        return photo;
    }
};

TEST_F(TakePhotoViewTest, SetupShowsTheBackCameraUnderTheControlsAndTheReverseButtonAlternates) {
    makeView();
    // Empty output means that setup met no missing camera and no failing input.
    EXPECT_EQ(setupCameras(), "");
    EXPECT_EQ(photoView->backCamera(), CameraPosition::Back);
    EXPECT_EQ(photoView->frontCamera(), CameraPosition::Front);
    EXPECT_EQ(photoView->currentCamera(), CameraPosition::Back);
    EXPECT_TRUE(photoView->hasPhotoOutput());
    QWidget* preview = photoView->cameraPreviewLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->geometry(), photoView->rect());
    // Below every control: the first child of the content.
    EXPECT_EQ(photoView->view()->children().first(), preview);
    EXPECT_EQ(camera->position(), CameraPosition::Back);
    EXPECT_TRUE(camera->hasInput());

    EXPECT_EQ(clickReverse(), "");
    EXPECT_EQ(photoView->currentCamera(), CameraPosition::Front);
    EXPECT_EQ(camera->position(), CameraPosition::Front);
    EXPECT_EQ(clickReverse(), "");
    EXPECT_EQ(photoView->currentCamera(), CameraPosition::Back);
    EXPECT_EQ(camera->position(), CameraPosition::Back);
    // Switching changes the session's input and keeps the same preview widget.
    EXPECT_EQ(photoView->cameraPreviewLayer(), preview);
}

// The front camera never stands in for the back one: with only a front camera, setup ends as it
// does with none. A missing camera and a failing input differ just in the line printed.
TEST_F(TakePhotoViewTest, WithoutAWorkingBackCameraThereIsNoPreviewAndACaptureOnlyTellsTheDelegate) {
    const struct {
        const char* name;
        QList<CameraPosition> cameras;
        bool backInputFails;
        std::string output;
    } cases[] = {
        {"no camera", {}, false, std::string(TakePhotoView::kNoBackCameraLine) + "\n"},
        {"a front camera only",
         {CameraPosition::Front},
         false,
         std::string(TakePhotoView::kNoBackCameraLine) + "\n"},
        {"the back camera's input failing",
         {CameraPosition::Back, CameraPosition::Front},
         true,
         std::string(FakeCameraService::kInputError) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeView();
        // The cameras are scripted between making the view and setting it up, since setup is when
        // the view looks for them.
        camera->setPositions(c.cameras);
        camera->setInputFails(CameraPosition::Back, c.backInputFails);
        EXPECT_EQ(setupCameras(), c.output);
        EXPECT_EQ(photoView->cameraPreviewLayer(), nullptr);
        EXPECT_FALSE(photoView->hasPhotoOutput());

        delegate.messages.clear();
        tap(photoView->takeButton());
        settle();
        // The delegate hears of the click even though there is no output to capture from; the
        // notification and the image data depend on a real photo.
        EXPECT_EQ(delegate.messages, PhotoMessages{"photo takeButton"});
        EXPECT_EQ(postedCount(photoNotifications::kDidTexturePhotoTaken), 0);
        EXPECT_TRUE(photoView->imageData().isEmpty());
        // An interruption of a session that never ran shows nothing.
        camera->raiseInterruption(true);
        settle();
        EXPECT_TRUE(alerts().alerts().isEmpty());
        delete photoView;
    }
}

TEST_F(TakePhotoViewTest, AFailingSwitchKeepsTheCurrentCameraAndWithoutAFrontCameraNothingChanges) {
    makeView();
    camera->setInputFails(CameraPosition::Front, true);
    setupCameras();
    // The switch gives up the back camera's input before the front one fails, so the view still
    // names Back as current while the session is left with no input.
    EXPECT_EQ(clickReverse(), std::string(FakeCameraService::kInputError) + "\n");
    EXPECT_EQ(photoView->currentCamera(), CameraPosition::Back);
    // The session has lost its input: a capture delivers nothing and announces nothing.
    EXPECT_FALSE(camera->hasInput());
    tap(photoView->takeButton());
    settle();
    EXPECT_EQ(postedCount(photoNotifications::kDidTexturePhotoTaken), 0);
    delete photoView;

    makeView();
    camera->setPositions({CameraPosition::Back});
    setupCameras();
    QWidget* preview = photoView->cameraPreviewLayer();
    // With no front camera at all the click stops earlier than in the failing case: nothing is
    // printed and the back camera keeps its input and preview.
    EXPECT_EQ(clickReverse(), "");
    EXPECT_EQ(photoView->currentCamera(), CameraPosition::Back);
    EXPECT_TRUE(camera->hasInput());
    EXPECT_EQ(photoView->cameraPreviewLayer(), preview);
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(TakePhotoViewTest, APhotoIsKeptAndAnnouncedUnderTheNameOfItsPurpose) {
    const struct {
        const char* name;
        ImportType type;
        const char* announced;
        const char* silent;
    } cases[] = {
        {"plan", ImportType::plan, photoNotifications::kDidPlanPhotoTaken,
         photoNotifications::kDidTexturePhotoTaken},
        {"texture", ImportType::texture, photoNotifications::kDidTexturePhotoTaken,
         photoNotifications::kDidPlanPhotoTaken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Notifications pile up across rows, and the counts below are exact.
        posted.clear();
        makeView();
        EXPECT_EQ(photoView->importType(), ImportType::texture);
        photoView->setImportType(c.type);
        setupCameras();
        // The reference photo is asked of the camera directly, not through the view, so it posts
        // nothing and the count of one below belongs to the tap.
        const QByteArray expected = cameraPhoto();
        // An empty reference would also equal the data of a view that had taken nothing.
        ASSERT_FALSE(expected.isEmpty());

        delegate.messages.clear();
        tap(photoView->takeButton());
        settle();
        EXPECT_EQ(delegate.messages, PhotoMessages{"photo takeButton"});
        EXPECT_EQ(postedCount(c.announced), 1);
        // The other purpose's name must stay unposted, so a view that announced both would fail.
        EXPECT_EQ(postedCount(c.silent), 0);
        EXPECT_EQ(photoView->imageData(), expected);
        EXPECT_EQ(photoView->image(), QImage::fromData(expected, "JPG"));
        EXPECT_EQ(photoView->image().size(),
                  QSize(FakeCameraService::kPhotoWidth, FakeCameraService::kPhotoHeight));
        delete photoView;
    }
}

TEST_F(TakePhotoViewTest, ADeliveryWithoutDataKeepsTheLastPhotoAndAnnouncesNothing) {
    makeView();
    setupCameras();
    tap(photoView->takeButton());
    settle();
    // There has to be a first photo, or keeping the last one would prove nothing.
    ASSERT_EQ(postedCount(photoNotifications::kDidTexturePhotoTaken), 1);
    const QByteArray first = photoView->imageData();
    const QImage firstImage = photoView->image();

    camera->setDeliversNoImage(true);
    // The front camera's photo would differ from the one kept.
    tap(photoView->reverseButton());
    tap(photoView->takeButton());
    settle();
    // The count is still the 1 from before: an empty delivery neither posts again nor overwrites
    // the data or the decoded image.
    EXPECT_EQ(postedCount(photoNotifications::kDidTexturePhotoTaken), 1);
    EXPECT_EQ(photoView->imageData(), first);
    EXPECT_EQ(photoView->image(), firstImage);
}

TEST_F(TakePhotoViewTest, TheRingTakesAPhotoAsTheDiscDoesAndTheDelegateGetsTheButtonClicked) {
    makeView();
    setupCameras();
    ContainerTakeButton* ring = photoView->containerButton();
    // Inside the ring, outside the disc it holds.
    tap(ring, QPoint(3, ring->height() / 2));
    settle();
    tap(photoView->takeButton());
    settle();
    // Both buttons take a photo, but each message names the one clicked, so the delegate can tell
    // them apart.
    EXPECT_EQ(delegate.messages, (PhotoMessages{"photo containerButton", "photo takeButton"}));
    EXPECT_EQ(postedCount(photoNotifications::kDidTexturePhotoTaken), 2);

    tap(photoView->closeButton());
    EXPECT_EQ(delegate.messages.back(), "back closeButton");
    // A photo the view is gone for is dropped.
    photoView->takePhoto(photoView->takeButton());
    // The view is deleted before settling, while the photo is still on its way. The late delivery
    // must cope with the missing view, and the count stays at 2.
    delete photoView;
    settle();
    EXPECT_EQ(postedCount(photoNotifications::kDidTexturePhotoTaken), 2);
}

// The picture is turned against the screen: the focus x grows down the frame as y / h, and the
// focus y grows from right to left as 1 - x / w. In a frame 200 wide, a press at (199, 0) gives
// (0, 0.005).
TEST_F(TakePhotoViewTest, APressFocusesTheBackCameraAtItsPlaceInTheCropFrame) {
    makeView();
    setupCameras();
    toolkit::StyledView* crop = photoView->cropView();
    const double w = crop->width();
    const double h = crop->height();
    // The width divides in the tolerances below, so a frame that was not laid out ends the test
    // here.
    ASSERT_GT(w, 0);
    // The camera's picture lies on its side: the frame's top-right is its origin.
    tap(crop, QPoint(crop->width() - 1, 0));
    tap(crop, QPoint(0, crop->height() - 1));
    ASSERT_EQ(camera->pointsOfInterest.size(), 2u);
    EXPECT_NEAR(camera->pointsOfInterest[0].x(), 0, 1e-9);
    // The last pixel column is w - 1, not w, so the result misses 0 by up to 1 / w; the row h - 1
    // misses 1 by 1 / h in the same way.
    EXPECT_NEAR(camera->pointsOfInterest[0].y(), 0, 1 / w + 1e-9);
    EXPECT_NEAR(camera->pointsOfInterest[1].x(), 1, 1 / h + 1e-9);
    EXPECT_NEAR(camera->pointsOfInterest[1].y(), 1, 1e-9);
    // Each press sets two modes in this order, a single focus and then continuous exposure, so two
    // presses leave four entries.
    EXPECT_EQ(camera->modes, (std::vector<QString>{"focus once", "exposure continuous on", "focus once",
                                                   "exposure continuous on"}));
    // A press on a control is the control's.
    tap(photoView->closeButton());
    EXPECT_EQ(camera->pointsOfInterest.size(), 2u);

    // The camera refusing: a trace line, nothing set.
    camera->setFocusFails(true);
    ::testing::internal::CaptureStdout();
    tap(crop);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("cannot focus"), std::string::npos);
    EXPECT_EQ(camera->pointsOfInterest.size(), 2u);

    // Focusing works again before the switch, so the silence that follows is due to the front
    // camera and not to the refusal.
    camera->setFocusFails(false);
    tap(photoView->reverseButton());
    ASSERT_EQ(photoView->currentCamera(), CameraPosition::Front);
    // Drops the entries of the earlier presses, so that an empty list means the front camera was
    // asked for nothing.
    camera->modes.clear();
    tap(crop);
    EXPECT_EQ(camera->pointsOfInterest.size(), 2u);
    EXPECT_TRUE(camera->modes.empty());
}

} // namespace
} // namespace editorpanels

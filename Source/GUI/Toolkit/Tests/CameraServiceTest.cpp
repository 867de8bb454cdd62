/*
 * Checks the camera service through its fake and through the version without a camera, then the
 * sound service and some small desktop services. Permission requests and captures return at once
 * and deliver later, so a test makes the call, runs settle() and only then reads the answer.
 * Input, focus and exposure answer by their return value instead. Switches on the fake make single
 * steps fail, and its public lists show which settings were applied.
 */
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>
#include <vector>

#include "GUI/Toolkit/CameraService.h"
#include "GUI/Toolkit/FakeCameraService.h"
#include "GUI/Toolkit/IdleTimer.h"
#include "GUI/Toolkit/ReviewPrompt.h"
#include "GUI/Toolkit/SystemSettings.h"
#include "GUI/Toolkit/SystemSound.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "Platform/LogCapture.h"

using toolkit::CameraAuthorization;
using toolkit::CameraPosition;
using toolkit::FakeCameraService;
using toolkit::NoCameraService;
using toolkit::SystemSound;

namespace {

// Two names for one fixture, so that camera and sound tests are reported as separate suites.
class CameraServiceTest : public toolkit::testing::UiTestApp {};
class SystemSoundTest : public toolkit::testing::UiTestApp {};

struct Capture {
    QByteArray jpeg;
    QString error;
    bool onMainThread = false;
};

// Notes the thread of the delivery along with its result. The callback holds `captures` by
// reference, so the vector must outlive each delivery.
toolkit::CameraService::Captured record(std::vector<Capture>& captures) {
    return [&captures](const QByteArray& jpeg, const QString& error) {
        captures.push_back({jpeg, error, QThread::currentThread() == qApp->thread()});
    };
}

} // namespace

TEST_F(CameraServiceTest, AuthorisationAnswersComeLaterOnTheMainThread) {
    struct Case {
        CameraAuthorization before;
        bool grantsOnRequest;
        bool granted;
        CameraAuthorization after;
    };
    // Only NotDetermined lets a request change the state, and there grantsOnRequest decides. In
    // the other rows grantsOnRequest is the opposite of the expected answer, so a service that
    // decided anew would be caught.
    const Case cases[] = {
        {CameraAuthorization::NotDetermined, true, true, CameraAuthorization::Authorized},
        {CameraAuthorization::NotDetermined, false, false, CameraAuthorization::Denied},
        {CameraAuthorization::Restricted, true, false, CameraAuthorization::Restricted},
        {CameraAuthorization::Denied, true, false, CameraAuthorization::Denied},
        {CameraAuthorization::Authorized, false, true, CameraAuthorization::Authorized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.before));
        FakeCameraService camera;
        camera.setAuthorization(c.before);
        camera.setGrantsOnRequest(c.grantsOnRequest);
        // A list and not a flag, so that a second answer would show.
        std::vector<bool> answers;
        bool onMain = false;
        camera.requestAuthorization(nullptr, [&](bool granted) {
            answers.push_back(granted);
            onMain = QThread::currentThread() == qApp->thread();
        });
        EXPECT_TRUE(answers.empty()); // never inside the call
        settle();
        EXPECT_EQ(answers, std::vector<bool>{c.granted});
        EXPECT_TRUE(onMain);
        EXPECT_EQ(camera.authorization(), c.after);
    }
}

TEST_F(CameraServiceTest, CapturesAJpegOfTheCameraInUseOnTheMainThread) {
    FakeCameraService camera;
    std::vector<Capture> captures;
    EXPECT_EQ(camera.positions(), (QList<CameraPosition>{CameraPosition::Back, CameraPosition::Front}));
    ASSERT_TRUE(camera.setPosition(CameraPosition::Front));
    camera.capture(nullptr, record(captures));
    // capture() has only taken the request so far; the picture comes with settle().
    EXPECT_TRUE(captures.empty());
    settle();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0].onMainThread);
    EXPECT_TRUE(captures[0].jpeg.startsWith("\xff\xd8\xff")); // a JPEG
    const QImage photo = QImage::fromData(captures[0].jpeg, "JPG");
    EXPECT_EQ(photo.size(), QSize(FakeCameraService::kPhotoWidth, FakeCameraService::kPhotoHeight));
    // JPEG is lossy, so the decoded colour may differ a little from the one painted.
    EXPECT_TRUE(toolkit::testing::colorNear(photo.pixelColor(10, 10),
                                            FakeCameraService::photoColor(CameraPosition::Front), 8));

    // No image at all is a delivery without an error; unauthorised is an error.
    camera.setDeliversNoImage(true);
    camera.capture(nullptr, record(captures));
    // Set before the capture above is delivered, yet that one arrives without an error below:
    // permission is judged at the call, not at the delivery.
    camera.setAuthorization(CameraAuthorization::Denied);
    camera.capture(nullptr, record(captures));
    auto owner = std::make_unique<QObject>();
    camera.capture(owner.get(), record(captures));
    owner.reset(); // gone before the delivery
    settle();
    // One capture from before and two of the last three. The third of those is dropped without a
    // word, because its owner is gone.
    ASSERT_EQ(captures.size(), 3u);
    EXPECT_TRUE(captures[1].jpeg.isEmpty());
    EXPECT_TRUE(captures[1].error.isEmpty());
    EXPECT_TRUE(captures[2].jpeg.isEmpty());
    EXPECT_FALSE(captures[2].error.isEmpty());
}

TEST_F(CameraServiceTest, FocusExposureAndInterruptions) {
    FakeCameraService camera;
    EXPECT_TRUE(camera.setPointOfInterest(QPointF(0.25, 0.75)));
    // An x of 1.5 is out of range, so the point is refused and does not appear in
    // pointsOfInterest.
    EXPECT_FALSE(camera.setPointOfInterest(QPointF(1.5, 0.5)));
    EXPECT_TRUE(camera.setContinuousAutoFocus(true));
    camera.setFocusFails(true);
    EXPECT_FALSE(camera.setContinuousAutoFocus(true));
    EXPECT_TRUE(camera.setContinuousAutoExposure(true)); // each fails on its own
    camera.setExposureFails(true);
    EXPECT_FALSE(camera.setContinuousAutoExposure(true));
    EXPECT_EQ(camera.pointsOfInterest, std::vector<QPointF>{QPointF(0.25, 0.75)});
    // Only the modes set are written; the focus failing refuses focusing once too.
    EXPECT_FALSE(camera.setAutoFocusOnce());
    // One line for each mode that was set. The three refused calls, two for focus and one for
    // exposure, leave none.
    EXPECT_EQ(camera.modes, (std::vector<QString>{"focus continuous on", "exposure continuous on"}));

    QSignalSpy began(&camera, &toolkit::CameraService::interruptionBegan);
    QSignalSpy ended(&camera, &toolkit::CameraService::interruptionEnded);
    // One call with true and one with false have to give one signal of each kind.
    camera.raiseInterruption(true);
    camera.raiseInterruption(false);
    EXPECT_EQ(began.count(), 1);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(CameraServiceTest, AnInputThatCannotOpenLeavesTheCaptureWithoutOneAndSaysWhy) {
    FakeCameraService camera;
    QWidget parent;
    // Made before the input changes, so the palette checks show that an existing preview follows
    // the camera.
    QWidget* preview = camera.makePreview(&parent);
    camera.setInputFails(CameraPosition::Front, true);
    QString why;
    EXPECT_FALSE(camera.setInput(CameraPosition::Front, &why));
    EXPECT_EQ(why, QString::fromLatin1(FakeCameraService::kInputError));
    // A failed switch leaves no input at all; the service does not fall back to the camera used
    // before.
    EXPECT_FALSE(camera.hasInput());
    EXPECT_EQ(preview->palette().color(QPalette::Window), QColor(Qt::black));
    std::vector<Capture> captures;
    // Without an input the callback still comes, with an empty picture and an error.
    camera.capture(nullptr, record(captures));
    settle();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0].jpeg.isEmpty());
    EXPECT_FALSE(captures[0].error.isEmpty());

    // The back camera opens again; its preview shows it.
    EXPECT_TRUE(camera.setInput(CameraPosition::Back, &why));
    EXPECT_TRUE(camera.hasInput());
    EXPECT_EQ(preview->palette().color(QPalette::Window),
              FakeCameraService::photoColor(CameraPosition::Back));

    // A camera the machine lacks is no input either, here and in the base's answer.
    camera.setPositions({CameraPosition::Back});
    EXPECT_FALSE(camera.setInput(CameraPosition::Front, &why));
    EXPECT_FALSE(camera.hasInput());
    NoCameraService none;
    EXPECT_FALSE(none.setInput(CameraPosition::Back, &why));
    EXPECT_EQ(why, QStringLiteral("There is no back camera."));
    EXPECT_FALSE(none.setAutoFocusOnce());

    // With an empty list the fake acts as a machine without a camera.
    camera.setPositions({});
    EXPECT_FALSE(camera.hasCamera());
    EXPECT_TRUE(camera.positions().isEmpty());
}

TEST_F(CameraServiceTest, WithoutACameraEveryCaptureFailsWithNoCamera) {
    NoCameraService camera;
    EXPECT_FALSE(camera.hasCamera());
    // Permission counts as given even here, so a caller gets past that question and meets the
    // missing camera in the capture's error.
    EXPECT_EQ(camera.authorization(), CameraAuthorization::Authorized);
    EXPECT_TRUE(camera.positions().isEmpty());
    EXPECT_FALSE(camera.setPosition(CameraPosition::Front));
    EXPECT_FALSE(camera.setPointOfInterest(QPointF(0.5, 0.5)));
    std::vector<bool> answers;
    camera.requestAuthorization(nullptr, [&](bool granted) { answers.push_back(granted); });
    std::vector<Capture> captures;
    camera.capture(nullptr, record(captures));
    QWidget parent;
    // There is a preview widget even without a camera, and as a child it is deleted with its
    // parent.
    EXPECT_EQ(camera.makePreview(&parent)->parent(), &parent);
    settle();
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0].jpeg.isEmpty());
    EXPECT_EQ(captures[0].error, QStringLiteral("no camera"));
}

namespace {
// Plays nothing; writes down what it was asked to play.
class RecordingSound : public SystemSound {
public:
    QStringList played;

protected:
    // Steps in after the sound's number has been turned into a path, so the lookup is tested
    // without making a noise.
    bool playFile(const QString& path) override {
        played << path;
        return true;
    }
};
} // namespace

TEST_F(SystemSoundTest, TheShutterIsShippedAndAMissingSoundPlaysNothing) {
    RecordingSound sound;
    EXPECT_TRUE(sound.play(SystemSound::kShutter));
    ASSERT_EQ(sound.played.size(), 1);
    // The path in front depends on the machine, so only the end is compared.
    EXPECT_TRUE(sound.played[0].endsWith(QStringLiteral("GUI/Sounds/shutter.wav")));
    QFile wav(sound.played[0]);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray header = wav.read(44);
    EXPECT_TRUE(header.startsWith("RIFF"));
    // Offsets 4 to 7 hold a size and are passed over. The eight bytes from offset 8 are the WAVE
    // mark and the name of the first chunk, whose trailing space belongs to it.
    EXPECT_EQ(header.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_LT(wav.size(), 16 * 1024); // kept small

    EXPECT_FALSE(sound.play(1000)); // no sound of that number
    // Still only the shutter's entry: an unknown number never gets as far as playFile().
    EXPECT_EQ(sound.played.size(), 1);
    toolkit::SilentSystemSound silent;
    // The silent version reports false even for a sound that exists.
    EXPECT_FALSE(silent.play(SystemSound::kShutter));
}

TEST(DesktopStandIns, ReviewPromptIdleTimerAndSettingsLogAndCompleteAtOnce) {
    // Has to exist before the calls below, since the last check counts the lines they log.
    platform::ScopedLogCapture log;
    toolkit::ReviewPrompt::request();
    std::vector<bool> opened;
    toolkit::SystemSettings::open([&](bool done) { opened.push_back(done); });
    // Unlike the camera's answers, this one has come by the time open() returns, and it reports
    // false.
    EXPECT_EQ(opened, std::vector<bool>{false});
    toolkit::IdleTimer::setDisabled(true);
    toolkit::IdleTimer::setDisabled(true); // no change, no line
    EXPECT_TRUE(toolkit::IdleTimer::isDisabled());
    toolkit::IdleTimer::setDisabled(false);
    // One line for the review request, one for the settings and two for the idle timer, on and
    // off.
    EXPECT_EQ(log.at(platform::kLogInfo).size(), 4u);
}

// The camera and the system sounds on the real media library, offscreen. The machines
// the tests run on have no camera and often no audio output: those are the paths shown
// here (the camera tests skip where a camera is plugged in).
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QThread>
#include <QVideoWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "GUI/Toolkit/Media/QtCameraService.h"
#include "GUI/Toolkit/Media/QtSystemSound.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace {

using toolkit::CameraAuthorization;
using toolkit::CameraPosition;
using toolkit::QtCameraService;
using toolkit::QtSystemSound;
using toolkit::SystemSound;

// The two arguments of one capture callback, kept so they can be checked after the event loop has
// run.
struct Capture {
    QByteArray jpeg;
    QString error;
};

class CameraBackend : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        // A skip in SetUp() also keeps the test body from running, so the tests below can count on
        // there being no camera.
        if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
    }
};

TEST_F(CameraBackend, WithoutACameraNothingCanBeAimedOrSwitched) {
    QtCameraService camera;
    EXPECT_FALSE(camera.hasCamera());
    EXPECT_EQ(camera.authorization(), CameraAuthorization::Authorized);
    EXPECT_TRUE(camera.positions().isEmpty());
    EXPECT_FALSE(camera.setPosition(CameraPosition::Front));
    // Refused although Back is the position the service starts with: without a device even the
    // current side cannot be chosen.
    EXPECT_FALSE(camera.setPosition(CameraPosition::Back));
    EXPECT_FALSE(camera.setPointOfInterest(QPointF(0.5, 0.5)));
    EXPECT_FALSE(camera.setContinuousAutoFocus(true));
    EXPECT_FALSE(camera.setContinuousAutoExposure(true));

    // A black placeholder where the picture would be, owned by the parent.
    auto parent = std::make_unique<QWidget>();
    QWidget* preview = camera.makePreview(parent.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parent(), parent.get());
    // The real preview is a QVideoWidget, so a failed cast together with the black window colour
    // shows that this is the placeholder.
    EXPECT_EQ(qobject_cast<QVideoWidget*>(preview), nullptr);
    EXPECT_EQ(preview->palette().color(QPalette::Window), QColor(Qt::black));
}

// Both callbacks are only queued by the calls: the lists must be empty right after them and hold
// one entry each after a single pass of the event loop. The null owner means that no object's
// lifetime limits the callbacks.
TEST_F(CameraBackend, WithoutACameraAnswersAndCapturesComeAfterTheCallOnTheMainThread) {
    QtCameraService camera;
    std::vector<bool> answers;
    std::vector<Capture> captures;
    std::vector<bool> onMainThread;
    camera.requestAuthorization(nullptr, [&](bool granted) { answers.push_back(granted); });
    camera.capture(nullptr, [&](const QByteArray& jpeg, const QString& error) {
        captures.push_back({jpeg, error});
        onMainThread.push_back(QThread::currentThread() == qApp->thread());
    });
    // A callback made inside the call would show up here, before the caller has finished its own
    // setup.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(captures.empty());

    QCoreApplication::processEvents();
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(captures[0].jpeg.isEmpty());
    // The failure comes as empty bytes with this exact text, so a change of the wording in the
    // service breaks the test.
    EXPECT_EQ(captures[0].error, QStringLiteral("no camera"));
    EXPECT_EQ(onMainThread, std::vector<bool>{true});
}

// Two ways to lose a pending callback, counted by one counter that must stay at zero: first the
// owner is destroyed while the service lives on, then the service itself goes.
TEST_F(CameraBackend, NoCallbackReachesAnOwnerThatWentOrAServiceThatWent) {
    int calls = 0;
    auto camera = std::make_unique<QtCameraService>();
    auto owner = std::make_unique<QObject>();
    camera->requestAuthorization(owner.get(), [&](bool) { ++calls; });
    camera->capture(owner.get(), [&](const QByteArray&, const QString&) { ++calls; });
    // Both callbacks are still queued at this point; delivery has to notice that the owner is
    // gone.
    owner.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // No owner is given this time, so only the end of the service can hold the callback back.
    camera->capture(nullptr, [&](const QByteArray&, const QString&) { ++calls; });
    camera.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(CameraChoice, CamerasServeAsBackAndFrontByTheSideTheyFace) {
    using Face = QCameraDevice::Position;
    const Face back = QCameraDevice::BackFace;
    const Face front = QCameraDevice::FrontFace;
    const Face none = QCameraDevice::UnspecifiedPosition;
    struct Case {
        const char* what;
        QList<Face> faces;
        QtCameraService::Choice expected;
    };
    // Each expected pair is the back index, then the front index, with -1 for none. With {front,
    // none} the front camera takes its side at index 0 and the webcam fills the free back, giving
    // {1, 0}. With {none, back} the back is taken by index 1, so the webcam at index 0 becomes the
    // front, again {1, 0}. Of three webcams the first two serve and the third is left unused.
    const Case cases[] = {
        {"no camera", {}, {-1, -1}},
        {"a desktop's webcam", {none}, {0, -1}},
        {"two webcams", {none, none, none}, {0, 1}},
        {"a front camera only", {front}, {-1, 0}},
        {"a front camera and a webcam", {front, none}, {1, 0}},
        {"a webcam and a back camera", {none, back}, {1, 0}},
        {"the first of each side", {front, back, back, front}, {1, 0}},
    };
    // The trace names the failing row, since the expectations are shared by the whole table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QtCameraService::Choice choice = QtCameraService::choose(c.faces);
        EXPECT_EQ(choice.back, c.expected.back);
        EXPECT_EQ(choice.front, c.expected.front);
    }
}

// The backend with its file player in reach.
class OpenSound : public QtSystemSound {
public:
    using QtSystemSound::playFile;
};

// Goes through both entries: play() with a number, and playFile() with paths that are refused
// before an audio output is looked for, so the result is the same on machines with and without
// one.
TEST(SoundBackend, AMissingSoundOrFilePlaysNothing) {
    OpenSound sound;
    EXPECT_FALSE(sound.play(1000)); // a number without a sound

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder was just made and is empty, so this file does not exist.
    EXPECT_FALSE(sound.playFile(folder.filePath("shutter.wav")));
    EXPECT_FALSE(sound.playFile(folder.path())); // a folder, not a file
    EXPECT_FALSE(sound.playFile(QString()));
}

// The expected answer is taken from the machine, so the test holds with and without an audio
// output.
TEST(SoundBackend, TheShutterPlaysOnlyWhereThereIsAnAudioOutput) {
    // Checked first, because a shutter without a file would also make play() return false and pass
    // for a missing output.
    ASSERT_FALSE(SystemSound::fileOf(SystemSound::kShutter).isEmpty());
    const bool hasOutput = !QMediaDevices::defaultAudioOutput().isNull();
    QtSystemSound sound;
    EXPECT_EQ(sound.play(SystemSound::kShutter), hasOutput);
    // A second time reuses what was loaded, with the same answer.
    EXPECT_EQ(sound.play(SystemSound::kShutter), hasOutput);
}

// The factories are static and shared by the whole test program, so the test clears them before it
// starts and again when it is done. With no factory set, create() falls back to the camera that is
// none and to the silent sound.
TEST(MediaInstall, InstallPutsTheBackendsBehindCreate) {
    toolkit::CameraService::setFactory({});
    SystemSound::setFactory({});
    EXPECT_NE(dynamic_cast<toolkit::NoCameraService*>(toolkit::CameraService::create().get()), nullptr);
    EXPECT_NE(dynamic_cast<toolkit::SilentSystemSound*>(SystemSound::create().get()), nullptr);

    QtCameraService::install();
    QtSystemSound::install();
    // The created object is a temporary that lives until the end of the statement, long enough for
    // the cast to look at it.
    EXPECT_NE(dynamic_cast<QtCameraService*>(toolkit::CameraService::create().get()), nullptr);
    EXPECT_NE(dynamic_cast<QtSystemSound*>(SystemSound::create().get()), nullptr);

    // Without this, later tests in the same program would get the real backends from create().
    toolkit::CameraService::setFactory({});
    SystemSound::setFactory({});
}

} // namespace

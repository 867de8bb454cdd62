#pragma once
// What the launch screen's and the scene's tests share: a core factory that records each
// step into the call log and hands out recording doubles; the 75 logo frames written into
// a temporary folder (one of them broken) that the image store reads; stand-in screens
// for the projects menu, the onboarding and an editor, registered under their names and
// made only while a test switches them on; and the globals reset around each test.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"

namespace shell::testing {

class RecordingCoreFactory : public CoreFactory {
public:
    explicit RecordingCoreFactory(bindings::testing::CallLog& log) : log_(log) {}

    bool contextAvailable = true;
    // The application made last (owned by the globals).
    bindings::testing::RecordingApplication* app = nullptr;

    bool makeContextCurrent(QString* whyNot) override {
        log_.add("makeContextCurrent");
        if (!contextAvailable && whyNot) *whyNot = QStringLiteral("no GL here");
        return contextAvailable;
    }
    QOpenGLContext* context() const override { return nullptr; }
    std::unique_ptr<bindings::PlatformSpecifications> makePlatformSpecifications() override {
        log_.add("PlatformSpecifications");
        return std::make_unique<bindings::testing::RecordingPlatformSpecifications>();
    }
    std::unique_ptr<bindings::Application> makeApplication() override {
        log_.add("Application");
        auto made = std::make_unique<bindings::testing::RecordingApplication>(log_);
        app = made.get();
        return made;
    }
    std::unique_ptr<bindings::ObjectPreviewScene> makeObjectPreviewScene(bindings::Application&) override {
        log_.add("ObjectPreviewScene");
        return std::make_unique<bindings::testing::RecordingObjectPreviewScene>(log_);
    }
    void installServices() override { log_.add("installServices"); }

private:
    bindings::testing::CallLog& log_;
};

// A screen that stands in for another subsystem's, named for the presentation log.
class StandIn : public toolkit::ViewController {
    Q_OBJECT
public:
    explicit StandIn(const QString& name) { setObjectName(name); }
};

} // namespace shell::testing

namespace onboarding {
// The onboarding's class name, as the launch screen requires it.
class OnboardingViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    OnboardingViewController() { setObjectName(QStringLiteral("Onboarding")); }
};
} // namespace onboarding

namespace shell::testing {

// Which stand-ins the registered names make now.
struct StandIns {
    static inline bool projectsMenu = false;
    static inline bool onboarding = false;
    // The onboarding's name makes a screen of another class.
    static inline bool onboardingOfAnotherClass = false;
    static void registerOnce();
};

inline void StandIns::registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    toolkit::ScreenRegistry::registerScreen(
        QStringLiteral("ProjectsViewController"), {}, []() -> toolkit::ViewController* {
            return projectsMenu ? new StandIn(QStringLiteral("Projects")) : nullptr;
        });
    toolkit::ScreenRegistry::registerScreen(
        QStringLiteral("OnboardingViewController"), {}, []() -> toolkit::ViewController* {
            if (onboardingOfAnotherClass) return new StandIn(QStringLiteral("OtherOnboarding"));
            return onboarding ? new onboarding::OnboardingViewController : nullptr;
        });
}

class LaunchTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        AppGlobals::shared().reset();
        StandIns::registerOnce();
        StandIns::projectsMenu = false;
        StandIns::onboarding = false;
        StandIns::onboardingOfAnotherClass = false;
        writeLogoFrames();
        toolkit::ImageStore::shared().setResolver([this](const QString& fileName) {
            const QString path = frames_.path() + QLatin1Char('/') + fileName;
            return QFileInfo::exists(path) ? path : QString();
        });
    }
    void TearDown() override {
        toolkit::ImageStore::shared().setResolver(toolkit::ImageStore::defaultResolver());
        // The screens go before the core they point at.
        UiTestApp::TearDown();
        AppGlobals::shared().reset();
    }

    // A launch screen as the root of a shown window.
    LaunchViewController& launch() {
        auto* screen = new LaunchViewController(factory);
        window(QSize(375, 667), screen);
        settle();
        return *screen;
    }
    void answerTracking() {
        AppGlobals::shared().didRespondToTrackingFlag = true;
        toolkit::NotificationCenter::defaultCenter().post(QStringLiteral("didIDFAResponded"));
    }
    std::vector<std::string> calls() { return log_.take(); }
    bool called(const std::string& line) const {
        for (const std::string& l : log_.lines())
            if (l == line) return true;
        return false;
    }

    static constexpr int kBrokenFrame = 10;

    bindings::testing::CallLog log_;
    RecordingCoreFactory factory{log_};

private:
    void writeLogoFrames() {
        ASSERT_TRUE(frames_.isValid());
        const QStringList names = LaunchViewController::logoFrameNames();
        for (int i = 0; i < names.size(); ++i) {
            const QString path = frames_.path() + QLatin1Char('/') + names[i] + QStringLiteral(".png");
            if (i == kBrokenFrame) {
                QFile broken(path);
                ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
                broken.write("not a picture");
                continue;
            }
            QImage frame(4, 4, QImage::Format_ARGB32);
            frame.fill(QColor(i, 100, 50));
            ASSERT_TRUE(frame.save(path, "PNG"));
        }
    }

    QTemporaryDir frames_;
};

} // namespace shell::testing

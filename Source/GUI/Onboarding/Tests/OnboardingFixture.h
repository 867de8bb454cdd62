#pragma once
// What the onboarding's tests share: three stand-in pages registered under the
// onboarding's page identifiers, a projects screen that a test switches on or off, a
// projects screen that notes whether "launchedBefore" was already set when it came on
// screen, and a core factory on the bridge's recording doubles for the launch screen.

#include <QPointer>
#include <memory>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingScenes.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Onboarding/ShowProjects.h"
#include "GUI/Onboarding/SkipButton.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"

namespace onboarding::testing {

// A page; the first two carry a skip button that ends the onboarding, as the real ones do.
class StandInPage : public toolkit::ViewController {
public:
    static constexpr int kSkippingPages = 2;

    explicit StandInPage(int number) : number_(number) {
        setObjectName(QStringLiteral("Page%1").arg(number));
    }
    int number() const { return number_; }
    SkipButton* skipButton() const { return skipButton_; }
    int loads = 0;

protected:
    void viewDidLoad() override {
        ++loads;
        if (number_ >= kSkippingPages) return;
        skipButton_ = new SkipButton(this);
        skipButton_->setTitle(QStringLiteral("Skip"));
        skipButton_->move(10, 40);
        connect(skipButton_, &toolkit::Button::clicked, this, [this] { showProjects(*this); });
    }

private:
    int number_;
    SkipButton* skipButton_ = nullptr;
};

// The projects screen: it notes the flag as it stood when the screen came on screen.
class ProjectsStandIn : public toolkit::ViewController {
public:
    ProjectsStandIn() { setObjectName(QStringLiteral("Projects")); }
    static inline int appearances = 0;
    static inline bool flagSetOnAppearing = false;

protected:
    void viewDidAppear(bool animated) override {
        toolkit::ViewController::viewDidAppear(animated);
        ++appearances;
        flagSetOnAppearing =
            toolkit::Defaults::standard().flag(QString::fromLatin1(shell::FirstLaunchData::kLaunchedBefore));
    }
};

class FakeCoreFactory : public shell::CoreFactory {
public:
    bool makeContextCurrent(QString*) override { return true; }
    QOpenGLContext* context() const override { return nullptr; }
    std::unique_ptr<bindings::PlatformSpecifications> makePlatformSpecifications() override {
        return std::make_unique<bindings::testing::RecordingPlatformSpecifications>();
    }
    std::unique_ptr<bindings::Application> makeApplication() override {
        return std::make_unique<bindings::testing::RecordingApplication>(log_);
    }
    std::unique_ptr<bindings::ObjectPreviewScene> makeObjectPreviewScene(bindings::Application&) override {
        return std::make_unique<bindings::testing::RecordingObjectPreviewScene>(log_);
    }
    void installServices() override {}

private:
    bindings::testing::CallLog log_;
};

struct Registered {
    static inline bool projects = true;
    static void once() {
        static bool done = false;
        if (done) return;
        done = true;
        const QString file = QString::fromLatin1(OnboardingViewController::kFile);
        int number = 0;
        for (const char* identifier : OnboardingViewController::kPageIdentifiers) {
            toolkit::ScreenRegistry::registerScreen(file, QString::fromLatin1(identifier),
                                                    [number] { return new StandInPage(number); });
            ++number;
        }
        toolkit::ScreenRegistry::registerScreen(
            QStringLiteral("ProjectsViewController"), {},
            []() -> toolkit::ViewController* { return projects ? new ProjectsStandIn : nullptr; });
    }
};

class OnboardingTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        Registered::once();
        Registered::projects = true;
        ProjectsStandIn::appearances = 0;
        ProjectsStandIn::flagSetOnAppearing = false;
        shell::AppGlobals::shared().reset();
    }
    void TearDown() override {
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    // An onboarding as the root of a shown phone-sized window.
    OnboardingViewController& shownOnboarding(QSize size = QSize(375, 667)) {
        auto* onboarding = new OnboardingViewController;
        window(size, onboarding);
        settle();
        return *onboarding;
    }

    static StandInPage* shownPage(const OnboardingViewController& onboarding) {
        return dynamic_cast<StandInPage*>(onboarding.currentPage());
    }

    bool launchedBefore() {
        return defaults().flag(QString::fromLatin1(shell::FirstLaunchData::kLaunchedBefore));
    }

    FakeCoreFactory factory;
};

} // namespace onboarding::testing

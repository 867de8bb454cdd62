#pragma once
// What the onboarding pages' tests share: devices by idiom, native height and orientation
// (those DeviceProfile does not know are made by hand), a rotation that changes the device
// and then the window, the real pages under the onboarding's identifiers, and a projects
// screen for the end of the onboarding.

#include <QSize>
#include <optional>

#include "GUI/Onboarding/FirstStepOnboarding.h"
#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Onboarding/SecondStepOnboarding.h"
#include "GUI/Onboarding/ThirdStepOnboarding.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding::testing {

using toolkit::DeviceProfile;

inline OnboardingStep* makePage(int index) {
    switch (index) {
    case 0:
        return new FirstStepOnboarding;
    case 1:
        return new SecondStepOnboarding;
    default:
        return new ThirdStepOnboarding;
    }
}

// A device; the phones of 1920, 2340 and 2426 pixels and tablets of other heights than
// the known ones are made by hand, with a screen of the nearest known size.
inline DeviceProfile::Values device(DeviceProfile::Idiom idiom, int nativeHeight, bool landscape) {
    const int orientation =
        landscape ? DeviceProfile::kOrientationLandscapeRight : DeviceProfile::kOrientationPortrait;
    if (std::optional<DeviceProfile::Values> known = DeviceProfile::device(idiom, nativeHeight, orientation))
        return *known;
    const bool phone = idiom == DeviceProfile::Idiom::Phone;
    DeviceProfile::Values values = *DeviceProfile::device(idiom, phone ? 2436 : 2048, orientation);
    values.nativeHeight = nativeHeight;
    values.scale = nativeHeight / (landscape ? values.screenSize.width() : values.screenSize.height());
    return values;
}

class OnboardingStepTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        const QString file = QString::fromLatin1(OnboardingViewController::kFile);
        toolkit::ScreenRegistry::registerScreen(file, QString::fromLatin1(FirstStepOnboarding::kIdentifier),
                                                [] { return new FirstStepOnboarding; });
        toolkit::ScreenRegistry::registerScreen(file, QString::fromLatin1(SecondStepOnboarding::kIdentifier),
                                                [] { return new SecondStepOnboarding; });
        toolkit::ScreenRegistry::registerScreen(file, QString::fromLatin1(ThirdStepOnboarding::kIdentifier),
                                                [] { return new ThirdStepOnboarding; });
        toolkit::ScreenRegistry::registerScreen(QStringLiteral("ProjectsViewController"), {}, [] {
            auto* projects = new toolkit::ViewController;
            projects->setObjectName(QStringLiteral("Projects"));
            return projects;
        });
    }

    // `page` as the root of a window of the device's screen (or `width` of it), on screen.
    toolkit::Window& showOn(const DeviceProfile::Values& values, toolkit::ViewController* page,
                            std::optional<int> width = std::nullopt) {
        DeviceProfile::current().set(values);
        const QSize screen = values.screenSize.toSize();
        toolkit::Window& shown = window(QSize(width.value_or(screen.width()), screen.height()), page);
        settle();
        return shown;
    }

    // The device turns: the profile first, then the window takes the new screen's size.
    void rotate(toolkit::Window& shown, const DeviceProfile::Values& values) {
        DeviceProfile::current().set(values);
        shown.resize(values.screenSize.toSize());
    }
};

} // namespace onboarding::testing

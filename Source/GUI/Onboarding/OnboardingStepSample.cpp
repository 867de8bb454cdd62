// The three onboarding pages for the screenshot harness: each on its own at the harness's
// phone and desktop, and pages on devices of their own (a phone upright and on its side,
// the large tablet on its side at full width and in half of the screen).
#include <optional>

#include "GUI/Onboarding/FirstStepOnboarding.h"
#include "GUI/Onboarding/SecondStepOnboarding.h"
#include "GUI/Onboarding/ThirdStepOnboarding.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

using toolkit::DeviceProfile;
using toolkit::ScreenRegistry;

template <typename Page> void showStepPage(toolkit::Window& window) {
    window.setRootViewController(new Page);
}

// Sets the device and gives the window the screen's size (or `width` of it).
template <typename Page>
void showStepPageOn(toolkit::Window& window, DeviceProfile::Idiom idiom, int nativeHeight, int orientation,
                    std::optional<double> width = std::nullopt) {
    if (std::optional<DeviceProfile::Values> device =
            DeviceProfile::device(idiom, nativeHeight, orientation)) {
        DeviceProfile::current().set(*device);
        const QSizeF screen = device->screenSize;
        window.resize(QSizeF(width.value_or(screen.width()), screen.height()).toSize());
    }
    showStepPage<Page>(window);
}

constexpr int kStepSampleProfiles = ScreenRegistry::Phone | ScreenRegistry::Desktop;

const ScreenRegistry::SampleRegistration kStepOneSample(QStringLiteral("OnboardingStepOne"),
                                                        showStepPage<FirstStepOnboarding>,
                                                        kStepSampleProfiles);
const ScreenRegistry::SampleRegistration kStepTwoSample(QStringLiteral("OnboardingStepTwo"),
                                                        showStepPage<SecondStepOnboarding>,
                                                        kStepSampleProfiles);
const ScreenRegistry::SampleRegistration kStepThreeSample(QStringLiteral("OnboardingStepThree"),
                                                          showStepPage<ThirdStepOnboarding>,
                                                          kStepSampleProfiles);

const ScreenRegistry::SampleRegistration kStepPhonePortraitSample(
    QStringLiteral("OnboardingStepPhonePortrait2532"),
    [](toolkit::Window& window) {
        showStepPageOn<FirstStepOnboarding>(window, DeviceProfile::Idiom::Phone, 2532,
                                            DeviceProfile::kOrientationPortrait);
    },
    ScreenRegistry::Desktop);

const ScreenRegistry::SampleRegistration kStepPhoneLandscapeSample(
    QStringLiteral("OnboardingStepPhoneLandscape1136"),
    [](toolkit::Window& window) {
        showStepPageOn<ThirdStepOnboarding>(window, DeviceProfile::Idiom::Phone, 1136,
                                            DeviceProfile::kOrientationLandscapeRight);
    },
    ScreenRegistry::Desktop);

const ScreenRegistry::SampleRegistration kStepPadLandscapeSample(
    QStringLiteral("OnboardingStepPadLandscape2732"),
    [](toolkit::Window& window) {
        showStepPageOn<SecondStepOnboarding>(window, DeviceProfile::Idiom::Pad, 2732,
                                             DeviceProfile::kOrientationLandscapeRight);
    },
    ScreenRegistry::Desktop);

const ScreenRegistry::SampleRegistration kStepPadHalfSample(
    QStringLiteral("OnboardingStepPadHalf2732"),
    [](toolkit::Window& window) {
        const double half =
            DeviceProfile::device(DeviceProfile::Idiom::Pad, 2732, DeviceProfile::kOrientationLandscapeRight)
                ->screenSize.width() /
            2;
        showStepPageOn<ThirdStepOnboarding>(window, DeviceProfile::Idiom::Pad, 2732,
                                            DeviceProfile::kOrientationLandscapeRight, half);
    },
    ScreenRegistry::Desktop);

} // namespace

} // namespace onboarding

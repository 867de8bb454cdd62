// The three onboarding pages for the screenshot harness: each on its own at the harness's
// phone and desktop, and pages on devices of their own (a phone upright and on its side,
// the large tablet on its side at full width and in half of the screen), each in a window
// of that device's size whose picture the harness's window shows.
#include <QPainter>
#include <algorithm>
#include <memory>
#include <optional>

#include "GUI/Onboarding/FirstStepOnboarding.h"
#include "GUI/Onboarding/SecondStepOnboarding.h"
#include "GUI/Onboarding/ThirdStepOnboarding.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

using toolkit::DeviceProfile;
using toolkit::ScreenRegistry;

template <typename Page> void showStepPage(toolkit::Window& window) {
    window.setRootViewController(new Page);
}

// A page on a device of its own: the device is set, and the page is shown in a window of
// the device's screen (or `width` of it, a tablet's window in split view). The harness's
// window shows that window's picture, scaled to fit, on a grey ground.
class DeviceFrame : public toolkit::ViewController {
public:
    DeviceFrame(toolkit::ViewController* page, const QSize& size)
        : device_(std::make_unique<toolkit::Window>()) {
        setObjectName(QStringLiteral("OnboardingStepDeviceFrame"));
        device_->resize(size);
        device_->setRootViewController(page);
        device_->show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), toolkit::Palette::mediumGrey().toQColor());
        toolkit::layoutIfNeeded(device_.get());
        const QImage shot = device_->grab().toImage();
        if (shot.isNull()) return;
        const QSizeF own = QSizeF(shot.size()) / shot.devicePixelRatio();
        const double margin = 16;
        const double factor =
            std::min({1.0, (width() - 2 * margin) / own.width(), (height() - 2 * margin) / own.height()});
        const QSizeF drawn = own * factor;
        const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, shot);
    }

private:
    std::unique_ptr<toolkit::Window> device_;
};

template <typename Page>
void showStepPageOn(toolkit::Window& window, DeviceProfile::Idiom idiom, int nativeHeight, int orientation,
                    std::optional<double> width = std::nullopt) {
    const std::optional<DeviceProfile::Values> device =
        DeviceProfile::device(idiom, nativeHeight, orientation);
    if (!device) return;
    DeviceProfile::current().set(*device);
    const QSizeF screen = device->screenSize;
    window.setRootViewController(
        new DeviceFrame(new Page, QSizeF(width.value_or(screen.width()), screen.height()).toSize()));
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

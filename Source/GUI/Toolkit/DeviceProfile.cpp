/*
 * Decides which screen the interface is laid out for and keeps the platform facade informed of it.
 * The constructor starts from the desktop's values and replaces them with a simulated device's
 * when the environment names one; parse() reads that text and device() fills the values from a
 * fixed table. set() replaces the values later, passes them on and signals. One profile, made at
 * first use by current(), is shared through a guarded pointer.
 */
#include "GUI/Toolkit/DeviceProfile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <array>

#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {

// Known devices: native height (the long side in pixels), the screen in points upright,
// the ratio, and the safe-area insets and keyboard heights upright and on the side.
struct Device {
    DeviceProfile::Idiom idiom;
    int nativeHeight;
    double width, height, scale;
    QMarginsF insetsPortrait, insetsLandscape; // left, top, right, bottom
    double keyboardPortrait, keyboardLandscape;
};

// Margins are in the order left, top, right, bottom, so this is 20 points at the top. On the side,
// the notch and island insets move to the left and right edges.
const QMarginsF kStatusBar(0, 20, 0, 0);
const QMarginsF kNone(0, 0, 0, 0);
const QMarginsF kNotchPortrait(0, 47, 0, 34);
const QMarginsF kNotchLandscape(47, 0, 47, 21);
const QMarginsF kIslandPortrait(0, 59, 0, 34);
const QMarginsF kIslandLandscape(59, 0, 59, 21);
const QMarginsF kRoundPad(0, 24, 0, 20);
constexpr auto kPhone = DeviceProfile::Idiom::Phone;
constexpr auto kPad = DeviceProfile::Idiom::Pad;

// In each row the native height is the upright height times the ratio (667 × 2 = 1334), and no
// idiom and native height occur together twice, so the look-up has one answer. The 18 must match
// the rows: with fewer, the rest would be zeroed entries that a height of 0 could match.
const std::array<Device, 18> kDevices = {{
    {kPhone, 1136, 320, 568, 2, kStatusBar, kNone, 216, 162},
    {kPhone, 1334, 375, 667, 2, kStatusBar, kNone, 216, 162},
    {kPhone, 2208, 414, 736, 3, kStatusBar, kNone, 226, 162},
    {kPhone, 1792, 414, 896, 2, kNotchPortrait, kNotchLandscape, 301, 209},
    {kPhone, 2436, 375, 812, 3, kNotchPortrait, kNotchLandscape, 291, 209},
    {kPhone, 2688, 414, 896, 3, kNotchPortrait, kNotchLandscape, 301, 209},
    {kPhone, 2532, 390, 844, 3, kNotchPortrait, kNotchLandscape, 291, 209},
    {kPhone, 2778, 428, 926, 3, kNotchPortrait, kNotchLandscape, 301, 209},
    {kPhone, 2556, 393, 852, 3, kIslandPortrait, kIslandLandscape, 291, 209},
    {kPhone, 2796, 430, 932, 3, kIslandPortrait, kIslandLandscape, 301, 209},
    {kPad, 1024, 768, 1024, 1, kStatusBar, kStatusBar, 264, 352},
    {kPad, 2048, 768, 1024, 2, kStatusBar, kStatusBar, 264, 352},
    {kPad, 2160, 810, 1080, 2, kStatusBar, kStatusBar, 264, 352},
    {kPad, 2224, 834, 1112, 2, kStatusBar, kStatusBar, 264, 352},
    {kPad, 2266, 744, 1133, 2, kRoundPad, kRoundPad, 264, 352},
    {kPad, 2360, 820, 1180, 2, kRoundPad, kRoundPad, 264, 352},
    {kPad, 2388, 834, 1194, 2, kRoundPad, kRoundPad, 264, 352},
    {kPad, 2732, 1024, 1366, 2, kStatusBar, kStatusBar, 264, 352},
}};

// Unknown and upside-down both count as upright.
bool isLandscapeOrientation(int orientation) {
    return orientation == DeviceProfile::kOrientationLandscapeLeft ||
           orientation == DeviceProfile::kOrientationLandscapeRight;
}

// The guarded pointer turns null when the profile is destroyed with its parent, so current() never
// follows a dangling one and makes a new profile instead.
QPointer<DeviceProfile>& currentProfile() {
    static QPointer<DeviceProfile> profile;
    return profile;
}

} // namespace

// The ratio and the keyboard height are compared exactly, while Qt compares the size and the
// margins with a small tolerance.
bool DeviceProfile::Values::operator==(const Values& o) const {
    return idiom == o.idiom && nativeHeight == o.nativeHeight && scale == o.scale &&
           screenSize == o.screenSize && safeAreaInsets == o.safeAreaInsets &&
           keyboardHeight == o.keyboardHeight && orientation == o.orientation;
}

DeviceProfile::DeviceProfile(QObject* parent) : QObject(parent) {
    // Set before the variable is read, so a text that names no known device leaves the desktop in
    // place.
    values_ = desktop();
    const QString requested = qEnvironmentVariable(kEnvironmentVariable);
    if (!requested.isEmpty()) {
        if (std::optional<Values> simulated = parse(requested))
            values_ = *simulated;
        else
            VMR_LOG_WARNING("%s=%s names no known device; the desktop is used", kEnvironmentVariable,
                            qPrintable(requested));
    }
    // No changed() here, as nobody can be connected yet. A facade created after this point is not
    // told until set() is called.
    informFacade();
}

DeviceProfile& DeviceProfile::current() {
    QPointer<DeviceProfile>& profile = currentProfile();
    if (!profile) profile = new DeviceProfile(QCoreApplication::instance());
    return *profile;
}

bool DeviceProfile::isLandscape(const QWidget* window) const {
    // A known orientation decides alone, whatever the window's shape. Without one the window is
    // measured, then the screen; a square counts as upright.
    if (values_.orientation != kOrientationUnknown) return isLandscapeOrientation(values_.orientation);
    if (window) return window->width() > window->height();
    return values_.screenSize.width() > values_.screenSize.height();
}

// The order matters: slots of changed() find both the new values here and the new size already
// given to the facade.
void DeviceProfile::set(const Values& values) {
    values_ = values;
    informFacade();
    emit changed();
}

void DeviceProfile::informFacade() const {
    auto* facade =
        dynamic_cast<platform::PlatformSpecificationsLinux*>(platform::PlatformSpecifications::getInstance());
    // Null when there is no facade or it is of another kind; the profile then works without it.
    if (!facade) return;
    // The engine's pixels: points × ratio, truncated.
    facade->setScreen(static_cast<int32_t>(values_.screenSize.width() * values_.scale),
                      static_cast<int32_t>(values_.screenSize.height() * values_.scale), values_.scale);
}

// Looks up idiom and native height together, then picks the upright or the sideways half of the
// row. Phone 1334 on the side is 667 × 375 points, without insets, with a keyboard of 162.
std::optional<DeviceProfile::Values> DeviceProfile::device(Idiom idiom, int nativeHeight, int orientation) {
    for (const Device& d : kDevices) {
        if (d.idiom != idiom || d.nativeHeight != nativeHeight) continue;
        const bool landscape = isLandscapeOrientation(orientation);
        Values values;
        values.idiom = idiom;
        values.nativeHeight = nativeHeight;
        values.scale = d.scale;
        values.screenSize = landscape ? QSizeF(d.height, d.width) : QSizeF(d.width, d.height);
        values.safeAreaInsets = landscape ? d.insetsLandscape : d.insetsPortrait;
        values.keyboardHeight = landscape ? d.keyboardLandscape : d.keyboardPortrait;
        // A simulated device needs an orientation, since with none isLandscape() would go by the
        // window's shape.
        values.orientation = orientation == kOrientationUnknown ? kOrientationPortrait : orientation;
        return values;
    }
    return std::nullopt;
}

// Case and outer spaces do not matter: " Pad:2732:Landscape " is accepted. An empty text splits
// into one part and is refused by the count below.
std::optional<DeviceProfile::Values> DeviceProfile::parse(const QString& text) {
    const QStringList parts = text.trimmed().toLower().split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    Idiom idiom;
    if (parts[0] == QLatin1String("phone"))
        idiom = Idiom::Phone;
    else if (parts[0] == QLatin1String("pad"))
        idiom = Idiom::Pad;
    else
        return std::nullopt;
    bool ok = false;
    const int nativeHeight = parts[1].toInt(&ok);
    if (!ok) return std::nullopt;
    // Also stands when the third part is "portrait" or missing; "landscape" does not tell the
    // side, and the right one is used.
    int orientation = kOrientationPortrait;
    if (parts.size() == 3) {
        if (parts[2] == QLatin1String("landscape"))
            orientation = kOrientationLandscapeRight;
        else if (parts[2] != QLatin1String("portrait"))
            return std::nullopt;
    }
    return device(idiom, nativeHeight, orientation);
}

DeviceProfile::Values DeviceProfile::desktop() {
    Values values;
    values.idiom = Idiom::Pad;
    // A fixed height, whatever the real screen has; the size and ratio below are the real ones.
    values.nativeHeight = kDesktopNativeHeight;
    values.screenSize = QSizeF(1920, 1080);
    // The cast fails without an application or with one that has no user interface; the size above
    // and the ratio of 1 then remain.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = gui->primaryScreen()) {
            values.screenSize = screen->geometry().size();
            values.scale = screen->devicePixelRatio();
        }
    return values;
}

} // namespace toolkit

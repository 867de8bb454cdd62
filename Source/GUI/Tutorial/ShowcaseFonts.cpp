/*
 * Supplies the fonts for a showcase's two texts in sizes that suit the device: semibold for the
 * primary text, regular for the secondary. The two general getters ask for the device class on
 * each call and pass on to the getter for that class. Each of those builds its font on first use
 * and returns the same object from then on, so callers may keep the reference.
 */
#include "GUI/Tutorial/ShowcaseFonts.h"

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"

namespace tutorial {

namespace showcase_fonts {

// Compared for equality, so a phone of any other native height, smaller ones included, counts as
// an ordinary phone.
constexpr int kCompactPhoneNativeHeight = 1136;

enum class DeviceClass { Pad, Phone, CompactPhone };

// The idiom is tested first, so a pad stays a pad whatever its height. Every other idiom is sorted
// by height alone.
DeviceClass currentDeviceClass() {
    const toolkit::DeviceProfile& device = toolkit::DeviceProfile::current();
    if (device.idiom() == toolkit::DeviceProfile::Idiom::Pad) return DeviceClass::Pad;
    return device.nativeHeight() == kCompactPhoneNativeHeight ? DeviceClass::CompactPhone
                                                              : DeviceClass::Phone;
}

// Each call allocates a new font, so call it only to initialise a static.
const QFont& title(double points) {
    // Leaked on purpose: fonts outlive every showcase, and a QFont must not be destroyed
    // after the application object at exit.
    return *new QFont(toolkit::Fonts::system(points, toolkit::Fonts::Weight::Semibold));
}

// Leaked for the same reason as title(), and likewise meant for one call per static.
const QFont& text(double points) {
    return *new QFont(toolkit::Fonts::system(points));
}

} // namespace showcase_fonts

const QFont& showcasePrimaryFontPad() {
    // The static binds to the leaked font once; later calls allocate nothing.
    static const QFont& font = showcase_fonts::title(24);
    return font;
}

const QFont& showcasePrimaryFontPhone() {
    static const QFont& font = showcase_fonts::title(18);
    return font;
}

const QFont& showcasePrimaryFontCompactPhone() {
    static const QFont& font = showcase_fonts::title(15);
    return font;
}

const QFont& showcaseSecondaryFontPad() {
    static const QFont& font = showcase_fonts::text(20);
    return font;
}

const QFont& showcaseSecondaryFontPhone() {
    static const QFont& font = showcase_fonts::text(16);
    return font;
}

const QFont& showcaseSecondaryFontCompactPhone() {
    static const QFont& font = showcase_fonts::text(13);
    return font;
}

const QFont& showcasePrimaryFont() {
    switch (showcase_fonts::currentDeviceClass()) {
    case showcase_fonts::DeviceClass::Pad:
        return showcasePrimaryFontPad();
    case showcase_fonts::DeviceClass::CompactPhone:
        return showcasePrimaryFontCompactPhone();
    // Leaves the switch for the phone font below, which also serves as the function's final
    // return.
    case showcase_fonts::DeviceClass::Phone:
        break;
    }
    return showcasePrimaryFontPhone();
}

const QFont& showcaseSecondaryFont() {
    switch (showcase_fonts::currentDeviceClass()) {
    case showcase_fonts::DeviceClass::Pad:
        return showcaseSecondaryFontPad();
    case showcase_fonts::DeviceClass::CompactPhone:
        return showcaseSecondaryFontCompactPhone();
    case showcase_fonts::DeviceClass::Phone:
        break;
    }
    return showcaseSecondaryFontPhone();
}

} // namespace tutorial

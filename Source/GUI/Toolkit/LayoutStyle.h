#pragma once
// How much of the screen the application's window fills, for screens that lay out
// differently on a phone, a full tablet screen and a window sharing the screen: the
// phone (whatever its orientation), the whole screen, about half of its width (45 to 55
// per cent), more, or less.
//
// On the desktop the screen is the available geometry of the window's screen (what a
// maximised window gets) and the window is the frame of the application's window
// (decorations included, so a maximised window fills the screen). Computed at each call,
// so a resize is seen at once. Main thread.

#include <QSizeF>

#include "GUI/Toolkit/DeviceProfile.h"

namespace toolkit {

struct LayoutStyle {
    enum class Style {
        iPhoneFullScreen,
        iPadFullscreen,
        iPadHalfScreen,
        iPadTwoThirdScreeen,
        iPadOneThirdScreen
    };
    using enum Style;

    // For the current device profile and the application's window (the key window, else
    // the first visible top-level window). Without a window, the window is taken to fill
    // the screen.
    static Style current();
    // The rule: a phone is iPhoneFullScreen; otherwise a window of the screen's size is
    // iPadFullscreen, else p = 100 × window width / screen width classifies it.
    static Style forWindow(DeviceProfile::Idiom idiom, const QSizeF& screen, const QSizeF& window);

    // Whether the current style leaves room for the larger layouts (the full screen, half
    // of it).
    static bool isLargeLayout();
    static bool isLarge(Style style) { return style == iPadFullscreen || style == iPadHalfScreen; }
};

} // namespace toolkit

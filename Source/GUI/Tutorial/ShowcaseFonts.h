#pragma once
// The fonts of the projects menu's spotlight hints: a semibold title font and a regular
// text font for each of three kinds of device. Pad: the device's idiom is pad. Compact
// phone: any other device whose screen is exactly 1136 native pixels high. Phone: every
// other device. Each font is made at its first use and the same object is handed out
// from then on, for the life of the process. Needs the application object. Main thread.

#include <QFont>

namespace tutorial {

// Title fonts: 24, 18 and 15 points.
const QFont& showcasePrimaryFontPad();
const QFont& showcasePrimaryFontPhone();
const QFont& showcasePrimaryFontCompactPhone();
// Text fonts: 20, 16 and 13 points.
const QFont& showcaseSecondaryFontPad();
const QFont& showcaseSecondaryFontPhone();
const QFont& showcaseSecondaryFontCompactPhone();

// The title and text fonts of the current device, decided now: the idiom first, then the
// screen's native height.
const QFont& showcasePrimaryFont();
const QFont& showcaseSecondaryFont();

} // namespace tutorial

#pragma once
// What a spotlight showcase and its instruction view show when nobody says otherwise: one
// set of constants for both, so the two never disagree. The texts are placeholders a
// showcase always replaces, not user texts.

#include <QColor>

namespace onboarding {

struct ShowcaseDefaults {
    static constexpr const char* kPrimaryText = "Awesome action";
    static constexpr const char* kSecondaryText = "Tap here to do some awesome thing";
    static constexpr double kPrimaryTextSize = 20;
    static constexpr double kSecondaryTextSize = 15;
    static constexpr double kSecondaryTextAlpha = 0.87;

    static QColor primaryTextColor() { return QColor(Qt::white); }
    static QColor secondaryTextColor() {
        QColor color(Qt::white);
        color.setAlphaF(static_cast<float>(kSecondaryTextAlpha));
        return color;
    }
};

} // namespace onboarding

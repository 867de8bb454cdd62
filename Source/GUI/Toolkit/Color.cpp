#include "GUI/Toolkit/Color.h"

#include <QColor>
#include <QColorSpace>
#include <QColorTransform>
#include <algorithm>

namespace toolkit {

Color Color::fromRgb8(int red, int green, int blue, double alpha, Space space) {
    return Color(red / 255.0, green / 255.0, blue / 255.0, alpha, space);
}

QColor Color::toQColor() const {
    auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    const QColor color = QColor::fromRgbF(unit(red_), unit(green_), unit(blue_), unit(alpha_));
    if (space_ == Space::SRGB) return color;
    static const QColorTransform toSrgb =
        QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
    const QColor mapped = toSrgb.map(color).toRgb();
    return QColor::fromRgbF(unit(mapped.redF()), unit(mapped.greenF()), unit(mapped.blueF()), unit(alpha_));
}

} // namespace toolkit

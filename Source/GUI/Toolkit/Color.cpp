#include "GUI/Toolkit/Color.h"

#include <QColor>
#include <QColorSpace>
#include <QColorTransform>
#include <QString>
#include <algorithm>
#include <map>
#include <tuple>

namespace toolkit {

namespace {

float unit(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

// The sRGB colour of opaque P3 components. A colour transform per paint would cost more
// than the paint, so each colour is converted once per thread; the cache is bounded for
// the rare caller that converts many colours.
QColor srgbOfP3(double red, double green, double blue) {
    using Key = std::tuple<double, double, double>;
    constexpr size_t kMaxCached = 256;
    thread_local std::map<Key, QColor> converted;
    const Key key(red, green, blue);
    if (auto it = converted.find(key); it != converted.end()) return it->second;
    static const QColorTransform toSrgb =
        QColorSpace(QColorSpace::DisplayP3).transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
    const QColor mapped = toSrgb.map(QColor::fromRgbF(unit(red), unit(green), unit(blue))).toRgb();
    const QColor srgb = QColor::fromRgbF(unit(mapped.redF()), unit(mapped.greenF()), unit(mapped.blueF()));
    if (converted.size() >= kMaxCached) converted.clear();
    converted.emplace(key, srgb);
    return srgb;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// The hexadecimal number at the start of `text` (after an optional "0x" before a digit),
// up to its first other character; 0 when there is none. More than 32 bits saturate.
quint32 leadingHex(const QString& text) {
    qsizetype at = 0;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0)
        at = 2;
    quint64 value = 0;
    for (int digit = 0; at < text.size() && (digit = hexDigit(text[at])) >= 0; ++at)
        value = std::min<quint64>(value * 16 + static_cast<quint64>(digit), 0xFFFFFFFFu);
    return static_cast<quint32>(value);
}

} // namespace

Color Color::fromRgb8(int red, int green, int blue, double alpha, Space space) {
    return Color(red / 255.0, green / 255.0, blue / 255.0, alpha, space);
}

Color Color::fromHexString(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && !text[start].isLetterOrNumber()) ++start;
    while (end > start && !text[end - 1].isLetterOrNumber()) --end;
    const QString trimmed = text.mid(start, end - start);
    const quint32 n = leadingHex(trimmed);
    quint32 alpha = 255, red = 0, green = 0, blue = 0;
    switch (trimmed.size()) {
    case 3:
        red = (n >> 8) * 17;
        green = ((n >> 4) & 0xF) * 17;
        blue = (n & 0xF) * 17;
        break;
    case 6:
        red = n >> 16;
        green = (n >> 8) & 0xFF;
        blue = n & 0xFF;
        break;
    case 8:
        alpha = n >> 24;
        red = (n >> 16) & 0xFF;
        green = (n >> 8) & 0xFF;
        blue = n & 0xFF;
        break;
    default:
        return StandardColors::clear;
    }
    return Color(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}

QColor Color::toQColor() const {
    if (space_ == Space::SRGB) return QColor::fromRgbF(unit(red_), unit(green_), unit(blue_), unit(alpha_));
    QColor color = srgbOfP3(red_, green_, blue_);
    color.setAlphaF(unit(alpha_));
    return color;
}

} // namespace toolkit

#pragma once
// A colour as the screens specify it: red, green, blue and alpha (0..1) in a colour
// space, sRGB or Display P3. Two colours are equal only in the same space with the same
// components: a P3 colour never equals the sRGB colour of the same numbers, although
// they may look alike. toQColor() converts to what Qt paints with (sRGB). A value type.

#include <QtGlobal>

class QColor;
class QString;

namespace toolkit {

class Color {
public:
    enum class Space { SRGB, DisplayP3 };

    constexpr Color() = default; // transparent black in sRGB
    constexpr Color(double red, double green, double blue, double alpha = 1.0, Space space = Space::SRGB)
        : red_(red), green_(green), blue_(blue), alpha_(alpha), space_(space) {}
    // 8-bit components, each divided by 255.
    static Color fromRgb8(int red, int green, int blue, double alpha = 1.0, Space space = Space::SRGB);
    // From "#RGB", "#RRGGBB" or "#AARRGGBB" (sRGB): what is not a letter or a digit is
    // trimmed from both ends, then a hexadecimal number (an optional "0x" first) is read
    // up to the first other character; no digit reads as 0. The trimmed text's length
    // chooses the form; any other length gives the clear colour. Never fails.
    static Color fromHexString(const QString& text);

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }
    Space space() const { return space_; }

    bool operator==(const Color& other) const {
        return space_ == other.space_ && red_ == other.red_ && green_ == other.green_ &&
               blue_ == other.blue_ && alpha_ == other.alpha_;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }

    // In sRGB; a P3 colour outside the sRGB gamut is clipped to it. Each P3 colour is
    // converted once and kept: the palette's few are painted over and over.
    QColor toQColor() const;

private:
    double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
    Space space_ = Space::SRGB;
};

// The platform's standard colours, in sRGB.
struct StandardColors {
    static constexpr Color clear{0, 0, 0, 0};
    static constexpr Color black{0, 0, 0};
    static constexpr Color darkGray{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0};
    static constexpr Color lightGray{2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0};
    static constexpr Color white{1, 1, 1};
    static constexpr Color gray{0.5, 0.5, 0.5};
    static constexpr Color red{1, 0, 0};
    static constexpr Color green{0, 1, 0};
    static constexpr Color blue{0, 0, 1};
    static constexpr Color cyan{0, 1, 1};
    static constexpr Color yellow{1, 1, 0};
    static constexpr Color magenta{1, 0, 1};
    static constexpr Color orange{1, 0.5, 0};
    static constexpr Color purple{0.5, 0, 0.5};
    static constexpr Color brown{0.6, 0.4, 0.2};
};

} // namespace toolkit

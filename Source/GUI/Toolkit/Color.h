#pragma once
// A colour as the screens specify it: red, green, blue and alpha (0..1) in a colour
// space, sRGB or Display P3. Two colours are equal only in the same space with the same
// components: a P3 colour never equals the sRGB colour of the same numbers, although
// they may look alike. toQColor() converts to what Qt paints with (sRGB). A value type.

#include <QtGlobal>

class QColor;

namespace toolkit {

class Color {
public:
    enum class Space { SRGB, DisplayP3 };

    Color() = default; // transparent black in sRGB
    Color(double red, double green, double blue, double alpha = 1.0, Space space = Space::SRGB)
        : red_(red), green_(green), blue_(blue), alpha_(alpha), space_(space) {}
    // 8-bit components, each divided by 255.
    static Color fromRgb8(int red, int green, int blue, double alpha = 1.0, Space space = Space::SRGB);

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

    // In sRGB; a P3 colour outside the sRGB gamut is clipped to it.
    QColor toQColor() const;

private:
    double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
    Space space_ = Space::SRGB;
};

} // namespace toolkit

#pragma once
// A screen or render-target rectangle: origin x, y and size width, height (pixels when
// of int). A plain value type.

namespace math {

template <typename T> struct Rect {
    T x{};
    T y{};
    T width{};
    T height{};

    constexpr bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

} // namespace math

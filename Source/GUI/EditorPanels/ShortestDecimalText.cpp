/*
 * Formats a float with std::to_chars, choosing plain or exponent form by magnitude, then adds the
 * fraction a plain whole number lacks.
 */
#include "GUI/EditorPanels/ShortestDecimalText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace editorpanels {

namespace {

constexpr float kSmallestPlain = 1e-4f;
constexpr float kLargestPlain = 16777216.0f; // 2^24: beyond it, not every integer is a float

} // namespace

QString shortestDecimalText(float value) {
    std::array<char, 64> buffer{};
    const float magnitude = std::fabs(value);
    // Zero needs its own test, being below kSmallestPlain.
    const bool plain = !std::isfinite(value) || magnitude == 0.0f ||
                       (magnitude >= kSmallestPlain && magnitude < kLargestPlain);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // 16 comes out as "16" and becomes "16.0"; infinities and NaN have no point either but must
    // stay as they are.
    if (plain && std::isfinite(value) && !out.contains(QLatin1Char('.'))) out += QStringLiteral(".0");
    return out;
}

} // namespace editorpanels

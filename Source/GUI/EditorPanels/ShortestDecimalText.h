#pragma once
// A 32-bit float as the labels show it: the fewest decimal digits that read back as the
// same float, always with a fractional part ("1.0", "0.05", "100.0"). Values from 1e-4
// up to 2^24 (and zero) are written plainly; smaller and larger ones with an exponent
// ("1e-05", "1.6777216e+07"), where a plain form would be a long run of zeros.

#include <QString>

namespace editorpanels {

QString shortestDecimalText(float value);

} // namespace editorpanels

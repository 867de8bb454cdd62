#pragma once
// Numbers in text read and written as C's atoi, atof and printf("%f") do in the C locale,
// whatever locale the process runs under: files we exchange always write "0.5", while a
// user's locale may make the C functions expect or write "0,5".
//
// Stateless; any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace utilities {

// As atoi: leading blanks skipped, an optional sign, decimal digits up to the first other
// character; 0 when there are none or when the value does not fit.
int32_t readIntLikeAtoi(std::string_view text);
// As atof in the C locale: leading blanks skipped, an optional sign, a decimal number
// ("inf" and "nan" too) up to the first character that does not belong; 0 when there is
// none. Values beyond the range of a double give an infinity, as atof does.
double readDoubleLikeAtof(std::string_view text);
// Truncated toward zero, saturated at the limits of the type; 0 for a NaN. A plain cast is
// undefined for such values, which a damaged file can hold.
int32_t truncateToInt32(double value);
// As printf("%f") in the C locale: six decimals, a dot.
std::string formatFixed6(double value);

} // namespace utilities

#pragma once
// How the HTTP client describes its three common failures (no connection, timed out,
// server unreachable) in sixteen interface languages. The failure handling recognises
// these texts, whatever the language, and the request layer words its own failures with
// the row of the interface language. A failure text is kTransportFailurePrefix followed
// by one of a row's texts. Constant data; any thread.

#include <array>
#include <string_view>

namespace community {

inline constexpr std::string_view kTransportFailurePrefix = "URLSessionTask failed with error: ";

struct TransportFailureTexts {
    std::string_view languageCode; // "en", "fr", ..., "zh-Hans", "zh-Hant"
    std::string_view noConnection;
    std::string_view timedOut;
    std::string_view cannotConnect;
};

// The sixteen rows, in the order in which the failure handling tries them.
const std::array<TransportFailureTexts, 16>& transportFailureTexts();

// The row of a language code: the exact code, else its language part ("fr-CA" gives
// "fr"), compared without regard to ASCII case; English for any other code.
const TransportFailureTexts& transportFailureTextsFor(std::string_view languageCode);

} // namespace community

#include "Utilities/SearchFold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "Platform/Logger.h"

// ICU serves the decomposition and the case folding (Unicode data we do not keep
// ourselves). The device locale is deliberately not consulted; see the header.

namespace utilities {

namespace {

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Plain ASCII is its own compatibility decomposition and holds no marks, so its fold is
// the lowering of A-Z. Most catalogue ids and many titles take this path.
std::string foldAscii(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

const icu::Normalizer2* compatibilityDecomposition() {
    static const icu::Normalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKDInstance(status);
        if (U_FAILURE(status)) {
            VMR_LOG_ERROR("foldForSearch: no compatibility decomposition (%s), only ASCII letters fold",
                          u_errorName(status));
            return static_cast<const icu::Normalizer2*>(nullptr);
        }
        return normalizer;
    }();
    return instance;
}

} // namespace

std::string foldForSearch(std::string_view text) {
    if (isAscii(text)) return foldAscii(text);
    const icu::Normalizer2* nfkd = compatibilityDecomposition();
    if (!nfkd) return foldAscii(text);

    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString decomposed = nfkd->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
        status);
    decomposed.foldCase(U_FOLD_CASE_DEFAULT);
    // Full case folding may yield composed letters again ("İ" gives "i" + U+0307 only
    // after decomposition), so decompose once more before the marks go.
    const icu::UnicodeString folded = nfkd->normalize(decomposed, status);
    if (U_FAILURE(status)) {
        VMR_LOG_ERROR("foldForSearch: ICU failed (%s), only ASCII letters fold", u_errorName(status));
        return foldAscii(text);
    }

    icu::UnicodeString withoutMarks;
    for (int32_t i = 0; i < folded.length();) {
        const UChar32 c = folded.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) withoutMarks.append(c);
        i += U16_LENGTH(c);
    }
    std::string result;
    withoutMarks.toUTF8String(result);
    return result;
}

} // namespace utilities

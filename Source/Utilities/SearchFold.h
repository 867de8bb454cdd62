#pragma once
// The one fold that the catalogue applies to its search texts (titles, tag names,
// material ids) and to what the user types, so that a search is blind to case,
// accents and character width: "ÉTAGÈRE", "etagere" and "ｅｔａｇｅｒｅ" fold alike.
// Stateless; safe on any thread.
//
// The fold does not depend on the locale: every run folds a text the same way, so
// folded texts kept from loading and queries folded later always agree. Only Turkish
// readers notice: "I" folds to "i" and "İ" to "i", as in every other language.

#include <string>
#include <string_view>

namespace utilities {

// The UTF-8 text decomposed for compatibility (NFKD, which also maps full- and
// half-width forms to their plain forms), case-folded by the Unicode default full case
// folding ("ß" becomes "ss"), decomposed again, and stripped of its combining marks
// (general category Mn: accents, cedillas, the Japanese voicing marks). The result is
// UTF-8 in decomposed form; Hangul syllables come out as their jamo. Bytes that are not
// UTF-8 become U+FFFD. Only byte comparisons between folded texts are meaningful.
std::string foldForSearch(std::string_view text);

} // namespace utilities

// The search fold: case, accents and character width folded alike in every run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utilities/SearchFold.h"

namespace {

using utilities::foldForSearch;

TEST(foldForSearch, FoldsCaseAccentsAndWidth) {
    struct Case {
        const char* what;
        std::string text;
        std::string folded;
    };
    const std::vector<Case> cases = {
        {"ASCII", "Chaise Haute 2", "chaise haute 2"},
        {"empty", "", ""},
        {"accents", "Étagère", "etagere"},
        {"accented capitals", "ÉRABLE", "erable"},
        {"cedilla and tilde", "Façade Ñandú", "facade nandu"},
        {"already decomposed", "E\xCC\x81tage\xCC\x80re", "etagere"},
        {"sharp s folds to ss", "Straße", "strasse"},
        {"full-width letters and digits", "ＳＯＦＡ１２", "sofa12"},
        {"ligature", "ﬁnition", "finition"},
        {"circled digit", "①", "1"},
        {"Greek final sigma", "ΣΟΦΑΣ", "σοφασ"},
        {"half-width katakana with its voicing mark", "ｶﾞﾗｽ", "カラス"},
        {"voicing mark of full-width katakana", "ガラス", "カラス"},
        // Not decomposable: kept, only lowered.
        {"ligature letters", "Œuvre", "œuvre"},
        {"stroked letters", "Łóżko", "łozko"},
        // Locale-independent: the Turkish dotless i stays, the dotted capital loses its dot.
        {"Turkish dotted capital", "İstanbul", "istanbul"},
        {"Turkish dotless small", "ılık", "ılık"},
        {"Turkish capital I", "ILIK", "ilik"},
        {"CJK", "沙发", "沙发"},
        {"invalid UTF-8 becomes U+FFFD", "a\xC3z", "a\xEF\xBF\xBDz"},
        {"NUL kept", std::string("a\0B", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(foldForSearch(c.text), c.folded) << c.what;
}

TEST(foldForSearch, QueriesAndTextsFoldAlike) {
    // What a search relies on: a folded query is a byte substring of the folded text.
    const std::string title = foldForSearch("Grande Étagère murale");
    for (const char* query : {"éta", "ETA", "Étagère M", "ｅｔａｇｅｒｅ", "GRANDE"})
        EXPECT_NE(title.find(foldForSearch(query)), std::string::npos) << query;
    // Folding twice changes nothing more.
    for (const char* text : {"Étagère", "ｶﾞﾗｽ", "Straße", "İ"})
        EXPECT_EQ(foldForSearch(foldForSearch(text)), foldForSearch(text)) << text;
}

} // namespace

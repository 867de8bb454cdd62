// The localisation: choosing the language column, looking keys up, the typographic
// fix-ups, the unit texts and the reading of typed lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Core/SettingsSource.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

// NaN stands for "not a length" in the expected values below. It compares unequal to itself, so
// such results are checked with std::isnan and not with an equality.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The non-breaking space U+00A0 as its two UTF-8 bytes. It is kept apart from the literals because
// it would look like a plain blank in them.
const std::string kNbsp = "\xC2\xA0";

// Loads `table` as the localisation table of a temporary folder.
class LoadedTable {
public:
    // Both members are built before this body runs, so the folder is there when the table is
    // written, and the file must be written before load reads it.
    LoadedTable(const std::string& table, const std::string& language) {
        velmora_test::writeFile(folder_ / "localization.csv", table);
        localization.load(folder_.path(), language);
    }

    core::Localization localization;

private:
    velmora_test::TempFolder folder_;
};

// Each row is there for one case: a blank line that gives no key, a row with two empty texts, a
// row that ends before the French column, quoted texts holding the separator and a line break, and
// a second HELLO that must not replace the first.
const char* const kTable = "key;en;fr\n"
                           "HELLO;Hello;Bonjour\n"
                           "\n"
                           "EMPTY;;\n"
                           "ONLY_EN;Only English;\n"
                           "SHORT;Short row\n"
                           "QUOTED;\"One; two\nthree\";\"Un; deux\ntrois\"\n"
                           "HELLO;Second hello;Second bonjour\n"
                           "ASK;Really ?;Vraiment ?\n";

TEST(Localization, LooksKeysUpInTheLanguageColumn) {
    struct Case {
        const char* language;
        const char* key;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"fr", "HELLO", "Bonjour"},
        {"en", "HELLO", "Hello"},
        // A language without a column reads English.
        {"de", "HELLO", "Hello"},
        {"fr", "QUOTED", "Un; deux\ntrois"},
        {"fr", "ASK", "Vraiment" + kNbsp + "?"},
        // Untranslated: no row, an empty text, a row without the column, another case.
        {"fr", "MISSING", "MISSING"},
        {"fr", "EMPTY", "EMPTY"},
        {"fr", "ONLY_EN", "ONLY_EN"},
        {"fr", "SHORT", "SHORT"},
        {"en", "SHORT", "Short row"},
        {"fr", "hello", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        // A fresh table for each case, since the language is chosen at load and not at lookup.
        LoadedTable table(kTable, c.language);
        EXPECT_EQ(table.localization.localize(c.key), c.expected);
    }
    LoadedTable table(kTable, "fr");
    // Keys come in file order without the header's "key". HELLO stands twice: lookups answer with
    // its first row, but the key list drops no duplicates. EMPTY is listed although it has no text
    // in either language.
    EXPECT_EQ(table.localization.getKeys(),
              (std::vector<std::string>{"HELLO", "EMPTY", "ONLY_EN", "SHORT", "QUOTED", "HELLO", "ASK"}));
}

// Columns count from 0 with the key column included, so "key;en;fr;fr" gives 2 for French, the
// first of the two. German has no column in "key;en;fr;en" and falls back to the last English one,
// 3. With neither the language nor English in the header the column is -1.
TEST(Localization, ChoosesTheFirstLanguageColumnElseTheLastEnglishOne) {
    struct Case {
        const char* header;
        const char* language;
        int32_t column;
    };
    const std::vector<Case> cases = {
        {"key;en;fr;fr", "fr", 2},
        {"key;en;fr;en", "de", 3},
        {"key;fr;es", "de", -1},
        {"key", "en", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Every text of row A is named after its own column, so the text found proves which column
        // was read. Row B has no text at all and must give its key whatever the column.
        LoadedTable table(std::string(c.header) + "\nA;a1;a2;a3\nB\n", c.language);
        EXPECT_EQ(table.localization.getColumn(), c.column);
        // Column 3 expects "a3"; column -1 expects the key "A" itself.
        const std::string expectedA = c.column < 0 ? "A" : "a" + std::to_string(c.column);
        EXPECT_EQ(table.localization.localize("A"), expectedA);
        EXPECT_EQ(table.localization.localize("B"), "B");
    }
}

TEST(Localization, ReplacesThePreviousTableAndFallsBackToTheResourceFolder) {
    velmora_test::IsolatedEnvironment isolated;
    // The data path leads the resource lookup into the isolated folder, so the fallback table is
    // the one written here.
    isolated.env.set("VELMORA_DATA_PATH", isolated.root / "Data");
    velmora_test::writeFile(isolated.root / "Data/localization.csv",
                            "key;en\nHELLO;Hello from the resources\n");
    velmora_test::writeFile(isolated.root / "mine/localization.csv",
                            "key;en\nHELLO;Hello from mine\nBYE;Bye\n");
    velmora_test::RecordingFacade facade;
    platform::ResourceLocator locator;
    platform::ScopedLogCapture capture;

    core::Localization localization;
    // Constructing a Localization is enough to make it the instance; nothing registers it by hand.
    EXPECT_EQ(core::Localization::getInstance(), &localization);
    localization.load(isolated.root / "mine", "en");
    EXPECT_EQ(localization.localize("HELLO"), "Hello from mine");
    // This folder holds no table, so load turns to the one in the resource folder.
    localization.load(isolated.root / "elsewhere", "en");
    EXPECT_EQ(localization.localize("HELLO"), "Hello from the resources");
    // BYE was only in the first table. Getting the key back shows that a load replaces the earlier
    // rows and does not merge with them.
    EXPECT_EQ(localization.localize("BYE"), "BYE");

    // No table anywhere: every key is itself, and nothing is said about it.
    std::filesystem::remove(isolated.root / "Data/localization.csv");
    // A load that finds no file still empties the table: HELLO had a text just before and now
    // gives its key.
    localization.load(isolated.root / "elsewhere", "en");
    EXPECT_EQ(localization.localize("HELLO"), "HELLO");
    EXPECT_EQ(localization.getColumn(), -1);
    EXPECT_TRUE(capture.at(platform::kLogError).empty());
    EXPECT_TRUE(capture.at(platform::kLogWarning).empty());
}

// Only the one blank right before the mark or before "3D" changes. "Done  !" keeps its first blank
// and loses the second, the blank after "?" in "Sure ? Yes !" stays plain, and a text without a
// blank is not given one.
TEST(Localization, MakesBlanksBeforePunctuationAnd3DNonBreaking) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Done !", "Done" + kNbsp + "!"},
        {"Sure ? Yes !", "Sure" + kNbsp + "? Yes" + kNbsp + "!"},
        {"a ; b", "a" + kNbsp + "; b"},
        {"Velmora 3D", "Velmora" + kNbsp + "3D"},
        {"View in 3D and 3D", "View in" + kNbsp + "3D and" + kNbsp + "3D"},
        {"Done  !", "Done " + kNbsp + "!"},
        {"No blank here!?;3D", "No blank here!?;3D"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(core::Localization::fixTypography(c.text), c.expected) << c.text;
}

TEST(Localization, WritesLengthsAndSizes) {
    core::Localization localization;
    // Imperial texts round to whole inches first and split into feet afterwards: 1.7 m is 66.93
    // inches, so 67, which is 5 feet and 7 inches. Splitting first could leave 12 inches over. A
    // part that is zero is left out, except that a zero length reads 0''. Negative zero shows no
    // sign, and NaN or infinity gives an empty text.
    struct Case {
        bool inMeters;
        float meters;
        const char* expected;
    };
    const std::vector<Case> lengths = {
        {false, 0.3048f, "1'"},
        // 11.81 inches round to 12, which makes a foot.
        {false, 0.3f, "1'"},
        {false, 1.7f, "5' 7''"},
        {false, 0.1f, "4''"},
        {false, 1.524f, "5'"},
        {false, 3.0f, "9' 10''"},
        {false, 0.0f, "0''"},
        {false, -0.0f, "0''"},
        {false, kNaN, ""},
        {false, kInfinity, ""},
        {true, kNaN, ""},
        {true, 2.5f, "2.50 m"},
        {true, 0.004f, "0.00 m"},
        {true, 12.345f, "12.35 m"},
    };
    for (const Case& c : lengths)
        EXPECT_EQ(localization.localizeDimensions(c.inMeters, c.meters), c.expected) << c.meters;

    struct SizeCase {
        bool inMeters;
        math::Vector3<float> size;
        const char* expected;
    };
    // One component that is not finite empties the whole text, wherever it stands: the three cases
    // put it in y, in z and in x.
    const std::vector<SizeCase> sizes = {
        {true, {1.2f, 0.6f, 0.75f}, "1.20 m x 0.60 m x 0.75 m"},
        {false, {0.3048f, 1.7f, 0.1f}, "1' x 5' 7'' x 4''"},
        {true, {1.2f, kNaN, 0.75f}, ""},
        {false, {1.2f, 0.6f, kNaN}, ""},
        {false, {kInfinity, 0.6f, 0.75f}, ""},
    };
    for (const SizeCase& c : sizes) EXPECT_EQ(localization.localizeSizes(c.size, c.inMeters), c.expected);
}

TEST(Localization, WritesAreasLiquidsAndPaintCoverage) {
    core::Localization localization;
    // Square metres in one square foot, 0.3048 squared. It lets the cases below be written in
    // square feet around the rounding point: 10.4 goes down to 10 and 10.6 up to 11.
    constexpr float kSquareFoot = 0.09290304f;
    struct Case {
        bool inMeters;
        float squareMeters;
        const char* expected;
    };
    // Metric areas keep one decimal, so 0.04 reads 0.0, while square feet have none. A slightly
    // negative area, -0.01 m² or about -0.11 square feet, rounds to zero and must not read "-0".
    const std::vector<Case> areas = {
        {true, 12.5f, "12.5 m²"},
        {true, 0.04f, "0.0 m²"},
        // 9.69 square feet: the nearest whole number, not the whole part.
        {false, 0.9f, "10 ft²"},
        {false, 10.95f * kSquareFoot, "11 ft²"},
        {false, 10.4f * kSquareFoot, "10 ft²"},
        {false, 10.6f * kSquareFoot, "11 ft²"},
        {false, 0.0f, "0 ft²"},
        {false, -0.01f, "0 ft²"},
        {false, kInfinity, ""},
    };
    for (const Case& c : areas)
        EXPECT_EQ(localization.localizeAreaSize(c.inMeters, c.squareMeters), c.expected) << c.squareMeters;

    // A US gallon is about 3.785 litres, so 4 litres are 1.057 gallons, written 1.06.
    EXPECT_EQ(localization.localizeLiquids(4.0f), "4.00 L / 1.06 US gal");
    EXPECT_EQ(localization.localizeLiquids(0.0f), "0.00 L / 0.00 US gal");
    // 10 m² is 107.64 square feet.
    EXPECT_EQ(localization.localizePaintPerformance(10.0f), "10.00 m² (108 ft²) / L (0.26 US gal)");
    EXPECT_EQ(localization.localizePaintPerformance(kInfinity), "");
}

// In feet and inches a lone number without a mark is feet: "6" is 6 * 0.3048 = 1.8288, while "6''"
// is 6 * 0.0254 = 0.1524. A second number is inches with or without its mark, so "5 7" is 1.524 +
// 0.1778 = 1.7018. Decimals are accepted in metres only, and 400 nines exceed the range of a float
// and count as no length.
TEST(Localization, ReadsTypedLengths) {
    core::Localization localization;
    struct Case {
        bool inMeters;
        std::string text;
        float expected; // NaN: not a length
    };
    const std::vector<Case> cases = {
        {true, "2,5", 2.5f},
        {true, "2.5", 2.5f},
        {true, " 2.5 m ", 2.5f},
        {true, "3m", 3.0f},
        {true, "0", 0.0f},
        {true, "\t12,25\tm\n", 12.25f},
        {true, "", kNaN},
        {true, "m", kNaN},
        {true, "2.", kNaN},
        {true, ",5", kNaN},
        {true, "2,5,1", kNaN},
        {true, "-1", kNaN},
        {true, "1e3", kNaN},
        {true, "2 mm", kNaN},
        {true, "2 M", kNaN},
        {true, std::string(400, '9'), kNaN},
        {false, "5' 7''", 1.7018f},
        {false, "5 7", 1.7018f},
        {false, "5'7\"", 1.7018f},
        {false, " 5 ' 7 '' ", 1.7018f},
        {false, "6", 1.8288f},
        {false, "6'", 1.8288f},
        {false, "6''", 0.1524f},
        {false, "6 \"", 0.1524f},
        {false, "12''", 0.3048f},
        {false, "55\"", 1.397f},
        {false, "10 11''", 3.3274f},
        {false, "0' 0''", 0.0f},
        {false, "", kNaN},
        {false, "   ", kNaN},
        {false, "''", kNaN},
        {false, "5'''", kNaN},
        {false, "5'' 7", kNaN},
        {false, "5 7'", kNaN},
        {false, "5 7 8", kNaN},
        {false, "5.5", kNaN},
        {false, "5' '", kNaN},
        {false, std::string(400, '9') + "'", kNaN},
    };
    for (const Case& c : cases) {
        const float result = localization.evaluateDimensions(c.text, c.inMeters);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(result)) << '"' << c.text << "\" gave " << result;
        else
            EXPECT_FLOAT_EQ(result, c.expected) << '"' << c.text << '"';
    }
}

// Every text of up to five characters drawn from the pieces of lengths is read exactly
// when it has the shape of a length, and to the same value.
TEST(Localization, ReadsTypedLengthsOfEveryShortShape) {
    // A decimal separator needs digits on both sides, so "2." and ",5" fail, and only one
    // separator fits. The unit is optional and must be a lower-case m.
    const std::regex metric(R"(^\s*(\d+((,|\.)\d+)?)\s*m?\s*$)");
    // A run of digits is one number: it is never split into feet and inches ("12''" is
    // twelve inches, not 1' 2''), hence the look-ahead after the feet.
    const std::regex imperial(R"(^\s*((\d+)(?!\d)\s*'?)?\s*((\d+)\s*(('')|")?)?\s*$)");
    const std::string alphabet = "57 '\",.m";
    core::Localization localization;

    std::vector<std::string> texts = {""};
    // Builds the texts length by length: begin and end bound those of the previous length, and
    // each is extended by each of the 8 characters. With the empty text this makes 1 + 8 + 64 +
    // 512 + 4096 + 32768 = 37449 texts.
    for (size_t begin = 0, length = 1; length <= 5; ++length) {
        // Taken before the inner loop appends, so that the loop stops at the old end and does not
        // extend the texts it is adding.
        const size_t end = texts.size();
        for (size_t i = begin; i < end; ++i)
            for (char c : alphabet) texts.push_back(texts[i] + c);
        begin = end;
    }
    for (const std::string& text : texts) {
        std::smatch m;
        float expected = kNaN;
        if (std::regex_match(text, m, metric)) {
            std::string number = m[1];
            // std::stof reads a decimal point in the default C locale and would stop at a comma,
            // turning "5,7" into 5.
            std::replace(number.begin(), number.end(), ',', '.');
            expected = std::stof(number);
        }
        const float metres = localization.evaluateDimensions(text, true);
        // Whether the text is a length at all is compared first, because the value check below
        // makes sense only for numbers. ASSERT ends the test at the first disagreement instead of
        // reporting thousands.
        ASSERT_EQ(std::isnan(metres), std::isnan(expected)) << "metric \"" << text << '"';
        if (!std::isnan(expected)) {
            ASSERT_FLOAT_EQ(metres, expected) << "metric \"" << text << '"';
        }

        expected = kNaN;
        // Both halves of the pattern are optional, so it also matches an empty or blank text; a
        // length needs at least one number. Group 2 is the feet and group 4 the inches: "57'5"
        // gives 57 * 0.3048 + 5 * 0.0254 = 17.5006.
        if (std::regex_match(text, m, imperial) && (m[2].matched || m[4].matched))
            expected = float((m[2].matched ? std::stod(m[2]) : 0.0) * 0.3048 +
                             (m[4].matched ? std::stod(m[4]) : 0.0) * 0.0254);
        const float imperialMetres = localization.evaluateDimensions(text, false);
        ASSERT_EQ(std::isnan(imperialMetres), std::isnan(expected)) << "imperial \"" << text << '"';
        if (!std::isnan(expected)) {
            ASSERT_FLOAT_EQ(imperialMetres, expected) << "imperial \"" << text << '"';
        }
    }
}

// Settings whose unit the test sets directly. Listeners are ignored, so a change of inMeters is
// announced to nobody and can be seen only by asking again.
class FixedUnits : public core::SettingsSource {
public:
    bool getInMeters() override { return inMeters; }
    std::string getSkin() override { return {}; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}

    bool inMeters = true;
};

// The same Localization follows both changes of the unit, which shows that it asks the settings at
// each call and keeps no copy.
TEST(Localization, TakesTheUnitFromTheSettings) {
    core::Localization localization;
    auto settings = std::make_unique<FixedUnits>();
    // Only a raw pointer is registered; the unique_ptr keeps ownership and decides when the
    // settings go.
    core::SettingsSource::setInstance(settings.get());
    settings->inMeters = false;
    EXPECT_FALSE(localization.isInMeters());
    settings->inMeters = true;
    EXPECT_TRUE(localization.isInMeters());
    // FixedUnits has no clean-up of its own, so clearing the instance is up to the base class.
    // Without it the pointer would dangle for whatever asks next.
    settings.reset();
    EXPECT_EQ(core::SettingsSource::getInstance(), nullptr);
}

} // namespace

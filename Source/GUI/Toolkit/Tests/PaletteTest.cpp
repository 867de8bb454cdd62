/*
 * Checks the toolkit's named colours: the numbers and colour space behind each entry, the theme
 * colours that are looked up through aliases at every call, the names given back for a colour, and
 * the random colour. Expected values are mostly tables walked in a loop, with a trace naming the
 * failing row. The tests read one palette shared by the whole process, so the one that changes it
 * has to put it back, or later tests would see its colours.
 */
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <optional>

#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Palette.h"

using toolkit::Color;
using toolkit::Palette;
using toolkit::StandardColors;

namespace {

constexpr Color::Space P3 = Color::Space::DisplayP3;
constexpr Color::Space SRGB = Color::Space::SRGB;

// Puts the shared palette's theme entries and aliases back as they started.
struct SharedPaletteRestorer {
    // Runs when the test's scope ends, after failed expectations too. It covers just the two
    // entries and two aliases named here; a test that changes another entry has to add it.
    ~SharedPaletteRestorer() {
        Palette& shared = Palette::shared();
        shared.setColor("homeBlue", Palette::homeBlue());
        shared.setColor("homeGreen", Palette::homeGreen());
        shared.setAlias(Palette::kMainColor, "homeBlue");
        shared.setAlias(Palette::kSecondColor, "homeGreen");
    }
};

} // namespace

TEST(Palette, EveryEntryHasItsEightBitComponentsInItsSpace) {
    struct Case {
        const char* name;
        // A function pointer, so the loop calls the entry itself and can compare it with what the
        // shared palette holds under `name`.
        Color (*entry)();
        int red, green, blue;
        double alpha;
        Color::Space space;
    };
    const Case cases[] = {
        {"homeBlue", &Palette::homeBlue, 60, 118, 232, 1, P3},
        {"lightBlue", &Palette::lightBlue, 236, 242, 254, 1, P3},
        {"darkBlue", &Palette::darkBlue, 0, 75, 181, 1, SRGB},
        {"greyBlue", &Palette::greyBlue, 183, 212, 243, 1, P3},
        {"homeGreen", &Palette::homeGreen, 92, 173, 136, 1, P3},
        {"darkGreen", &Palette::darkGreen, 34, 110, 100, 1, P3},
        {"outdoorGreen", &Palette::outdoorGreen, 66, 120, 75, 1, P3},
        {"lightGreen", &Palette::lightGreen, 217, 229, 224, 1, P3},
        {"homeGrey", &Palette::homeGrey, 204, 204, 204, 1, P3},
        {"darkGrey", &Palette::darkGrey, 91, 91, 91, 1, P3},
        {"mediumGrey", &Palette::mediumGrey, 145, 145, 145, 1, P3},
        {"lightGrey", &Palette::lightGrey, 245, 245, 245, 1, P3},
        {"darkMediumGrey", &Palette::darkMediumGrey, 50, 50, 50, 0.75, P3},
        {"lightOrange", &Palette::lightOrange, 255, 244, 235, 1, P3},
        {"homeOrange", &Palette::homeOrange, 226, 113, 29, 1, P3},
        {"darkOrange", &Palette::darkOrange, 225, 163, 117, 1, P3},
        {"homeRed", &Palette::homeRed, 255, 0, 0, 1, P3},
        {"darkRed", &Palette::darkRed, 139, 0, 0, 1, P3},
        {"homeYellow", &Palette::homeYellow, 248, 230, 163, 1, P3},
        {"vrSoftPurpleColor", &Palette::vrSoftPurpleColor, 149, 29, 107, 1, P3},
        {"vrSolidPurpleColor", &Palette::vrSolidPurpleColor, 42, 3, 116, 1, P3},
        {"vrTextPurpleColor", &Palette::vrTextPurpleColor, 142, 85, 155, 1, P3},
        {"vrInvalidColor", &Palette::vrInvalidColor, 237, 106, 94, 1, P3},
        {"vrWarningColor", &Palette::vrWarningColor, 245, 191, 79, 1, P3},
    };
    int translucent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Color color = c.entry();
        // Exact comparison is sound only because both sides are meant to be the same division by
        // 255.0; a component rounded through float would fail.
        EXPECT_EQ(color.red(), c.red / 255.0);
        EXPECT_EQ(color.green(), c.green / 255.0);
        EXPECT_EQ(color.blue(), c.blue / 255.0);
        EXPECT_EQ(color.alpha(), c.alpha);
        EXPECT_EQ(color.space(), c.space);
        // The shared palette holds it under the same name.
        EXPECT_EQ(Palette::shared().color(c.name), color);
        if (color.alpha() != 1.0) ++translucent;
    }
    // Catches a second row given an alpha other than 1, which the comparisons row by row would
    // accept.
    EXPECT_EQ(translucent, 1); // darkMediumGrey alone
    // 204 / 255 is exactly four fifths, so the correctly rounded quotient is the same double as
    // the literal 0.8.
    EXPECT_EQ(Palette::homeGrey().red(), 0.8);
}

TEST(Palette, ThemeColoursAreTheirEntriesAsTheSharedPaletteSaysAtEachCall) {
    EXPECT_EQ(Palette::vmraMainColor(), Palette::homeBlue());
    EXPECT_EQ(Palette::vmraSecondColor(), Palette::homeGreen());
    EXPECT_EQ(Palette::vmraThirdColor(), Palette::lightBlue());
    // Same numbers, another space: not the same colour.
    EXPECT_NE(Palette::vmraMainColor(), Color::fromRgb8(60, 118, 232));

    SharedPaletteRestorer restore;
    Palette::shared().setColor("homeBlue", StandardColors::red);
    EXPECT_EQ(Palette::vmraMainColor(), StandardColors::red);
    // The alias leads to the entry as it now stands, so the second colour turns red and not the
    // original blue.
    Palette::shared().setAlias(Palette::kSecondColor, "homeBlue");
    EXPECT_EQ(Palette::vmraSecondColor(), StandardColors::red);
    // An alias the shared palette can no longer resolve keeps its entry's colour.
    Palette::shared().setAlias(Palette::kMainColor, "noSuchEntry");
    // The shared "homeBlue" is still red here, so the fallback is the built-in colour and not the
    // changed entry.
    EXPECT_EQ(Palette::vmraMainColor(), Palette::homeBlue());
}

TEST(Palette, NamesTheStandardColoursAndHomeBlueOnly) {
    struct Case {
        Color color;
        std::optional<QString> name;
    };
    // A name needs the same numbers, space and alpha. The homeBlue row goes through the shared
    // palette, so it also depends on the theme test having restored it.
    const Case cases[] = {
        {Color(0, 0, 0), "black"},
        {Color(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0), "darkGray"},
        {Color(2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0), "lightGray"},
        {Color(1, 1, 1), "white"},
        {Color(0.5, 0.5, 0.5), "gray"},
        {Color(1, 0, 0), "red"},
        {Color(0, 1, 0), "green"},
        {Color(0, 0, 1), "blue"},
        {Color(0, 1, 1), "cyan"},
        {Color(1, 1, 0), "yellow"},
        {Color(1, 0, 1), "magenta"},
        {Color(1, 0.5, 0), "orange"},
        {Color(0.5, 0, 0.5), "purple"},
        {Color(0.6, 0.4, 0.2), "brown"},
        {Palette::vmraMainColor(), "homeBlue"},
        {Palette::darkGrey(), std::nullopt},
        {Color::fromRgb8(60, 118, 232), std::nullopt}, // homeBlue's numbers in sRGB
        {Color(0, 0, 0, 1, P3), std::nullopt},         // black in another space
        {Color(0, 0, 0, 0.5), std::nullopt},           // translucent black
        {StandardColors::clear, std::nullopt},
        {Palette::homeRed(), std::nullopt}, // red's numbers in P3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)").toStdString());
        EXPECT_EQ(Palette::name(c.color), c.name);
    }
}

TEST(Palette, RandomIsAnOpaqueSaturatedBrightColourOfTheDrawnHue) {
    struct Case {
        double hue;
        Color expected;
    };
    // With full saturation and brightness, hue times six gives the sector and the position in it:
    // 0.125 gives 0.75, so red is full and green is 0.75; 0.875 gives 5.25, so blue has fallen to
    // 0.75. These hues are exact in binary, which lets the colours be compared exactly.
    const Case cases[] =
        {
            {0, Color(1, 0, 0)},   {0.125, Color(1, 0.75, 0)}, {0.25, Color(0.5, 1, 0)},
            {0.5, Color(0, 1, 1)}, {0.75, Color(0.5, 0, 1)},   {0.875, Color(1, 0, 0.75)},
            {1, Color(1, 0, 0)}, // the top of the range is red again
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hue);
        // The lambda stands in for the random source, which makes the hue known.
        EXPECT_EQ(Palette::random([&c] { return c.hue; }), c.expected);
    }

    // Without a given source the hue is unknown, so only what holds for every hue is checked: one
    // component is full and one is zero. No seed is needed.
    for (int draw = 0; draw < 200; ++draw) {
        const Color color = Palette::random();
        EXPECT_EQ(color.space(), SRGB);
        EXPECT_EQ(color.alpha(), 1.0);
        EXPECT_EQ(std::max({color.red(), color.green(), color.blue()}), 1.0);
        EXPECT_EQ(std::min({color.red(), color.green(), color.blue()}), 0.0);
    }
}

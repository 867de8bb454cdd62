/*
 * Checks colours from single values up to the shipped colour file: equality and conversion to Qt,
 * hexadecimal text, aliases in a Palette, and the JSON that NamedColors parses. A JSON member is
 * either a colour of its own or the name of a palette entry, and such a name is resolved only at
 * lookup, against the palette passed in or the shared one. Lookups answer with an optional that is
 * empty when nothing resolves, while the static named() answers with a QColor that may be invalid.
 * The last three tests read colors.json below VELMORA_DATA_DIR, so that folder must exist when
 * they run.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"

using toolkit::Color;
using toolkit::NamedColors;
using toolkit::Palette;

TEST(Color, EqualOnlyInTheSameSpaceWithTheSameComponents) {
    const Color p3 = Color::fromRgb8(60, 118, 232, 1.0, Color::Space::DisplayP3);
    const Color srgb = Color::fromRgb8(60, 118, 232);
    EXPECT_EQ(p3, Color::fromRgb8(60, 118, 232, 1.0, Color::Space::DisplayP3));
    EXPECT_NE(p3, srgb);
    EXPECT_NE(srgb, Color::fromRgb8(60, 118, 232, 0.5));
    // Components are fractions, not bytes: 204 / 255 is 0.8. The comparison is exact, so rounding
    // on the way in would fail here.
    EXPECT_EQ(Color::fromRgb8(204, 204, 204).red(), 0.8);

    // sRGB reaches Qt as it is; P3 is converted (its blue is more saturated than sRGB's).
    EXPECT_EQ(srgb.toQColor(), QColor(60, 118, 232));
    const QColor converted = p3.toQColor();
    EXPECT_NE(converted, QColor(60, 118, 232));
    EXPECT_GT(converted.blue(), 232);
    // Display P3 and sRGB share their white point, so white must come through the conversion
    // unchanged.
    EXPECT_EQ(Color(1, 1, 1, 1, Color::Space::DisplayP3).toQColor(), QColor(255, 255, 255));
}

TEST(Color, ReadsHexadecimalStringsOfThreeSixOrEightDigits) {
    struct Case {
        const char* text;
        Color expected;
    };
    // White space around the text and the "#" or brackets do not count as digits; the number of
    // characters left picks the form. Three digits are doubled, so F becomes FF. "#12G" reads as
    // the number 0x12, which as three digits is 0, 1, 2 and gives 0x00, 0x11, 0x22, that is 0, 17,
    // 34. Eight characters put alpha first: 80 is 128 / 255.
    const Case cases[] = {
        {"#2196F3", Color::fromRgb8(33, 150, 243)},
        {"  #2196f3\n", Color::fromRgb8(33, 150, 243)},
        {"#FFF", Color(1, 1, 1)},
        {"(FFF)", Color(1, 1, 1)},
        {"#12G", Color::fromRgb8(0, 17, 34)}, // the digits before the G
        {"80FF0000", Color::fromRgb8(255, 0, 0, 128 / 255.0)},
        {"0x2196F3", Color::fromRgb8(33, 150, 243, 0)}, // eight characters: ARGB
        {"12345", toolkit::StandardColors::clear},
        {"#21 96F3", toolkit::StandardColors::clear}, // inner characters stay and count
        {"", toolkit::StandardColors::clear},
        {"#GGGGGG", Color(0, 0, 0)}, // six characters, no digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Color::fromHexString(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(Palette, AliasFollowsItsEntryAtTheTimeOfTheCall) {
    Palette palette;
    const Color blue = Color::fromRgb8(60, 118, 232, 1.0, Color::Space::DisplayP3);
    palette.setColor("homeBlue", blue);
    palette.setAlias("vmraMainColor", "homeBlue");
    // An alias may point to another alias: accent leads to vmraMainColor, which leads to homeBlue.
    palette.setAlias("accent", "vmraMainColor");
    EXPECT_EQ(palette.color("vmraMainColor"), blue);
    EXPECT_EQ(palette.color("accent"), blue);

    const Color red = Color::fromRgb8(255, 0, 0);
    // The aliases are not set again. They hold a name and not a copy of the colour, so both must
    // show the new red.
    palette.setColor("homeBlue", red);
    EXPECT_EQ(palette.color("vmraMainColor"), red);
    EXPECT_EQ(palette.color("accent"), red);

    // The alias takes the place of the red entry, so accent, vmraMainColor and homeBlue now lead
    // back to each other. The lookup has to end and answer with nothing.
    palette.setAlias("homeBlue", "accent"); // a loop
    EXPECT_FALSE(palette.color("accent").has_value());
    EXPECT_FALSE(palette.color("unknown").has_value());
}

TEST(NamedColors, ReadsColoursAndPaletteNames) {
    Palette palette;
    palette.setColor("homeGrey", Color::fromRgb8(204, 204, 204, 1.0, Color::Space::DisplayP3));
    NamedColors colors;
    QString whyNot;
    ASSERT_TRUE(colors.parse(R"({
        "BorderColor": "homeGrey",
        "ShadowColor": {"red": 0, "green": 0, "blue": 0, "alpha": 0.2},
        "WideColor": {"red": 255, "green": 128, "blue": 0, "space": "displayP3"},
        "Dangling": "noSuchEntry"
    })",
                             &whyNot))
        << whyNot.toStdString();
    // "Dangling" counts too: parsing succeeds without a palette, and an unknown entry name shows
    // only at lookup.
    EXPECT_EQ(colors.size(), 4);
    EXPECT_EQ(colors.color("BorderColor", palette), palette.color("homeGrey"));
    // In the file red, green and blue run from 0 to 255 but alpha from 0 to 1. A member without
    // "space" is sRGB, and one without "alpha" is opaque.
    EXPECT_EQ(colors.color("ShadowColor", palette), Color(0, 0, 0, 0.2));
    EXPECT_EQ(colors.color("WideColor", palette), Color::fromRgb8(255, 128, 0, 1.0, Color::Space::DisplayP3));
    EXPECT_FALSE(colors.color("Dangling", palette).has_value());
    EXPECT_FALSE(colors.color("Missing", palette).has_value());
}

TEST(NamedColors, RefusesADocumentItCannotRead) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is only the start of the expected message. The empty one accepts any message, so
    // for the broken JSON just the refusal and the kept content are checked. The other rows cover
    // a component above 255, a missing component, an alpha above 1 and an unknown space.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"A\": ", ""},
        {R"({"A": 12})", "A: neither a colour nor a palette name"},
        {R"({"A": {"red": 256, "green": 0, "blue": 0}})", "A: components"},
        {R"({"A": {"red": 1, "green": 0}})", "A: components"},
        {R"({"A": {"red": 1, "green": 0, "blue": 0, "alpha": 2}})", "A: components"},
        {R"({"A": {"red": 1, "green": 0, "blue": 0, "space": "cmyk"}})", "A: unknown colour space cmyk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        NamedColors colors;
        // Content is loaded first so that a refused document can be seen to leave it alone.
        // Parsing must therefore finish its checks before it replaces anything.
        ASSERT_TRUE(colors.parse(R"({"Kept": "homeBlue"})"));
        QString whyNot;
        EXPECT_FALSE(colors.parse(c.json, &whyNot));
        EXPECT_TRUE(whyNot.startsWith(c.reason)) << whyNot.toStdString();
        EXPECT_EQ(colors.size(), 1); // nothing replaced
    }
}

TEST(NamedColors, TheShippedFileReads) {
    NamedColors colors;
    QString whyNot;
    ASSERT_TRUE(
        colors.load(QString::fromUtf8(VELMORA_DATA_DIR) + QStringLiteral("/GUI/colors.json"), &whyNot))
        << whyNot.toStdString();
    for (const char* name : {"AccentColor", "BackgroundPrimaryColor", "BorderAlternateColor", "BorderColor",
                             "HomeBlueColor", "ShadowColor", "TextPrimaryColor", "TextTertiaryColor"}) {
        SCOPED_TRACE(name);
        // The two entries that the file refers to are set by hand, so the result does not depend
        // on the shared palette.
        Palette withHomeColours;
        withHomeColours.setColor("homeBlue", Color(0, 0, 1));
        withHomeColours.setColor("homeGrey", Color(0.8, 0.8, 0.8));
        EXPECT_TRUE(colors.color(name, withHomeColours).has_value());
    }
}

// The shipped file's palette names ("homeBlue", "homeGrey") must be entries of the shared
// palette, or a screen painting with them gets the invalid colour (black).
TEST(NamedColors, EveryMemberOfTheShippedFileResolvesThroughTheSharedPalette) {
    const QString path = QString::fromUtf8(VELMORA_DATA_DIR) + QStringLiteral("/GUI/colors.json");
    NamedColors colors;
    ASSERT_TRUE(colors.load(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The names come from a second, plain reading of the file, so a member added to it later is
    // covered without a change here. The size check below makes sure that both readings saw the
    // same members.
    const QStringList names = QJsonDocument::fromJson(file.readAll()).object().keys();
    ASSERT_EQ(names.size(), colors.size());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(colors.color(name).has_value());
    }
    EXPECT_EQ(colors.color("homeBlue"), Palette::homeBlue());
    EXPECT_EQ(colors.color("BorderColor"), Palette::homeGrey());
    EXPECT_EQ(colors.color("BorderAlternateColor"), toolkit::StandardColors::white);
}

// The controls paint with these roles before any skin fills the palette: each must be a
// colour of its own in the file, not a palette name that an empty palette cannot resolve.
TEST(NamedColors, EveryRoleIsAColourOfTheShippedFile) {
    NamedColors colors;
    ASSERT_TRUE(colors.load(QString::fromUtf8(VELMORA_DATA_DIR) + QStringLiteral("/GUI/colors.json")));
    // With no entries in the palette, a role has a value only if the file gives the colour itself.
    const Palette empty;
    for (const char* role : NamedColors::kRoles) {
        SCOPED_TRACE(role);
        EXPECT_TRUE(colors.color(role, empty).has_value());
        EXPECT_TRUE(NamedColors::named(role).isValid());
    }
    EXPECT_FALSE(NamedColors::named("NoSuchRoleColor").isValid());
}

/*
 * Tests the values that the community screens share: the contextual menu's width for a language,
 * the named colour assets and the single style object made from them. For the widths, a translator
 * takes the place of the text lookup, so contextualMenuFullWidth() sees a chosen "lang_id", first
 * from a list of codes and then from the localization table. The colours are looked up by name,
 * and the style is compared with the same names.
 */
#include "GUI/Community/SharedInterfaceValues.h"

#include <gtest/gtest.h>

#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"
#include "Utilities/CSV.h"

namespace community {
namespace {

using SharedValues = toolkit::testing::UiTestApp;

TEST_F(SharedValues, MenuWidthComparesTheLanguageCodeAsAWholeString) {
    struct Case {
        const char* code; // null: the table has no "lang_id" row
        double width;
    };
    // 300 is also the width for unknown codes. "zh" and "en-GB" get it although "zh-Hans" and "en"
    // have widths of their own, so neither a prefix nor a longer form counts as a match, and "EN"
    // shows that case matters. An empty or absent code ends there as well.
    const Case cases[] = {
        {"en", 220},      {"fr", 200}, {"de", 300},    {"ru", 300}, {"zh-Hans", 180},
        {"zh-Hant", 180}, {"zh", 300}, {"en-GB", 300}, {"EN", 300}, {"nb", 210},
        {"tr", 230},      {"", 300},   {nullptr, 300},
    };
    for (const Case& c : cases) {
        toolkit::Texts::setTranslator([&c](const QString& key) {
            // A null QString is the answer for other keys, and for "lang_id" itself when the case
            // has no code, which plays the part of a missing row.
            return key == QLatin1String("lang_id") && c.code ? QString::fromLatin1(c.code) : QString();
        });
        EXPECT_EQ(contextualMenuFullWidth(), c.width) << (c.code ? c.code : "(no row)");
    }
}

TEST_F(SharedValues, MenuWidthWithTheShippedTexts) {
    utilities::CSVTable rows;
    ASSERT_TRUE(
        utilities::readCSV(toolkit::Resources::path(QStringLiteral("localization.csv")).toStdString(), rows));
    // Column 0 holds the key, so the languages start at column 1.
    const std::pair<size_t, double> columns[] = {{1, 220}, {2, 200}}; // en, fr
    for (const auto& [column, width] : columns) {
        // The column is copied into a variable of its own because a structured binding could not
        // be captured by name before C++20.
        toolkit::Texts::setTranslator([&rows, column = column](const QString& key) {
            // The first row with the key that is long enough supplies the text; a shorter row is
            // passed over and not read beyond its end.
            for (const utilities::CSVRow& row : rows)
                if (row.size() > column && QString::fromStdString(row[0]) == key)
                    return QString::fromStdString(row[column]);
            return QString();
        });
        EXPECT_EQ(contextualMenuFullWidth(), width) << rows[0][column];
    }
}

TEST_F(SharedValues, EveryColourAssetOfTheScreensResolves) {
    for (const char* name : {"TextPrimaryColor", "TextTertiaryColor", "BackgroundPrimaryColor", "BorderColor",
                             "BorderAlternateColor", "ShadowColor", "AccentColor", "HomeOrangeColor",
                             "HomeOrangeFadeColor", "HomeBlueColor", "HomeBlueFadeColor", "HomeGreenColor",
                             "HomeGreenFadeColor", "HomeRedColor", "HomeYellowColor", "homeBlue"})
        EXPECT_TRUE(toolkit::NamedColors::shared().color(QString::fromLatin1(name)).has_value()) << name;
    // Titles on coloured bars are white; the shadow's opacity is the views' to give.
    EXPECT_EQ(toolkit::NamedColors::named("TextTertiaryColor"), QColor(Qt::white));
    EXPECT_EQ(toolkit::NamedColors::named("ShadowColor"), QColor(Qt::black));
    // The toolkit's placeholders keep a grey that shows on white.
    EXPECT_NE(toolkit::NamedColors::named(toolkit::NamedColors::kTextTertiary).lightness(), 255);
}

TEST_F(SharedValues, StyleIsMadeOnceFromTheAssets) {
    const SharedStyle& style = sharedStyle();
    // Equal addresses show that both calls hand out the same object and not equal copies.
    EXPECT_EQ(&style, &sharedStyle());
    EXPECT_EQ(style.shadowColor, QColor(Qt::black));
    EXPECT_EQ(style.shadowOffset, QSizeF(0, 5));
    EXPECT_EQ(style.borderColor, toolkit::NamedColors::named("BorderColor"));
    EXPECT_EQ(style.borderAlternateColor, toolkit::NamedColors::named("BorderAlternateColor"));
    EXPECT_EQ(style.defaultSort, ProjectSorting::parutionDate);
    struct Case {
        std::optional<TagType> type;
        const char* home;
        const char* fade;
    };
    // A filter takes the category's pair of colours, and an empty type takes the keyword's, so the
    // lookup has an answer for a tag without a type too.
    const Case cases[] = {
        {TagType::keyword, "HomeOrangeColor", "HomeOrangeFadeColor"},
        {TagType::category, "HomeBlueColor", "HomeBlueFadeColor"},
        {TagType::award, "HomeGreenColor", "HomeGreenFadeColor"},
        {TagType::filter, "HomeBlueColor", "HomeBlueFadeColor"},
        {std::nullopt, "HomeOrangeColor", "HomeOrangeFadeColor"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(style.homeColor(c.type), toolkit::NamedColors::named(c.home)) << c.home;
        EXPECT_EQ(style.fadeColor(c.type), toolkit::NamedColors::named(c.fade)) << c.fade;
    }
}

} // namespace
} // namespace community

/*
 * Pins the toolkit's system font to the DejaVu Sans faces and checks the measurements made with
 * it. Widths are compared with a recorded number, while line counts and heights are checked
 * against each other, so a changed font or wrapping rule shows up here.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

#include "GUI/Toolkit/Fonts.h"

using toolkit::Fonts;

TEST(Fonts, SystemFontIsDejaVuSansByPixelSizeInItsFaces) {
    struct Case {
        Fonts::Weight weight;
        bool italic;
        const char* style;
    };
    // Four faces serve all the weights: Medium falls back to Book and Semibold goes up to Bold.
    const Case cases[] = {
        {Fonts::Weight::Regular, false, "Book"},   {Fonts::Weight::Medium, false, "Book"},
        {Fonts::Weight::Semibold, false, "Bold"},  {Fonts::Weight::Bold, false, "Bold"},
        {Fonts::Weight::Regular, true, "Oblique"}, {Fonts::Weight::Bold, true, "Bold Oblique"},
    };
    // Stops here on failure, since Qt would otherwise substitute another family and every case
    // would fail.
    ASSERT_TRUE(Fonts::registerFaces());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const QFont font = Fonts::system(15, c.weight, c.italic);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), "DejaVu Sans");
        EXPECT_EQ(info.styleName(), c.style);
        EXPECT_EQ(info.pixelSize(), 15);
    }
}

// Layouts are sized from these widths, so they must not move between machines: the value
// was measured with DejaVu Sans of fonts-dejavu-core on the CI machine.
constexpr double kRecordedWidth = 125.890625;
constexpr int kRecordedLinesAt120 = 3;

TEST(Fonts, WidthOfAStringIsTheRecordedValue) {
    EXPECT_NEAR(Fonts::width("Best of the week", Fonts::system(15)), kRecordedWidth, 0.01);
    EXPECT_GT(Fonts::width("Best of the week", Fonts::bold(15)), kRecordedWidth);
    EXPECT_EQ(Fonts::width("", Fonts::system(15)), 0.0);
}

TEST(Fonts, LineCountAndFittedHeightFollowTheWidth) {
    const QFont font = Fonts::system(15);
    const QString text = "Place a window in the wall to let the light in";
    // One letter with ample room gives the height of a single line, the unit for the wrapped text
    // below.
    const double lineHeight = Fonts::fittedHeight("x", font, 1000);
    EXPECT_NEAR(lineHeight, QFontMetricsF(font).height(), 1.0);
    EXPECT_EQ(Fonts::lineCount(text, font, 1000), 1);
    EXPECT_EQ(Fonts::lineCount(text, font, 120), kRecordedLinesAt120);
    // Three lines must be exactly three times that unit, with no extra leading between them.
    EXPECT_EQ(Fonts::fittedHeight(text, font, 120), kRecordedLinesAt120 * lineHeight);
    EXPECT_EQ(Fonts::lineCount("one\ntwo", font, 1000), 2);
    EXPECT_EQ(Fonts::lineCount("", font, 100), 0);
}

// The framing of a recorded action: the changed part of the frames is found (where asked),
// the part
// shown takes in the subject within the ratios and the window, and an animation too long
// loses its still stretches first, then frames evenly, never its first or last.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <vector>

#include "GifFraming.h"

using helpmedia::FramingRules;
using helpmedia::GifFrame;

namespace {

QImage withSquare(QPoint at, QColor colour = Qt::red) {
    QImage image(QSize(200, 100), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (at.x() >= 0) QPainter(&image).fillRect(QRect(at, QSize(10, 10)), colour);
    return image;
}

int totalMs(const std::vector<GifFrame>& frames) {
    int ms = 0;
    for (const GifFrame& frame : frames) ms += frame.delayMs;
    return ms;
}

} // namespace

TEST(GifFraming, ChangedAreaCoversEveryMoveAndIgnoresFaintNoise) {
    // A square that moves from (20, 10) to (60, 40): both places and the one between.
    const std::vector<QImage> moving{withSquare({20, 10}), withSquare({40, 30}), withSquare({60, 40})};
    const QRect changed = helpmedia::changedArea(moving, {}, 48, 1);
    EXPECT_EQ(changed, QRect(QPoint(20, 10), QPoint(69, 49)));
    // With a stride, still all of it (a found pixel stands for its square).
    EXPECT_TRUE(helpmedia::changedArea(moving, {}, 48, 2).contains(QRect(QPoint(20, 10), QPoint(69, 49))));

    // Only where the area given is not black: the left half, so the first place alone.
    QImage leftHalf(QSize(200, 100), QImage::Format_Grayscale8);
    leftHalf.fill(0);
    QPainter(&leftHalf).fillRect(0, 0, 35, 100, Qt::white);
    EXPECT_EQ(helpmedia::changedArea(moving, leftHalf, 48, 1), QRect(QPoint(20, 10), QPoint(29, 19)));

    // A square a shade off white is noise below the tolerance; nothing changes.
    const std::vector<QImage> faint{withSquare({-1, 0}), withSquare({50, 50}, QColor(250, 250, 250))};
    EXPECT_TRUE(helpmedia::changedArea(faint).isEmpty());
    EXPECT_TRUE(helpmedia::changedArea({withSquare({10, 10})}).isEmpty());
    // Frames of different sizes are not compared.
    EXPECT_TRUE(
        helpmedia::changedArea({withSquare({10, 10}), QImage(QSize(5, 5), QImage::Format_RGB32)}).isEmpty());
}

TEST(GifFraming, FramingTakesInTheSubjectWithinTheRatiosAndTheWindow) {
    const QRect window(0, 0, 960, 600);
    const FramingRules rules; // margin 16, ratios 1 to 16/9, at least 360 × 300
    struct Case {
        const char* what;
        QRect subject;
        QRect expected;
    };
    const Case cases[] = {
        {"a small subject grows to the least size about its centre", QRect(470, 290, 20, 20),
         QRect(300, 150, 360, 300)},
        {"a wide one gets its height from the widest ratio", QRect(100, 280, 744, 40),
         QRect(84, 82, 776, 437)},
        {"a tall one gets its width from the narrowest ratio", QRect(450, 50, 40, 468),
         QRect(220, 34, 500, 500)},
        {"one by the edge is moved inside, not cut", QRect(0, 0, 20, 20), QRect(0, 0, 360, 300)},
        {"one larger than the window is the window", QRect(-50, -50, 1200, 800), window},
        {"an empty one is the whole window", QRect(), window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect framed = helpmedia::framing(c.subject, window, rules);
        EXPECT_EQ(framed, c.expected);
        EXPECT_TRUE(window.contains(framed));
        if (!c.subject.isEmpty()) EXPECT_TRUE(framed.contains(c.subject.intersected(window)));
    }
}

TEST(GifFraming, ShortenedCutsStillStretchesThenFramesEvenly) {
    // Within the length: unchanged.
    std::vector<GifFrame> brief{{withSquare({0, 0}), 100}, {withSquare({10, 0}), 1000}};
    EXPECT_EQ(helpmedia::shortened(brief, 8000).size(), 2u);

    // 20 still frames between two moves: 5 of the repeats kept; the result fits.
    std::vector<GifFrame> waits;
    waits.push_back({withSquare({0, 0}), 100});
    for (int i = 0; i < 20; ++i) waits.push_back({withSquare({10, 0}), 100});
    waits.push_back({withSquare({20, 0}), 100});
    const std::vector<GifFrame> cut = helpmedia::shortened(waits, 1000);
    ASSERT_EQ(cut.size(), 8u);
    EXPECT_EQ(cut.front().image, waits.front().image);
    EXPECT_EQ(cut.back().image, waits.back().image);

    // 100 moving frames and a held last one: frames left out evenly, the ends kept.
    std::vector<GifFrame> motion;
    for (int i = 0; i < 100; ++i) motion.push_back({withSquare({i, i % 50}), 100});
    motion.back().delayMs = 1100;
    const std::vector<GifFrame> even = helpmedia::shortened(motion, 8000);
    EXPECT_LE(totalMs(even), 8000);
    EXPECT_GE(totalMs(even), 7800);
    EXPECT_EQ(even.front().image, motion.front().image);
    EXPECT_EQ(even.back().image, motion.back().image);
    EXPECT_EQ(even.back().delayMs, 1100);
}

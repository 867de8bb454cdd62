/*
 * Checks how frames with different delays become a flat list of entries of equal length, in which
 * a longer frame is repeated, and how that list plays. Small GIFs of plain colours are built,
 * decoded and turned back into palette numbers, so a whole timeline can be compared as 1, 2, 2, 3,
 * 3, 3. Further tests call the delay and divisor arithmetic directly, or feed in unreadable bytes
 * and files and look for the logged line. The last one moves the test clock and asks an image view
 * which frame it shows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "GUI/AppShell/AnimatedImage.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Tests/GifFixture.h"
#include "Platform/LogCapture.h"

using shell::AnimatedImage;
using toolkit::testing::GifFixture;
using toolkit::testing::GifFrame;

namespace {

constexpr int kSide = 4;

// The palette index (0 black, 1 red, 2 green, 3 blue) an entry shows.
int paletteIndexOf(const QImage& image) {
    // One pixel is enough because each frame is a single plain colour. The threshold of 128 lets a
    // colour come back slightly changed from decoding and still be recognised.
    const QColor color = image.pixelColor(0, 0);
    if (color.red() > 128) return 1;
    if (color.green() > 128) return 2;
    if (color.blue() > 128) return 3;
    return 0;
}

std::vector<int> paletteIndices(const AnimatedImage& animated) {
    std::vector<int> indices;
    for (const QImage& image : animated.images) indices.push_back(paletteIndexOf(image));
    return indices;
}

// A GIF of red, green and blue frames, 0.1, 0.2 and 0.3 s.
QByteArray threeFrames() {
    // Delays are given in hundredths of a second, so 10 is 100 ms. The three share a divisor of
    // 100 ms, which makes 1, 2 and 3 entries.
    return GifFixture::make(kSide, {{1, 10}, {2, 20}, {3, 30}});
}

bool logged(const platform::ScopedLogCapture& capture, const std::string& part) {
    for (const platform::LogEntry& entry : capture.entries)
        if (entry.text.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(AnimatedImage, EachFrameRepeatsForItsDelayOverTheCommonDivisor) {
    struct Case {
        const char* name;
        std::vector<GifFrame> frames;
        std::vector<int> entries; // palette index of each entry
        double duration;
    };
    // In the 0.07 s case the first delay is raised to 100 ms and then equals the second, hence one
    // entry each and 0.2 s. Taken as 70 ms, it would share only 10 ms with 100 and make 17
    // entries.
    const Case cases[] = {
        {"0.1, 0.2, 0.3 s: divisor 100 ms", {{1, 10}, {2, 20}, {3, 30}}, {1, 2, 2, 3, 3, 3}, 0.6},
        {"a delay of 0 counts 100 ms", {{1, 0}, {2, 20}}, {1, 2, 2}, 0.3},
        {"0.07 s is raised before it counts", {{1, 7}, {2, 10}}, {1, 2}, 0.2},
        {"150 and 100 ms: divisor 50", {{1, 15}, {2, 10}}, {1, 1, 1, 2, 2}, 0.25},
        {"equal delays: one entry a frame", {{3, 40}, {1, 40}, {2, 40}}, {3, 1, 2}, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AnimatedImage> animated =
            AnimatedImage::gifFromData(GifFixture::make(kSide, c.frames));
        ASSERT_TRUE(animated);
        EXPECT_EQ(paletteIndices(*animated), c.entries);
        EXPECT_DOUBLE_EQ(animated->duration, c.duration);
    }
}

TEST(AnimatedImage, RepeatedEntriesShareTheFramesPixels) {
    const std::optional<AnimatedImage> animated = AnimatedImage::gifFromData(threeFrames());
    ASSERT_TRUE(animated);
    ASSERT_EQ(animated->images.size(), 6);
    // constBits does not detach, so equal addresses mean one shared pixel buffer. Entry 0 is red,
    // 1 and 2 are green, 3 to 5 blue; a long delay thus costs list entries but no further pixels.
    EXPECT_EQ(animated->images[1].constBits(), animated->images[2].constBits());
    EXPECT_EQ(animated->images[3].constBits(), animated->images[5].constBits());
    EXPECT_NE(animated->images[0].constBits(), animated->images[1].constBits());
}

TEST(AnimatedImage, DelaysThatWouldMakeMillionsOfEntriesAreShownInLongerUnits) {
    // 1000 frames alternating 0.11 s and 655.35 s: a divisor of 10 ms would make 33 million
    // entries.
    std::vector<toolkit::ImageOps::Frame> frames;
    // These frames skip the GIF decoder and carry their delays in milliseconds. 655350 ms is the
    // longest delay a GIF can hold, 65535 hundredths of a second.
    QImage red(kSide, kSide, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(kSide, kSide, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    for (int i = 0; i < 1000; ++i)
        frames.push_back(i % 2 == 0 ? toolkit::ImageOps::Frame{red, 110}
                                    : toolkit::ImageOps::Frame{blue, 655350});
    const std::optional<AnimatedImage> animated = AnimatedImage::animatedImage(frames);
    ASSERT_TRUE(animated);
    // The limit may be passed by as much as one entry a frame, since even the shortest frame keeps
    // one. There are 1000 frames here.
    EXPECT_LE(animated->images.size(), AnimatedImage::kMaxEntries + 1000);
    // Every frame keeps at least one entry, in order; the run lasts about as long.
    const std::vector<int> indices = paletteIndices(*animated);
    EXPECT_EQ(std::count(indices.begin(), indices.end(), 1), 500);
    EXPECT_EQ(indices.front(), 1);
    EXPECT_EQ(indices.back(), 3);
    EXPECT_EQ(std::count(indices.begin(), indices.end(), 3), 500 * 20); // 655.35 s in units of 32.773 s
    const double fileTotal = 500 * (0.11 + 655.35);
    // Each 0.11 s frame is stretched to a whole unit. The 500 red and 10000 blue entries of 32.773
    // s come to about 344117 s against 327730 s in the frames, some 5 percent more, which the
    // bound of 10 percent allows.
    EXPECT_GE(animated->duration, fileTotal);
    EXPECT_LE(animated->duration, fileTotal * 1.1);
}

TEST(AnimatedImage, DelaysAreRaisedToTheMinimumAndTheDivisorIsNeverZero) {
    // Pairs of the delay given and the delay shown, in milliseconds. Anything under 100 becomes
    // 100, negative values included, and 150 stays as it is.
    const std::pair<int, int> delays[] = {{-1, 100}, {0, 100}, {70, 100}, {100, 100}, {150, 150}};
    for (const auto& [given, shown] : delays)
        EXPECT_EQ(AnimatedImage::frameDelay({QImage(), given}), shown) << given;

    // An empty list or one of zeros gives 1, so the result can be divided by. A zero beside other
    // values does not count, and a sign is dropped: -60 and 90 give 30.
    const std::pair<std::vector<int>, int> lists[] = {
        {{}, 1},     {{150, 100}, 50}, {{100, 200, 300}, 100}, {{300}, 300},
        {{0, 0}, 1}, {{0, 40}, 40},    {{-60, 90}, 30},
    };
    for (const auto& [values, divisor] : lists)
        EXPECT_EQ(AnimatedImage::greatestCommonDivisor(values), divisor);
}

TEST(AnimatedImage, NothingToShowGivesNoImage) {
    EXPECT_FALSE(AnimatedImage::animatedImage({}));
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("GIF89a but no more"), QByteArray("plain text")}) {
        // A new capture for each input, so that the line logged for one cannot satisfy the check
        // for the next.
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(AnimatedImage::gifFromData(bytes)) << bytes.toStdString();
        EXPECT_TRUE(logged(capture, "image doesn't exist")) << bytes.toStdString();
    }
}

// Gives each test a temporary root of its own with the folder GUI/Common in it, and looks names up
// below that root. The directory is removed together with the fixture.
class AnimatedImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath("GUI/Common"));
    }
    void write(const QString& name, const QByteArray& bytes) {
        // The file is closed when it goes out of scope, so the bytes are on disk before a test
        // looks the name up.
        QFile file(root_.filePath("GUI/Common/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::optional<AnimatedImage> named(const QString& name) {
        return AnimatedImage::gifNamed(name, toolkit::ImageStore::defaultResolver(root_.path()));
    }

    QTemporaryDir root_;
};

TEST_F(AnimatedImageFiles, ANameFindsItsGifAmongTheImagesFolders) {
    write("spin.gif", threeFrames());
    // A file of the same name that cannot be decoded lies beside the GIF. Picking it by mistake
    // would give no image.
    write("spin.png", QByteArray("not the animation"));
    const std::optional<AnimatedImage> animated = named("spin");
    ASSERT_TRUE(animated);
    EXPECT_EQ(paletteIndices(*animated), (std::vector<int>{1, 2, 2, 3, 3, 3}));
}

TEST_F(AnimatedImageFiles, AMissingOrUnreadableFileGivesNoImageAndALineQuotingTheName) {
    write("scribble.gif", QByteArray("no image in here"));
    // One name has no file, one has a file that is no image, and one is a path that leaves the
    // folder and comes back. The log must quote each as it was given.
    for (const QString name : {"nowhere", "scribble", "../GUI/Common/scribble"}) {
        SCOPED_TRACE(name.toStdString());
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(named(name));
        EXPECT_TRUE(logged(capture, '"' + name.toStdString() + '"'));
        if (name == "nowhere") {
            EXPECT_EQ(capture.entries.size(), 1u);
        }
    }
    // Where the application looks by default.
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(AnimatedImage::gifNamed(QStringLiteral("no-such-animation")));
    EXPECT_EQ(capture.entries.size(), 1u);
    EXPECT_TRUE(logged(capture, "\"no-such-animation\""));
}

TEST_F(AnimatedImageFiles, AFileCutInsideItsThirdFrameKeepsTwoFramesWithTheirDelays) {
    const QByteArray whole = threeFrames();
    // Without its last byte, the two-frame GIF is as long as the part of the three-frame one that
    // precedes the third frame. Half of what remains after that point then ends inside the third
    // frame.
    const qsizetype twoFrames = GifFixture::make(kSide, {{1, 10}, {2, 20}}).size() - 1; // less the trailer
    const QByteArray cut = whole.left(twoFrames + (whole.size() - twoFrames) / 2);
    write("cut.gif", cut);
    for (const std::optional<AnimatedImage>& animated : {named("cut"), AnimatedImage::gifFromData(cut)}) {
        ASSERT_TRUE(animated);
        EXPECT_EQ(paletteIndices(*animated), (std::vector<int>{1, 2, 2}));
        EXPECT_DOUBLE_EQ(animated->duration, 0.3);
    }
}

class AnimatedImagePlaying : public toolkit::testing::UiTestApp {};

TEST_F(AnimatedImagePlaying, TheImageViewShowsEachFrameForItsDelayInALoop) {
    const std::optional<AnimatedImage> animated = AnimatedImage::gifFromData(threeFrames());
    ASSERT_TRUE(animated);
    toolkit::ImageView view;
    animated->play(view);
    ASSERT_TRUE(view.isAnimating());
    // Red until 0.1 s, green until 0.3 s, blue until 0.6 s, then red again.
    const std::pair<double, int> steps[] = {{0.05, 1}, {0.1, 2}, {0.1, 2}, {0.1, 3}, {0.2, 3}, {0.1, 1}};
    double at = 0;
    for (const auto& [step, shown] : steps) {
        advance(step);
        at += step;
        EXPECT_EQ(paletteIndexOf(view.displayedImage()), shown) << "at " << at << " s";
    }
}

// JPEG files that are damaged or hostile: a file cut short gives what it holds and a
// WARNING; a progressive file that repeats its last scan without end is refused after a
// bounded number of scans, quickly, with an ERROR that says why.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "ImageFileTestSupport.h"
#include "Platform/ImageDecoder.h"
#include "Platform/ImageFile.h"
#include "Platform/LogCapture.h"
#include "PlatformTestSupport.h"

namespace {

using velmora_test::Rgba;

// A JPEG of the image (RGB or grey) written by libjpeg itself, progressive or baseline.
std::string libjpegFile(const platform::Image& image, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    const bool grey = image.layout() == platform::ImageLayout::kGrey;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

struct Segment {
    unsigned char marker;
    size_t start; // at the 0xFF of the marker
    size_t end;   // past the segment, and past the entropy-coded data after a scan header
};

// The marker segments of a JPEG file in order, SOI and EOI included.
std::vector<Segment> segments(const std::string& file) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(file[i]); };
    std::vector<Segment> out;
    size_t i = 0;
    while (i + 1 < file.size() && at(i) == 0xFF) {
        const unsigned char marker = at(i + 1);
        if (marker == 0xD8 || marker == 0xD9) {
            out.push_back({marker, i, i + 2});
            i += 2;
            continue;
        }
        size_t end = i + 2 + (size_t(at(i + 2)) << 8 | at(i + 3));
        if (marker == 0xDA) {
            // Entropy-coded data runs to the next marker that is neither a stuffed zero
            // nor a restart marker.
            while (end + 1 < file.size() &&
                   !(at(end) == 0xFF && at(end + 1) != 0 && (at(end + 1) < 0xD0 || at(end + 1) > 0xD7)))
                ++end;
        }
        out.push_back({marker, i, end});
        i = end;
    }
    return out;
}

// A progressive file whose header declares width × height while its scans were coded for
// a few blocks, with its last scan repeated `repeats` more times before the end.
std::string scanBomb(int width, int height, int repeats) {
    const platform::Image small =
        velmora_test::solidImage(16, 16, platform::ImageLayout::kGrey, {128, 0, 0, 255});
    std::string file = libjpegFile(small, true);
    const std::vector<Segment> parts = segments(file);
    const Segment* frame = nullptr;
    const Segment* lastScan = nullptr;
    for (const Segment& s : parts) {
        if (s.marker == 0xC2) frame = &s;
        if (s.marker == 0xDA) lastScan = &s;
    }
    if (!frame || !lastScan || parts.back().marker != 0xD9) return {};
    // SOF2: length (2), precision (1), height (2), width (2), big-endian.
    file[frame->start + 5] = static_cast<char>(height >> 8);
    file[frame->start + 6] = static_cast<char>(height & 0xFF);
    file[frame->start + 7] = static_cast<char>(width >> 8);
    file[frame->start + 8] = static_cast<char>(width & 0xFF);
    const std::string scan = file.substr(lastScan->start, lastScan->end - lastScan->start);
    std::string bomb = file.substr(0, parts.back().start);
    for (int i = 0; i < repeats; ++i) bomb += scan;
    return bomb + "\xFF\xD9";
}

class ImageFileJpeg : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ / name;
        velmora_test::writeFile(path, bytes);
        return path;
    }

    velmora_test::TempFolder folder_;
};

// Optimised builds carry the time limit; sanitizer and debug builds get more room. The
// refusal after 100 scans costs under a second of processor time; reading all 5000 would
// cost some fifty times that, so 5 s still tells them apart on a busy machine, where even
// processor time stretches.
#ifdef NDEBUG
constexpr auto kBombTimeLimit = std::chrono::seconds(5);
#else
constexpr auto kBombTimeLimit = std::chrono::seconds(20);
#endif

// The processor time this thread has used: the measure of the decoder's work that other
// processes on a busy machine do not stretch.
std::chrono::nanoseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

TEST_F(ImageFileJpeg, AScanBombIsRefusedQuicklyWithItsReason) {
    const std::string bomb = scanBomb(16384, 4096, 5000);
    ASSERT_FALSE(bomb.empty());
    ASSERT_LT(bomb.size(), 1u << 20); // small file, huge declared image
    const std::string path = write("bomb.jpg", bomb);

    platform::ScopedLogCapture log;
    int width = 0, height = 0, hasAlpha = 0;
    const auto start = threadTime();
    const auto pixels = platform::ImageFile::loadImage(path, {}, width, height, hasAlpha, false);
    const auto elapsed = threadTime() - start;

    EXPECT_FALSE(pixels);
    EXPECT_LT(elapsed, kBombTimeLimit)
        << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms";
    EXPECT_TRUE(log.contains(platform::kLogError,
                             "Failed to load image file: \"" + path + "\", more than 100 JPEG scans"))
        << (log.entries.empty() ? "" : log.entries.back().text);
}

TEST_F(ImageFileJpeg, ScansUpToTheLimitStillDecode) {
    // The same kind of file with a bounded repeat: slow to read past its declared size
    // would not matter here, so keep the size small and the scan count at the limit.
    const platform::Image small =
        velmora_test::solidImage(16, 16, platform::ImageLayout::kGrey, {128, 0, 0, 255});
    const int scansOfSimpleProgression = [&] {
        int n = 0;
        for (const Segment& s : segments(libjpegFile(small, true))) n += s.marker == 0xDA;
        return n;
    }();
    struct Case {
        int scans;
        bool decodes;
    };
    for (const Case c : {Case{platform::ImageDecoder::kMaxJpegScans, true},
                         Case{platform::ImageDecoder::kMaxJpegScans + 1, false}}) {
        SCOPED_TRACE(c.scans);
        const std::string file = scanBomb(16, 16, c.scans - scansOfSimpleProgression);
        platform::ImageDecoder::DecodeReport report;
        const platform::Image image = platform::ImageDecoder::decodeRGBA(
            reinterpret_cast<const uint8_t*>(file.data()), file.size(), &report);
        EXPECT_EQ(!image.isNull(), c.decodes);
        EXPECT_EQ(report.refusal.empty(), c.decodes) << report.refusal;
    }
}

TEST_F(ImageFileJpeg, AFileCutShortGivesWhatItHoldsAndAWarning) {
    // Red above blue, with a fine texture so that every scan carries data; a baseline cut
    // in the middle falls in the blue half, so the red rows are all there.
    const platform::Image image =
        velmora_test::makeImage(64, 64, platform::ImageLayout::kRGB, [](int x, int y) {
            const int grain = (x * 37 + y * 91) % 24;
            return y < 32 ? Rgba{255, grain, grain, 255} : Rgba{grain, grain, 255, 255};
        });
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const std::string whole = libjpegFile(image, progressive);
        // Cut in the middle of the entropy-coded data of the first scan (baseline: the only
        // one, so the top rows are there) or of the longest later one (progressive: the
        // first scan gave every pixel its coarse value).
        const std::string& w = whole;
        const auto dataStart = [&](const Segment& scan) {
            return scan.start + 2 + (size_t(uint8_t(w[scan.start + 2])) << 8 | uint8_t(w[scan.start + 3]));
        };
        std::vector<Segment> scans;
        for (const Segment& segment : segments(whole))
            if (segment.marker == 0xDA) scans.push_back(segment);
        ASSERT_GE(scans.size(), progressive ? 2u : 1u);
        Segment scan = scans[progressive ? 1 : 0];
        for (size_t i = 2; progressive && i < scans.size(); ++i)
            if (scans[i].end - dataStart(scans[i]) > scan.end - dataStart(scan)) scan = scans[i];
        ASSERT_GT(scan.end, dataStart(scan) + 8);
        const std::string cut = whole.substr(0, (dataStart(scan) + scan.end) / 2);
        const std::string path = write(progressive ? "cut-progressive.jpg" : "cut.jpg", cut);

        platform::ScopedLogCapture log;
        int width = 0, height = 0, hasAlpha = 0;
        const auto pixels = platform::ImageFile::loadImage(path, {}, width, height, hasAlpha, false);

        ASSERT_TRUE(pixels);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 64);
        EXPECT_TRUE(
            velmora_test::near(velmora_test::pixelAt(pixels.get(), 64, 4, 10, 4), velmora_test::kRed, 40));
        const auto warnings = log.at(platform::kLogWarning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].text.rfind("Image file: \"" + path + "\" is damaged (", 0), 0u)
            << warnings[0].text;
        EXPECT_NE(warnings[0].text.find("); decoded as far as it goes"), std::string::npos)
            << warnings[0].text;
        EXPECT_TRUE(log.at(platform::kLogError).empty());
    }
}

TEST_F(ImageFileJpeg, AWholeFileLogsNothing) {
    const platform::Image image =
        velmora_test::solidImage(16, 16, platform::ImageLayout::kRGB, velmora_test::kRed);
    for (const bool progressive : {false, true}) {
        const std::string path = write("whole.jpg", libjpegFile(image, progressive));
        platform::ScopedLogCapture log;
        int width = 0, height = 0, hasAlpha = 0;
        EXPECT_TRUE(platform::ImageFile::loadImage(path, {}, width, height, hasAlpha, false));
        EXPECT_TRUE(log.entries.empty()) << log.entries[0].text;
    }
}

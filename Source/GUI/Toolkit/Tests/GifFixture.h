#pragma once
// Writes small animated GIF files for the tests and benchmarks: frames of 2-bit palette
// indexes with their own delays, and optionally a frame whose compressed data is broken.
// The LZW stream uses 3-bit codes only: a clear code before every two literals keeps the
// code table from growing.

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

namespace toolkit::testing {

struct GifFrame {
    int paletteIndex; // 0 black, 1 red, 2 green, 3 blue
    int delayCentiseconds;
    bool broken = false; // a code that refers to no table entry
};

// A frame of any content: one palette index (0-3) per pixel, row by row.
struct GifPixels {
    std::vector<int> indexes;
    int delayCentiseconds;
    bool broken = false;
};

class GifFixture {
public:
    using Palette = std::array<uint8_t, 12>; // four RGB entries
    static constexpr Palette kPrimaries = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

    // Square frames of one colour each, from the primaries.
    static QByteArray make(int side, const std::vector<GifFrame>& frames) {
        std::vector<GifPixels> pixels;
        for (const GifFrame& frame : frames)
            pixels.push_back({std::vector<int>(size_t(side) * side, frame.paletteIndex),
                              frame.delayCentiseconds, frame.broken});
        return encode(side, side, kPrimaries, pixels);
    }

    static QByteArray encode(int width, int height, const Palette& palette,
                             const std::vector<GifPixels>& frames) {
        QByteArray out("GIF89a");
        word(out, width);
        word(out, height);
        out.append(char(0x91)); // global colour table of 4 entries
        out.append(char(0));
        out.append(char(0));
        out.append(reinterpret_cast<const char*>(palette.data()), qsizetype(palette.size()));
        for (const GifPixels& frame : frames) {
            out.append("\x21\xF9\x04", 3);
            out.append(char(0x04)); // dispose: restore to background
            word(out, frame.delayCentiseconds);
            out.append(char(0));
            out.append(char(0));
            out.append(char(0x2C));
            word(out, 0);
            word(out, 0);
            word(out, width);
            word(out, height);
            out.append(char(0));
            out.append(char(2)); // minimum code size
            const QByteArray data = lzw(frame.indexes, frame.broken);
            for (qsizetype at = 0; at < data.size(); at += 255) {
                const QByteArray block = data.mid(at, 255);
                out.append(char(block.size()));
                out.append(block);
            }
            out.append(char(0));
        }
        out.append(char(0x3B));
        return out;
    }

private:
    static void word(QByteArray& out, int value) {
        out.append(char(value & 0xff));
        out.append(char((value >> 8) & 0xff));
    }

    static QByteArray lzw(const std::vector<int>& indexes, bool broken) {
        std::vector<int> codes;
        for (size_t i = 0; i < indexes.size(); ++i) {
            if (i % 2 == 0) codes.push_back(4); // clear
            codes.push_back(indexes[i]);
        }
        if (broken) codes.insert(codes.begin() + 1, 7); // no entry 7 right after a clear
        codes.push_back(5);                             // end of information
        QByteArray bytes;
        uint32_t buffer = 0;
        int bits = 0;
        for (int code : codes) {
            buffer |= uint32_t(code) << bits;
            bits += 3;
            while (bits >= 8) {
                bytes.append(char(buffer & 0xff));
                buffer >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0) bytes.append(char(buffer & 0xff));
        return bytes;
    }
};

} // namespace toolkit::testing

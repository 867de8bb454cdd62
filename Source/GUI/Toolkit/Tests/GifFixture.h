#pragma once
// Writes small animated GIF files for the tests: square frames of one palette colour
// each, with their own delays, and optionally a frame whose compressed data is broken.
// The LZW stream uses 3-bit codes only: a clear code before every two literals keeps the
// code table from growing.

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace toolkit::testing {

struct GifFrame {
    int paletteIndex; // 0 black, 1 red, 2 green, 3 blue
    int delayCentiseconds;
    bool broken = false; // a code that refers to no table entry
};

class GifFixture {
public:
    static QByteArray make(int side, const std::vector<GifFrame>& frames) {
        QByteArray out("GIF89a");
        word(out, side);
        word(out, side);
        out.append(char(0x91)); // global colour table of 4 entries
        out.append(char(0));
        out.append(char(0));
        const uint8_t palette[12] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
        out.append(reinterpret_cast<const char*>(palette), 12);
        for (const GifFrame& frame : frames) {
            out.append("\x21\xF9\x04", 3);
            out.append(char(0x04)); // dispose: restore to background
            word(out, frame.delayCentiseconds);
            out.append(char(0));
            out.append(char(0));
            out.append(char(0x2C));
            word(out, 0);
            word(out, 0);
            word(out, side);
            word(out, side);
            out.append(char(0));
            out.append(char(2)); // minimum code size
            const QByteArray data = lzw(side * side, frame.paletteIndex, frame.broken);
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

    static QByteArray lzw(int pixels, int index, bool broken) {
        std::vector<int> codes;
        for (int i = 0; i < pixels; ++i) {
            if (i % 2 == 0) codes.push_back(4); // clear
            codes.push_back(index);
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

#pragma once
// The framing shared by compressed engine assets (".mod" models, compressed textures):
// a little-endian uint32 uncompressed size N, a little-endian uint32 compressed size M,
// then M bytes of a zlib stream (RFC 1950, method 8, deflate). Streams that name the
// LZHAM method (14) are refused: that codec is not available here.
//
// Sizes read from a frame are checked before anything is allocated: M against the bytes
// that follow the header, N against kMaxUncompressedSize. N is then only an upper bound:
// the stream is inflated in steps and the output grows as bytes come, so a small frame
// that declares a large size costs what its stream really produces. The payload must come
// out at exactly N bytes and the stream must use all M bytes; anything else is refused.
// Failures are logged at ERROR and returned as false; a stream that does not inflate or
// produces more than N bytes logs the line that the engine's loaders report ("lzham
// uncompress failed! ..."). Stateless; any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class CompressedFrame {
public:
    static constexpr std::size_t kHeaderSize = 8;
    // The largest uncompressed size a frame may declare (and a payload may have): far
    // above any model or texture we ship, low enough that a hostile header cannot make
    // us reserve gigabytes.
    static constexpr std::uint32_t kMaxUncompressedSize = 256u * 1024u * 1024u;
    // Compression methods named by the low nibble of a zlib stream's first byte.
    static constexpr int kMethodDeflate = 8;
    static constexpr int kMethodLzham = 14;

    // Compresses `payload` into a whole frame (header and stream). False, with an ERROR
    // line, when the payload is larger than kMaxUncompressedSize or zlib fails.
    static bool encode(std::string_view payload, std::string* frame);

    // Decodes a whole frame held in memory into `payload`. `fileName` names the source in
    // the error lines.
    static bool decode(std::string_view frame, const std::string& fileName, std::string* payload);

    // Reads and decodes the frame file at `path`. A file that cannot be opened returns
    // false without a line: the callers report a missing asset in their own words.
    static bool readFile(const std::string& path, std::string* payload);

private:
    struct Header {
        std::uint32_t uncompressedSize;
        std::uint32_t compressedSize;
    };
    static Header parseHeader(const unsigned char* bytes);
    static bool checkHeader(const Header& header, std::size_t available, const std::string& fileName);
    static bool inflate(const Header& header, std::string_view stream, const std::string& fileName,
                        std::string* payload);
};

} // namespace platform

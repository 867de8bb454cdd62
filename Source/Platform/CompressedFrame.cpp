#include "Platform/CompressedFrame.h"

#include <algorithm>
#include <fstream>
#include <new>

#include <zlib.h>

#include "Platform/Logger.h"

namespace platform {

namespace {

void putLittleEndian32(std::uint32_t value, char* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

std::uint32_t getLittleEndian32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

} // namespace

bool CompressedFrame::encode(std::string_view payload, std::string* frame) {
    if (payload.size() > kMaxUncompressedSize) {
        VMR_LOG_ERROR("Can't compress %zu bytes: more than the %u bytes a compressed file may hold.",
                      payload.size(), kMaxUncompressedSize);
        return false;
    }
    uLongf compressedSize = compressBound(static_cast<uLong>(payload.size()));
    frame->assign(kHeaderSize + compressedSize, '\0');
    // The default zlib window (2^15 bytes) and header: method 8, a zlib stream any reader
    // of the format can inflate.
    const int status = compress2(reinterpret_cast<Bytef*>(frame->data() + kHeaderSize), &compressedSize,
                                 reinterpret_cast<const Bytef*>(payload.data()),
                                 static_cast<uLong>(payload.size()), Z_BEST_COMPRESSION);
    if (status != Z_OK) {
        VMR_LOG_ERROR("Can't compress %zu bytes, zlib error %d.", payload.size(), status);
        frame->clear();
        return false;
    }
    frame->resize(kHeaderSize + compressedSize);
    putLittleEndian32(static_cast<std::uint32_t>(payload.size()), frame->data());
    putLittleEndian32(static_cast<std::uint32_t>(compressedSize), frame->data() + 4);
    return true;
}

CompressedFrame::Header CompressedFrame::parseHeader(const unsigned char* bytes) {
    return {getLittleEndian32(bytes), getLittleEndian32(bytes + 4)};
}

bool CompressedFrame::checkHeader(const Header& header, std::size_t available, const std::string& fileName) {
    if (header.compressedSize > available) {
        VMR_LOG_ERROR("Compressed file \"%s\" declares %u compressed bytes but holds only %zu.",
                      fileName.c_str(), header.compressedSize, available);
        return false;
    }
    if (header.uncompressedSize > kMaxUncompressedSize) {
        VMR_LOG_ERROR("Compressed file \"%s\" declares %u uncompressed bytes, more than the %u allowed.",
                      fileName.c_str(), header.uncompressedSize, kMaxUncompressedSize);
        return false;
    }
    return true;
}

namespace {

// The output grows as bytes come, from this size, doubling up to the declared size: a
// frame that declares more than its stream holds costs only what the stream produces.
constexpr std::size_t kFirstOutputStep = 64 * 1024;

// Moves `text` into a block of exactly `capacity` bytes (std::string's own growth may
// double past the declared size).
void growTo(std::string& text, std::size_t capacity) {
    std::string bigger;
    bigger.reserve(capacity);
    bigger.append(text);
    text.swap(bigger);
}

// How a stream ended against the frame's declared size.
enum class InflateEnd { kMatches, kTooShort, kTrailingInput, kFailed };

struct InflateResult {
    InflateEnd end;
    int status = Z_OK;         // for kFailed: zlib's status as its one-call uncompress gives it
    std::size_t inputLeft = 0; // for kTrailingInput
};

// Inflates `stream` into `out`, which ends up holding what was produced. Output beyond
// `declared` fails with Z_BUF_ERROR, a stream that stops before its end with
// Z_DATA_ERROR; a stream that ends short of `declared` or before the last input byte is
// reported as such.
InflateResult inflateStream(std::string_view stream, std::size_t declared, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {InflateEnd::kFailed, Z_MEM_ERROR};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    out.clear();
    std::size_t limit = std::min(declared, kFirstOutputStep); // bytes `out` may hold now
    growTo(out, limit);
    InflateResult result{InflateEnd::kMatches};
    for (;;) {
        if (out.size() == limit && limit < declared) {
            limit = std::min(declared, limit * 2);
            growTo(out, limit);
        }
        // At the declared size, one more byte of room shows whether the stream goes on.
        char probe = 0;
        const std::size_t before = out.size();
        const bool full = before == declared;
        if (full) {
            z.next_out = reinterpret_cast<Bytef*>(&probe);
            z.avail_out = 1;
        } else {
            out.resize(limit);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
            z.avail_out = static_cast<uInt>(limit - before);
        }
        const int status = ::inflate(&z, Z_NO_FLUSH);
        if (full && z.avail_out == 0) {
            result = {InflateEnd::kFailed, Z_BUF_ERROR};
            break;
        }
        if (!full) out.resize(limit - z.avail_out);
        if (status == Z_STREAM_END) {
            if (out.size() != declared)
                result = {InflateEnd::kTooShort};
            else if (z.avail_in > 0)
                result = {InflateEnd::kTrailingInput, Z_OK, z.avail_in};
            break;
        }
        // With room to write, no progress means the input ran out before the stream's end.
        if (status == Z_BUF_ERROR || status == Z_NEED_DICT) {
            result = {InflateEnd::kFailed, Z_DATA_ERROR};
            break;
        }
        if (status != Z_OK) {
            result = {InflateEnd::kFailed, status};
            break;
        }
    }
    inflateEnd(&z);
    return result;
}

} // namespace

bool CompressedFrame::inflate(const Header& header, std::string_view stream, const std::string& fileName,
                              std::string* payload) {
    if (!stream.empty() && (static_cast<unsigned char>(stream[0]) & 0x0fu) == kMethodLzham) {
        VMR_LOG_ERROR("Compressed file \"%s\" holds an LZHAM stream, which this build can't decode.",
                      fileName.c_str());
        return false;
    }
    std::string out;
    const InflateResult result = inflateStream(stream, header.uncompressedSize, out);
    switch (result.end) {
    case InflateEnd::kMatches:
        payload->swap(out);
        return true;
    case InflateEnd::kTooShort:
        VMR_LOG_ERROR("Compressed file \"%s\" declares %u uncompressed bytes but its stream holds %zu.",
                      fileName.c_str(), header.uncompressedSize, out.size());
        break;
    case InflateEnd::kTrailingInput:
        VMR_LOG_ERROR("Compressed file \"%s\" has %zu compressed bytes after the end of its stream.",
                      fileName.c_str(), result.inputLeft);
        break;
    default:
        // Names the codec this framing had before zlib, with its odd "! on": kept as written,
        // tests and logs rely on it.
        VMR_LOG_ERROR("lzham uncompress failed! on file \"%s\" with error %d", fileName.c_str(),
                      result.status);
        break;
    }
    payload->clear();
    return false;
}

bool CompressedFrame::decode(std::string_view frame, const std::string& fileName, std::string* payload) {
    if (frame.size() < kHeaderSize) {
        VMR_LOG_ERROR("Compressed file \"%s\" is too short for its header.", fileName.c_str());
        return false;
    }
    const Header header = parseHeader(reinterpret_cast<const unsigned char*>(frame.data()));
    if (!checkHeader(header, frame.size() - kHeaderSize, fileName)) return false;
    return inflate(header, frame.substr(kHeaderSize, header.compressedSize), fileName, payload);
}

bool CompressedFrame::readFile(const std::string& path, std::string* payload) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff fileSize = in.tellg();
    unsigned char headerBytes[kHeaderSize];
    if (fileSize < static_cast<std::streamoff>(kHeaderSize) || !in.seekg(0) ||
        !in.read(reinterpret_cast<char*>(headerBytes), kHeaderSize)) {
        VMR_LOG_ERROR("Compressed file \"%s\" is too short for its header.", path.c_str());
        return false;
    }
    const Header header = parseHeader(headerBytes);
    if (!checkHeader(header, static_cast<std::size_t>(fileSize) - kHeaderSize, path)) return false;
    std::string stream(header.compressedSize, '\0');
    if (!in.read(stream.data(), header.compressedSize)) {
        VMR_LOG_ERROR("Can't read compressed file \"%s\".", path.c_str());
        return false;
    }
    return inflate(header, stream, path, payload);
}

} // namespace platform

/*
 * Turns a map of typed values into one byte string and back. encode() sends every key and value
 * through one Writer, which only appends, and closes with a checksum of what it has written.
 * decode() works from the outside in: length, magic and checksum come first, and only then does a
 * Reader walk the body. The Reader's position and its `ok` flag carry all parsing state. Each
 * write() overload has a matching case in Reader::value(), and the two must change together.
 */
#include "Platform/UserDefaultsCodec.h"

#include <cstring>

#include "Utilities/Crc32.h"

namespace platform {

namespace {

constexpr char kMagic[4] = {'V', 'M', 'U', 'D'};
constexpr uint32_t kFormatVersion = 1;
// Arrays nest at most this deep; a deeper file is refused rather than read recursively.
constexpr int kMaxDepth = 32;

// These numbers are stored in files, so an existing one must keep its meaning and a new kind goes
// at the end. No tag is 0, the byte a failed u8() returns, so a missing tag ends in the default
// case of Reader::value().
enum Tag : uint8_t { kBool = 1, kInteger, kReal, kText, kDate, kBytes, kArray };

class Writer {
public:
    void u8(uint8_t v) { out.push_back(static_cast<char>(v)); }
    void u32(uint32_t v) {
        // Shifting puts the lowest byte first whatever the machine's byte order: 0x01020304 is
        // stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void blob(const void* data, size_t size) {
        u32(static_cast<uint32_t>(size));
        out.append(static_cast<const char*>(data), size);
    }
    void value(const DefaultsValue& v) {
        // The type held picks the write() overload; the one for arrays calls value() again for
        // each item, so nested arrays are written by recursion.
        std::visit([this](const auto& x) { write(x); }, v.value);
    }

    std::string out;

private:
    void write(bool b) {
        u8(kBool);
        u8(b ? 1 : 0);
    }
    void write(int64_t i) {
        u8(kInteger);
        u64(static_cast<uint64_t>(i));
    }
    void write(double d) {
        uint64_t bits;
        // Copies the bit pattern; a cast would convert the number and lose its fraction.
        std::memcpy(&bits, &d, sizeof bits);
        u8(kReal);
        u64(bits);
    }
    void write(const std::string& s) {
        u8(kText);
        blob(s.data(), s.size());
    }
    void write(const DefaultsValue::Date& date) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(date.time_since_epoch());
        u8(kDate);
        u64(static_cast<uint64_t>(ns.count()));
    }
    void write(const DefaultsValue::Bytes& bytes) {
        u8(kBytes);
        blob(bytes.data(), bytes.size());
    }
    void write(const DefaultsValue::Array& array) {
        u8(kArray);
        u32(static_cast<uint32_t>(array.size()));
        for (const DefaultsValue& item : array) value(item);
    }
};

// Every read checks the remaining length; a failed read leaves `ok` false for good.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    bool ok = true;

    uint8_t u8() {
        if (!need(1)) return 0;
        return static_cast<uint8_t>(in_[at_++]);
    }
    uint32_t u32() {
        uint32_t v = 0;
        // Stops at the first missing byte and returns what it has so far, so the result counts
        // only while `ok` is true.
        for (int i = 0; i < 4 && ok; ++i) v |= uint32_t{u8()} << (8 * i);
        return v;
    }
    uint64_t u64() {
        uint64_t v = 0;
        for (int i = 0; i < 8 && ok; ++i) v |= uint64_t{u8()} << (8 * i);
        return v;
    }
    std::string_view blob() {
        const uint32_t size = u32();
        // Also refuses when the length itself was cut short, since `ok` is then already false. The
        // view returned points into the input; callers copy it.
        if (!need(size)) return {};
        std::string_view out = in_.substr(at_, size);
        at_ += size;
        return out;
    }
    bool atEnd() const { return at_ == in_.size(); }
    size_t remaining() const { return in_.size() - at_; }

    // Reads one tagged value; `depth` is the number of arrays around it. After false, `out` may
    // hold a partly read value and must not be used.
    bool value(DefaultsValue& out, int depth) {
        switch (u8()) {
        case kBool: {
            const uint8_t b = u8();
            if (b > 1) return ok = false;
            out = DefaultsValue(b == 1);
            break;
        }
        case kInteger:
            out = DefaultsValue(static_cast<int64_t>(u64()));
            break;
        case kReal: {
            const uint64_t bits = u64();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            out = DefaultsValue(d);
            break;
        }
        case kText:
            out = DefaultsValue(std::string(blob()));
            break;
        case kDate:
            out = DefaultsValue(DefaultsValue::Date(std::chrono::duration_cast<DefaultsValue::Date::duration>(
                std::chrono::nanoseconds(static_cast<int64_t>(u64())))));
            break;
        case kBytes: {
            std::string_view b = blob();
            out = DefaultsValue(DefaultsValue::Bytes(b.begin(), b.end()));
            break;
        }
        case kArray: {
            // A top-level value has depth 0, so 32 arrays inside one another are read and a 33rd
            // is refused.
            if (depth >= kMaxDepth) return ok = false;
            const uint32_t count = u32();
            // Each value takes at least two bytes: a count beyond that is damage.
            if (!ok || count > remaining() / 2) return ok = false;
            // Allocates only after the check above: with 10 bytes left, a count of 6 is refused
            // before any item is made.
            DefaultsValue::Array array(count);
            for (DefaultsValue& item : array)
                if (!value(item, depth + 1)) return false;
            out = DefaultsValue(std::move(array));
            break;
        }
        default:
            return ok = false;
        }
        // The scalar cases don't test their reads; a cut one shows here through `ok`.
        return ok;
    }

private:
    bool need(size_t size) {
        // at_ never passes the end, so the subtraction can't wrap, while at_ + size could.
        if (ok && size <= in_.size() - at_) return true;
        ok = false;
        return false;
    }

    std::string_view in_;
    size_t at_ = 0;
};

} // namespace

std::string UserDefaultsCodec::encode(const Entries& entries) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.u32(kFormatVersion);
    w.u32(static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        w.blob(key.data(), key.size());
        w.value(value);
    }
    // The checksum is computed before u32() appends it, so it doesn't cover itself.
    w.u32(utilities::crc32(0, w.out.data(), w.out.size()));
    // `out` is a member, so without the move it would be copied.
    return std::move(w.out);
}

std::optional<UserDefaultsCodec::Entries> UserDefaultsCodec::decode(std::string_view bytes) {
    // The smallest file has 16 bytes: magic, version, a count of 0 and checksum, four each. This
    // also keeps the subtraction below from wrapping.
    if (bytes.size() < sizeof kMagic + 12 || bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, 4))
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader checksum(bytes.substr(body.size()));
    if (checksum.u32() != utilities::crc32(0, body.data(), body.size())) return std::nullopt;

    Reader r(body.substr(sizeof kMagic));
    if (r.u32() != kFormatVersion) return std::nullopt;
    const uint32_t count = r.u32();
    Entries entries;
    // The count reserves nothing; a false one ends at the first failed read.
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        std::string key(r.blob());
        // The writer lists keys in ascending order, once each; anything else is damage.
        if (!entries.empty() && key <= entries.rbegin()->first) return std::nullopt;
        DefaultsValue value;
        if (!r.value(value, 0)) return std::nullopt;
        // Keys arrive in ascending order, so the end is the right hint and spares a search.
        entries.emplace_hint(entries.end(), std::move(key), std::move(value));
    }
    // Bytes left over after the last entry also refuse the file.
    if (!r.ok || !r.atEnd()) return std::nullopt;
    return entries;
}

} // namespace platform

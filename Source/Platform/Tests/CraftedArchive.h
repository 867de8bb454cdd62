#pragma once
// Zip archives written byte by byte, whose central directory states whatever sizes a test
// asks for: the archives that outside packages built to exhaust memory or disk look like,
// made in an instant and without the gigabytes they claim. Entries are stored; an entry's
// stated sizes default to its real ones.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velmora_test {

struct CraftedEntry {
    std::string name;
    std::string bytes;
    std::optional<std::uint32_t> statedSize;       // the uncompressed size claimed
    std::optional<std::uint32_t> statedCompressed; // the compressed size claimed
};

inline std::uint32_t crc32Of(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline bool writeCraftedArchive(const std::string& path, const std::vector<CraftedEntry>& entries) {
    std::string out, directory;
    auto put16 = [](std::string& s, std::uint32_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::string& s, std::uint32_t v) {
        put16(s, v & 0xFFFF);
        put16(s, v >> 16);
    };
    for (const CraftedEntry& entry : entries) {
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32Of(entry.bytes);
        const std::uint32_t size = entry.statedSize.value_or(static_cast<std::uint32_t>(entry.bytes.size()));
        const std::uint32_t compressed =
            entry.statedCompressed.value_or(static_cast<std::uint32_t>(entry.bytes.size()));
        auto header = [&](std::string& s, bool central) {
            put32(s, central ? 0x02014b50u : 0x04034b50u);
            if (central) put16(s, 20); // made by
            put16(s, 20);              // needed
            put16(s, 0);               // flags
            put16(s, 0);               // stored
            put16(s, 0);               // time
            put16(s, 0x21);            // 1 January 1980
            put32(s, crc);
            put32(s, compressed);
            put32(s, size);
            put16(s, static_cast<std::uint32_t>(entry.name.size()));
            put16(s, 0); // extra
            if (central) {
                put16(s, 0); // comment
                put16(s, 0); // disk
                put16(s, 0); // internal attributes
                put32(s, 0); // external attributes
                put32(s, offset);
            }
            s += entry.name;
        };
        header(out, false);
        out += entry.bytes;
        header(directory, true);
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50u);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace velmora_test

// Reading packages that lie: entries that claim or inflate to more than an entry may
// hold, entries whose bytes do not match their declared size or checksum, and packages
// that name two entries alike. The archives are built byte by byte here, since libzip
// refuses to write most of them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"

using platform::FileHelper;
using platform::kLogError;
using platform::ScopedLogCapture;

namespace {

// One entry as it goes into the archive: its stored bytes and what the headers say.
struct RawEntry {
    std::string name;
    uint16_t method = 0; // 0 stored, 8 deflated
    std::string data;    // as stored in the archive
    uint32_t crc = 0;
    uint32_t size = 0; // the declared uncompressed size
};

void put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A zip archive of the entries, local headers and central directory agreeing.
std::string zipOf(const std::vector<RawEntry>& entries) {
    std::string out;
    std::string directory;
    for (const RawEntry& e : entries) {
        const uint32_t offset = static_cast<uint32_t>(out.size());
        std::string common;
        put16(common, 20); // version needed
        put16(common, 0);  // flags
        put16(common, e.method);
        put16(common, 0);    // time
        put16(common, 0x21); // date: 1980-01-01
        put32(common, e.crc);
        put32(common, static_cast<uint32_t>(e.data.size()));
        put32(common, e.size);
        put16(common, static_cast<uint32_t>(e.name.size()));
        put16(common, 0); // extra field length

        put32(out, 0x04034b50);
        out += common + e.name + e.data;

        put32(directory, 0x02014b50);
        put16(directory, 20); // version made by
        directory += common;
        put16(directory, 0); // comment length
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += e.name;
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(entries.size()));
    put16(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

RawEntry stored(const std::string& name, const std::string& bytes) {
    return {name, 0, bytes,
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size())),
            static_cast<uint32_t>(bytes.size())};
}

// `mebibytes` MiB of zeros, deflated without ever holding them: 1 MiB of zeros deflated
// with a full flush (which forgets the history, so copies of it can follow one another),
// repeated, then an empty final block.
RawEntry zeros(const std::string& name, uint32_t mebibytes) {
    const std::string mebibyte(1 << 20, '\0');
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string block(8192, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(mebibyte.data()));
    z.avail_in = static_cast<uInt>(mebibyte.size());
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    deflate(&z, Z_FULL_FLUSH);
    block.resize(block.size() - z.avail_out);
    deflateEnd(&z);

    RawEntry entry{name, 8, {}, 0, 0};
    const uLong crcOfMebibyte = crc32(0, reinterpret_cast<const Bytef*>(mebibyte.data()), mebibyte.size());
    entry.data.reserve(block.size() * mebibytes + 2);
    for (uint32_t i = 0; i < mebibytes; ++i) {
        entry.data += block;
        entry.crc = static_cast<uint32_t>(crc32_combine(entry.crc, crcOfMebibyte, 1 << 20));
    }
    entry.data += std::string("\x03\x00", 2); // the final, empty, fixed-Huffman block
    entry.size = static_cast<uint32_t>(uint64_t(mebibytes) << 20);
    return entry;
}

// The peak resident memory of this process since the last reset, in KiB.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class FileHelperArchiveReader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }
    std::string writeArchive(const std::vector<RawEntry>& entries) {
        const std::string path = temp_ / "package.vmra";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << zipOf(entries);
        return path;
    }

    velmora_test::TempFolder temp_;
};

TEST_F(FileHelperArchiveReader, ReadsManyEntriesThroughOneOpening) {
    const std::string path =
        writeArchive({stored("mimetype", "application/vmra"), zeros("zeros", 1), stored("empty", "")});
    FileHelper::ArchiveReader reader;
    ASSERT_TRUE(reader.open(path, true));
    EXPECT_EQ(reader.names(), (std::vector<std::string>{"mimetype", "zeros", "empty"}));
    EXPECT_TRUE(reader.contains("zeros"));
    EXPECT_FALSE(reader.contains("Zeros"));
    std::string out = "kept:";
    ASSERT_TRUE(reader.read("mimetype", out, true));
    EXPECT_EQ(out, "kept:application/vmra");
    std::string zero;
    ASSERT_TRUE(reader.read("zeros", zero, true));
    EXPECT_EQ(zero, std::string(1 << 20, '\0'));
    std::string empty;
    EXPECT_TRUE(reader.read("empty", empty, true));
    EXPECT_TRUE(empty.empty());

    // The archive replaced on disk: the reader keeps the one it opened.
    FileHelper::deleteFile(path);
    std::string again;
    EXPECT_TRUE(reader.read("mimetype", again, true));
    EXPECT_EQ(again, "application/vmra");
}

// An entry may be a few kilobytes in the archive and gigabytes once inflated. None of
// these is read, and none costs more than a little memory or time.
TEST_F(FileHelperArchiveReader, RefusesEntriesLargerThanTheCapOrTheirDeclaredSize) {
    const RawEntry gibibyte = zeros("huge.bin", 1024); // declares 1 GiB, honestly
    RawEntry liar = gibibyte;                          // inflates to 1 GiB, declares 1000 bytes
    liar.name = "liar.bin";
    liar.size = 1000;
    RawEntry badChecksum = stored("sum.bin", "the bytes of an entry");
    badChecksum.crc ^= 1;
    RawEntry longer = stored("long.bin", "twenty bytes exactly");
    longer.size = 10;
    RawEntry shorter = stored("short.bin", "ten bytes.");
    shorter.size = 20;
    const std::string path = writeArchive({gibibyte, liar, badChecksum, longer, shorter});
    const std::string where = "' inside archive '" + path + "'";

    struct Case {
        std::string name;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"huge.bin", " FileHelper::readFileFromArchive - 'huge.bin" + where +
                         " declares 1073741824 bytes, more than the 268435456 an entry may have"},
        {"liar.bin", " FileHelper::readFileFromArchive - 'liar.bin" + where +
                         " inflates past the 1000 bytes it declares"},
        {"sum.bin", " FileHelper::readFileFromArchive - zip_fread failed - 'sum.bin" + where},
        {"long.bin",
         " FileHelper::readFileFromArchive - 'long.bin" + where + " inflates past the 10 bytes it declares"},
        {"short.bin", " FileHelper::readFileFromArchive - zip_fread failed - 'short.bin" + where},
    };
    FileHelper::ArchiveReader reader;
    ASSERT_TRUE(reader.open(path, true));
    for (const Case& c : cases) {
        resetPeakResident();
        const long before = peakResidentKiB();
        const auto start = std::chrono::steady_clock::now();
        ScopedLogCapture log;
        std::string out = "unchanged";
        EXPECT_FALSE(reader.read(c.name, out, true)) << c.name;
        EXPECT_EQ(out, "unchanged") << c.name;
        ASSERT_EQ(log.entries.size(), 1u) << c.name;
        EXPECT_EQ(log.entries[0].level, kLogError);
        EXPECT_EQ(log.entries[0].text, c.line);
        EXPECT_LT(peakResidentKiB() - before, 300 * 1024) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << c.name;
    }
    // The static read applies the same checks.
    std::string out;
    EXPECT_FALSE(FileHelper::readFileFromArchive(path, "liar.bin", out, false));
    EXPECT_TRUE(out.empty());
}

TEST_F(FileHelperArchiveReader, RefusesPackagesNamingTwoEntriesAlike) {
    const std::string path =
        writeArchive({stored("mimetype", "application/vmra"), stored("project.proto", "the first scene"),
                      stored("other", "o"), stored("project.proto", "the second scene")});
    ScopedLogCapture log;
    FileHelper::ArchiveReader reader;
    EXPECT_FALSE(reader.open(path, true));
    EXPECT_EQ(reader.failure(), FileHelper::ArchiveReader::Failure::kDuplicateNames);
    EXPECT_EQ(reader.duplicateName(), "project.proto");
    EXPECT_FALSE(reader.isOpen());

    std::string out;
    std::vector<std::string> names;
    EXPECT_FALSE(FileHelper::readFileFromArchive(path, "other", out, true));
    EXPECT_FALSE(FileHelper::listFilesInArchive(path, names));
    EXPECT_FALSE(FileHelper::fileExistInArchive(path, "other"));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(names.empty());
    const std::vector<std::string> expected = {
        "Cannot open the archive '" + path + "': two entries are named 'project.proto'",
        " FileHelper::readFileFromArchive - two entries are named 'project.proto' inside archive '" + path +
            "'; 'other' is not read",
        " FileHelper::listFilesInArchive - two entries are named 'project.proto' in '" + path + "'",
        " FileHelper::fileExistInArchive - two entries are named 'project.proto' in '" + path + "'",
    };
    ASSERT_EQ(log.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.entries[i].text, expected[i]);
}

// Something other than a regular file where a package should be is refused at once,
// without blocking on a FIFO.
TEST_F(FileHelperArchiveReader, RefusesWhatIsNotARegularFile) {
    const std::string folder = temp_ / "folder.vmra";
    const std::string fifo = temp_ / "fifo.vmra";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder, fifo}) {
        FileHelper::ArchiveReader reader;
        EXPECT_FALSE(reader.open(path, false)) << path;
        EXPECT_EQ(reader.failure(), FileHelper::ArchiveReader::Failure::kUnreadableFile) << path;
        EXPECT_FALSE(FileHelper::writeFileInArchive(path, "x", std::string("y"), true, false)) << path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace

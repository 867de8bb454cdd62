/*
 * Computes a SHA-256 fingerprint of a zip package, read from a path or from memory. Both entry
 * points open the archive read-only and hand it to one routine, which collects and sorts the
 * entries, hashes the content of each one separately, then feeds name and content hash into a
 * second, overall hash. One running byte count passes through all the entries, so the size limit
 * holds for the package and not per entry. A failure at any step gives no digest, and its reason
 * goes to the caller's error text if there is one.
 */
#include "Platform/CloudMirrorDigest.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <utility>
#include <vector>
#include <zip.h>

namespace platform {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Owns one SHA-256 computation. When OpenSSL cannot allocate or start it, `context` is null, and
// callers must test that before calling update or finish. Freeing a null context is harmless.
struct DigestContext {
    DigestContext() : context(EVP_MD_CTX_new()) {
        if (context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
            EVP_MD_CTX_free(context);
            context = nullptr;
        }
    }
    ~DigestContext() { EVP_MD_CTX_free(context); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;

    bool update(const void* data, std::size_t size) { return EVP_DigestUpdate(context, data, size) == 1; }
    // Writes the number as eight bytes, lowest first, so the digest does not depend on the
    // machine's byte order: 300 (0x012C) becomes 2C 01 and six zero bytes.
    bool updateNumber(uint64_t value) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
        return update(bytes, sizeof bytes);
    }
    bool finish(std::array<unsigned char, 32>& out) {
        unsigned int size = 0;
        return EVP_DigestFinal_ex(context, out.data(), &size) == 1 && size == out.size();
    }

    EVP_MD_CTX* context;
};

// Discarding closes the archive without writing anything back to it.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

std::optional<std::string> fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
}

// The text may belong to the error object, so it is copied before zip_error_fini releases it.
std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Streams one entry into its own digest; adds its uncompressed size to `total`.
bool entryDigest(zip_t* archive, zip_uint64_t index, uint64_t& total, std::array<unsigned char, 32>& out,
                 std::string& why) {
    DigestContext context;
    if (!context.context) {
        why = "no SHA-256";
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        why = zip_error_strerror(zip_get_error(archive));
        return false;
    }
    std::vector<char> chunk(kChunk);
    bool ok = true;
    while (true) {
        const zip_int64_t n = zip_fread(file, chunk.data(), chunk.size());
        if (n < 0) {
            why = zip_error_strerror(zip_file_get_error(file)); // a damaged entry or a wrong CRC
            ok = false;
            break;
        }
        if (n == 0) break;
        // Counts the bytes actually inflated rather than the size the archive declares. The test
        // follows each chunk, so an excess is noticed at most 64 KiB past the limit; a total of
        // exactly 4 GiB still passes.
        total += static_cast<uint64_t>(n);
        if (total > CloudMirrorDigest::kMaxUncompressedTotal) {
            why = "the package inflates beyond the limit";
            ok = false;
            break;
        }
        if (!context.update(chunk.data(), static_cast<std::size_t>(n))) {
            why = "SHA-256 failed";
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    return ok && context.finish(out);
}

std::optional<std::string> digestOf(zip_t* archive, std::string* error) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) return fail(error, "cannot count the entries");
    std::vector<std::pair<std::string, zip_uint64_t>> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        // Raw names are the stored bytes, with no character set guessed or converted, so the hash
        // covers exactly what the archive holds.
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) return fail(error, "an entry without a name");
        if (std::strcmp(name, CloudMirrorDigest::kMetaDataEntry) == 0 ||
            std::strcmp(name, CloudMirrorDigest::kThumbnailEntry) == 0)
            continue;
        entries.emplace_back(name, static_cast<zip_uint64_t>(i));
    }
    // Sorts by name bytes, then by index, so entries that share a name keep their archive order.
    // The index travels with the name because entryDigest opens entries by position.
    std::sort(entries.begin(), entries.end());

    DigestContext whole;
    if (!whole.context) return fail(error, "no SHA-256");
    uint64_t total = 0;
    for (const auto& entry : entries) {
        std::array<unsigned char, 32> contentDigest{};
        std::string why;
        if (!entryDigest(archive, entry.second, total, contentDigest, why))
            return fail(error, "entry '" + entry.first + "': " + why);
        // Length-prefixed names keep the encoding unambiguous.
        if (!whole.updateNumber(entry.first.size()) ||
            !whole.update(entry.first.data(), entry.first.size()) ||
            !whole.update(contentDigest.data(), contentDigest.size()))
            return fail(error, "SHA-256 failed");
    }
    std::array<unsigned char, 32> result{};
    if (!whole.finish(result)) return fail(error, "SHA-256 failed");
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (unsigned char byte : result) {
        // High half first: the byte 0xA7 gives "a7", and 32 bytes give 64 digits.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

} // namespace

std::optional<std::string> CloudMirrorDigest::ofPackage(const std::string& path, std::string* error) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other on opening, and an
    // inconsistent archive is refused here.
    Archive archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) return fail(error, path + ": " + zipErrorText(code));
    return digestOf(archive.get(), error);
}

std::optional<std::string> CloudMirrorDigest::ofPackageBytes(std::string_view bytes, std::string* error) {
    // libzip would take no bytes at all for a new, empty archive.
    if (bytes.empty()) return fail(error, "no bytes");
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 leaves ownership with the caller: libzip reads straight from `bytes`, which must stay
    // valid until the archive is closed at the end of this function.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    if (!source) {
        zip_error_fini(&zipError);
        return fail(error, "cannot read the bytes");
    }
    Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    if (!archive) {
        // Only a successful open hands the source to the archive, so after a failure it must be
        // freed here. Freeing it on the success path would release it twice.
        zip_source_free(source);
        std::string text = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return fail(error, text);
    }
    zip_error_fini(&zipError);
    return digestOf(archive.get(), error);
}

} // namespace platform

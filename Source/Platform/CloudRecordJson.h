#pragma once
// The record file of the cloud record store ("record.json") and its strict reader.
//
//   {"recordType": "Projects", "recordName": "<name>",
//    "modificationDate": <whole nanoseconds since 1970>, "changeTag": "<32 hex digits>",
//    "fields": {"<text field>": "<text>", "<bytes field>": "<base64>",
//               "<asset field>": {"file": "asset-<change tag>.vmra", "size": <bytes>}}}
//
// Other machines write these files, so the reader accepts exactly this shape: UTF-8,
// known keys only, each once and with its type, the fields of the known-field table
// (CloudRecord), the size limits of CloudRecord, no floats, arrays, booleans or nulls,
// and a whole file of at most kMaxFileSize bytes. Stateless; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/CloudRecord.h"

namespace platform {

class CloudRecordJson {
public:
    static constexpr const char* kFileName = "record.json";
    // The largest byte field in base64, with room for every other field.
    static constexpr std::size_t kMaxFileSize = (CloudRecord::kMaxBytesSize + 2) / 3 * 4 + 256 * 1024;

    // What the reader gives: the record without its asset's bytes, and, when it has an
    // asset, the asset's field, file name and announced size.
    struct Parsed {
        CloudRecord record;
        std::string assetKey; // empty when the record has no asset
        std::string assetFile;
        std::uint64_t assetSize = 0;
    };

    // The file for `record`, which carries its change tag and modification date. The
    // asset's size is the field value's size unless `assetSize` gives it.
    static std::string write(const CloudRecord& record,
                             std::optional<std::uint64_t> assetSize = std::nullopt);
    // The record, or none with `error` saying why it was refused.
    static std::optional<Parsed> read(std::string_view json, std::string& error);

    // "asset-<tag>.vmra": each save's asset has a file name of its own.
    static std::string assetFileName(std::string_view changeTag);
    // 32 lowercase hexadecimal digits.
    static bool isValidChangeTag(std::string_view tag);
    // A fresh random tag of that form (128 bits from the system's random source).
    static std::string newChangeTag();

    // Standard base64 with padding; the decoder refuses anything but the one canonical
    // encoding of some bytes.
    static std::string base64Encode(std::string_view bytes);
    static std::optional<std::string> base64Decode(std::string_view text);
};

} // namespace platform

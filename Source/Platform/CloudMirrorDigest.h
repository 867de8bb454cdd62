#pragma once
// The fingerprint of a project package's content that the cloud mirror keeps at every
// synchronisation, so that a local edit is seen whatever the clocks of the machines say.
//
// It is a SHA-256 over the package's entries in name order (each entry's name and the
// SHA-256 of its uncompressed bytes), leaving out the two entries that a sync or a save
// rewrites without an edit: the metadata and the thumbnail. Two packages with the same
// entries therefore have the same digest however they were compressed or ordered.
//
// Packages may come from other machines: entries are streamed (never read whole), their
// CRCs are checked, and the uncompressed total is bounded. Stateless; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CloudMirrorDigest {
public:
    static constexpr const char* kMetaDataEntry = "project.meta";
    static constexpr const char* kThumbnailEntry = "project.proto.bmp";
    // Packages that inflate to more than this are refused.
    static constexpr uint64_t kMaxUncompressedTotal = uint64_t(4) << 30;

    // The digest as 64 lowercase hexadecimal digits; none (and `error` set when given)
    // when the package cannot be read as a zip archive to its end.
    static std::optional<std::string> ofPackage(const std::string& path, std::string* error = nullptr);
    static std::optional<std::string> ofPackageBytes(std::string_view bytes, std::string* error = nullptr);
};

} // namespace platform

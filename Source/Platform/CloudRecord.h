#pragma once
// One record of the cloud record store: a type and a name that identify it, its fields
// (texts, byte arrays, and at most one asset, the file that travels with the record),
// and the two values the store sets on every save: the server modification date and
// the change tag.
//
// Only the record types and fields of the known-field table below can be stored; a
// record read back from the cloud folder is checked against the same table. A plain
// value type; any thread.

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/CompressedFrame.h"

namespace platform {

enum class CloudFieldType { Text, Bytes, Asset };

class CloudRecord {
public:
    using Date = std::chrono::system_clock::time_point;

    struct Field {
        CloudFieldType type = CloudFieldType::Text;
        std::string value; // the text, the bytes, or the asset file's bytes
        bool operator==(const Field& other) const = default;
    };
    using Fields = std::map<std::string, Field>;

    // The record type of mirrored projects and its fields (the record name is the
    // project's UUID).
    static constexpr const char* kProjectsType = "Projects";
    static constexpr const char* kProjectUUID = "ProjectUUID";                 // text
    static constexpr const char* kProjectAsset = "ProjectAsset";               // asset: the package
    static constexpr const char* kProjectRelativePath = "ProjectRelativePath"; // text
    static constexpr const char* kProjectDeviceName = "ProjectDeviceName";     // text
    static constexpr const char* kProjectData = "ProjectData";                 // bytes: older form

    // Size limits, enforced on save and on read: a text in UTF-8 bytes, a byte array,
    // an asset file. Record types and names are 1 to kMaxNameLength ASCII letters,
    // digits, '-' and '_'.
    static constexpr std::size_t kMaxTextSize = 4096;
    static constexpr std::size_t kMaxBytesSize = CompressedFrame::kMaxUncompressedSize;
    static constexpr std::size_t kMaxAssetSize = CompressedFrame::kMaxUncompressedSize;
    static constexpr std::size_t kMaxNameLength = 64;

    CloudRecord() = default;
    CloudRecord(std::string recordType, std::string recordName)
        : recordType_(std::move(recordType)), recordName_(std::move(recordName)) {}

    const std::string& recordType() const { return recordType_; }
    const std::string& recordName() const { return recordName_; }

    void setText(const std::string& key, std::string text) {
        fields_[key] = {CloudFieldType::Text, std::move(text)};
    }
    void setBytes(const std::string& key, std::string bytes) {
        fields_[key] = {CloudFieldType::Bytes, std::move(bytes)};
    }
    void setAsset(const std::string& key, std::string bytes) {
        fields_[key] = {CloudFieldType::Asset, std::move(bytes)};
    }
    void removeField(const std::string& key) { fields_.erase(key); }

    // The field's value when present with that type, else null.
    const std::string* text(const std::string& key) const { return value(key, CloudFieldType::Text); }
    const std::string* bytes(const std::string& key) const { return value(key, CloudFieldType::Bytes); }
    const std::string* asset(const std::string& key) const { return value(key, CloudFieldType::Asset); }
    const Fields& fields() const { return fields_; }

    // Set by the store on save; a record made here has neither, and its save creates it.
    const std::string& changeTag() const { return changeTag_; }
    const std::optional<Date>& modificationDate() const { return modificationDate_; }
    void setServerState(std::string changeTag, Date modificationDate) {
        changeTag_ = std::move(changeTag);
        modificationDate_ = modificationDate;
    }

    bool operator==(const CloudRecord& other) const = default;

    // True for a valid record type or record name (see kMaxNameLength).
    static bool isValidName(std::string_view name);
    // The type of a known field of a known record type; none otherwise.
    static std::optional<CloudFieldType> knownFieldType(std::string_view recordType, std::string_view key);
    static bool isKnownType(std::string_view recordType);
    // True for well-formed UTF-8 (texts must be, as they are stored as JSON).
    static bool isValidUtf8(std::string_view text);
    // An empty text when the record can be stored (known type and fields, valid names,
    // texts in UTF-8, sizes within the limits); otherwise why not.
    std::string whyNotStorable() const;

private:
    const std::string* value(const std::string& key, CloudFieldType type) const {
        auto it = fields_.find(key);
        return it != fields_.end() && it->second.type == type ? &it->second.value : nullptr;
    }

    std::string recordType_;
    std::string recordName_;
    Fields fields_;
    std::string changeTag_;
    std::optional<Date> modificationDate_;
};

} // namespace platform

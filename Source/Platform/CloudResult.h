#pragma once
// The outcome of a cloud record store operation: one error enum with its texts, a status
// that adds the detail (the system's text for I/O errors), and a result that carries a
// value on success. Plain value types; any thread.

#include <string>
#include <utility>

namespace platform {

enum class CloudError {
    None,
    UnknownItem,         // no record of that name
    ServerRecordChanged, // the record was saved elsewhere since it was fetched (or exists already)
    InvalidArguments,    // a bad record type or name, an unknown field, a size over its limit
    IoError,             // anything else: the folder, the disk, a damaged record
};

// "no error", "unknown item", "server record changed", "invalid arguments", "I/O error".
const char* cloudErrorText(CloudError error);

struct CloudStatus {
    CloudError error = CloudError::None;
    std::string detail;

    bool ok() const { return error == CloudError::None; }
    // The error's text, then ": " and the detail when there is one.
    std::string message() const {
        std::string text = cloudErrorText(error);
        if (!detail.empty()) text += ": " + detail;
        return text;
    }
    static CloudStatus failure(CloudError error, std::string detail = {}) {
        return {error, std::move(detail)};
    }
};

template <typename T> struct CloudResult {
    CloudStatus status;
    T value{}; // meaningful only when ok()

    bool ok() const { return status.ok(); }
    CloudError error() const { return status.error; }
};

} // namespace platform

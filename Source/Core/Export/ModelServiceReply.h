#pragma once
// Reads the online 3D-model service's answer to an upload: a JSON object whose top-level
// "uid" and "uri" name the new model. Stateless; any thread.

#include <cstddef>
#include <optional>
#include <string>

namespace utilities {

struct ModelServiceReply {
    // The string values at the top-level keys; empty when absent or not a plain value.
    std::string uid;
    std::string uri;
};

// Answers larger than this are not parsed: the service's answer is a few hundred bytes.
inline constexpr size_t kMaxModelServiceReplyBytes = 1 << 20;

// The two values, or nothing when the body is not JSON (or larger than the bound, or
// nested deeper than any answer of the service: the reader descends recursively).
std::optional<ModelServiceReply> readModelServiceReply(const std::string& body);

} // namespace utilities

#pragma once
// The failure that the community loader's completions receive: a transport failure of
// the request layer, by its kind, or `badReply` for an answer that the loader cannot use
// (a body that does not read, or a status that the operation does not accept), so that a
// caller tells a bad answer from a network that failed. The error text that screens pass
// to the failure handling is the description: the request layer's text for a transport
// failure (which the failure handling recognises), the decoding description or
// "HTTP status N" for a bad reply. A plain value; any one thread.

#include <string>

#include "Platform/NetworkManager.h"

namespace community {

struct RequestError {
    // cancelled: the request was given up on purpose (its description "Request explicitly
    // cancelled.", which the failure handling knows).
    enum class Kind { offline, timedOut, cannotConnect, tooLarge, tls, other, badReply, cancelled };

    Kind kind = Kind::other;
    std::string description;

    const std::string& errorText() const { return description; }

    // The error of a transport failure of `failure`'s kind.
    static RequestError transport(platform::NetworkFailure failure, std::string description);
    static RequestError badReply(std::string description) { return {Kind::badReply, std::move(description)}; }
    static RequestError cancelled() { return {Kind::cancelled, "Request explicitly cancelled."}; }

    friend bool operator==(const RequestError&, const RequestError&) = default;
};

} // namespace community

// Feeds arbitrary bytes to the script-message reader: it must refuse (saying why) or
// accept without reading out of bounds, and what it accepts must write back, kind by
// kind, to a body that reads as the same entries and writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/ScriptMessage.h"

namespace {

using platform::ScriptMessage;

void appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// The body that the entries came from, in compact form.
std::string bodyOf(const ScriptMessage& message) {
    std::string body = "{";
    for (const ScriptMessage::Entry& entry : message.entries()) {
        if (body.size() > 1) body.push_back(',');
        appendQuoted(body, entry.name);
        body.push_back(':');
        switch (entry.kind) {
        case ScriptMessage::Kind::String:
            appendQuoted(body, entry.value);
            break;
        case ScriptMessage::Kind::Boolean:
            if (entry.value != "1" && entry.value != "0") std::abort();
            body += entry.value == "1" ? "true" : "false";
            break;
        case ScriptMessage::Kind::Null:
            if (entry.value != "<null>") std::abort();
            body += "null";
            break;
        case ScriptMessage::Kind::Number:
        case ScriptMessage::Kind::Array:
        case ScriptMessage::Kind::Object:
            body += entry.value;
            break;
        }
    }
    body.push_back('}');
    return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<ScriptMessage> message = ScriptMessage::parse(bytes, error);
    if (!message) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (!error.empty()) std::abort();
    // Numbers may grow when written in full ("1e20"), so a rewritten body can pass the
    // size limit that the original met.
    const std::string body = bodyOf(*message);
    if (body.size() > ScriptMessage::kMaxBodySize) return 0;
    const std::optional<ScriptMessage> again = ScriptMessage::parse(body, error);
    if (!again || again->entries() != message->entries()) std::abort();
    if (bodyOf(*again) != body) std::abort();
    return 0;
}

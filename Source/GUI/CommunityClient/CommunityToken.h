#pragma once
// The reply of a successful token request: the session token (a JWT that later requests
// carry as a bearer token), or none when the reply holds no "token". A plain value; any
// one thread. The token is a secret: it is never logged.

#include <optional>
#include <string>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct CommunityToken {
    std::optional<std::string> token;

    void read(JsonObjectReader& reader) { reader.text("token", token); }
    void write(JsonObjectWriter& writer) const { writer.text("token", token); }

    friend bool operator==(const CommunityToken&, const CommunityToken&) = default;
};

} // namespace community

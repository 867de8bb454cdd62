#pragma once
// The body of the token request: the login as entered and the password encoded by
// Encryption::encryptPassword, never the password itself. Unset fields are left out.
// A plain value; any one thread.

#include <optional>
#include <string>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct AuthenticationToken {
    std::optional<std::string> login;
    std::optional<std::string> pass;

    void read(JsonObjectReader& reader) {
        reader.text("login", login);
        reader.text("pass", pass);
    }
    void write(JsonObjectWriter& writer) const {
        writer.text("login", login);
        writer.text("pass", pass);
    }

    friend bool operator==(const AuthenticationToken&, const AuthenticationToken&) = default;
};

} // namespace community

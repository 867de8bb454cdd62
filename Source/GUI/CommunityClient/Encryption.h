#pragma once
// The password as the token request sends it: its UTF-8 bytes, exactly as entered,
// encrypted with AES-256 in CBC mode with PKCS#7 padding under the key and vector that
// the client shares with the community service (the community settings), then written in
// standard Base64 without line breaks. The vector never changes, so one password always
// gives the same text: this is the service's scheme, and the text is as good as the
// password for it; it is never logged nor stored. Stateless; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace community {

class Encryption {
public:
    // None, with one ERROR line (lengths only), when the key is not 32 bytes or the
    // vector not 16 (or the password is over a mebibyte).
    static std::optional<std::string> encryptPassword(std::string_view password, std::string_view key,
                                                      std::string_view vector);
};

} // namespace community

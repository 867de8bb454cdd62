#pragma once
// The allow-list that decides which pages a web view host may load and which frames may
// post script messages to native code. An owner answers WebViewListener::shouldLoadUrl
// with allowsUrl; WebViewHost checks the sender of every script message with
// allowsOrigin.
//
// Only https reaches a listed host: the host must equal a listed domain or be one of its
// sub-domains (case ignored), on the listed port (443 when the entry names none). The
// reader is strict: user info, percent signs, spaces, control or non-ASCII characters,
// IP literals in brackets and anything else a browser might read differently make the
// URL refused. Immutable after construction; any thread.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UrlPolicy {
public:
    // Allows nothing but "about:blank".
    UrlPolicy() = default;
    // Each entry is a domain ("example.com") or a domain and a port ("example.com:8443").
    // An entry that is neither is skipped with a WARNING.
    explicit UrlPolicy(const std::vector<std::string>& domains);

    // A navigation target: "about:blank", or https on an allowed host and port.
    bool allowsUrl(std::string_view url) const;
    // The sender of a script message, given as its frame's origin ("https://host[:port]")
    // or its frame's URL: https on an allowed host and port. A blank or opaque origin
    // ("about:blank", "null") is refused, since nothing says whose page it is.
    bool allowsOrigin(std::string_view origin) const;

private:
    struct Domain {
        std::string host; // lower case
        int port = 0;
    };

    bool allowsHttps(std::string_view url) const;

    std::vector<Domain> domains_;
};

} // namespace platform

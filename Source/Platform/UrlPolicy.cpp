/*
 * Decides whether a URL belongs to an allow-list of hosts and ports. List entries and URLs go
 * through the same host and port reader, so both sides are in lower case with an explicit port and
 * can be compared directly. Reading either gives a complete result or none, and a URL that gives
 * none is refused. The list is filled once, in the constructor, and only read afterwards.
 */
#include "Platform/UrlPolicy.h"

#include <optional>

#include "Platform/Logger.h"

namespace platform {

namespace {

constexpr int kHttpsPort = 443;
constexpr std::size_t kMaxHostLength = 253;
constexpr std::size_t kMaxLabelLength = 63;

// Changes ASCII letters only and ignores the locale, so the result is the same on every system.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isLabelCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A host name in lower case, or none. Only letters, digits, '-' and '_' in non-empty
// labels: anything else ('%', '@', '\', brackets, a trailing dot) is a place where
// readers of URLs disagree, so it is refused rather than interpreted.
std::optional<std::string> readHost(std::string_view text) {
    if (text.empty() || text.size() > kMaxHostLength) return std::nullopt;
    std::string host;
    std::size_t label = 0;
    for (char c : text) {
        if (c == '.') {
            // An empty label here means a leading dot or two dots in a row.
            if (label == 0) return std::nullopt;
            label = 0;
        } else if (isLabelCharacter(c)) {
            if (++label > kMaxLabelLength) return std::nullopt;
        } else {
            return std::nullopt;
        }
        host.push_back(lower(c));
    }
    if (label == 0) return std::nullopt;
    return host;
}

// 1 to 65535 in at most five digits, or none.
std::optional<int> readPort(std::string_view text) {
    // Five digits give at most 99999, so the sum below cannot overflow. Leading zeros are
    // accepted: "00443" reads as 443.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

struct HostAndPort {
    std::string host;
    int port = 0;
};

// "host" or "host:port", the port defaulting to 443.
std::optional<HostAndPort> readHostAndPort(std::string_view text) {
    std::string_view hostText = text;
    int port = kHttpsPort;
    // Splits at the first colon. In "host:1:2" the port text is "1:2", which is refused, as is the
    // empty port of "host:".
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        hostText = text.substr(0, colon);
        const std::optional<int> explicitPort = readPort(text.substr(colon + 1));
        if (!explicitPort) return std::nullopt;
        port = *explicitPort;
    }
    std::optional<std::string> host = readHost(hostText);
    if (!host) return std::nullopt;
    return HostAndPort{std::move(*host), port};
}

// The host and port of an https URL ("https://host[:port][/path][?query][#fragment]"),
// or none for any other scheme, user info or malformed text.
std::optional<HostAndPort> readHttpsAuthority(std::string_view url) {
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) return std::nullopt;
    }
    constexpr std::string_view kPrefix = "https://";
    if (url.size() < kPrefix.size() || !equalsIgnoringCase(url.substr(0, kPrefix.size()), kPrefix))
        return std::nullopt;
    std::string_view rest = url.substr(kPrefix.size());
    // Without a path, query or fragment the whole rest is taken. User info stays in this part, so
    // its "@" makes the host reader refuse the URL.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return readHostAndPort(authority);
}

bool isSameOrSubdomain(std::string_view host, std::string_view domain) {
    if (host == domain) return true;
    // The character before the suffix must be a dot. For the domain "allowed.example" (15
    // characters), "app.allowed.example" (19) has a dot at index 3 and matches, while
    // "notallowed.example" (18) has "t" at index 2 and does not.
    return host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

} // namespace

UrlPolicy::UrlPolicy(const std::vector<std::string>& domains) {
    for (const std::string& entry : domains) {
        std::optional<HostAndPort> domain = readHostAndPort(entry);
        if (!domain) {
            VMR_LOG_WARNING("UrlPolicy: skipped the entry \"%s\", which is not a domain", entry.c_str());
            continue;
        }
        domains_.push_back({std::move(domain->host), domain->port});
    }
}

bool UrlPolicy::allowsUrl(std::string_view url) const {
    return equalsIgnoringCase(url, "about:blank") || allowsHttps(url);
}

bool UrlPolicy::allowsOrigin(std::string_view origin) const {
    return allowsHttps(origin);
}

bool UrlPolicy::allowsHttps(std::string_view url) const {
    const std::optional<HostAndPort> target = readHttpsAuthority(url);
    if (!target) return false;
    // One matching entry is enough, and an empty list refuses everything.
    for (const Domain& domain : domains_)
        if (target->port == domain.port && isSameOrSubdomain(target->host, domain.host)) return true;
    return false;
}

} // namespace platform

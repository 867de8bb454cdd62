// Feeds fuzzed addresses to the two judges of where the network and the web views may go:
// the web views' allow-list (UrlPolicy) and the redirect verdict (NetworkRedirect). The
// input's lines are: the allow-list's entries separated by commas, the address a request
// is at, then the address it is sent to (the rest of the input); the first byte's low bit
// says whether the request started on https.
//
// The allow-list is checked against the URL parser that loads the page (libcurl's): an
// address it allows is https on a listed host or one of its sub-domains, on the listed
// port, as that parser reads it too. A redirect is followed only to http or https, never
// off https for a request that started there, and "same origin" holds both ways.
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Linux/NetworkManagerCurlRedirect.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/Fuzz/FuzzSeeds.h"
#include "Platform/UrlPolicy.h"

namespace {

using platform::NetworkRedirect;

struct Origin {
    std::string scheme, host;
    long port = 0;
};

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// How the loading side reads the address; none when it does not.
std::optional<Origin> curlOrigin(const std::string& url) {
    CURLU* handle = curl_url();
    std::optional<Origin> origin;
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
        origin = Origin{lowerCase(scheme), lowerCase(host), std::strtol(port, nullptr, 10)};
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(handle);
    return origin;
}

bool isSameOrSubdomain(const std::string& host, const std::string& domain) {
    return host == domain || (host.size() > domain.size() && host.ends_with("." + domain));
}

// The allow-list's entries as the policy reads them: "host" or "host:port".
bool listedFor(const Origin& origin, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const std::size_t colon = entry.find(':');
        const std::string domain = lowerCase(entry.substr(0, colon));
        const long port =
            colon == std::string::npos ? 443 : std::strtol(entry.c_str() + colon + 1, nullptr, 10);
        if (port == origin.port && isSameOrSubdomain(origin.host, domain)) return true;
    }
    return false;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// An input: the https bit, the allow-list, the address at, the address sent to.
std::string seed(bool startedOnHttps, const std::string& list, const std::string& from,
                 const std::string& to) {
    return std::string(1, startedOnHttps ? '\x01' : '\x00') + list + "\n" + from + "\n" + to;
}

velmora_fuzz::Seeds makeSeeds() {
    return {
        {"sub-domain", seed(true, "example.com,docs.example.org:8443", "https://example.com/a",
                            "https://www.example.com/b?c#d")},
        {"port", seed(true, "example.com:8443", "https://example.com:8443/", "https://example.com:8443/x")},
        {"downgrade", seed(true, "example.com", "https://example.com/", "http://example.com/")},
        {"other host", seed(false, "example.com", "http://a.example.com/", "http://b.example.com:80/")},
        {"blank", seed(true, "", "https://example.com/", "about:blank")},
        {"user info", seed(true, "example.com", "https://example.com/", "https://example.com@evil.com/")},
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    velmora_fuzz::addSeeds(argc, argv, "UrlJudgementFuzz", makeSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool startedOnHttps = (data[0] & 1) != 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t firstBreak = input.find('\n');
    const std::string_view list = input.substr(0, firstBreak);
    input = firstBreak == std::string_view::npos ? std::string_view() : input.substr(firstBreak + 1);
    const std::size_t secondBreak = input.find('\n');
    const std::string from(input.substr(0, secondBreak));
    const std::string to(secondBreak == std::string_view::npos ? std::string_view()
                                                               : input.substr(secondBreak + 1));

    platform::ScopedLogCapture quiet; // the policy's WARNING per entry it skips
    const std::vector<std::string> entries = split(list, ',');
    const platform::UrlPolicy policy(entries);
    for (const std::string* url : {&from, &to}) {
        const bool allowed = policy.allowsUrl(*url);
        if (allowed && lowerCase(*url) == "about:blank") continue;
        const bool origin = policy.allowsOrigin(*url);
        if (origin != allowed) std::abort();
        if (!allowed) continue;
        // Allowed: the loading side reads an https address on a listed host and port.
        const std::optional<Origin> read = curlOrigin(*url);
        if (!read || read->scheme != "https" || !listedFor(*read, entries)) std::abort();
    }

    const NetworkRedirect::Verdict verdict = NetworkRedirect::judge(from, to, startedOnHttps);
    if (verdict == NetworkRedirect::Verdict::kFollow ||
        verdict == NetworkRedirect::Verdict::kFollowWithoutCustomHeaders) {
        const std::optional<Origin> next = curlOrigin(to);
        if (!next || (next->scheme != "http" && next->scheme != "https")) std::abort();
        if (startedOnHttps && next->scheme != "https") std::abort();
    }
    if (verdict == NetworkRedirect::Verdict::kFollow &&
        NetworkRedirect::judge(to, from, startedOnHttps) != NetworkRedirect::Verdict::kFollow)
        std::abort();
    return 0;
}

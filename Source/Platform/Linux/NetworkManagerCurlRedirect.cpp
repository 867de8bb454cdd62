/*
 * Decides whether a redirect may be followed and how the request changes on the way. Both URLs are
 * reduced to scheme, host and port by libcurl's parser, and the verdict comes from comparing
 * these. The worker asks isRedirect() first, then judge(), then becomesGet(), and carries out the
 * results itself.
 */
#include "Platform/Linux/NetworkManagerCurlRedirect.h"

#include <curl/curl.h>

#include <cctype>
#include <optional>

namespace platform {

namespace {

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
};

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The scheme, host and port (the scheme's default when absent) of an absolute URL.
std::optional<Origin> originOf(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<Origin> origin;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        // CURLU_DEFAULT_PORT fills in a missing port, so https URLs with and without ":443" share
        // an origin. A failed step leaves the later pointers null, which curl_free accepts.
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = Origin{lowerCase(scheme), lowerCase(host), port};
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(handle);
    return origin;
}

} // namespace

NetworkRedirect::Verdict NetworkRedirect::judge(const std::string& from, const std::string& to,
                                                bool startedOnHttps) {
    const std::optional<Origin> next = originOf(to);
    if (!next || (next->scheme != "http" && next->scheme != "https")) return Verdict::kRefuseScheme;
    // `startedOnHttps` is about the whole request, not the previous hop. The scheme test above
    // runs first, so https to ftp gives kRefuseScheme.
    if (startedOnHttps && next->scheme != "https") return Verdict::kRefuseDowngrade;
    const std::optional<Origin> current = originOf(from);
    // A `from` that cannot be parsed counts as another origin, so the caller's headers are
    // dropped.
    if (!current || current->scheme != next->scheme || current->host != next->host ||
        current->port != next->port)
        return Verdict::kFollowWithoutCustomHeaders;
    return Verdict::kFollow;
}

bool NetworkRedirect::becomesGet(long httpCode, bool post) {
    if (httpCode == 303) return true;
    // PATCH and DELETE keep their method and body on 301 and 302; only a 303 changes them.
    return post && (httpCode == 301 || httpCode == 302);
}

bool NetworkRedirect::isRedirect(long httpCode) {
    return httpCode >= 300 && httpCode < 400 && httpCode != 304;
}

} // namespace platform

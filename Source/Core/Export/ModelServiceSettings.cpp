/*
 * Gathers the service's addresses and token, builds the model endpoint from them and judges which
 * base addresses may carry the token. Making the settings does not run that check:
 * isAllowedBaseUrl has to be asked separately.
 */
#include "Core/Export/ModelServiceSettings.h"

#include <cstdlib>
#include <utility>

namespace utilities {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The host of "scheme://host[:port][/...]" (brackets kept for IPv6 literals); empty when
// there is none or the authority holds user information.
std::string_view hostOf(std::string_view rest) {
    // "localhost:8080/v3" is cut to "localhost:8080" here and to "localhost" at the end; without a
    // delimiter the whole rest is the authority.
    const size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    // In "localhost:1@elsewhere" the text before the colon would pass for the host, which really
    // follows the "@".
    if (authority.find('@') != std::string_view::npos) return {};
    if (!authority.empty() && authority.front() == '[') {
        // An IPv6 literal holds colons itself, so it is cut at its bracket: "[::1]:80" gives
        // "[::1]".
        const size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string_view() : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

} // namespace

ModelServiceSettings ModelServiceSettings::fromEnvironment() {
    return make(variable(kApiUrlVariable), variable(kTokenVariable), variable(kPrintableTexturesVariable));
}

ModelServiceSettings ModelServiceSettings::make(std::string apiBaseUrl, std::string token,
                                                std::string printableTexturesUrl) {
    ModelServiceSettings settings;
    settings.apiBaseUrl = std::move(apiBaseUrl);
    settings.token = std::move(token);
    settings.printableTexturesUrl = std::move(printableTexturesUrl);
    // An empty address stays empty and does not become "/".
    if (!settings.printableTexturesUrl.empty() && settings.printableTexturesUrl.back() != '/')
        settings.printableTexturesUrl += '/';
    return settings;
}

std::string ModelServiceSettings::modelEndpoint() const {
    std::string base = apiBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kModelsPath;
}

bool ModelServiceSettings::isAllowedBaseUrl(std::string_view url) {
    constexpr std::string_view kHttps = "https://";
    constexpr std::string_view kHttp = "http://";
    // The scheme is compared exactly, in lower case.
    if (url.starts_with(kHttps)) return !hostOf(url.substr(kHttps.size())).empty();
    if (!url.starts_with(kHttp)) return false;
    const std::string_view host = hostOf(url.substr(kHttp.size()));
    // The whole host must match, so "localhost.example" is refused.
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

} // namespace utilities

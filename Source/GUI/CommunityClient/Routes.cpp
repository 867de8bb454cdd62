/*
 * Builds the full address of every route once, by joining the base address to a table of paths.
 * The route's enum value is the index into both the table and the built addresses; the overloads
 * with an id work on a copy.
 */
#include "GUI/CommunityClient/Routes.h"

#include "GUI/CommunityClient/PercentEncoding.h"

namespace community {

namespace {

constexpr std::string_view kDownloadPlaceholder = "%lld";
constexpr std::string_view kUploadSuffix = "/upload";

// Must follow the order of Route exactly, as nothing ties a row to its name. The repeated
// "api/user/project/" serves sharedProject and sharedProjectUpload.
constexpr std::array<std::string_view, kRouteCount> kPaths = {
    "authentication_token",
    "api/me",
    "api/register",
    "api/oauth",
    "api/users/",
    "api/password_reset",
    "api/me/delete",
    "api/activities",
    "api/user/newsletter",
    "api/trophies/fulllist/",
    "api/slider",
    "api/projects",
    "api/projects/searchtag",
    "api/projects/searchtagofficial",
    "api/projects/search",
    "api/user/projects",
    "api/projects/user/",
    "api/user_favorites/list/",
    "api/projects/tags",
    "api/user/project/pid",
    "api/user/project/",
    "api/user/project/",
    "api/images/add",
    "api/images/del/",
    "api/user/image/",
    "api/projects/%lld/download/vmra",
    "api/user/avatars",
    "api/user_favorites/add",
    "api/user_favorites/del",
    "api/user_favorites/plist",
    "api/user_likes/add",
    "api/user_likes/del",
    "api/user_likes/plist",
};

} // namespace

Routes::Routes(std::string_view baseAddress) {
    for (size_t i = 0; i < kRouteCount; ++i)
        addresses_[i] = std::string(baseAddress) + std::string(kPaths[i]);
}

std::string_view Routes::path(Route route) {
    return kPaths[static_cast<size_t>(route)];
}

std::string Routes::address(Route route, int64_t id) const {
    std::string full = address(route);
    const std::string decimal = std::to_string(id);
    // With id 42, "api/projects/%lld/download/vmra" becomes "api/projects/42/download/vmra" and
    // returns at once, with nothing appended.
    const size_t placeholder = full.find(kDownloadPlaceholder);
    if (placeholder != std::string::npos)
        return full.replace(placeholder, kDownloadPlaceholder.size(), decimal);
    full += decimal;
    // The suffix follows the id, so id 42 ends in "api/user/project/42/upload".
    if (route == Route::sharedProjectUpload) full += kUploadSuffix;
    return full;
}

std::string Routes::address(Route route, std::string_view textId) const {
    return address(route) + pathSegment(textId);
}

} // namespace community

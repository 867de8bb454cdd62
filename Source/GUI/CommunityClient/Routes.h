#pragma once
// The community service's routes: each is a path relative to the service's base address,
// and the full addresses are built once from that address (which ends in "/": the path is
// glued to it directly). A route that takes a numeric id gets it as decimal text, appended
// or in place of the download path's "%lld"; a route that takes a text id (an image's)
// gets it percent-encoded as one path segment, so that no id can reach another route.
// A plain value; any one thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace community {

enum class Route : int {
    authenticationToken,   // "authentication_token"
    me,                    // "api/me"
    registerUser,          // "api/register"
    oauth,                 // "api/oauth"
    user,                  // "api/users/" + user id
    passwordReset,         // "api/password_reset"
    deleteAccount,         // "api/me/delete"
    activities,            // "api/activities"
    newsletter,            // "api/user/newsletter"
    trophies,              // "api/trophies/fulllist/" + user id
    slider,                // "api/slider"
    projects,              // "api/projects"
    projectsByTags,        // "api/projects/searchtag"
    projectsByOfficialTag, // "api/projects/searchtagofficial"
    projectsSearch,        // "api/projects/search"
    ownProjects,           // "api/user/projects"
    userProjects,          // "api/projects/user/" + user id
    userFavoritesList,     // "api/user_favorites/list/" + user id
    tags,                  // "api/projects/tags"
    newProjectId,          // "api/user/project/pid"
    sharedProject,         // "api/user/project/" + project id (read, update, unpublish)
    sharedProjectUpload,   // "api/user/project/" + project id + "/upload"
    addImage,              // "api/images/add"
    deleteImage,           // "api/images/del/" + image id
    imagePosition,         // "api/user/image/" + image id
    download,              // "api/projects/%lld/download/vmra"
    avatars,               // "api/user/avatars"
    addFavorite,           // "api/user_favorites/add"
    deleteFavorite,        // "api/user_favorites/del"
    favoritesPList,        // "api/user_favorites/plist"
    addLike,               // "api/user_likes/add"
    deleteLike,            // "api/user_likes/del"
    likesPList,            // "api/user_likes/plist"
};

inline constexpr size_t kRouteCount = static_cast<size_t>(Route::likesPList) + 1;

class Routes {
public:
    explicit Routes(std::string_view baseAddress);

    // The path relative to the base address, as the service names it.
    static std::string_view path(Route route);

    // The full address of a route that takes no id.
    const std::string& address(Route route) const { return addresses_[static_cast<size_t>(route)]; }
    // The full address with a numeric id in decimal: in place of "%lld", else appended
    // (before "/upload" for the upload route).
    std::string address(Route route, int64_t id) const;
    // The full address with a text id appended as one percent-encoded path segment.
    std::string address(Route route, std::string_view textId) const;

private:
    std::array<std::string, kRouteCount> addresses_;
};

} // namespace community

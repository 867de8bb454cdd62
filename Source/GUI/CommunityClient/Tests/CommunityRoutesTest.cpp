// The routes' full addresses and the percent-encoding of what the request layer puts into
// an address: ids as decimal text, text ids as one segment, query pairs with every
// reserved byte escaped.
#include "GUI/CommunityClient/PercentEncoding.h"
#include "GUI/CommunityClient/Routes.h"

namespace community {
namespace {

TEST(CommunityRoutes, EveryRouteIsTheBaseAddressFollowedDirectlyByItsPath) {
    const std::pair<Route, const char*> table[] = {
        {Route::authenticationToken, "authentication_token"},
        {Route::me, "api/me"},
        {Route::registerUser, "api/register"},
        {Route::oauth, "api/oauth"},
        {Route::user, "api/users/"},
        {Route::passwordReset, "api/password_reset"},
        {Route::deleteAccount, "api/me/delete"},
        {Route::activities, "api/activities"},
        {Route::newsletter, "api/user/newsletter"},
        {Route::trophies, "api/trophies/fulllist/"},
        {Route::slider, "api/slider"},
        {Route::projects, "api/projects"},
        {Route::projectsByTags, "api/projects/searchtag"},
        {Route::projectsByOfficialTag, "api/projects/searchtagofficial"},
        {Route::projectsSearch, "api/projects/search"},
        {Route::ownProjects, "api/user/projects"},
        {Route::userProjects, "api/projects/user/"},
        {Route::userFavoritesList, "api/user_favorites/list/"},
        {Route::tags, "api/projects/tags"},
        {Route::newProjectId, "api/user/project/pid"},
        {Route::sharedProject, "api/user/project/"},
        {Route::sharedProjectUpload, "api/user/project/"},
        {Route::addImage, "api/images/add"},
        {Route::deleteImage, "api/images/del/"},
        {Route::imagePosition, "api/user/image/"},
        {Route::download, "api/projects/%lld/download/vmra"},
        {Route::avatars, "api/user/avatars"},
        {Route::addFavorite, "api/user_favorites/add"},
        {Route::deleteFavorite, "api/user_favorites/del"},
        {Route::favoritesPList, "api/user_favorites/plist"},
        {Route::addLike, "api/user_likes/add"},
        {Route::deleteLike, "api/user_likes/del"},
        {Route::likesPList, "api/user_likes/plist"},
    };
    // A route added without a row here breaks the count, and the assertion then ends the test
    // before the loop.
    ASSERT_EQ(std::size(table), kRouteCount);
    // The base has a folder of its own, so a join that started again from the host would lose
    // "v2/" and fail.
    const Routes routes("https://community.example.org/v2/");
    for (const auto& [route, path] : table) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Routes::path(route), path);
        // Without an id the path is used as it stands; the download row still holds its %lld
        // placeholder.
        EXPECT_EQ(routes.address(route), std::string("https://community.example.org/v2/") + path);
    }
}

// A numeric id replaces the placeholder in the download path and is appended to the other paths
// used here. The two shared project routes have the same path, and only the address with an id
// tells them apart, by the "/upload" at the end.
TEST(CommunityRoutes, IdsBecomePartOfThePathWithoutReachingAnotherRoute) {
    const Routes routes("https://h.example/");
    EXPECT_EQ(routes.address(Route::download, 42), "https://h.example/api/projects/42/download/vmra");
    EXPECT_EQ(routes.address(Route::download, -7), "https://h.example/api/projects/-7/download/vmra");
    // This id is 2^53 + 1, which a double cannot hold; a detour through floating point would print
    // 9007199254740992.
    EXPECT_EQ(routes.address(Route::user, 9007199254740993), "https://h.example/api/users/9007199254740993");
    EXPECT_EQ(routes.address(Route::sharedProject, 5), "https://h.example/api/user/project/5");
    EXPECT_EQ(routes.address(Route::sharedProjectUpload, 5), "https://h.example/api/user/project/5/upload");

    // A slash inside an id becomes %2F, so "1/../x" stays one segment. Dots are kept within a
    // longer id but escaped when they are the whole id, because a bare "." or ".." segment means a
    // step in the folder tree. Escaping works on UTF-8 bytes, hence two escapes for "é", and an
    // empty id adds nothing.
    const std::pair<const char*, const char*> textIds[] = {
        {"abc-12_3.~", "abc-12_3.~"}, {"1/../x", "1%2F..%2Fx"}, {"..", "%2E%2E"}, {".", "%2E"},
        {"a b?c#d", "a%20b%3Fc%23d"}, {"é", "%C3%A9"},          {"", ""},
    };
    for (const auto& [id, segment] : textIds) {
        SCOPED_TRACE(id);
        EXPECT_EQ(routes.address(Route::deleteImage, std::string_view(id)),
                  std::string("https://h.example/api/images/del/") + segment);
    }
}

TEST(CommunityQueryText, EscapesEveryReservedByteOnBothSides) {
    EXPECT_EQ(queryText({}), "");
    EXPECT_EQ(queryText({{"term", "a b&c"}}), "term=a%20b%26c");
    // Pairs keep their order and a repeated name stays repeated, so both "tags[]" entries survive.
    // A literal plus must become %2B, since form decoding reads a bare plus as a space.
    EXPECT_EQ(queryText({{"page", "2"}, {"tags[]", "x=y"}, {"tags[]", "+/%"}}),
              "page=2&tags%5B%5D=x%3Dy&tags%5B%5D=%2B%2F%25");
}

} // namespace
} // namespace community

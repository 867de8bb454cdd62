// The favourite and like marks: the body and headers of a change, the lists changed
// only by a change the service accepted (a refusal reports the service's text), the
// reloads that replace a list or report why they could not, the order in which replies
// apply, and sign-out emptying both lists.
#include "CommunityLoaderFixture.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/ReplyHandling.h"
#include "GUI/CommunityClient/SignOut.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityContent.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"

namespace community::testing {
namespace {

using Answer = FakeCommunityServer::Answer;
using Ids = std::vector<std::string>;

// Runs the loader's favourite and like calls against a scripted server and compares the reported
// outcome and the two public id lists. Each helper starts one call and gives its outcome as text:
// "yes | -" for success, "no | " and the reason for a failure. A test usually sets a list
// directly, scripts the reply, makes the call and then looks at the list. One test uses server
// content that keeps its own sets, and the sign-out test works on the shared loader instead of the
// fixture's.
class FavoritesAndLikes : public CommunityLoaderFixture {
protected:
    std::string addFavorite(int64_t id) {
        return run([&](Outcome& o) { loader_.addUserFavorite(project(id), "tok", marked(o)); });
    }
    std::string deleteFavorite(int64_t id) {
        return run([&](Outcome& o) { loader_.deleteUserFavorite(project(id), "tok", marked(o)); });
    }
    std::string reloadFavorites() {
        return run([&](Outcome& o) { loader_.getUserFavoritesPList("tok", marked(o)); });
    }
    std::string reloadLikes() {
        return run([&](Outcome& o) { loader_.getUserLikesPList("tok", marked(o)); });
    }
    // Has to run before the first change is sent. A scripted answer serves repeated requests to
    // its path, so a test can post several adds and deletes after one call.
    void acceptChanges() {
        for (const char* path : {"/api/user_favorites/add", "/api/user_favorites/del", "/api/user_likes/add",
                                 "/api/user_likes/del"})
            server_.script("POST", path, Answer::json(200, "{}"));
    }
};

// The project's id is a number in the code but goes out as text, 1234 as "1234", the same form in
// which the lists hold it.
TEST_F(FavoritesAndLikes, ChangeSendsTheIdAsAJsonString) {
    acceptChanges();
    struct Case {
        const char* path;
        std::function<void(CommunityDatasLoader&, Outcome&)> start;
    };
    // The order matters: each add comes before the delete of the same id, so both lists are empty
    // again at the end. With the deletes first, both would still hold "1234".
    const std::vector<Case> cases = {
        {"/api/user_favorites/add",
         [](CommunityDatasLoader& l, Outcome& o) { l.addUserFavorite(project(1234), "tok", marked(o)); }},
        {"/api/user_likes/add",
         [](CommunityDatasLoader& l, Outcome& o) { l.addUserLike(project(1234), "tok", marked(o)); }},
        {"/api/user_favorites/del",
         [](CommunityDatasLoader& l, Outcome& o) { l.deleteUserFavorite(project(1234), "tok", marked(o)); }},
        {"/api/user_likes/del",
         [](CommunityDatasLoader& l, Outcome& o) { l.deleteUserLike(project(1234), "tok", marked(o)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(run([&](Outcome& o) { c.start(loader_, o); }), "yes | -");
        const FakeCommunityServer::Request sent = lastRequest();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.body, R"({"idProject":"1234"})");
        EXPECT_EQ(sent.headers.at("authorization"), "Bearer tok");
        EXPECT_EQ(sent.headers.at("accept"), "application/json");
        EXPECT_EQ(sent.headers.at("content-type"), "application/json");
    }
    EXPECT_EQ(loader_.userFavoritesProjects, Ids{});
    EXPECT_EQ(loader_.userLikedProjects, Ids{});
    EXPECT_TRUE(clientLines().empty());
}

// An add does not look for an entry that is already there. From "5", "12", adding 12 and 7 gives
// "5", "12", "12", "7"; deleting 12 then drops both copies and leaves "5", "7". An accepted delete
// of an id the list lacks still counts as success.
TEST_F(FavoritesAndLikes, AddsAppendAndADeleteRemovesEveryEqualEntry) {
    acceptChanges();
    loader_.userFavoritesProjects = {"5", "12"};
    EXPECT_EQ(addFavorite(12), "yes | -");
    EXPECT_EQ(addFavorite(7), "yes | -");
    EXPECT_EQ(loader_.userFavoritesProjects, (Ids{"5", "12", "12", "7"}));
    EXPECT_EQ(deleteFavorite(12), "yes | -");
    EXPECT_EQ(loader_.userFavoritesProjects, (Ids{"5", "7"}));
    EXPECT_EQ(deleteFavorite(99), "yes | -") << "an id the list lacks";
    EXPECT_EQ(loader_.userFavoritesProjects, (Ids{"5", "7"}));

    // The like list starts empty, so adding 3 and deleting the absent 4 leaves just "3".
    EXPECT_EQ(run([&](Outcome& o) { loader_.addUserLike(project(3), "tok", marked(o)); }), "yes | -");
    EXPECT_EQ(run([&](Outcome& o) { loader_.deleteUserLike(project(4), "tok", marked(o)); }), "yes | -");
    EXPECT_EQ(loader_.userLikedProjects, Ids{"3"});
    EXPECT_EQ(loader_.userFavoritesProjects, (Ids{"5", "7"})) << "likes leave favourites alone";
}

TEST_F(FavoritesAndLikes, RefusedChangeLeavesTheListAndReportsWhy) {
    struct Case {
        Answer answer;
        const char* reported;
    };
    // The reported text is the body's "message" or "detail" where it has one. An empty body, an
    // object with neither and a body that is not JSON fall back to the status number. A 302 counts
    // as a refusal like the others.
    const std::vector<Case> cases = {
        {Answer::json(401, R"({"code":401,"message":"Expired JWT Token"})"), "Expired JWT Token"},
        {Answer::json(403, R"({"detail":"Access denied"})"), "Access denied"},
        {Answer::json(500, ""), "HTTP status 500"},
        {Answer::json(404, "{}"), "HTTP status 404"},
        {Answer::json(302, "<html>"), "HTTP status 302"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        loader_.userFavoritesProjects = {"1"};
        server_.script("POST", "/api/user_favorites/add", c.answer);
        server_.script("POST", "/api/user_favorites/del", c.answer);
        // Id 2 is not in the list and id 1 is, so either change would show in the list if it were
        // applied in spite of the refusal.
        EXPECT_EQ(addFavorite(2), std::string("no | ") + c.reported);
        EXPECT_EQ(deleteFavorite(1), std::string("no | ") + c.reported);
        EXPECT_EQ(loader_.userFavoritesProjects, Ids{"1"});
    }
    // The key is looked up by the service's exact wording, which is why a refused change has to
    // pass that text on unaltered.
    EXPECT_EQ(networkErrorMessageKey("Expired JWT Token"), "PROFILE_TOKEN_EXPIRED_ERROR")
        << "so the screen offers to sign in again";
}

TEST_F(FavoritesAndLikes, TransportFailureLeavesTheListsAndGivesItsText) {
    RefusingAddress refusing;
    TestServices test;
    test.baseAddress = refusing.baseAddress();
    // The loader already exists here, so it has to take the base address from the installed
    // services when a call is made, not when it is built.
    install(test);
    loader_.userFavoritesProjects = {"1"};
    // Built with the function that words such failures, so the test does not depend on the wording
    // itself.
    const std::string text = transportFailureDescription(platform::NetworkFailure::cannotConnect, "en");
    EXPECT_EQ(addFavorite(2), "no | " + text);
    EXPECT_EQ(reloadFavorites(), "no | " + text);
    EXPECT_EQ(loader_.userFavoritesProjects, Ids{"1"});
}

// The list is replaced as a whole or not at all. Order and duplicates stay as the service sent
// them, and an empty array is a valid answer that empties the list.
TEST_F(FavoritesAndLikes, ReloadReplacesTheListOnlyWithAnArrayOfTexts) {
    struct Case {
        Answer answer;
        std::string reported;
        Ids after;
    };
    const Ids old = {"1", "2"};
    // One element that is not a text refuses the whole array, so "12" beside a null is not kept.
    // An empty body gets the general decoding text instead of the parsing one. The status is
    // judged before the body: a 404 with a good array changes nothing. Unlike a refused change, a
    // 401 here reports its status and not the body's message.
    const std::vector<Case> cases = {
        {Answer::json(200, R"(["34","12","34"])"), "yes | -", {"34", "12", "34"}},
        {Answer::json(200, "[]"), "yes | -", {}},
        {Answer::json(200, "[12,34]"), "no | Parsing favorites PLIST JSON failure", old},
        {Answer::json(200, R"(["12",null])"), "no | Parsing favorites PLIST JSON failure", old},
        {Answer::json(200, R"({"ids":["12"]})"), "no | Parsing favorites PLIST JSON failure", old},
        {Answer::malformedJson(), "no | Parsing favorites PLIST JSON failure", old},
        {Answer::json(200, ""), "no | " + std::string(kDecodingDescription), old},
        {Answer::json(404, R"(["9"])"), "no | HTTP status 404", old},
        {Answer::json(401, R"({"code":401,"message":"Expired JWT Token"})"), "no | HTTP status 401", old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        // Set again for each case, because the accepted replies replace it.
        loader_.userFavoritesProjects = old;
        server_.script("GET", "/api/user_favorites/plist", c.answer);
        EXPECT_EQ(reloadFavorites(), c.reported);
        EXPECT_EQ(loader_.userFavoritesProjects, c.after);
        const FakeCommunityServer::Request sent = lastRequest();
        EXPECT_EQ(sent.headers.at("authorization"), "Bearer tok");
        EXPECT_EQ(sent.headers.at("accept"), "application/json");
        EXPECT_TRUE(sent.query.empty());
    }
    // Likes follow the same rule with a failure text of their own. Scripting the path a second
    // time replaces its earlier answer.
    loader_.userLikedProjects = old;
    server_.script("GET", "/api/user_likes/plist", Answer::json(200, "[7]"));
    EXPECT_EQ(reloadLikes(), "no | Parsing likes PLIST JSON failure");
    server_.script("GET", "/api/user_likes/plist", Answer::json(200, R"(["7"])"));
    EXPECT_EQ(reloadLikes(), "yes | -");
    EXPECT_EQ(loader_.userLikedProjects, Ids{"7"});
}

TEST_F(FavoritesAndLikes, ReloadArrivingAfterAnAddReplacesTheList) {
    acceptChanges();
    // The reload's answer is held until the add has completed.
    FakeCommunityServer::Gate added;
    server_.script("GET", "/api/user_favorites/plist", Answer::json(200, R"(["1"])").heldBy(added));
    Outcome reload, add;
    // The reload is requested first but answered last; the closed gate fixes that order without
    // relying on timing.
    loader_.getUserFavoritesPList("tok", marked(reload));
    loader_.addUserFavorite(project(2), "tok", marked(add));
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !add.received.empty(); }));
    EXPECT_EQ(loader_.userFavoritesProjects, Ids{"2"});
    EXPECT_TRUE(reload.received.empty());
    added.open();
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !reload.received.empty(); }));
    // Replies apply in the order they arrive and are not merged. The reload's answer puts "1" in
    // place of the "2" that the add had just stored.
    EXPECT_EQ(loader_.userFavoritesProjects, Ids{"1"}) << "the service's list, without the added id";
}

// The service's own sets are checked beside the loader's lists. Favourites added as 12 and then 3
// come back as 3, 12, and the reload takes over that order in place of the loader's order of
// adding.
TEST_F(FavoritesAndLikes, AgainstTheServiceSets) {
    FakeCommunityContent content(server_);
    content.addLike(6, 40);
    const std::string token = content.tokenFor(6);
    EXPECT_EQ(run([&](Outcome& o) { loader_.addUserFavorite(project(12), token, marked(o)); }), "yes | -");
    EXPECT_EQ(run([&](Outcome& o) { loader_.addUserFavorite(project(3), token, marked(o)); }), "yes | -");
    // The like on 40 exists on the service alone; the loader's list never held it, and the delete
    // still succeeds.
    EXPECT_EQ(run([&](Outcome& o) { loader_.deleteUserLike(project(40), token, marked(o)); }), "yes | -");
    EXPECT_EQ(content.favoritesOf(6), (std::vector<int64_t>{3, 12}));
    EXPECT_TRUE(content.likesOf(6).empty());

    EXPECT_EQ(run([&](Outcome& o) { loader_.getUserFavoritesPList(token, marked(o)); }), "yes | -");
    EXPECT_EQ(loader_.userFavoritesProjects, (Ids{"3", "12"}));

    EXPECT_EQ(run([&](Outcome& o) { loader_.addUserLike(project(5), "stale", marked(o)); }),
              "no | Expired JWT Token");
    EXPECT_TRUE(loader_.userLikedProjects.empty());
    // Checked after several requests that carried the token, so none of them may have written it
    // to the log.
    EXPECT_FALSE(logMentions(token));
}

TEST(CommunityLoaderSignOut, EmptiesBothListsOfTheSharedLoader) {
    TestSession session;
    CommunityDatasLoader& shared = CommunityDatasLoader::shared();
    EXPECT_EQ(&shared, &CommunityDatasLoader::shared());
    shared.userFavoritesProjects = {"1", "2"};
    shared.userLikedProjects = {"3"};
    // Holds no tags but is present, and presence is what the check after the sign-outs tests.
    shared.tagList = CommunityDatasLoader::Tags{};
    for (const int64_t kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(kind);
        // Filled again for each kind, since the sign-out before has emptied both lists and the
        // checks would otherwise prove nothing.
        shared.userFavoritesProjects = {"1"};
        shared.userLikedProjects = {"3"};
        signOut(kind);
        EXPECT_TRUE(shared.userFavoritesProjects.empty());
        EXPECT_TRUE(shared.userLikedProjects.empty());
    }
    EXPECT_TRUE(shared.tagList) << "the tag list belongs to no account";
    // The shared loader outlives this test, so the tag list is removed to keep it out of later
    // tests in the same process.
    shared.tagList.reset();
}

} // namespace
} // namespace community::testing

// The community loader's queries: the route, query keys and headers of each, the log
// lines, how each reply is judged (a bad reply told from a transport failure), the tag
// list kept once loaded, and the queries against the stand-in's content: pages, orders,
// tag filters, the search term, the tags' language and a member's own projects.
#include <functional>

#include "CommunityLoaderFixture.h"
#include "GUI/CommunityClient/ReplyHandling.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityContent.h"
#include "ScopedTexts.h"

namespace community::testing {
namespace {

using Answer = FakeCommunityServer::Answer;
using Tags = CommunityDatasLoader::Tags;

// A std::string, because the expected texts are joined to it with +.
const std::string kDecoding(kDecodingDescription);

class CommunityQueries : public CommunityLoaderFixture {};

// Each row starts one query, waits for its completion and compares the recorded request. No
// answers are scripted, so the outcome of the query is ignored; only what was sent counts.
TEST_F(CommunityQueries, EachQuerySendsItsRouteKeysAndHeaders) {
    struct Case {
        const char* name;
        // Takes the loader and the outcome as arguments because both are made anew for each row,
        // long after the table was built.
        std::function<void(CommunityDatasLoader&, Outcome&)> start;
        const char* path;
        QueryPairs query;
        std::map<std::string, std::string> headers; // besides content-type; "" = absent
    };
    const std::map<std::string, std::string> plain = {
        {"authorization", ""}, {"accept", ""}, {"accept-language", ""}};
    // Captures by copy, because the returned starter runs after projectsCall has returned and its
    // parameters are gone.
    const auto projectsCall = [](std::optional<uint64_t> page, std::optional<ProjectSorting> sorting,
                                 std::optional<bool> descending, std::optional<Tags> tags, bool official) {
        return [=](CommunityDatasLoader& loader, Outcome& outcome) {
            loader.getProjects(page, sorting, descending, tags, official, projects(outcome));
        };
    };
    using S = ProjectSorting;
    // The project rows fix these rules. No page and page 0 are both sent as page 1. An order key
    // needs a sorting; its direction is desc unless descending is false, and a direction without a
    // sorting sends nothing. Exactly one tag with official set goes to searchtagofficial under the
    // key "tag"; other non-empty lists go to searchtag as tags[0], tags[1] and so on, even with
    // official set. An empty tag list counts as no tags.
    const std::vector<Case> cases = {
        {"page none",
         projectsCall(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false),
         "/api/projects",
         {{"page", "1"}, {"vr", "0"}},
         plain},
        {"page 0",
         projectsCall(0, std::nullopt, std::nullopt, std::nullopt, false),
         "/api/projects",
         {{"page", "1"}, {"vr", "0"}},
         plain},
        {"page 1",
         projectsCall(1, std::nullopt, std::nullopt, std::nullopt, false),
         "/api/projects",
         {{"page", "1"}, {"vr", "0"}},
         plain},
        {"page 2",
         projectsCall(2, std::nullopt, std::nullopt, std::nullopt, false),
         "/api/projects",
         {{"page", "2"}, {"vr", "0"}},
         plain},
        {"date, descending none",
         projectsCall(1, S::parutionDate, std::nullopt, std::nullopt, false),
         "/api/projects",
         {{"page", "1"}, {"order[datepublication]", "desc"}, {"vr", "0"}},
         plain},
        {"downloads, descending no",
         projectsCall(1, S::downloadNumber, false, std::nullopt, false),
         "/api/projects",
         {{"page", "1"}, {"order[downloads]", "asc"}, {"vr", "0"}},
         plain},
        {"favourites, descending yes",
         projectsCall(1, S::favoriteNumber, true, std::nullopt, false),
         "/api/projects",
         {{"page", "1"}, {"order[favorited]", "desc"}, {"vr", "0"}},
         plain},
        {"no sorting, descending no",
         projectsCall(1, std::nullopt, false, std::nullopt, false),
         "/api/projects",
         {{"page", "1"}, {"vr", "0"}},
         plain},
        {"one official tag",
         projectsCall(1, std::nullopt, std::nullopt, Tags{tag("wood")}, true),
         "/api/projects/searchtagofficial",
         {{"page", "1"}, {"vr", "0"}, {"tag", "wood"}},
         plain},
        {"one tag, not official",
         projectsCall(1, std::nullopt, std::nullopt, Tags{tag("wood")}, false),
         "/api/projects/searchtag",
         {{"page", "1"}, {"vr", "0"}, {"tags[0]", "wood"}},
         plain},
        {"two tags, official",
         projectsCall(1, std::nullopt, std::nullopt, Tags{tag("wood"), tag("loft")}, true),
         "/api/projects/searchtag",
         {{"page", "1"}, {"vr", "0"}, {"tags[0]", "wood"}, {"tags[1]", "loft"}},
         plain},
        {"empty tags, official",
         projectsCall(1, std::nullopt, std::nullopt, Tags{}, true),
         "/api/projects",
         {{"page", "1"}, {"vr", "0"}},
         plain},
        {"sorting with tags",
         projectsCall(3, S::downloadNumber, false, Tags{tag("a b&c")}, false),
         "/api/projects/searchtag",
         {{"page", "3"}, {"order[downloads]", "asc"}, {"vr", "0"}, {"tags[0]", "a b&c"}},
         plain},
        {"search",
         [](CommunityDatasLoader& l, Outcome& o) { l.searchProjects(" Two Words ", 2, projects(o)); },
         "/api/projects/search",
         {{"page", "2"}, {"vr", "0"}, {"term", " Two Words "}},
         plain},
        {"own projects",
         [](CommunityDatasLoader& l, Outcome& o) {
             // With a token the route is the one for the caller's own projects, and the id 7
             // appears nowhere in the request.
             l.getUserProjects(7, std::nullopt, std::string("own.token"),
                               recorder<CommunityProject, CommunityError>(o));
         },
         "/api/user/projects",
         {{"page", "1"}, {"vr", "0"}},
         {{"authorization", "Bearer own.token"}, {"accept", ""}, {"accept-language", ""}}},
        {"a member's projects",
         [](CommunityDatasLoader& l, Outcome& o) {
             // The same method without a token: now the id goes into the path and no authorization
             // header is sent.
             l.getUserProjects(7, 2, std::nullopt, recorder<CommunityProject, CommunityError>(o));
         },
         "/api/projects/user/7",
         {{"page", "2"}, {"vr", "0"}},
         plain},
        {"favourites",
         [](CommunityDatasLoader& l, Outcome& o) { l.getUserFavorites(7, std::nullopt, projects(o)); },
         "/api/user_favorites/list/7",
         {{"page", "1"}},
         plain},
        {"slider",
         [](CommunityDatasLoader& l, Outcome& o) { l.getSlider(projects(o)); },
         "/api/slider",
         {},
         plain},
        {"tags",
         [](CommunityDatasLoader& l, Outcome& o) {
             // Without a taxonomy the query is empty. The language is not an argument; it is taken
             // from lang_id, set to "de" below.
             l.getTags(std::nullopt, recorder<CommunityTagLocalized, RequestError>(o));
         },
         "/api/projects/tags",
         {},
         {{"authorization", ""}, {"accept", ""}, {"accept-language", "de"}}},
        {"tags of a taxonomy",
         [](CommunityDatasLoader& l, Outcome& o) {
             l.getTags(std::string("cat.style"), recorder<CommunityTagLocalized, RequestError>(o));
         },
         "/api/projects/tags",
         {{"taxonomy", "cat.style"}},
         {{"authorization", ""}, {"accept", ""}, {"accept-language", "de"}}},
        {"avatars",
         [](CommunityDatasLoader& l, Outcome& o) {
             // The one row that expects an accept header, next to the token given by the caller.
             l.getAvatars("avatar.token", recorder<Avatar, RequestError>(o));
         },
         "/api/user/avatars",
         {},
         {{"authorization", "Bearer avatar.token"}, {"accept", "application/json"}, {"accept-language", ""}}},
    };
    // Set for all the rows, so the absent accept-language of the other queries means that they do
    // not send it, not that no language was known.
    ScopedTexts german{{"lang_id", "de"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A loader for each row, so that none depends on what an earlier row left behind, such as
        // a kept tag list.
        CommunityDatasLoader loader;
        run([&](Outcome& outcome) { c.start(loader, outcome); });
        const FakeCommunityServer::Request sent = lastRequest();
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.path, c.path);
        // Compares decoded pairs in their order: page comes first where there is one, the order
        // key goes before vr, and tags or the term come last.
        EXPECT_EQ(sent.query, c.query);
        EXPECT_EQ(sent.body, "");
        EXPECT_EQ(sent.headers.at("content-type"), "application/json");
        for (const auto& [name, value] : c.headers) {
            const auto found = sent.headers.find(name);
            EXPECT_EQ(found == sent.headers.end() ? std::string() : found->second, value) << name;
        }
    }
    // log_ is not cleared between rows, so this covers the log of the whole table. The tokens
    // travel in headers and must not appear in any line.
    EXPECT_FALSE(logMentions("own.token"));
    EXPECT_FALSE(logMentions("avatar.token"));
}

// Looks at the raw target, because the decoded pairs would be equal if the space had been sent in
// another form, such as +.
TEST_F(CommunityQueries, SearchTermIsPercentEscaped) {
    run([&](Outcome& outcome) { loader_.searchProjects("a b", std::nullopt, projects(outcome)); });
    EXPECT_NE(lastRequest().target.find("term=a%20b"), std::string::npos) << lastRequest().target;
}

TEST_F(CommunityQueries, LogLinesOfTheQueries) {
    server_.script("GET", "/api/projects/searchtag", Answer::json(200, "[]"));
    run([&](Outcome& o) {
        loader_.getProjects(2, ProjectSorting::parutionDate, false, Tags{tag("wood")}, false, projects(o));
    });
    // The address is logged without its query; the pairs follow on a line of their own, unescaped
    // and in the order sent, and the status comes last.
    EXPECT_EQ(
        clientLines(),
        (std::vector<std::string>{
            "url: " + addressOf(Route::projectsByTags),
            R"(Parameters: ["page": "2", "order[datepublication]": "asc", "vr": "0", "tags[0]": "wood"])",
            "STATUS CODE : 200"}));

    // Without this the lines of the call before would still be in the list.
    log_.entries.clear();
    // A search writes no url line, and its status line is worded differently from the one of
    // getProjects.
    run([&](Outcome& o) { loader_.searchProjects("loft", 1, projects(o)); });
    EXPECT_EQ(clientLines(),
              (std::vector<std::string>{R"(Parameters: ["page": "1", "vr": "0", "term": "loft"])",
                                        "statusCode: 404"}));

    log_.entries.clear();
    // The slider logs its address and its status, but no Parameters line.
    run([&](Outcome& o) { loader_.getSlider(projects(o)); });
    EXPECT_EQ(clientLines(),
              (std::vector<std::string>{"url: " + addressOf(Route::slider), "STATUS CODE : 404"}));

    log_.entries.clear();
    run([&](Outcome& o) { loader_.getUserFavorites(3, 1, projects(o)); });
    run([&](Outcome& o) { loader_.getAvatars("t", recorder<Avatar, RequestError>(o)); });
    run([&](Outcome& o) { loader_.getTags(std::nullopt, recorder<CommunityTagLocalized, RequestError>(o)); });
    EXPECT_EQ(clientLines(), std::vector<std::string>{}) << "the other queries write nothing";

    // From here on the installed address refuses connections. No reply means no status, and
    // getProjects logs that as 0.
    RefusingAddress refusing;
    TestServices test;
    test.baseAddress = refusing.baseAddress();
    install(test);
    log_.entries.clear();
    run([&](Outcome& o) {
        loader_.getProjects(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, projects(o));
    });
    // An ASSERT, because the next line reads the third entry. The address and the parameters are
    // logged even though no connection is made.
    ASSERT_EQ(clientLines().size(), 3u);
    EXPECT_EQ(clientLines()[2], "STATUS CODE : 0");
}

// The judging of each query's reply.
class CommunityQueryJudging : public CommunityLoaderFixture {
protected:
    // check() turns its loop index into a Kind, so this order is shared with its rows table and
    // with the expected arrays; a new kind has to go to the same position in all of them.
    enum Kind { list200, undecodable200, empty200, status500, status404, refused };

    // Installs default services first, because a refused round leaves the refusing address in
    // place and the next scripted answer would not be reached.
    void answer(const std::string& path, Kind kind, const std::string& list) {
        install({});
        switch (kind) {
        case list200:
            return server_.script("GET", path, Answer::json(200, list));
        // Well-formed JSON with an id of the wrong type, so the failure lies in reading the record
        // and not in parsing the text.
        case undecodable200:
            return server_.script("GET", path, Answer::json(200, R"([{"id":true}])"));
        case empty200:
            return server_.script("GET", path, Answer::json(200, ""));
        case status500:
            return server_.script("GET", path, Answer::json(500, R"({"code":500})"));
        case status404:
            return server_.script("GET", path, Answer::json(404, "{}"));
        // No script is involved here: the loader is pointed at an address that refuses the
        // connection, so no HTTP status exists.
        case refused: {
            TestServices test;
            test.baseAddress = refusing_.baseAddress();
            return install(test);
        }
        }
    }

    // Runs one query against the six kinds of reply in turn; expected holds the summary for each,
    // in the order of Kind.
    void check(const char* name, const std::string& path, const std::string& list,
               const std::function<void(CommunityDatasLoader&, Outcome&)>& start,
               const std::array<std::string, 6>& expected) {
        const char* rows[] = {"200 list", "200 undecodable", "200 empty", "500", "404", "refused"};
        for (size_t kind = 0; kind < expected.size(); ++kind) {
            SCOPED_TRACE(std::string(name) + ", " + rows[kind]);
            answer(path, static_cast<Kind>(kind), list);
            // The loader must be new in each round: getTags keeps the list from the first,
            // successful round, and a shared loader would answer the failing rounds from it.
            CommunityDatasLoader loader;
            EXPECT_EQ(run([&](Outcome& outcome) { start(loader, outcome); }), expected[kind]);
        }
    }

    const std::string projects_ =
        R"([{"id":1,"tags":[],"screenshots":[]},{"id":2,"tags":["x"],"screenshots":[]}])";
    // Asked of the function and not written out, so the expected texts follow its wording.
    const std::string refused_ = transportFailureDescription(platform::NetworkFailure::cannotConnect, "en");
    RefusingAddress refusing_;
};

// Three queries share one table. A 500 counts as an empty list without an error, while a 404 is a
// bad reply that names the status. A 200 whose body cannot be read is a bad reply too, and a
// refused connection keeps its own kind, so the caller can tell an unreachable service from one
// that answered badly.
TEST_F(CommunityQueryJudging, ProjectLists) {
    const std::array<std::string, 6> expected = {
        "[1,2] | -", "none | badReply: " + kDecoding,    "none | badReply: " + kDecoding,
        "[] | -",    "none | badReply: HTTP status 404", "none | cannotConnect: " + refused_};
    check(
        "projects", "/api/projects", projects_,
        [](CommunityDatasLoader& l, Outcome& o) {
            l.getProjects(1, std::nullopt, std::nullopt, std::nullopt, false, projects(o));
        },
        expected);
    check(
        "search", "/api/projects/search", projects_,
        [](CommunityDatasLoader& l, Outcome& o) { l.searchProjects("x", 1, projects(o)); }, expected);
    check(
        "favourites", "/api/user_favorites/list/4", projects_,
        [](CommunityDatasLoader& l, Outcome& o) { l.getUserFavorites(4, 1, projects(o)); }, expected);
}

// Judged differently from the project lists: a 200 with a body of another shape gives neither a
// list nor an error, an empty body is a bad reply, and a 500 is an error instead of an empty list.
// A caller must therefore be ready for both arguments to be absent.
TEST_F(CommunityQueryJudging, SliderDeliversItsProjects) {
    const std::string slider =
        R"({"metadata":{"title":"Spring","tags":[],"projects":["9"]},"projects":[{"id":9,"tags":[],"screenshots":[]}]})";
    check("slider", "/api/slider", slider,
          [](CommunityDatasLoader& l, Outcome& o) { l.getSlider(projects(o)); },
          {"[9] | -", "none | -", "none | badReply: " + kDecoding, "none | badReply: HTTP status 500",
           "none | badReply: HTTP status 404", "none | cannotConnect: " + refused_});
}

// This query reports in a CommunityError, whose code is the HTTP status of the reply. That holds
// for a 200 with an unreadable body too, so a code of 200 can accompany an error; a refused
// connection has no status and so no code. A 500 is an empty list, as for the other project lists.
TEST_F(CommunityQueryJudging, UserProjectsReportThroughTheServiceError) {
    const auto start = [](CommunityDatasLoader& l, Outcome& o) {
        l.getUserProjects(4, 1, std::nullopt, recorder<CommunityProject, CommunityError>(o));
    };
    check("a member's projects", "/api/projects/user/4", projects_, start,
          {"[1,2] | -", "none | community 200: " + kDecoding, "none | community 200: " + kDecoding, "[] | -",
           "none | community 404: HTTP status 404", "none | community (no code): " + refused_});

    // check() ended with the refused round, so the default services have to come back before
    // server_ can answer again.
    install({});
    // An error record may arrive with status 200, as an object where a list is expected. Its own
    // code and message are then passed on: the completion gets 401 and not 200.
    server_.script("GET", "/api/projects/user/4",
                   Answer::json(200, R"({"code":401,"message":"Expired JWT Token"})"));
    EXPECT_EQ(run([&](Outcome& o) { start(loader_, o); }), "none | community 401: Expired JWT Token");
    EXPECT_TRUE(logMentions(R"({"code":401,"message":"Expired JWT Token"})")) << "the record goes to the log";
}

// Both queries are judged alike, and unlike the project lists they treat a 500 as an error.
TEST_F(CommunityQueryJudging, TagsAndAvatars) {
    const std::string tags = R"([{"tag_slug":"wood","tag_taxonomy":"cat.style","content":"Wood"}])";
    const std::array<std::string, 6> rows = {"[wood] | -",
                                             "none | badReply: " + kDecoding,
                                             "none | badReply: " + kDecoding,
                                             "none | badReply: HTTP status 500",
                                             "none | badReply: HTTP status 404",
                                             "none | cannotConnect: " + refused_};
    check(
        "tags", "/api/projects/tags", tags,
        [](CommunityDatasLoader& l, Outcome& o) {
            l.getTags(std::nullopt, recorder<CommunityTagLocalized, RequestError>(o));
            // Stored only from a list that read, before the completion runs.
            EXPECT_FALSE(l.tagList);
        },
        rows);
    // Only the successful row differs between the two queries; the five failures must read the
    // same.
    std::array<std::string, 6> avatarRows = rows;
    avatarRows[0] = "[robot_Blue_03] | -";
    check(
        "avatars", "/api/user/avatars", R"([{"id":"robot_Blue_03","url":"https://img.example/r.png"}])",
        [](CommunityDatasLoader& l, Outcome& o) { l.getAvatars("t", recorder<Avatar, RequestError>(o)); },
        avatarRows);
}

TEST_F(CommunityQueries, OfflineUserProjectsGiveAnErrorWithoutCode) {
    TestServices offline;
    offline.hasNetwork = [] { return false; };
    install(offline);
    EXPECT_EQ(run([&](Outcome& o) {
                  loader_.getUserProjects(4, 1, std::string("t"),
                                          recorder<CommunityProject, CommunityError>(o));
              }),
              "none | community (no code): " +
                  transportFailureDescription(platform::NetworkFailure::offline, "en"));
}

// Follows the kept list through a failure, a success and a call answered without the service. The
// request count tells them apart: the first two send one request each, and the third leaves the
// count at 2.
TEST_F(CommunityQueries, TagListIsKeptOnceLoaded) {
    server_.script("GET", "/api/projects/tags", Answer::json(500, ""));
    EXPECT_EQ(run([&](Outcome& o) {
                  loader_.getTags(std::nullopt, recorder<CommunityTagLocalized, RequestError>(o));
              }),
              "none | badReply: HTTP status 500");
    EXPECT_FALSE(loader_.tagList) << "a failure leaves no list";

    // Scripting the same route again replaces the 500, and the loader asks again because the
    // failure stored nothing.
    server_.script("GET", "/api/projects/tags",
                   Answer::json(200, R"([{"tag_slug":"wood","tag_taxonomy":"cat.style","content":"Wood"}])"));
    std::optional<Tags> seenByCompletion;
    Outcome first;
    // Made without run(), because the completion itself has to look at loader_.tagList; a look
    // after run() could not tell whether the list was stored before or after the completion ran.
    loader_.getTags(std::nullopt, [&](std::optional<Tags> list, std::optional<RequestError>) {
        seenByCompletion = loader_.tagList;
        first.received.push_back(listSummary(list));
    });
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !first.received.empty(); }));
    EXPECT_EQ(first.received.front(), "[wood]");
    EXPECT_EQ(listSummary(seenByCompletion), "[wood]") << "stored before the completion runs";
    EXPECT_EQ(requestsTo("/api/projects/tags"), 2u);

    // Answered from the list at once, whatever the taxonomy; nothing more is sent.
    std::string answered;
    // Completes inside the call, which run() would report as a failure, so the call is made
    // directly and the text is read without pumping. The kept list holds a tag of cat.style, yet
    // it is given as it is for cat.other: the taxonomy does not filter it.
    loader_.getTags(std::string("cat.other"),
                    [&](std::optional<Tags> list, std::optional<RequestError> error) {
                        answered = listSummary(list) + " | " + errorSummary(error);
                    });
    EXPECT_EQ(answered, "[wood] | -");
    // Gives a request that was sent after all the time to reach the server before the count is
    // read.
    settle();
    EXPECT_EQ(requestsTo("/api/projects/tags"), 2u);
}

// While no list is kept, calls do not share a request: each one sends its own. tagList then holds
// whichever reply arrived last, which here belongs to the first call.
TEST_F(CommunityQueries, OverlappingTagCallsBothSendAndTheLaterReplyWins) {
    // The responder holds a share of the counter, so it stays valid for as long as server_ keeps
    // the responder; being atomic, it can be read here while the server side counts.
    auto served = std::make_shared<std::atomic<int>>(0);
    // The first request is answered last: once the second call has completed.
    FakeCommunityServer::Gate second;
    server_.respond("GET", "/api/projects/tags", [served, second](const FakeCommunityServer::Request&) {
        // The first request brings the counter to 1 and gets the answer held behind the gate; the
        // next one is answered at once.
        return ++*served == 1
                   ? Answer::json(200, R"([{"tag_slug":"late","tag_taxonomy":"t","content":"Late"}])")
                         .heldBy(second)
                   : Answer::json(200, R"([{"tag_slug":"early","tag_taxonomy":"t","content":"Early"}])");
    });
    std::vector<std::string> order;
    const auto record = [&](std::optional<Tags> list, std::optional<RequestError>) {
        order.push_back(listSummary(list));
    };
    loader_.getTags(std::nullopt, record);
    // Waits until the server has the first request. If the second call went out earlier, it could
    // arrive first and take the held answer, and the order under test would be reversed.
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return served->load() == 1; }));
    loader_.getTags(std::nullopt, record);
    // Only the second call can complete at this point, as the other answer waits for the gate that
    // is opened next.
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return order.size() == 1; }));
    second.open();
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"[early]", "[late]"}));
    EXPECT_EQ(listSummary(loader_.tagList), "[late]");
    EXPECT_EQ(requestsTo("/api/projects/tags"), 2u);
}

// Sets tagList by hand, so the lookup is tested without a request.
TEST_F(CommunityQueries, FindTagMatchesTheIdOnly) {
    EXPECT_FALSE(loader_.findTag("wood")) << "before any list";
    // The entries are chosen to mislead: the second has "wood" as its display name, and the third
    // repeats the id of the first. A lookup by name would find the wrong entry, and one that kept
    // the last match would return "Second".
    loader_.tagList = Tags{tag("wood", "Bois"), tag("loft", "wood"), tag("wood", "Second")};
    ASSERT_TRUE(loader_.findTag("wood"));
    EXPECT_EQ(loader_.findTag("wood")->displayName, "Bois") << "the first equal entry";
    EXPECT_EQ(loader_.findTag("loft")->displayName, "wood");
    EXPECT_FALSE(loader_.findTag("Bois"));
    // Upper and lower case count as different.
    EXPECT_FALSE(loader_.findTag("WOOD"));
    // An empty list behaves like none at all: the lookup finds nothing.
    loader_.tagList = Tags{};
    EXPECT_FALSE(loader_.findTag("wood"));
}

// Against the stand-in's content.
class CommunityQueriesWithContent : public CommunityLoaderFixture {
protected:
    // Built on server_, which belongs to a base class and so exists before this member and is
    // destroyed after it.
    FakeCommunityContent content_{server_};
};

// With 25 projects in pages of 10, page 3 holds the remaining five. A page past the end is an
// empty list and not an error, which is how a caller learns that there is no more. Page 0 gives
// the first page, because it is sent as page 1.
TEST_F(CommunityQueriesWithContent, PagesEndWithAnEmptyList) {
    content_.setPageSize(10);
    content_.addProjects(1, 25, 3);
    const auto page = [&](uint64_t n) {
        return run([&](Outcome& o) {
            loader_.getProjects(n, std::nullopt, std::nullopt, std::nullopt, false, projects(o));
        });
    };
    EXPECT_EQ(page(0), "[1,2,3,4,5,6,7,8,9,10] | -");
    EXPECT_EQ(page(3), "[21,22,23,24,25] | -");
    EXPECT_EQ(page(4), "[] | -");
}

TEST_F(CommunityQueriesWithContent, OrdersTagsAndTerms) {
    // tags takes the ordinary tags and official the separate official one; the two are searched
    // through different routes, as the queries below show.
    const auto add = [&](int64_t id, const char* title, int64_t downloads, std::vector<std::string> tags,
                         const char* official) {
        CommunityProject p = project(id);
        p.title = title;
        p.downloadsCount = downloads;
        p.tags = std::move(tags);
        p.tagsOfficial = official;
        content_.addProject(p, 5);
    };
    // The downloads 30, 10 and 20 do not follow the ids, so a sorted result cannot be confused
    // with the unsorted 1, 2, 3: descending gives 1, 3, 2 and ascending 2, 3, 1.
    add(1, "Wooden loft", 30, {"wood", "loft"}, "contest");
    add(2, "Stone house", 10, {"stone"}, "");
    add(3, "Small LOFT", 20, {"loft"}, "");
    const auto ask = [&](std::optional<ProjectSorting> sorting, std::optional<bool> descending,
                         std::optional<Tags> tags, bool official) {
        return run(
            [&](Outcome& o) { loader_.getProjects(1, sorting, descending, tags, official, projects(o)); });
    };
    // With a sorting but no direction, the highest count comes first.
    EXPECT_EQ(ask(ProjectSorting::downloadNumber, std::nullopt, std::nullopt, false), "[1,3,2] | -");
    EXPECT_EQ(ask(ProjectSorting::downloadNumber, false, std::nullopt, false), "[2,3,1] | -");
    EXPECT_EQ(ask(std::nullopt, std::nullopt, Tags{tag("loft")}, false), "[1,3] | -");
    // official is set, but two tags go through the ordinary tag search, which here wants both of
    // them: project 3 has only "loft" and drops out.
    EXPECT_EQ(ask(std::nullopt, std::nullopt, Tags{tag("loft"), tag("wood")}, true), "[1] | -");
    // A single tag with official set is looked up among the official tags; "contest" is not one of
    // project 1's ordinary tags.
    EXPECT_EQ(ask(std::nullopt, std::nullopt, Tags{tag("contest")}, true), "[1] | -");
    EXPECT_EQ(run([&](Outcome& o) { loader_.searchProjects("loft", std::nullopt, projects(o)); }),
              "[1,3] | -");
}

// Member 8 owns a public project 1 and a private project 2, while project 3 belongs to member 9
// and must not appear. The token decides which route is used, and so whether the private project
// is listed.
TEST_F(CommunityQueriesWithContent, OwnProjectsNeedTheTokenAndIncludePrivateOnes) {
    CommunityProject hidden = project(2);
    hidden.isPublic = 0;
    content_.addProject(project(1), 8);
    content_.addProject(hidden, 8);
    content_.addProject(project(3), 9);
    const std::string token = content_.tokenFor(8);
    const auto ask = [&](std::optional<std::string> withToken) {
        return run([&](Outcome& o) {
            loader_.getUserProjects(8, std::nullopt, withToken,
                                    recorder<CommunityProject, CommunityError>(o));
        });
    };
    EXPECT_EQ(ask(token), "[1,2] | -");
    EXPECT_EQ(ask(std::nullopt), "[1] | -");
    EXPECT_EQ(ask(std::string("stale")), "none | community 401: HTTP status 401");
    // Checked after all three calls, the one that sent this token included.
    EXPECT_FALSE(logMentions(token));
}

TEST_F(CommunityQueriesWithContent, FavouritesSliderTagsAndAvatars) {
    content_.addProjects(1, 5, 2);
    content_.addFavorite(6, 4);
    content_.addFavorite(6, 2);
    content_.addTag({"wood", "cat.style", {{"en", "Wood"}, {"fr", "Bois"}}});
    content_.addAvatar("robot_Blue_03");
    EXPECT_EQ(run([&](Outcome& o) { loader_.getUserFavorites(6, 1, projects(o)); }), "[2,4] | -");
    EXPECT_EQ(run([&](Outcome& o) { loader_.getSlider(projects(o)); }), "[1,2,3] | -");

    // Has to be in place before getTags, since the language is read when the request is made; the
    // name "Bois" shows that it reached the service. findTag then reads the list that this call
    // left in loader_.
    ScopedTexts french{{"lang_id", "fr"}};
    run([&](Outcome& o) { loader_.getTags(std::nullopt, recorder<CommunityTagLocalized, RequestError>(o)); });
    ASSERT_TRUE(loader_.findTag("wood"));
    EXPECT_EQ(loader_.findTag("wood")->displayName, "Bois");

    // recorder() would keep only the ids as text, and this check needs the image address, so a
    // completion of its own moves the list out and leaves "done" as a sign for the pump.
    std::optional<CommunityDatasLoader::Avatars> avatars;
    Outcome outcome;
    loader_.getAvatars(content_.tokenFor(6),
                       [&](std::optional<CommunityDatasLoader::Avatars> list, std::optional<RequestError>) {
                           avatars = std::move(list);
                           outcome.received.push_back("done");
                       });
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !outcome.received.empty(); }));
    // The three ASSERTs guard the accesses that follow: the list, its first entry and the optional
    // address.
    ASSERT_TRUE(avatars);
    ASSERT_EQ(avatars->size(), 1u);
    ASSERT_TRUE(avatars->front().imageUrl);
    EXPECT_EQ(avatars->front().imageUrl->text(), base() + "stub/avatars/robot_Blue_03.png");
}

} // namespace
} // namespace community::testing

// Each account call against the stand-in service, one table per call with the same eight
// replies: 200, 201, 401 with the service's error, 500 without a body, a 200 that is no
// JSON, a 200 without a body, a refused connection and a time-out. Each row checks what
// the completion received (once, on the main thread) and the client's log lines in order.
#include <array>
#include <functional>

#include "AccountCallsFixture.h"
#include "GUI/CommunityClient/ReplyHandling.h"

namespace community::testing {
namespace {

using Answer = FakeCommunityServer::Answer;
using Lines = std::vector<std::string>;

// The order is shared by three places: kRowNames, the rows of each Call and the loop in check(),
// which casts its index to a RowKind. Inserting or moving a kind means changing all of them
// together, and both array sizes of 8.
enum RowKind { ok200, ok201, refused401, empty500, malformed200, empty200, refusedConnection, timedOut };
// Indexed by RowKind. The text goes into the trace of a failing row, so a name out of order would
// blame the wrong reply.
constexpr std::array<const char*, 8> kRowNames = {
    "200",          "201",       "401 with an error", "500 without a body",
    "200 not JSON", "200 empty", "refused",           "timed out"};

// These globals are initialised from top to bottom. kDecoding has to stay above kNotDecoded and
// kNoBody, which are built from it.
const std::string kDecoding(kDecodingDescription);
// It serves twice: as the body sent with status 401 and as the raw text that the log rows expect
// back. Calls that read the service's error deliver its code and message, as in failure(401,
// "Expired JWT Token").
const std::string kError401 = R"({"code":401,"message":"Expired JWT Token"})";
// The log rows quote the body as received, so this text has to equal the one the server sends,
// character for character.
const std::string kMalformed = R"({"id": 1,)"; // Answer::malformedJson()'s body
// Built with the client's own function, so the rows check which kind of failure was reported and
// not its wording. "en" matches the "lang_id" text that the fixture sets.
const std::string kRefused = transportFailureDescription(platform::NetworkFailure::cannotConnect, "en");
const std::string kTimedOut = transportFailureDescription(platform::NetworkFailure::timedOut, "en");

// Joins expected lines so that a row can be written as status, then head, then the rest. `a` is
// taken by value, so shared pieces such as `head` stay unchanged. Both operands are std types, so
// argument-dependent lookup does not search this namespace: the operator is found by ordinary
// lookup from code inside it.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The line each call is expected to log first. The code is a text because a transfer that got no
// reply logs "nil" in place of a number.
Lines status(const std::string& code) {
    return {"statusCode: " + code};
}
// A body that read as nothing the call expects (the reader's reason, then "*").
const Lines kNotDecoded = {"JSON decode failed: " + kDecoding, "Community reply not decoded: *"};
// Unlike kNotDecoded this has no final "*", so the reason "no body" is compared in full.
const Lines kNoBody = {"JSON decode failed: " + kDecoding, "Community reply not decoded: no body"};

// A plain text in `received` stands for a delivered record, a CommunityError for a failure.
// Comparing two variants also compares which alternative they hold, so a failure whose message
// happens to equal a record's text does not pass.
struct Row {
    Received received;
    Lines log; // "{url}" stands for the call's address; a final "*" matches any rest
};

// Plays the eight replies against one call. A test supplies a Call; check() walks its rows,
// answer() prepares the service for each, and run() from the fixture makes the call and returns
// what was received.
class AccountCallTables : public AccountCallsFixture {
protected:
    // An aggregate that the tests fill by position, so reordering the fields changes the meaning
    // of each table.
    struct Call {
        const char* name;
        const char* method;
        const char* path;
        // Used to fill in "{url}" in the expected log. The scripted answers are matched by
        // `method` and `path` instead, so both have to name the same endpoint.
        Route route;
        std::string body; // of the 200 and 201 answers
        // Invoked once per row, so it has to build its arguments anew each time. The Outcome
        // belongs to run() and is gone when run() returns; the completion made here must not be
        // kept any longer.
        std::function<void(Outcome&)> start;
        // One row per RowKind, in that order. A table with fewer rows still compiles: the missing
        // ones are value-initialised to an empty text and an empty log, which fails the comparison
        // because no recorder produces an empty text.
        std::array<Row, 8> rows;
    };

    // Prepares the service and the client for one row. The default services are installed first,
    // so the refusing address or short time-out of an earlier row does not carry over. The last
    // two kinds then install their own services over them.
    void answer(const Call& call, RowKind kind) {
        install({});
        switch (kind) {
        case ok200:
            return server_.script(call.method, call.path, Answer::json(200, call.body));
        case ok201:
            return server_.script(call.method, call.path, Answer::json(201, call.body));
        case refused401:
            return server_.script(call.method, call.path, Answer::json(401, kError401));
        case empty500:
            return server_.script(call.method, call.path, Answer::json(500, ""));
        case malformed200:
            return server_.script(call.method, call.path, Answer::malformedJson());
        case empty200:
            return server_.script(call.method, call.path, Answer::json(200, ""));
        // Nothing is scripted here: the client is pointed at an address that refuses connections,
        // so the request does not reach server_.
        case refusedConnection: {
            TestServices test;
            test.baseAddress = refusing_.baseAddress();
            return install(test);
        }
        // The late answer is a good 200 with the call's own body. If the client waited for it, the
        // row would receive a record instead of the time-out failure and so fail visibly.
        case timedOut: {
            server_.script(call.method, call.path,
                           Answer::json(200, call.body).after(std::chrono::seconds(2)));
            // The client gives up long before the answer comes; any time-out far below the
            // answer's delay ends the transfer the same way.
            TestServices test;
            // 20 ms against a delay of 2 s leaves a factor of 100, so a slow machine does not turn
            // the time-out into a success.
            test.totalTimeout = std::chrono::milliseconds(20);
            return install(test);
        }
        }
    }

    // Runs the rows in order within one test. For each it prepares the reply, makes the call,
    // compares the received value and then compares the log line by line. The order of the steps
    // matters, as noted below.
    void check(const Call& call) {
        for (size_t kind = 0; kind < call.rows.size(); ++kind) {
            // The checks sit in one shared loop, so without this trace a failure would not tell
            // which call and which reply it belongs to, for example "getUserData, 500 without a
            // body".
            SCOPED_TRACE(std::string(call.name) + ", " + kRowNames[kind]);
            answer(call, static_cast<RowKind>(kind));
            // Taken after answer(), because the refused row installs another base address. Read
            // earlier, it would give the address of the services installed before.
            const std::string url = addressOf(call.route);
            // Cleared after the services are installed and just before the call, so the lines
            // compared below come from this row alone.
            log_.entries.clear();
            const Received received = run(call.start);
            const Row& row = call.rows[kind];
            EXPECT_EQ(received, row.received);
            const Lines lines = clientLines();
            // The loop below indexes row.log with the positions of `lines`, so unequal sizes have
            // to stop here. The assertion returns from check(), which also skips the remaining
            // rows of this call.
            ASSERT_EQ(lines.size(), row.log.size()) << ::testing::PrintToString(lines);
            for (size_t i = 0; i < lines.size(); ++i) {
                // A copy, because the address is written into it while the table stays as it is.
                std::string expected = row.log[i];
                // Replaces the first "{url}" alone; 5 is the length of that placeholder.
                if (const size_t at = expected.find("{url}"); at != std::string::npos)
                    expected.replace(at, 5, url);
                // Compares everything before the "*". With "Community reply not decoded: *" a line
                // that has this beginning passes whatever follows, while a shorter line fails
                // because its substr comes out shorter.
                if (!expected.empty() && expected.back() == '*')
                    EXPECT_EQ(lines[i].substr(0, expected.size() - 1),
                              expected.substr(0, expected.size() - 1));
                else
                    EXPECT_EQ(lines[i], expected);
            }
        }
    }

    // A member, so that it outlives the refused row that uses its address.
    RefusingAddress refusing_;
};

// Only status 200 counts as success. The 201 row sends the same body, yet it is read as a service
// error: the object has neither code nor message, so an empty CommunityError arrives and "{}" is
// logged.
TEST_F(AccountCallTables, GetAuthenticationUserToken) {
    // What the log may show of the reply. The token's value is replaced both in the raw result
    // line and in the line for the decoded record.
    const std::string masked = R"({"token":"<masked>"})";
    const std::string result = "Résultats getAuthenticationUserToken(): ";
    const Lines head = {"url: {url}"};
    check({"getAuthenticationUserToken",
           "POST",
           "/authentication_token",
           Route::authenticationToken,
           R"({"token":"abc.def"})",
           [](Outcome& outcome) {
               getAuthenticationUserToken("ada", "c2VjcmV0", recorder<CommunityToken>(outcome));
           },
           {{
               {"token abc.def", status("200") + head + Lines{result + masked, "Token: " + masked}},
               {CommunityError{}, status("201") + head + Lines{result + masked, "Error: {}"}},
               {failure(401, "Expired JWT Token"),
                status("401") + head + Lines{result + kError401, "Error: " + kError401}},
               {failure(500, kDecoding), status("500") + head + Lines{result + "nil"} + kNoBody},
               {failure(200, kDecoding), status("200") + head + Lines{result + kMalformed} + kNotDecoded},
               {failure(200, kDecoding), status("200") + head + Lines{result + "nil"} + kNoBody},
               {failure(std::nullopt, kRefused), status("nil") + head + Lines{"Erreur: " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + head + Lines{"Erreur: " + kTimedOut}},
           }}});
}

// The user is read from the "me" member of the reply. As with the token call, a 201 is taken as an
// error, and a body without code or message gives the empty failure. The token is an argument
// here, not the stored one.
TEST_F(AccountCallTables, GetUserData) {
    const std::string body = R"({"me":{"id":7,"login":"ada"}})";
    const std::string result = "Success Résultats getUserData(): ";
    const Lines head = {"url: {url}"};
    check({"getUserData",
           "GET",
           "/api/me",
           Route::me,
           body,
           [](Outcome& outcome) { getUserData("caller.token", recorder<CommunityUser>(outcome)); },
           {{
               {"user 7", status("200") + head + Lines{result + body}},
               {CommunityError{}, status("201") + head + Lines{result + body, "Erreur getUserData() 201 {}"}},
               {failure(401, "Expired JWT Token"),
                status("401") + head + Lines{result + kError401, "Erreur getUserData() 401 " + kError401}},
               {failure(500, kDecoding), status("500") + head + Lines{result + "nil"} + kNoBody},
               {failure(200, kDecoding), status("200") + head + Lines{result + kMalformed} + kNotDecoded},
               {failure(200, kDecoding), status("200") + head + Lines{result + "nil"} + kNoBody},
               {failure(std::nullopt, kRefused), status("nil") + head + Lines{"Failure: nil, " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + head + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

// 200 and 201 both deliver the user. The reply body is logged twice, once after the result text
// and once alone, and the 401 body likewise. No address is logged, so the rows have no `head`.
TEST_F(AccountCallTables, UpdateUserData) {
    const std::string body = R"({"id":7,"login":"ada"})";
    const std::string result = "Success Résultats updateUserData(): ";
    check({"updateUserData",
           "PATCH",
           "/api/users/7",
           Route::user,
           body,
           [](Outcome& outcome) {
               updateUserData(ProfileUser::withLogin("ada"), "7", recorder<CommunityUser>(outcome));
           },
           {{
               {"user 7", status("200") + Lines{result + body, body}},
               {"user 7", status("201") + Lines{result + body, body}},
               {failure(401, "Expired JWT Token"), status("401") + Lines{result + kError401, kError401}},
               {failure(500, kDecoding), status("500") + Lines{result + "nil"} + kNoBody},
               {failure(200, kDecoding), status("200") + Lines{result + kMalformed} + kNotDecoded},
               {failure(200, kDecoding), status("200") + Lines{result + "nil"} + kNoBody},
               {failure(std::nullopt, kRefused), status("nil") + Lines{"Failure: nil, " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

// Unlike the two calls that read a token or "me", a 201 is a success here. The address is logged,
// and a 401 adds a line with the call's name, status and error.
TEST_F(AccountCallTables, CreateNewUser) {
    const std::string body = R"({"id":7,"login":"ada"})";
    const std::string result = "Success Résultats createNewUser(): ";
    const Lines head = {"url: {url}"};
    check({"createNewUser",
           "POST",
           "/api/register",
           Route::registerUser,
           body,
           [](Outcome& outcome) {
               // `pass` is set to an empty text, while the password and the salt go to account()
               // as separate arguments.
               ProfileUser::AccountFields fields;
               fields.login = "ada";
               fields.pass = "";
               createNewUser(ProfileUser::account(fields, "pw", "salt"), recorder<CommunityUser>(outcome));
           },
           {{
               {"user 7", status("200") + head + Lines{result + body}},
               {"user 7", status("201") + head + Lines{result + body}},
               {failure(401, "Expired JWT Token"),
                status("401") + head + Lines{result + kError401, "Erreur createNewUser() 401 " + kError401}},
               {failure(500, kDecoding), status("500") + head + Lines{result + "nil"} + kNoBody},
               {failure(200, kDecoding), status("200") + head + Lines{result + kMalformed} + kNotDecoded},
               {failure(200, kDecoding), status("200") + head + Lines{result + "nil"} + kNoBody},
               {failure(std::nullopt, kRefused), status("nil") + head + Lines{"Failure: nil, " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + head + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

// The body is read leniently, so a broken or missing body at 200 delivers 0 instead of a decoding
// failure, and no decoding line is logged. For 401 and 500 the status is kept as the code, but the
// text is the general one, not the service's message.
TEST_F(AccountCallTables, SendNewsletter) {
    const std::string body = R"({"actif":1})";
    const std::string result = "Success Résultats sendNewsletter(): ";
    check({"sendNewsletter",
           "POST",
           "/api/user/newsletter",
           Route::newsletter,
           body,
           [](Outcome& outcome) { sendNewsletter(Newsletter{1}, recorder<int64_t>(outcome)); },
           {{
               {"actif 1", status("200") + Lines{result + body}},
               {"actif 1", status("201") + Lines{result + body}},
               {failure(401, kErrorOccurred), status("401") + Lines{result + kError401}},
               {failure(500, kErrorOccurred), status("500") + Lines{result + "nil"}},
               {"actif 0", status("200") + Lines{result + kMalformed}},
               {"actif 0", status("200") + Lines{result + "nil"}},
               {failure(std::nullopt, kRefused), status("nil") + Lines{"Failure: nil, " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

// The deletion is a GET, and its reply is read as a user. Both 200 and 201 succeed, and a 401 body
// is logged a second time on its own line.
TEST_F(AccountCallTables, DeleteUserAccount) {
    const std::string body = R"({"id":7,"login":"ada"})";
    const std::string result = "Success Résultats deleteUserAccount(): ";
    check({"deleteUserAccount",
           "GET",
           "/api/me/delete",
           Route::deleteAccount,
           body,
           [](Outcome& outcome) { deleteUserAccount(recorder<CommunityUser>(outcome)); },
           {{
               {"user 7", status("200") + Lines{result + body}},
               {"user 7", status("201") + Lines{result + body}},
               {failure(401, "Expired JWT Token"), status("401") + Lines{result + kError401, kError401}},
               {failure(500, kDecoding), status("500") + Lines{result + "nil"} + kNoBody},
               {failure(200, kDecoding), status("200") + Lines{result + kMalformed} + kNotDecoded},
               {failure(200, kDecoding), status("200") + Lines{result + "nil"} + kNoBody},
               {failure(std::nullopt, kRefused), status("nil") + Lines{"Failure: nil, " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

// A 201 is again read as a service error. The body is a list, not an object, so it does not read
// as an error at all: the result is a decoding failure with code 201, where an object gives an
// empty CommunityError.
TEST_F(AccountCallTables, GetActivitiesList) {
    const std::string body =
        R"([{"membre_activite_id":"1","membre_activite_name":"architect","membre_activite_valid":"1","content":"Architect"}])";
    const std::string result = "Success Résultats getActivitiesList(): ";
    check({"getActivitiesList",
           "GET",
           "/api/activities",
           Route::activities,
           body,
           [](Outcome& outcome) { getActivitiesList(recorder<std::vector<CommunityActivity>>(outcome)); },
           {{
               {"activities 1", status("200") + Lines{result + body, body}},
               {failure(201, kDecoding), status("201") + Lines{result + body} + kNotDecoded},
               {failure(401, "Expired JWT Token"),
                status("401") + Lines{result + kError401, "Erreur getActivitiesList() 401 " + kError401}},
               {failure(500, kDecoding), status("500") + Lines{result + "nil"} + kNoBody},
               {failure(200, kDecoding), status("200") + Lines{result + kMalformed} + kNotDecoded},
               {failure(200, kDecoding), status("200") + Lines{result + "nil"} + kNoBody},
               {failure(std::nullopt, kRefused), status("nil") + Lines{"Failure: nil, " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

// Success needs status 200 and an error flag that does not read as true. So the 201 row fails
// although its body says "sent", and a broken or missing body at 200 succeeds because the flag
// then reads as false. The code is logged alike whether it came as the text "200" or the number
// 401.
TEST_F(AccountCallTables, ResetUserPassword) {
    const std::string body = R"({"error":false,"code":"200","message":"sent"})";
    const std::string result = "Success Résultats resetUserPassword(): ";
    const Lines sent = {"error: false", "code: 200", "message: sent"};
    // What is logged when the body gives no fields: a false flag and two empty texts. The 500 row
    // and the two unreadable 200 rows share it.
    const Lines nothing = {"error: false", "code: ", "message: "};
    check({"resetUserPassword",
           "POST",
           "/api/password_reset",
           Route::passwordReset,
           body,
           [](Outcome& outcome) {
               resetUserPassword(ProfileUser::withEmail("ada@example.com"), resetRecorder(outcome));
           },
           {{
               {"true", status("200") + Lines{result + body} + sent},
               {std::string("false: ") + kErrorOccurred, status("201") + Lines{result + body} + sent},
               {"false: Your session has expired.",
                status("401") +
                    Lines{result + kError401, "error: false", "code: 401", "message: Expired JWT Token"}},
               // No "message": the empty text, which the failure texts read as no answer.
               {"false: The server does not answer.", status("500") + Lines{result + "nil"} + nothing},
               {"true", status("200") + Lines{result + kMalformed} + nothing},
               {"true", status("200") + Lines{result + "nil"} + nothing},
               {"false: The server does not answer.", status("nil") + Lines{"Failure: nil, " + kRefused}},
               {"false: The server does not answer.", status("nil") + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

// This call logs no result line; a good reply leaves the status alone. A missing body gives the
// general text at both 500 and 200, whereas a body that is there but malformed gives the decoding
// failure.
TEST_F(AccountCallTables, GetUserTrophies) {
    const std::string body = R"([{"id":"t1","rewardPoints":"10","order":1,"unlocked":true}])";
    check({"getUserTrophies",
           "GET",
           "/api/trophies/fulllist/7",
           Route::trophies,
           body,
           [](Outcome& outcome) { getUserTrophies(7, recorder<std::vector<Trophy>>(outcome)); },
           {{
               {"trophies 1", status("200")},
               {failure(201, kDecoding), status("201") + Lines{"Error statusCode: 201"} + kNotDecoded},
               {failure(401, "Expired JWT Token"),
                status("401") + Lines{"Error statusCode: 401", "Erreur getUserTrophies() 401 " + kError401}},
               {failure(500, kErrorOccurred), status("500") + Lines{"Error statusCode: 500"}},
               {failure(200, kDecoding), status("200") + kNotDecoded},
               {failure(200, kErrorOccurred), status("200") + Lines{"Error statusCode: 200"}},
               {failure(std::nullopt, kRefused), status("nil") + Lines{"Failure: nil, " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

// The reply carries a session token, so the log has to show it masked while the other fields stay
// readable. Statuses 401 and 500 add an "Error statusCode" line before the error is read; 201
// counts as success.
TEST_F(AccountCallTables, AuthUser) {
    const std::string body = R"({"id":7,"login":"ada","token":"secret.token"})";
    // Differs from `body` in the token's value alone, so the rows also show that masking leaves
    // the rest of the text as it was.
    const std::string logged = R"({"id":7,"login":"ada","token":"<masked>"})";
    const std::string result = "Success Résultats authUser(): ";
    check({"authUser",
           "POST",
           "/api/oauth",
           Route::oauth,
           body,
           [](Outcome& outcome) {
               ProfileUser identity;
               identity.appleSigninSubject = "apple.subject";
               authUser(identity, recorder<CommunityUser>(outcome));
           },
           {{
               {"user 7", status("200") + Lines{result + logged}},
               {"user 7", status("201") + Lines{result + logged}},
               {failure(401, "Expired JWT Token"),
                status("401") +
                    Lines{result + kError401, "Error statusCode: 401", "Erreur authUser() 401 " + kError401}},
               {failure(500, kDecoding),
                status("500") + Lines{result + "nil", "Error statusCode: 500"} + kNoBody},
               {failure(200, kDecoding), status("200") + Lines{result + kMalformed} + kNotDecoded},
               {failure(200, kDecoding), status("200") + Lines{result + "nil"} + kNoBody},
               {failure(std::nullopt, kRefused), status("nil") + Lines{"Failure: nil, " + kRefused}},
               {failure(std::nullopt, kTimedOut), status("nil") + Lines{"Failure: nil, " + kTimedOut}},
           }}});
}

} // namespace
} // namespace community::testing

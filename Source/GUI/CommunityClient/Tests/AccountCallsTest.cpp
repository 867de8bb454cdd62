// The account calls beyond the reply tables: the password reset's lenient flag, the
// newsletter's lenient integer, the stored token read when a call is made, an offline
// failure without a code, a list that one bad trophy fails, and the calls against the
// stand-in's account routes: sign-in end to end, registration, profile changes,
// external identities and deletion.
#include "AccountCallsFixture.h"
#include "GUI/CommunityClient/Encryption.h"
#include "GUI/CommunityClient/ReplyHandling.h"
#include "GUI/CommunityClient/Tests/Support/FakeAccountService.h"

namespace community::testing {
namespace {

using Answer = FakeCommunityServer::Answer;

// Adds views of what was sent and logged. The header and body checks look at the latest request
// the server recorded, so they belong after run() or after pumping, once the completion has come.
class AccountCalls : public AccountCallsFixture {
protected:
    // With no request recorded it returns a default one, so a test that expected a request fails
    // on its comparison instead of reading past an empty list.
    FakeCommunityServer::Request lastRequest() const {
        const std::vector<FakeCommunityServer::Request> all = server_.requests();
        return all.empty() ? FakeCommunityServer::Request{} : all.back();
    }
    // "(absent)" keeps a missing header apart from one with an empty or short value, such as
    // "Bearer " without a token. Names are looked up exactly as given, and the tests use lower
    // case.
    std::string header(const std::string& name) const {
        const FakeCommunityServer::Request request = lastRequest();
        const auto found = request.headers.find(name);
        return found == request.headers.end() ? std::string("(absent)") : found->second;
    }
    // Searches each captured entry, not just those of the client's own log file as clientLines()
    // does, so a secret logged from elsewhere is found too.
    bool logMentions(const std::string& text) const {
        for (const platform::LogEntry& entry : log_.entries)
            if (entry.text.find(text) != std::string::npos) return true;
        return false;
    }
};

// Eight forms of the flag at two statuses make sixteen calls. Just four succeed: false, absent,
// "no" and 0, each at status 200. "YES" at 200 fails because of the flag, and false at 400 fails
// because of the status.
TEST_F(AccountCalls, PasswordResetReadsItsErrorFlagLeniently) {
    struct Case {
        const char* error; // the JSON value of "error", or null for none
        bool errorRead;
    };
    // The fixture stores no text for this key, so the lookup gives the key with "?" in front. That
    // shows which text was chosen for the service's message.
    const std::string mapped = "?PROFILE_RESET_PASSWORD_EMAIL_ERROR_DESCRIPTION";
    for (const Case& c :
         {Case{"false", false}, Case{"true", true}, Case{R"("YES")", true}, Case{R"("1")", true},
          Case{"1", true}, Case{nullptr, false}, Case{R"("no")", false}, Case{"0", false}}) {
        for (const int status : {200, 400}) {
            SCOPED_TRACE(std::string(c.error ? c.error : "absent") + " at " + std::to_string(status));
            // Left without its closing brace so that "error" can be appended; the brace is added
            // where the answer is scripted. For the case 1 the body ends in ,"error":1}.
            std::string body = R"({"code":"42","message":"Empty email or unknown user")";
            if (c.error) body += std::string(R"(,"error":)") + c.error;
            server_.script("POST", "/api/password_reset", Answer::json(status, body + "}"));
            const Received received = run([](Outcome& outcome) {
                resetUserPassword(ProfileUser::withEmail("ada@example.com"), resetRecorder(outcome));
            });
            // The expected result restated: both the status and the flag have to be good.
            const bool success = status == 200 && !c.errorRead;
            EXPECT_EQ(received, Received(success ? std::string("true") : "false: " + mapped));
        }
    }
}

// The password reset delivers an alert text instead of a CommunityError, so being offline shows as
// the stored no-internet text. The calls that deliver a CommunityError carry the transport
// description instead.
TEST_F(AccountCalls, PasswordResetOfflineGivesTheNoInternetText) {
    TestServices offline;
    offline.hasNetwork = [] { return false; };
    install(offline);
    const Received received = run([](Outcome& outcome) {
        resetUserPassword(ProfileUser::withEmail("ada@example.com"), resetRecorder(outcome));
    });
    EXPECT_EQ(received, Received(std::string("false: ") + kNoInternet));
}

TEST_F(AccountCalls, PasswordResetSendsTheInterfaceLanguageAndOnlyTheAddress) {
    // Replaces the fixture's "en" while this object lives, so it has to be in place before the
    // call reads the language.
    ScopedTexts french{{"lang_id", "fr"}};
    server_.script("POST", "/api/password_reset", Answer::json(200, R"({"error":false})"));
    run([](Outcome& outcome) {
        resetUserPassword(ProfileUser::withEmail("ada@example.com"), resetRecorder(outcome));
    });
    EXPECT_EQ(header("accept-language"), "fr");
    // The fixture has stored a token by now, so its absence here shows that the reset does not
    // send it.
    EXPECT_EQ(header("authorization"), "(absent)");
    EXPECT_EQ(lastRequest().body, R"({"email":"ada@example.com"})");
}

// A missing value reads as 0, the text "1" and true read as 1, and 0.9 loses its fraction and
// becomes 0. Both 200 and 201 are covered.
TEST_F(AccountCalls, NewsletterReadsActifLeniently) {
    struct Case {
        int status;
        const char* body;
        const char* delivered;
    };
    for (const Case& c :
         {Case{201, "{}", "actif 0"}, Case{200, R"({"actif":"1"})", "actif 1"},
          Case{200, R"({"actif":true})", "actif 1"}, Case{201, R"({"actif":0.9})", "actif 0"}}) {
        SCOPED_TRACE(c.body);
        server_.script("POST", "/api/user/newsletter", Answer::json(c.status, c.body));
        EXPECT_EQ(run([](Outcome& outcome) { sendNewsletter(Newsletter{1}, recorder<int64_t>(outcome)); }),
                  Received(std::string(c.delivered)));
        // The request carries the number given by the caller, whatever the reply says.
        EXPECT_EQ(lastRequest().body, R"({"actif":1})");
    }
}

// Each call has to take the token at the moment it is made. Reading it later, when the request is
// built or sent, could send the token of a session that was stored in between.
TEST_F(AccountCalls, StoredCallsReadTheSessionTokenWhenMade) {
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        std::function<void(Outcome&)> start;
    };
    const std::vector<Case> cases = {
        {"updateUserData", "PATCH", "/api/users/7",
         [](Outcome& o) { updateUserData(ProfileUser::withCountry("FR"), "7", recorder<CommunityUser>(o)); }},
        {"sendNewsletter", "POST", "/api/user/newsletter",
         [](Outcome& o) { sendNewsletter(Newsletter{0}, recorder<int64_t>(o)); }},
        {"deleteUserAccount", "GET", "/api/me/delete",
         [](Outcome& o) { deleteUserAccount(recorder<CommunityUser>(o)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session_.session().setVmraToken("first.token"));
        // run() is not used because it starts the call and pumps in one go, which leaves no place
        // to store the second token. The Outcome has to live until the completion has come, hence
        // the wait below.
        Outcome outcome;
        c.start(outcome);
        // A token stored after the call does not reach it.
        ASSERT_TRUE(session_.session().setVmraToken("second.token"));
        // No reply is scripted, and what arrives does not matter: a completion of either kind
        // shows that the call has ended, and the request is then examined.
        ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !outcome.received.empty(); }));
        const FakeCommunityServer::Request sent = lastRequest();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.headers.at("authorization"), "Bearer first.token");
    }
    // The log is not cleared between the cases, so this one check covers all three calls.
    EXPECT_FALSE(logMentions("first.token"));
}

// The fixture stored a different token, so a call that mixed up the two would show it in the
// authorization header.
TEST_F(AccountCalls, GetUserDataSendsTheCallersTokenNotTheStoredOne) {
    server_.script("GET", "/api/me", Answer::json(200, R"({"me":{"id":3}})"));
    EXPECT_EQ(run([](Outcome& o) { getUserData("caller.token", recorder<CommunityUser>(o)); }),
              Received(std::string("user 3")));
    EXPECT_EQ(header("authorization"), "Bearer caller.token");
    EXPECT_EQ(header("content-type"), "application/json");
}

// The four bodies are valid JSON with a missing member, a list, a text and a list at the top
// level. None yields a user, and the failure keeps the status 200 as its code.
TEST_F(AccountCalls, MeMemberMissingOrNotAnObjectIsADecodingFailure) {
    for (const char* body : {R"({"user":{"id":3}})", R"({"me":[{"id":3}]})", R"({"me":"3"})", "[]"}) {
        SCOPED_TRACE(body);
        server_.script("GET", "/api/me", Answer::json(200, body));
        EXPECT_EQ(run([](Outcome& o) { getUserData("t", recorder<CommunityUser>(o)); }),
                  Received(failure(200, std::string(kDecodingDescription))));
    }
}

// No reply means no status, so the code is empty and not 0. The two calls stand for one that is
// given a token and one that is not.
TEST_F(AccountCalls, OfflineFailuresCarryNoCode) {
    TestServices offline;
    offline.hasNetwork = [] { return false; };
    install(offline);
    const std::string text = transportFailureDescription(platform::NetworkFailure::offline, "en");
    EXPECT_EQ(run([](Outcome& o) { getUserData("t", recorder<CommunityUser>(o)); }),
              Received(failure(std::nullopt, text)));
    EXPECT_EQ(run([](Outcome& o) { getUserTrophies(7, recorder<std::vector<Trophy>>(o)); }),
              Received(failure(std::nullopt, text)));
}

// The second id is the number 7 where a text is needed. The good first trophy is not delivered
// either: the list is read as a whole or not at all.
TEST_F(AccountCalls, OneTrophyOfTheWrongShapeFailsTheWholeList) {
    server_.script("GET", "/api/trophies/fulllist/7",
                   Answer::json(200, R"([{"id":"1","en":"Wall"},{"id":7,"en":"Roof"}])"));
    EXPECT_EQ(run([](Outcome& o) { getUserTrophies(7, recorder<std::vector<Trophy>>(o)); }),
              Received(failure(200, std::string(kDecodingDescription))));
}

// The status is 200, yet the body holds an error and no user. The code delivered is the 400 from
// the body, not the status.
TEST_F(AccountCalls, NewUserThatDoesNotReadFallsBackToTheServiceError) {
    server_.script("POST", "/api/register",
                   Answer::json(200, R"({"code":400,"message":"login: This value is already used."})"));
    EXPECT_EQ(
        run([](Outcome& o) { createNewUser(ProfileUser::withLogin("ada"), recorder<CommunityUser>(o)); }),
        Received(failure(400, "login: This value is already used.")));
}

// Against the stand-in's account routes.
class AccountCallsWithService : public AccountCalls {
protected:
    // Uses the same key and vector that service_ was built with, so the service can match the
    // password. If the encryption gives nothing, an empty text is sent and the sign-in does not
    // succeed.
    std::string encoded(const std::string& password) const {
        return Encryption::encryptPassword(password, secrets_.passwordKey, secrets_.passwordVector)
            .value_or("");
    }
    // Signs in through the client and returns "token ..." or the failure. The encoding happens
    // here, so the tests pass the plain password.
    Received signIn(const std::string& login, const std::string& password) {
        return run([&](Outcome& o) {
            getAuthenticationUserToken(login, encoded(password), recorder<CommunityToken>(o));
        });
    }
    // Undoes describe(): 6 is the length of "token ", so "token abc" gives "abc". A failure or the
    // text of another record gives an empty string, which the callers test for.
    static std::string tokenOf(const Received& received) {
        const std::string* text = std::get_if<std::string>(&received);
        return text && text->rfind("token ", 0) == 0 ? text->substr(6) : std::string();
    }

    // Declared before service_, because members are initialised in the order of declaration and
    // service_ is built from it.
    AccountSecrets secrets_ = testAccountSecrets();
    FakeAccountService service_{server_, secrets_};
};

// Follows a member from sign-in to reading the profile, then checks the two requests in order and
// that no secret was logged.
TEST_F(AccountCallsWithService, SignInThenReadTheUser) {
    CommunityUser ada;
    ada.login = "ada";
    ada.email = "ada@example.com";
    const int64_t id = service_.addMember(ada, "s3cret pass");
    // Encoded separately from the sign-in and compared with the body sent, which relies on the
    // same password, key and vector giving the same text.
    const std::string cipher = encoded("s3cret pass");

    const std::string token = tokenOf(signIn("ada", "s3cret pass"));
    ASSERT_FALSE(token.empty());
    CommunityUser read;
    Outcome outcome;
    // A completion of its own, because the recorder keeps a short text and the test needs the
    // fields. It still adds to `outcome`, which is what ends the wait. On a failure std::get
    // throws.
    getUserData(token, [&](AccountResult<CommunityUser> result) {
        outcome.received.emplace_back(describe(std::get<CommunityUser>(result)));
        read = std::get<CommunityUser>(result);
    });
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !outcome.received.empty(); }));
    EXPECT_EQ(read.id, id);
    EXPECT_EQ(read.login, "ada");
    // The test set no date on the member; this one comes from the account service.
    EXPECT_EQ(read.inscriptionDate, CommunityDate::fromInternetText("2024-03-01T10:00:00Z"));

    const std::vector<FakeCommunityServer::Request> requests = server_.requests();
    // An assertion that stops the test, because the lines below index both requests.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/authentication_token");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    // A token is already stored in the session, yet the sign-in request has to go out without it.
    EXPECT_EQ(requests[0].headers.count("authorization"), 0u);
    EXPECT_EQ(requests[0].body, R"({"login":"ada","pass":")" + cipher + R"("})");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].path, "/api/me");
    EXPECT_EQ(requests[1].headers.at("authorization"), "Bearer " + token);
    EXPECT_EQ(requests[1].headers.at("content-type"), "application/json");

    EXPECT_FALSE(logMentions(token)) << "the session token never reaches the log";
    EXPECT_FALSE(logMentions(cipher)) << "nor the encoded password";
    EXPECT_FALSE(logMentions("s3cret"));
}

// A wrong password and an unknown login give the same refusal, so the reply does not tell which
// logins exist.
TEST_F(AccountCallsWithService, WrongPasswordGivesTheServiceRefusal) {
    CommunityUser ada;
    ada.login = "ada";
    service_.addMember(ada, "right");
    EXPECT_EQ(signIn("ada", "wrong"), Received(failure(401, "Invalid credentials.")));
    EXPECT_EQ(signIn("nobody", "right"), Received(failure(401, "Invalid credentials.")));
}

// Registration sends a digest made with the service's salt, while sign-in sends the encrypted
// password. The test shows that the two forms agree for one password, and that a second
// registration of the login is refused.
TEST_F(AccountCallsWithService, RegisteredMemberSignsInWithThePasswordOfTheDigest) {
    ProfileUser::AccountFields fields;
    fields.login = "grace";
    fields.email = "grace@example.com";
    fields.pass = "";
    const ProfileUser account = ProfileUser::account(fields, "hopper!", secrets_.salt);
    const Received made = run([&](Outcome& o) { createNewUser(account, recorder<CommunityUser>(o)); });
    // Stops here on a failure, since the sign-in below needs the member to exist.
    ASSERT_TRUE(std::holds_alternative<std::string>(made)) << ::testing::PrintToString(made);
    EXPECT_FALSE(logMentions(*account.passcrypte)) << "request bodies are not logged";

    EXPECT_FALSE(tokenOf(signIn("grace", "hopper!")).empty());
    EXPECT_EQ(run([&](Outcome& o) { createNewUser(account, recorder<CommunityUser>(o)); }),
              Received(failure(400, "login: This value is already used.")));
}

// With the token cleared the header is still sent, as "Bearer " with nothing after it, and the
// service answers 401. The member's login is checked last to show that the refused change was not
// applied.
TEST_F(AccountCallsWithService, ProfileChangeWithoutStoredTokenSendsBearerAlone) {
    CommunityUser ada;
    ada.login = "ada";
    const int64_t id = service_.addMember(ada, "pw");
    ASSERT_TRUE(session_.session().clearVmraToken());
    EXPECT_EQ(run([&](Outcome& o) {
                  updateUserData(ProfileUser::withLogin("grace"), std::to_string(id),
                                 recorder<CommunityUser>(o));
              }),
              Received(failure(401, "Expired JWT Token")));
    EXPECT_EQ(header("authorization"), "Bearer ");
    EXPECT_EQ(header("content-type"), "application/merge-patch+json");
    EXPECT_EQ(lastRequest().body, R"({"login":"grace"})");
    EXPECT_EQ(service_.member(id)->login, "ada");
}

// The steps build on each other: the token stored first carries the change, the newsletter and the
// deletion. The deletion comes last because the token no longer works after it.
TEST_F(AccountCallsWithService, ProfileChangesNewsletterAndDeletionWithTheStoredToken) {
    CommunityUser ada;
    ada.login = "ada";
    ada.email = "ada@example.com";
    const int64_t id = service_.addMember(ada, "pw");
    // The service issues the token directly, so this test does not depend on the client's sign-in.
    const std::string token = service_.signIn(id);
    ASSERT_TRUE(session_.session().setVmraToken(token));

    EXPECT_EQ(run([&](Outcome& o) {
                  updateUserData(ProfileUser::withPrenom("Ada"), std::to_string(id),
                                 recorder<CommunityUser>(o));
              }),
              Received("user " + std::to_string(id)));
    EXPECT_EQ(service_.member(id)->firstName, "Ada");
    EXPECT_EQ(service_.member(id)->email, "ada@example.com") << "a merge-patch keeps the other fields";

    EXPECT_EQ(run([](Outcome& o) { sendNewsletter(Newsletter{1}, recorder<int64_t>(o)); }),
              Received(std::string("actif 1")));
    EXPECT_EQ(service_.newsletterOf(id), 1);

    EXPECT_EQ(run([](Outcome& o) { deleteUserAccount(recorder<CommunityUser>(o)); }),
              Received("user " + std::to_string(id)));
    EXPECT_FALSE(service_.member(id));
    // The token is passed by hand because getUserData() does not read the stored one. It was
    // accepted before the deletion and is refused now.
    EXPECT_EQ(run([&](Outcome& o) { getUserData(token, recorder<CommunityUser>(o)); }),
              Received(failure(401, "Expired JWT Token")));
}

// The second call has to give the same "user" text, and so the same id, which shows that the
// identity was found again and not registered twice. An identity without any field is refused.
TEST_F(AccountCallsWithService, ExternalIdentityCreatesOnceThenSignsIn) {
    ProfileUser identity;
    identity.appleSigninSubject = "001234.abcd";
    identity.login = "apple user";
    const Received first = run([&](Outcome& o) { authUser(identity, recorder<CommunityUser>(o)); });
    ASSERT_TRUE(std::holds_alternative<std::string>(first));
    EXPECT_EQ(run([&](Outcome& o) { authUser(identity, recorder<CommunityUser>(o)); }), first);
    EXPECT_EQ(run([](Outcome& o) { authUser(ProfileUser{}, recorder<CommunityUser>(o)); }),
              Received(failure(400, "Provided username is not valid")));
}

// The trophies are set for one member and counted by that id, while the unknown id 999 gives the
// service's 404 with its message. The activities call takes no member, and its two entries come
// from the service itself.
TEST_F(AccountCallsWithService, ActivitiesAndTrophiesOfAMember) {
    const int64_t id = service_.addMember(CommunityUser{}, "pw");
    service_.setTrophies(id, R"([{"id":"1","unlocked":true},{"id":"2","unlocked":false}])");
    EXPECT_EQ(run([&](Outcome& o) { getUserTrophies(id, recorder<std::vector<Trophy>>(o)); }),
              Received(std::string("trophies 2")));
    EXPECT_EQ(run([](Outcome& o) { getUserTrophies(999, recorder<std::vector<Trophy>>(o)); }),
              Received(failure(404, "Not Found")));
    EXPECT_EQ(run([](Outcome& o) { getActivitiesList(recorder<std::vector<CommunityActivity>>(o)); }),
              Received(std::string("activities 2")));
}

} // namespace
} // namespace community::testing

// The stored session: where each value lives (credentials only in the secure store, the
// defaults file holding none), the user with its token split off and joined back, what
// unusable stored values read as, and a sign-in's writes that leave the session signed
// out when one of them fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/CommunityClient/SessionWrite.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "Platform/LogCapture.h"

namespace community::testing {
namespace {

// Writes through StoredSession or SessionWrite and then looks both at what the session reads back
// and at what the defaults and the secure store hold. The user built here is the common sample:
// its token goes to a secure item and the rest to JSON in the defaults, and currentUser joins the
// two again. Refusals set on the secure store force the failure paths, and they have to be set
// after whatever the test needs stored beforehand. The last tests run a whole sign-in through
// SessionWrite, once accepted and then with one item or every item refused.
CommunityUser signedInUser() {
    CommunityUser user;
    user.id = 7;
    user.login = "mira";
    user.avatar = "robot_Blue_03";
    user.rank = 3;
    user.inscriptionDate = CommunityDate::fromUnixSeconds(1709287200);
    user.token = "jwt-user-token";
    return user;
}

class StoredSessionTest : public ::testing::Test {
protected:
    TestSession test_;
    // Refers into test_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    StoredSession& session_ = test_.session();
};

TEST_F(StoredSessionTest, NothingStoredReadsSignedOutWithTheEmptyUser) {
    const CommunityUser user = session_.currentUser();
    EXPECT_EQ(user, CommunityUser::emptyUser());
    // An absent token or password reads as "", so a caller cannot tell it from an emptied one; the
    // login name and the rank do read as absent.
    EXPECT_EQ(user.avatar, "");
    EXPECT_EQ(session_.profileType(), 0);
    EXPECT_EQ(session_.vmraToken(), "");
    EXPECT_EQ(session_.rememberedPassword(), "");
    EXPECT_FALSE(session_.loginName());
    EXPECT_FALSE(session_.rank());
}

TEST_F(StoredSessionTest, ProfileTypeOutsideZeroToThreeReadsZero) {
    struct Case {
        platform::DefaultsValue stored;
        int64_t reads;
    };
    // Besides the range, the stored type counts: the text "2" and the floating-point 2.0 are not
    // converted to kind 2 but read as 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 0}, {-1, 0}, {"2", 0}, {2.0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(test_.defaults().set(StoredSession::kProfileTypeKey, c.stored));
        EXPECT_EQ(session_.profileType(), c.reads);
    }
}

TEST_F(StoredSessionTest, UnusableStoredUserReadsAsTheEmptyUser) {
    // One bad field spoils the whole user: in the third case the id of 7 is good, yet the empty
    // user comes back rather than a user with an id and no date.
    const platform::DefaultsValue cases[] = {
        "garbage{",
        R"({"id":"7"})",
        R"({"id":7,"dateinscription":"2024-03-01T10:00:00Z"})", // the service's form, not the stored one
        int64_t{7},
        platform::DefaultsValue::Bytes{0xff, 0x00},
    };
    for (const platform::DefaultsValue& stored : cases) {
        ASSERT_TRUE(test_.defaults().set(StoredSession::kCurrentUserKey, stored));
        EXPECT_EQ(session_.currentUser(), CommunityUser::emptyUser());
    }
    // Bytes holding good JSON (as an earlier version kept the user) read.
    const std::string json = R"({"id":7})";
    ASSERT_TRUE(test_.defaults().set(StoredSession::kCurrentUserKey,
                                     platform::DefaultsValue::Bytes(json.begin(), json.end())));
    EXPECT_EQ(session_.currentUser().id, 7);
}

TEST_F(StoredSessionTest, UserIsStoredWithoutItsTokenWhichHasAnItemOfItsOwn) {
    ASSERT_TRUE(session_.setCurrentUser(signedInUser()));
    EXPECT_EQ(session_.currentUser(), signedInUser());

    const std::optional<std::string> json = test_.defaults().getString(StoredSession::kCurrentUserKey);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->find("token"), std::string::npos) << *json;
    // The stored date counts seconds from the start of 2001 in UTC, not from 1970: 1709287200 -
    // 978307200 = 730980000.
    EXPECT_NE(json->find(R"("dateinscription":730980000)"), std::string::npos) << *json;
    EXPECT_EQ(test_.secureStore().read(StoredSession::kCurrentUserTokenKey), "jwt-user-token");

    // The next run reads the same user from the file and the store.
    platform::UserDefaults reopened = test_.reopenedDefaults();
    EXPECT_EQ(StoredSession(reopened, test_.secureStore()).currentUser(), signedInUser());

    // A user without a token removes the item: it reads back without one.
    CommunityUser tokenless = signedInUser();
    // If the item stayed behind, currentUser would join the earlier token to a user stored without
    // one.
    tokenless.token.reset();
    ASSERT_TRUE(session_.setCurrentUser(tokenless));
    EXPECT_FALSE(test_.secureStore().read(StoredSession::kCurrentUserTokenKey));
    EXPECT_EQ(session_.currentUser(), tokenless);
}

// The token inside the JSON is only a fallback. Once the secure item exists it wins, even though
// the JSON still holds the old text.
TEST_F(StoredSessionTest, CopyThatStillCarriesItsTokenGivesItUntilTheTokenHasAnItem) {
    ASSERT_TRUE(test_.defaults().set(StoredSession::kCurrentUserKey, R"({"id":7,"token":"old-jwt"})"));
    EXPECT_EQ(session_.currentUser().token, "old-jwt");
    ASSERT_TRUE(test_.secureStore().write(StoredSession::kCurrentUserTokenKey, "new-jwt"));
    EXPECT_EQ(session_.currentUser().token, "new-jwt");
}

TEST_F(StoredSessionTest, RefusedTokenItemLeavesThePreviousUserInPlace) {
    ASSERT_TRUE(session_.setCurrentUser(signedInUser()));
    CommunityUser other = signedInUser();
    other.id = 8;
    other.token = "other-token";
    test_.secureStore().refuseWrites(StoredSession::kCurrentUserTokenKey);
    // Nothing may be half done here: storing the new JSON without its token would pair user 8 with
    // the token of user 7.
    EXPECT_FALSE(session_.setCurrentUser(other));
    EXPECT_EQ(session_.currentUser(), signedInUser());
}

TEST_F(StoredSessionTest, EmptiedAndRemovedCredentialsReadAlikeButDifferInTheStore) {
    ASSERT_TRUE(session_.setRememberedPassword("pw"));
    ASSERT_TRUE(session_.setRememberedPassword(""));
    // Read from the store itself, because rememberedPassword gives "" for an emptied and for a
    // removed item alike.
    EXPECT_EQ(test_.secureStore().read(StoredSession::kPassKey), "");
    ASSERT_TRUE(session_.removeRememberedPassword());
    EXPECT_FALSE(test_.secureStore().read(StoredSession::kPassKey));
    EXPECT_EQ(session_.rememberedPassword(), "");
}

TEST_F(StoredSessionTest, TokenThatCannotBeEmptiedIsRemoved) {
    ASSERT_TRUE(session_.setVmraToken("live-token"));
    test_.secureStore().refuseWrites(StoredSession::kVmraTokenKey);
    // The refused write of "" is made good by removing the item, so the call still succeeds and no
    // live token remains.
    EXPECT_TRUE(session_.clearVmraToken());
    EXPECT_EQ(session_.vmraToken(), "");
    // A store that refuses both says so.
    test_.secureStore().acceptAll();
    // The first half removed the token, so it is stored again, which needs the refusal lifted
    // first.
    ASSERT_TRUE(session_.setVmraToken("live-token"));
    test_.secureStore().refuseWrites(StoredSession::kVmraTokenKey);
    test_.secureStore().refuseRemovals(StoredSession::kVmraTokenKey);
    EXPECT_FALSE(session_.clearVmraToken());
}

// The writes of an account sign-in, each value distinct so that a test can look for it.
SessionWrite& accountSignIn(SessionWrite& write) {
    // The order matters to the failure test below: the rank follows the password, and the fb token
    // comes last. The values marked "secret" can be searched for in the defaults file and the log;
    // the token inside the user has its own text, "jwt-user-token".
    return write.vmraToken("secret-session-token")
        .profileType(1)
        .currentUser(signedInUser())
        .loginName("mira")
        .rememberedPassword("secret-typed-password")
        .rank(3)
        .avatar("robot_Blue_03")
        .appleToken("secret-apple-identifier")
        .fbUserId("secret-fb-user")
        .fbToken("secret-fb-token");
}

TEST_F(StoredSessionTest, SignInStoresEveryCredentialInTheSecureStoreAndNoneInTheDefaultsFile) {
    SessionWrite write(session_);
    ASSERT_TRUE(accountSignIn(write).apply());

    EXPECT_EQ(session_.vmraToken(), "secret-session-token");
    EXPECT_EQ(session_.profileType(), 1);
    EXPECT_EQ(session_.currentUser(), signedInUser());
    EXPECT_EQ(session_.loginName(), "mira");
    EXPECT_EQ(session_.rememberedPassword(), "secret-typed-password");
    EXPECT_EQ(session_.rank(), 3);
    EXPECT_EQ(session_.avatar(), "robot_Blue_03");
    EXPECT_EQ(session_.appleToken(), "secret-apple-identifier");
    EXPECT_EQ(session_.fbUserId(), "secret-fb-user");
    EXPECT_EQ(session_.fbToken(), "secret-fb-token");

    const std::string bytes = test_.defaultsFileBytes();
    // The avatar does belong in this file. Finding it proves that the bytes are those of a written
    // file; otherwise the searches below would pass on an empty one.
    ASSERT_NE(bytes.find("robot_Blue_03"), std::string::npos) << "the defaults file was not written";
    // "secret" covers the marked credentials at once, and "token" also catches a field of that
    // name left in the user's JSON.
    for (const char* secret : {"secret", "jwt-user-token", "token"})
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
}

TEST_F(StoredSessionTest, FailedSignInWriteLeavesTheSessionSignedOut) {
    struct Case {
        const char* refusedItem; // "": every item
        bool rankWritten;        // the rank comes after the password
        // Where the user's item is refused the signed-out user cannot be stored either,
        // and nothing stored reads as the empty user: signed out all the same.
        CommunityUser user;
    };
    // The writes end at the first refusal. With the password refused, the rank after it is never
    // stored; with the fb token refused, the rank is already in place and stays, though the
    // session ends signed out.
    const Case cases[] = {
        {StoredSession::kVmraTokenKey, false, CommunityUser::signedOutUser()},
        {StoredSession::kCurrentUserTokenKey, false, CommunityUser::emptyUser()},
        {StoredSession::kPassKey, false, CommunityUser::signedOutUser()},
        {StoredSession::kFbTokenKey, true, CommunityUser::signedOutUser()},
        {"", false, CommunityUser::emptyUser()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusedItem);
        // Each case gets its own session in place of the fixture's, so a rank left by one case
        // cannot be seen by the next.
        TestSession test;
        int trophyResets = 0;
        ScopedClientHooks hooks({[&trophyResets] { ++trophyResets; }, nullptr, {}, {}});
        test.secureStore().refuseWrites(c.refusedItem);
        // Captures from before the sign-in, so that the messages of the failed write are among the
        // entries.
        platform::ScopedLogCapture log;

        SessionWrite write(test.session());
        EXPECT_FALSE(accountSignIn(write).apply());

        test.secureStore().acceptAll();
        EXPECT_EQ(test.session().vmraToken(), "");
        EXPECT_EQ(test.session().profileType(), 0);
        EXPECT_EQ(test.session().currentUser(), c.user);
        EXPECT_EQ(test.session().rank().has_value(), c.rankWritten);
        // Undoing a failed sign-in is not a full signOut, which would have reset the trophies
        // once.
        EXPECT_EQ(trophyResets, 0);
        // With every item refused, the session token is the first write to fail, so its key is the
        // one to look for.
        const std::string key = c.refusedItem[0] ? c.refusedItem : StoredSession::kVmraTokenKey;
        // The user's token is written as part of setting the user, so its refusal is reported
        // under the key of the user and not under that of the token item.
        const std::string failedKey =
            key == StoredSession::kCurrentUserTokenKey ? StoredSession::kCurrentUserKey : key;
        bool named = false;
        for (const platform::LogEntry& entry : log.entries) {
            // Holds for every entry at every level: a message may name the key that failed but not
            // show the value.
            EXPECT_EQ(entry.text.find("secret-"), std::string::npos) << entry.text;
            // One and the same entry must be an error, carry the key in quotes and have the
            // wording; spread over several entries they do not count.
            if (entry.level == platform::kLogError &&
                entry.text.find("\"" + failedKey + "\"") != std::string::npos &&
                entry.text.find("Sign-in not stored") != std::string::npos)
                named = true;
        }
        EXPECT_TRUE(named) << failedKey;
    }
}

} // namespace
} // namespace community::testing

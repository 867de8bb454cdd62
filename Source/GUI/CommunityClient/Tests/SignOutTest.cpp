// Sign-out for each kind of profile: which stored values are emptied, removed or left,
// the trophies reset once, the social network's log-out only for its own kind; and the
// stand-in of the social network's kit where none is installed.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "GUI/CommunityClient/SignOut.h"
#include "GUI/CommunityClient/SocialLoginSdk.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/CommunityClient/Tests/Support/RecordingSocialLoginSdk.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "Platform/MainThreadQueue.h"

namespace community::testing {
namespace {

// Drives signOut and logOutSocialNetwork against a test session and reads the outcome from the
// stores beneath it, where an emptied value can be told from a removed one. The sign-out tests
// first fill the session through storeSignedIn and install client hooks, which may count trophy
// resets or record the kit's calls. stateOf then turns what a store holds into one of these three
// states. The last test needs no filled session: it pumps a main-thread queue to receive the
// answers given without a kit.
enum class After { unchanged, emptied, removed };

// What each stored value holds before sign-out.
void storeSignedIn(TestSession& test, int64_t kind) {
    StoredSession& s = test.session();
    CommunityUser user;
    user.id = 7;
    user.avatar = "robot_Blue_03";
    user.token = "t";
    // The chain stops at the first refused write. A failed ASSERT_TRUE returns from this helper
    // only, so the calling test would go on with a half-filled session.
    ASSERT_TRUE(s.setVmraToken("t") && s.setProfileType(kind) && s.setCurrentUser(user) &&
                s.setLoginName("mira") && s.setRememberedPassword("pw") && s.setRank(4) &&
                s.setAvatar("robot_Blue_03") && s.setAppleToken("apple-id") && s.setFbUserId("fb-id") &&
                s.setFbToken("fb-token"));
}

// The state of a value after sign-out, from the store that keeps it.
After stateOf(TestSession& test, const std::string& key, const std::string& before) {
    std::optional<std::string> now;
    if (key == StoredSession::kLoginNameKey || key == StoredSession::kAvatarKey)
        now = test.defaults().getString(key);
    else if (key == StoredSession::kRankKey)
        now = std::to_string(test.defaults().getInteger(key).value_or(-1));
    else
        now = test.secureStore().read(key);
    // Absence is tested first and equality second, so only a value that changed can count as
    // emptied. After a sign-out of kind 3, "fb-token" reads back as "" and is emptied, while "pw"
    // has no item left and is removed.
    if (!now) return After::removed;
    if (*now == before) return After::unchanged;
    return now->empty() ? After::emptied : After::unchanged;
}

TEST(SignOut, ClearsWhatBelongsToTheKindOfProfile) {
    constexpr After U = After::unchanged, E = After::emptied, R = After::removed;
    struct Row {
        const char* key;
        const char* before;
        After after[4]; // for kinds 0, 1, 2, 3
    };
    // Kinds 0 and 1 give up just the session token and the avatar. Kind 2 also loses its Apple
    // token and kind 3 its fb token, and both of them lose the login name and the password.
    const Row rows[] = {
        {StoredSession::kAppleTokenKey, "apple-id", {U, U, E, U}},
        {StoredSession::kFbTokenKey, "fb-token", {U, U, U, E}},
        {StoredSession::kLoginNameKey, "mira", {U, U, E, E}},
        {StoredSession::kPassKey, "pw", {U, U, R, R}},
        {StoredSession::kVmraTokenKey, "t", {E, E, E, E}},
        {StoredSession::kAvatarKey, "robot_Blue_03", {E, E, E, E}},
        {StoredSession::kFbUserIdKey, "fb-id", {U, U, U, U}},
        {StoredSession::kRankKey, "4", {U, U, U, U}},
    };
    // The kind is also the index into Row::after, so a further kind needs a wider array and a new
    // column in each row.
    for (int64_t kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        TestSession test;
        storeSignedIn(test, kind);
        int trophyResets = 0;
        auto sdk = std::make_shared<RecordingSocialLoginSdk>();
        // The counter is declared before the hooks that capture it by reference, so it outlives
        // them.
        ScopedClientHooks hooks({[&trophyResets] { ++trophyResets; }, sdk, {}, {}});

        EXPECT_TRUE(signOut(kind));

        for (const Row& row : rows) EXPECT_EQ(stateOf(test, row.key, row.before), row.after[kind]) << row.key;
        EXPECT_EQ(test.session().currentUser(), CommunityUser::signedOutUser());
        // The signed-out user has no avatar at all, whereas the empty user has an avatar of "".
        EXPECT_FALSE(test.session().currentUser().avatar);
        EXPECT_EQ(test.session().profileType(), 0);
        EXPECT_EQ(trophyResets, 1);
        // Comparing the whole list also proves that the kit received no other call, and none at
        // all for kinds 0 to 2.
        EXPECT_EQ(sdk->calls, kind == 3 ? std::vector<std::string>{"logOut"} : std::vector<std::string>{});
    }
}

TEST(SignOut, GoesOnPastARefusedWriteAndSaysSo) {
    TestSession test;
    storeSignedIn(test, 2);
    int trophyResets = 0;
    ScopedClientHooks hooks({[&trophyResets] { ++trophyResets; }, nullptr, {}, {}});
    // Refused only after storeSignedIn, which writes this same item. Kind 2 is the kind whose
    // sign-out empties it, so the refusal is sure to be met.
    test.secureStore().refuseWrites(StoredSession::kAppleTokenKey);
    EXPECT_FALSE(signOut(2));
    EXPECT_EQ(test.session().vmraToken(), "");
    EXPECT_EQ(test.session().profileType(), 0);
    EXPECT_EQ(trophyResets, 1);
}

TEST(SignOut, WithoutASocialNetworkKitTheLogOutOnlyEmptiesItsToken) {
    TestSession test;
    storeSignedIn(test, 3);
    ScopedClientHooks hooks({});
    logOutSocialNetwork(1);
    EXPECT_EQ(test.session().fbToken(), "fb-token");
    logOutSocialNetwork(3);
    // Reading "" rather than nothing shows that the item was emptied and not removed.
    EXPECT_EQ(test.secureStore().read(StoredSession::kFbTokenKey), "");
}

TEST(SocialLoginSdk, WithoutAKitLoginAndProfileEndInAnErrorFromTheQueue) {
    platform::MainThreadQueue queue;
    ScopedClientServices services(queue, {});
    ScopedClientHooks hooks({});
    SocialLoginSdk& sdk = socialLoginSdk();
    EXPECT_FALSE(sdk.currentAccessToken());
    std::vector<SocialLoginOutcome> logins;
    std::vector<SocialProfileOutcome> profiles;
    sdk.login({"public_profile", "email"},
              [&](const SocialLoginOutcome& outcome) { logins.push_back(outcome); });
    sdk.loadCurrentProfile([&](const SocialProfileOutcome& outcome) { profiles.push_back(outcome); });
    sdk.logOut();
    // Callers may rely on login and loadCurrentProfile returning before their callbacks run; the
    // answers wait in the queue until pump.
    EXPECT_TRUE(logins.empty() && profiles.empty()) << "answered inside the call";
    queue.pump();
    // Exactly one answer for each request. The check is fatal because the next lines index element
    // 0.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].kind, SocialLoginOutcome::Kind::failed);
    EXPECT_EQ(logins[0].errorDescription, kSocialLoginUnavailable);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_FALSE(profiles[0].profile);
    EXPECT_EQ(profiles[0].errorDescription, kSocialLoginUnavailable);
}

} // namespace
} // namespace community::testing

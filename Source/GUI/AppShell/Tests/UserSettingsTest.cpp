// The user settings: preferences in the user defaults, the session's values forwarded to
// the stored session, and the once-per-process move of the credentials that earlier
// versions kept in the plain defaults file, with a secure store that refuses it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "GUI/Toolkit/Defaults.h"
#include "Platform/LogCapture.h"

namespace {

using community::CommunityUser;
using community::StoredSession;
using community::testing::TestSession;
using platform::DefaultsValue;
using shell::UserSettings;

CommunityUser signedInUser() {
    CommunityUser user;
    user.id = 42;
    user.login = "mira";
    user.avatar = "robot_Blue_03";
    user.rank = 3;
    user.token = "jwt-user-secret";
    return user;
}

DefaultsValue::Bytes bytesOf(const std::string& text) {
    return DefaultsValue::Bytes(text.begin(), text.end());
}

// A session over a temporary defaults file and a secure store in memory, the standard
// defaults on the same file, and the move not yet run, as at the start of a process.
class UserSettingsTest : public ::testing::Test {
protected:
    // The body runs once test_ exists, so the standard store can point at its defaults. The flag
    // that the move has run belongs to the process, and an earlier test may have set it.
    UserSettingsTest() {
        toolkit::Defaults::setStandardStore(&test_.defaults());
        UserSettings::resetMigration();
    }
    // Runs before test_ is destroyed, so the process-wide store pointer is cleared while its
    // target is still alive.
    ~UserSettingsTest() override {
        UserSettings::resetMigration();
        toolkit::Defaults::setStandardStore(nullptr);
    }

    // What an earlier version left in the defaults file.
    void leave(const std::string& key, DefaultsValue value) {
        // Writes straight to the store, past UserSettings, and so does not set off the move. A
        // failed assertion here returns from this helper but does not stop the calling test.
        ASSERT_TRUE(test_.defaults().set(key, std::move(value)));
    }
    // Keeps an absent item (no value) apart from an item that is there but empty, a difference on
    // which the move depends.
    std::optional<std::string> secureItem(const std::string& name) { return test_.secureStore().read(name); }
    // Asks a copy read anew from the file, so a key dropped in memory but still on disk counts as
    // present.
    bool inDefaultsFile(const std::string& key) const { return test_.reopenedDefaults().contains(key); }
    // An absent record reads as an empty string, in which no search finds anything. A check that
    // something is missing from it needs a check beside it that something is there.
    std::string storedUserJson() const {
        return test_.reopenedDefaults().getString(UserSettings::kCurrentUser).value_or(std::string());
    }

    TestSession test_;
};

// The next start of the application: the defaults read anew from their file, the same
// secure store, and the move to be run again.
class NextStart {
public:
    // The new session is built over defaults_, so that member has to be initialised first. The
    // secure store is the same object as before, as it would be across a restart, while the
    // defaults come only from what reached the file.
    explicit NextStart(TestSession& test)
        : defaults_(test.reopenedDefaults()),
          previous_(StoredSession::install(std::make_shared<StoredSession>(defaults_, test.secureStore()))) {
        toolkit::Defaults::setStandardStore(&defaults_);
        UserSettings::resetMigration();
    }
    ~NextStart() {
        // Done in the body, while defaults_ is still alive, so neither the installed session nor
        // the standard store is left pointing at a destroyed member. The move's flag is not reset
        // here.
        StoredSession::install(previous_);
        toolkit::Defaults::setStandardStore(&previous_->defaults());
    }
    // A copy would put the previous session back a second time.
    NextStart(const NextStart&) = delete;
    NextStart& operator=(const NextStart&) = delete;

private:
    // Declared before previous_, and members are initialised in the order of declaration: the
    // session made for previous_ needs this one ready.
    platform::UserDefaults defaults_;
    std::shared_ptr<StoredSession> previous_;
};

TEST_F(UserSettingsTest, ProfileTypeReadsZeroOutsideZeroToThree) {
    EXPECT_EQ(UserSettings::profileType(), 0) << "absent";
    // 3 and 4 stand on either side of the upper limit, 0 and -1 of the lower. A value outside
    // reads as 0 and not as the nearest limit: 7 gives 0, not 3.
    const struct {
        int64_t stored;
        int64_t reads;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 0}, {-1, 0}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        leave(UserSettings::kProfileType, c.stored);
        EXPECT_EQ(UserSettings::profileType(), c.reads);
    }
}

TEST_F(UserSettingsTest, CurrentUserReadsTheEmptyUserWhenNothingUsableIsStored) {
    EXPECT_EQ(UserSettings::currentUser(), CommunityUser::emptyUser());
    EXPECT_EQ(UserSettings::currentUser().token.value_or(""), "");
    // Four ways to be unusable: text that is no JSON, bytes that are not even UTF-8, good JSON
    // without an id, and a value of the wrong type. All must end in the empty user rather than in
    // an error.
    for (const DefaultsValue& garbage : {DefaultsValue("{not json"), DefaultsValue(bytesOf("\xff\x01")),
                                         DefaultsValue(R"({"login":"no id"})"), DefaultsValue(int64_t{5})}) {
        leave(UserSettings::kCurrentUser, garbage);
        EXPECT_EQ(UserSettings::currentUser(), CommunityUser::emptyUser());
    }
}

TEST_F(UserSettingsTest, AUserWithATokenReadsBackEqualAndItsTokenNeverReachesTheDefaultsFile) {
    ASSERT_TRUE(UserSettings::setCurrentUser(signedInUser()));
    EXPECT_EQ(UserSettings::currentUser(), signedInUser());
    const std::string bytes = test_.defaultsFileBytes();
    // Shows that the record was written, without which the two searches below would pass on an
    // empty file.
    EXPECT_NE(bytes.find("mira"), std::string::npos) << "the record itself is in the defaults";
    // The name of the field must be missing as well, not just its value, so a record with an
    // emptied token would fail here.
    EXPECT_EQ(bytes.find("token"), std::string::npos);
    EXPECT_EQ(bytes.find("jwt-user-secret"), std::string::npos);

    // Read after a restart, the user has to be put together from two places: the record from the
    // file and the token from the secure store.
    NextStart next(test_);
    EXPECT_EQ(UserSettings::currentUser(), signedInUser());
}

TEST_F(UserSettingsTest, CredentialsLeftInTheDefaultsMoveToTheSecureStoreAtTheFirstRead) {
    const struct {
        const char* key;
        DefaultsValue left;
        std::string secret;
    } cases[] = {
        {UserSettings::kVmraToken, "legacy-vmra-secret", "legacy-vmra-secret"},
        {UserSettings::kPass, "legacy-pass-secret", "legacy-pass-secret"},
        {UserSettings::kAppleToken, "legacy-apple-secret", "legacy-apple-secret"},
        {UserSettings::kFbUserId, "legacy-fbid-secret", "legacy-fbid-secret"},
        // Kept as data by some earlier versions.
        {UserSettings::kFbToken, bytesOf("legacy-fbtoken-secret"), "legacy-fbtoken-secret"},
    };
    for (const auto& c : cases) leave(c.key, c.left);
    leave("loginName", "mira");

    // This first read sets off the move. The reads after it find their values already in the
    // secure store.
    EXPECT_EQ(UserSettings::vmraToken(), "legacy-vmra-secret");
    EXPECT_EQ(UserSettings::rememberedPassword(), "legacy-pass-secret");
    EXPECT_EQ(UserSettings::appleToken(), "legacy-apple-secret");
    EXPECT_EQ(UserSettings::fbUserId(), "legacy-fbid-secret");
    EXPECT_EQ(UserSettings::fbToken(), "legacy-fbtoken-secret");
    const std::string bytes = test_.defaultsFileBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // An item keeps its name when it moves: the defaults key is also the key in the secure
        // store.
        EXPECT_EQ(secureItem(c.key), c.secret);
        EXPECT_FALSE(inDefaultsFile(c.key));
        // Searches the raw file, since a secret could still be lying there after its key is gone
        // from the parsed defaults.
        EXPECT_EQ(bytes.find(c.secret), std::string::npos);
    }
    EXPECT_EQ(UserSettings::loginName(), "mira") << "not a credential: it stays";
}

TEST_F(UserSettingsTest, TheMoveRunsAtTheFirstAccessAndNeverBringsAnOldValueOverANewOne) {
    // A write first: the old token must not come over the new one afterwards.
    leave(UserSettings::kVmraToken, "old-token");
    // The first access is a write this time. The old value has to be dealt with before or under
    // the new one, and its copy in the file is removed although nothing has been read yet.
    ASSERT_TRUE(UserSettings::setVmraToken("new-token"));
    EXPECT_EQ(UserSettings::vmraToken(), "new-token");
    EXPECT_FALSE(inDefaultsFile(UserSettings::kVmraToken));

    // The write above used up this process's move, so it is armed again for the second half.
    UserSettings::resetMigration();
    leave(UserSettings::kPass, "legacy-pass");
    // Reading a preference that has nothing to do with credentials is enough to move the password.
    EXPECT_EQ(UserSettings::profileType(), 0);
    EXPECT_EQ(secureItem(UserSettings::kPass), "legacy-pass");
}

TEST_F(UserSettingsTest, AStoredUserStillCarryingItsTokenIsStoredAgainWithoutIt) {
    // As an earlier version kept it: data, with the token inside.
    leave(UserSettings::kCurrentUser,
          bytesOf(R"({"id":42,"login":"mira","avatar":"robot_Blue_03","rank":3,"token":"jwt-user-secret"})"));

    EXPECT_EQ(UserSettings::currentUser(), signedInUser());
    // The token gets an item of its own in the secure store, under the session's key and not under
    // the key of the user record.
    EXPECT_EQ(secureItem(StoredSession::kCurrentUserTokenKey), "jwt-user-secret");
    const std::string json = storedUserJson();
    // The rest of the record must survive being stored again. This also proves that the string
    // searched for a token on the next line is not empty.
    EXPECT_NE(json.find("\"login\":\"mira\""), std::string::npos) << json;
    EXPECT_EQ(json.find("token"), std::string::npos) << json;
    EXPECT_EQ(test_.defaultsFileBytes().find("jwt-user-secret"), std::string::npos);

    NextStart next(test_);
    EXPECT_EQ(UserSettings::currentUser(), signedInUser());
}

TEST_F(UserSettingsTest, TheMoveRunsOncePerProcess) {
    leave(UserSettings::kPass, "first-pass");
    // Uses up the one move of this process, so whatever is left in the defaults from here on stays
    // where it is.
    EXPECT_EQ(UserSettings::rememberedPassword(), "first-pass");

    leave(UserSettings::kPass, "written-later");
    leave(UserSettings::kCurrentUser, R"({"id":42,"token":"later-token"})");
    // The password is read from the secure store alone, so the later copy in the defaults has no
    // effect on it.
    EXPECT_EQ(UserSettings::rememberedPassword(), "first-pass");
    // The user behaves differently from the password: with no token in the secure store, the one
    // inside the JSON is used. The last check of this test confirms that no secure item was made
    // of it.
    EXPECT_EQ(UserSettings::currentUser().token, "later-token") << "read from the JSON, not moved";
    EXPECT_TRUE(inDefaultsFile(UserSettings::kPass));
    EXPECT_NE(storedUserJson().find("later-token"), std::string::npos);
    EXPECT_FALSE(secureItem(StoredSession::kCurrentUserTokenKey));
}

TEST_F(UserSettingsTest, AnItemThisVersionWroteWinsOverTheDefaultsCopy) {
    // An empty item still counts as one that was written. If the move took it for absent, it would
    // copy the stale token in and sign the user in again.
    ASSERT_TRUE(test_.secureStore().write(UserSettings::kVmraToken, ""));
    ASSERT_TRUE(test_.secureStore().write(StoredSession::kCurrentUserTokenKey, "current-token"));
    leave(UserSettings::kVmraToken, "stale-token");
    leave(UserSettings::kCurrentUser, R"({"id":42,"token":"stale-user-token"})");

    EXPECT_EQ(UserSettings::vmraToken(), "") << "signed out stays signed out";
    EXPECT_EQ(UserSettings::currentUser().token, "current-token");
    // The stale copy is removed from the file even though its value was not used.
    EXPECT_FALSE(inDefaultsFile(UserSettings::kVmraToken));
    const std::string bytes = test_.defaultsFileBytes();
    EXPECT_EQ(bytes.find("stale-token"), std::string::npos);
    EXPECT_EQ(bytes.find("stale-user-token"), std::string::npos);
}

TEST_F(UserSettingsTest, ARefusedMoveLeavesTheValueLogsTheKeyOnlyAndIsRetriedAtTheNextStart) {
    leave(UserSettings::kVmraToken, "legacy-vmra-secret");
    leave(UserSettings::kCurrentUser, R"({"id":42,"token":"legacy-user-secret"})");
    // Makes the move fail at its write to the secure store. The copy in the defaults may be
    // deleted only after that write has succeeded, or the credential would be lost.
    test_.secureStore().refuseWrites();
    {
        platform::ScopedLogCapture log;
        // Reads empty because this token has no fallback to the defaults, unlike the user's token
        // on the next line.
        EXPECT_EQ(UserSettings::vmraToken(), "");
        EXPECT_EQ(UserSettings::currentUser().token, "legacy-user-secret") << "still readable from the JSON";

        int vmraLines = 0;
        int userLines = 0;
        for (const platform::LogEntry& entry : log.entries) {
            SCOPED_TRACE(entry.text);
            EXPECT_EQ(entry.text.find("legacy-vmra-secret"), std::string::npos);
            EXPECT_EQ(entry.text.find("legacy-user-secret"), std::string::npos);
            // Counts errors logged from the settings' own source. Other entries are still searched
            // for the secrets above, whatever their level or origin.
            if (entry.level != platform::kLogError || entry.file.find("UserSettings") == std::string::npos)
                continue;
            // The comparison adds 1 for a line that names the key in quotes and 0 otherwise.
            vmraLines += entry.text.find("\"vmraToken\"") != std::string::npos;
            userLines += entry.text.find("\"currentUser\"") != std::string::npos;
        }
        // Two values were read but the move was tried once, so there is one line for each key and
        // no repetition with each further read.
        EXPECT_EQ(vmraLines, 1);
        EXPECT_EQ(userLines, 1);
    }
    EXPECT_TRUE(inDefaultsFile(UserSettings::kVmraToken));
    EXPECT_NE(storedUserJson().find("legacy-user-secret"), std::string::npos);
    EXPECT_FALSE(secureItem(UserSettings::kVmraToken));

    // Has to come before the next read, since the armed move runs at that read and would be
    // refused again.
    test_.secureStore().acceptAll();
    NextStart next(test_);
    EXPECT_EQ(UserSettings::vmraToken(), "legacy-vmra-secret");
    EXPECT_EQ(UserSettings::currentUser().token, "legacy-user-secret");
    const std::string bytes = test_.defaultsFileBytes();
    EXPECT_EQ(bytes.find("legacy-vmra-secret"), std::string::npos);
    EXPECT_EQ(bytes.find("legacy-user-secret"), std::string::npos);
}

TEST_F(UserSettingsTest, AnEmptiedCredentialIsAnEmptyItemThatReadsLikeAnAbsentOne) {
    // Each row ties a key to its reader and writer, so a function that used another row's key
    // would fail at the secure item.
    const struct {
        const char* key;
        std::function<std::string()> read;
        std::function<bool(const std::string&)> write;
    } credentials[] = {
        {UserSettings::kVmraToken, UserSettings::vmraToken, UserSettings::setVmraToken},
        {UserSettings::kAppleToken, UserSettings::appleToken, UserSettings::setAppleToken},
        {UserSettings::kFbUserId, UserSettings::fbUserId, UserSettings::setFbUserId},
        {UserSettings::kFbToken, UserSettings::fbToken, UserSettings::setFbToken},
        {UserSettings::kPass, UserSettings::rememberedPassword, UserSettings::setRememberedPassword},
    };
    for (const auto& c : credentials) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), "") << "absent";
        ASSERT_TRUE(c.write("s3cret"));
        EXPECT_EQ(c.read(), "s3cret");
        ASSERT_TRUE(c.write(""));
        // A deleted item would have no value and differ from the empty string, so this passes only
        // if the item was kept. The item's presence is what stops an old copy from being moved
        // over it.
        EXPECT_EQ(secureItem(c.key), "") << "an empty item, not a deleted one";
        EXPECT_EQ(c.read(), "");
    }
    // The session sees the same empty token, since the settings pass these values on to it.
    EXPECT_EQ(test_.session().vmraToken(), "");
    EXPECT_EQ(test_.defaultsFileBytes().find("s3cret"), std::string::npos);
}

TEST_F(UserSettingsTest, PreferencesReadAbsentAsFalseZeroOrNothingAndSurviveAReopening) {
    const struct {
        const char* key;
        std::function<bool()> read;
        std::function<bool(bool)> write;
    } flags[] = {
        {UserSettings::kIsSortByName, UserSettings::isSortByName, UserSettings::setSortByName},
        {UserSettings::kIsBadgeHidden, UserSettings::isBadgeHidden, UserSettings::setBadgeHidden},
        {UserSettings::kIsScaleViewShown, UserSettings::isScaleViewShown, UserSettings::setScaleViewShown},
        {UserSettings::kIsVrIndicatorShown, UserSettings::isVrIndicatorShown,
         UserSettings::setVrIndicatorShown},
        {UserSettings::kShouldSendNewsletter, UserSettings::shouldSendNewsletter,
         UserSettings::setShouldSendNewsletter},
    };
    for (const auto& f : flags) EXPECT_FALSE(f.read()) << f.key;
    EXPECT_EQ(UserSettings::loginName(), std::nullopt);
    EXPECT_EQ(UserSettings::avatar(), std::nullopt);
    EXPECT_EQ(UserSettings::rank(), 0);

    // Each flag set alone, so that a read of the wrong key shows.
    for (const auto& f : flags) {
        SCOPED_TRACE(f.key);
        ASSERT_TRUE(f.write(true));
        {
            NextStart next(test_);
            // True is expected in the row that was just written and false in the other four. Two
            // flags sharing a key would show up as a second true.
            for (const auto& other : flags) EXPECT_EQ(other.read(), &other == &f) << other.key;
        }
        // Runs after the inner block has closed and NextStart has put the test's own store back.
        // Clearing the flag leaves all of them false for the next pass.
        ASSERT_TRUE(f.write(false));
    }
    ASSERT_TRUE(UserSettings::setLoginName("mira"));
    ASSERT_TRUE(UserSettings::setAvatar("robot_Blue_03"));
    ASSERT_TRUE(UserSettings::setRank(4));
    // The three values are read after a restart, so they must have reached the file and not just
    // the memory of the defaults.
    NextStart next(test_);
    EXPECT_EQ(UserSettings::loginName(), "mira");
    EXPECT_EQ(UserSettings::avatar(), "robot_Blue_03");
    EXPECT_EQ(UserSettings::rank(), 4);
}

TEST_F(UserSettingsTest, TheDefaultsFileIsTheUsersAloneAfterAWrite) {
    ASSERT_TRUE(UserSettings::setCurrentUser(signedInUser()));
    struct stat info {};
    // Asserted rather than expected, because info stays zero when stat fails and the mode check
    // below would then report the wrong thing.
    ASSERT_EQ(::stat(test_.defaults().path().c_str(), &info), 0);
    // The mask drops the bits for the file type. 0600 is read and write for the owner and nothing
    // for group or others, compared exactly, so a stray read bit fails.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(UserSettingsTest, WithoutASessionValuesReadEmptyAndTheMoveWaitsForOne) {
    leave(UserSettings::kPass, "legacy-pass");
    // Installing null takes the session away and hands back the one that was there, which is kept
    // alive here for the second half.
    const std::shared_ptr<StoredSession> installed = StoredSession::install(nullptr);
    EXPECT_EQ(UserSettings::rememberedPassword(), "");
    EXPECT_EQ(UserSettings::currentUser(), CommunityUser::emptyUser());
    EXPECT_EQ(UserSettings::profileType(), 0);
    // Without a session there is nowhere to store a credential, and the write says so by returning
    // false.
    EXPECT_FALSE(UserSettings::setVmraToken("t"));
    EXPECT_FALSE(UserSettings::setCurrentUser(signedInUser()));
    // Several accesses have been made by now, yet the password is still in the file: an access
    // without a session neither moves a value nor uses up the move.
    EXPECT_TRUE(inDefaultsFile(UserSettings::kPass));

    // The move is not reset here. That the next read carries it out shows that it was still
    // waiting.
    StoredSession::install(installed);
    EXPECT_EQ(UserSettings::rememberedPassword(), "legacy-pass");
    EXPECT_FALSE(inDefaultsFile(UserSettings::kPass));
}

} // namespace

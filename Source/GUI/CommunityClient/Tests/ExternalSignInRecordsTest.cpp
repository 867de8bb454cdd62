// The records of a sign-in with the platform account (the identity taken from its
// credential and the account record sent to the service), the provider's stand-in on a
// system without one, and the masking of the identifier in log lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/AppleUser.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityLog.h"
#include "GUI/CommunityClient/Md5.h"
#include "GUI/CommunityClient/Tests/Support/RecordingAccountSignInProvider.h"
#include "Platform/MainThreadQueue.h"

namespace community::testing {

namespace {

// Swaps the process-wide client services and sign-in provider for each test, then checks the
// sign-in records built from them. The fixture installs its own main queue, fixed settings and no
// provider, and TearDown puts back what was there before. The data goes from a credential to an
// AppleUser, and from that with a form's skeleton to the ProfileUser that is sent. The credential
// state is then asked for, first with no provider and then with a recording one. The masking test
// is a plain TEST, because it needs none of the installed services.
class ExternalSignInRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClientServices services;
        services.mainQueue = &queue;
        CommunitySettings settings;
        settings.passcrypteSalt = "salt-of-twenty-chars";
        settings.externalSignInPassword = "x9Q";
        settings.platformAccountMailDomain = "relay.example.org";
        services.settings.settings = settings;
        previousServices = installClientServices(std::move(services));
        previousProvider = installAccountSignInProvider(nullptr);
    }
    void TearDown() override {
        installAccountSignInProvider(std::move(previousProvider));
        restoreClientServices(std::move(previousServices));
    }

    // Installed by address, so it has to outlive the installed services. TearDown restores the
    // previous ones while this member still exists.
    platform::MainThreadQueue queue;
    std::shared_ptr<const InstalledClientServices> previousServices;
    std::shared_ptr<AccountSignInProvider> previousProvider;
};

TEST_F(ExternalSignInRecordsTest, TheIdentityFillsWhatTheCredentialLeavesOut) {
    struct Case {
        const char* name;
        PlatformAccountCredential credential;
        const char* domain;
        AppleUser expected;
    };
    const Case cases[] = {
        {"everything given",
         {"001.abc", "Ada", "Lovelace", "ada@example.com"},
         "relay.example.org",
         {"001.abc", "apple-001.abc", "Ada", "Lovelace", "ada@example.com"}},
        {"no e-mail: the identifier at the placeholder domain",
         {"001.abc", "Ada", "Lovelace", std::nullopt},
         "relay.example.org",
         {"001.abc", "apple-001.abc", "Ada", "Lovelace", "001.abc@relay.example.org"}},
        {"no name: empty names",
         {"001.abc", std::nullopt, std::nullopt, "ada@example.com"},
         "relay.example.org",
         {"001.abc", "apple-001.abc", "", "", "ada@example.com"}},
        {"a family name alone",
         {"7", std::nullopt, "Byron", std::nullopt},
         "other.example.net",
         {"7", "apple-7", "", "Byron", "7@other.example.net"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppleUser::fromCredential(c.credential, c.domain), c.expected);
    }
    const AppleUser ada{"001.abc", "apple-001.abc", "Ada", "Lovelace", "ada@example.com"};
    // The login is not part of this text, and the last line ends without a line break.
    EXPECT_EQ(ada.debugDescription(),
              "ID: 001.abc\nFirst Name: Ada\nLast Name: Lovelace\nEmail: ada@example.com");
}

// The identity supplies login, e-mail and names, while birth date, country and language come from
// the skeleton. Gender and avatar are filled in the skeleton on purpose, since an empty start
// could not show that they are dropped.
TEST_F(ExternalSignInRecordsTest, ThePlatformRecordTakesTheIdentityAndTheFormsSkeleton) {
    ProfileUser skeleton;
    skeleton.login = "";
    skeleton.email = "";
    skeleton.gender = "not this";
    skeleton.ddn = "1990-04-02";
    skeleton.country = "France";
    skeleton.appLang = "fr";
    skeleton.avatar = "12";
    const AppleUser ada{"001.abc", "apple-001.abc", "Ada", "Lovelace", "001.abc@relay.example.org"};

    const ProfileUser record = platformAccountProfileUser(ada, skeleton);
    EXPECT_EQ(record.login, "apple-001.abc");
    EXPECT_EQ(record.email, "001.abc@relay.example.org");
    // Hashed from the two settings of SetUp, salt first and with nothing between them. The plain
    // pass field stays empty.
    EXPECT_EQ(record.passcrypte, md5Hex("salt-of-twenty-charsx9Q"));
    EXPECT_EQ(record.nom, "Lovelace");
    EXPECT_EQ(record.prenom, "Ada");
    EXPECT_FALSE(record.avatar) << "the avatar is never sent";
    EXPECT_EQ(record.gender, "");
    EXPECT_EQ(record.ddn, "1990-04-02");
    EXPECT_EQ(record.country, "France");
    EXPECT_EQ(record.activity, 0);
    EXPECT_EQ(record.appLang, "fr");
    EXPECT_EQ(record.points, 0);
    EXPECT_EQ(record.pass, "");
    EXPECT_EQ(record.actif, 1);
    EXPECT_FALSE(record.facebookId);
    // The bare identifier goes here, while the login carries it with its prefix.
    EXPECT_EQ(record.appleSigninSubject, "001.abc");
    // Vectors compare in order, so the full name has to be requested before the e-mail.
    EXPECT_EQ(platformAccountRequest().requestedScopes,
              (std::vector<AccountSignInScope>{AccountSignInScope::fullName, AccountSignInScope::email}));
}

TEST_F(ExternalSignInRecordsTest, WithoutAProviderTheStateIsUnavailableOnceFromTheMainQueue) {
    std::vector<AccountCredentialStateResult> answers;
    credentialState("001.abc",
                    [&](const AccountCredentialStateResult& result) { answers.push_back(result); });
    EXPECT_TRUE(answers.empty()) << "answered on the main queue, not within the call";
    queue.pump();
    // A second pump would deliver a repeated answer, so the count of one below also rules out a
    // double call.
    queue.pump();
    ASSERT_EQ(answers.size(), 1u);
    const auto* error = std::get_if<AccountSignInError>(&answers.front());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->localizedDescription, kCredentialStateUnavailable);

    std::vector<AccountAuthorization> authorizations;
    accountSignInProvider().performRequest(platformAccountRequest(), [&](const AccountAuthorization& answer) {
        authorizations.push_back(answer);
    });
    EXPECT_TRUE(authorizations.empty());
    queue.pump();
    ASSERT_EQ(authorizations.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<AccountSignInError>(authorizations.front()));
    EXPECT_EQ(std::get<AccountSignInError>(authorizations.front()).localizedDescription,
              kAccountSignInUnavailable);
}

TEST_F(ExternalSignInRecordsTest, AnInstalledProviderAnswersTheState) {
    auto fake = std::make_shared<RecordingAccountSignInProvider>();
    // Nothing pumps the queue in this test, so the callback has to run before credentialState
    // returns. The count is checked right after the call.
    fake->answerAtOnce = true;
    installAccountSignInProvider(fake);
    const AccountCredentialStateResult answers[] = {
        AccountCredentialState::authorized, AccountCredentialState::revoked, AccountCredentialState::notFound,
        AccountSignInError{"offline"}};
    for (const AccountCredentialStateResult& expected : answers) {
        // The installed provider is this same object, so each new state takes effect without
        // installing it again.
        fake->state = expected;
        int calls = 0;
        credentialState("001.abc", [&](const AccountCredentialStateResult& result) {
            ++calls;
            // Equal indexes mean that both variants hold the same alternative; the branches below
            // then compare what is inside.
            EXPECT_EQ(result.index(), expected.index());
            if (const auto* state = std::get_if<AccountCredentialState>(&result))
                EXPECT_EQ(*state, std::get<AccountCredentialState>(expected));
            else
                EXPECT_EQ(std::get<AccountSignInError>(result).localizedDescription, "offline");
        });
        EXPECT_EQ(calls, 1);
    }
    // One entry for each of the four queries, with the identifier passed on unchanged.
    EXPECT_EQ(fake->calls, std::vector<std::string>(4, "state:001.abc"));
}

TEST(ExternalSignInLogTest, TheIdentifierIsMaskedWhereverItStands) {
    const std::string mask(kLogMask);
    struct Case {
        const char* line;
        const char* identifier;
        std::string expected;
    };
    // Each occurrence is replaced, also inside a longer word or address. Matches are taken from
    // the left without overlap, so "aaaa" with "aa" gives two masks, not three.
    const Case cases[] = {
        {"apple-001.abc and 001.abc@relay", "001.abc", "apple-" + mask + " and " + mask + "@relay"},
        {"no identifier here", "001.abc", "no identifier here"},
        {"an empty identifier changes nothing", "", "an empty identifier changes nothing"},
        {"aaaa", "aa", mask + mask},
    };
    for (const Case& c : cases) EXPECT_EQ(withIdentifierMasked(c.line, c.identifier), c.expected) << c.line;
    // A mask that holds the identifier is not masked again.
    EXPECT_EQ(withIdentifierMasked("masked", "masked"), mask);
    EXPECT_EQ(credentialDescription(PlatformAccountCredential{"001.abc", "Ada", {}, {}}).find("001.abc"),
              std::string::npos);
}

} // namespace

} // namespace community::testing

// The alert texts of failures: the message and title keys of every listed text, the
// near misses that fall back, the NFC comparison, the log line, and the localised look-up.
#include "GUI/CommunityClient/NetworkErrorHandling.h"

#include <string>

#include "GUI/CommunityClient/Tests/ScopedTexts.h"
#include "GUI/CommunityClient/TransportFailureTexts.h"
#include "Platform/LogCapture.h"

namespace community {
namespace {

// Builds a failure text in the form the look-ups expect, the client's prefix followed by the
// system's description. The tests use it so that the prefix is spelled in one place only.
std::string transport(std::string_view text) {
    return std::string(kTransportFailurePrefix) + std::string(text);
}

// Every language row must lead to the same keys. A lost connection has its own message and title,
// while a timeout and an unreachable server share one message and the general error title.
TEST(NetworkErrorHandling, RecognisesTheTransportTextsOfEveryLanguage) {
    // Stops the test if the table has another size, since a loop over an empty table would pass
    // without checking anything. A new language has to be counted here.
    ASSERT_EQ(transportFailureTexts().size(), 16u);
    for (const TransportFailureTexts& row : transportFailureTexts()) {
        SCOPED_TRACE(std::string(row.languageCode));
        EXPECT_EQ(networkErrorMessageKey(transport(row.noConnection)), "ERROR_POPUP_NO_INTERNET_DESCRIPTION");
        EXPECT_EQ(networkErrorTitleKey(transport(row.noConnection)), "ERROR_POPUP_NO_INTERNET_TITLE");
        EXPECT_EQ(networkErrorMessageKey(transport(row.timedOut)), "GALLERY_CONNECT_TIMEOUT");
        EXPECT_EQ(networkErrorTitleKey(transport(row.timedOut)), "TEXT_ERROR");
        EXPECT_EQ(networkErrorMessageKey(transport(row.cannotConnect)), "GALLERY_CONNECT_TIMEOUT");
        EXPECT_EQ(networkErrorTitleKey(transport(row.cannotConnect)), "TEXT_ERROR");
        // The text alone, without the client's prefix, is no failure text.
        EXPECT_EQ(networkErrorMessageKey(std::string(row.timedOut)), "ALERT_ERROR_OCCURED_DESCRITPION");
    }
}

TEST(NetworkErrorHandling, KeepsTheExactCharactersOfTheTransportTexts) {
    // The blank before "интернетом" is U+00A0, a no-break space. The comparison is exact, so
    // replacing it with an ordinary blank would stop the Russian text from being recognised.
    EXPECT_EQ(transportFailureTextsFor("ru").noConnection,
              "Вероятно, соединение с\u00a0интернетом прервано.");
    EXPECT_EQ(transportFailureTextsFor("ja").timedOut, "リクエストがタイムアウトになりました。");
    EXPECT_EQ(transportFailureTextsFor("zh-Hant").cannotConnect, "無法連接伺服器。");
    // This text has no full stop at the end, unlike the neighbouring ones, and has to stay that
    // way to match.
    EXPECT_EQ(transportFailureTextsFor("it").cannotConnect, "Impossibile connettersi al server");
    // The look-up tolerates a region it does not list, as fr-CA finds fr, and ignores the case of
    // the letters, as ZH-hans finds zh-Hans. An unknown code falls back to English.
    EXPECT_EQ(transportFailureTextsFor("fr-CA").languageCode, "fr");
    EXPECT_EQ(transportFailureTextsFor("ZH-hans").languageCode, "zh-Hans");
    EXPECT_EQ(transportFailureTextsFor("xx").languageCode, "en");
}

// Message and title are chosen separately, so each row states both. A text with a message of its
// own can still have the title that unknown texts get, as "Provided username is not valid" does.
TEST(NetworkErrorHandling, MapsEveryServiceText) {
    struct Case {
        const char* text;
        const char* message;
        const char* title;
    };
    // Some texts are the beginning of others: "Provided user data already exists" leads to another
    // message than the same words followed by "with another login method". A match on the
    // beginning would mix them up. The empty text is a listed one too and means a timeout, not the
    // fallback.
    const Case cases[] = {
        {"Provided username is not valid", "SIGNIN_INVALID_USER_LOGIN_NAME", "ERROR_POPUP_NO_INTERNET_TITLE"},
        {"Provided user data already exists", "SIGNIN_USERDATA_EXISTS_ERROR", "TEXT_ERROR"},
        {"login: This value is already used.", "SIGNIN_USERDATA_EXISTS_ERROR", "TEXT_ERROR"},
        {"Provided user data (username) already exists with another login method",
         "SIGNIN_USERDATA_EXISTS_ERROR", "ERROR_POPUP_NO_INTERNET_TITLE"},
        {"email: This value is already used.", "PROFILE_EDIT_EMAIL_EXISTS_ERROR", "TEXT_ERROR"},
        {"Provided user data (user email) already exists with another login method",
         "PROFILE_EDIT_EMAIL_EXISTS_ERROR", "ERROR_POPUP_NO_INTERNET_TITLE"},
        {"Provided user data (email) already exists with another login method",
         "PROFILE_EDIT_EMAIL_EXISTS_ERROR", "ERROR_POPUP_NO_INTERNET_TITLE"},
        {"Provided user data already exists with another login method", "SIGNIN_THIRD_PARTY_EXISTS_ERROR",
         "TEXT_ERROR"},
        {"Provided user email is not valid", "SIGNIN_INVALID_EMAIL_FORMAT_ERROR", "TEXT_ERROR"},
        {"Invalid credentials.", "GALLERY_INVALID_USER", "TEXT_ERROR"},
        {"Invalid Credentials.", "GALLERY_INVALID_USER", "TEXT_ERROR"},
        {"Authentication request could not be processed due to a system problem.", "GALLERY_INVALID_USER",
         "ERROR_POPUP_NO_INTERNET_TITLE"},
        {"Empty email or unknown user", "PROFILE_RESET_PASSWORD_EMAIL_ERROR_DESCRIPTION", "TEXT_ERROR"},
        {"Expired JWT Token", "PROFILE_TOKEN_EXPIRED_ERROR", "TEXT_ERROR"},
        {"Invalid JWT Token", "PROFILE_TOKEN_EXPIRED_ERROR", "TEXT_ERROR"},
        {"User not found", "PROFILE_TOKEN_EXPIRED_ERROR", "TEXT_ERROR"},
        {"An error occurred during the operation.", "GALLERY_CONNECT_TIMEOUT", "TEXT_ERROR"},
        {"Couldn't connect to host, Elasticsearch down?", "GALLERY_CONNECT_TIMEOUT", "TEXT_ERROR"},
        {"", "GALLERY_CONNECT_TIMEOUT", "TEXT_ERROR"},
        {"Request explicitly cancelled.", "SHARING_MULTIPLE_ACCOUNT_ERROR", "ERROR_POPUP_NO_INTERNET_TITLE"},
        {"Provided data (user) not found : oauth_appleorfacebook_unsecure", "SIGNIN_OAUTH_ERROR",
         "ERROR_POPUP_NO_INTERNET_TITLE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(networkErrorMessageKey(c.text), c.message) << c.text;
        EXPECT_EQ(networkErrorTitleKey(c.text), c.title) << c.text;
    }
}

// The whole text must match: case, punctuation and blanks at either end all count, and nothing is
// trimmed.
TEST(NetworkErrorHandling, NearMissesFallBack) {
    // The rows are std::string and not char pointers because one of them ends in a zero character:
    // 17 letters and blanks plus the zero make 18. As a plain C string it would be cut to the
    // listed text and match. The last row is not valid UTF-8 and must fall back like any other
    // unknown text.
    const std::string nearMisses[] = {
        transport("Вероятно, соединение с интернетом прервано."), // an ordinary blank for U+00A0
        "Invalid credentials",                                    // no full stop
        "invalid credentials.",                                   // lower case
        "Expired JWT Token ",                                     // a trailing blank
        " Expired JWT Token",
        "Provided user data already exists : some ctr",
        transport("The request timed out"),
        "URLSessionTask failed with error:The request timed out.",
        std::string("Expired JWT Token\0", 18),
        "\xff\xfe",
    };
    for (const std::string& text : nearMisses) {
        EXPECT_EQ(networkErrorMessageKey(text), "ALERT_ERROR_OCCURED_DESCRITPION") << text;
        EXPECT_EQ(networkErrorTitleKey(text), "ERROR_POPUP_NO_INTERNET_TITLE") << text;
    }
}

// An accented letter can be one character or a letter followed by a combining mark: ê is U+00EA or
// e with U+0302. Both spellings must find the same entry.
TEST(NetworkErrorHandling, ComparesInNormalisationFormC) {
    // "La requête a expiré." with its accents as combining marks (NFD).
    const std::string decomposed = transport("La reque\u0302te a expire\u0301.");
    // Makes sure that the two spellings really differ in their bytes. If the table held the
    // decomposed form itself, the checks below would pass without any normalisation.
    ASSERT_NE(decomposed, transport(transportFailureTextsFor("fr").timedOut));
    EXPECT_EQ(networkErrorMessageKey(decomposed), "GALLERY_CONNECT_TIMEOUT");
    EXPECT_EQ(networkErrorTitleKey(decomposed), "TEXT_ERROR");
}

// Two things are checked together: the key found for a text is turned into the installed wording,
// and each message call leaves a line holding the text it was given.
TEST(NetworkErrorHandling, LogsEachCallAndReturnsLocalisedTexts) {
    testing::ScopedTexts texts({{"PROFILE_TOKEN_EXPIRED_ERROR", "Session expired"},
                                {"GALLERY_CONNECT_TIMEOUT", "Too slow"},
                                {"TEXT_ERROR", "Error"}});
    platform::ScopedLogCapture log;
    EXPECT_EQ(handleNetworkError("Expired JWT Token"), "Session expired");
    EXPECT_EQ(handleNetworkError(""), "Too slow");
    // The same text a second time is logged again; repeated lines are not merged.
    EXPECT_EQ(handleNetworkError(""), "Too slow");
    // This key is not among the three installed texts, and the question mark shows that the
    // look-up was asked for it and had no wording.
    EXPECT_EQ(handleNetworkError("unknown"), "?ALERT_ERROR_OCCURED_DESCRITPION");
    EXPECT_EQ(handleNetworkErrorTitle("Expired JWT Token"), "Error");
    EXPECT_EQ(handleNetworkErrorTitle("unknown"), "?ERROR_POPUP_NO_INTERNET_TITLE");
    ASSERT_EQ(log.entries.size(), 4u) << "one line per handleNetworkError call, none for the title";
    EXPECT_EQ(log.entries[0].text, "handleNetworkError: Expired JWT Token");
    EXPECT_EQ(log.entries[1].text, "handleNetworkError: ");
    EXPECT_EQ(log.entries[2].text, "handleNetworkError: ");
    EXPECT_EQ(log.entries[3].text, "handleNetworkError: unknown");
}

TEST(NetworkErrorHandling, WithoutInstalledTextsReturnsTheKey) {
    // An empty look-up stands for a program that has installed no texts. The call returns the one
    // that was in place, which is needed to restore it at the end.
    const LocalizedTextLookup previous = installLocalizedTextLookup({});
    platform::ScopedLogCapture log;
    EXPECT_EQ(handleNetworkError("User not found"), "PROFILE_TOKEN_EXPIRED_ERROR");
    // The language code is itself a text, kept under the key "lang_id", so without texts the key
    // comes back in place of a code.
    EXPECT_EQ(interfaceLanguageCode(), "lang_id");
    // The look-up is shared by the whole process, so leaving the empty one in place would affect
    // the tests that run after this one. The checks above do not end the test on failure, so this
    // line is still reached.
    installLocalizedTextLookup(previous);
}

TEST(Localization, ReadsTheLanguageCodeAtEachUse) {
    {
        testing::ScopedTexts english({{"lang_id", "en"}});
        EXPECT_EQ(interfaceLanguageCode(), "en");
        // Installed on top of the English texts, which are still alive. The code must change at
        // once, which it could not do if it were remembered from the first use.
        testing::ScopedTexts french({{"lang_id", "fr"}});
        EXPECT_EQ(interfaceLanguageCode(), "fr");
    }
    // Both sets of texts are gone at the end of the block, the French one first, so the key itself
    // comes back again.
    EXPECT_EQ(localized("lang_id"), "lang_id");
}

} // namespace
} // namespace community

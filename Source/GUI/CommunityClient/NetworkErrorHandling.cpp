/*
 * Turns a failure text into a localisation key and then into the text to show, along two separate
 * paths: a map gives the message key and a set decides the title. Both are filled at first use
 * from fixed service texts and the transport failure rows, and are only read afterwards. The
 * failure is normalised as the listed texts are, so two spellings of one accented letter compare
 * equal. The map and the set are independent: a text may have a message of its own and still get
 * the fallback title, so a new text has to be considered for both.
 */
#include "GUI/CommunityClient/NetworkErrorHandling.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/TransportFailureTexts.h"
#include "Platform/Logger.h"

namespace community {

namespace {

constexpr const char* kMessageFallbackKey = "ALERT_ERROR_OCCURED_DESCRITPION";
constexpr const char* kTitleKey = "TEXT_ERROR";
constexpr const char* kTitleFallbackKey = "ERROR_POPUP_NO_INTERNET_TITLE";

// `text` in Unicode normalisation form C. Bytes that are not UTF-8 become U+FFFD, which
// no listed text holds.
std::string nfc(const std::string& text) {
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Pure ASCII is already in form C, so it skips ICU altogether. Other text is composed: "e"
    // followed by U+0301 becomes the single U+00E9.
    if (ascii) return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    // Without a normaliser the text is compared as it stands. ASCII texts are not affected, as
    // they have returned above.
    if (U_FAILURE(status)) return text;
    const icu::UnicodeString normalized = normalizer->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) return text;
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

std::string transportText(std::string_view text) {
    // Whole texts are compared, so a failure matches a transport row only with this prefix in
    // front of it.
    return std::string(kTransportFailurePrefix) + std::string(text);
}

// The message rows: texts and the key they give. The texts are pairwise different, so
// one look-up decides.
const std::unordered_map<std::string, std::string>& messageKeys() {
    static const std::unordered_map<std::string, std::string> kKeys = [] {
        std::unordered_map<std::string, std::string> keys;
        // emplace keeps the first key given for a text; a later row with an equal text would be
        // ignored without notice.
        const auto add = [&keys](const std::string& text, const char* key) { keys.emplace(nfc(text), key); };
        for (const TransportFailureTexts& row : transportFailureTexts()) {
            add(transportText(row.noConnection), "ERROR_POPUP_NO_INTERNET_DESCRIPTION");
            // A time-out and a refused connection share one message; only the no-connection text
            // has the no-internet one.
            add(transportText(row.timedOut), "GALLERY_CONNECT_TIMEOUT");
            add(transportText(row.cannotConnect), "GALLERY_CONNECT_TIMEOUT");
        }
        // Small differences in wording choose the key. "... already exists with another login
        // method" leads to the user data key with "(username)" in it, to the e-mail key with
        // "(email)" or "(user email)", and to the third-party key with neither.
        add("Provided username is not valid", "SIGNIN_INVALID_USER_LOGIN_NAME");
        add("Provided user data already exists", "SIGNIN_USERDATA_EXISTS_ERROR");
        add("login: This value is already used.", "SIGNIN_USERDATA_EXISTS_ERROR");
        add("Provided user data (username) already exists with another login method",
            "SIGNIN_USERDATA_EXISTS_ERROR");
        add("email: This value is already used.", "PROFILE_EDIT_EMAIL_EXISTS_ERROR");
        add("Provided user data (user email) already exists with another login method",
            "PROFILE_EDIT_EMAIL_EXISTS_ERROR");
        add("Provided user data (email) already exists with another login method",
            "PROFILE_EDIT_EMAIL_EXISTS_ERROR");
        add("Provided user data already exists with another login method", "SIGNIN_THIRD_PARTY_EXISTS_ERROR");
        add("Provided user email is not valid", "SIGNIN_INVALID_EMAIL_FORMAT_ERROR");
        // Both spellings are listed because the comparison does not fold case.
        add("Invalid credentials.", "GALLERY_INVALID_USER");
        add("Invalid Credentials.", "GALLERY_INVALID_USER");
        add("Authentication request could not be processed due to a system problem.", "GALLERY_INVALID_USER");
        add("Empty email or unknown user", "PROFILE_RESET_PASSWORD_EMAIL_ERROR_DESCRIPTION");
        add("Expired JWT Token", "PROFILE_TOKEN_EXPIRED_ERROR");
        add("Invalid JWT Token", "PROFILE_TOKEN_EXPIRED_ERROR");
        add("User not found", "PROFILE_TOKEN_EXPIRED_ERROR");
        add("An error occurred during the operation.", "GALLERY_CONNECT_TIMEOUT");
        add("Couldn't connect to host, Elasticsearch down?", "GALLERY_CONNECT_TIMEOUT");
        // An empty failure text has its own row, and is in the title set too, so it shows the
        // time-out message under the error title instead of the two fallbacks.
        add("", "GALLERY_CONNECT_TIMEOUT");
        add("Request explicitly cancelled.", "SHARING_MULTIPLE_ACCOUNT_ERROR");
        add("Provided data (user) not found : oauth_appleorfacebook_unsecure", "SIGNIN_OAUTH_ERROR");
        return keys;
    }();
    return kKeys;
}

// The texts whose title is "TEXT_ERROR". The no-connection texts are not among them:
// their title is the no-internet one.
const std::set<std::string>& errorTitleTexts() {
    static const std::set<std::string> kTexts = [] {
        std::set<std::string> texts;
        for (const TransportFailureTexts& row : transportFailureTexts()) {
            texts.insert(nfc(transportText(row.timedOut)));
            texts.insert(nfc(transportText(row.cannotConnect)));
        }
        // These go in without nfc() because they are all ASCII, which nfc() returns unchanged. A
        // text with other characters would have to pass through it, or a normalised failure might
        // not match.
        for (const char* text :
             {"Provided user data already exists", "login: This value is already used.",
              "email: This value is already used.",
              "Provided user data already exists with another login method",
              "Provided user email is not valid", "Invalid credentials.", "Invalid Credentials.",
              "Empty email or unknown user", "Expired JWT Token", "An error occurred during the operation.",
              "Couldn't connect to host, Elasticsearch down?", "Invalid JWT Token", "User not found", ""})
            texts.insert(text);
        return texts;
    }();
    return kTexts;
}

} // namespace

std::string networkErrorMessageKey(const std::string& failure) {
    const auto& keys = messageKeys();
    const auto it = keys.find(nfc(failure));
    return it != keys.end() ? it->second : kMessageFallbackKey;
}

std::string networkErrorTitleKey(const std::string& failure) {
    // For example, "Provided user email is not valid" is in the set and gives kTitleKey, while
    // "Provided username is not valid" has a message row but is not in the set, so it gives
    // kTitleFallbackKey.
    return errorTitleTexts().count(nfc(failure)) ? kTitleKey : kTitleFallbackKey;
}

std::string handleNetworkError(const std::string& failure) {
    VMR_LOG_INFO("handleNetworkError: %s", failure.c_str());
    return localized(networkErrorMessageKey(failure));
}

std::string handleNetworkErrorTitle(const std::string& failure) {
    return localized(networkErrorTitleKey(failure));
}

} // namespace community

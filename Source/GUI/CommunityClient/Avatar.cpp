/*
 * Turns an avatar's name into the address of its picture, tells whether the stored user has chosen
 * the avatar, and maps the record to and from JSON. The name is split at its underscores, the
 * first two parts are changed in case with ICU, and the pieces are encoded and joined under a base
 * address. The one-argument look-up takes that base from the installed client services and hands
 * over to the other one.
 */
#include "GUI/CommunityClient/Avatar.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/PercentEncoding.h"
#include "GUI/CommunityClient/StoredSession.h"

namespace community {

namespace {

// The parts are views into `name`, so they are valid only while its characters live. Empty parts
// are kept: "a__b" gives "a", "" and "b", and an empty name gives one empty part.
std::vector<std::string_view> underscoreParts(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('_', start);
        parts.push_back(
            name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Each word (a run between white space) with its first letter in title case and every
// other letter in lower case, by the root locale's full case mappings.
std::string capitalized(std::string_view text) {
    const icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString out;
    int32_t i = 0;
    while (i < source.length()) {
        int32_t end = i;
        const bool blank = u_isUWhiteSpace(source.char32At(i));
        // Stepping by code point keeps a surrogate pair in one run. White-space runs are copied
        // unchanged, so "big  robot" becomes "Big  Robot" with both blanks.
        while (end < source.length() && static_cast<bool>(u_isUWhiteSpace(source.char32At(end))) == blank)
            end = source.moveIndex32(end, 1);
        icu::UnicodeString run(source, i, end - i);
        if (!blank) run.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_WHOLE_STRING);
        out += run;
        i = end;
    }
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

std::string lowerCased(std::string_view text) {
    icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    source.toLower(icu::Locale::getRoot());
    std::string utf8;
    source.toUTF8String(utf8);
    return utf8;
}

} // namespace

std::optional<Address> Avatar::imageURL(std::string_view name, const Address& base) {
    const std::vector<std::string_view> parts = underscoreParts(name);
    if (parts.size() != 3) return std::nullopt;
    // The case is changed on the raw text and the encoding comes last, so the case mapping never
    // touches the percent escapes.
    const std::string text = base.text() + pathSegment(capitalized(parts[0])) + "/" +
                             pathSegment(lowerCased(parts[1])) + "/" + pathSegment(name) + ".png";
    return Address::fromText(text);
}

std::optional<Address> Avatar::imageURL(std::string_view name) {
    const InstalledClientServices* installed = installedClientServices();
    if (!installed || !installed->services.settings.settings) return std::nullopt;
    return imageURL(name, installed->services.settings.settings->avatarBaseAddress);
}

bool Avatar::isCurrentUserAvatar() const {
    const StoredSession* session = StoredSession::installed();
    if (!session) return false;
    // Without this user's record, or with an empty choice, the answer is no, so an avatar whose
    // `id` is empty never matches.
    const std::optional<std::string> chosen = session->currentUserWithoutToken().avatar;
    return chosen && !chosen->empty() && *chosen == id;
}

void Avatar::read(JsonObjectReader& reader) {
    reader.text("id", id);
    reader.address("url", imageUrl);
    reader.boolean("available", isUnlocked);
    reader.boolean("special", isSpecial);
    reader.text("serie", serie);
    reader.integer("rank", rankUnlockValue);
    reader.integer("trophies_percent", trophyUnlockPercent);
}

void Avatar::write(JsonObjectWriter& writer) const {
    writer.text("id", id);
    writer.address("url", imageUrl);
    writer.boolean("available", isUnlocked);
    writer.boolean("special", isSpecial);
    writer.text("serie", serie);
    writer.integer("rank", rankUnlockValue);
    writer.integer("trophies_percent", trophyUnlockPercent);
}

} // namespace community

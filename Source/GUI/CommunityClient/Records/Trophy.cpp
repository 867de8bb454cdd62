/*
 * Reads and writes a trophy record through one shared field list, and picks its display texts by
 * the interface language. A table of sixteen rows ties each language code to its JSON keys and, by
 * member pointers, to its two fields. The field list and the language look-up both walk that
 * table, so its row order decides both the order of the keys and the fallback language.
 */
#include "GUI/CommunityClient/Records/Trophy.h"

#include <utility>

#include "GUI/CommunityClient/Localization.h"

namespace community {

namespace {

// The record's keys in declared order, read or written alike: `io` is a JsonObjectReader
// (and `trophy` mutable) or a JsonObjectWriter.
template <class Io, class T> void trophyFields(Io& io, T& trophy) {
    // Seven fixed keys, then sixteen titles and sixteen descriptions, make up the 39. The
    // display-only title and description stay out.
    io.text("id", trophy.trophyId);
    io.text("rewardPoints", trophy.rewardPoints);
    io.integer("order", trophy.order);
    io.text("type", trophy.type);
    io.integer("idUser", trophy.userId);
    io.text("dateCreated", trophy.date);
    io.boolean("unlocked", trophy.unlocked);
    // Two loops rather than one, so that every title key comes before the first description key.
    for (const Trophy::Language& language : Trophy::languages())
        io.text(language.titleKey, trophy.*(language.titleField));
    for (const Trophy::Language& language : Trophy::languages())
        io.text(language.descriptionKey, trophy.*(language.descriptionField));
}

// The first language whose code equals the interface's, else English (the first).
const Trophy::Language& interfaceLanguage() {
    // The whole code must match: "zh-Hans" finds its row, while "zh" or "fr-FR" falls through to
    // English.
    const std::string code = interfaceLanguageCode();
    for (const Trophy::Language& language : Trophy::languages())
        if (code == language.code) return language;
    return Trophy::languages().front();
}

} // namespace

const std::array<Trophy::Language, 16>& Trophy::languages() {
    // English must stay first, as the fallback takes the front row. Chinese codes use a hyphen,
    // their JSON keys an underscore.
    static const std::array<Language, 16> kLanguages = {{
        {"en", "en", "en_desc", &Trophy::enTitle, &Trophy::enDescription},
        {"fr", "fr", "fr_desc", &Trophy::frTitle, &Trophy::frDescription},
        {"de", "de", "de_desc", &Trophy::deTitle, &Trophy::deDescription},
        {"it", "it", "it_desc", &Trophy::itTitle, &Trophy::itDescription},
        {"ja", "ja", "ja_desc", &Trophy::jaTitle, &Trophy::jaDescription},
        {"pt", "pt", "pt_desc", &Trophy::ptTitle, &Trophy::ptDescription},
        {"ru", "ru", "ru_desc", &Trophy::ruTitle, &Trophy::ruDescription},
        {"es", "es", "es_desc", &Trophy::esTitle, &Trophy::esDescription},
        {"ko", "ko", "ko_desc", &Trophy::koTitle, &Trophy::koDescription},
        {"nl", "nl", "nl_desc", &Trophy::nlTitle, &Trophy::nlDescription},
        {"zh-Hans", "zh_Hans", "zh_Hans_desc", &Trophy::zhhansTitle, &Trophy::zhhansDescription},
        {"sv", "sv", "sv_desc", &Trophy::svTitle, &Trophy::svDescription},
        {"nb", "nb", "nb_desc", &Trophy::nbTitle, &Trophy::nbDescription},
        {"fi", "fi", "fi_desc", &Trophy::fiTitle, &Trophy::fiDescription},
        {"tr", "tr", "tr_desc", &Trophy::trTitle, &Trophy::trDescription},
        {"zh-Hant", "zh_Hant", "zh_Hant_desc", &Trophy::zhhantTitle, &Trophy::zhhantDescription},
    }};
    return kLanguages;
}

// Leaves the per-language fields empty, so localizedTitle() and localizedDescription() give "" for
// such a trophy; its texts are in title and description.
Trophy::Trophy(int64_t userIdValue, std::string trophyIdValue, std::string titleValue,
               std::string descriptionValue, std::string rewardPointsValue, int64_t orderValue,
               bool unlockedValue)
    : trophyId(std::move(trophyIdValue)), rewardPoints(std::move(rewardPointsValue)), order(orderValue),
      userId(userIdValue), unlocked(unlockedValue), title(std::move(titleValue)),
      description(std::move(descriptionValue)) {}

std::string Trophy::localizedTitle() const {
    return (this->*(interfaceLanguage().titleField)).value_or(std::string());
}

std::string Trophy::localizedDescription() const {
    return (this->*(interfaceLanguage().descriptionField)).value_or(std::string());
}

void Trophy::read(JsonObjectReader& reader) {
    trophyFields(reader, *this);
}

void Trophy::write(JsonObjectWriter& writer) const {
    // Here T is deduced as const Trophy, so the shared list hands the writer const fields.
    trophyFields(writer, *this);
}

} // namespace community

#pragma once
// One of a community user's trophies as the service lists them: its id, reward, display
// order, kind, owner, creation date, whether the user has unlocked it, and its title and
// description in sixteen interface languages. Every field is optional. Read and written
// with the 39 keys in declared order, each one optional (absent or null: no value; a
// value of another JSON type fails the record); "id" and "rewardPoints" are texts on the
// wire, "dateCreated" is kept as the service's text. `title` and `description` are the
// display texts of a trophy rebuilt for a user page: never read nor written.
//
// localizedTitle()/localizedDescription() pick the field of the interface language
// (interfaceLanguageCode(), read at each call): the first of the sixteen codes equal to
// it, case and all, else English; an absent field gives "" (no second fallback, so a
// French interface shows nothing rather than another language's words). Main thread
// for those two (the localised look-up); otherwise a plain value, any one thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct Trophy {
    std::optional<std::string> trophyId;     // "id"
    std::optional<std::string> rewardPoints; // "rewardPoints"
    std::optional<int64_t> order;            // "order"
    std::optional<std::string> type;         // "type"
    std::optional<int64_t> userId;           // "idUser"
    std::optional<std::string> date;         // "dateCreated", unparsed
    std::optional<bool> unlocked;            // "unlocked"

    std::optional<std::string> title; // display only
    std::optional<std::string> enTitle;
    std::optional<std::string> frTitle;
    std::optional<std::string> deTitle;
    std::optional<std::string> itTitle;
    std::optional<std::string> jaTitle;
    std::optional<std::string> ptTitle;
    std::optional<std::string> ruTitle;
    std::optional<std::string> esTitle;
    std::optional<std::string> koTitle;
    std::optional<std::string> nlTitle;
    std::optional<std::string> zhhansTitle; // "zh_Hans"
    std::optional<std::string> svTitle;
    std::optional<std::string> nbTitle;
    std::optional<std::string> fiTitle;
    std::optional<std::string> trTitle;
    std::optional<std::string> zhhantTitle; // "zh_Hant"

    std::optional<std::string> description; // display only
    std::optional<std::string> enDescription;
    std::optional<std::string> frDescription;
    std::optional<std::string> deDescription;
    std::optional<std::string> itDescription;
    std::optional<std::string> jaDescription;
    std::optional<std::string> ptDescription;
    std::optional<std::string> ruDescription;
    std::optional<std::string> esDescription;
    std::optional<std::string> koDescription;
    std::optional<std::string> nlDescription;
    std::optional<std::string> zhhansDescription; // "zh_Hans_desc"
    std::optional<std::string> svDescription;
    std::optional<std::string> nbDescription;
    std::optional<std::string> fiDescription;
    std::optional<std::string> trDescription;
    std::optional<std::string> zhhantDescription; // "zh_Hant_desc"

    // One of the sixteen languages: its interface code, its two keys and its two fields.
    struct Language {
        const char* code;
        const char* titleKey;
        const char* descriptionKey;
        std::optional<std::string> Trophy::*titleField;
        std::optional<std::string> Trophy::*descriptionField;
    };
    static const std::array<Language, 16>& languages();

    Trophy() = default;
    // A trophy rebuilt for display on a user page: these seven fields, nothing else.
    Trophy(int64_t userId, std::string trophyId, std::string title, std::string description,
           std::string rewardPoints, int64_t order, bool unlocked);

    std::string localizedTitle() const;
    std::string localizedDescription() const;

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const Trophy&, const Trophy&) = default;
};

} // namespace community

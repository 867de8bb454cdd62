#pragma once
// One member of the community service: the signed-in user's own record (the reply of
// sign-in, registration, "api/me", profile updates and account deletion) and the owner
// or creator of a shared project. Every field but `id` is optional; integers are 64-bit.
// Read strictly (JsonObjectReader): "id" must be a JSON integer, any other key may be
// absent or null, a present key of another JSON type fails the record. Written with
// absent fields left out. Dates travel in the reader's or writer's form: the internet
// text in the service's replies, the stored seconds in the session's copy (StoredSession).
// Equality covers all 23 fields, dates as instants. A plain value; any one thread.

#include <cstdint>
#include <optional>
#include <string>

#include "GUI/CommunityClient/CommunityDate.h"
#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct CommunityUser {
    int64_t id = 0;
    std::optional<std::string> login;
    std::optional<std::string> email;
    std::optional<std::string> firstName; // "prenom"
    std::optional<std::string> lastName;  // "nom"
    std::optional<std::string> gender;
    std::optional<std::string> country;
    std::optional<int64_t> activity;
    std::optional<std::string> birthDate; // "ddn", the service's text as it is
    std::optional<CommunityDate> inscriptionDate;
    std::optional<std::string> appLanguage;
    std::optional<std::string> avatar; // the id of an Avatar
    std::optional<int64_t> points;
    std::optional<int64_t> rank;
    std::optional<int64_t> totalProjectsNumber;
    std::optional<int64_t> publicProjectsNumber;
    std::optional<int64_t> vrProjectsNumber;
    std::optional<int64_t> favoritesProjectsNumber;
    std::optional<int64_t> isActive;
    std::optional<std::string> facebookID;
    std::optional<std::string> appleSignInSubject;
    std::optional<std::string> token; // the session token, when a reply carries one
    std::optional<bool> thirdPartyAnonymous;

    // What the stored user reads as when nothing usable is stored: id 0, every text ""
    // (the avatar among them), every integer 0, thirdPartyAnonymous false, no date.
    static CommunityUser emptyUser();
    // What sign-out stores: the empty user without an avatar.
    static CommunityUser signedOutUser();

    // The localised title of a rank: 2 to 5 have their own, every other value the first.
    static std::string rankTitle(int64_t rank);
    // The named image of a rank's badge, by the same rows.
    static std::string rankBadgeImageName(int64_t rank);

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityUser&, const CommunityUser&) = default;
};

} // namespace community

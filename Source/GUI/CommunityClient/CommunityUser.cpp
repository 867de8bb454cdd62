/*
 * Maps a member's record to and from the service's JSON keys, builds the two blank records, and
 * turns a rank into its title and badge. The reading and writing halves list the same keys in the
 * same order, so a field added to one belongs in the other as well. Both rank lookups go through
 * one table row, which keeps title and badge in step.
 */
#include "GUI/CommunityClient/CommunityUser.h"

#include <array>

#include "GUI/CommunityClient/Localization.h"

namespace community {

namespace {

struct RankRow {
    const char* titleKey;
    const char* badge;
};

// Ranks 1 to 5; every rank outside 2 to 5 takes the first row.
constexpr std::array<RankRow, 5> kRanks = {{
    {"FIRST_RANK_APPRENTI_TITLE", "badge_01_apprenti"},
    {"SECOND_RANK_ARTISAN_TITLE", "badge_02_artisan"},
    {"THIRD_RANK_CONTREMAITRE_TITLE", "badge_03_contremaitre"},
    {"FOURTH_RANK_CHEF_TITLE", "badge_04_chefdechantier"},
    {"FIFTH_RANK_ARCHITECT_TITLE", "badge_05_architecte"},
}};

// Rank 3 takes kRanks[2]; 0, -3 and 6 take the first row. The range is tested before the cast, so
// a negative rank cannot become a huge index.
const RankRow& rowOf(int64_t rank) {
    return rank >= 2 && rank <= 5 ? kRanks[static_cast<size_t>(rank - 1)] : kRanks[0];
}

} // namespace

CommunityUser CommunityUser::emptyUser() {
    // Differs from the signed-out record in the avatar alone: an empty text here, no value there.
    CommunityUser user = signedOutUser();
    user.avatar = std::string();
    return user;
}

CommunityUser CommunityUser::signedOutUser() {
    // The avatar and inscriptionDate are not assigned below and so keep their defaults, unlike the
    // other fields, which get an empty text, 0 or false.
    CommunityUser user;
    user.id = 0;
    // The list holds pointers because a braced list of the optionals themselves would hold copies,
    // and the assignments would be lost.
    for (std::optional<std::string>* text :
         {&user.login, &user.email, &user.firstName, &user.lastName, &user.gender, &user.country,
          &user.birthDate, &user.appLanguage, &user.facebookID, &user.appleSignInSubject, &user.token})
        *text = std::string();
    for (std::optional<int64_t>* number :
         {&user.activity, &user.points, &user.rank, &user.totalProjectsNumber, &user.publicProjectsNumber,
          &user.vrProjectsNumber, &user.favoritesProjectsNumber, &user.isActive})
        *number = 0;
    user.thirdPartyAnonymous = false;
    return user;
}

std::string CommunityUser::rankTitle(int64_t rank) {
    // The title is looked up at each call, while the badge is a fixed image name that needs no
    // translation.
    return localized(rowOf(rank).titleKey);
}

std::string CommunityUser::rankBadgeImageName(int64_t rank) {
    return rowOf(rank).badge;
}

void CommunityUser::read(JsonObjectReader& reader) {
    reader.integer("id", id);
    reader.text("login", login);
    reader.text("email", email);
    reader.text("prenom", firstName);
    reader.text("nom", lastName);
    reader.text("gender", gender);
    reader.text("country", country);
    reader.integer("activity", activity);
    // The birth date is carried as plain text in whatever form the service sends, unlike the
    // inscription date, which goes through the reader's date conversion.
    reader.text("ddn", birthDate);
    reader.date("dateinscription", inscriptionDate);
    reader.text("appLang", appLanguage);
    reader.text("avatar", avatar);
    reader.integer("points", points);
    reader.integer("rank", rank);
    reader.integer("nbrprojectsIncPrivate", totalProjectsNumber);
    reader.integer("nbrprojects", publicProjectsNumber);
    reader.integer("nbrVRprojects", vrProjectsNumber);
    reader.integer("nbrfavorites", favoritesProjectsNumber);
    reader.integer("actif", isActive);
    // This key and the next two are spelled the same in CommunityLog.cpp, which masks by exact
    // name; a key changed here but not there would put its value in the log.
    reader.text("facebookId", facebookID);
    reader.text("appleSigninSubject", appleSignInSubject);
    reader.text("token", token);
    reader.boolean("thirdPartyAnonymous", thirdPartyAnonymous);
}

// The record written includes the session token and the sign-in identifiers, so its text has to
// pass through textForLog before it is logged.
void CommunityUser::write(JsonObjectWriter& writer) const {
    writer.integer("id", id);
    writer.text("login", login);
    writer.text("email", email);
    writer.text("prenom", firstName);
    writer.text("nom", lastName);
    writer.text("gender", gender);
    writer.text("country", country);
    writer.integer("activity", activity);
    writer.text("ddn", birthDate);
    writer.date("dateinscription", inscriptionDate);
    writer.text("appLang", appLanguage);
    writer.text("avatar", avatar);
    writer.integer("points", points);
    writer.integer("rank", rank);
    writer.integer("nbrprojectsIncPrivate", totalProjectsNumber);
    writer.integer("nbrprojects", publicProjectsNumber);
    writer.integer("nbrVRprojects", vrProjectsNumber);
    writer.integer("nbrfavorites", favoritesProjectsNumber);
    writer.integer("actif", isActive);
    writer.text("facebookId", facebookID);
    writer.text("appleSigninSubject", appleSignInSubject);
    writer.text("token", token);
    writer.boolean("thirdPartyAnonymous", thirdPartyAnonymous);
}

} // namespace community

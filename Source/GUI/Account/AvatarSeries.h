#pragma once
// The rows of the avatar picker, made from the service's avatar list: one row per series
// of avatars (those that a rank unlocks), titled by the series' text, and first of all the
// row of the special avatars (those that a share of the trophies unlocks) with the default
// picture among them.
//
// buildAvatarSeries() keeps the list's order wherever it sorts (every sort is stable):
//   - an entry whose "special" is absent belongs to no row;
//   - series avatars are grouped by their exact series key (letter case counts); those
//     without a key are not shown; each group is sorted by rank, an absent rank as 0;
//     its title is the text of "AVATAR_SERIE_" + the key in upper case (the key only
//     forms a text key, never a path or an address);
//   - the series rows are sorted by title, code point by code point;
//   - the specials and the default entry, sorted by percentage (absent as 0), make the
//     row titled "AVATAR_SERIE_SPECIAL", put first whatever its title.
// Plain values; texts are read from the texts table when the rows are built. Main thread.

#include <QString>
#include <vector>

#include "GUI/CommunityClient/Avatar.h"
#include "GUI/Toolkit/Texts.h"

namespace account {

struct AvatarSeries {
    QString title; // already in the user's language
    std::vector<community::Avatar> avatarList;

    friend bool operator==(const AvatarSeries&, const AvatarSeries&) = default;
};

inline constexpr toolkit::TextKey kAvatarSpecialSerieTitle{"AVATAR_SERIE_SPECIAL"};
inline constexpr const char* kAvatarSerieKeyPrefix = "AVATAR_SERIE_";
// The series key of the default entry.
inline constexpr const char* kDefaultAvatarSerie = "Special";

// The entry that every list gains: no name (the default picture), no address, unlocked,
// special, in the series "Special", rank 0, percentage 0.
community::Avatar defaultAvatar();

// The text key of a series: "AVATAR_SERIE_" and the key in upper case.
QString avatarSerieTitleKey(const std::string& serie);

// The picker's rows for `avatars`, the special row first.
std::vector<AvatarSeries> buildAvatarSeries(const std::vector<community::Avatar>& avatars);

} // namespace account

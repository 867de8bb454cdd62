/*
 * Splits a flat avatar list into titled picker rows in one pass, then orders the avatars inside
 * each row and the series rows among themselves. buildAvatarSeries() gets the series titles
 * through avatarSerieTitleKey() and adds defaultAvatar() to the specials, so even an empty list
 * gives one row. The input is copied from, and nothing is kept between calls.
 */
#include "GUI/Account/AvatarSeries.h"

#include <algorithm>
#include <map>
#include <optional>

namespace account {

community::Avatar defaultAvatar() {
    community::Avatar avatar;
    avatar.isUnlocked = true;
    avatar.isSpecial = true;
    avatar.serie = kDefaultAvatarSerie;
    avatar.rankUnlockValue = 0;
    avatar.trophyUnlockPercent = 0;
    return avatar;
}

QString avatarSerieTitleKey(const std::string& serie) {
    return QString::fromLatin1(kAvatarSerieKeyPrefix) + QString::fromStdString(serie).toUpper();
}

std::vector<AvatarSeries> buildAvatarSeries(const std::vector<community::Avatar>& avatars) {
    std::vector<community::Avatar> specials;
    // By exact key; the map's order does not matter, the rows are sorted by title below.
    std::map<std::string, std::vector<community::Avatar>> groups;
    for (const community::Avatar& avatar : avatars) {
        if (!avatar.isSpecial) continue;
        if (*avatar.isSpecial)
            specials.push_back(avatar);
        else if (avatar.serie)
            groups[*avatar.serie].push_back(avatar);
    }

    std::vector<AvatarSeries> rows;
    rows.reserve(groups.size() + 1);
    for (auto& [serie, list] : groups) {
        std::stable_sort(list.begin(), list.end(),
                         [](const community::Avatar& a, const community::Avatar& b) {
                             return a.rankUnlockValue.value_or(0) < b.rankUnlockValue.value_or(0);
                         });
        // Moves the sorted avatars out; groups is not read again after this loop.
        rows.push_back({toolkit::Texts::get(avatarSerieTitleKey(serie)), std::move(list)});
    }
    // QString's comparison is by UTF-16 code unit, which orders the titles' code points
    // alike outside the surrogates; std::u32string keeps it exact.
    std::stable_sort(rows.begin(), rows.end(), [](const AvatarSeries& a, const AvatarSeries& b) {
        // Compares translated titles, so the order of the rows can change with the language.
        return a.title.toStdU32String() < b.title.toStdU32String();
    });

    // Goes in last, so the stable sort leaves it behind the list's own entries of equal
    // percentage: 10 and 0 become 0, default, 10.
    specials.push_back(defaultAvatar());
    std::stable_sort(specials.begin(), specials.end(),
                     [](const community::Avatar& a, const community::Avatar& b) {
                         return a.trophyUnlockPercent.value_or(0) < b.trophyUnlockPercent.value_or(0);
                     });
    rows.insert(rows.begin(),
                AvatarSeries{toolkit::Texts::get(kAvatarSpecialSerieTitle), std::move(specials)});
    return rows;
}

} // namespace account

// The avatar picker's rows as they are built from a list: which entries are shown, how
// series are grouped, titled and ordered, and where the special row and the default
// picture go.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GUI/Account/AvatarSeries.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace account::testing {

namespace {

using community::Avatar;
using Ids = std::vector<std::vector<std::string>>;

Avatar serie(const std::string& id, std::optional<std::string> key,
             std::optional<int64_t> rank = std::nullopt) {
    Avatar avatar;
    avatar.id = id;
    avatar.isSpecial = false;
    avatar.serie = std::move(key);
    avatar.rankUnlockValue = rank;
    return avatar;
}

Avatar special(const std::string& id, std::optional<int64_t> percent = std::nullopt) {
    Avatar avatar;
    avatar.id = id;
    avatar.isSpecial = true;
    avatar.trophyUnlockPercent = percent;
    return avatar;
}

Ids idsOf(const std::vector<AvatarSeries>& rows) {
    Ids ids;
    for (const AvatarSeries& row : rows) {
        ids.emplace_back();
        for (const Avatar& avatar : row.avatarList) ids.back().push_back(avatar.id);
    }
    return ids;
}

std::vector<QString> titlesOf(const std::vector<AvatarSeries>& rows) {
    std::vector<QString> titles;
    for (const AvatarSeries& row : rows) titles.push_back(row.title);
    return titles;
}

QString text(const char* key) {
    return toolkit::Texts::get(QString::fromLatin1(key));
}

// The texts table is the English one that the fixture installs.
class AvatarSeriesTest : public toolkit::testing::UiTestApp {};

} // namespace

TEST_F(AvatarSeriesTest, RowsFollowTheListsOrderWhereverTheySort) {
    struct Case {
        const char* name;
        std::vector<Avatar> list;
        Ids expected;
    };
    Avatar noSpecialFlag = serie("unflagged", "robot");
    noSpecialFlag.isSpecial.reset();
    const std::vector<Case> cases = {
        {"an empty list: the special row with the default picture alone", {}, {{""}}},
        {"no special flag, or a series avatar without a series: shown nowhere",
         {noSpecialFlag, serie("seriesless", std::nullopt, 1), serie("robot_1", "robot", 1)},
         {{""}, {"robot_1"}}},
        {"equal and absent ranks keep the answer's order; absent counts as 0, before 1",
         {serie("r2a", "robot", 2), serie("r1", "robot", 1), serie("none_a", "robot"),
          serie("r2b", "robot", 2), serie("zero", "robot", 0), serie("none_b", "robot")},
         {{""}, {"none_a", "zero", "none_b", "r1", "r2a", "r2b"}}},
        {"the default picture after the specials at 0 % and before those above",
         {special("fifty", 50), special("absent"), special("zero", 0), special("ten", 10)},
         {{"absent", "zero", "", "ten", "fifty"}}},
        {"series rows by title; the special row first whatever its title",
         {serie("robot_1", "robot", 1), serie("plant_1", "plant", 1), serie("animal_1", "animal", 1),
          special("gold", 5)},
         {{"", "gold"}, {"animal_1"}, {"plant_1"}, {"robot_1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<AvatarSeries> rows = buildAvatarSeries(c.list);
        EXPECT_EQ(idsOf(rows), c.expected);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().title, text("AVATAR_SERIE_SPECIAL"));
    }
}

TEST_F(AvatarSeriesTest, SeriesKeysFormTitlesByExactKeyInUpperCaseSortedByCodePoint) {
    // "robot" and "Robot" are two series with one title; an unknown series shows its key,
    // whose upper-case "AV…" sorts before "Animals" by code point (not by the locale).
    const std::vector<AvatarSeries> rows =
        buildAvatarSeries({serie("lower", "robot", 1), serie("upper", "Robot", 1), serie("animal", "animal"),
                           serie("zeta", "zeta")});
    EXPECT_EQ(titlesOf(rows),
              (std::vector<QString>{text("AVATAR_SERIE_SPECIAL"), QStringLiteral("AVATAR_SERIE_ZETA"),
                                    text("AVATAR_SERIE_ANIMAL"), text("AVATAR_SERIE_ROBOT"),
                                    text("AVATAR_SERIE_ROBOT")}));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NE(rows[3].avatarList.front().id, rows[4].avatarList.front().id);
    EXPECT_NE(text("AVATAR_SERIE_ROBOT"), QStringLiteral("AVATAR_SERIE_ROBOT")) << "the table has the key";
    // A key only ever names a text: a series that looks like a path stays a key.
    EXPECT_EQ(avatarSerieTitleKey("../x/y"), QStringLiteral("AVATAR_SERIE_../X/Y"));
}

TEST_F(AvatarSeriesTest, TheDefaultEntryIsAnUnlockedSpecialWithoutANameOrPicture) {
    const Avatar avatar = defaultAvatar();
    EXPECT_EQ(avatar.id, "");
    EXPECT_FALSE(avatar.imageUrl.has_value());
    EXPECT_EQ(avatar.isUnlocked, true);
    EXPECT_EQ(avatar.isSpecial, true);
    EXPECT_EQ(avatar.serie, std::optional<std::string>("Special"));
    EXPECT_EQ(avatar.rankUnlockValue, std::optional<int64_t>(0));
    EXPECT_EQ(avatar.trophyUnlockPercent, std::optional<int64_t>(0));
}

} // namespace account::testing

// The avatar record: strict reading, the picture's address from a name (three parts,
// capitalised and lower-cased folders, every part kept inside the base folder) and the
// stored user's choice, read at each call.
#include <gtest/gtest.h>

#include <string>

#include "GUI/CommunityClient/Avatar.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"

namespace community::testing {
namespace {

// Ends with a slash, because the expected paths below are appended to it directly.
constexpr const char* kBase = "https://avatars.example.org/VMRA_avatars/";

// Only the id is required. Every other key may be absent, but one that is present with the wrong
// type fails the record.
TEST(Avatar, ReadsStrictly) {
    const std::optional<Avatar> bare = decodeJson<Avatar>(R"({"id":"robot_Blue_03"})");
    ASSERT_TRUE(bare);
    Avatar expected;
    expected.id = "robot_Blue_03";
    EXPECT_EQ(*bare, expected);
    EXPECT_EQ(encodeJson(*bare), R"({"id":"robot_Blue_03"})");

    // Holds every key in the order the encoder writes them, so the same text serves as input and
    // as expected output. Two keys differ from their members: url is read into imageUrl and
    // trophies_percent into trophyUnlockPercent.
    const std::string full = R"({"id":"a","url":"https://x.org/a.png","available":true,"special":false,)"
                             R"("serie":"robot","rank":2,"trophies_percent":50})";
    const std::optional<Avatar> read = decodeJson<Avatar>(full);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->imageUrl->text(), "https://x.org/a.png");
    EXPECT_EQ(read->trophyUnlockPercent, 50);
    EXPECT_EQ(encodeJson(*read), full);

    // The first text has everything but the id; the others have an id of the wrong type or one bad
    // optional value, down to a url that does not parse as an address.
    for (
        const char* failing : {
            R"({"url":"https://x.org/a.png","available":true,"special":false,"serie":"s","rank":2,"trophies_percent":5})",
            R"({"id":null})",
            R"({"id":3})",
            R"({"id":"a","available":"yes"})",
            R"({"id":"a","rank":"2"})",
            R"({"id":"a","url":"not an address"})",
        })
        EXPECT_FALSE(decodeJson<Avatar>(failing)) << failing;
    // One bad entry fails the whole list, so a caller never gets a shortened one.
    EXPECT_FALSE(decodeJsonArray<Avatar>(R"([{"id":"a"},{"id":1}])"));
}

// The name must split at the underscores into exactly three parts. The first gives a capitalised
// folder, the second a lower-cased one, and the whole name, with its case kept, gives the file. So
// "robot chef_Blue_03" becomes Robot%20Chef, then blue, then robot%20chef_Blue_03.png.
TEST(Avatar, ImageAddressFromTheName) {
    const Address base = *Address::fromText(kBase);
    struct Case {
        const char* name;
        std::optional<std::string> path; // after the base
    };
    // Capitalising also lowers the remaining letters, as ROBOT shows, and works on accented
    // letters before they are escaped: é becomes É, then %C3%89. A slash, question mark or hash
    // inside a part is escaped, so it cannot start a new folder, a query or a fragment.
    const Case cases[] = {
        {"robot_Blue_03", "Robot/blue/robot_Blue_03.png"},
        {"ROBOT_BLUE_03", "Robot/blue/ROBOT_BLUE_03.png"},
        {"_Blue_03", "/blue/_Blue_03.png"},
        {"robot chef_Blue_03", "Robot%20Chef/blue/robot%20chef_Blue_03.png"},
        {"élan_Été_1", "%C3%89lan/%C3%A9t%C3%A9/%C3%A9lan_%C3%89t%C3%A9_1.png"},
        {"3d_x_y", "3d/x/3d_x_y.png"},
        {"robot_Blue", std::nullopt},
        {"robot_Blue_03_x", std::nullopt},
        {"", std::nullopt},
        // A name from outside never leaves the base folder.
        {"a/b_c_d", "A%2Fb/c/a%2Fb_c_d.png"},
        {".._.._x", "%2E%2E/%2E%2E/.._.._x.png"},
        {"a?b_c#d_e", "A%3Fb/c%23d/a%3Fb_c%23d_e.png"},
    };
    for (const Case& c : cases) {
        const std::optional<Address> address = Avatar::imageURL(c.name, base);
        // Stops the test when the two disagree, so that the address is not dereferenced below
        // while it is empty.
        ASSERT_EQ(address.has_value(), c.path.has_value()) << c.name;
        if (c.path) {
            EXPECT_EQ(address->text(), kBase + *c.path) << c.name;
        }
    }
}

TEST(Avatar, ImageAddressUsesTheSettingsBase) {
    {
        // Lives only in this block, so the override is gone before the check that follows it.
        ScopedClientHooks hooks({nullptr, nullptr, {}, kBase});
        EXPECT_EQ(Avatar::imageURL("robot_Blue_03")->text(),
                  std::string(kBase) + "Robot/blue/robot_Blue_03.png");
    }
    const InstalledClientServices* installed = installedClientServices();
    // Other services may be installed in the process, so the missing address is expected only when
    // there are no settings to take a base from.
    if (!installed || !installed->services.settings.settings) {
        EXPECT_FALSE(Avatar::imageURL("robot_Blue_03"));
    }
}

TEST(Avatar, CurrentUserAvatarIsTheStoredUsersChoiceReadAtEachCall) {
    Avatar robot;
    robot.id = "robot_Blue_03";
    Avatar unnamed;
    unnamed.id = "";

    {
        // Confined to its block so that the session with a stored user below does not overlap with
        // it.
        TestSession nothingStored;
        EXPECT_FALSE(robot.isCurrentUserAvatar());
        EXPECT_FALSE(unnamed.isCurrentUserAvatar()) << "the empty user's avatar is empty";
    }
    TestSession test;
    CommunityUser user;
    user.id = 7;
    user.avatar = "robot_Blue_03";
    ASSERT_TRUE(test.session().setCurrentUser(user));
    // The count is taken after the user is stored, so that only reads made by the comparisons
    // themselves can change it.
    const size_t secureReads = test.secureStore().reads();
    EXPECT_TRUE(robot.isCurrentUserAvatar());
    EXPECT_FALSE(unnamed.isCurrentUserAvatar());
    EXPECT_EQ(test.secureStore().reads(), secureReads) << "a grid's cells need no secret";

    // Differs from the avatar's id only in the capital R. A comparison that ignored case, or a
    // result kept from the earlier call, would still say yes.
    user.avatar = "Robot_Blue_03";
    ASSERT_TRUE(test.session().setCurrentUser(user));
    EXPECT_FALSE(robot.isCurrentUserAvatar()) << "compared exactly, and read anew";
    ASSERT_TRUE(test.session().setCurrentUser(CommunityUser::signedOutUser()));
    EXPECT_FALSE(robot.isCurrentUserAvatar());
}

} // namespace
} // namespace community::testing

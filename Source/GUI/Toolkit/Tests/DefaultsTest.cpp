/*
 * Checks that values written to a platform::UserDefaults store come back correctly through the
 * Defaults wrapper. The tests cover absent keys beside stored ones, a file that is closed and
 * opened anew, and the standard defaults while no facade exists. Where a test makes its own store,
 * it declares the store before the wrapper, so the store outlives it.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <sys/stat.h>

#include "GUI/Toolkit/Defaults.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/Tests/TempFolder.h"
#include "Platform/UserDefaults.h"

using toolkit::Defaults;

TEST(Defaults, AnAbsentKeyReadsEmptyAndContainsTellsItFromAStoredOne) {
    platform::UserDefaults store("");
    Defaults defaults(store);
    store.set("storedFalse", false);
    store.set("storedTrue", true);
    // flag() also accepts a stored integer: 1 reads true and 0 reads false. The stored text "true"
    // reads false, so text is not interpreted.
    store.set("storedOne", int64_t{1});
    store.set("storedZero", int64_t{0});
    store.set("storedText", std::string("true"));
    struct Case {
        const char* key;
        bool flag;
        bool contained;
    };
    const Case cases[] = {
        {"absent", false, false},  {"storedFalse", false, true}, {"storedTrue", true, true},
        {"storedOne", true, true}, {"storedZero", false, true},  {"storedText", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.flag(c.key), c.flag);
        EXPECT_EQ(defaults.contains(c.key), c.contained);
    }
    EXPECT_EQ(defaults.integer("absent"), 0);
    EXPECT_EQ(defaults.string("absent"), QString());
    EXPECT_TRUE(defaults.data("absent").isEmpty());
    EXPECT_FALSE(defaults.json("absent").has_value());
}

TEST(Defaults, TypedValuesAndJsonSurviveReopeningAPrivateFile) {
    velmora_test::TempFolder folder;
    const std::string path = folder / platform::UserDefaults::kFileName;
    QJsonObject user{{"id", 42}, {"login", "ana"}};
    {
        // This block destroys the first store before the file is examined and reopened, so the
        // reads further down depend on what reached the disk.
        platform::UserDefaults store(path);
        Defaults defaults(store);
        EXPECT_TRUE(defaults.setFlag("isSortByName", true));
        EXPECT_TRUE(defaults.setInteger("numberOfTimesLaunched", 3));
        EXPECT_TRUE(defaults.setReal("ratio", 1.5));
        EXPECT_TRUE(defaults.setString("loginName", "ana"));
        EXPECT_TRUE(defaults.setJson("currentUser", QJsonDocument(user)));
        // Stored as plain text without complaint; only json() rejects it later, with the same
        // empty result as for an absent key.
        EXPECT_TRUE(defaults.setString("broken", "{not json"));
    }
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. 0600 means read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    platform::UserDefaults store(path);
    Defaults defaults(store);
    EXPECT_TRUE(defaults.flag("isSortByName"));
    EXPECT_EQ(defaults.integer("numberOfTimesLaunched"), 3);
    EXPECT_EQ(defaults.real("ratio"), 1.5);
    EXPECT_EQ(defaults.real("numberOfTimesLaunched"), 3.0);
    EXPECT_EQ(defaults.string("loginName"), "ana");
    ASSERT_TRUE(defaults.json("currentUser").has_value());
    EXPECT_EQ(defaults.json("currentUser")->object(), user);
    EXPECT_FALSE(defaults.json("broken").has_value());
    EXPECT_TRUE(defaults.remove("loginName"));
    EXPECT_FALSE(defaults.contains("loginName"));
}

// Asked for before the facade exists (a start-up order fault), the standard defaults
// report it and answer from a store that saves nothing, in every build.
TEST(Defaults, StandardBeforeTheFacadeIsReportedAndSavesNothing) {
    // Stops the test if a facade is still alive in this process, because the case could not arise
    // then.
    ASSERT_EQ(platform::PlatformSpecifications::getInstance(), nullptr);
    platform::ScopedLogCapture capture;
    toolkit::Defaults defaults = toolkit::Defaults::standard();
    ASSERT_EQ(capture.at(platform::kLogAssert).size(), 1u);
    EXPECT_NE(capture.at(platform::kLogAssert)[0].text.find("platform facade must exist"), std::string::npos);
    EXPECT_FALSE(defaults.contains("k"));
}

// The settings file: a usable file gives every setting; a bad one is refused with one
// ERROR line that names the file and the setting and holds none of its values.
#include "GUI/CommunityClient/CommunitySettings.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"

namespace community {
namespace {

// Values for the tests only, each unlike the others so that a leak is easy to spot.
const std::map<std::string, std::string> kGoodValues = {
    {"serviceBaseAddress", "https://community.example.org/v1/"},
    {"passwordKey", "KEYKEYKEYKEYKEYKEYKEYKEYKEYKEY32"},
    {"passwordVector", "VECVECVECVECVE16"},
    {"passcrypteSalt", "SALTSALTSALTSALTSA20"},
    {"externalSignInPassword", "P3w"},
    {"platformAccountMailDomain", "mail-one.example.net"},
    {"socialNetworkMailDomain", "mail-two.example.net"},
    {"avatarBaseAddress", "https://images.example.org/VMRA_avatars/"},
    {"graphServiceBaseAddress", "https://graph.example.org"},
};

// Joins the pairs into one flat JSON object, in key order because the map is sorted. The text
// holds more than the opening brace once a pair has been added, so the comma goes before every
// pair but the first. Values are not escaped: one with a quote or a backslash would break the
// JSON.
std::string settingsJson(const std::map<std::string, std::string>& values) {
    std::string json = "{";
    for (const auto& [key, value] : values)
        json += (json.size() > 1 ? "," : "") + ("\"" + key + "\":\"" + value + "\"");
    return json + "}";
}

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by the
// next through folder_.
class CommunitySettingsFile : public ::testing::Test {
protected:
    // Uses the same file name on every call, so each write replaces the previous settings within a
    // test. The mode is set afterwards with chmod because the mode at creation depends on the
    // umask, and an existing file would keep its old one.
    std::string write(const std::string& text, mode_t mode = 0600) {
        const std::string path = folder_ / "community.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before the mode changes and the path is returned.
        std::ofstream(path, std::ios::trunc) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }

    // Loads `path` and checks the one ERROR line and the failure text.
    void expectRefused(const std::string& path, const std::string& reasonPart,
                       const std::string& badValue = "") {
        // The capture has to exist before the load, or the ERROR line would be missed.
        platform::ScopedLogCapture log;
        const LoadedCommunitySettings loaded = LoadedCommunitySettings::load(path);
        EXPECT_FALSE(loaded.settings);
        // The failure text is the same for every reason and differs only in the path; the reason
        // itself is looked for in the log line.
        EXPECT_EQ(loaded.failure, "URL is not valid: community service not configured (" + path + ")");
        // Entry 0 is read next, so an empty log must stop here. The assertion leaves only this
        // helper; the calling test goes on with its next case.
        ASSERT_EQ(log.entries.size(), 1u);
        const std::string& line = log.entries[0].text;
        EXPECT_EQ(log.entries[0].level, platform::kLogError);
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(reasonPart), std::string::npos) << line;
        // Looks for all the good values, not just the one under test, so that a line quoting a
        // neighbouring setting fails too.
        for (const auto& [key, value] : kGoodValues)
            EXPECT_EQ(line.find(value), std::string::npos) << key << " leaked: " << line;
        // An empty text is found at position 0 of any line, so the case with an empty mail domain
        // would fail here without this condition.
        if (!badValue.empty()) {
            EXPECT_EQ(line.find(badValue), std::string::npos) << "leaked: " << line;
        }
    }

    velmora_test::TempFolder folder_;
};

TEST_F(CommunitySettingsFile, ReadsAUsableFile) {
    platform::ScopedLogCapture log;
    const LoadedCommunitySettings loaded = LoadedCommunitySettings::load(write(settingsJson(kGoodValues)));
    // Stops before the dereference below. On failure it prints the captured reason, if there is
    // one.
    ASSERT_TRUE(loaded.settings) << (log.entries.empty() ? "" : log.entries[0].text);
    EXPECT_TRUE(loaded.failure.empty());
    EXPECT_TRUE(log.entries.empty());
    const CommunitySettings& s = *loaded.settings;
    EXPECT_EQ(s.serviceBaseAddress.text(), "https://community.example.org/v1/");
    EXPECT_EQ(s.passwordKey, "KEYKEYKEYKEYKEYKEYKEYKEYKEYKEY32");
    EXPECT_EQ(s.passwordVector, "VECVECVECVECVE16");
    EXPECT_EQ(s.passcrypteSalt, "SALTSALTSALTSALTSA20");
    EXPECT_EQ(s.externalSignInPassword, "P3w");
    EXPECT_EQ(s.platformAccountMailDomain, "mail-one.example.net");
    EXPECT_EQ(s.socialNetworkMailDomain, "mail-two.example.net");
    EXPECT_EQ(s.avatarBaseAddress.text(), "https://images.example.org/VMRA_avatars/");
    EXPECT_EQ(s.graphServiceBaseAddress.text(), "https://graph.example.org");

    // Characters, not bytes: a salt of 20 characters with accents is 20 characters.
    auto accented = kGoodValues;
    // In UTF-8 each accented letter takes two bytes, so these 20 characters are 40 bytes and a
    // check on the byte length would refuse them.
    accented["passcrypteSalt"] = "éééééééééééééééééééé";
    EXPECT_TRUE(LoadedCommunitySettings::load(write(settingsJson(accented))).settings);
}

TEST_F(CommunitySettingsFile, RefusesBadValuesNamingTheSettingOnly) {
    struct Case {
        const char* setting;
        std::string value;
    };
    // Most rows are near misses of a good value: the vector has 15 characters instead of 16, the
    // salt 19 or 21 instead of 20, the sign-in password 4 instead of 3. The addresses lack https,
    // a host or the final slash. That slash is required of the service address, while the graph
    // address is accepted without one.
    const Case cases[] = {
        {"serviceBaseAddress", "http://community.example.org/v1/"},
        {"serviceBaseAddress", "https://community.example.org/v1"},
        {"serviceBaseAddress", "https:///v1/"},
        {"serviceBaseAddress", "community.example.org/"},
        {"passwordKey", "KEYKEYKEYKEYKEYKEYKEYKEYKEYKEY3"},
        {"passwordKey", "KEYKEYKEYKEYKEYKEYKEYKEYKEYKEY32!"},
        {"passwordKey", "KEYKEYKEYKEYKEYKEYKEYKEYKEYKEé"},
        {"passwordVector", "VECVECVECVECVE1"},
        {"passcrypteSalt", "SALTSALTSALTSALTSA2"},
        {"passcrypteSalt", "SALTSALTSALTSALTSA201"},
        {"externalSignInPassword", "P3wd"},
        {"platformAccountMailDomain", ""},
        {"socialNetworkMailDomain", "someone@social.example.org"},
        {"avatarBaseAddress", "https://images.example.org/avatars/"},
        {"graphServiceBaseAddress", "http://graph.example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " = " + c.value);
        // Starts from a fresh copy each time, so exactly one setting is bad and the reason in the
        // log can only be about that one.
        auto values = kGoodValues;
        values[c.setting] = c.value;
        expectRefused(write(settingsJson(values)), c.setting, c.value);
    }
    auto missing = kGoodValues;
    // An absent key has its own reason, unlike a key that is present with an unusable value.
    missing.erase("passwordVector");
    expectRefused(write(settingsJson(missing)), "passwordVector: missing");
    std::string numericKey = settingsJson(kGoodValues);
    // Replaces 34 characters, the 32 of the key and its two quotes, with a bare 32. The JSON stays
    // valid and only the type of the value is wrong. The search text starts with the quote, so it
    // finds the value and not the setting's name.
    numericKey.replace(numericKey.find("\"KEYKEY"), 34, "32");
    expectRefused(write(numericKey), "passwordKey: expected a text, found a number");
    expectRefused(write("not json"), "no JSON");
}

TEST_F(CommunitySettingsFile, RefusesAFileThatOthersCanReadOrChange) {
    // The modes cover reading by the group, by others and by both, and writing by either. 0602
    // shows that write permission alone is enough for a refusal.
    for (const mode_t mode : {0644, 0640, 0604, 0660, 0602}) {
        // The trace prints the mode in decimal, so 0644 appears as 420.
        SCOPED_TRACE(mode);
        expectRefused(write(settingsJson(kGoodValues), mode), "mode 600");
    }
    // A file its owner can only read is accepted, so the rule concerns the group and others and is
    // not an exact match with 600. This mode comes last because an ordinary user could not reopen
    // the file to write it again.
    EXPECT_TRUE(LoadedCommunitySettings::load(write(settingsJson(kGoodValues), 0400)).settings);
}

TEST_F(CommunitySettingsFile, WithoutAFileTheServiceIsNotConfigured) {
    expectRefused(folder_ / "absent.json", "no settings file");
    // A folder exists at this path, so it gets a different reason from the absent file.
    expectRefused(folder_.path(), "no regular file");
}

// The environment belongs to the whole process, so both variables are put back at the end. The
// checks between are EXPECT, which carries on after a failure; an ASSERT would skip the restoring.
TEST(CommunitySettingsPath, FollowsTheVariableThenTheConfigurationFolder) {
    const char* saved = ::getenv(CommunitySettings::kPathVariable);
    // Copies the text because a later setenv may invalidate the pointer from getenv. After that
    // the pointer serves only to tell an unset variable from an empty one.
    const std::string savedValue = saved ? saved : "";
    const char* savedConfig = ::getenv("XDG_CONFIG_HOME");
    const std::string savedConfigValue = savedConfig ? savedConfig : "";

    ::setenv(CommunitySettings::kPathVariable, "/tmp/elsewhere/settings.json", 1);
    EXPECT_EQ(CommunitySettings::defaultPath(), "/tmp/elsewhere/settings.json");
    ::setenv(CommunitySettings::kPathVariable, "relative.json", 1); // not absolute: ignored
    ::setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
    EXPECT_EQ(CommunitySettings::defaultPath(), "/tmp/config/velmora/community.json");

    // A variable that was unset is removed again rather than set to an empty text, which would be
    // a different state.
    if (saved)
        ::setenv(CommunitySettings::kPathVariable, savedValue.c_str(), 1);
    else
        ::unsetenv(CommunitySettings::kPathVariable);
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", savedConfigValue.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace community

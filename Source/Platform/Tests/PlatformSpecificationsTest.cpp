/*
 * Checks what the Linux facade answers about language, storage folders, device, screen, pop-ups
 * and analytics, and calls the device tables, locale parsing and resource folder lookup directly
 * as well. The facade tests prepare environment variables inside a temporary folder, make a
 * RecordingFacade and compare its answers. Some answers are kept once found while others follow
 * the environment at each call, so the order of setting a variable and asking matters. Log
 * messages are read back through a ScopedLogCapture, and reports by parsing the JSON-lines files
 * the facade wrote.
 */
#include "Platform/PlatformSpecifications.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <unistd.h>

#include "JsonLines.h"
#include "Platform/CrashReporter.h"
#include "Platform/DeviceModelTables.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/Linux/LinuxLocale.h"
#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/LogCapture.h"
#include "Platform/UserDefaults.h"
#include "PlatformTestSupport.h"

namespace {

using platform::PlatformSpecifications;
using velmora_test::IsolatedEnvironment;
using velmora_test::readJsonLines;
using velmora_test::RecordingFacade;

// GoogleTest builds a new fixture for each test, so each starts with an empty temporary folder and
// cleared overrides. Destroying it puts the previous variables back, which keeps one test's
// settings out of the next.
class PlatformSpecificationsLinuxTest : public ::testing::Test {
protected:
    IsolatedEnvironment isolated;
    std::string root() const { return isolated.root.path(); }
};

// ---- Device tables ----

TEST(DeviceModelTables, DpiAndMemoryByModel) {
    struct Case {
        const char* model;
        double dpi;
        int32_t megabytes;
    };
    // The last four names are in no table and give 100000 megabytes. A prefix match would show at
    // once: iPad2,51 would get the 163 dpi of iPad2,5 instead of 132, and iPhone10,30 the 458 of
    // iPhone10,3 instead of 163.
    const Case cases[] = {
        {"iPhone10,3", 458, 3072},
        {"iPhone10,2", 401, 3072},
        {"iPhone10,1", 163, 2048},
        {"iPad2,5", 163, 512},
        {"iPad8,1", 132, 2048},
        {"iPad8,5", 132, 4096},
        {"iPad13,17", 132, 2048},
        {"AppleTV5,3", 96, 2048},
        {"iPod1,1", 163, 128},
        // Identifiers are matched whole, never by prefix.
        {"iPad2,51", 132, 100000},
        {"iPhone10,30", 163, 100000},
        {"x86_64", 163, 100000},
        {"", 163, 100000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::dpiForModel(c.model), c.dpi) << c.model;
        EXPECT_EQ(platform::physicalMemoryForModel(c.model), c.megabytes) << c.model;
    }
}

TEST(DeviceModelTables, DeviceTypeFromScreenHeightAndDpi) {
    struct Case {
        int32_t height;
        double dpi;
        int32_t type;
    };
    // Height divided by dpi gives inches: 2436 / 458 is about 5.32 and 1125 / 458 about 2.46. The
    // limit of 3.375 still counts as a phone, while one pixel more, 1351 / 400 = 3.3775, makes a
    // tablet. Width plays no part, so one screen can change type when it is turned.
    const Case cases[] = {
        {2436, 458, platform::kDeviceTypeTablet},
        {1125, 458, platform::kDeviceTypePhone},
        {1350, 400, platform::kDeviceTypePhone}, // exactly 3.375 inches
        {1351, 400, platform::kDeviceTypeTablet},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::deviceTypeForScreen(c.height, c.dpi), c.type) << c.height << " px at " << c.dpi;
}

// ---- Language ----

TEST(LinuxLocale, LanguageCodeOfLocaleName) {
    // Encoding, modifier and region are dropped, except that for Chinese the region picks the
    // script: TW and HK give zh-Hant, CN and a bare zh give zh-Hans. C and POSIX name no language
    // and give an empty code, with or without an encoding.
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "fr"},
        {"zh_TW", "zh-Hant"},
        {"zh_CN", "zh-Hans"},
        {"pt_BR", "pt"},
        {"de", "de"},
        {"en_US.UTF-8@euro", "en"},
        {"zh_HK.UTF-8", "zh-Hant"},
        {"zh", "zh-Hans"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(platform::LinuxLocale::languageCode(locale), code) << locale;
}

TEST_F(PlatformSpecificationsLinuxTest, LanguageVariablesInOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    };
    // LC_ALL is asked first, then LC_MESSAGES, then LANG. An empty value is passed over like an
    // unset one, so the second row reaches de_DE. C in the last row is a real value and ends the
    // search there: its code is empty, and the facade answers "en" instead of going on to de_DE.
    const Case cases[] = {
        {"fr_FR.UTF-8", "de_DE", "es_ES", "fr"},
        {"", "de_DE", "es_ES", "de"},
        {nullptr, nullptr, "zh_TW.UTF-8", "zh-Hant"},
        {"C", "de_DE", "es_ES", "en"}, // an explicit C locale means no language
    };
    for (const Case& c : cases) {
        const std::pair<const char*, const char*> variables[] = {
            {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        // A null pointer clears the variable and "" sets it to empty, so both ways of having no
        // value are covered. Clearing also removes what the previous row set.
        for (const auto& [name, value] : variables)
            value ? isolated.env.set(name, value) : isolated.env.clear(name);
        // A new facade for each row, made after the variables are set: a found language is kept,
        // so a shared one would answer "fr" for all the rows.
        RecordingFacade facade;
        platform::ScopedLogCapture capture;
        EXPECT_EQ(facade.getLanguage(), c.language) << c.language;
    }
}

TEST_F(PlatformSpecificationsLinuxTest, MissingLanguageFallsBackToEnglishWithoutCaching) {
    RecordingFacade facade;
    platform::ScopedLogCapture capture;
    EXPECT_EQ(facade.getLanguage(), "en");
    EXPECT_EQ(facade.getLanguage(), "en");
    // One warning per call shows that the fallback is not stored and the search runs again, which
    // is why setting LANG below still takes effect.
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 2u);
    EXPECT_TRUE(capture.contains(platform::kLogWarning,
                                 "Can't find the current language of the device!!!\nSwitch to english."));
    isolated.env.set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(facade.getLanguage(), "fr");
    isolated.env.set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(facade.getLanguage(), "fr"); // a found language is kept
}

// ---- Storage roots ----

TEST_F(PlatformSpecificationsLinuxTest, StorageRootsFollowXdgFolders) {
    RecordingFacade facade;
    // Backup and internal storage share one folder here, although each has its own override. The
    // velmora part is appended to the XDG folders by the facade.
    EXPECT_EQ(facade.getBackupPath(), root() + "/data/velmora");
    EXPECT_EQ(facade.getInternalStoragePath(), root() + "/data/velmora");
    EXPECT_EQ(facade.getDocumentsPath(), root() + "/data/velmora/Documents");
    EXPECT_EQ(facade.getV2DatabasePath(), root() + "/data/velmora/Documents/user.sqlite");
    EXPECT_EQ(facade.getCachesPath(), root() + "/cache/velmora");
    EXPECT_EQ(facade.getTempPath(), root() + "/runtime/velmora");
    EXPECT_EQ(facade.getUserPath(), "");
    EXPECT_EQ(facade.getPlatformName(), "Linux");
    EXPECT_EQ(facade.getVersionName(), "5.4.1");
    EXPECT_EQ(facade.getVersionCode(), "829");
}

TEST_F(PlatformSpecificationsLinuxTest, EachRootHasItsOverride) {
    // Each variable's value ends in its own name, so a getter that read the wrong variable would
    // give itself away in the path. The values come back as they are, with no velmora folder
    // appended.
    for (const char* name : {"VELMORA_BACKUP_PATH", "VELMORA_INTERNAL_STORAGE_PATH", "VELMORA_DOCUMENTS_PATH",
                             "VELMORA_CACHES_PATH", "VELMORA_TEMP_PATH", "VELMORA_DATA_PATH"})
        isolated.env.set(name, root() + "/" + name);
    RecordingFacade facade;
    EXPECT_EQ(facade.getBackupPath(), root() + "/VELMORA_BACKUP_PATH");
    EXPECT_EQ(facade.getInternalStoragePath(), root() + "/VELMORA_INTERNAL_STORAGE_PATH");
    EXPECT_EQ(facade.getDocumentsPath(), root() + "/VELMORA_DOCUMENTS_PATH");
    EXPECT_EQ(facade.getCachesPath(), root() + "/VELMORA_CACHES_PATH");
    EXPECT_EQ(facade.getTempPath(), root() + "/VELMORA_TEMP_PATH");
    EXPECT_EQ(facade.getResourcePath(), root() + "/VELMORA_DATA_PATH");
}

TEST_F(PlatformSpecificationsLinuxTest, RelativeXdgFoldersAreIgnored) {
    // The XDG convention accepts absolute paths only, so these two fall back to the defaults under
    // HOME, which the fixture points into the temporary folder. Without a runtime folder,
    // temporary files go to tmp inside the cache folder.
    isolated.env.set("XDG_DATA_HOME", "relative/data");
    isolated.env.set("XDG_CACHE_HOME", "relative/cache");
    isolated.env.clear("XDG_RUNTIME_DIR");
    RecordingFacade facade;
    EXPECT_EQ(facade.getBackupPath(), root() + "/home/.local/share/velmora");
    EXPECT_EQ(facade.getCachesPath(), root() + "/home/.cache/velmora");
    EXPECT_EQ(facade.getTempPath(), root() + "/home/.cache/velmora/tmp");
}

TEST_F(PlatformSpecificationsLinuxTest, ResourcePathIsComputedAndLoggedOnce) {
    isolated.env.set("VELMORA_DATA_PATH", root() + "/first");
    RecordingFacade facade;
    EXPECT_EQ(facade.getResourcePath(), root() + "/first");
    // The first answer is kept, so this later change has no effect, and the single console line
    // below shows that the second call computed nothing.
    isolated.env.set("VELMORA_DATA_PATH", root() + "/second");
    EXPECT_EQ(facade.getResourcePath(), root() + "/first");
    ASSERT_EQ(facade.consoleLines.size(), 1u);
    EXPECT_EQ(facade.consoleLines[0], "[computeResourcePath] path : " + root() + "/first");
}

TEST(LinuxStorageRoots, ResourceFolderOfInstalledAndBuildLayouts) {
    velmora_test::TempFolder root;
    for (const char* folder : {"usr/bin", "usr/share/velmora/Data", "portable/Data", "build/Data", "bare"})
        std::filesystem::create_directories(root / folder);
    struct Case {
        const char* name;
        std::string executable;
        std::string buildData;
        std::string found;
    };
    // Folders are tried in order and must exist, hence the ones created above. The first two rows
    // also offer an existing build folder, so the folder found from the program's location has to
    // win over it. A bare program folder or an unknown program leads to the build folder, and if
    // that is missing too, the answer is empty.
    const Case cases[] = {
        {"installed", root / "usr/bin/velmora", root / "build/Data", root / "usr/share/velmora/Data"},
        {"beside the program", root / "portable/velmora", root / "build/Data", root / "portable/Data"},
        {"build tree", root / "bare/velmora", root / "build/Data", root / "build/Data"},
        {"nowhere", root / "bare/velmora", root / "missing/Data", ""},
        {"unknown program", "", root / "build/Data", root / "build/Data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::LinuxStorageRoots::resourcePathFor(c.executable, c.buildData), c.found) << c.name;
}

TEST_F(PlatformSpecificationsLinuxTest, MissingDataFolderIsReported) {
    // A relative value does not count as an override, so the search goes on as if none were set.
    // What it finds depends on the checkout the test runs in, so both outcomes are accepted below.
    isolated.env.set("VELMORA_DATA_PATH", "relative/ignored");
    RecordingFacade facade;
    platform::ScopedLogCapture capture;
    const std::string path = facade.getBundlePath();
    // Without the override, the build tree's Data/ is found when the checkout has one.
    if (path.empty())
        EXPECT_TRUE(capture.contains(platform::kLogError, "no Data folder found; set VELMORA_DATA_PATH"));
    else
        EXPECT_TRUE(std::filesystem::equivalent(path, VELMORA_DATA_DIR)) << path;
}

TEST_F(PlatformSpecificationsLinuxTest, TemporaryPathFollowsTheEnvironmentAtEveryCall) {
    RecordingFacade facade;
    EXPECT_EQ(facade.getTempPath(), root() + "/runtime/velmora");
    isolated.env.set("VELMORA_TEMP_PATH", root() + "/elsewhere");
    EXPECT_EQ(facade.getTempPath(), root() + "/elsewhere");
    // Both variables have to go to reach the cache folder: the override wins over the runtime
    // folder, and the runtime folder over the cache.
    isolated.env.clear("VELMORA_TEMP_PATH");
    isolated.env.clear("XDG_RUNTIME_DIR");
    EXPECT_EQ(facade.getTempPath(), root() + "/cache/velmora/tmp");
}

TEST_F(PlatformSpecificationsLinuxTest, UntrustedRuntimeFolderGivesWayToTheCacheFolder) {
    // Somebody placed a link where the private folder belongs.
    std::filesystem::create_directories(root() + "/attacker");
    // The runtime folder itself exists and is private, so the link at velmora is the one thing
    // that sends the call to the cache folder. The link's target exists too, so a check that
    // followed links would not notice it.
    std::filesystem::create_directory_symlink(root() + "/attacker", root() + "/runtime/velmora");
    RecordingFacade facade;
    platform::ScopedLogCapture capture;
    EXPECT_EQ(facade.getTempPath(), root() + "/cache/velmora/tmp");
    EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
}

// ---- Device and screen ----

TEST_F(PlatformSpecificationsLinuxTest, ModelAndScreenOverrides) {
    isolated.env.set("VELMORA_DEVICE_MODEL", "iPhone10,3");
    isolated.env.set("VELMORA_SCREEN_SIZE", "1125x2436");
    isolated.env.set("VELMORA_SCREEN_SCALE", "3");
    RecordingFacade facade;
    platform::ScopedLogCapture capture;
    // Dpi and memory come from the table row of the overridden model, not from this machine.
    EXPECT_EQ(facade.getDpi(), 458);
    EXPECT_EQ(facade.getPhysicalMemory(), 3072);
    EXPECT_EQ(facade.getScreenHeight(), 2436);
    EXPECT_EQ(facade.getScreenScale(), 3);
    // The size reads as width x height, so 2436 pixels at 458 dpi make about 5.32 inches, above
    // the 3.375 limit: a tablet, although the model is a phone.
    EXPECT_EQ(facade.getDeviceTypeName(), "Tablet");
    EXPECT_EQ(facade.getInputTypeName(), "Touch");
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "[computeDpi] dpi : 458.000000"));
}

TEST_F(PlatformSpecificationsLinuxTest, DesktopMachineIsAnUnknownModel) {
    RecordingFacade facade;
    platform::ScopedLogCapture capture;
    // With no model override, dpi is the unknown model's 163, but memory is measured rather than
    // taken from the table, which would say 100000.
    EXPECT_EQ(facade.getDpi(), 163);
    // The machine's own memory, in megabytes.
    EXPECT_EQ(facade.getPhysicalMemory(),
              static_cast<int32_t>(static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE) /
                                   (1024 * 1024)));
    // The second argument is the height: 500 / 163 is about 3.07 inches, a phone, and 1200 / 163
    // below about 7.36, a tablet. The type follows each new screen instead of staying at the first
    // answer.
    facade.setScreen(1125, 500, 2);
    EXPECT_EQ(facade.getDeviceTypeName(), "Phone");
    facade.setScreen(2000, 1200, 1);
    EXPECT_EQ(facade.getDeviceTypeName(), "Tablet");
}

TEST_F(PlatformSpecificationsLinuxTest, DeviceTypeCanBeSetAndSwitched) {
    isolated.env.set("VELMORA_SCREEN_SIZE", "1125x2436");
    RecordingFacade facade;
    platform::ScopedLogCapture capture;
    // A type without a name gives empty strings for both names rather than a default.
    facade.setDeviceType(4);
    EXPECT_EQ(facade.getDeviceTypeName(), "");
    EXPECT_EQ(facade.getInputTypeName(), "");
    // Zero stands for "not determined": the next question computes the type from the screen, here
    // 2436 / 163, about 14.9 inches.
    facade.setDeviceType(0);
    EXPECT_EQ(facade.getDeviceTypeName(), "Tablet"); // computed again
    facade.setDeviceType(0);
    std::vector<int32_t> cycle;
    // Four steps from 0 show the wrap: after 3 comes 1, not 0, so switching does not fall back to
    // the computed type.
    for (int i = 0; i < 4; ++i) {
        facade.SwitchDeviceType();
        cycle.push_back(facade.getDeviceType());
    }
    EXPECT_EQ(cycle, (std::vector<int32_t>{1, 2, 3, 1}));
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "[SwitchDeviceType] type : 3"));
}

// ---- Crash reporter, analytics and pop-ups ----

// Counts what the crash reporter holds when the alert appears.
class CheckingUi : public platform::HeadlessUiServices {
public:
    explicit CheckingUi(PlatformSpecifications& facade) : facade_(facade) {}
    void showPopup(const std::string& title, const std::string& message) override {
        // Reads the file on disk at the moment of the alert, so a record written only afterwards
        // would be missing from the count. Each pop-up overwrites the previous count.
        recordsWhenShown = readJsonLines(facade_.getCrashReporter()->path()).size();
        // The base class still has to keep the request, since the test reads it from requests.
        HeadlessUiServices::showPopup(title, message);
    }
    size_t recordsWhenShown = 0;

private:
    PlatformSpecifications& facade_;
};

TEST_F(PlatformSpecificationsLinuxTest, ErrorPopupIsRecordedBeforeItIsShown) {
    RecordingFacade facade;
    // The facade gets a pointer to this local object, which itself refers back to the facade.
    // Passing nullptr at the end unregisters it while both are still alive.
    CheckingUi ui(facade);
    facade.setUiServices(&ui);
    platform::ScopedLogCapture capture;

    facade.showErrorPopup("Loader.cpp", 473, "Title", "Message");
    facade.showCriticalPopup("Saver.cpp", 9, "Disk", "full");

    const auto records = readJsonLines(facade.getCrashReporter()->path());
    ASSERT_EQ(records.size(), 2u);
    // The domain joins the kind of pop-up and the source file, and the code carries the line
    // number given by the caller.
    EXPECT_EQ(records[0].get<std::string>("domain"), "ERROR_POPUP: Loader.cpp");
    EXPECT_EQ(records[0].get<int>("code"), 473);
    // The dot in the key steps into the nested userInfo object; title and message are joined by a
    // space.
    EXPECT_EQ(records[0].get<std::string>("userInfo.message"), "Title Message");
    EXPECT_EQ(records[1].get<std::string>("domain"), "CRITICAL_POPUP: Saver.cpp");
    // This is the count at the second pop-up: its own record was already on disk along with the
    // first.
    EXPECT_EQ(ui.recordsWhenShown, 2u);
    ASSERT_EQ(ui.requests.size(), 2u);
    EXPECT_EQ(ui.requests[0].arguments, (std::vector<std::string>{"Title", "Message"}));

    facade.setUiServices(nullptr); // back to the headless services
    facade.showPopup("Headless", "run");
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "popup: Headless: run"));
}

TEST_F(PlatformSpecificationsLinuxTest, AnalyticsEventsKeepTextsNumbersAndDropOtherTypes) {
    RecordingFacade facade;
    // The value's type decides what is kept: text, int and float stay, while the double in weight
    // is dropped from both outputs.
    facade.analyticsLogEvent(
        "open", {{"count", std::string("3")}, {"size", 2}, {"ratio", 0.5f}, {"weight", 1.5}}, false);
    facade.analyticsLogEvent("view3D", true);

    // Each event is written twice, as a line of text in the crash reporter's file and as a
    // structured record in the analytics file. The text lists parameters by name, so ratio comes
    // before size although it was passed after it.
    const auto traces = readJsonLines(facade.getCrashReporter()->path());
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].get<std::string>("text"), "open count=\"3\" ratio=\"0.5\" size=\"2\"");
    EXPECT_EQ(traces[1].get<std::string>("text"), "view3D");

    const auto events = readJsonLines(facade.getAnalytics()->path());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].get<std::string>("event"), "open");
    EXPECT_EQ(events[0].get<std::string>("parameters.count"), "3");
    EXPECT_EQ(events[0].get<int>("parameters.size"), 2);
    EXPECT_FALSE(events[0].get_child_optional("parameters.weight"));
    EXPECT_TRUE(events[1].get<bool>("timed"));
    EXPECT_TRUE(events[1].get_child("parameters").empty());
}

TEST_F(PlatformSpecificationsLinuxTest, ReportsStayUnderTheDataFolder) {
    RecordingFacade facade;
    // These files all hang off XDG_DATA_HOME, so the fixture's value for it keeps the reports
    // written by these tests in the temporary folder.
    EXPECT_EQ(facade.getCrashReporter()->path(), root() + "/data/velmora/Reports/crash_reporter.jsonl");
    EXPECT_EQ(facade.getAnalytics()->path(), root() + "/data/velmora/Reports/analytics.jsonl");
    EXPECT_EQ(facade.getUserDefaults().path(), root() + "/data/velmora/user_defaults.bin");
}

TEST_F(PlatformSpecificationsLinuxTest, InstanceIsRegisteredForItsLifetime) {
    // Holds only if no facade from an earlier test is still alive, which is why the tests keep
    // theirs as locals.
    EXPECT_EQ(PlatformSpecifications::getInstance(), nullptr);
    {
        RecordingFacade facade;
        EXPECT_EQ(PlatformSpecifications::getInstance(), &facade);
    }
    // Destroying the facade clears the registration, so no pointer to the dead object is left
    // behind.
    EXPECT_EQ(PlatformSpecifications::getInstance(), nullptr);
}

} // namespace

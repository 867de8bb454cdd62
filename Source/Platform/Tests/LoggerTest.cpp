/*
 * Checks how a log message travels from Logger::log to its outputs, and how a dated lock file
 * makes a later start treat a day's log as that of a crash. Most tests register a recording
 * facade, so console lines can be read from memory and crash reports from a JSON-lines file. Where
 * no facade exists, stderr is captured instead, or a ScopedLogCapture collects the entries before
 * they reach an output. The lock tests build a real Logger over a temporary folder and compare the
 * files before, during and after its lifetime.
 */
#include "Platform/Logger.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

#include "JsonLines.h"
#include "Platform/CrashReporter.h"
#include "Platform/LogCapture.h"
#include "PlatformTestSupport.h"

namespace {

using platform::Logger;
using velmora_test::IsolatedEnvironment;
using velmora_test::readFile;
using velmora_test::readJsonLines;
using velmora_test::RecordingFacade;
using velmora_test::writeFile;

// Gives the local date in the form the lock file holds, such as 2020-01-02. Its ten characters and
// the terminator fit the 16-byte buffer.
std::string todayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

class LoggerWithFacade : public ::testing::Test {
protected:
    // Reads the whole file again on each call, so the result covers everything reported since the
    // fixture was built. A line that is not valid JSON has no "kind", and get() then throws and
    // fails the test.
    std::vector<boost::property_tree::ptree> crashRecords() {
        return readJsonLines(facade.getCrashReporter()->path());
    }

    // Declared before the facade, so it is set up first and torn down last, and the facade lives
    // wholly inside it.
    IsolatedEnvironment isolated;
    RecordingFacade facade;
};

TEST(Logger, ConsoleLineFormat) {
    struct Case {
        const char* name;
        int level;
        const char* file;
        const char* text;
        const char* line;
    };
    // A newline is added only when the text does not already end in one: "msg" and "msg\n" both
    // give a single line end. A dump drops the level, file and line number.
    const Case cases[] = {
        {"plain", platform::kLogInfo, "X.cpp", "msg", "INFO - X.cpp:12: msg\n"},
        {"keeps its own newline", platform::kLogError, "X.cpp", "msg\n", "ERROR - X.cpp:12: msg\n"},
        {"empty text", platform::kLogWarning, "X.cpp", "", "WARNING - X.cpp:12: \n"},
        {"dump is the text alone", platform::kLogDump, "X.cpp", "raw", "raw\n"},
        {"dump of nothing", platform::kLogDump, "X.cpp", "", "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Logger::consoleLine(c.level, c.file, 12, c.text), c.line) << c.name;
}

TEST(Logger, ShortFileName) {
    EXPECT_EQ(Logger::shortFileName("/work/main/Source/Platform/X.cpp"), "X.cpp");
    EXPECT_EQ(Logger::shortFileName("Source\\Platform\\X.cpp"), "Source/Platform/X.cpp");
    // Pins the order of the two steps: the path is cut after its last forward slash, and only then
    // do backslashes become slashes. Converting first would leave just "c.cpp".
    EXPECT_EQ(Logger::shortFileName("a/b\\c.cpp"), "b/c.cpp");
    EXPECT_EQ(Logger::shortFileName("folder/"), "");
}

TEST_F(LoggerWithFacade, WarningReachesConsoleOnceAndCrashReporterTwice) {
    Logger::log(platform::kLogWarning, "/some/where/X.cpp", 12, "%s", "msg");

    ASSERT_EQ(facade.consoleLines.size(), 1u);
    EXPECT_EQ(facade.consoleLines[0], "WARNING - X.cpp:12: msg\n");
    const auto records = crashRecords();
    // One warning gives two records: a "log" line holding the whole message, and an "error" that
    // splits it into domain, code and message.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].get<std::string>("kind"), "log");
    EXPECT_EQ(records[0].get<std::string>("text"), "WARNING:X.cpp:12: msg");
    EXPECT_EQ(records[1].get<std::string>("kind"), "error");
    EXPECT_EQ(records[1].get<std::string>("domain"), "WARNING: X.cpp");
    EXPECT_EQ(records[1].get<int>("code"), 12);
    // The dot is a property tree path: "message" inside the nested object "userInfo".
    EXPECT_EQ(records[1].get<std::string>("userInfo.message"), "msg");
}

TEST_F(LoggerWithFacade, EachLevelReachesItsOutputs) {
    struct Case {
        int level;
        bool console;
        bool crashReporter;
    };
    const Case cases[] = {
        {platform::kLogDebug, false, false}, {platform::kLogTrace, false, false},
        {platform::kLogInfo, true, false},   {platform::kLogDump, true, false},
        {platform::kLogWarning, true, true}, {platform::kLogAssert, true, true},
        {platform::kLogError, true, true},   {platform::kLogFatal, true, true},
    };
    for (const Case& c : cases) {
        // The console list is emptied for each level, but the crash file keeps growing, so its
        // records are counted as a difference.
        facade.consoleLines.clear();
        const size_t recordsBefore = crashRecords().size();
        Logger::log(c.level, "X.cpp", 7, "level %d", c.level);
        EXPECT_EQ(facade.consoleLines.size(), c.console ? 1u : 0u) << Logger::levelName(c.level);
        EXPECT_EQ(crashRecords().size() - recordsBefore, c.crashReporter ? 2u : 0u)
            << Logger::levelName(c.level);
    }
}

TEST_F(LoggerWithFacade, TextWithQuotesAndNewlinesStaysOneRecordEach) {
    // A raw newline in the file would split a record over two lines, and the count below would
    // exceed two. The space after \x01 ends the hex escape, which would otherwise swallow the "b"
    // of "bye".
    Logger::log(platform::kLogError, "X.cpp", 3, "%s", "say \"hi\"\n\tand\x01 bye\\");
    const auto records = crashRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].get<std::string>("text"), "ERROR:X.cpp:3: say \"hi\"\n\tand\x01 bye\\");
    EXPECT_EQ(records[1].get<std::string>("userInfo.message"), "say \"hi\"\n\tand\x01 bye\\");
}

// A facade whose console itself logs: the inner message must not come back through it.
class ReenteringFacade : public RecordingFacade {
public:
    void log(int level, const std::string& text) override {
        RecordingFacade::log(level, text);
        // Runs while the outer message is still being written. Were it sent to the facade again,
        // this override would call itself without end.
        VMR_LOG_ERROR("console trouble");
    }
};

TEST(Logger, MessageLoggedWhileWritingDoesNotLoop) {
    IsolatedEnvironment isolated;
    ReenteringFacade facade;
    ::testing::internal::CaptureStderr();
    VMR_LOG_INFO("outer");
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(facade.consoleLines.size(), 1u);
    EXPECT_NE(facade.consoleLines[0].find("outer"), std::string::npos);
    // The inner message lands on stderr instead. The match stops before the line number, so moving
    // code in this file does not break it.
    EXPECT_NE(err.find("ERROR - LoggerTest.cpp:"), std::string::npos);
    EXPECT_NE(err.find(": console trouble\n"), std::string::npos);
}

TEST(Logger, WithoutFacadeWritesConsoleLinesToStderr) {
    // The stderr route is taken only with no facade registered, so one left over from another test
    // must stop this one here.
    ASSERT_EQ(platform::PlatformSpecifications::getInstance(), nullptr);
    ::testing::internal::CaptureStderr();
    Logger::log(platform::kLogWarning, "X.cpp", 12, "msg");
    Logger::log(platform::kLogDebug, "X.cpp", 13, "hidden");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "WARNING - X.cpp:12: msg\n");
}

TEST_F(LoggerWithFacade, CaptureSeesEveryLevelInPlaceOfTheOutputs) {
    {
        platform::ScopedLogCapture capture;
        Logger::log(platform::kLogDebug, "a/X.cpp", 1, "d");
        Logger::log(platform::kLogFatal, "a/X.cpp", 2, "f");
        ASSERT_EQ(capture.entries.size(), 2u);
        EXPECT_EQ(capture.entries[1].file, "X.cpp");
        EXPECT_TRUE(capture.contains(platform::kLogDebug, "d"));
    }
    // Checked once the capture has ended, to show that the messages were diverted and not merely
    // delayed.
    EXPECT_TRUE(facade.consoleLines.empty());
    EXPECT_TRUE(crashRecords().empty());
}

TEST(Logger, NullFormatWritesNothing) {
    platform::ScopedLogCapture capture;
    Logger::log(platform::kLogError, "X.cpp", 1, nullptr);
    EXPECT_TRUE(capture.entries.empty());
}

// ---- The logger object and the crash lock ----

class LoggerCrashLock : public LoggerWithFacade {
protected:
    // The part after the underscore is the name given to the Logger constructor, so the tests
    // below must pass "Tervane" to match.
    std::string folder() { return facade.getTempPath() + "/Velmora3D_Tervane"; }
    std::string lock() { return folder() + "/.crash_lock"; }
};

TEST_F(LoggerCrashLock, LockLivesAsLongAsTheLogger) {
    EXPECT_EQ(Logger::getInstance(), nullptr);
    {
        Logger logger("Tervane");
        EXPECT_EQ(Logger::getInstance(), &logger);
        EXPECT_EQ(logger.getThreshold(), platform::kLogInfo);
        EXPECT_EQ(logger.crashLockPath(), lock());
        EXPECT_EQ(readFile(lock()), todayText());
        // Resigning and becoming active again, as the application does.
        logger.removeCrashLock();
        EXPECT_FALSE(std::filesystem::exists(lock()));
        logger.createCrashLock();
        EXPECT_EQ(readFile(lock()), todayText());
    }
    EXPECT_EQ(Logger::getInstance(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(lock()));
    ASSERT_GE(facade.consoleLines.size(), 2u);
    EXPECT_NE(facade.consoleLines.front().find(": LOGGER created"), std::string::npos);
    // The release message still reaches the facade, so the logger must go before the facade does.
    EXPECT_NE(facade.consoleLines.back().find(": LOGGER released"), std::string::npos);
}

TEST_F(LoggerCrashLock, StaleLockMarksThatDaysLogAsCrashed) {
    writeFile(lock(), "2020-01-02");
    writeFile(folder() + "/logs/2020-01-02.txt", "last words");
    writeFile(folder() + "/logs/2020-01-03.txt", "another day");

    Logger logger("Tervane");

    // The lock's content picks the log: 2020-01-02 turns that day's .txt into .crash with its text
    // intact, and the log of 2020-01-03 stays.
    EXPECT_EQ(readFile(folder() + "/logs/2020-01-02.crash"), "last words");
    EXPECT_FALSE(std::filesystem::exists(folder() + "/logs/2020-01-02.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder() + "/logs/2020-01-03.txt"));
    EXPECT_EQ(readFile(lock()), todayText());
}

TEST_F(LoggerCrashLock, ItsOwnLockIsNoCrashWhenActiveAgainWithoutResigning) {
    Logger logger("Tervane");
    const std::string todaysLog = folder() + "/logs/" + todayText() + ".txt";
    writeFile(todaysLog, "this run");
    // Suspended straight from the active state, then active again: the lock is still ours.
    logger.createCrashLock();
    // The lock and this log both carry today's date, so taking the lock for a stale one would have
    // renamed the log.
    EXPECT_EQ(readFile(todaysLog), "this run");
    EXPECT_FALSE(std::filesystem::exists(folder() + "/logs/" + todayText() + ".crash"));
    EXPECT_EQ(readFile(lock()), todayText());
}

TEST_F(LoggerCrashLock, LockThatNamesNoUsableDayMovesNothing) {
    struct Case {
        const char* name;
        std::string content;
        std::string bystander; // a .txt that must stay where it is
    };
    // Each bystander sits where a careless path would lead: empty content gives "logs/.txt", and
    // "../escape" climbs from logs to "escape.txt" in the folder above.
    const Case cases[] = {
        {"a day without a log", "2020-01-02", "logs/2020-01-03.txt"},
        {"empty", "", "logs/.txt"},
        {"not a date", "../escape", "escape.txt"},
    };
    for (const Case& c : cases) {
        writeFile(lock(), c.content);
        writeFile(folder() + "/" + c.bystander, "keep");
        {
            Logger logger("Tervane");
            EXPECT_EQ(readFile(lock()), todayText()) << c.name;
        }
        // Needed beside the extension search: a file named just ".crash" has an empty extension
        // for std::filesystem, so the search would not list it.
        EXPECT_EQ(readFile(folder() + "/" + c.bystander), "keep") << c.name;
        std::vector<std::string> crashed;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder()))
            if (entry.path().extension() == ".crash") crashed.push_back(entry.path().string());
        EXPECT_TRUE(crashed.empty()) << c.name;
    }
}

TEST_F(LoggerCrashLock, LockFolderIsPrivate) {
    Logger logger("Tervane");
    const auto perms = std::filesystem::status(facade.getTempPath()).permissions();
    // The mask keeps the nine permission bits, which must equal 0700: full access for the owner,
    // none for group or others.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST(Logger, WithoutFacadeThereIsNoLockAndLoggingStillWorks) {
    ASSERT_EQ(platform::PlatformSpecifications::getInstance(), nullptr);
    // Starts before the logger is built, so that the creation message is caught.
    platform::ScopedLogCapture capture;
    Logger logger("Tervane");
    EXPECT_EQ(logger.crashLockPath(), "");
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "LOGGER created"));
}

} // namespace

// Cloud saves and file copies log their failures from worker threads: every message
// arrives whole, none lost, while the main thread logs too.
TEST(Logger, MessagesFromSeveralThreadsArriveWholeAndOnce) {
    platform::ScopedLogCapture capture;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) VMR_LOG_ERROR("thread %d message %d", t, i);
        });
    }
    // Joining first means no thread is still adding entries when they are read below.
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(capture.entries.size(), static_cast<size_t>(kThreads * kPerThread));
    std::set<std::string> seen;
    for (const auto& entry : capture.entries) seen.insert(entry.text);
    // The count above, 8 * 500 = 4000, rules out lost messages. Each text is unique by thread and
    // index, so 4000 distinct ones rule out repeats.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(seen.count("thread 7 message 499"), 1u);
}

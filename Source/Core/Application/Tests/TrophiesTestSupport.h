#pragma once
// The world of the trophies tests: a scratch backup folder and resource folder served by
// a Linux facade that records its error pop-ups, a definitions table written from short
// descriptions, the progress file read and written directly, and a counter of the
// whole-file writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Trophies.h"
#include "Core/core.pb.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace trophies_test {

// Backup and resource folders of the test's choosing; error pop-ups as "title / message".
class TrophiesFacade : public velmora_test::RecordingFacade {
public:
    TrophiesFacade(const std::string& backup, const std::string& resources) {
        backupPath_ = backup;
        resourcePath_ = resources;
    }
    void showErrorPopup(const std::string&, int32_t, const std::string& title,
                        const std::string& message) override {
        popups.push_back(title + " / " + message);
    }
    std::vector<std::string> popups;

protected:
    void computeBackupPath() override {}
};

// One definitions row: the title in language i is "<id> title <i>", the description
// "<id> description <i>".
struct Definition {
    std::string id;
    int reward = 0;
    int order = 0;
    int unlock = 1;
};

inline std::string definitionRow(const Definition& d) {
    std::string row = d.id + ";" + std::to_string(d.reward) + ";" + std::to_string(d.order) + ";;;" +
                      std::to_string(d.unlock);
    for (int i = 0; i < 16; ++i) row += ";" + d.id + " title " + std::to_string(i);
    for (int i = 0; i < 16; ++i) row += ";" + d.id + " description " + std::to_string(i);
    return row;
}

// Counts the whole-file writes made while it lives.
class WriteCounter {
public:
    WriteCounter() {
        sCount = 0;
        platform::AtomicFileWriter::setBeforeRenameHook([](const char*) { ++sCount; });
    }
    ~WriteCounter() { platform::AtomicFileWriter::setBeforeRenameHook(nullptr); }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;
    int count() const { return sCount; }

private:
    static inline int sCount = 0;
};

// The identifiers of a stored message, in stored order.
inline std::vector<std::string> storedTrophyIds(const proto::core::Trophies& message) {
    std::vector<std::string> ids;
    for (const proto::core::Trophy& trophy : message.trophies()) ids.push_back(trophy.id());
    return ids;
}

class TrophiesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        facade = std::make_unique<TrophiesFacade>(backupFolder(), folder.path() + "/resources");
    }
    void TearDown() override {
        trophies.reset();
        facade.reset();
    }

    std::string backupFolder() const { return folder.path() + "/backup"; }
    std::string progressPath() const { return backupFolder() + "/trophies.proto"; }
    std::string tablePath() const { return folder.path() + "/resources/Database/trophies.csv"; }

    // The table's lines as they are.
    void writeTableLines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        velmora_test::writeFile(tablePath(), text);
    }
    // A header row, then one row per definition.
    void writeTable(const std::vector<Definition>& definitions) {
        std::vector<std::string> lines{"id;reward;order;;;unlock"};
        for (const Definition& d : definitions) lines.push_back(definitionRow(d));
        writeTableLines(lines);
    }

    // A trophies object without network, the application counted as started unless said.
    core::Trophies& make(bool started = true) {
        trophies = std::make_unique<core::Trophies>(nullptr);
        trophies->setStartedCheck([started] { return started; });
        return *trophies;
    }
    // make(), then the table of `definitions` loaded in `language` with counting on.
    core::Trophies& loaded(const std::vector<Definition>& definitions, const std::string& language = "en") {
        writeTable(definitions);
        make();
        trophies->load(language);
        enable();
        return *trophies;
    }
    void enable() { trophies->sync("https://community.invalid/", 7, "token"); }

    static proto::core::Trophy storedTrophy(const std::string& id, int count, int rewarded, bool unlocked,
                                            int serverRewarded = 0, bool serverUnlocked = false) {
        proto::core::Trophy trophy;
        trophy.set_id(id);
        trophy.set_count(count);
        trophy.set_rewarded_points(rewarded);
        trophy.set_server_rewarded_points(serverRewarded);
        trophy.set_unlocked(unlocked ? 1 : 0);
        trophy.set_server_unlocked(serverUnlocked ? 1 : 0);
        return trophy;
    }
    void writeProgress(const std::vector<proto::core::Trophy>& stored, int points) {
        proto::core::Trophies message;
        for (const proto::core::Trophy& trophy : stored) *message.add_trophies() = trophy;
        message.set_points(points);
        velmora_test::writeFile(progressPath(), message.SerializeAsString());
    }
    // The progress file's message; empty when it does not parse.
    proto::core::Trophies storedProgress() const {
        proto::core::Trophies message;
        if (!message.ParseFromString(velmora_test::readFile(progressPath()))) message.Clear();
        return message;
    }

    std::int32_t count(const std::string& id) const { return trophies->getTrophyCount(id); }
    bool unlocked(const std::string& id) const {
        const core::TrophyRecord* record = trophies->findTrophy(id);
        return record != nullptr && record->unlocked;
    }

    velmora_test::IsolatedEnvironment isolated;
    velmora_test::TempFolder folder;
    std::unique_ptr<TrophiesFacade> facade;
    std::unique_ptr<core::Trophies> trophies;
};

// The fixture of the trophies tests, shared by their files.
class Trophies : public TrophiesWorld {};

} // namespace trophies_test

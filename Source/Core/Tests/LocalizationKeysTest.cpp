// The shipped table "localization.csv" against the code: every key that a source file
// looks up with a literal (localize("KEY")) has a row, and every row has an English
// and a French text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Utilities/CSV.h"

namespace {

namespace fs = std::filesystem;

// The literal keys of the look-up calls in a source text. The expression is tried only
// where the text holds "localize", each time from there: tried at every character of
// every source file, it took seconds.
std::set<std::string> keysLookedUpIn(const std::string& text) {
    static const std::regex kCall(R"re(\blocalize\s*\(\s*"([^"\\]*)")re");
    std::set<std::string> keys;
    for (std::size_t at = text.find("localize"); at != std::string::npos;
         at = text.find("localize", at + 1)) {
        std::smatch call;
        const auto flags =
            std::regex_constants::match_continuous |
            (at > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default);
        if (!std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), call, kCall,
                               flags))
            continue;
        keys.insert(call[1]);
        // The next call starts after this one, as a search through the whole text finds it.
        at = static_cast<std::size_t>(call[0].second - text.begin()) - 1;
    }
    return keys;
}

// Key → the files that look it up, over every source file below Source/ except tests.
std::map<std::string, std::set<std::string>> keysLookedUpInSources() {
    std::map<std::string, std::set<std::string>> keys;
    const fs::path root = fs::path(VELMORA_SOURCE_DIR) / "Source";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl") continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (relative.find("Tests/") != std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        for (const std::string& key : keysLookedUpIn(text.str())) keys[key].insert(relative);
    }
    return keys;
}

TEST(LocalizationKeys, FindsTheLiteralKeysOfLookUpCalls) {
    const std::string source = R"(
        title = localize("TEXT_ERROR");
        text = core::Localization::getInstance()->localize( "LOADING_TEXT" );
        other = localize(name);
        size = localizeDimensions(true, 2.0f);
        relocalize("NOT_A_LOOK_UP");
    )";
    EXPECT_EQ(keysLookedUpIn(source), (std::set<std::string>{"TEXT_ERROR", "LOADING_TEXT"}));
}

TEST(LocalizationKeys, ShippedTableHasEveryKeyInEnglishAndFrench) {
    utilities::CSVTable rows;
    ASSERT_TRUE(utilities::readCSV(std::string(VELMORA_DATA_DIR) + "/localization.csv", rows));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (utilities::CSVRow{"key", "en", "fr"}));

    std::set<std::string> tableKeys;
    for (size_t i = 1; i < rows.size(); ++i) {
        const utilities::CSVRow& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row[0]);
        ASSERT_EQ(row.size(), 3u);
        EXPECT_FALSE(row[0].empty());
        EXPECT_FALSE(row[1].empty()) << "no English text";
        EXPECT_FALSE(row[2].empty()) << "no French text";
        EXPECT_TRUE(tableKeys.insert(row[0]).second) << "key listed twice";
    }

    for (const auto& [key, files] : keysLookedUpInSources()) {
        std::string where;
        for (const std::string& file : files) where += " " + file;
        EXPECT_TRUE(tableKeys.count(key)) << key << " is looked up in" << where << " but has no row";
    }
}

} // namespace

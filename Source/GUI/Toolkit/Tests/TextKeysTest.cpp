// The shipped texts table against the screens: every TextKey a screen or the toolkit
// declares has a row, or, for a key that is counted, its ONE and OTHER rows; otherwise
// the user would read the key itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "GUI/Toolkit/Texts.h"
#include "Utilities/CSV.h"

namespace {

namespace fs = std::filesystem;

// The keys of the TextKey constants declared in a source text.
std::set<std::string> declaredKeys(const std::string& text) {
    static const std::regex kDeclaration(R"re(\bTextKey\s+\w+\s*[{(]\s*"([^"\\]*)"\s*[})])re");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kDeclaration); it != std::sregex_iterator();
         ++it)
        keys.insert((*it)[1]);
    return keys;
}

} // namespace

TEST(TextKeys, FindsTheDeclaredKeys) {
    const std::string source = R"(
        static constexpr TextKey kDoneText{"TOOLKIT_DONE"};
        static constexpr toolkit::TextKey kTitle { "PROJECTS_TITLE" };
        constexpr TextKey kCount("PROJECTS_COUNT");
        Texts::get(QStringLiteral("NOT_DECLARED"));
    )";
    EXPECT_EQ(declaredKeys(source),
              (std::set<std::string>{"TOOLKIT_DONE", "PROJECTS_TITLE", "PROJECTS_COUNT"}));
}

TEST(TextKeys, EveryDeclaredKeyHasItsRowsInTheShippedTable) {
    utilities::CSVTable rows;
    ASSERT_TRUE(utilities::readCSV(std::string(VELMORA_DATA_DIR) + "/localization.csv", rows));
    std::set<std::string> table;
    for (size_t i = 1; i < rows.size(); ++i) table.insert(rows[i][0]);

    size_t declared = 0;
    const fs::path root = fs::path(VELMORA_SOURCE_DIR) / "Source/GUI";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (relative.find("Tests/") != std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        for (const std::string& key : declaredKeys(text.str())) {
            ++declared;
            const bool counted = table.count(key + toolkit::Texts::kOneSuffix) &&
                                 table.count(key + toolkit::Texts::kOtherSuffix);
            EXPECT_TRUE(table.count(key) || counted) << key << " (" << relative << ") has no row";
        }
    }
    EXPECT_GT(declared, 0u);
}

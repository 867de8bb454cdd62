// The shipped texts table against the step tables: every text key a step names has an
// English and a French text, and the play-icon placeholder stands in both languages or in
// neither (a card draws the icon where it stands; missing in one language, that language
// loses the icon; left over, it shows as raw characters).
#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "Utilities/CSV.h"

namespace {

using tutorial::TutorialContent;
using tutorial::TutorialContentTable;

constexpr const char* kPlayIcon = "%1$@";

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// What is wrong with `keys` in a texts table (a header row naming "key", "en", "fr"), one
// line per fault; empty when every key is sound.
std::vector<std::string> problemsOf(const utilities::CSVTable& rows, const std::vector<std::string>& keys) {
    if (rows.empty()) return {"the table is empty"};
    std::map<std::string, size_t> column;
    for (size_t i = 0; i < rows[0].size(); ++i) column[rows[0][i]] = i;
    if (!column.count("key") || !column.count("en") || !column.count("fr"))
        return {"no key, en or fr column"};
    std::map<std::string, const utilities::CSVRow*> byKey;
    for (size_t i = 1; i < rows.size(); ++i) byKey[rows[i][column["key"]]] = &rows[i];

    auto field = [&](const utilities::CSVRow& row, const char* language) {
        const size_t at = column[language];
        return at < row.size() ? row[at] : std::string();
    };
    std::vector<std::string> problems;
    for (const std::string& key : keys) {
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            problems.push_back(key + ": no row");
            continue;
        }
        const std::string en = field(*it->second, "en");
        const std::string fr = field(*it->second, "fr");
        if (en.empty()) problems.push_back(key + ": no English text");
        if (fr.empty()) problems.push_back(key + ": no French text");
        if (occurrences(en, kPlayIcon) != occurrences(fr, kPlayIcon))
            problems.push_back(key + ": the play icon differs between English and French");
    }
    return problems;
}

// Every text key the two step tables name, each once (images are files, not texts).
std::vector<std::string> stepTextKeys() {
    QSet<QString> keys;
    for (const TutorialContentTable* table :
         {&tutorial::scene3dTutorialContents(), &tutorial::projectsMenuTutorialContents()}) {
        for (const QString& step : table->keys()) {
            const TutorialContent content = *table->find(step);
            for (const QString& text : {content.title, content.content, content.action})
                if (!text.isEmpty()) keys.insert(text);
        }
    }
    std::vector<std::string> list;
    for (const QString& key : keys) list.push_back(key.toStdString());
    std::sort(list.begin(), list.end());
    return list;
}

TEST(TutorialTexts, TheCheckNamesEachKindOfFault) {
    utilities::CSVTable rows;
    utilities::parseCSV("key;en;fr\n"
                        "SOUND;Tap %1$@ to watch.;Touchez %1$@ pour regarder.\n"
                        "PLAIN;Well done!;Bravo !\n"
                        "NO_FRENCH;Hello;\n"
                        "NO_ENGLISH;;Bonjour\n"
                        "ICON_IN_ENGLISH_ONLY;Tap %1$@.;Touchez l'icône.\n"
                        "ICON_TWICE_IN_FRENCH;Tap %1$@.;Touchez %1$@ ou %1$@.\n"
                        "SHORT_ROW;Hello\n",
                        rows);
    const std::vector<std::string> keys = {
        "SOUND",     "PLAIN",  "NO_FRENCH", "NO_ENGLISH", "ICON_IN_ENGLISH_ONLY", "ICON_TWICE_IN_FRENCH",
        "SHORT_ROW", "MISSING"};
    const std::vector<std::string> expected = {
        "NO_FRENCH: no French text",
        "NO_ENGLISH: no English text",
        "ICON_IN_ENGLISH_ONLY: the play icon differs between English and French",
        "ICON_TWICE_IN_FRENCH: the play icon differs between English and French",
        "SHORT_ROW: no French text",
        "MISSING: no row",
    };
    EXPECT_EQ(problemsOf(rows, keys), expected);
}

TEST(TutorialTexts, EveryStepTextHasItsEnglishAndFrenchInTheShippedTable) {
    utilities::CSVTable rows;
    ASSERT_TRUE(utilities::readCSV(std::string(VELMORA_DATA_DIR) + "/localization.csv", rows));
    const std::vector<std::string> keys = stepTextKeys();
    ASSERT_EQ(keys.size(), 82u + 8u); // the editor's 82, the projects menu's 8
    const std::vector<std::string> problems = problemsOf(rows, keys);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

} // namespace

// The shipped texts table against the help tables: every key the tables localise has an
// English and a French text, and in neither language do two titles of one table read
// alike (the table would keep only the first of the two topics).
#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <map>
#include <string>

#include "GUI/Onboarding/HelpContentTables.h"
#include "Utilities/CSV.h"

namespace {

using namespace onboarding;

// The shipped table as key → (English, French).
struct ShippedTexts {
    std::map<QString, std::pair<QString, QString>> rows;
    bool read = false;
};

ShippedTexts readShippedTexts() {
    ShippedTexts texts;
    utilities::CSVTable table;
    texts.read = utilities::readCSV(std::string(VELMORA_DATA_DIR) + "/localization.csv", table);
    for (size_t i = 1; i < table.size(); ++i) {
        const utilities::CSVRow& row = table[i];
        const auto field = [&](size_t at) {
            return at < row.size() ? QString::fromStdString(row[at]) : QString();
        };
        texts.rows.emplace(field(0), std::make_pair(field(1), field(2)));
    }
    return texts;
}

// Builds every help table with `localise`.
void buildAllHelpTables(const Localise& localise) {
    makeHelpTitles(localise);
    makeHelpTipImages(localise);
    makeHelpPageImages(localise);
    makeHelpPageSubtitles(localise);
    makeHelpPageDescriptions(localise);
    makeProjectsHelpList(localise);
    makeInterfaceHelpList(localise);
    makeHelpVideoIds(localise);
    makeVideoTitles(localise);
    makeVideoImages(localise);
    makeVideoIds(localise);
}

// Every key the help tables localise, each once.
QSet<QString> keysTheTablesLocalise() {
    QSet<QString> keys;
    buildAllHelpTables([&](const QString& key) {
        keys.insert(key);
        return key;
    });
    return keys;
}

TEST(HelpTexts, EveryKeyTheTablesNameHasItsEnglishAndFrenchInTheShippedTable) {
    const ShippedTexts shipped = readShippedTexts();
    ASSERT_TRUE(shipped.read);
    const QSet<QString> keys = keysTheTablesLocalise();
    // 14 topic titles, 41 other subtitle and description keys, 10 projects and 23
    // interface list entries, 17 tutorial titles.
    EXPECT_EQ(keys.size(), 105);
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const auto it = shipped.rows.find(key);
        ASSERT_TRUE(it != shipped.rows.end()) << "no row";
        EXPECT_FALSE(it->second.first.trimmed().isEmpty()) << "no English text";
        EXPECT_FALSE(it->second.second.trimmed().isEmpty()) << "no French text";
    }
}

TEST(HelpTexts, NoTwoTitlesOfATableReadAlikeInEnglishOrFrench) {
    const ShippedTexts shipped = readShippedTexts();
    ASSERT_TRUE(shipped.read);
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french ? "fr" : "en");
        const Localise localise = [&](const QString& key) {
            const auto it = shipped.rows.find(key);
            if (it == shipped.rows.end()) return key;
            return french ? it->second.second : it->second.first;
        };
        EXPECT_EQ(makeHelpTipImages(localise).size(), 13);
        EXPECT_EQ(makeHelpVideoIds(localise).size(), 14);
        EXPECT_EQ(makeVideoIds(localise).size(), 19);
    }
}

} // namespace

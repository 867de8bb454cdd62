// The screens' text entry: a key's text or the key itself, and the count forms of a key.
#include <gtest/gtest.h>

#include <QHash>

#include "GUI/Toolkit/Texts.h"

using toolkit::TextKey;
using toolkit::Texts;

namespace {

// Points the texts at a small table for one test, and clears them after it.
class TableTexts {
public:
    explicit TableTexts(QHash<QString, QString> table) {
        Texts::setTranslator([table](const QString& key) { return table.value(key); });
    }
    ~TableTexts() { Texts::setTranslator({}); }
};

constexpr TextKey kTitle{"SAMPLE_TITLE"};
constexpr TextKey kUntranslated{"SAMPLE_UNTRANSLATED"};
constexpr TextKey kProjects{"SAMPLE_PROJECTS"};
constexpr TextKey kWalls{"SAMPLE_WALLS"};
constexpr TextKey kMissing{"SAMPLE_MISSING"};

} // namespace

TEST(Texts, AKeyGivesItsTextAndOtherwiseItself) {
    EXPECT_EQ(Texts::get(kTitle), "SAMPLE_TITLE"); // no translator yet
    TableTexts texts({{"SAMPLE_TITLE", "Projects"}, {"SAMPLE_UNTRANSLATED", ""}});
    EXPECT_EQ(Texts::get(kTitle), "Projects");
    EXPECT_EQ(Texts::get(QStringLiteral("SAMPLE_TITLE")), "Projects");
    EXPECT_EQ(Texts::get(kUntranslated), "SAMPLE_UNTRANSLATED");
    EXPECT_EQ(Texts::get(kMissing), "SAMPLE_MISSING");
}

TEST(Texts, ACountPicksItsFormAndTakesItsPlace) {
    TableTexts texts({{"SAMPLE_PROJECTS_ZERO", "No projects"},
                      {"SAMPLE_PROJECTS_ONE", "%1 project"},
                      {"SAMPLE_PROJECTS_OTHER", "%1 projects"},
                      {"SAMPLE_WALLS_ONE", "%1 wall on %2"},
                      {"SAMPLE_WALLS_OTHER", "%1 walls on %2"}});
    struct Case {
        TextKey key;
        qint64 count;
        const char* text;
    };
    const Case cases[] = {
        {kProjects, 0, "No projects"},
        {kProjects, 1, "1 project"},
        {kProjects, 2, "2 projects"},
        {kProjects, -1, "-1 projects"},
        {kProjects, 1000000, "1000000 projects"},
        // Without a zero form, zero is counted as many; a later value follows with arg().
        {kWalls, 0, "0 walls on Ground floor"},
        {kWalls, 1, "1 wall on Ground floor"},
        {kWalls, 3, "3 walls on Ground floor"},
        {kMissing, 1, "SAMPLE_MISSING_ONE"},
        {kMissing, 0, "SAMPLE_MISSING_OTHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key.name()) + " " + std::to_string(c.count));
        QString text = Texts::plural(c.key, c.count);
        if (text.contains(QLatin1String("%2"))) text = text.arg(QStringLiteral("Ground floor"));
        EXPECT_EQ(text, c.text);
    }
}

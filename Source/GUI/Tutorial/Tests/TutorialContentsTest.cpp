// The two step tables: their sizes and keys, what a lookup outside them gives, and the
// rows the tutorial's screens lean on, field by field.
#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <map>

#include "GUI/Tutorial/Flags/TutorialContents.h"

namespace tutorial {

// Rows in failure messages as their four fields.
void PrintTo(const TutorialContent& c, std::ostream* out) {
    *out << "{\"" << c.title.toStdString() << "\", \"" << c.content.toStdString() << "\", \""
         << c.action.toStdString() << "\", \"" << c.image.toStdString() << "\"}";
}

} // namespace tutorial

namespace {

using tutorial::projectsMenuTutorialContents;
using tutorial::scene3dTutorialContents;
using tutorial::TutorialContent;
using tutorial::TutorialContentTable;

// The three counts catch different faults in a table: size() is its own claim, keys.size() is what
// the walk gives, and the set drops repeats. With 58 rows and one key listed twice, the first two
// can still agree while the set holds 57.
TEST(TutorialContents, EachTableWalksItsKeysOnceAndFindsEveryOne) {
    struct Case {
        const char* name;
        const TutorialContentTable& table;
        int size;
        // Each table has its own prefix, and no string can begin with both. When the prefix check
        // passes for the two tables, they share no key, which matters because both sets of flags
        // live in the same user defaults.
        const char* prefix;
    };
    const Case cases[] = {
        {"scene3d", scene3dTutorialContents(), 58, "scene3d_"},
        {"projects menu", projectsMenuTutorialContents(), 4, "projects_menu_"},
    };
    for (const Case& c : cases) {
        // Names the table in a failure message, since the checks below are the same lines for
        // both.
        SCOPED_TRACE(c.name);
        const QStringList keys = c.table.keys();
        EXPECT_EQ(c.table.size(), c.size);
        EXPECT_EQ(keys.size(), c.size);
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), c.size) << "a key walked twice";
        for (const QString& key : keys) {
            EXPECT_TRUE(key.startsWith(QLatin1String(c.prefix))) << key.toStdString();
            EXPECT_TRUE(c.table.find(key).has_value()) << key.toStdString();
        }
    }
}

// A miss has to be an empty optional, not a default row: a row of four empty fields is a
// legitimate result, as scene3d_open_sofa shows further down.
TEST(TutorialContents, AKeyOutsideATableFindsNothing) {
    const TutorialContentTable& scene3d = scene3dTutorialContents();
    // A default QString is null as well as empty, so this covers a caller that has no key at all.
    EXPECT_FALSE(scene3d.find(QString()).has_value());
    // The two loops run the lookup both ways: the menu's keys in the editor table, then the
    // editor's keys in the menu table. A find() that searched both tables would fail here while
    // passing the walk above.
    for (const QString& key : projectsMenuTutorialContents().keys())
        EXPECT_FALSE(scene3d.find(key).has_value()) << key.toStdString();
    for (const QString& key : scene3d.keys())
        EXPECT_FALSE(projectsMenuTutorialContents().find(key).has_value()) << key.toStdString();
    // Near misses of a real key: lookups are exact.
    for (const char* key : {"Scene3d_welcome", "scene3d_welcome ", "scene3d_welcom", "scene3d_"})
        EXPECT_FALSE(scene3d.find(QString::fromLatin1(key)).has_value()) << key;
    // The control for the near misses: the exact spelling is found, so those lookups failed
    // because of the changed case, the trailing space or the cut end, and not because the table
    // finds nothing.
    EXPECT_TRUE(scene3d.find(QStringLiteral("scene3d_welcome")).has_value());
}

// The expected values are keys into the texts, not the words on screen, so the test does not
// depend on a language. The fields come in the order PrintTo writes them: title, content, action,
// image.
TEST(TutorialContents, RowsHoldTheirKeysFieldByField) {
    // A sample of ten of the 58 editor rows. Two different step keys may hold equal rows, as the
    // two roof steps do, so a row cannot be traced back to a single key.
    const std::pair<const char*, TutorialContent> rows[] = {
        {"scene3d_welcome",
         {"TUTORIAL_SCENE3D_WELCOME_LABEL_TITLE", "TUTORIAL_SCENE3D_WELCOME_DESCRIPTION", "", ""}},
        // The roof step opened from the catalogue repeats the architecture menu's texts.
        {"scene3d_open_architecture_roof",
         {"TUTORIAL_SCENE3D_OPEN_ARCHITECTURE_ROOF_TITLE",
          "TUTORIAL_SCENE3D_OPEN_ARCHITECTURE_ROOF_DESCRIPTION", "TUTORIAL_SCENE3D_SHOW_VIDEO_ACTION", ""}},
        {"scene3d_open_roof",
         {"TUTORIAL_SCENE3D_OPEN_ARCHITECTURE_ROOF_TITLE",
          "TUTORIAL_SCENE3D_OPEN_ARCHITECTURE_ROOF_DESCRIPTION", "TUTORIAL_SCENE3D_SHOW_VIDEO_ACTION", ""}},
        {"scene3d_drop_roof_window",
         {"TUTORIAL_SCENE3D_ROOF_WINDOW_TITLE", "TUTORIAL_SCENE3D_ROOF_WINDOW_DESCRIPTION", "", ""}},
        {"scene3d_end",
         {"TUTORIAL_SCENE3D_END_TITLE", "TUTORIAL_SCENE3D_END_DESCRIPTION", "TUTORIAL_SCENE3D_END_ACTION",
          ""}},
        // The bot-only step: present, with nothing to show but the bot.
        {"scene3d_open_sofa", {"", "", "", ""}},
        // The irregular keys, kept as the texts table names them.
        {"scene3d_draw_room_invalid_error",
         {"TUTORIAL_SCENE3D_DRAW_ROOM_INVALID_ERROR_TITLE", "TUTORIAL_SCENE3D_DRAW_ROOM_INVALID_DESCRIPTION",
          "", ""}},
        {"scene3d_edit_room_dimensions_too_big_error",
         {"TUTORIAL_SCENE3D_EDIT_ROOM_TOO_BIG_ERROR_TITLE",
          "TUTORIAL_SCENE3D_EDIT_ROOM_TOO_BIG_ERROR_DESCRIPTION", "", ""}},
        {"scene3d_create_loft_error",
         {"TUTORIAL_SCENE3D_ERROR_LOFT_TITLE", "TUTORIAL_SCENE3D_ERROR_LOFT_DESCRIPTION", "", ""}},
        {"scene3d_loft_bravo", {"TUTORIAL_SCENE3D_GOOD_TITLE", "", "", ""}},
    };
    for (const auto& [key, expected] : rows) {
        // The key is the only thing that tells one iteration from another in a failure.
        SCOPED_TRACE(key);
        const std::optional<TutorialContent> found = scene3dTutorialContents().find(QString::fromLatin1(key));
        // Dereferencing an empty optional is undefined, so a missing row must end the test here,
        // before the comparison reads it.
        ASSERT_TRUE(found.has_value());
        // Compares the whole row at once; on a mismatch PrintTo shows the four fields of both
        // sides.
        EXPECT_EQ(*found, expected);
    }

    // Unlike the editor sample, this is the complete menu table, four rows out of four. A hint
    // added to the table needs a row here as well as a new size in the first test.
    const std::pair<const char*, TutorialContent> hints[] = {
        {"projects_menu_welcome",
         {"HOME_BAR_HOME_BUTTON_TITLE", "TUTORIAL_PROJECTS_MENU_WELCOME_DESCRIPTION", "", ""}},
        {"projects_menu_new_projects",
         {"PROJECTS_MENU_NEW_PROJECT_LABEL", "TUTORIAL_PROJECTS_NEW_PROJECT_DESCRIPTION", "", ""}},
        {"projects_menu_to_profile",
         {"TUTORIAL_TO_PROFILE_TITLE", "TUTORIAL_TO_PROFILE_DESCRIPTION", "", ""}},
        {"projects_menu_tutorial_project",
         {"TUTORIAL_TUTO_PROJECT_TITLE", "TUTORIAL_TUTO_PROJECT_DESCRIPTION", "", ""}},
    };
    for (const auto& [key, expected] : hints) {
        SCOPED_TRACE(key);
        const std::optional<TutorialContent> found =
            projectsMenuTutorialContents().find(QString::fromLatin1(key));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, expected);
    }
}

// Eleven keys lead to ten images, because scene3d_open_architecture_roof_gif and
// scene3d_open_roof_gif both show tuto_08_roof.
TEST(TutorialContents, TheGifRowsHoldOnlyTheirImage) {
    const std::map<QString, QString> gifs = {
        {"scene3d_draw_room_gif", "tuto_01_room"},
        {"scene3d_edit_room_dimensions_gif", "tuto_02_dimensions"},
        {"scene3d_open_door_gif", "tuto_03_door"},
        {"scene3d_select_sofa_gif", "tuto_04_selection"},
        {"scene3d_scale_sofa_gif", "tuto_05_scale"},
        {"scene3d_select_texture_gif", "tuto_06_texture"},
        {"scene3d_draw_room_floor_gif", "tuto_07_floor"},
        {"scene3d_open_architecture_roof_gif", "tuto_08_roof"},
        {"scene3d_open_roof_gif", "tuto_08_roof"},
        {"scene3d_scale_roof_gif", "tuto_09_scale_roof"},
        {"scene3d_create_loft_gif", "tuto_10_loft"},
    };
    // Walk the whole table: the rows with an image are exactly these, and each holds its
    // image alone.
    std::map<QString, QString> found;
    // Collects the image names without repeats, next to the map that keeps one entry for each key.
    QSet<QString> images;
    const TutorialContentTable& table = scene3dTutorialContents();
    for (const QString& key : table.keys()) {
        // Dereferenced without a check: this relies on each key from keys() being found, which the
        // first test establishes.
        const TutorialContent content = *table.find(key);
        // A row that lost its image is skipped here and shows up only in the final map comparison,
        // as a missing entry.
        if (content.image.isEmpty()) continue;
        found[key] = content.image;
        images.insert(content.image);
        // The expected row borrows the image from the row itself, so this line tests only that the
        // other three fields are empty. Whether the image is the right one is left to the map.
        EXPECT_EQ(content, (TutorialContent{"", "", "", content.image})) << key.toStdString();
    }
    // Map equality works in both directions: an extra row with an image fails just as a missing or
    // renamed one does.
    EXPECT_EQ(found, gifs);
    EXPECT_EQ(images.size(), 10);
}

// Counts distinct texts, not uses. The two roof steps share title, description and action, so
// together they add three names to the set, not six.
TEST(TutorialContents, TheEditorStepsNameEightyTwoTexts) {
    QSet<QString> texts;
    const TutorialContentTable& table = scene3dTutorialContents();
    for (const QString& key : table.keys()) {
        const TutorialContent content = *table.find(key);
        // The image is left out because it names a picture, not a text, and empty fields are
        // skipped so that the empty string is not counted as a name.
        for (const QString& text : {content.title, content.content, content.action})
            if (!text.isEmpty()) texts.insert(text);
    }
    // A new step that reuses existing texts leaves this number alone; a step that brings its own
    // title and description raises it by two.
    EXPECT_EQ(texts.size(), 82);
    // The prefix holds for the editor table only: the menu's rows also use names such as
    // HOME_BAR_HOME_BUTTON_TITLE.
    for (const QString& text : texts) EXPECT_TRUE(text.startsWith("TUTORIAL_SCENE3D_")) << text.toStdString();
}

} // namespace

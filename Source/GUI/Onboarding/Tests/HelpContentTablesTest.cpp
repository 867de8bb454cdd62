// The help screens' tables, built with test translations: which rows each table holds,
// in which order, what is localised and what stays literal, and how a table copes when
// two titles read alike.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "GUI/Onboarding/HelpContentTables.h"

namespace {

using namespace onboarding;

// Marks every text it localises, so that a test sees what was localised and what was
// kept as it stands.
QString marked(const QString& key) {
    // "BACK" becomes "<BACK>". Two texts joined after localising keep a pair of brackets each, so
    // a joined entry can be told from a single key.
    return QStringLiteral("<%1>").arg(key);
}
// The make functions take the localising function as an argument, so a test can choose the texts
// without changing the language of the application.
const Localise kMarking = [](const QString& key) { return marked(key); };
// What the texts table gives when it knows no key: the key itself.
const Localise kNoTranslation = [](const QString& key) { return key; };

// Keeps order and repeats, so the result can be compared directly with a list of pages in which
// two pages share one text.
QStringList markedAll(const QStringList& keys) {
    QStringList texts;
    for (const QString& key : keys) texts.push_back(marked(key));
    return texts;
}

// Video id → the titles that map to it, so a test can state which rows share an id.
QMap<QString, QSet<QString>> titlesByVideoId(const HelpTextTable& table) {
    QMap<QString, QSet<QString>> titles;
    // The table runs from title to id, and this turns it round. operator[] creates the set at the
    // first title of an id, and titles with an empty id gather under the empty string like any
    // other group.
    for (auto it = table.cbegin(); it != table.cend(); ++it) titles[it.value()].insert(it.key());
    return titles;
}

// The titles are the keys of the other four tables. Equal sizes together with the look-up of every
// title mean that no table lacks a topic or holds an extra one.
TEST(HelpContentTables, TopicTablesHoldTheThirteenTopicsUnderTheirLocalisedTitles) {
    const QStringList titles = makeHelpTitles(kMarking);
    ASSERT_EQ(titles.size(), 13);
    EXPECT_EQ(titles.first(), marked("HELP_TABLE_HELP_PROJECTS"));
    EXPECT_EQ(titles.last(), marked("HELP_08_PENCIL_TITLE"));
    // A set drops repeats, so 13 here means that all titles differ. The table sizes below rely on
    // that, because rows with equal titles would merge into one.
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), 13);

    const HelpTextTable covers = makeHelpTipImages(kMarking);
    const HelpPagesTable images = makeHelpPageImages(kMarking);
    const HelpPagesTable subtitles = makeHelpPageSubtitles(kMarking);
    const HelpPagesTable descriptions = makeHelpPageDescriptions(kMarking);
    EXPECT_EQ(covers.size(), 13);
    EXPECT_EQ(images.size(), 13);
    EXPECT_EQ(subtitles.size(), 13);
    EXPECT_EQ(descriptions.size(), 13);
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        // Checked before the look-ups below, because operator[] on these const tables gives an
        // empty value for a title that is not there, which could pass for a topic without
        // subtitles or descriptions.
        ASSERT_TRUE(covers.contains(title) && images.contains(title) && subtitles.contains(title) &&
                    descriptions.contains(title));
        // Image names are literals; each page has one, and its subtitle and description
        // where the topic has them.
        EXPECT_TRUE(covers[title].startsWith("help_tip"));
        // The images decide how many pages a topic has; the other two lists are measured against
        // this number.
        const qsizetype pages = images[title].size();
        EXPECT_GE(pages, 1);
        for (const QString& image : images[title])
            EXPECT_TRUE(image.startsWith("help_tips_")) << image.toStdString();
        // All or nothing: a topic may have no subtitles at all, but a list that is only partly
        // filled would put texts on the wrong pages. The same goes for the descriptions below.
        if (!subtitles[title].isEmpty()) {
            EXPECT_EQ(subtitles[title].size(), pages);
        }
        if (!descriptions[title].isEmpty()) {
            EXPECT_EQ(descriptions[title].size(), pages);
        }
        // The brackets at both ends show that the text was localised. Only the ends are tested, so
        // a description joined from two texts, such as "<A>\n<B>", passes as well.
        for (const QString& text : subtitles[title] + descriptions[title])
            EXPECT_TRUE(text.startsWith('<') && text.endsWith('>')) << text.toStdString();
    }
}

TEST(HelpContentTables, TopicRowsGiveTheirPages) {
    struct Case {
        const char* title;
        QString cover;
        QStringList images;
        QStringList subtitles;
        QStringList descriptions;
    };
    // The rows cover the shapes a topic can take. A cover need not be the first page: the fourth
    // roof title uses its last image, and the room editing topic uses one that is not among its
    // pages. Two pages may repeat one text, and two texts joined by a line break count as one
    // entry, so the lists still match the number of pages.
    const std::vector<Case> cases = {
        {"HELP_TABLE_HELP_PROJECTS",
         "help_tips_projectsmenu1_image",
         {"help_tips_projectsmenu1_image", "help_tips_projectsmenu2_image"},
         {},
         {}},
        {"HELP_01_CREATE_ROOM_TITLE",
         "help_tips_drawroom1_image",
         {"help_tips_drawroom1_image", "help_tips_drawroom2_image"},
         markedAll({"HELP_01_CREATE_ROOM_TITLE", "HELP_01_PARAM_ROOM_TITLE"}),
         {marked("HELP_01_CREATE_ROOM_CONTENT") + "\n" + marked("HELP_01_CREATE_ROOM_OUTDOOR_CONTENT"),
          marked("HELP_01_PARAM_ROOM_CONTENT")}},
        {"HELP_TABLE_EDIT_ROOM",
         "help_tip4_image",
         {"help_tips_editroom1_image", "help_tips_editroom2_image", "help_tips_editroom3_image"},
         {},
         markedAll({"HELP_02_MOVE_TERRAIN_ROOM_TITLE", "HELP_02_EDIT_TERRAIN_ROOM_WALL_TITLE",
                    "HELP_02_EDIT_TERRAIN_ROOM_WALL_TITLE"})},
        {"HELP_CREATE_ROOF_TITLE_1",
         "help_tips_roofs1_image",
         {"help_tips_roofs1_image", "help_tips_roofs2_image", "help_tips_roofs3_image"},
         markedAll({"HELP_CREATE_ROOF_TITLE_1", "HELP_CREATE_ROOF_TITLE_2", "HELP_CREATE_ROOF_TITLE_3"}),
         {marked("HELP_CREATE_ROOF_CONTENT_1"),
          marked("HELP_CREATE_ROOF_CONTENT_2") + "\n" + marked("HELP_CREATE_ROOF_SUB_CONTENT_2"),
          marked("HELP_CREATE_ROOF_CONTENT_3")}},
        {"HELP_CREATE_ROOF_TITLE_4",
         "help_tips_roofs7_image",
         {"help_tips_roofs4_image", "help_tips_roofs5_image", "help_tips_roofs6_image",
          "help_tips_roofs7_image"},
         markedAll({"HELP_CREATE_ROOF_TITLE_4", "HELP_CREATE_ROOF_TITLE_5", "HELP_CREATE_ROOF_TITLE_6",
                    "HELP_CREATE_ROOF_TITLE_7"}),
         markedAll({"HELP_CREATE_ROOF_CONTENT_4", "HELP_CREATE_ROOF_CONTENT_5", "HELP_CREATE_ROOF_CONTENT_6",
                    "HELP_CREATE_ROOF_CONTENT_7"})},
        {"HELP_06_EDIT_FURNITURE_TITLE",
         "help_tip9_image",
         {"help_tips_editobject1_image", "help_tips_editobject2_image"},
         markedAll({"HELP_06_EDIT_FURNITURE_TITLE", "HELP_06_EDIT_FURNITURE_TITLE"}),
         markedAll({"HELP_06_EDIT_FURNITURE_CONTENT", "HELP_06_EDIT_FURNITURE_CONTENT"})},
        {"HELP_08_PENCIL_TITLE",
         "help_tips_assigntexture_image",
         {"help_tips_assigntexture_image"},
         markedAll({"HELP_08_PENCIL_TITLE"}),
         markedAll({"HELP_08_PENCIL_CONTENT"})},
    };
    const HelpTextTable covers = makeHelpTipImages(kMarking);
    const HelpPagesTable images = makeHelpPageImages(kMarking);
    const HelpPagesTable subtitles = makeHelpPageSubtitles(kMarking);
    const HelpPagesTable descriptions = makeHelpPageDescriptions(kMarking);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The cases hold bare keys, while the tables are keyed by the localised title, so the key
        // has to be marked before any look-up.
        const QString title = marked(c.title);
        EXPECT_EQ(covers.value(title), c.cover);
        EXPECT_EQ(entriesFor(images, title), c.images);
        // For a topic without subtitles the expected list is empty, which is also what
        // entriesFor() gives for an unknown title. The cover and the images checked above show
        // that the topic itself is known.
        EXPECT_EQ(entriesFor(subtitles, title), c.subtitles);
        EXPECT_EQ(entriesFor(descriptions, title), c.descriptions);
    }
}

TEST(HelpContentTables, VideoIdsOfTheTopicsIncludeTheInterfaceTopic) {
    const HelpTextTable ids = makeHelpVideoIds(kMarking);
    // The 13 topics plus the interface topic, which has a row here but does not appear among the
    // titles.
    ASSERT_EQ(ids.size(), 14);
    for (const QString& title : makeHelpTitles(kMarking))
        EXPECT_TRUE(ids.contains(title)) << title.toStdString();
    EXPECT_FALSE(makeHelpTitles(kMarking).contains(marked("HELP_TABLE_HELP_GUI")));

    const QMap<QString, QSet<QString>> titles = titlesByVideoId(ids);
    // Comparing the whole reversed map catches a title that moved to another id as well as one
    // missing or added. The groups hold 5 + 2 + 2 + 1 + 2 + 1 + 1 = 14 titles, the size checked
    // above. Topics without a video still have a row, with an empty id.
    const QMap<QString, QSet<QString>> expected = {
        {"",
         {marked("HELP_TABLE_HELP_PROJECTS"), marked("HELP_03_CREATE_FREEWALL_TITLE"),
          marked("HELP_CREATE_ROOF_TITLE_1"), marked("HELP_CREATE_ROOF_TITLE_4"),
          marked("HELP_TABLE_HELP_GUI")}},
        {"HELPVIDEO01", {marked("HELP_00_CREATE_TERRAIN_TITLE"), marked("HELP_01_CREATE_ROOM_TITLE")}},
        {"HELPVIDEO02", {marked("HELP_TABLE_EDIT_ROOM"), marked("HELP_TABLE_EDIT_WALL")}},
        {"HELPVIDEO04", {marked("HELP_06_EDIT_FURNITURE_TITLE")}},
        {"HELPVIDEO05", {marked("HELP_05_CREATE_FURNITURE_TITLE"), marked("HELP_07_SNAP_TITLE")}},
        {"HELPVIDEO07", {marked("HELP_08_PENCIL_TITLE")}},
        {"HELPVIDEO16", {marked("HELP_TABLE_STOREY")}},
    };
    EXPECT_EQ(titles, expected);
}

TEST(HelpContentTables, NumberedListsKeepTheirGroupsInPageOrder) {
    const HelpListGroups projects = makeProjectsHelpList(kMarking);
    ASSERT_EQ(projects.size(), 2);
    // The numbers in the keys do not rise in page order (01, 03, 10, 04, 02), so sorting the
    // entries by key would break the list.
    EXPECT_EQ(projects[0], markedAll({"HELP_12_INDEX_01", "HELP_12_INDEX_03", "HELP_12_INDEX_10",
                                      "HELP_12_INDEX_04", "HELP_12_INDEX_02"}));
    EXPECT_EQ(projects[1], markedAll({"HELP_12_INDEX_09", "HELP_12_INDEX_06", "HELP_12_INDEX_08",
                                      "HELP_12_INDEX_07", "HELP_12_INDEX_05"}));

    const HelpListGroups interface = makeInterfaceHelpList(kMarking);
    // An ASSERT, because the loop below indexes one group for each of the 13 sizes.
    ASSERT_EQ(interface.size(), 13);
    // The sizes of all groups in order, 28 entries in total. The checks after the loop then
    // compare the texts of a few groups only, so a change of wording in another group does not
    // show up here.
    const std::vector<qsizetype> sizes = {6, 3, 4, 1, 4, 1, 2, 2, 1, 1, 1, 1, 1};
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(interface[qsizetype(i)].size(), sizes[i]) << "group " << i + 1;
    EXPECT_EQ(interface.first().first(), marked("HELP_10_INDEX_109"));
    EXPECT_EQ(interface.first().last(), marked("HELP_08_PENCIL_TITLE"));
    // A group may mix keys from different families: this one takes a topic's title and a menu
    // label along with its index text.
    EXPECT_EQ(interface[2], markedAll({"HELP_10_INDEX_01", "HELP_07_SNAP_TITLE", "MULTISELECTION_HELP",
                                       "OPTIONS_MENU_DIMENSION_LABEL"}));
    EXPECT_EQ(interface[7], markedAll({"HELP_10_INDEX_14", "BACK"}));
    EXPECT_EQ(interface.last(), markedAll({"OPTIONS_MENU_GALLERY_LABEL"}));
}

TEST(HelpContentTables, VideoTutorialsListNineteenTitlesWithTheirThumbnailsAndIds) {
    const QStringList titles = makeVideoTitles(kMarking);
    const HelpTextTable images = makeVideoImages(kMarking);
    const HelpTextTable ids = makeVideoIds(kMarking);
    // An ASSERT, because the checks below index up to position 18.
    ASSERT_EQ(titles.size(), 19);
    EXPECT_EQ(images.size(), 19);
    EXPECT_EQ(ids.size(), 19);
    EXPECT_EQ(titles.first(), marked("HELP_VIDEO_DESCRIPTION_1"));
    // Positions count from zero and do not simply follow the numbers in the keys: the ninth
    // tutorial comes in two parts, at positions 8 and 9, so number 16 stands at position 15.
    EXPECT_EQ(titles[8], marked("HELP_VIDEO_DESCRIPTION_9_PART_1"));
    EXPECT_EQ(titles[9], marked("HELP_VIDEO_DESCRIPTION_9_PART_2"));
    EXPECT_EQ(titles[15], marked("HELP_VIDEO_DESCRIPTION_16")); // there is no 15th
    EXPECT_EQ(titles.last(), marked("HELP_CREATE_ROOF_TITLE_4"));

    // The first 17 run through the video ids in order; the two roof tutorials have none.
    for (qsizetype i = 0; i < 17; ++i)
        EXPECT_EQ(ids.value(titles[i]), QStringLiteral("HELPVIDEO%1").arg(i + 1, 2, 10, QLatin1Char('0')))
            << titles[i].toStdString();
    EXPECT_EQ(ids.value(titles[17]), "");
    EXPECT_EQ(ids.value(titles[18]), "");
    // value() gives an empty string both for a missing row and for a row with an empty id. Only
    // contains() shows that the tutorial has a row.
    EXPECT_TRUE(ids.contains(titles[18]));

    // The thumbnails are counted differently from the video ids: position 9 holds the second part
    // of tutorial 9, while its video id ends in 10.
    EXPECT_EQ(images.value(titles.first()), "help_tutorial1_image");
    EXPECT_EQ(images.value(titles[9]), "help_tutorial9_part2_image");
    EXPECT_EQ(images.value(titles[15]), "help_tutorial16_image");
    EXPECT_EQ(images.value(titles.last()), "help_tutorial19_image");
}

TEST(HelpContentTables, WithoutTranslationEveryTitleIsItsKeyAndEveryLookUpMatches) {
    // The titles and the tables come from separate calls. They match because the same function
    // localises both, here by giving each key back unchanged.
    const QStringList titles = makeHelpTitles(kNoTranslation);
    EXPECT_EQ(titles.first(), "HELP_TABLE_HELP_PROJECTS");
    const HelpPagesTable images = makeHelpPageImages(kNoTranslation);
    const HelpTextTable videoIds = makeHelpVideoIds(kNoTranslation);
    for (const QString& title : titles) {
        EXPECT_FALSE(entriesFor(images, title).isEmpty()) << title.toStdString();
        EXPECT_TRUE(videoIds.contains(title)) << title.toStdString();
    }
    // The first page's description is made of two texts joined by a line break. It stays one
    // entry, so first() returns both.
    EXPECT_EQ(entriesFor(makeHelpPageDescriptions(kNoTranslation), "HELP_01_CREATE_ROOM_TITLE").first(),
              "HELP_01_CREATE_ROOM_CONTENT\nHELP_01_CREATE_ROOM_OUTDOOR_CONTENT");
    // The tutorials are a separate pair of list and table, so their titles are looked up on their
    // own.
    const HelpTextTable tutorials = makeVideoIds(kNoTranslation);
    for (const QString& title : makeVideoTitles(kNoTranslation))
        EXPECT_TRUE(tutorials.contains(title)) << title.toStdString();
}

TEST(HelpContentTables, TwoTitlesThatReadAlikeKeepTheFirstRow) {
    // A language where both roof topics are simply "Roofs".
    const Localise sameRoofs = [](const QString& key) {
        // Two different keys give one text, while the other keys come back unchanged, so any row
        // lost below is lost to this one clash.
        if (key == "HELP_CREATE_ROOF_TITLE_1" || key == "HELP_CREATE_ROOF_TITLE_4")
            return QStringLiteral("Roofs");
        return key;
    };
    const QStringList titles = makeHelpTitles(sameRoofs);
    // The list keeps both topics, so "Roofs" stands in it twice, and both entries lead to the same
    // row in the tables.
    EXPECT_EQ(titles.size(), 13);
    EXPECT_EQ(titles.count("Roofs"), 2);

    const HelpTextTable covers = makeHelpTipImages(sameRoofs);
    const HelpPagesTable images = makeHelpPageImages(sameRoofs);
    const HelpPagesTable descriptions = makeHelpPageDescriptions(sameRoofs);
    // The tables are keyed by title, so the two roof topics share one row: 13 − 1 = 12 here, and
    // 14 − 1 = 13 for the video ids, which also hold the interface topic.
    EXPECT_EQ(covers.size(), 12);
    EXPECT_EQ(images.size(), 12);
    EXPECT_EQ(makeHelpPageSubtitles(sameRoofs).size(), 12);
    EXPECT_EQ(descriptions.size(), 12);
    EXPECT_EQ(makeHelpVideoIds(sameRoofs).size(), 13);
    // These values tell which row stayed. The first roof topic has the roofs1 cover and 3 pages;
    // had the later row replaced it, the cover would be roofs7 and there would be 4 pages.
    EXPECT_EQ(covers.value("Roofs"), "help_tips_roofs1_image");
    EXPECT_EQ(entriesFor(images, "Roofs").size(), 3);
    EXPECT_EQ(entriesFor(descriptions, "Roofs").first(), "HELP_CREATE_ROOF_CONTENT_1");

    // The two roof tutorials share the title too: the first keeps its thumbnail.
    EXPECT_EQ(makeVideoTitles(sameRoofs).size(), 19);
    const HelpTextTable thumbnails = makeVideoImages(sameRoofs);
    // 19 tutorials with one shared title leave 19 − 1 = 18 rows. The surviving thumbnail is number
    // 18, from the earlier of the two, and not 19.
    EXPECT_EQ(thumbnails.size(), 18);
    EXPECT_EQ(thumbnails.value("Roofs"), "help_tutorial18_image");
}

TEST(HelpContentTables, EntriesForATitleTheTableDoesNotHoldAreEmpty) {
    const HelpPagesTable images = makeHelpPageImages(kMarking);
    // An unknown or an empty title gives an empty list, so a caller can go through the pages
    // without first asking whether the topic exists.
    EXPECT_TRUE(entriesFor(images, "Unknown topic").isEmpty());
    EXPECT_TRUE(entriesFor(images, "").isEmpty());
    // The key itself is not the title once the title is localised.
    EXPECT_TRUE(entriesFor(images, "HELP_07_SNAP_TITLE").isEmpty());
    // The marked title finds the row that the bare key above did not, so it was the missing
    // localisation that made that look-up fail and not a missing topic.
    EXPECT_EQ(entriesFor(images, marked("HELP_07_SNAP_TITLE")), QStringList{"help_tips_snap_image"});
    // The interface topic has a video id but no pages in these tables.
    EXPECT_TRUE(entriesFor(images, marked("HELP_TABLE_HELP_GUI")).isEmpty());
}

TEST(HelpContentTables, TheSharedTablesAreLocalisedAlikeAndAgree) {
    // Whatever language the process-wide tables were built in, their titles look each
    // other up.
    const QStringList& titles = helpTitles();
    // An ASSERT, because first() below needs a title to be there.
    ASSERT_EQ(titles.size(), 13);
    EXPECT_EQ(entriesFor(helpPageImages(), titles.first()),
              (QStringList{"help_tips_projectsmenu1_image", "help_tips_projectsmenu2_image"}));
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_TRUE(helpTipImages().contains(title));
        EXPECT_TRUE(helpPageSubtitles().contains(title));
        EXPECT_TRUE(helpPageDescriptions().contains(title));
        EXPECT_TRUE(helpVideoIds().contains(title));
    }
    EXPECT_EQ(helpVideoIds().size(), 14);
    EXPECT_EQ(projectsHelpList().size(), 2);
    EXPECT_EQ(interfaceHelpList().size(), 13);
    // The same guard for the tutorials, whose first and last titles are used as keys below.
    // Finding an id and a thumbnail through them shows that these tables were localised like the
    // list.
    ASSERT_EQ(videoTitles().size(), 19);
    EXPECT_EQ(videoIds().value(videoTitles().first()), "HELPVIDEO01");
    EXPECT_EQ(videoImages().value(videoTitles().last()), "help_tutorial19_image");
}

} // namespace

/*
 * Keeps the help topics as static rows of localisation keys, image names and video ids, and turns
 * them into lists and dictionaries. The builders walk those rows with the localisation they are
 * given; the accessors near the end run a builder once on Texts::get and then hand out the same
 * object by reference. Only the localised title links one dictionary to another, so a title finds
 * its entries only in tables built from the same texts. Row order sets the display order and
 * decides which entry stays when titles collide.
 */
#include "GUI/Onboarding/HelpContentTables.h"

#include <vector>

#include "GUI/Onboarding/HelpTableRows.h"
#include "GUI/Toolkit/Texts.h"

namespace onboarding {

namespace {

// One page's description: a text, or two texts shown on two lines.
struct Description {
    const char* key;
    // Null means a single text; describe() then adds no line break.
    const char* secondLineKey = nullptr;
};

// One help topic, in display order. Keys are localised while a table is built; image
// names and the video id stay as they are.
struct TopicRow {
    // Its localised text is the key of this topic in the dictionaries, so changing it here moves
    // the topic's entries in all of them together.
    const char* title;
    // Independent of the pages' images: HELP_TABLE_EDIT_ROOM has help_tip4_image as its cover,
    // which is none of its three page images.
    const char* cover;
    // One image per page. Subtitles and descriptions are matched to it by position, so each of
    // them holds either as many entries as there are images or none; a page added to a topic needs
    // an entry in each list that is not empty.
    std::vector<const char*> images;
    std::vector<const char*> subtitles;
    std::vector<Description> descriptions;
    // An id may serve several topics: HELPVIDEO01 belongs to both the terrain row and the room
    // row.
    const char* videoId;
};

const std::vector<TopicRow>& topicRows() {
    // Built on the first call and then shared by the builders, which is why a reference can be
    // returned. The rows hold bare pointers, so their texts must be string literals or otherwise
    // outlive the process's use of the tables.
    static const std::vector<TopicRow> rows{
        {"HELP_TABLE_HELP_PROJECTS",
         "help_tips_projectsmenu1_image",
         {"help_tips_projectsmenu1_image", "help_tips_projectsmenu2_image"},
         {},
         {},
         ""},
        {"HELP_00_CREATE_TERRAIN_TITLE",
         "help_tips_traceland1_image",
         {"help_tips_traceland1_image", "help_tips_traceland2_image"},
         {"HELP_00_CREATE_TERRAIN_TITLE", "HELP_00_PARAM_TERRAIN_TITLE"},
         {{"HELP_00_CREATE_TERRAIN_CONTENT"}, {"HELP_00_PARAM_TERRAIN_CONTENT"}},
         "HELPVIDEO01"},
        {"HELP_01_CREATE_ROOM_TITLE",
         "help_tips_drawroom1_image",
         {"help_tips_drawroom1_image", "help_tips_drawroom2_image"},
         {"HELP_01_CREATE_ROOM_TITLE", "HELP_01_PARAM_ROOM_TITLE"},
         {{"HELP_01_CREATE_ROOM_CONTENT", "HELP_01_CREATE_ROOM_OUTDOOR_CONTENT"},
          {"HELP_01_PARAM_ROOM_CONTENT"}},
         "HELPVIDEO01"},
        // Its pages have no subtitle; the wall-editing text serves its last two pages.
        {"HELP_TABLE_EDIT_ROOM",
         "help_tip4_image",
         {"help_tips_editroom1_image", "help_tips_editroom2_image", "help_tips_editroom3_image"},
         {},
         {{"HELP_02_MOVE_TERRAIN_ROOM_TITLE"},
          {"HELP_02_EDIT_TERRAIN_ROOM_WALL_TITLE"},
          {"HELP_02_EDIT_TERRAIN_ROOM_WALL_TITLE"}},
         "HELPVIDEO02"},
        {"HELP_03_CREATE_FREEWALL_TITLE",
         "help_tip5_image",
         {"help_tips_drawwall1_image", "help_tips_drawwall2_image"},
         {"HELP_03_CREATE_FREEWALL_TITLE", "HELP_03_PARAM_FREEWALL_TITLE"},
         {{"HELP_03_CREATE_FREEWALL_CONTENT"}, {"HELP_03_PARAM_FREEWALL_CONTENT"}},
         ""},
        {"HELP_TABLE_EDIT_WALL",
         "help_tip6_image",
         {"help_tips_editwall1_image", "help_tips_editwall2_image"},
         {"HELP_04_EDIT_FREEWALL_TITLE", "HELP_04_ADD_CONTROLPOINT_TITLE"},
         {{"HELP_04_EDIT_FREEWALL_CONTENT"}, {"HELP_04_ADD_CONTROLPOINT_CONTENT_TOUCH"}},
         "HELPVIDEO02"},
        {"HELP_TABLE_STOREY",
         "help_tips_floors1_image",
         {"help_tips_floors1_image", "help_tips_floors2_image", "help_tips_floors3_image"},
         {"HELP_STOREY_TRACE_STOREY_TITLE", "HELP_STOREY_FLOOR_OPENING_TITLE", "HELP_STOREY_HEIGHT_TITLE"},
         {{"HELP_STOREY_TRACE_STOREY_CONTENT"},
          {"HELP_STOREY_FLOOR_OPENING_CONTENT"},
          {"HELP_STOREY_HEIGHT_CONTENT"}},
         "HELPVIDEO16"},
        {"HELP_CREATE_ROOF_TITLE_1",
         "help_tips_roofs1_image",
         {"help_tips_roofs1_image", "help_tips_roofs2_image", "help_tips_roofs3_image"},
         {"HELP_CREATE_ROOF_TITLE_1", "HELP_CREATE_ROOF_TITLE_2", "HELP_CREATE_ROOF_TITLE_3"},
         {{"HELP_CREATE_ROOF_CONTENT_1"},
          {"HELP_CREATE_ROOF_CONTENT_2", "HELP_CREATE_ROOF_SUB_CONTENT_2"},
          {"HELP_CREATE_ROOF_CONTENT_3"}},
         ""},
        // Its cover is the last page's picture.
        {"HELP_CREATE_ROOF_TITLE_4",
         "help_tips_roofs7_image",
         {"help_tips_roofs4_image", "help_tips_roofs5_image", "help_tips_roofs6_image",
          "help_tips_roofs7_image"},
         {"HELP_CREATE_ROOF_TITLE_4", "HELP_CREATE_ROOF_TITLE_5", "HELP_CREATE_ROOF_TITLE_6",
          "HELP_CREATE_ROOF_TITLE_7"},
         {{"HELP_CREATE_ROOF_CONTENT_4"},
          {"HELP_CREATE_ROOF_CONTENT_5"},
          {"HELP_CREATE_ROOF_CONTENT_6"},
          {"HELP_CREATE_ROOF_CONTENT_7"}},
         ""},
        {"HELP_05_CREATE_FURNITURE_TITLE",
         "help_tips_addfurniture1_image",
         {"help_tips_addfurniture1_image", "help_tips_addfurniture2_image"},
         {"HELP_05_CREATE_FURNITURE_TITLE", "HELP_05_CREATE_JOINERY_TITLE"},
         {{"HELP_05_CREATE_FURNITURE_CONTENT"}, {"HELP_05_CREATE_JOINERY_CONTENT"}},
         "HELPVIDEO05"},
        {"HELP_06_EDIT_FURNITURE_TITLE",
         "help_tip9_image",
         {"help_tips_editobject1_image", "help_tips_editobject2_image"},
         {"HELP_06_EDIT_FURNITURE_TITLE", "HELP_06_EDIT_FURNITURE_TITLE"},
         {{"HELP_06_EDIT_FURNITURE_CONTENT"}, {"HELP_06_EDIT_FURNITURE_CONTENT"}},
         "HELPVIDEO04"},
        {"HELP_07_SNAP_TITLE",
         "help_tip10_image",
         {"help_tips_snap_image"},
         {"HELP_07_SNAP_TITLE"},
         {{"HELP_07_SNAP_CONTENT"}},
         "HELPVIDEO05"},
        {"HELP_08_PENCIL_TITLE",
         "help_tips_assigntexture_image",
         {"help_tips_assigntexture_image"},
         {"HELP_08_PENCIL_TITLE"},
         {{"HELP_08_PENCIL_CONTENT"}},
         "HELPVIDEO07"},
    };
    return rows;
}

// The interface topic is not in the list of topics, but its pages can offer a video.
constexpr const char* kInterfaceTopicTitle = "HELP_TABLE_HELP_GUI";
constexpr const char* kInterfaceTopicVideoId = "";

const std::vector<std::vector<const char*>>& projectsListRows() {
    // Each inner list is one page, and the two lists match the projects topic's two images in
    // topicRows(). The texts appear in the order written here, which the numbers in the keys do
    // not follow.
    static const std::vector<std::vector<const char*>> rows{
        {"HELP_12_INDEX_01", "HELP_12_INDEX_03", "HELP_12_INDEX_10", "HELP_12_INDEX_04", "HELP_12_INDEX_02"},
        {"HELP_12_INDEX_09", "HELP_12_INDEX_06", "HELP_12_INDEX_08", "HELP_12_INDEX_07", "HELP_12_INDEX_05"},
    };
    return rows;
}

const std::vector<std::vector<const char*>>& interfaceListRows() {
    // A page is found by its position, so a page with one text still needs its own inner list, and
    // inserting a list shifts the pages after it. Keys may repeat between pages: HELP_10_INDEX_01
    // opens both the third and the fifth.
    static const std::vector<std::vector<const char*>> rows{
        {"HELP_10_INDEX_109", "HELP_10_INDEX_09", "HELP_10_INDEX_10", "HELP_10_INDEX_11", "HELP_10_INDEX_12",
         "HELP_08_PENCIL_TITLE"},
        {"HELP_10_INDEX_06", "HELP_10_STOREY_UP", "HELP_10_STOREY_DOWN"},
        {"HELP_10_INDEX_01", "HELP_07_SNAP_TITLE", "MULTISELECTION_HELP", "OPTIONS_MENU_DIMENSION_LABEL"},
        {"HELP_10_INDEX_03"},
        {"HELP_10_INDEX_01", "HELP_07_SNAP_TITLE", "MULTISELECTION_HELP", "HELP_10_INDEX_16"},
        {"HELP_10_INDEX_04"},
        {"HELP_10_INDEX_081", "HELP_10_INDEX_082"},
        {"HELP_10_INDEX_14", "BACK"},
        {"HELP_10_INDEX_15"},
        {"HELP_10_INDEX_07"},
        {"MAIN_BAR_SHARE_TOOLTIP"},
        {"HELP_10_INDEX_05"},
        {"OPTIONS_MENU_GALLERY_LABEL"},
    };
    return rows;
}

QString describe(const Localise& localise, const Description& description) {
    QString text = help_rows::localised(localise, description.key);
    // Two keys still make one entry: the room topic's first page becomes its content text, a line
    // break and the outdoor text in a single string, so descriptions stay aligned with the pages.
    if (description.secondLineKey)
        text += QLatin1Char('\n') + help_rows::localised(localise, description.secondLineKey);
    return text;
}

// Gives one text per key in the same order, repeats included, so positions in the result match
// positions in the rows. No keys give an empty list.
QStringList localisedAll(const Localise& localise, const std::vector<const char*>& keys) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(keys.size()));
    for (const char* key : keys) texts.push_back(help_rows::localised(localise, key));
    return texts;
}

// For names that must not be translated: the values are copied as they are and never reach the
// localisation.
QStringList literals(const std::vector<const char*>& values) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(values.size()));
    for (const char* value : values) texts.push_back(QString::fromLatin1(value));
    return texts;
}

// A pages table from one column of the topic rows.
template <typename Column> HelpPagesTable pagesTable(const Localise& localise, Column column) {
    // The column callable maps a row to its list of page entries and runs only inside this loop,
    // so it may capture the caller's arguments by reference. A topic whose column is empty is
    // still passed on with an empty list.
    HelpPagesTable table;
    for (const TopicRow& row : topicRows())
        help_rows::insertFirst(table, help_rows::localised(localise, row.title), column(row));
    return table;
}

// Keeps one group per inner list, in order, so that a group's index remains its page's index.
HelpListGroups listGroups(const Localise& localise, const std::vector<std::vector<const char*>>& rows) {
    HelpListGroups groups;
    groups.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& keys : rows) groups.push_back(localisedAll(localise, keys));
    return groups;
}

// The returned function asks Texts::get at each call and holds no text itself; what fixes the
// texts is the static table built with it.
Localise textsTable() {
    return [](const QString& key) { return toolkit::Texts::get(key); };
}

} // namespace

QStringList makeHelpTitles(const Localise& localise) {
    QStringList titles;
    // Titles are not merged here, unlike in the dictionaries: if two of the 13 titles had the same
    // text, this list would still have 13 entries while a table keyed by title would have 12.
    for (const TopicRow& row : topicRows()) titles.push_back(help_rows::localised(localise, row.title));
    return titles;
}

HelpTextTable makeHelpTipImages(const Localise& localise) {
    HelpTextTable table;
    for (const TopicRow& row : topicRows())
        help_rows::insertFirst(table, help_rows::localised(localise, row.title),
                               QString::fromLatin1(row.cover));
    return table;
}

HelpPagesTable makeHelpPageImages(const Localise& localise) {
    return pagesTable(localise, [](const TopicRow& row) { return literals(row.images); });
}

HelpPagesTable makeHelpPageSubtitles(const Localise& localise) {
    // Capturing localise by reference is enough, as pagesTable() has finished with the lambda
    // before it returns.
    return pagesTable(localise, [&](const TopicRow& row) { return localisedAll(localise, row.subtitles); });
}

HelpPagesTable makeHelpPageDescriptions(const Localise& localise) {
    // The outer lambda yields one text for each Description of the row. HELP_TABLE_EDIT_ROOM
    // therefore gets three entries, the last two equal, rather than two.
    return pagesTable(localise, [&](const TopicRow& row) {
        QStringList texts;
        for (const Description& description : row.descriptions)
            texts.push_back(describe(localise, description));
        return texts;
    });
}

HelpListGroups makeProjectsHelpList(const Localise& localise) {
    return listGroups(localise, projectsListRows());
}

HelpListGroups makeInterfaceHelpList(const Localise& localise) {
    return listGroups(localise, interfaceListRows());
}

HelpTextTable makeHelpVideoIds(const Localise& localise) {
    HelpTextTable table;
    for (const TopicRow& row : topicRows())
        help_rows::insertFirst(table, help_rows::localised(localise, row.title),
                               QString::fromLatin1(row.videoId));
    // The interface topic has no row, so its entry is added by hand; without it a lookup by that
    // title would find nothing. Coming after the loop, it gives way to a listed topic if both
    // titles have the same text.
    help_rows::insertFirst(table, help_rows::localised(localise, kInterfaceTopicTitle),
                           QString::fromLatin1(kInterfaceTopicVideoId));
    return table;
}

// Each table is made on its first read (a function-local static: made once, safely, even
// when two threads ask first) and kept until the process ends.

const QStringList& helpTitles() {
    // The accessors are fixed separately, each at its own first read. If the language changed
    // between the first reads of helpTitles() and helpVideoIds(), the titles of one would no
    // longer match the keys of the other.
    static const QStringList table = makeHelpTitles(textsTable());
    return table;
}

const HelpTextTable& helpTipImages() {
    static const HelpTextTable table = makeHelpTipImages(textsTable());
    return table;
}

const HelpPagesTable& helpPageImages() {
    static const HelpPagesTable table = makeHelpPageImages(textsTable());
    return table;
}

const HelpPagesTable& helpPageSubtitles() {
    static const HelpPagesTable table = makeHelpPageSubtitles(textsTable());
    return table;
}

const HelpPagesTable& helpPageDescriptions() {
    static const HelpPagesTable table = makeHelpPageDescriptions(textsTable());
    return table;
}

const HelpListGroups& projectsHelpList() {
    static const HelpListGroups table = makeProjectsHelpList(textsTable());
    return table;
}

const HelpListGroups& interfaceHelpList() {
    static const HelpListGroups table = makeInterfaceHelpList(textsTable());
    return table;
}

const HelpTextTable& helpVideoIds() {
    // HelpDetailViewController::playPageVideo() looks its screen title up here and does nothing
    // when the title has no entry, so that title must be the localised text used as the key.
    static const HelpTextTable table = makeHelpVideoIds(textsTable());
    return table;
}

const QStringList& videoTitles() {
    static const QStringList table = makeVideoTitles(textsTable());
    return table;
}

// Looked up with a title from videoTitles(), so the two need to be first read under the same
// language.
const HelpTextTable& videoImages() {
    static const HelpTextTable table = makeVideoImages(textsTable());
    return table;
}

const HelpTextTable& videoIds() {
    static const HelpTextTable table = makeVideoIds(textsTable());
    return table;
}

QStringList entriesFor(const HelpPagesTable& table, const QString& title) {
    // QHash::value() gives an empty list for an unknown title, so the result cannot tell that case
    // from a known topic without entries, such as the subtitles of HELP_TABLE_HELP_PROJECTS. The
    // caller gets its own list and can change it without touching the table.
    return table.value(title);
}

} // namespace onboarding

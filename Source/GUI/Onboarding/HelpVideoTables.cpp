// The video tutorials of the help screen: title, thumbnail and video id, in display order.
#include <array>

#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Onboarding/HelpTableRows.h"

namespace onboarding {

namespace {

// One tutorial. The title is a key into the localised texts, not text to show; the other two
// columns go into the tables as they are written here.
struct VideoRow {
    const char* title;
    const char* thumbnail;
    const char* videoId;
};

// There is no tutorial numbered 15, and the ninth comes in two parts. The last two reuse
// the titles of the two roof topics and have no video yet.
constexpr std::array<VideoRow, 19> kVideoRows{{
    {"HELP_VIDEO_DESCRIPTION_1", "help_tutorial1_image", "HELPVIDEO01"},
    {"HELP_VIDEO_DESCRIPTION_2", "help_tutorial2_image", "HELPVIDEO02"},
    {"HELP_VIDEO_DESCRIPTION_3", "help_tutorial3_image", "HELPVIDEO03"},
    {"HELP_VIDEO_DESCRIPTION_4", "help_tutorial4_image", "HELPVIDEO04"},
    {"HELP_VIDEO_DESCRIPTION_5", "help_tutorial5_image", "HELPVIDEO05"},
    {"HELP_VIDEO_DESCRIPTION_6", "help_tutorial6_image", "HELPVIDEO06"},
    {"HELP_VIDEO_DESCRIPTION_7", "help_tutorial7_image", "HELPVIDEO07"},
    {"HELP_VIDEO_DESCRIPTION_8", "help_tutorial8_image", "HELPVIDEO08"},
    {"HELP_VIDEO_DESCRIPTION_9_PART_1", "help_tutorial9_part1_image", "HELPVIDEO09"},
    {"HELP_VIDEO_DESCRIPTION_9_PART_2", "help_tutorial9_part2_image", "HELPVIDEO10"},
    {"HELP_VIDEO_DESCRIPTION_10", "help_tutorial10_image", "HELPVIDEO11"},
    {"HELP_VIDEO_DESCRIPTION_11", "help_tutorial11_image", "HELPVIDEO12"},
    {"HELP_VIDEO_DESCRIPTION_12", "help_tutorial12_image", "HELPVIDEO13"},
    {"HELP_VIDEO_DESCRIPTION_13", "help_tutorial13_image", "HELPVIDEO14"},
    {"HELP_VIDEO_DESCRIPTION_14", "help_tutorial14_image", "HELPVIDEO15"},
    {"HELP_VIDEO_DESCRIPTION_16", "help_tutorial16_image", "HELPVIDEO16"},
    {"HELP_VIDEO_DESCRIPTION_17", "help_tutorial17_image", "HELPVIDEO17"},
    {"HELP_CREATE_ROOF_TITLE_1", "help_tutorial18_image", ""},
    {"HELP_CREATE_ROOF_TITLE_4", "help_tutorial19_image", ""},
}};

// Builds a table from localised title to the column that `column` picks out of each row. The
// result is a hash and has no order; display order comes from makeVideoTitles. If two of the 19
// titles read alike in a language, the table has 18 entries and both titles find the earlier row's
// value.
template <typename Column> HelpTextTable videoTable(const Localise& localise, Column column) {
    HelpTextTable table;
    for (const VideoRow& row : kVideoRows)
        help_rows::insertFirst(table, help_rows::localised(localise, row.title),
                               QString::fromLatin1(column(row)));
    return table;
}

} // namespace

// Keeps one title per row, in row order, even when two read alike, so the list can be longer than
// the tables. A title is looked up by its text, so the list and the tables must be built with the
// same `localise`, or the lookups miss.
QStringList makeVideoTitles(const Localise& localise) {
    QStringList titles;
    titles.reserve(static_cast<qsizetype>(kVideoRows.size()));
    for (const VideoRow& row : kVideoRows) titles.push_back(help_rows::localised(localise, row.title));
    return titles;
}

HelpTextTable makeVideoImages(const Localise& localise) {
    return videoTable(localise, [](const VideoRow& row) { return row.thumbnail; });
}

HelpTextTable makeVideoIds(const Localise& localise) {
    return videoTable(localise, [](const VideoRow& row) { return row.videoId; });
}

} // namespace onboarding

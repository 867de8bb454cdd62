#pragma once
// The constant tables behind the help screens: which help topics exist and in which
// order, the pictures and texts of each topic's pages, the numbered lists of the projects
// and interface topics, and the video tutorials with their thumbnails and video ids.
//
// Each table is built once, on its first read, localising its keys through Texts::get,
// and stays as it is until the process ends (a later change of language does not rebuild
// it). The dictionaries are keyed by the localised title, the text the help list shows,
// so a reader looks a topic up with the title it displays. When two titles of one table
// localise to the same text, the table keeps the first row's entry.
//
// Every table also has a builder that takes the localisation to use, so that a table can
// be built against any texts; the process-wide accessors are these builders run once on
// Texts::get.
//
// Image names and video ids are literals. A video id is one of our neutral ids
// ("HELPVIDEO01" ...), or "" for a topic or tutorial with no video yet.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace onboarding {

// The displayed text of a localisation key.
using Localise = std::function<QString(const QString& key)>;

// Title → one text (an image name or a video id).
using HelpTextTable = QHash<QString, QString>;
// Title → one entry per page of the topic.
using HelpPagesTable = QHash<QString, QStringList>;
// One group of numbered texts per page of a topic.
using HelpListGroups = QList<QStringList>;

// --- Help topics -------------------------------------------------------------------
// The 13 topic titles, in display order.
QStringList makeHelpTitles(const Localise& localise);
// Title → cover image of the topic's cell.
HelpTextTable makeHelpTipImages(const Localise& localise);
// Title → image of each page.
HelpPagesTable makeHelpPageImages(const Localise& localise);
// Title → subtitle of each page (empty for topics whose pages have none).
HelpPagesTable makeHelpPageSubtitles(const Localise& localise);
// Title → description of each page; a page that joins two texts has them on two lines.
HelpPagesTable makeHelpPageDescriptions(const Localise& localise);
// The numbered lists of the projects topic's two pages.
HelpListGroups makeProjectsHelpList(const Localise& localise);
// The numbered lists of the interface topic's 13 pages.
HelpListGroups makeInterfaceHelpList(const Localise& localise);
// Title → video id: the 13 topics and the interface topic, which the list does not show.
HelpTextTable makeHelpVideoIds(const Localise& localise);

// --- Video tutorials ---------------------------------------------------------------
// The 19 tutorial titles, in display order.
QStringList makeVideoTitles(const Localise& localise);
// Tutorial title → thumbnail image.
HelpTextTable makeVideoImages(const Localise& localise);
// Tutorial title → video id.
HelpTextTable makeVideoIds(const Localise& localise);

// --- The process-wide tables, localised through Texts::get on first read ------------
const QStringList& helpTitles();
const HelpTextTable& helpTipImages();
const HelpPagesTable& helpPageImages();
const HelpPagesTable& helpPageSubtitles();
const HelpPagesTable& helpPageDescriptions();
const HelpListGroups& projectsHelpList();
const HelpListGroups& interfaceHelpList();
const HelpTextTable& helpVideoIds();
const QStringList& videoTitles();
const HelpTextTable& videoImages();
const HelpTextTable& videoIds();

// The entries of `title` in a pages table, or none when the table does not hold it.
QStringList entriesFor(const HelpPagesTable& table, const QString& title);

} // namespace onboarding

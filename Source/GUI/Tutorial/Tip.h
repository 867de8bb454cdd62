#pragma once
// One help topic's pages, as the help screens show them side by side: a picture per page
// and, for the pages that have them, a subtitle, a description and a short numbered list.
// `subtitles`, `descriptions` and `list` are each empty when no page has that part, or
// hold one entry (possibly none) per picture, read by page index. A plain value.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tutorial {

struct Tip {
    QString titleId;
    QStringList images;
    QList<std::optional<QString>> subtitles;
    QList<std::optional<QString>> descriptions;
    QList<std::optional<QStringList>> list;
};

} // namespace tutorial

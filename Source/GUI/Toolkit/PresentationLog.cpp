/*
 * Keeps a bounded list of text lines, oldest first, and gives objects the names used in them.
 */
#include "GUI/Toolkit/PresentationLog.h"

#include <QMetaObject>
#include <QObject>

namespace toolkit {

PresentationLog& PresentationLog::shared() {
    static PresentationLog log;
    return log;
}

void PresentationLog::record(const QString& line) {
    lines_.append(line);
    // One line is added per call, so removing one is enough: the 1001st pushes out the first.
    if (lines_.size() > kCapacity) lines_.removeFirst();
}

QStringList PresentationLog::linesStartingWith(const QString& prefix) const {
    QStringList out;
    for (const QString& line : lines_)
        if (line.startsWith(prefix)) out.append(line);
    return out;
}

QString PresentationLog::nameOf(const QObject* object) {
    if (!object) return QStringLiteral("(none)");
    if (!object->objectName().isEmpty()) return object->objectName();
    const QString className = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colons = className.lastIndexOf(QLatin1String("::"));
    // For "toolkit::Popover" the last "::" is at 7, so the name starts at 9: "Popover".
    return colons < 0 ? className : className.mid(colons + 2);
}

} // namespace toolkit

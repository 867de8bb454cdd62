#pragma once
// What the help pages' tests share: the Tip of a topic as the help screen gathers it from
// the help tables, and an image store over a temporary folder where a test puts the
// pictures it names, at the sizes it chooses.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Tutorial/Tip.h"

namespace onboarding::testing {

inline tutorial::Tip helpTipOf(const QString& title) {
    tutorial::Tip tip;
    tip.titleId = title;
    tip.images = entriesFor(helpPageImages(), title);
    for (const QString& subtitle : entriesFor(helpPageSubtitles(), title)) tip.subtitles.append(subtitle);
    for (const QString& description : entriesFor(helpPageDescriptions(), title))
        tip.descriptions.append(description);
    if (title == toolkit::Texts::get(QStringLiteral("HELP_TABLE_HELP_PROJECTS")))
        for (const QStringList& group : projectsHelpList()) tip.list.append(group);
    return tip;
}

class PictureFolder {
public:
    PictureFolder()
        : store_([this](const QString& fileName) {
              const QString path = dir_.filePath(fileName);
              return QFile::exists(path) ? path : QString();
          }) {}

    // A plain picture of `size` pixels under `name`.
    void add(const QString& name, QSize size, QColor colour = Qt::darkCyan) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(dir_.filePath(name + QStringLiteral(".png")));
    }
    const toolkit::ImageStore& store() const { return store_; }

private:
    QTemporaryDir dir_;
    toolkit::ImageStore store_;
};

} // namespace onboarding::testing

#pragma once
// The user's photo library on a desktop: the folder "Velmora" in the Pictures folder.
// Saving writes a new file there atomically (a reader never sees half an image, a crash
// leaves no partial file), never replacing one that exists; picking opens the file picker
// in that folder, for images, and hands over staged copies. Main thread.

#include <QImage>
#include <QString>

#include "GUI/Toolkit/FilePicker.h"

namespace toolkit {

class PhotoLibrary {
public:
    static constexpr int kJpegQuality = 92;

    explicit PhotoLibrary(QString folder = defaultFolder());

    // The Pictures folder's "Velmora".
    static QString defaultFolder();
    const QString& folder() const { return folder_; }
    // The image extensions a pick accepts.
    static QStringList imageExtensions();

    // Saves `image` as "<baseName> <n>.<format>" (jpg or png), the first number free; the
    // path, or "" (with an ERROR line) when it could not be written.
    QString save(const QImage& image, const QString& baseName = QStringLiteral("Velmora"),
                 const QString& format = QStringLiteral("jpg"));
    // Lets the user pick an image, starting in the library.
    void pick(FilePicker& picker, QWidget* parent, QObject* owner, FilePicker::Picked picked);

private:
    QString folder_;
};

} // namespace toolkit

#pragma once
// The user's photo library on a desktop: the folder "Velmora" in the Pictures folder.
// Saving writes a new file there atomically (a reader never sees half an image, a crash
// leaves no partial file), never replacing one that exists; picking opens the file picker
// in that folder, for images, and hands over staged copies. saveImage() is the seam tests
// replace (a library that records, or one that fails). Main thread.

#include <QImage>
#include <QString>

#include "GUI/Toolkit/FilePicker.h"

namespace toolkit {

class PhotoLibrary {
public:
    static constexpr int kJpegQuality = 92;

    // What a save did: the file written, or, when none was, why (a text for the user).
    struct SaveResult {
        QString path;
        QString error;
        bool saved() const { return !path.isEmpty(); }
    };

    explicit PhotoLibrary(QString folder = defaultFolder());
    virtual ~PhotoLibrary() = default;

    // The Pictures folder's "Velmora".
    static QString defaultFolder();
    const QString& folder() const { return folder_; }
    // The image extensions a pick accepts.
    static QStringList imageExtensions();

    // Saves `image` as "<baseName> <n>.<format>" (jpg or png), the first number free; the
    // path, or "" and the reason (with an ERROR line) when it could not be written.
    virtual SaveResult saveImage(const QImage& image, const QString& baseName = QStringLiteral("Velmora"),
                                 const QString& format = QStringLiteral("jpg"));
    // saveImage() without the reason.
    QString save(const QImage& image, const QString& baseName = QStringLiteral("Velmora"),
                 const QString& format = QStringLiteral("jpg")) {
        return saveImage(image, baseName, format).path;
    }
    // Lets the user pick an image, starting in the library.
    void pick(FilePicker& picker, QWidget* parent, QObject* owner, FilePicker::Picked picked);

private:
    QString folder_;
};

} // namespace toolkit

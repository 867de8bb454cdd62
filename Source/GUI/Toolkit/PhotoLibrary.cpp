/*
 * Encodes images in memory and stores them as numbered files in one folder, and opens a given file
 * picker on that same folder. A save encodes, makes the folder, looks for a free number and
 * writes; the first step that fails ends it with an empty path and a text for the user.
 */
#include "GUI/Toolkit/PhotoLibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "GUI/Toolkit/Texts.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {
constexpr TextKey kPickImageText{"TOOLKIT_PICK_IMAGE"};
constexpr TextKey kSaveFailedText{"TOOLKIT_PHOTO_LIBRARY_SAVE_FAILED"};
} // namespace

PhotoLibrary::PhotoLibrary(QString folder) : folder_(std::move(folder)) {}

QString PhotoLibrary::defaultFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Without a Pictures location the folder stays empty, which saveImage() refuses; appending to
    // the empty string would give "/Velmora" at the root of the disk.
    return pictures.isEmpty() ? QString() : pictures + QStringLiteral("/Velmora");
}

QStringList PhotoLibrary::imageExtensions() {
    return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp")};
}

PhotoLibrary::SaveResult PhotoLibrary::saveImage(const QImage& image, const QString& baseName,
                                                 const QString& format) {
    const SaveResult failed{{}, Texts::get(kSaveFailedText).arg(folder_)};
    // Whatever is not "png", in upper or lower case, is written as JPEG with the extension jpg.
    const bool png = format.compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
    QByteArray bytes;
    // Encoded into memory first, so an image that cannot be encoded leaves neither folder nor file
    // behind.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || folder_.isEmpty() ||
        !image.save(&buffer, png ? "PNG" : "JPG", png ? -1 : kJpegQuality)) {
        VMR_LOG_ERROR("Photo library: the image could not be encoded");
        return failed;
    }
    if (!QDir().mkpath(folder_)) {
        VMR_LOG_ERROR("Photo library: %s could not be made", folder_.toUtf8().constData());
        return failed;
    }
    const QString extension = png ? QStringLiteral("png") : QStringLiteral("jpg");
    // With "Velmora 1.jpg" and "Velmora 2.jpg" there, n stops at 3. A failed write returns at once
    // instead of trying the next number.
    for (int n = 1; n < 100000; ++n) {
        const QString path = QStringLiteral("%1/%2 %3.%4").arg(folder_, baseName).arg(n).arg(extension);
        if (QFile::exists(path)) continue;
        if (!platform::AtomicFileWriter::write(
                path.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())), 0644))
            return failed;
        return {path, {}};
    }
    VMR_LOG_ERROR("Photo library: no free name in %s", folder_.toUtf8().constData());
    return failed;
}

void PhotoLibrary::pick(FilePicker& picker, QWidget* parent, QObject* owner, FilePicker::Picked picked) {
    FileDialog::Request request;
    request.mode = FileDialog::Mode::OpenFile;
    request.title = Texts::get(kPickImageText);
    request.extensions = imageExtensions();
    request.directory = folder_;
    picker.pick(parent, request, owner, std::move(picked));
}

} // namespace toolkit

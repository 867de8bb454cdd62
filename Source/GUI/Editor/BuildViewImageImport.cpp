// Bringing an image in: the camera's permission and its two alerts, the photo view sliding
// in and out, a plan photo handed to the plan-import screen, a texture photo imported as a
// material, and the image picker's plans and textures.
#include "GUI/Editor/BuildViewImageImport.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPoint>
#include <QPointer>
#include <QStandardPaths>
#include <QUuid>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppNotifications.h"
#include "GUI/AppShell/SharedOperations.h"
#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/ImportPlanViewController.h"
#include "GUI/EditorPanels/TakePhotoView.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/CameraService.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/PhotoLibrary.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SystemSettings.h"
#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/Logger.h"
#include "Platform/PrivateFolder.h"

namespace editor {

using editorpanels::ImportType;
using editorpanels::TakePhotoView;
using ImageImport = BuildViewController::ImageImport;

namespace image_import_detail {

// Brings a picture into the editor from the camera or the image library. The camera path checks
// permission, slides a photo view in and registers an observer for the chosen import type; the
// announcement of a photo then runs the matching handler, which writes the picture to a file,
// passes it on and slides the view out. The library path ends in imagePicked, which picks the plan
// or texture route from the screen's importType. Both paths share the screen's ImageImport, which
// holds the observer ids and staged files, and callbacks that may outlive their objects go through
// QPointer guards.
void consoleLine(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

QString importText(toolkit::TextKey key) {
    return toolkit::Texts::get(key);
}

// Returns the alert without buttons and not yet shown; each caller adds its own actions and then
// presents it.
toolkit::AlertController* makeImportAlert(toolkit::TextKey title, toolkit::TextKey message) {
    auto* alert = new toolkit::AlertController(importText(title), importText(message));
    alert->setTint(toolkit::Palette::vmraMainColor().toQColor());
    return alert;
}

// Looks through the screen's direct children only and wants both the type and the tag to match.
// The tag matters because slideOut clears it before the view is deleted, so a view that is merely
// waiting for deletion is not found again.
TakePhotoView* findPhotoView(const QWidget& screen) {
    for (QObject* child : screen.children()) {
        auto* view = qobject_cast<TakePhotoView*>(child);
        if (view && view->property(ImageImport::kTagProperty).toInt() == ImageImport::kPhotoViewTag)
            return view;
    }
    return nullptr;
}

// The plan-import screen in a navigation controller, full screen, dissolving in.
void presentPlanScreen(toolkit::ViewController& presenter, editorpanels::ImportPlanViewController* screen) {
    auto* navigation = new toolkit::NavigationController(screen);
    presenter.present(navigation, toolkit::PresentationStyle::FullScreen, toolkit::Transition::CrossDissolve,
                      true);
}

// Reads a picked image, refusing one larger than the bound.
QImage readPickedImage(const QString& path) {
    const QFileInfo info(path);
    // The size is checked before any decoding. The bound is 64 << 20 = 67,108,864 bytes, and a
    // file of exactly that size still passes.
    if (!info.isFile() || info.size() > ImageImport::kMaxImageBytes) {
        VMR_LOG_WARNING("Image import: %s is missing or larger than %lld bytes", path.toUtf8().constData(),
                        static_cast<long long>(ImageImport::kMaxImageBytes));
        return {};
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file's metadata while reading, so the pixels come out
    // upright and importPickedPlan can pass an orientation of 0.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        VMR_LOG_WARNING("Image import: %s cannot be read: %s", path.toUtf8().constData(),
                        reader.errorString().toUtf8().constData());
    return image;
}

// Writes to `error` only when the removal fails, so a caller that starts with an empty string can
// test it afterwards to learn whether anything went wrong.
bool removeFile(const QString& path, QString* error) {
    QFile file(path);
    if (file.remove()) return true;
    *error = file.errorString();
    return false;
}

} // namespace image_import_detail

// --- The screen's operations -------------------------------------------------------------

BuildViewController::ImageImport& BuildViewController::imageImport() {
    // Created on first use, so a screen that never imports an image has none; later calls return
    // the same object with its observers and kept files.
    if (!imageImport_) imageImport_ = new ImageImport(*this);
    return *imageImport_;
}

void BuildViewController::openCameraForImport(ImportType type) {
    std::unique_ptr<toolkit::CameraService> camera = toolkit::CameraService::create();
    switch (camera->authorization()) {
    case toolkit::CameraAuthorization::NotDetermined:
        // release() gives up ownership here and requestCameraAccess takes it over, because the
        // service must outlive this function to deliver its answer. In the other cases the service
        // is destroyed on return.
        imageImport().requestCameraAccess(*camera.release(), type);
        break;
    case toolkit::CameraAuthorization::Restricted:
        showCameraUnavailableAlert(type);
        break;
    case toolkit::CameraAuthorization::Denied:
        showCameraDeniedAlert();
        break;
    case toolkit::CameraAuthorization::Authorized:
        showTakePhotoView(type);
        break;
    }
}

void BuildViewController::showCameraDeniedAlert() {
    toolkit::AlertController* alert =
        image_import_detail::makeImportAlert(ImageImport::kDeniedTitle, ImageImport::kDeniedMessage);
    alert->addAction(image_import_detail::importText(ImageImport::kCancelButton));
    alert->addAction(image_import_detail::importText(ImageImport::kSettingsButton),
                     toolkit::AlertController::Action::Style::Cancel, [] {
                         toolkit::SystemSettings::open([](bool) {
                             image_import_detail::consoleLine(
                                 QString::fromUtf8(ImageImport::kSettingsOpenedLine));
                         });
                     });
    present(alert, true);
}

void BuildViewController::showCameraUnavailableAlert(ImportType type) {
    toolkit::AlertController* alert = image_import_detail::makeImportAlert(ImageImport::kUnavailableTitle,
                                                                           ImageImport::kUnavailableMessage);
    // The alert's actions run later, when the screen may already be gone, so they hold a guarded
    // pointer instead of `this`.
    const QPointer<BuildViewController> screen(this);
    alert->addAction(image_import_detail::importText(ImageImport::kRetryButton),
                     toolkit::AlertController::Action::Style::Default, [screen, type] {
                         if (!screen) return;
                         // Retry looks for a camera afresh. With one present the whole permission
                         // check runs again; without one this same alert comes back, so the user
                         // can retry repeatedly or leave by another button.
                         if (ImageImport::hasCameraSource())
                             screen->openCameraForImport(type);
                         else
                             screen->showCameraUnavailableAlert(type);
                     });
    alert->addAction(image_import_detail::importText(ImageImport::kLibraryButton),
                     toolkit::AlertController::Action::Style::Default, [screen, type] {
                         if (screen) screen->openPhotoLibrary(type);
                     });
    alert->addAction(image_import_detail::importText(ImageImport::kCancelButton),
                     toolkit::AlertController::Action::Style::Cancel);
    present(alert, true);
}

void BuildViewController::openPhotoLibrary(ImportType type) {
    ImageImport& import = imageImport();
    toolkit::FilePicker picker(import.fileDialog());
    toolkit::PhotoLibrary library(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // The picker's answer goes to the import object, so that is what the guard watches; an answer
    // arriving after it is destroyed is dropped.
    const QPointer<ImageImport> receiver(&import);
    library.pick(picker, this, &import, [receiver](toolkit::StagedFiles files) {
        if (receiver) receiver->imagePicked(std::move(files));
    });
    importType = type;
}

void BuildViewController::showTakePhotoView(ImportType type) {
    auto* view = new TakePhotoView(this);
    ImageImport& import = imageImport();
    view->setDelegate(&import);
    view->setSuperViewController(this);
    // This tag is how findPhotoView recognises the view later; without it the photo handlers, the
    // back button and fitPhotoView would find nothing.
    view->setProperty(ImageImport::kTagProperty, ImageImport::kPhotoViewTag);
    view->setGeometry(rect());
    view->show();
    view->raise();
    // From just below the screen up into it.
    view->move(0, height());
    toolkit::Animator::Timing timing;
    timing.duration = ImageImport::kSlideDuration;
    // Animates from the position set just above: on a screen 800 pixels high the view goes from y
    // = 800 to y = 0 in half a second.
    toolkit::Animator::shared().animate(view, "pos", QPoint(0, 0), timing);
    view->setImportType(type);
    view->setupCameras();
    import.observe(type);
}

QWidget* BuildViewController::photoView() const {
    return image_import_detail::findPhotoView(*this);
}

void BuildViewController::fitPhotoView(const QSizeF& size) {
    TakePhotoView* view = image_import_detail::findPhotoView(*this);
    // A resize with no photo view open is normal and needs no work.
    if (!view) return;
    // Rounds to the nearest pixel instead of cutting off: 1023.6 by 767.4 becomes 1024 by 767. The
    // preview below gets the same size, so it keeps covering the view.
    const QRect frame(0, 0, static_cast<int>(std::lround(size.width())),
                      static_cast<int>(std::lround(size.height())));
    view->setGeometry(frame);
    if (QWidget* preview = view->cameraPreviewLayer())
        preview->setGeometry(QRect(QPoint(0, 0), frame.size()));
}

void BuildViewController::handleDidTakePlanPhotoWithNotification() {
    TakePhotoView* view = image_import_detail::findPhotoView(*this);
    // Without a view or a picture nothing happens at all, and a view that is present stays open.
    // Past this point the view slides out however the import ends.
    if (!view || view->image().isNull()) return;
    ImageImport& import = imageImport();
    auto* plan = toolkit::ScreenRegistry::instantiateAs<editorpanels::ImportPlanViewController>(
        QString::fromLatin1(editorpanels::ImportPlanViewController::kScreenName));
    if (plan) {
        plan->setDelegate(&import.planDelegate());
        // Turning the pixels and setting the orientation go together: the pair must be used as a
        // whole, or the plan would be turned twice or not at all.
        const auto [image, orientation] =
            ImageImport::planPhoto(view->image(), toolkit::DeviceProfile::current().orientation());
        plan->setImage(image);
        plan->setOrientation(orientation);
        // The picture is encoded in memory first, so an encoding failure is known before any file
        // is created.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        QString path;
        if (image.save(&buffer, "JPG", ImageImport::kPlanPhotoQuality))
            path = import.writePhoto(jpeg, &error);
        else
            error = QStringLiteral("the photo could not be encoded");
        // An empty path stands for both failures, encoding and writing, with the reason in
        // `error`.
        if (path.isEmpty()) {
            // The screen would let the user place the markers and type a distance for an
            // import that cannot happen: say so now instead.
            VMR_LOG_ERROR("Plan photo: %s", error.toUtf8().constData());
            // The screen has not been presented yet, so no navigation controller has received it
            // and it is deleted here.
            delete plan;
            shell::showErrorAlert(*this,
                                  image_import_detail::importText(ImageImport::kPlanPhotoFailedMessage));
        } else {
            plan->setImagePath(path);
            image_import_detail::presentPlanScreen(*this, plan);
        }
    }
    import.slideOut(view, ImportType::plan);
}

void BuildViewController::handleDidTakeTexturePhotoWithNotification() {
    TakePhotoView* view = image_import_detail::findPhotoView(*this);
    if (!view) return;
    ImageImport& import = imageImport();
    QString error;
    if (view->imageData().isEmpty()) {
        error = QStringLiteral("The photo view holds no photo to import.");
    } else if (const QString path = import.writePhoto(view->imageData(), &error); !path.isEmpty()) {
        // The file is removed as soon as this call returns, so importTexture must have finished
        // reading it by then.
        app_.importTexture(path.toStdString(),
                           ImageImport::textureOrientation(toolkit::DeviceProfile::current().orientation()));
        image_import_detail::removeFile(path, &error);
    }
    // Reports whichever step failed: no photo held, the file not written, or the temporary file
    // not removed. The reload and the slide out follow in each case.
    if (!error.isEmpty()) image_import_detail::consoleLine(error);
    reloadMaterials(QString::fromLatin1(kImportedMaterials));
    import.slideOut(view, ImportType::texture);
}

// --- ImageImport -------------------------------------------------------------------------

ImageImport::ImageImport(BuildViewController& screen)
    : projects::ScreenshotDelegate(&screen), screen_(screen) {}

ImageImport::~ImageImport() {
    // Needed when the screen closes while the photo view is still open or sliding: the animation's
    // callback skips the observers once this object is gone. Ids already removed are 0 and are
    // passed over.
    removeObserver(planObserver_);
    removeObserver(textureObserver_);
}

// Either the pixels are turned and the angle is 0, or the picture stays as taken and the angle
// carries the turn. Portrait gives the untouched photo with -90; upside down gives a photo turned
// by half a circle with 0; an unknown orientation gives the photo unchanged with 0.
std::pair<QImage, float> ImageImport::planPhoto(const QImage& photo, int interfaceOrientation) {
    using Profile = toolkit::DeviceProfile;
    switch (interfaceOrientation) {
    case Profile::kOrientationPortrait:
        return {photo, -90.0f};
    case Profile::kOrientationPortraitUpsideDown:
        return {toolkit::ImageOps::rotated(photo, M_PI), 0.0f};
    case Profile::kOrientationLandscapeRight:
        return {toolkit::ImageOps::rotated(photo, M_PI / 2), 0.0f};
    case Profile::kOrientationLandscapeLeft:
        return {toolkit::ImageOps::rotated(photo, -M_PI / 2), 0.0f};
    default:
        return {photo, 0.0f};
    }
}

// Unlike planPhoto, this never touches the pixels: the photo's bytes are written as the view holds
// them, so the angle must carry the whole turn. Landscape left and unknown values share the 0 of
// the default case.
float ImageImport::textureOrientation(int interfaceOrientation) {
    using Profile = toolkit::DeviceProfile;
    switch (interfaceOrientation) {
    case Profile::kOrientationPortrait:
        return -90.0f;
    case Profile::kOrientationPortraitUpsideDown:
        return 90.0f;
    case Profile::kOrientationLandscapeRight:
        return 180.0f;
    default:
        return 0.0f;
    }
}

// Asks about the device, not the permission, using a short-lived service of its own; no service
// counts as no camera.
bool ImageImport::hasCameraSource() {
    const std::unique_ptr<toolkit::CameraService> camera = toolkit::CameraService::create();
    return camera && camera->hasCamera();
}

void ImageImport::didTapTakeBackButton(QAbstractButton*) {
    // Backing out has no import type, and passing nullopt makes slideOut remove both observers.
    if (auto* view = image_import_detail::findPhotoView(screen_)) slideOut(view, std::nullopt);
}

void ImageImport::didTapTakePhotoButton(QAbstractButton*) {
    // Gives visual feedback only. The picture itself arrives through the observers registered in
    // observe().
    shell::flash(screen_, Qt::black);
}

// Takes ownership of `camera` despite the reference, so it must be a heap object that nothing else
// will delete.
void ImageImport::requestCameraAccess(toolkit::CameraService& camera, ImportType type) {
    // The service lives until it answers (or until the next request replaces it).
    cameraAccess_.reset(&camera);
    const QPointer<BuildViewController> screen(&screen_);
    camera.requestAuthorization(this, [screen, type](bool granted) {
        // A refusal leaves the screen as it is, with a console line and no alert; the photo view
        // opens only on a grant.
        if (!granted) {
            image_import_detail::consoleLine(QString::fromLatin1(kPermissionDeniedLine));
            return;
        }
        if (screen) screen->showTakePhotoView(type);
    });
}

toolkit::FileDialog& ImageImport::fileDialog() {
    // A dialog set from outside wins. Otherwise one Qt dialog is made on first need and kept, so
    // the returned reference stays valid while this object lives.
    if (fileDialog_) return *fileDialog_;
    if (!ownFileDialog_) ownFileDialog_ = std::make_unique<toolkit::QtFileDialog>();
    return *ownFileDialog_;
}

// A folder that was set is returned unchecked. Otherwise the candidates are tried in order and the
// first one that can be made private wins: a candidate "/tmp/a" gives "/tmp/a/photos". That last
// folder is not created here; writePhoto does it.
QString ImageImport::photoFolder() const {
    if (!photoFolder_.isEmpty()) return photoFolder_;
    for (const std::string& candidate : platform::LinuxStorageRoots::temporaryPathCandidates())
        if (platform::PrivateFolder::ensure(candidate))
            return QString::fromStdString(candidate) + QLatin1Char('/') + QLatin1String(kPhotoFolderName);
    // No usable candidate: writePhoto turns this empty result into an error.
    return {};
}

QString ImageImport::writePhoto(const QByteArray& bytes, QString* error) const {
    const QString folder = photoFolder();
    if (folder.isEmpty() || !platform::PrivateFolder::ensure(folder.toStdString())) {
        *error = QStringLiteral("No private folder for the photo at %1").arg(folder);
        return {};
    }
    const QString path = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".jpg");
    // open() and unlink() take bytes in the file system's encoding, not a QString, and both must
    // use the same name.
    const QByteArray native = QFile::encodeName(path);
    // Mode 0600 keeps the photo readable by its owner alone, and O_CLOEXEC keeps the descriptor
    // from leaking into programs the process starts.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("The photo could not be written to %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    bool written = true;
    // write() may accept less than it is given: if 4,096 of 10,000 bytes go through, the pointer
    // moves on and 5,904 remain for the next round.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        // A signal interrupted the call before any byte was written, so the same piece is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure as well; otherwise a write that makes no progress would loop
        // forever.
        if (n <= 0) {
            written = false;
            break;
        }
        data += n;
        left -= n;
    }
    if (written && ::fsync(fd) != 0) written = false;
    // Taken before close(), which can overwrite errno and hide the reason a write or fsync failed.
    const int savedErrno = errno;
    // Runs after a failed write too, so the descriptor is not leaked. An error on closing also
    // makes the photo count as unwritten, and the partial file is then unlinked: a returned path
    // names a completely written file.
    if (::close(fd) != 0) written = false;
    if (!written) {
        *error = QStringLiteral("The photo could not be written to %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(savedErrno)));
        ::unlink(native.constData());
        return {};
    }
    return path;
}

void ImageImport::observe(ImportType type) {
    toolkit::NotificationCenter& center = toolkit::NotificationCenter::defaultCenter();
    const QPointer<BuildViewController> screen(&screen_);
    if (type == ImportType::plan) {
        // Dropping the earlier observer first keeps at most one per type; otherwise opening the
        // photo view twice would handle a single photo twice.
        removeObserver(planObserver_);
        planObserver_ = center.observe(QString::fromLatin1(shell::notifications::kDidPlanPhotoTaken),
                                       &screen_, [screen](const QVariantMap&) {
                                           if (screen) screen->handleDidTakePlanPhotoWithNotification();
                                       });
    } else {
        removeObserver(textureObserver_);
        textureObserver_ = center.observe(QString::fromLatin1(shell::notifications::kDidTexturePhotoTaken),
                                          &screen_, [screen](const QVariantMap&) {
                                              if (screen) screen->handleDidTakeTexturePhotoWithNotification();
                                          });
    }
}

// Takes the id by reference and resets it to 0, so calling it again for the same field does
// nothing.
void ImageImport::removeObserver(std::uint64_t& id) {
    if (id != 0) toolkit::NotificationCenter::defaultCenter().remove(id);
    id = 0;
}

void ImageImport::slideOut(TakePhotoView* view, std::optional<ImportType> type) {
    // Begins from the fully shown position, wherever the view was at that moment.
    view->move(0, 0);
    toolkit::Animator::Timing timing;
    timing.duration = kSlideDuration;
    // The view and this object can each disappear during the half second of the slide, so each is
    // guarded on its own.
    const QPointer<TakePhotoView> guard(view);
    const QPointer<ImageImport> self(this);
    toolkit::Animator::shared().animate(
        view, "pos", QPoint(0, screen_.height()), timing, [guard, self, type](bool) {
            if (self) {
                // No type removes both observers; a type removes just its own, so finishing a plan
                // photo leaves a texture observer in place. This comes before the view check, so
                // the observers go even if the view is already destroyed.
                if (!type || *type == ImportType::plan) self->removeObserver(self->planObserver_);
                if (!type || *type == ImportType::texture) self->removeObserver(self->textureObserver_);
            }
            if (!guard) return;
            // Cuts the connections from the capture session to the view, so session signals no
            // longer reach a view on its way out.
            QObject::disconnect(&guard->captureSession(), nullptr, guard.data(), nullptr);
            // deleteLater() leaves the view a child of the screen until the event loop runs, so
            // the tag is cleared now to stop findPhotoView returning it.
            guard->setProperty(kTagProperty, QVariant());
            guard->hide();
            guard->deleteLater();
        });
}

void ImageImport::imagePicked(toolkit::StagedFiles files) {
    if (files.isEmpty()) return;
    // One image is imported per pick; further files are ignored.
    const QString path = files.paths().front();
    // The picker's answer carries files but no type, so the choice made in openPhotoLibrary is
    // read back from the screen.
    if (screen_.importType == ImportType::plan) {
        // On failure the files are not moved, so pickedPlan_ still holds the earlier pick, which
        // an earlier plan screen may be using.
        if (!importPickedPlan(path)) return;
        // Kept for the plan-import screen; the previous pick's copy goes now.
        pickedPlan_ = std::move(files);
    } else {
        importPickedTexture(path);
    }
}

// The plan screen gets both the decoded picture and the path of the staged copy, so that copy must
// outlast this call; returning true tells imagePicked to keep it.
bool ImageImport::importPickedPlan(const QString& path) {
    const QImage image = image_import_detail::readPickedImage(path);
    if (image.isNull()) return false;
    auto* plan = toolkit::ScreenRegistry::instantiateAs<editorpanels::ImportPlanViewController>(
        QString::fromLatin1(editorpanels::ImportPlanViewController::kScreenName));
    if (!plan) return false;
    plan->setDelegate(&planDelegate_);
    plan->setImage(image);
    plan->setOrientation(0.0f);
    plan->setImagePath(path);
    image_import_detail::presentPlanScreen(screen_, plan);
    return true;
}

void ImageImport::importPickedTexture(const QString& path) {
    const QFileInfo info(path);
    // Repeats the check of readPickedImage because a texture is not decoded here: its path goes
    // straight to importTexture.
    if (!info.isFile() || info.size() > kMaxImageBytes) {
        VMR_LOG_WARNING("Image import: %s is missing or larger than %lld bytes", path.toUtf8().constData(),
                        static_cast<long long>(kMaxImageBytes));
        return;
    }
    // A picked file has no interface orientation to make up for, unlike a photo just taken, so the
    // angle is 0.
    screen_.app_.importTexture(path.toStdString(), 0.0f);
    screen_.reloadMaterials(QString::fromLatin1(kImportedMaterials));
    QString error;
    if (!image_import_detail::removeFile(path, &error)) image_import_detail::consoleLine(error);
}

} // namespace editor

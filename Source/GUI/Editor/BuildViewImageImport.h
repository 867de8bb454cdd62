#pragma once
// The editor's side of bringing an image in (BuildViewController's ImageImport): the
// photo view's delegate (its back and shutter buttons), the observers of the photo
// view's announcements, the camera asked for its permission, the image picker's answer,
// and the files photos are written to.
//
// - Photos are written to a folder of their own under the first private temporary folder
//   (made 0700), each to a new file with a fresh UUID name, created exclusively (never
//   over a file that exists, never through a link), flushed before it is handed on.
// - Picked images arrive as staged copies (toolkit::FilePicker): a picked plan's copy is
//   kept until the next pick (the plan-import screen hands it to the core, which deletes
//   it once read); a picked texture's copy is deleted once imported. The user's own file
//   is only ever read.
// - A picked image is read only up to kMaxImageBytes; a larger or unreadable one imports
//   nothing (a WARNING says why).
//
// Owned by the screen (a child of it). Main thread.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/ImportPlanDelegate.h"
#include "GUI/EditorPanels/ImportType.h"
#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Toolkit/FilePicker.h"
#include "GUI/Toolkit/Texts.h"

namespace toolkit {
class CameraService;
class FileDialog;
} // namespace toolkit

namespace editorpanels {
class TakePhotoView;
}

namespace editor {

class BuildViewController::ImageImport : public projects::ScreenshotDelegate {
    Q_OBJECT
public:
    static constexpr int kPhotoViewTag = 98;
    static constexpr const char* kTagProperty = "tag";
    // The photo view slides in and out this long (seconds).
    static constexpr double kSlideDuration = 0.5;
    // A plan photo's JPEG quality.
    static constexpr int kPlanPhotoQuality = 80;
    // The largest picked image read.
    static constexpr std::int64_t kMaxImageBytes = std::int64_t(64) << 20;
    // The photos' folder under the private temporary folder.
    static constexpr const char* kPhotoFolderName = "photos";

    // Console lines (for the developer).
    static constexpr const char* kPermissionDeniedLine = "Permission denied";
    static constexpr const char* kSettingsOpenedLine = "Camera a ouvert Réglages";

    static constexpr toolkit::TextKey kDeniedTitle{"POP_UP_CAMERA_AUTHORIZATION_DENIED_TITLE"};
    static constexpr toolkit::TextKey kDeniedMessage{"POP_UP_CAMERA_AUTHORIZATION_DENIED_DESCRIPTION"};
    static constexpr toolkit::TextKey kSettingsButton{"POP_UP_CAMERA_SETTINGS_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kUnavailableTitle{"POP_UP_CAMERA_DISABLE_RESTRICTION_TITLE"};
    static constexpr toolkit::TextKey kUnavailableMessage{"POP_UP_CAMERA_DISABLE_RESTRICTION_DESCRIPTION"};
    static constexpr toolkit::TextKey kRetryButton{"ALERT_CONTROLLER_RETRY_ACTION_TEXT"};
    static constexpr toolkit::TextKey kLibraryButton{"ALERT_CONTROLLER_OPEN_PHOTOS_LIBRARY_ACTION_TEXT"};
    static constexpr toolkit::TextKey kCancelButton{"ALERT_BUTTON_CANCEL"};
    // A plan photo whose file could not be written (the plan-import screen's own words).
    static constexpr toolkit::TextKey kPlanPhotoFailedMessage{"IMPORT_PLAN_NO_IMAGE_FILE"};

    explicit ImageImport(BuildViewController& screen);
    ~ImageImport() override;

    // The picture a plan photo shows on the plan-import screen and the orientation the
    // core is given, for an interface orientation (DeviceProfile's numbering).
    static std::pair<QImage, float> planPhoto(const QImage& photo, int interfaceOrientation);
    // The orientation a texture photo is imported with.
    static float textureOrientation(int interfaceOrientation);
    // Whether the machine has a camera to take photos with.
    static bool hasCameraSource();

    // The photo view's buttons.
    void didTapTakeBackButton(QAbstractButton* button) override;
    void didTapTakePhotoButton(QAbstractButton* button) override;

    // The image picker's answer: the staged copies, none when the user cancelled.
    void imagePicked(toolkit::StagedFiles files);

    // Asks for the camera's permission; `granted` runs (on the main thread) when it is.
    void requestCameraAccess(toolkit::CameraService& camera, editorpanels::ImportType type);

    // The file dialog the picker opens: Qt's unless set (not owned; null returns to Qt's).
    void setFileDialog(toolkit::FileDialog* dialog) { fileDialog_ = dialog; }
    toolkit::FileDialog& fileDialog();
    // The folder photos are written to; "" makes it the default one again.
    void setPhotoFolder(const QString& folder) { photoFolder_ = folder; }
    QString photoFolder() const;
    // Writes `bytes` to a new "<UUID>.jpg" in the photos' folder: its path, or "" and the
    // reason in `error`.
    QString writePhoto(const QByteArray& bytes, QString* error) const;

    // The observers of the photo view's announcements (0: none).
    std::uint64_t planObserver() const { return planObserver_; }
    std::uint64_t textureObserver() const { return textureObserver_; }
    void observe(editorpanels::ImportType type);

    // Slides `view` down and out; once it is out, the observers of `type` (both without
    // one) and the view's interruption observer are removed and the view is deleted.
    void slideOut(editorpanels::TakePhotoView* view, std::optional<editorpanels::ImportType> type);

    editorpanels::ImportPlanDelegate& planDelegate() { return planDelegate_; }

private:
    void removeObserver(std::uint64_t& id);
    // False when nothing was shown (no image, no plan-import screen).
    bool importPickedPlan(const QString& path);
    void importPickedTexture(const QString& path);

    BuildViewController& screen_;
    editorpanels::ImportPlanDelegate planDelegate_;
    std::unique_ptr<toolkit::CameraService> cameraAccess_;
    toolkit::FileDialog* fileDialog_ = nullptr;
    std::unique_ptr<toolkit::FileDialog> ownFileDialog_;
    QString photoFolder_;
    std::uint64_t planObserver_ = 0;
    std::uint64_t textureObserver_ = 0;
    // The last picked plan's copy, read by the plan-import screen.
    toolkit::StagedFiles pickedPlan_;
};

} // namespace editor

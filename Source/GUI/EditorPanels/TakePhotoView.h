#pragma once
// The full-screen camera view the editor slides over its screen to take a texture or a
// plan photo: the live preview of its own capture session under a crop frame, a close
// button, a button that switches between the back and the front camera, and the shutter
// (a disc in a ring; either takes the photo). A press on the preview focuses the back
// camera there. The last photo is kept (image, imageData) and announced on the default
// notification centre under the name that matches importType; the editor reads it from
// the view then.
//
// The capture session is a toolkit::CameraService made with the view (or handed to it);
// setupCameras starts it. A camera whose input cannot be made leaves the view without a
// preview, and a capture then only tells the delegate. The crop frame is drawn over the
// preview only: the photo is the camera's whole picture, at the camera's orientation.
//
// Setup and switch failures and a refused focus are written as plain trace lines on the
// standard output (for the developer; the user sees nothing). The session's interruptions (another program
// taking the camera) raise an alert only on a pad sharing its screen (outside the RR
// size class); elsewhere the preview just stops.
//
// Owned by its parent (the editor's view); the delegate and the screen that shows the
// alerts are watched, not owned. Main thread.

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>

#include "GUI/EditorPanels/ImportType.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Toolkit/CameraService.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

class QAbstractButton;

namespace toolkit {
class Button;
class ViewController;
} // namespace toolkit

namespace editorpanels {

class ContainerTakeButton;
class TakeButton;

class TakePhotoView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kInterruptionTitle{"IMPORT_VIEW_CAMERA_ERROR_TITLE"};
    static constexpr toolkit::TextKey kInterruptionMessage{"IMPORT_VIEW_CAMERA_ERROR_DESCRIPTION"};
    static constexpr toolkit::TextKey kInterruptionButton{"PROJECT_MENU_DONE_BUTTON"};
    static constexpr const char* kReverseImage = "takephotoview_white_reversecamera_icon";
    static constexpr const char* kCloseImage = "homebar_white_close_icon";
    // The trace line of a setup without a back camera.
    static constexpr const char* kNoBackCameraLine = "No back camera: the photo view has no preview";

    // The shutter's sides (ring, disc), and those of a pad in the RR size class.
    static constexpr double kContainerButtonHeight = 70;
    static constexpr double kTakeButtonHeight = 55;
    static constexpr double kRegularPadContainerButtonHeight = 80;
    static constexpr double kRegularPadTakeButtonHeight = 65;
    static constexpr double kCropBorderWidth = 1.5;
    // The close and reverse buttons: side, corner radius, distance from the edges.
    static constexpr double kSmallButtonSide = 44;
    static constexpr double kSmallButtonRadius = 5;
    static constexpr double kMargin = 20;
    // The shutter's distance from the bottom (upright) or the right edge (on its side).
    static constexpr double kShutterMargin = 30;
    // The crop frame's constants: its centre's offset from the view's, what it leaves of
    // the view's width (upright) and of its height (on its side), its top and bottom insets.
    static constexpr double kCropCenterY = 0;
    static constexpr double kCropWidthInset = 2 * kMargin;
    static constexpr double kCropHeightInset = 2 * kMargin + kSmallButtonSide;
    static constexpr double kCropTopInset = kMargin + kSmallButtonSide / 2;
    static constexpr double kCropBottomInset = kMargin + kSmallButtonSide / 2;

    // The video orientation the preview takes for an interface orientation (the device
    // profile's numbering; the two landscapes swap), or none for an unknown one.
    static std::optional<int> videoOrientation(int interfaceOrientation);

    // A session from toolkit::CameraService::create().
    explicit TakePhotoView(QWidget* parent = nullptr);
    explicit TakePhotoView(std::unique_ptr<toolkit::CameraService> captureSession, QWidget* parent = nullptr);
    ~TakePhotoView() override;

    toolkit::Button* closeButton() const { return closeButton_; }
    toolkit::Button* reverseButton() const { return reverseButton_; }
    toolkit::StyledView* cropView() const { return cropView_; }
    ContainerTakeButton* containerButton() const { return containerButton_; }
    TakeButton* takeButton() const { return takeButton_; }

    // The crop frame's constraints: centre Y and width make the upright layout, height,
    // top and bottom the layout on its side. Upright at first.
    toolkit::LayoutValue& cropViewCenterYConstraint() { return cropViewCenterYConstraint_; }
    toolkit::LayoutValue& cropViewWidthConstraint() { return cropViewWidthConstraint_; }
    toolkit::LayoutValue& cropViewHeightConstraint() { return cropViewHeightConstraint_; }
    toolkit::LayoutValue& cropViewTopConstraint() { return cropViewTopConstraint_; }
    toolkit::LayoutValue& cropViewBottomConstraint() { return cropViewBottomConstraint_; }

    // Empty until the shutter was first sized.
    std::optional<double> takeButtonHeight() const { return takeButtonHeight_; }
    std::optional<double> containerButtonHeight() const { return containerButtonHeight_; }

    projects::ScreenshotDelegate* delegate() const { return delegate_; }
    void setDelegate(projects::ScreenshotDelegate* delegate) { delegate_ = delegate; }
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* screen) { superViewController_ = screen; }

    toolkit::CameraService& captureSession() const { return *captureSession_; }
    std::optional<toolkit::CameraPosition> backCamera() const { return backCamera_; }
    std::optional<toolkit::CameraPosition> frontCamera() const { return frontCamera_; }
    std::optional<toolkit::CameraPosition> currentCamera() const { return currentCamera_; }
    // Whether the session takes photos: from a setup whose input opened.
    bool hasPhotoOutput() const { return hasPhotoOutput_; }
    // The live preview under every control; null without a working setup.
    QWidget* cameraPreviewLayer() const { return cameraPreviewLayer_; }
    // The video orientation the preview shows in; none until a known orientation set it.
    std::optional<int> previewOrientation() const { return previewOrientation_; }

    // The last photo taken: its picture and its file's bytes (JPEG). Null and empty
    // before the first.
    const QImage& image() const { return image_; }
    const QByteArray& imageData() const { return imageData_; }

    ImportType importType() const { return importType_; }
    void setImportType(ImportType type) { importType_ = type; }

    // Finds the cameras (the last back and the last front one found), opens the back
    // camera's input, then the photo output and the preview. Once per view.
    void setupCameras();
    // From the back camera to the front one and back. Without the other camera nothing
    // changes; an input that cannot be made leaves the session without one, the current
    // camera unchanged.
    void switchCamera();
    // Captures when the session takes photos, then tells the delegate in every case.
    void takePhoto(QAbstractButton* button);
    void updatePreviewOrientation();
    // In the RR size class only: the crop frame's constraints for the interface
    // orientation (nothing for an unknown one).
    void updateCropConstraints();
    // The size class or the device changed: the shutter's corners are rounded again. The
    // view watches its window and the device itself; an owner may call it as well.
    void traitCollectionDidChange();

    void layoutSubviews() override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void configureViews();
    void addTargets();
    void updateButtonSizes();
    void setupInputAndOutput();
    void setupPreviewLayer();
    void focusOnTouch(QPointF positionInView);
    void showInterruptionAlert();
    void photoDelivered(const QByteArray& data);
    void layoutControls();

    std::unique_ptr<toolkit::CameraService> captureSession_;
    toolkit::Button* closeButton_ = nullptr;
    toolkit::Button* reverseButton_ = nullptr;
    toolkit::StyledView* cropView_ = nullptr;
    ContainerTakeButton* containerButton_ = nullptr;
    TakeButton* takeButton_ = nullptr;
    toolkit::LayoutValue cropViewCenterYConstraint_;
    toolkit::LayoutValue cropViewWidthConstraint_;
    toolkit::LayoutValue cropViewHeightConstraint_;
    toolkit::LayoutValue cropViewTopConstraint_;
    toolkit::LayoutValue cropViewBottomConstraint_;
    std::optional<double> takeButtonHeight_;
    std::optional<double> containerButtonHeight_;
    QPointer<projects::ScreenshotDelegate> delegate_;
    QPointer<toolkit::ViewController> superViewController_;
    std::optional<toolkit::CameraPosition> backCamera_;
    std::optional<toolkit::CameraPosition> frontCamera_;
    std::optional<toolkit::CameraPosition> currentCamera_;
    bool setUp_ = false;
    bool hasPhotoOutput_ = false;
    QPointer<QWidget> cameraPreviewLayer_;
    std::optional<int> previewOrientation_;
    QImage image_;
    QByteArray imageData_;
    ImportType importType_ = ImportType::texture;

    // The window whose size gives the size class, and the class last seen.
};

} // namespace editorpanels

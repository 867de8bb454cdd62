#include "GUI/EditorPanels/TakePhotoView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTouchEvent>
#include <algorithm>
#include <iostream>
#include <string>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppNotifications.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/EditorPanels/ContainerTakeButton.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SizeClassWatcher.h"
#include "GUI/Toolkit/ViewController.h"

namespace editorpanels {

namespace {

void photoViewFindable(QWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(QString::fromLatin1(name));
}

void photoViewTrace(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

bool isLandscapeInterface(int orientation) {
    return orientation == toolkit::DeviceProfile::kOrientationLandscapeLeft ||
           orientation == toolkit::DeviceProfile::kOrientationLandscapeRight;
}

bool isPortraitInterface(int orientation) {
    return orientation == toolkit::DeviceProfile::kOrientationPortrait ||
           orientation == toolkit::DeviceProfile::kOrientationPortraitUpsideDown;
}

// The close and reverse buttons: white artwork on dark grey, rounded, over a shadow that
// the unclipped corners let show.
void stylePhotoViewButton(toolkit::Button* button, const char* image) {
    button->setImage(QString::fromLatin1(image));
    button->setCornerRadius(TakePhotoView::kSmallButtonRadius);
    button->setBackgroundColor(toolkit::Palette::darkMediumGrey().toQColor());
    shell::addStandardShadow(*button);
}

} // namespace

std::optional<int> TakePhotoView::videoOrientation(int interfaceOrientation) {
    using Profile = toolkit::DeviceProfile;
    switch (interfaceOrientation) {
    case Profile::kOrientationPortrait:
        return Profile::kOrientationPortrait;
    case Profile::kOrientationPortraitUpsideDown:
        return Profile::kOrientationPortraitUpsideDown;
    // The video's landscapes are named after the device's turn, the interface's after
    // the content's: each is the other's.
    case Profile::kOrientationLandscapeRight:
        return Profile::kOrientationLandscapeLeft;
    case Profile::kOrientationLandscapeLeft:
        return Profile::kOrientationLandscapeRight;
    default:
        return std::nullopt;
    }
}

TakePhotoView::TakePhotoView(QWidget* parent) : TakePhotoView(toolkit::CameraService::create(), parent) {}

TakePhotoView::TakePhotoView(std::unique_ptr<toolkit::CameraService> captureSession, QWidget* parent)
    : NibBacked<toolkit::StyledView>(parent),
      captureSession_(captureSession ? std::move(captureSession) : toolkit::CameraService::create()),
      cropViewCenterYConstraint_(this, QStringLiteral("cropViewCenterYConstraint"), kCropCenterY),
      cropViewWidthConstraint_(this, QStringLiteral("cropViewWidthConstraint"), kCropWidthInset),
      cropViewHeightConstraint_(this, QStringLiteral("cropViewHeightConstraint"), kCropHeightInset, false),
      cropViewTopConstraint_(this, QStringLiteral("cropViewTopConstraint"), kCropTopInset, false),
      cropViewBottomConstraint_(this, QStringLiteral("cropViewBottomConstraint"), kCropBottomInset, false) {
    setObjectName(QStringLiteral("takePhotoView"));
    setupView();
}

TakePhotoView::~TakePhotoView() = default;

QWidget* TakePhotoView::loadViewFromNib() {
    auto* content = new toolkit::StyledView(this);
    content->setObjectName(QStringLiteral("takePhotoViewContent"));
    content->setBackgroundColor(Qt::black);
    cropView_ = new toolkit::StyledView(content);
    photoViewFindable(cropView_, "cropView");
    // Presses on the frame are presses on the preview.
    cropView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeButton_ = new toolkit::Button(content);
    photoViewFindable(closeButton_, "closeButton");
    reverseButton_ = new toolkit::Button(content);
    photoViewFindable(reverseButton_, "reverseButton");
    // The disc above the ring, so that a click inside the disc is the disc's.
    containerButton_ = new ContainerTakeButton(content);
    photoViewFindable(containerButton_, "containerButton");
    takeButton_ = new TakeButton(content);
    photoViewFindable(takeButton_, "takeButton");
    return content;
}

void TakePhotoView::setupView() {
    NibBacked<toolkit::StyledView>::setupView();
    setBackgroundColor(Qt::black);
    configureViews();
    addTargets();
    // Told at the first showing, at each change of class, and for another device, which may
    // keep the class and still change the shutter (its idiom).
    new toolkit::SizeClassWatcher(this, [this] { traitCollectionDidChange(); });
    connect(&toolkit::DeviceProfile::current(), &toolkit::DeviceProfile::changed, this,
            [this] { toolkit::setNeedsLayout(this); });
}

void TakePhotoView::configureViews() {
    cropView_->setBackgroundColor(Qt::transparent);
    cropView_->setBorder(toolkit::Palette::darkBlue().toQColor(), kCropBorderWidth);
    stylePhotoViewButton(reverseButton_, kReverseImage);
    stylePhotoViewButton(closeButton_, kCloseImage);
    updateButtonSizes();
}

void TakePhotoView::addTargets() {
    connect(closeButton_, &QAbstractButton::clicked, this, [this] {
        if (delegate_) delegate_->didTapTakeBackButton(closeButton_);
    });
    connect(reverseButton_, &QAbstractButton::clicked, this, &TakePhotoView::switchCamera);
    connect(containerButton_, &QAbstractButton::clicked, this, [this] { takePhoto(containerButton_); });
    connect(takeButton_, &QAbstractButton::clicked, this, [this] { takePhoto(takeButton_); });
}

void TakePhotoView::updateButtonSizes() {
    containerButtonHeight_ = kContainerButtonHeight;
    takeButtonHeight_ = kTakeButtonHeight;
    if (toolkit::DeviceProfile::current().idiom() == toolkit::DeviceProfile::Idiom::Pad &&
        toolkit::SizeClass::caseOf(this) == toolkit::SizeClass::Case::RR) {
        containerButtonHeight_ = kRegularPadContainerButtonHeight;
        takeButtonHeight_ = kRegularPadTakeButtonHeight;
    }
    // The layout gives the two buttons these sides, so the radii make a disc in a ring.
    takeButton_->setCornerRadius(*takeButtonHeight_ / 2);
    containerButton_->setCornerRadius(*containerButtonHeight_ / 2);
    layoutControls();
}

void TakePhotoView::traitCollectionDidChange() {
    updateButtonSizes();
}

void TakePhotoView::layoutSubviews() {
    updatePreviewOrientation();
    updateCropConstraints();
    layoutControls();
}

void TakePhotoView::updatePreviewOrientation() {
    if (!cameraPreviewLayer_) return;
    if (const std::optional<int> video = videoOrientation(toolkit::DeviceProfile::current().orientation()))
        previewOrientation_ = video;
}

void TakePhotoView::updateCropConstraints() {
    if (toolkit::SizeClass::caseOf(this) != toolkit::SizeClass::Case::RR) return;
    const int orientation = toolkit::DeviceProfile::current().orientation();
    if (!isLandscapeInterface(orientation) && !isPortraitInterface(orientation)) return;
    const bool landscape = isLandscapeInterface(orientation);
    cropViewCenterYConstraint_.setActive(!landscape);
    cropViewWidthConstraint_.setActive(!landscape);
    cropViewHeightConstraint_.setActive(landscape);
    cropViewTopConstraint_.setActive(landscape);
    cropViewBottomConstraint_.setActive(landscape);
}

// Places what the layout file would: the preview over the whole view, the crop frame by
// its active constraints (a square that never leaves the view), the close and reverse
// buttons in the top corners, the shutter at the bottom (or, on a view wider than tall,
// at the right).
void TakePhotoView::layoutControls() {
    // The content's frame is the view's bounds; the view's resize reaches here before the
    // content has followed it.
    if (!view() || !takeButton_) return;
    const QRectF bounds(rect());
    if (cameraPreviewLayer_) cameraPreviewLayer_->setGeometry(rect());

    const double widthSide = bounds.width() - cropViewWidthConstraint_.constant();
    const double heightSide = bounds.height() - cropViewHeightConstraint_.constant();
    QRectF crop;
    if (cropViewHeightConstraint_.isActive()) {
        const double side = std::max(0.0, std::min(heightSide, widthSide));
        const double top = cropViewTopConstraint_.valueOr(0);
        crop = QRectF(bounds.center().x() - side / 2, top, side, side);
    } else {
        const double side = std::max(0.0, std::min(widthSide, heightSide));
        const double centreY = bounds.center().y() + cropViewCenterYConstraint_.valueOr(0);
        crop = QRectF(bounds.center().x() - side / 2, centreY - side / 2, side, side);
    }
    cropView_->setGeometry(crop.toRect());

    closeButton_->setGeometry(QRectF(kMargin, kMargin, kSmallButtonSide, kSmallButtonSide).toRect());
    reverseButton_->setGeometry(
        QRectF(bounds.width() - kMargin - kSmallButtonSide, kMargin, kSmallButtonSide, kSmallButtonSide)
            .toRect());

    const double ring = containerButtonHeight_.value_or(kContainerButtonHeight);
    const double disc = takeButtonHeight_.value_or(kTakeButtonHeight);
    QPointF centre(bounds.center().x(), bounds.height() - kShutterMargin - ring / 2);
    if (bounds.width() > bounds.height())
        centre = QPointF(bounds.width() - kShutterMargin - ring / 2, bounds.center().y());
    containerButton_->setGeometry(QRectF(centre.x() - ring / 2, centre.y() - ring / 2, ring, ring).toRect());
    takeButton_->setGeometry(QRectF(centre.x() - disc / 2, centre.y() - disc / 2, disc, disc).toRect());
}

void TakePhotoView::setupCameras() {
    if (setUp_) return;
    setUp_ = true;
    // The last camera found on each side serves it.
    for (toolkit::CameraPosition position : captureSession_->positions()) {
        if (position == toolkit::CameraPosition::Back)
            backCamera_ = position;
        else
            frontCamera_ = position;
    }
    currentCamera_ = backCamera_;
    setupInputAndOutput();
}

void TakePhotoView::setupInputAndOutput() {
    if (!currentCamera_) {
        photoViewTrace(QString::fromLatin1(kNoBackCameraLine));
        return;
    }
    QString why;
    if (!captureSession_->setInput(*currentCamera_, &why)) {
        photoViewTrace(why);
        return;
    }
    // The session's photos are JPEG files (the service's one format).
    hasPhotoOutput_ = true;
    setupPreviewLayer();
}

void TakePhotoView::setupPreviewLayer() {
    QWidget* content = view();
    QWidget* preview = captureSession_->makePreview(content);
    preview->setObjectName(preview->objectName().isEmpty() ? QStringLiteral("cameraPreviewLayer")
                                                           : preview->objectName());
    // A press on the picture is the view's (it focuses there).
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    cameraPreviewLayer_ = preview;
    updatePreviewOrientation();
    preview->setGeometry(rect());
    // Under every control.
    preview->lower();
    preview->show();
    connect(captureSession_.get(), &toolkit::CameraService::interruptionBegan, this,
            &TakePhotoView::showInterruptionAlert, Qt::UniqueConnection);
}

void TakePhotoView::switchCamera() {
    const bool atBack = currentCamera_ == toolkit::CameraPosition::Back;
    const std::optional<toolkit::CameraPosition> target = atBack ? frontCamera_ : backCamera_;
    // Without the other camera the current one keeps its input.
    if (!target) return;
    QString why;
    if (!captureSession_->setInput(*target, &why)) {
        photoViewTrace(why);
        return;
    }
    currentCamera_ = target;
}

void TakePhotoView::focusOnTouch(QPointF positionInView) {
    if (currentCamera_ != toolkit::CameraPosition::Back) return;
    const QPointF p = cropView_->mapFrom(this, positionInView);
    const QSizeF size = cropView_->size();
    if (size.isEmpty()) return;
    // The camera's picture lies on its side: its x runs down the screen, its y leftwards.
    const QPointF point(p.y() / size.height(), 1 - p.x() / size.width());
    if (!captureSession_->setPointOfInterest(point) || !captureSession_->setAutoFocusOnce() ||
        !captureSession_->setContinuousAutoExposure(true))
        photoViewTrace(QStringLiteral("The camera cannot focus at (%1, %2)").arg(point.x()).arg(point.y()));
}

void TakePhotoView::mousePressEvent(QMouseEvent* event) {
    focusOnTouch(event->position());
    NibBacked<toolkit::StyledView>::mousePressEvent(event);
}

bool TakePhotoView::event(QEvent* event) {
    const bool handled = NibBacked<toolkit::StyledView>::event(event);
    // A touch the view kept (not one on a control) focuses where it began.
    if (event->type() == QEvent::TouchBegin && handled && event->isAccepted()) {
        const auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty()) focusOnTouch(touch->points().first().position());
    }
    return handled;
}

void TakePhotoView::takePhoto(QAbstractButton* button) {
    if (hasPhotoOutput_) {
        captureSession_->capture(this,
                                 [this](const QByteArray& jpeg, const QString&) { photoDelivered(jpeg); });
    }
    if (delegate_) delegate_->didTapTakePhotoButton(button);
}

void TakePhotoView::photoDelivered(const QByteArray& data) {
    // A photo without file data changes nothing and is not announced.
    if (data.isEmpty()) return;
    imageData_ = data;
    image_ = QImage::fromData(data);
    const char* name = importType_ == ImportType::plan ? shell::notifications::kDidPlanPhotoTaken
                                                       : shell::notifications::kDidTexturePhotoTaken;
    toolkit::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

void TakePhotoView::showInterruptionAlert() {
    // Only a pad that shares its screen with another program shows why the camera stopped.
    if (!superViewController_) return;
    if (toolkit::DeviceProfile::current().idiom() != toolkit::DeviceProfile::Idiom::Pad) return;
    if (toolkit::SizeClass::caseOf(this) == toolkit::SizeClass::Case::RR) return;
    shell::showAlert(*superViewController_, toolkit::Texts::get(kInterruptionTitle),
                     toolkit::Texts::get(kInterruptionMessage), toolkit::Texts::get(kInterruptionButton));
}

} // namespace editorpanels

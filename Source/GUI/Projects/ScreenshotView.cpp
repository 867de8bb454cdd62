/*
 * Builds the shutter panel, lays it out, and turns its clicks into screenshots and messages to the
 * delegate. The constructor runs setupView, which needs the widgets from loadViewFromNib before it
 * can style and connect them. Each click goes through a small handler to one of four actions:
 * take, continue, show or close. These share screenshotsTaken_, and after a change to it
 * updateScreenshotButtons must run, or the thumbnails and Continue show the old series. The
 * shutter sizes are chosen in updateButtonSizes and read by layoutContent, which also runs on
 * every resize.
 */
#include "GUI/Projects/ScreenshotView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <string>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/ContainerTakeButton.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/Projects/ScreenshotCopy.h"
#include "GUI/Projects/ThumbnailButton.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/SizeClassWatcher.h"
#include "Platform/Assert.h"

namespace projects {

namespace {

QColor white() {
    return toolkit::StandardColors::white.toQColor();
}

// One text serves as the object name, by which Qt's findChild looks widgets up, and as the name
// that accessibility tools read.
void findable(QWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(QString::fromLatin1(name));
}

} // namespace

// setupView is virtual, but during construction the call reaches the version of this class; an
// override in a subclass would not run from here.
ScreenshotView::ScreenshotView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setObjectName(QStringLiteral("screenshotView"));
    setupView();
}

ScreenshotView::~ScreenshotView() = default;

QWidget* ScreenshotView::loadViewFromNib() {
    auto* content = new QWidget(this);
    // Sibling widgets stack in the order they are created, so the backdrop comes first to lie
    // beneath all the buttons.
    blackView_ = new toolkit::StyledView(content);
    findable(blackView_, "blackView");
    closeButton_ = new toolkit::Button(content);
    findable(closeButton_, "closeButton");
    continueButton_ = new toolkit::Button(content);
    findable(continueButton_, "continueButton");
    libraryButton_ = new ThumbnailButton(content);
    findable(libraryButton_, "libraryButton");
    secondLibraryButton_ = new ThumbnailButton(content);
    findable(secondLibraryButton_, "secondLibraryButton");
    // The disc above the ring, so that a click inside the disc is the disc's.
    containerButton_ = new editorpanels::ContainerTakeButton(content);
    findable(containerButton_, "containerButton");
    takeButton_ = new editorpanels::TakeButton(content);
    findable(takeButton_, "takeButton");
    return content;
}

void ScreenshotView::setupView() {
    // Must come first: the lines below use blackView_ and the buttons, which are null until
    // loadViewFromNib has run.
    NibBacked<toolkit::StyledView>::setupView();
    setBackgroundColor(Qt::transparent);
    QColor backdrop = toolkit::StandardColors::black.toQColor();
    backdrop.setAlphaF(float(kBackdropAlpha));
    blackView_->setBackgroundColor(backdrop);
    setupButtons();
    setTargets();
    // Told at the first showing, at each change of class, and for another device, which may
    // keep the class and still change the shutter (its idiom).
    new toolkit::SizeClassWatcher(this, [this] { traitCollectionDidChange(); });
}

void ScreenshotView::setupButtons() {
    updateButtonSizes();
    // No screenshot exists yet; updateScreenshotButtons shows the thumbnail once there is one.
    libraryButton_->hide();
    applyThumbnailStyle(libraryButton_);
    applyThumbnailStyle(secondLibraryButton_);
    continueButton_->setTitle(toolkit::Texts::get(kContinueTitle));
    closeButton_->setTitle(toolkit::Texts::get(kCancelTitle));
    for (toolkit::Button* button : {continueButton_, closeButton_}) {
        button->setTitleColor(white());
        button->setBackgroundColor(Qt::transparent);
    }
}

void ScreenshotView::applyThumbnailStyle(ThumbnailButton* button) {
    button->setClippedStyle(kThumbnailCornerRadius, white(), kThumbnailBorderWidth);
}

void ScreenshotView::updateButtonSizes() {
    containerButtonHeight_ = kContainerButtonHeight;
    takeButtonHeight_ = kTakeButtonHeight;
    // Both conditions must hold for the larger shutter of 80 and 65. A pad whose window falls into
    // a smaller size class keeps 70 and 55.
    if (toolkit::DeviceProfile::current().idiom() == toolkit::DeviceProfile::Idiom::Pad &&
        toolkit::SizeClass::caseOf(this) == toolkit::SizeClass::Case::RR) {
        containerButtonHeight_ = kRegularPadContainerButtonHeight;
        takeButtonHeight_ = kRegularPadTakeButtonHeight;
    }
    // The layout gives the two buttons these sides, so the radii make a disc in a ring.
    takeButton_->setCornerRadius(*takeButtonHeight_ / 2);
    // Half the side gives a full circle: radii of 35 for the ring and 27.5 for the disc, or 40 and
    // 32.5 for the larger shutter.
    containerButton_->setCornerRadius(*containerButtonHeight_ / 2);
    // The new sizes reach the geometry only through a layout pass, and a change of class need not
    // come with a resize.
    layoutContent();
}

void ScreenshotView::setTargets() {
    connect(continueButton_, &QAbstractButton::clicked, this, &ScreenshotView::continueButtonTouched);
    // `button` is captured by value, so each connection keeps its own thumbnail to pass on as the
    // sender.
    for (ThumbnailButton* button : {libraryButton_, secondLibraryButton_})
        connect(button, &QAbstractButton::clicked, this, [this, button] { libraryButtonTouched(button); });
    // Ring and disc both take a screenshot; they differ only in the button reported to the
    // delegate.
    connect(containerButton_, &QAbstractButton::clicked, this, &ScreenshotView::containerButtonTouched);
    connect(takeButton_, &QAbstractButton::clicked, this, &ScreenshotView::takeButtonTouched);
    connect(closeButton_, &QAbstractButton::clicked, this, &ScreenshotView::closeButtonTouched);
}

void ScreenshotView::updateScreenshotButtons() {
    // Visibility and pictures both follow from the count alone, so calling this again without a
    // change is harmless.
    const std::size_t count = screenshotsTaken_.size();
    continueButton_->setVisible(count > 0);
    libraryButton_->setVisible(count > 0);
    secondLibraryButton_->setVisible(count > 1);
    // Without images the hidden thumbnails keep what they showed.
    if (count == 1) {
        libraryButton_->setThumbnail(screenshotsTaken_.front());
    } else if (count >= 2) {
        // From two images on, the last two are shown: with five, index 3 goes to the first
        // thumbnail and index 4 to the second.
        libraryButton_->setThumbnail(screenshotsTaken_[count - 2]);
        secondLibraryButton_->setThumbnail(screenshotsTaken_.back());
    }
}

void ScreenshotView::traitCollectionDidChange() {
    updateButtonSizes();
}

void ScreenshotView::resizeEvent(QResizeEvent* event) {
    NibBacked<toolkit::StyledView>::resizeEvent(event);
    layoutContent();
}

void ScreenshotView::layoutContent() {
    QWidget* content = view();
    // A resize can arrive before the content is built. takeButton_ is the last widget
    // loadViewFromNib creates, so once it is set the others exist too.
    if (!content || !takeButton_) return;
    const QRectF bounds(content->rect());
    blackView_->setGeometry(content->rect());
    const QPointF centre = bounds.center();
    // The fallbacks cover a layout that runs before updateButtonSizes has chosen the sizes.
    const double ring = containerButtonHeight_.value_or(kContainerButtonHeight);
    const double disc = takeButtonHeight_.value_or(kTakeButtonHeight);
    containerButton_->setGeometry(QRectF(centre.x() - ring / 2, centre.y() - ring / 2, ring, ring).toRect());
    takeButton_->setGeometry(QRectF(centre.x() - disc / 2, centre.y() - disc / 2, disc, disc).toRect());

    // The thumbnails left of the shutter, the newest nearest to it.
    const double thumbnailTop = centre.y() - kThumbnailSide / 2;
    // Works leftwards from the ring's left edge. In a panel 400 wide with the 70 ring, that edge
    // is at 165, so the second thumbnail starts at 165 - 16 - 48 = 101 and the first at 101 - 8 -
    // 48 = 45.
    const double secondLeft = centre.x() - ring / 2 - kShutterGap - kThumbnailSide;
    secondLibraryButton_->setGeometry(
        QRectF(secondLeft, thumbnailTop, kThumbnailSide, kThumbnailSide).toRect());
    libraryButton_->setGeometry(
        QRectF(secondLeft - kThumbnailSpacing - kThumbnailSide, thumbnailTop, kThumbnailSide, kThumbnailSide)
            .toRect());

    // Cancel and Continue in the top corners.
    const QSize cancel = closeButton_->sizeHint();
    closeButton_->setGeometry(int(kMargin), int(kMargin), cancel.width(), cancel.height());
    const QSize next = continueButton_->sizeHint();
    // Placed from the right: the button's own width is subtracted, so its right edge stays kMargin
    // from the panel's edge whatever the length of the translated title.
    continueButton_->setGeometry(int(bounds.width() - kMargin) - next.width(), int(kMargin), next.width(),
                                 next.height());
}

void ScreenshotView::takeButtonTouched() {
    takeScreenshot(takeButton_);
}

void ScreenshotView::containerButtonTouched() {
    takeScreenshot(containerButton_);
}

void ScreenshotView::libraryButtonTouched(QAbstractButton* sender) {
    showTakenScreenshots(sender);
}

void ScreenshotView::continueButtonTouched() {
    continueWithScreenshots();
}

void ScreenshotView::closeButtonTouched() {
    closeScreenshots();
}

// Takes one screenshot for either shutter button. Without a manager the path stays empty and
// follows the same route as a failed write.
void ScreenshotView::takeScreenshot(QAbstractButton* sender) {
    bindings::ProjectManager* manager = shell::AppGlobals::shared().projectManager;
    std::string path;
    if (manager != nullptr)
        path = manager->takeScreenshotForImageLibrary();
    else
        platform::assertionFailed(__FILE__, __LINE__, "projectManager",
                                  "the screenshot overlay has no project manager");
    // The core has written the file before it answers; an empty path (its folder could
    // not be made) reads as no image and changes nothing.
    const QImage image = ScreenshotCopy::read(QString::fromStdString(path));
    if (!image.isNull()) {
        // Only the copy reduced for the device's scale is kept in memory; the full picture remains
        // in the file the core wrote.
        screenshotsTaken_.push_back(
            ScreenshotCopy::reduced(image, toolkit::DeviceProfile::current().scale()));
        updateScreenshotButtons();
    }
    // Sent for every click, even when no image was added, so the delegate cannot take it as proof
    // of a new screenshot.
    if (delegate_) delegate_->didTapScreenshotTakeButton(sender);
}

void ScreenshotView::continueWithScreenshots() {
    // The delegate's answer to Continue may destroy this panel; the watched pointer tells whether
    // the members may still be touched afterwards.
    const QPointer<ScreenshotView> alive(this);
    // A copy (the images are shared, not duplicated): the delegate may set a new list.
    const std::vector<QImage> images = screenshotsTaken_;
    if (delegate_) delegate_->didTapContinueButton(continueButton_, images, isCallForCommunitySharing_);
    if (!alive) return;
    // A new series starts whether or not anyone took this one.
    screenshotsTaken_.clear();
    // Hides Continue and both thumbnails again, now that the series is empty.
    updateScreenshotButtons();
}

void ScreenshotView::showTakenScreenshots(QAbstractButton* sender) {
    // A copy for the same reason as in continueWithScreenshots. Here the series is kept, since
    // looking at it does not end it.
    const std::vector<QImage> images = screenshotsTaken_;
    if (delegate_) delegate_->didTapScreenshotViewerButton(sender, images, isCallForCommunitySharing_);
}

void ScreenshotView::closeScreenshots() {
    // Changes nothing in the panel itself: the series stays as it is, and leaving the mode is up
    // to the delegate.
    if (delegate_) delegate_->didTapScreenshotCloseButton(closeButton_, isCallForCommunitySharing_);
}

} // namespace projects

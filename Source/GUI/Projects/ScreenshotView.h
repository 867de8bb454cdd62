#pragma once
// The panel the editor lays over its lower edge in screenshot mode: a translucent black
// backdrop with a round shutter (a disc in a ring), Cancel, Continue and two small
// thumbnails of the latest screenshots. Each shutter click has the core write a JPEG of
// the current view into the project's image library and keeps a reduced copy of it in
// screenshotsTaken (ScreenshotCopy); Continue hands the series to the delegate and starts
// a new one; a thumbnail hands it over for choosing; Cancel asks to leave the mode. The
// flag isCallForCommunitySharing is set by the editor and passed back with every message.
//
// The panel keeps no files: the core writes them and the editor removes them when the
// mode ends. The shutter's sizes follow the device and the size class (a pad in the RR
// class has the larger shutter) and are set again on every change of the size class.
//
// Owned by its parent (the editor's view); its delegate is watched, not owned. Main thread.

#include <QPointer>
#include <optional>
#include <vector>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

namespace toolkit {
class Button;
}

namespace editorpanels {
class ContainerTakeButton;
class TakeButton;
} // namespace editorpanels

namespace projects {

class ThumbnailButton;

class ScreenshotView : public editorpanels::NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kContinueTitle{"PROFILE_SIGNUP_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kCancelTitle{"ALERT_BUTTON_CANCEL"};

    // The shutter: sides of the ring and of the disc, in points.
    static constexpr double kContainerButtonHeight = 70;
    static constexpr double kTakeButtonHeight = 55;
    static constexpr double kRegularPadContainerButtonHeight = 80;
    static constexpr double kRegularPadTakeButtonHeight = 65;
    static constexpr double kBackdropAlpha = 0.7;
    static constexpr double kThumbnailCornerRadius = 3;
    static constexpr double kThumbnailBorderWidth = 3;
    // The layout: thumbnails' side, the gaps, the margins of the text buttons.
    static constexpr double kThumbnailSide = 48;
    static constexpr double kThumbnailSpacing = 8;
    static constexpr double kShutterGap = 16;
    static constexpr double kMargin = 12;
    // The panel's height as the editor reveals it: in the RR size class, and otherwise.
    static constexpr double kRegularHeight = 200;
    static constexpr double kCompactHeight = 150;

    explicit ScreenshotView(QWidget* parent = nullptr);
    ~ScreenshotView() override;

    toolkit::StyledView* blackView() const { return blackView_; }
    toolkit::Button* continueButton() const { return continueButton_; }
    ThumbnailButton* libraryButton() const { return libraryButton_; }
    ThumbnailButton* secondLibraryButton() const { return secondLibraryButton_; }
    editorpanels::ContainerTakeButton* containerButton() const { return containerButton_; }
    editorpanels::TakeButton* takeButton() const { return takeButton_; }
    toolkit::Button* closeButton() const { return closeButton_; }

    ScreenshotDelegate* delegate() const { return delegate_; }
    void setDelegate(ScreenshotDelegate* delegate) { delegate_ = delegate; }

    // Empty until the shutter was first sized.
    std::optional<double> takeButtonHeight() const { return takeButtonHeight_; }
    std::optional<double> containerButtonHeight() const { return containerButtonHeight_; }

    // The images of the current series, oldest first. The editor empties the list when it
    // opens the mode and shortens it when the selector removes images, then calls
    // updateScreenshotButtons.
    const std::vector<QImage>& screenshotsTaken() const { return screenshotsTaken_; }
    void setScreenshotsTaken(std::vector<QImage> images) { screenshotsTaken_ = std::move(images); }

    bool isCallForCommunitySharing() const { return isCallForCommunitySharing_; }
    void setIsCallForCommunitySharing(bool flag) { isCallForCommunitySharing_ = flag; }

    // Shows, hides and fills Continue and the thumbnails from screenshotsTaken: Continue
    // and the first thumbnail with one image or more, the second with two or more; the
    // newest image is always on the second thumbnail once there are two.
    void updateScreenshotButtons();

    // The size class or the device changed: the shutter takes its sizes again. The panel
    // watches its window and the device itself; an owner may call it as well.
    void traitCollectionDidChange();

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupButtons();
    void updateButtonSizes();
    void setTargets();
    void applyThumbnailStyle(ThumbnailButton* button);
    void layoutContent();

    void takeButtonTouched();
    void containerButtonTouched();
    void libraryButtonTouched(QAbstractButton* sender);
    void continueButtonTouched();
    void closeButtonTouched();

    void takeScreenshot(QAbstractButton* sender);
    void continueWithScreenshots();
    void showTakenScreenshots(QAbstractButton* sender);
    void closeScreenshots();

    toolkit::StyledView* blackView_ = nullptr;
    toolkit::Button* continueButton_ = nullptr;
    ThumbnailButton* libraryButton_ = nullptr;
    ThumbnailButton* secondLibraryButton_ = nullptr;
    editorpanels::ContainerTakeButton* containerButton_ = nullptr;
    editorpanels::TakeButton* takeButton_ = nullptr;
    toolkit::Button* closeButton_ = nullptr;
    QPointer<ScreenshotDelegate> delegate_;
    std::optional<double> takeButtonHeight_;
    std::optional<double> containerButtonHeight_;
    std::vector<QImage> screenshotsTaken_;
    bool isCallForCommunitySharing_ = false;

    // The window whose size gives the size class, and the class last seen.
};

} // namespace projects

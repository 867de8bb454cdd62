// The full-screen viewer's actions on its page: the action sheet, sharing, saving to the
// pictures, deleting, and the drag that closes the viewer.
#include "GUI/Projects/ScreenshotViewerViewController.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <utility>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Projects/BottomToolBar.h"
#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/LongPressRecognizer.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/PagingScrollView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/PhotoLibrary.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/Toolbar.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "GUI/Toolkit/ZoomView.h"
#include "Platform/Logger.h"

namespace projects {

// ---- Actions

QRect ScreenshotViewerViewController::sheetAnchorRect(const QWidget& page) const {
    // A point (one point wide: an empty rectangle means the whole view) near the bottom.
    return QRect(page.width() / 2, page.height() - static_cast<int>(kSheetAnchorFromBottom), 1, 1);
}

// Builds a new sheet at each call. The handlers only start the work: sharing, saving and the
// delete question each read the current page again when chosen.
void ScreenshotViewerViewController::presentScreenshotActions() {
    auto* sheet =
        new toolkit::AlertController(project_ ? QString::fromStdString(project_->getName()) : title(),
                                     QString(), toolkit::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("screenshotViewerActions"));
    sheet->setTint(toolkit::Palette::vmraMainColor().toQColor());
    // The handlers hold a guarded pointer, because the sheet may be answered after the viewer is
    // gone; a handler then does nothing.
    QPointer<ScreenshotViewerViewController> self(this);
    using Style = toolkit::AlertController::Action::Style;
    sheet->addAction(toolkit::Texts::get(kShareFriendTitle), Style::Default, [self] {
        if (self) self->shareCurrentScreenshot();
    });
    // This entry has an empty handler: choosing it starts nothing.
    sheet->addAction(toolkit::Texts::get(kShareCommunityTitle), Style::Default, [] {});
    sheet->addAction(toolkit::Texts::get(kSaveTitle), Style::Default, [self] {
        if (self) self->saveCurrentScreenshot();
    });
    sheet->addAction(toolkit::Texts::get(kDeleteTitle), Style::Destructive, [self] {
        if (self) self->confirmDeleteCurrentScreenshot();
    });
    sheet->addAction(toolkit::Texts::get(kCancelTitle), Style::Cancel, [] {});
    // The sheet points at the shown page. When the index has no page, it is presented without an
    // anchor.
    if (toolkit::ZoomView* current = page(indexPath_.item))
        sheet->setAnchor(current, sheetAnchorRect(*current));
    present(sheet, true);
}

// A share sheet set from outside wins. Otherwise one is made at the first use and kept, so later
// shares use the same object.
toolkit::ShareSheet& ScreenshotViewerViewController::shareSheet() {
    if (shareSheet_) return *shareSheet_;
    if (!ownShareSheet_) {
        // The dialog is made first and kept in a member because the share sheet is built on a
        // reference to it; it has to live as long as the sheet does.
        saveDialog_ = std::make_unique<toolkit::QtFileDialog>();
        ownShareSheet_ = std::make_unique<toolkit::ActionSheetShareSheet>(*saveDialog_);
    }
    return *ownShareSheet_;
}

// Follows the same rule as the share sheet: the library that was set, or one made at the first use
// and owned here.
toolkit::PhotoLibrary& ScreenshotViewerViewController::photoLibrary() {
    if (photoLibrary_) return *photoLibrary_;
    if (!ownPhotoLibrary_) ownPhotoLibrary_ = std::make_unique<toolkit::PhotoLibrary>();
    return *ownPhotoLibrary_;
}

void ScreenshotViewerViewController::shareCurrentScreenshot() {
    if (const std::optional<QString> path = currentPath()) shareScreenshots({*path});
}

// Puts all the paths into one request, one file item each, so several pictures go out in a single
// share. An empty list opens nothing.
void ScreenshotViewerViewController::shareScreenshots(const std::vector<QString>& paths) {
    if (paths.empty()) return;
    toolkit::ShareRequest request;
    for (const QString& path : paths) request.items.append(toolkit::ShareItem::file(path));
    // The share sheet is anchored like the action sheet, near the bottom of the shown page, or to
    // the whole view when there is no page.
    if (toolkit::ZoomView* current = page(indexPath_.item)) {
        request.anchor = current;
        request.anchorRect = sheetAnchorRect(*current);
    } else {
        request.anchor = view();
    }
    // The completion captures nothing from the viewer, so it does not depend on the viewer still
    // being there when the share ends.
    shareSheet().share(request, [](const toolkit::ShareResult& result) {
        // Counted whether the user shared or not.
        if (bindings::Application* app = shell::AppGlobals::shared().app())
            app->getTrophies().incrementTrophy(kShareTrophy);
        VMR_LOG_DEBUG("Share completed: %s", result.completed ? "true" : "false");
    });
}

// Decodes the file again at full size and hands the picture to the library; the outcome reaches
// the user through showSaveResult.
void ScreenshotViewerViewController::saveCurrentScreenshot() {
    if (pages_.empty()) return;
    const std::optional<QString> path = currentPath();
    // A page without a picture (its file unreadable) has nothing to save.
    if (!path || showsPlaceholder(indexPath_.item)) return;
    QPointer<ScreenshotViewerViewController> self(this);
    const QString file = *path;
    // This step follows the decoding and may come late, so it checks the viewer before touching a
    // member. A null image means the file could not be decoded, and the user is told so instead of
    // an empty picture being saved.
    auto save = [self, file](QImage image) {
        if (!self) return;
        if (image.isNull()) {
            self->showSaveResult(toolkit::Texts::get(kUnreadableMessage));
            return;
        }
        // The shown page is reduced to the screen; the library gets the file as taken.
        const toolkit::PhotoLibrary::SaveResult result =
            self->photoLibrary().saveImage(image, QFileInfo(file).completeBaseName());
        self->showSaveResult(result.saved() ? QString() : result.error);
    };
    // Without a queue the same two steps run here, one after the other, and the call returns only
    // after the save.
    if (!queue_) {
        save(decode(file, QSize()));
        return;
    }
    // The decoding part captures only its own copy of the path and no viewer, so it can run while
    // the viewer changes page or goes away.
    queue_->submitValue<QImage>([file] { return decode(file, QSize()); }, std::move(save));
}

// An empty text stands for success, so a failure has to come with a message to be shown as one.
void ScreenshotViewerViewController::showSaveResult(const QString& error) {
    if (error.isEmpty())
        shell::showAlert(*this, toolkit::Texts::get(kSavedTitle), toolkit::Texts::get(kSavedMessage),
                         toolkit::Texts::get(kDoneTitle));
    else
        shell::showAlert(*this, toolkit::Texts::get(kErrorTitle), error, toolkit::Texts::get(kDoneTitle));
}

// Only asks; the deletion runs from the Yes handler. The path is not carried along:
// deleteCurrentScreenshot reads it again when the user answers.
void ScreenshotViewerViewController::confirmDeleteCurrentScreenshot() {
    if (!currentPath()) return;
    auto* alert =
        new toolkit::AlertController(toolkit::Texts::get(kDeleteTitle), toolkit::Texts::get(kDeleteMessage),
                                     toolkit::AlertController::Style::Alert);
    alert->setTint(toolkit::Palette::vmraMainColor().toQColor());
    QPointer<ScreenshotViewerViewController> self(this);
    alert->addAction(toolkit::Texts::get(kYesTitle), toolkit::AlertController::Action::Style::Default,
                     [self] {
                         if (self) self->deleteCurrentScreenshot();
                     });
    alert->addAction(toolkit::Texts::get(kNoTitle), toolkit::AlertController::Action::Style::Cancel, [] {});
    present(alert, true);
}

// The order matters: the path is copied, the image deleted, the viewer popped, and only then is
// the delegate told to reload, so its new list is read after the deletion.
void ScreenshotViewerViewController::deleteCurrentScreenshot() {
    const std::optional<QString> path = currentPath();
    if (!path || !project_) return;
    if (bindings::ProjectManager* manager = projectManager())
        manager->imageLibraryDeleteImage(*project_, path->toStdString());
    // The screen may go with the pop: what follows uses copies.
    const QPointer<ScreenshotDelegate> delegate = delegate_;
    if (toolkit::NavigationController* navigation = navigationController()) navigation->pop(true);
    if (delegate) delegate->reloadDataAfterDismissScreenshotsViewer();
}

// ---- Drag to close

bool ScreenshotViewerViewController::shouldBegin(toolkit::GestureRecognizer& recognizer) {
    // Only the closing drag is put to the test; other recognizers begin freely.
    if (&recognizer != pan_) return true;
    const toolkit::ZoomView* current = page(indexPath_.item);
    // On a page zoomed beyond the minimum the closing drag never begins, so moving over an
    // enlarged picture cannot close the viewer.
    if (current && current->zoomScale() > kMinimumZoom) return false;
    const QPointF travel = pan_->translation();
    // The drag has to be more vertical than horizontal. A travel of (30, 40) begins, while (40,
    // 40) or a sideways one does not.
    return std::abs(travel.y()) > std::abs(travel.x());
}

// Routes the drag by its state: the page follows while it moves, finishDismissPan decides at the
// end, and any other state brings the page back.
void ScreenshotViewerViewController::handleDismissPan(toolkit::PanRecognizer& pan) {
    using State = toolkit::GestureRecognizer::State;
    const double ty = pan.translation().y();
    switch (pan.state()) {
    case State::Began:
    case State::Changed:
        // Only a downward drag moves the page; at or above the starting point nothing is followed.
        if (ty > 0) followDismissPan(pan);
        break;
    case State::Ended:
        finishDismissPan(ty);
        break;
    default: {
        toolkit::Animator::Timing timing;
        timing.duration = kResetDuration;
        toolkit::Animator::shared().animate(this, "dismissTransform", QTransform(), timing);
        resetDismissPan();
        break;
    }
    }
}

void ScreenshotViewerViewController::followDismissPan(toolkit::PanRecognizer& pan) {
    closeButton_->hide();
    const QPointF translation = pan.translation();
    const double screenHeight = toolkit::DeviceProfile::current().screenSize().height();
    // The shrinking grows with the travel. On a screen 800 high, a drag of 400 gives 400 / 400 / 5
    // = 0.2, so scale 0.8 and alpha 0.2. The limit of 1 is reached at two and a half screen
    // heights; from there, or with no screen height, the scale stays 0.1 and the alpha 1.
    const double b = screenHeight > 0 ? translation.y() / (screenHeight * 0.5) / 5 : 1;
    double scale = 0.1;
    double alpha = 1;
    if (b > 0 && b < 1) {
        scale = 1 - b;
        alpha = b;
    }
    if (delegate_) delegate_->moveChildViewOverParentViewWithAlpha(alpha);
    // In this order the scale applies to the page and not to the travel, so the page moves by the
    // full distance of the drag however small it gets.
    setDismissTransform(QTransform().translate(translation.x(), translation.y()).scale(scale, scale));
}

// A drag longer than kDismissDistance closes the viewer; one of exactly that length or less
// animates back to the identity transform.
void ScreenshotViewerViewController::finishDismissPan(double translationY) {
    if (translationY > kDismissDistance) {
        // The delegate is copied to a guarded local because the pop may take the viewer, and its
        // members, with it.
        const QPointer<ScreenshotDelegate> delegate = delegate_;
        toolkit::NavigationController* navigation = navigationController();
        // The whole window fades when there is one, otherwise just this view. The pop is the
        // change made inside the fade.
        QWidget* fading = hostWindow() ? static_cast<QWidget*>(hostWindow()) : view();
        toolkit::Animator::shared().crossDissolve(fading, kDismissFade, [navigation] {
            if (navigation) navigation->pop(true);
        });
        if (delegate) delegate->moveChildViewOverParentViewWithAlpha(1.0);
        return;
    }
    toolkit::Animator::Timing timing;
    timing.duration = kResetDuration;
    toolkit::Animator::shared().animate(this, "dismissTransform", QTransform(), timing);
    // Comes after the animation is started, since resetDismissPan looks at whether one is running.
    resetDismissPan();
}

void ScreenshotViewerViewController::resetDismissPan() {
    // A running animation is left to finish. Setting the identity here as well would make the page
    // jump to its end.
    if (!toolkit::Animator::shared().isAnimating(this, "dismissTransform")) setDismissTransform(QTransform());
    closeButton_->show();
}

void ScreenshotViewerViewController::setDismissTransform(const QTransform& transform) {
    // Stored before anything else, so the value is kept even when there is no stage yet, and
    // placeSubviews runs with the new one.
    dismissTransform_ = transform;
    if (!stage_) return;
    placeSubviews();
    // One number is enough: the transforms built here scale both axes equally and never rotate, so
    // m11 is the scale.
    toolkit::setScale(stage_, transform.m11());
}

} // namespace projects

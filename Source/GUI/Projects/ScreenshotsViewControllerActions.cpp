// The screenshot library's actions: sharing, deleting, the context menu and the viewer.

#include <QList>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Community/CustomActivity.h"
#include "GUI/Projects/BottomToolBar.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/ScreenshotCell.h"
#include "GUI/Projects/ScreenshotViewerSetup.h"
#include "GUI/Projects/ScreenshotsAnswers.h"
#include "GUI/Projects/ScreenshotsViewController.h"
#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "Platform/Logger.h"

namespace projects {

namespace {

// The preview over the context menu: the item's picture, this wide at most.
constexpr double kScreenshotPreviewSide = 240;

} // namespace

// ---- Sharing

toolkit::ShareSheet& ScreenshotsViewController::shareSheet() {
    // A sheet set by the caller wins for as long as it exists. shareSheet_ is a QPointer, so once
    // that sheet is destroyed it reads as null and the screen falls back to its own.
    if (shareSheet_) return *shareSheet_;
    // Built at the first share and kept for later ones. The dialog comes first because the sheet
    // takes it by reference, and the header declares saveDialog_ before ownShareSheet_ so that the
    // sheet is destroyed before the dialog it refers to.
    if (!ownShareSheet_) {
        saveDialog_ = std::make_unique<toolkit::QtFileDialog>();
        ownShareSheet_ = std::make_unique<toolkit::ActionSheetShareSheet>(*saveDialog_);
    }
    return *ownShareSheet_;
}

// Turns the selected index paths into file paths and passes them to shareScreenshots. An item
// outside the current list is skipped: with three screenshots, items 0 and 2 give two paths and an
// item 3 would give none. The paths are collected before clearSelection, which ends the selection
// they are read from.
void ScreenshotsViewController::shareButtonTouched() {
    std::vector<QString> paths;
    for (const toolkit::IndexPath& path : selectedScreenshotsIndex_)
        if (path.item >= 0 && path.item < static_cast<int>(screenshots_.size()))
            paths.push_back(screenshots_[static_cast<size_t>(path.item)]);
    // With nothing to share no sheet opens, and the selection stays as it is.
    if (paths.empty()) return;
    shareScreenshots(paths);
    // The items stay enabled until the sheet closes.
    clearSelection();
}

// Shared by the toolbar, with several paths, and the context menu, with one. It reads neither
// selectedScreenshotsIndex_ nor index_, so callers may clear or change them as soon as it returns.
void ScreenshotsViewController::shareScreenshots(const std::vector<QString>& paths) {
    toolkit::ShareRequest request;
    for (const QString& path : paths) request.items.append(toolkit::ShareItem::file(path));
    // Both callbacks below can run after this method has returned, when the screen may be gone, so
    // they hold a QPointer and test it instead of capturing this.
    QPointer<ScreenshotsViewController> self(this);
    request.activities.append(community::CustomActivity::communityShare([self] {
                                  if (self) self->showCommunityPlaceholder();
                              }).shareActivity());
    // The desktop's sheet offers neither a reading list nor contacts: nothing to exclude.
    if (toolkit::NavigationController* navigation = navigationController())
        request.anchor = navigation->navigationBar();
    else
        request.anchor = view();
    // The closing work is done here, for completed and abandoned shares alike; the result changes
    // only the log line.
    shareSheet().share(request, [self](const toolkit::ShareResult& result) {
        if (!self) return;
        // A share from the context menu starts outside selection mode, where there are no toolbar
        // items to disable.
        if (self->isEditing()) self->setShareAndDeleteEnabled(false);
        // Counted whether the user shared or not.
        if (bindings::Application* app = shell::AppGlobals::shared().app())
            app->getTrophies().incrementTrophy(kShareTrophy);
        if (result.completed)
            VMR_LOG_DEBUG("Share completed: true");
        else
            VMR_LOG_DEBUG("Share not completed: false");
        if (self->collectionView_) self->collectionView_->reloadData();
    });
}

void ScreenshotsViewController::showCommunityPlaceholder() {
    // The texts hold accented letters in UTF-8, which fromLatin1 would garble. Only the button's
    // title goes through the texts table.
    shell::showAlert(*this, QString::fromUtf8(kCommunityAlertTitle),
                     QString::fromUtf8(kCommunityAlertMessage), toolkit::Texts::get(kOkTitle));
}

// Shares nothing yet: it shows the placeholder and, without waiting for the alert to close, drops
// the selection and disables the toolbar's items. An empty selection shows no alert.
void ScreenshotsViewController::shareCommunityButtonTouched() {
    if (selectedScreenshotsIndex_.empty()) return;
    showCommunityPlaceholder();
    clearSelection();
    setShareAndDeleteEnabled(false);
    if (collectionView_) collectionView_->reloadData();
}

// ---- Deleting

void ScreenshotsViewController::confirmDelete() {
    // Deletes nothing itself. The selection has to stay untouched while the alert is up, because
    // deleteSelectedScreenshots reads it when the user answers yes.
    auto* alert =
        new toolkit::AlertController(toolkit::Texts::get(kDeleteTitle), toolkit::Texts::get(kDeleteMessage),
                                     toolkit::AlertController::Style::Alert);
    alert->setTint(toolkit::Palette::vmraMainColor().toQColor());
    QPointer<ScreenshotsViewController> self(this);
    alert->addAction(toolkit::Texts::get(kYesTitle), toolkit::AlertController::Action::Style::Default,
                     [self] {
                         if (self) self->deleteSelectedScreenshots();
                     });
    // Refusing also ends the selection: the recorded items are dropped, the share and delete items
    // disabled and the grid reloaded to match.
    alert->addAction(toolkit::Texts::get(kNoTitle), toolkit::AlertController::Action::Style::Cancel, [self] {
        if (!self) return;
        self->clearSelection();
        self->setShareAndDeleteEnabled(false);
        if (self->collectionView_) self->collectionView_->reloadData();
    });
    present(alert, true);
}

// Deletes the selected files, then reads the list again. The index paths are positions in
// screenshots_, which is not reloaded until the loop is over: with items 0 and 2 selected,
// deleting the first does not shift what 2 stands for. An item for which listedPath gives no path
// is passed over.
void ScreenshotsViewController::deleteSelectedScreenshots() {
    if (bindings::ProjectManager* manager = projectManager(); manager && project_) {
        for (const toolkit::IndexPath& path : selectedScreenshotsIndex_)
            if (const std::optional<QString> file = listedPath(path))
                manager->imageLibraryDeleteImage(*project_, file->toStdString());
    }
    // Must come before the reload, since the recorded positions belong to the old list and could
    // point at other screenshots in the new one.
    clearSelection();
    // False means that no screenshot is left, so there is no toolbar state to bring up to date.
    if (!reloadAfterDeletion()) return;
    setShareAndDeleteEnabled(false);
}

// Deletes the screenshot whose context menu was opened last, as contextMenu recorded it in index_.
// The list is read again even when nothing could be deleted, which brings the grid back in line
// with the files.
void ScreenshotsViewController::deleteIndexedScreenshot() {
    if (bindings::ProjectManager* manager = projectManager(); manager && project_ && index_)
        if (const std::optional<QString> file = listedPath(*index_))
            manager->imageLibraryDeleteImage(*project_, file->toStdString());
    reloadAfterDeletion();
}

bool ScreenshotsViewController::reloadAfterDeletion() {
    loadScreenshots();
    if (screenshots_.empty()) {
        // Pops only when this screen is on top, as pop would otherwise remove the screen above it.
        if (toolkit::NavigationController* navigation = navigationController())
            if (navigation->topViewController() == this) navigation->pop(true);
        return false;
    }
    if (collectionView_) collectionView_->reloadData();
    toolkit::Animator::shared().crossDissolve(view(), kDeletionTransition,
                                              [this] { toolkit::layoutIfNeeded(view()); });
    return true;
}

// ---- Context menu

std::optional<toolkit::ContextMenuInteraction::Configuration>
ScreenshotsViewController::contextMenu(toolkit::CollectionView& view, const toolkit::IndexPath& path,
                                       QPointF) {
    // In selection mode screenshots are handled through the toolbar, so there is no menu for a
    // single one.
    if (isEditing()) return std::nullopt;
    if (path.item < 0 || path.item >= static_cast<int>(screenshots_.size())) return std::nullopt;
    // The menu's share and delete actions read index_ when they are chosen, so it must be set
    // before the menu is handed over.
    index_ = path;
    toolkit::ContextMenuInteraction::Configuration configuration;
    configuration.identifier = QString::number(path.item);
    configuration.menu = makeContextMenu(project_ ? QString::fromStdString(project_->getName()) : title());
    // The item itself stands over the menu; a click on it opens the viewer.
    QPointer<ScreenshotCell> cell = qobject_cast<ScreenshotCell*>(view.visibleCell(path));
    // Runs when the preview is needed, by which time the cell may be destroyed; the QPointer then
    // gives a null image and the preview stays an empty square.
    configuration.preview = [cell]() -> QWidget* {
        auto* preview = new RoundedImageView();
        preview->setObjectName(QStringLiteral("screenshotPreview"));
        preview->setCornerRadius(ScreenshotCell::kImageCornerRadius);
        const QImage image = cell ? cell->screenshotImageView()->image() : QImage();
        preview->setImage(image);
        QSizeF size(kScreenshotPreviewSide, kScreenshotPreviewSide);
        // Keeps the picture's proportions at a fixed width: an image of 400 by 300 gives 240 * 300
        // / 400 = 180, so a preview of 240 by 180. The width test prevents a division by zero.
        if (!image.isNull() && image.width() > 0)
            size.setHeight(kScreenshotPreviewSide * image.height() / image.width());
        preview->setFixedSize(size.toSize());
        return preview;
    };
    return configuration;
}

toolkit::ContextMenu ScreenshotsViewController::makeContextMenu(const QString& title) {
    QPointer<ScreenshotsViewController> self(this);
    toolkit::ContextMenu edit(QString::fromLatin1(kEditGroupTitle));
    edit.addAction({QString::fromLatin1(kShareAction), toolkit::Texts::get(kShareTitle),
                    QString::fromLatin1(kShareSymbol), [self] {
                        if (!self || !self->index_) return;
                        // The list may have been reloaded while the menu was open, so the position
                        // is checked again here.
                        const int item = self->index_->item;
                        if (item >= 0 && item < static_cast<int>(self->screenshots_.size()))
                            self->shareScreenshots({self->screenshots_[static_cast<size_t>(item)]});
                    }});
    edit.addAction({QString::fromLatin1(kShareCommunityAction), toolkit::Texts::get(kShareCommunityTitle),
                    QString::fromLatin1(kCommunitySymbol), [self] {
                        if (self) self->showCommunityPlaceholder();
                    }});
    toolkit::ContextMenu remove(toolkit::Texts::get(kDeleteTitle), QString::fromLatin1(kDeleteMenu),
                                QString::fromLatin1(kTrashSymbol));
    remove.setDestructive(true);
    // The sub-menu is the confirmation: its delete asks nothing more.
    remove.addAction({QString::fromLatin1(kCancelDeleteAction), toolkit::Texts::get(kCancelTitle),
                      QString::fromLatin1(kCancelSymbol), [] {}});
    remove.addAction({QString::fromLatin1(kDeleteAction), toolkit::Texts::get(kDeleteTitle),
                      QString::fromLatin1(kTrashSymbol),
                      [self] {
                          if (self) self->deleteIndexedScreenshot();
                      },
                      true});
    toolkit::ContextMenu menu(title);
    menu.addSection(std::move(edit));
    menu.addSubmenu(std::move(remove));
    return menu;
}

// ---- The viewer

void ScreenshotsViewController::presentScreenshotViewer(const toolkit::IndexPath& indexPath) {
    // The viewer is created by its registered name and reached through ScreenshotViewerSetup, so
    // this code needs no knowledge of its class.
    toolkit::ViewController* made =
        toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kViewerScreenName));
    auto* viewer = dynamic_cast<ScreenshotViewerSetup*>(made);
    // A failed cast covers both an unregistered name, where made is null, and a screen that is not
    // a viewer, which has to be discarded here.
    if (!viewer || !project_) {
        if (made) made->deleteLater();
        return;
    }
    // The viewer gets its list, starting item and answers before it is pushed. The answers stay
    // owned by this screen, and the viewer calls back through them.
    viewer->setupViewer(*project_, screenshots_, title(), indexPath, answers_.get());
    made->setModalPresentationStyle(toolkit::PresentationStyle::FullScreen);
    made->setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    if (toolkit::NavigationController* navigation = navigationController())
        navigation->push(made, true);
    else
        made->deleteLater();
}

void ScreenshotsViewController::moveChildViewOverParentViewWithAlpha(double alpha) {
    toolkit::setAlpha(view(), alpha);
}

// The viewer can change the library, so the list is read again when it closes. Unlike
// reloadAfterDeletion, this also handles an empty library while other screens are still above this
// one.
void ScreenshotsViewController::reloadDataAfterDismissScreenshotsViewer() {
    loadScreenshots();
    if (screenshots_.empty()) {
        if (toolkit::NavigationController* navigation = navigationController()) {
            // The viewer may still be above this screen: everything down to it goes.
            if (navigation->topViewController() == this)
                navigation->pop(true);
            else if (navigation->viewControllers().contains(this)) {
                // Two steps: first the screens above go without animation, then this screen, now
                // on top, is popped with one.
                navigation->popTo(this, false);
                navigation->pop(true);
            }
        }
    }
    if (collectionView_) collectionView_->reloadData();
}

} // namespace projects

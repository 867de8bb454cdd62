// The screenshot selector's actions: deleting the selection, sharing it, and the context
// menu that removes one screenshot.

#include <QDir>
#include <QImageWriter>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Community/CommunityScreenshotCell.h"
#include "GUI/Projects/ScreenshotSelectorCollectionViewController.h"
#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/Toolbar.h"
#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/Logger.h"
#include "Platform/PrivateFolder.h"

namespace projects {

namespace {

// The JPEG quality of the shared files.
constexpr int kShareQuality = 90;

// Where the shared files go: a private folder under the first usable temporary folder.
QString shareRoot() {
    // The order of the candidates is the order of preference: the first one that `ensure` accepts
    // wins. The "shared" part is only appended to the name here; writeShareFiles makes that folder
    // itself.
    for (const std::string& candidate : platform::LinuxStorageRoots::temporaryPathCandidates())
        if (platform::PrivateFolder::ensure(candidate)) return QString::fromStdString(candidate) + "/shared";
    // An empty string means no candidate was accepted, and writeShareFiles then gives up without
    // writing.
    return {};
}

// Writes `image` to `path` whole or not at all: a temporary beside it, flushed, renamed.
bool writeJpeg(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "jpg");
    writer.setQuality(kShareQuality);
    if (!writer.write(image)) {
        // Once cancelled, the temporary is dropped and whatever stood at `path` before is left as
        // it was.
        file.cancelWriting();
        return false;
    }
    // The rename happens here, so errors that only show up at the end of writing also come back as
    // false.
    return file.commit();
}

} // namespace

// ---- Deleting and removing

void ScreenshotSelectorCollectionViewController::deleteSelectedScreenshots() {
    // Two lists are filled side by side from the unselected screenshots: `remaining` becomes the
    // selector's own series and `images` goes to the delegate. With five screenshots and items 1
    // and 3 selected, both end up holding the old items 0, 2 and 4, in that order.
    std::vector<BasicScreenshot> remaining;
    std::vector<QImage> images;
    for (const BasicScreenshot& screenshot : screenshotsList_) {
        if (screenshot.isSelected) continue;
        remaining.push_back({screenshot.image, false});
        // A screenshot that has no image still takes its place, as a null QImage. Skipping it
        // would shift the later indexes, and didRemoveScreenshot counts on both sides numbering
        // the series alike.
        images.push_back(screenshot.image.value_or(QImage()));
    }
    // The new list is in place before the delegate is called, so a delegate that looks back at the
    // selector finds the shortened series.
    screenshotsList_ = std::move(remaining);
    if (delegate_) delegate_->didDeleteSelectedScreenshots(images);
    // Leaves selection mode as the Done item does.
    toggleEditMode();
}

void ScreenshotSelectorCollectionViewController::removeScreenshot(int row) {
    // The row was fixed when the menu was built and the list may have become shorter since, so a
    // row that no longer exists is ignored.
    if (row < 0 || row >= static_cast<int>(screenshotsList_.size())) return;
    // The delegate is told before the erase: `row` is a position in the series that still contains
    // the screenshot.
    if (delegate_) delegate_->didRemoveScreenshot(row);
    screenshotsList_.erase(screenshotsList_.begin() + row);
    // The count and the items follow the selection that is left.
    updateToolbar();
    // The cells are numbered by position, so after an erase every later one stands for a different
    // screenshot and the view has to ask again.
    if (collectionView_) collectionView_->reloadData();
}

// ---- Sharing

std::vector<QImage> ScreenshotSelectorCollectionViewController::selectedImages() const {
    // Keeps the order of the series, not the order of picking. A selected screenshot without an
    // image is left out, so the result can be shorter than the selection.
    std::vector<QImage> images;
    for (const BasicScreenshot& screenshot : screenshotsList_)
        if (screenshot.isSelected && screenshot.image) images.push_back(*screenshot.image);
    return images;
}

void ScreenshotSelectorCollectionViewController::shareSelectedScreenshots() {
    // Taken before anything is dismissed, since the images come from the selector's own list.
    std::vector<QImage> images = selectedImages();
    if (!isCallForCommunitySharing_) {
        shareImages(images);
        return;
    }
    // The selector is gone once dismissed: the hand-over keeps what it needs.
    QPointer<ScreenshotSelectorCollectionViewControllerDelegate> delegate = delegate_;
    // The callback owns its images and watches the delegate through a QPointer, which turns null
    // if the delegate is destroyed before the dismissal ends. It does not capture `this`.
    dismiss(true, [delegate, images = std::move(images)] {
        if (delegate) delegate->didChooseScreenshotsForCommunity(images);
    });
}

toolkit::ShareSheet& ScreenshotSelectorCollectionViewController::shareSheet() {
    // A sheet supplied from elsewhere takes precedence; otherwise the selector builds its own at
    // the first share and reuses it for later ones.
    if (shareSheet_) return *shareSheet_;
    if (!ownShareSheet_) {
        // The dialog has to exist first, because the sheet is constructed from it.
        saveDialog_ = std::make_unique<toolkit::QtFileDialog>();
        ownShareSheet_ = std::make_unique<toolkit::ActionSheetShareSheet>(*saveDialog_);
    }
    return *ownShareSheet_;
}

QStringList ScreenshotSelectorCollectionViewController::writeShareFiles(const std::vector<QImage>& images) {
    const QString root = shareRoot();
    // QTemporaryDir does not create missing parents, so the shared root must be there before the
    // next step.
    if (root.isEmpty() || !platform::PrivateFolder::ensure(root.toStdString())) return {};
    // The six X characters are replaced by random ones, so each share gets a folder of its own and
    // the repeating file names below never meet those of an earlier share.
    auto folder = std::make_unique<QTemporaryDir>(root + QStringLiteral("/screenshots-XXXXXX")); // 0700
    if (!folder->isValid()) return {};
    QStringList paths;
    int number = 0;
    for (const QImage& image : images) {
        // The number is raised before it is formatted and padded to at least two digits: the first
        // file is Screenshot_01.jpg, the tenth Screenshot_10.jpg, the hundredth
        // Screenshot_100.jpg.
        const QString path =
            folder->filePath(QStringLiteral("Screenshot_%1.jpg").arg(++number, 2, 10, QLatin1Char('0')));
        if (!writeJpeg(image, path)) {
            VMR_LOG_WARNING("Screenshot selector: a screenshot could not be written for sharing");
            // All files or none: returning here destroys `folder`, and QTemporaryDir then deletes
            // the directory together with the files already written.
            return {};
        }
        paths.append(path);
    }
    // Only reached when every file was written. Keeping the folder object keeps the directory on
    // disk, so the returned paths are good for as long as this entry stays in shareFolders_.
    shareFolders_.push_back(std::move(folder));
    return paths;
}

void ScreenshotSelectorCollectionViewController::shareImages(const std::vector<QImage>& images) {
    if (images.empty()) return;
    const QStringList paths = writeShareFiles(images);
    // No paths means that writing failed, and then no sheet opens.
    if (paths.isEmpty()) return;
    toolkit::ShareRequest request;
    for (const QString& path : paths) request.items.append(toolkit::ShareItem::file(path));
    // Next to the share item; the desktop's sheet offers neither a reading list nor
    // contacts, so nothing is excluded.
    request.anchor =
        shareToolbarButton_ && shareToolbarButton_->view() ? shareToolbarButton_->view() : view();
    // The callback captures nothing, so it does not depend on the selector still existing when the
    // sheet answers. The trophy counts completed shares only, and is passed over when there is no
    // application object.
    shareSheet().share(request, [](const toolkit::ShareResult& result) {
        if (!result.completed) return;
        if (bindings::Application* app = shell::AppGlobals::shared().app())
            app->getTrophies().incrementTrophy(kShareTrophy);
    });
}

// ---- Context menu

std::optional<toolkit::ContextMenuInteraction::Configuration>
ScreenshotSelectorCollectionViewController::contextMenu(toolkit::CollectionView& view,
                                                        const toolkit::IndexPath& path, QPointF) {
    if (path.item < 0 || path.item >= static_cast<int>(screenshotsList_.size())) return std::nullopt;
    toolkit::ContextMenuInteraction::Configuration configuration;
    configuration.identifier = QString::number(path.item);
    configuration.menu = makeContextMenu(path.item);
    // The item itself stands over the menu.
    QPointer<toolkit::CollectionViewCell> cell = view.visibleCell(path);
    // The picture of the cell is taken when the callback runs, not when the menu is configured.
    // The cell may be gone by then, in which case there is no preview.
    configuration.preview = [cell]() -> QWidget* {
        if (!cell) return nullptr;
        auto* preview = new toolkit::ImageView();
        preview->setObjectName(QStringLiteral("screenshotSelectorPreview"));
        preview->setImage(cell->grab().toImage());
        preview->setFixedSize(cell->size());
        return preview;
    };
    return configuration;
}

toolkit::ContextMenu ScreenshotSelectorCollectionViewController::makeContextMenu(int row) {
    // The action may fire after the selector was destroyed, so it holds a watched pointer instead
    // of `this`.
    QPointer<ScreenshotSelectorCollectionViewController> self(this);
    toolkit::ContextMenu remove(toolkit::Texts::get(kDeleteTitle), QString::fromLatin1(kDeleteMenu),
                                QString::fromLatin1(kTrashSymbol));
    remove.setDestructive(true);
    remove.addAction({QString::fromLatin1(kCancelDeleteAction), toolkit::Texts::get(kCancelTitle),
                      QString::fromLatin1(kCancelSymbol), [] {}});
    remove.addAction({QString::fromLatin1(kDeleteAction), toolkit::Texts::get(kDeleteTitle),
                      QString::fromLatin1(kTrashSymbol),
                      [self, row] {
                          if (self) self->removeScreenshot(row);
                      },
                      true});
    // The outer menu has no title and one entry, the Delete submenu. Deleting therefore takes two
    // steps: opening Delete, then choosing between Cancel, which does nothing, and Delete.
    toolkit::ContextMenu menu{QString()};
    menu.addSubmenu(std::move(remove));
    return menu;
}

} // namespace projects

/*
 * Runs a grid of screenshots with two modes, where a click either opens a preview or flips a mark
 * on the entry. The marks live in screenshotsList_ itself, and cells, count and button states are
 * derived from them, so a change to the marks has to be followed by a reload and updateToolbar().
 * The grid is built when the view loads and the toolbar when the selector first appears, after its
 * opener has set the community flag. toggleEditMode() is the one place here that changes the mode,
 * and it brings the grid, the toolbar and the navigation item into line.
 */
#include "GUI/Projects/ScreenshotSelectorCollectionViewController.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "GUI/AppShell/Navigation.h"
#include "GUI/Community/CommunityCard.h"
#include "GUI/Community/CommunityScreenshotCell.h"
#include "GUI/Projects/ScreenshotPreviewViewController.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/EmptyStateView.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/FlowLayout.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/Toolbar.h"
#include "Platform/Logger.h"

namespace projects {

namespace {

// One column of cells and the spacing after it.
constexpr double kColumnStep = ScreenshotSelectorCollectionViewController::kCellWidth +
                               ScreenshotSelectorCollectionViewController::kSectionInset;

} // namespace

// The layout only waits here: viewDidLoad() moves it into the grid, which owns it from then on. A
// null layout is accepted and replaced there by a default one.
ScreenshotSelectorCollectionViewController::ScreenshotSelectorCollectionViewController(
    std::unique_ptr<toolkit::FlowLayout> layout, QWidget* parent)
    : toolkit::ViewController(parent), pendingLayout_(std::move(layout)) {
    setObjectName(QString::fromLatin1(kScreenName));
}

// This body runs while the members still exist, whereas the grid, a child of the view, can outlive
// them. Cutting both links keeps it from calling back into a half-destroyed selector. The grid is
// null when the view was never loaded.
ScreenshotSelectorCollectionViewController::~ScreenshotSelectorCollectionViewController() {
    // The grid asks its data source while it goes; it goes first.
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

// Before the view has loaded the list is just stored, and the grid reads it once it gets its data
// source. The new entries bring their own selection marks, which replace the old ones.
void ScreenshotSelectorCollectionViewController::setScreenshotsList(
    std::vector<BasicScreenshot> screenshots) {
    screenshotsList_ = std::move(screenshots);
    if (collectionView_) collectionView_->reloadData();
}

// ---- Life cycle

void ScreenshotSelectorCollectionViewController::viewDidLoad() {
    const QColor background = toolkit::NamedColors::named(kBackgroundColor);
    // setupToolbar() later looks this column up through the view's layout and appends the bar to
    // it, so it must stay a QVBoxLayout. The grid's stretch of 1 gives it the height the bar
    // leaves.
    auto* column = new QVBoxLayout(view());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!pendingLayout_) pendingLayout_ = std::make_unique<toolkit::FlowLayout>();
    collectionView_ = new toolkit::CollectionView(std::move(pendingLayout_), view());
    collectionView_->setObjectName(QStringLiteral("screenshotSelectorCollectionView"));
    column->addWidget(collectionView_, 1);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, background);
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    // The viewport is a widget of its own that covers the grid's inside, so it needs the
    // background as well as the view.
    collectionView_->viewport()->setPalette(palette);
    collectionView_->viewport()->setAutoFillBackground(true);

    setupEmptyState();
    setupNavigationBar();

    // The cell type is registered before the data source is set, because from then on the grid may
    // ask for cells, and cellForItem() dequeues them by this identifier.
    collectionView_->registerCell(QString::fromLatin1(kReuseIdentifier),
                                  [] { return new community::CommunityScreenshotCell(); });
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    // Taps toggle the selection flags themselves: the grid keeps no selection of its own.
    collectionView_->setAllowsMultipleSelection(false);
    if (toolkit::ContextMenuInteraction* menus = collectionView_->contextMenuInteraction())
        connect(menus, &toolkit::ContextMenuInteraction::interactionEnded, this, [this](const QString&) {
            if (collectionView_) collectionView_->reloadData();
        });
}

// The toolbar waits until now because its share icon is chosen from isCallForCommunitySharing_
// when it is built; setting the flag afterwards does not change the icon.
void ScreenshotSelectorCollectionViewController::viewWillAppear(bool) {
    // Built once, the first time the selector appears.
    if (!deleteToolbarButton_) setupToolbar();
}

void ScreenshotSelectorCollectionViewController::viewDidLayoutSubviews() {
    if (!collectionView_) return;
    const double width = collectionView_->width();
    // Layout passes come often; the cells are sized again only when the width changed.
    if (width == laidOutWidth_) return;
    // laidOutWidth_ starts at -1, so the first pass goes through. It is stored before the layout
    // is touched, so a nested pass at the same width returns early.
    laidOutWidth_ = width;
    toolkit::FlowLayout& layout = collectionView_->collectionLayout();
    layout.setDirection(toolkit::FlowLayout::Direction::Vertical);
    layout.setSectionInsets(QMarginsF(kSectionInset, kSectionInset, kSectionInset, kSectionInset));
    layout.setLineSpacing(kSectionInset);
    layout.setItemSpacing(kSectionInset);
    layout.setItemSize(itemSize(width));
    collectionView_->invalidateLayout();
}

// n columns need 188n + 8 points: n cells, n - 1 gaps and two insets. A width of 1000 leaves 992,
// which holds 5 columns with 52 over, so each cell grows by 10 to 190 and the height is about
// 147.8. The row then takes 5 × 190 + 4 × 8 + 16 = 998 points.
QSizeF ScreenshotSelectorCollectionViewController::itemSize(double width) {
    const double available = width - 2 * kSectionInset + kSectionInset;
    // A grid narrower than one column still gets one, narrowed to the room there is, so
    // the width is never divided by zero.
    const int columns = std::max(1, static_cast<int>(available / kColumnStep));
    const int rest = static_cast<int>(std::trunc(available - kColumnStep * columns));
    // Both operands are int, so the share is a whole number and the widened row cannot exceed the
    // grid. With a single column in a grid 100 points wide the rest is -96, and the cell shrinks
    // to 84.
    const double cellWidth = kCellWidth + rest / columns;
    return QSizeF(cellWidth, cellWidth * kCellHeight / kCellWidth);
}

// ---- Navigation bar, empty state, toolbar

void ScreenshotSelectorCollectionViewController::setupNavigationBar() {
    const QColor tint = toolkit::NamedColors::named(kTextTertiaryColor);
    shell::configureNavigationBar(*this, title(), toolkit::NamedColors::named(kAccentColor), tint, false);
    navigationItem().setBackTitle(toolkit::Texts::get(kBackTitle));
    shell::setDismissButton(*this, toolkit::StandardColors::white.toQColor(), QString());
    setEditModeItem();
}

// Each change of mode puts a new item in place of the last, with Done or Edit chosen from
// isInEditMode_, so the flag must be set before the call. The guarded pointer makes a tap harmless
// if the item outlives the selector.
void ScreenshotSelectorCollectionViewController::setEditModeItem() {
    QPointer<ScreenshotSelectorCollectionViewController> self(this);
    navigationItem().setRightItem(toolkit::BarButtonItem::system(
        isInEditMode_ ? toolkit::BarButtonItem::Kind::Done : toolkit::BarButtonItem::Kind::Edit, [self] {
            if (self) self->editModeButtonTouched();
        }));
}

void ScreenshotSelectorCollectionViewController::setupEmptyState() {
    emptyState_ = new toolkit::EmptyStateView();
    emptyState_->setObjectName(QStringLiteral("screenshotSelectorEmptyState"));
    const QColor text = toolkit::NamedColors::named(kTextPrimaryColor);
    emptyState_->setImage(QString::fromLatin1(kEmptySymbol));
    emptyState_->setImageSize(kEmptySymbolSize);
    emptyState_->setImageTint(text);
    QString title = toolkit::Texts::get(kNoScreenshotsTitle);
    // A text equal to its own key counts as missing, just like an empty one, so a raw key is not
    // shown to the user.
    if (title.isEmpty() || title == kNoScreenshotsTitle.toString())
        title = QString::fromLatin1(kLocalizationError);
    emptyState_->setTitle(title);
    emptyState_->titleLabel()->setFont(toolkit::Fonts::bold(kEmptyTitleSize));
    emptyState_->titleLabel()->setTextColor(text);
    emptyState_->setBackgroundColor(toolkit::NamedColors::named(kBackgroundColor));
    collectionView_->setEmptyStateView(emptyState_);
}

void ScreenshotSelectorCollectionViewController::setupToolbar() {
    toolbar_ = new toolkit::Toolbar(view());
    toolbar_->setObjectName(QStringLiteral("screenshotSelectorToolbar"));
    // The bar starts hidden with no height, so the first showToolbar() opens it from nothing.
    toolbar_->setFixedHeight(0);
    if (auto* column = qobject_cast<QVBoxLayout*>(view()->layout())) column->addWidget(toolbar_);
    toolbar_->setTint(toolkit::Palette::vmraMainColor().toQColor());

    QPointer<ScreenshotSelectorCollectionViewController> self(this);
    deleteToolbarButton_ = toolkit::BarButtonItem::system(toolkit::BarButtonItem::Kind::Trash, [self] {
        if (self) self->deleteButtonTouched();
    });
    shareToolbarButton_ = toolkit::BarButtonItem::withImage(
        QString::fromLatin1(isCallForCommunitySharing_ ? kCommunitySymbol : kShareSymbol),
        [self] {
            if (self) self->shareButtonTouched();
        },
        true);
    auto* label = new QLabel();
    label->setObjectName(QStringLiteral("screenshotSelectorCount"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(toolkit::Fonts::system(kCountFontSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toolkit::NamedColors::named(kTextPrimaryColor));
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    helpToolbarLabel_ = label;
    // The two flexible spaces hold the count between the buttons. The items are kept as guarded
    // pointers, so updateToolbar() can hand them over again and leave out those that have been
    // deleted.
    toolbarItems_ = {deleteToolbarButton_.data(), toolkit::BarButtonItem::flexibleSpace(),
                     toolkit::BarButtonItem::withCustomView(label), toolkit::BarButtonItem::flexibleSpace(),
                     shareToolbarButton_.data()};
    QList<toolkit::BarButtonItem*> items;
    for (const QPointer<toolkit::BarButtonItem>& item : toolbarItems_) items.append(item.data());
    toolbar_->setItems(items, false);
    toolbar_->hide();
}

QString ScreenshotSelectorCollectionViewController::countText(int count) {
    // Zero takes the singular text, as does one. With the format "%d pictures" a count of 3 gives
    // "3 pictures".
    const toolkit::TextKey key = count > 1 ? kPluralCount : kSingularCount;
    const QString format = toolkit::Texts::get(key);
    const QString token = QString::fromLatin1(kCountToken);
    const qsizetype tokens = format.count(token);
    // A text without the token would make indexOf() return -1, and one with several would be
    // filled in only in part, so both are logged and shown as they are.
    if (tokens != 1) {
        VMR_LOG_WARNING("%s holds %d count tokens instead of one: shown unformatted", key.name(),
                        static_cast<int>(tokens));
        return format;
    }
    // The count goes in as plain text; nothing else in the text is read as a format.
    QString text = format;
    text.replace(format.indexOf(token), token.size(), QString::number(count));
    return text;
}

// The count is taken afresh from the marks, so there is no running total to keep in step. It does
// nothing before the toolbar exists, and the two buttons are enabled from one selected screenshot
// upwards.
void ScreenshotSelectorCollectionViewController::updateToolbar() {
    if (!toolbar_) return;
    int selected = 0;
    for (const BasicScreenshot& screenshot : screenshotsList_)
        if (screenshot.isSelected) ++selected;
    if (deleteToolbarButton_) deleteToolbarButton_->setEnabled(selected > 0);
    if (shareToolbarButton_) shareToolbarButton_->setEnabled(selected > 0);
    if (helpToolbarLabel_) {
        helpToolbarLabel_->setText(countText(selected));
        // The label's width changes with its text, so it is resized before the items are set
        // again.
        helpToolbarLabel_->resize(helpToolbarLabel_->sizeHint());
    }
    QList<toolkit::BarButtonItem*> items;
    for (const QPointer<toolkit::BarButtonItem>& item : toolbarItems_)
        if (item) items.append(item.data());
    toolbar_->setItems(items, false);
}

void ScreenshotSelectorCollectionViewController::showToolbar() {
    if (!toolbar_) return;
    // The count is refreshed before the bar becomes visible, so an old number does not show. The
    // bar must be shown before the animation, as a hidden widget takes no room in the layout.
    updateToolbar();
    toolbar_->show();
    toolbar_->setFixedHeight(static_cast<int>(kToolbarHeight));
    toolkit::Animator::shared().animateLayout(view(), kToolbarDuration);
}

void ScreenshotSelectorCollectionViewController::hideToolbar() {
    if (!toolbar_) return;
    // The bar stays visible while it closes and is hidden once the animation ends. If Edit is
    // clicked again within that half second, showToolbar() has already restored the height, and
    // the mode check stops this older callback from hiding the bar.
    toolbar_->setFixedHeight(0);
    QPointer<ScreenshotSelectorCollectionViewController> self(this);
    toolkit::Animator::shared().animateLayout(view(), kToolbarDuration, [self] {
        // Selection mode may have come back while the bar went down.
        if (self && self->toolbar_ && !self->isInEditMode_) self->toolbar_->hide();
    });
}

// ---- Selection mode

void ScreenshotSelectorCollectionViewController::clearSelection() {
    for (BasicScreenshot& screenshot : screenshotsList_) screenshot.isSelected = false;
}

void ScreenshotSelectorCollectionViewController::toggleEditMode() {
    // The flag changes first because the cells, the toolbar's callback and the navigation item all
    // read it. The marks are cleared before the reload and the count, so both modes start with
    // nothing selected and the bar opens at zero.
    isInEditMode_ = !isInEditMode_;
    clearSelection();
    if (collectionView_) collectionView_->reloadData();
    if (isInEditMode_)
        showToolbar();
    else
        hideToolbar();
    setEditModeItem();
}

// ---- Cells and taps

int ScreenshotSelectorCollectionViewController::numberOfItems(toolkit::CollectionView&, int) {
    return static_cast<int>(screenshotsList_.size());
}

toolkit::CollectionViewCell*
ScreenshotSelectorCollectionViewController::cellForItem(toolkit::CollectionView& view,
                                                        const toolkit::IndexPath& path) {
    auto* cell =
        view.dequeueCell<community::CommunityScreenshotCell>(QString::fromLatin1(kReuseIdentifier), path);
    // The grid gets a plain cell when the dequeue yields none, so it is not handed a null pointer.
    if (!cell) return new toolkit::CollectionViewCell();
    cell->deleteImage()->setVisible(false);
    if (path.item < 0 || path.item >= static_cast<int>(screenshotsList_.size())) return cell;
    const BasicScreenshot& screenshot = screenshotsList_[static_cast<size_t>(path.item)];
    // Cells are reused, so picture and indicators are set on every pass, whatever the cell showed
    // before. An entry without an image gets a null one, which replaces the previous occupant's
    // picture. In selection mode exactly one of the two indicators is visible, outside it neither.
    cell->screenshotImageView()->setImage(screenshot.image.value_or(QImage()));
    cell->selectIndicator()->setVisible(isInEditMode_ && screenshot.isSelected);
    cell->emptySelectIndicator()->setVisible(isInEditMode_ && !screenshot.isSelected);
    return cell;
}

void ScreenshotSelectorCollectionViewController::didSelectItem(toolkit::CollectionView& view,
                                                               const toolkit::IndexPath& path) {
    // Deselected at once, even for an index that is then refused, so the grid holds no selection
    // beside the marks and the same cell can be clicked again.
    view.deselectItem(path, false);
    if (path.item < 0 || path.item >= static_cast<int>(screenshotsList_.size())) return;
    BasicScreenshot& screenshot = screenshotsList_[static_cast<size_t>(path.item)];
    if (isInEditMode_) {
        // The mark is flipped before the count and the cell are refreshed, since both read it.
        // Only the clicked cell is reloaded.
        screenshot.isSelected = !screenshot.isSelected;
        updateToolbar();
        view.reloadItems({path});
        return;
    }
    toolkit::NavigationController* navigation = navigationController();
    if (!navigation || !screenshot.image) {
        VMR_LOG_WARNING("Screenshot selector: no navigation stack or no image to show");
        return;
    }
    auto* preview = new ScreenshotPreviewViewController(*screenshot.image);
    // Connected before the push, because the preview announces its size as soon as its view loads,
    // and a later connection could miss that first signal. The last size received stays in
    // preferredContentSize_ after the preview has closed.
    connect(preview, &ScreenshotPreviewViewController::preferredContentSizeChanged, this,
            [this](const QSizeF& size) { preferredContentSize_ = size; });
    navigation->push(preview, true);
}

} // namespace projects

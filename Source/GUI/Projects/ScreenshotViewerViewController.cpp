/*
 * Builds the viewer's views, turns a list of file paths into a row of zoomable pages and keeps
 * pictures only around the current one. Appearing lays out the pages; layout, paging and zooming
 * then lead to requestPage, which decodes on the work queue and hands the result to deliverPage.
 * Each page's load state decides whether a request is due and whether a result is still wanted,
 * while generation_ rejects results for pages since torn down. indexPath_.item is the current page
 * throughout, and setupViewer has to run before the view is loaded and shown.
 */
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

namespace {

// A viewer made through the registry gets no queue and therefore builds its own; its content
// arrives afterwards through setupViewer.
const toolkit::ScreenRegistry::Registration
    kViewerRegistration(QString::fromLatin1(ScreenshotViewerViewController::kScreenName), {},
                        [] { return new ScreenshotViewerViewController(); });

// One worker: the pages are few at a time and come in the order asked.
std::unique_ptr<toolkit::WorkQueue> makeViewerQueue() {
    // A null result is a valid outcome: requestPage then decodes and delivers within the same
    // call.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        return std::make_unique<toolkit::ThreadWorkQueue>(scheduler->queue());
    VMR_LOG_WARNING("no main-thread scheduler: the viewer decodes its pages on the main thread");
    return nullptr;
}

constexpr double kPlaceholderSide = 96; // points

} // namespace

// The toolbar's items, answered by the viewer.
class ScreenshotViewerViewController::Answers : public ScreenshotDelegate {
public:
    // The plain reference is enough because the viewer owns this object through answers_. The
    // toolbar is given only a raw pointer to it.
    explicit Answers(ScreenshotViewerViewController& viewer) : viewer_(viewer) {}
    void didTapShareButton(QObject*) override { viewer_.shareCurrentScreenshot(); }
    void didTapDeleteButton(QObject*) override { viewer_.confirmDeleteCurrentScreenshot(); }
    // The toolbar never enables its community item.
    void didTapShareCommunityButton(QObject*) override {}

private:
    ScreenshotViewerViewController& viewer_;
};

ScreenshotViewerViewController::ScreenshotViewerViewController(toolkit::WorkQueue* queue, QWidget* parent)
    : toolkit::ViewController(parent), answers_(std::make_unique<Answers>(*this)), queue_(queue) {
    setObjectName(QString::fromLatin1(kScreenName));
    // A queue passed in stays the caller's and must outlive its use here; ownQueue_ is filled only
    // when none was given. queue_ may still be null after this.
    if (!queue_) {
        ownQueue_ = makeViewerQueue();
        queue_ = ownQueue_.get();
    }
}

ScreenshotViewerViewController::~ScreenshotViewerViewController() {
    // Deliveries still on their way find the generation changed.
    ++generation_;
}

void ScreenshotViewerViewController::setupViewer(const bindings::Project& project,
                                                 const std::vector<QString>& screenshots,
                                                 const QString& title, const toolkit::IndexPath& indexPath,
                                                 ScreenshotDelegate* delegate) {
    // Only stores the values; no view is touched, so it can run before viewDidLoad. The index is
    // not checked here: layoutPages clamps it to the paths.
    project_ = project;
    screenshots_ = screenshots;
    setTitle(title);
    indexPath_ = indexPath;
    delegate_ = delegate;
}

bindings::ProjectManager* ScreenshotViewerViewController::projectManager() const {
    return shell::AppGlobals::shared().projectManager;
}

// ---- Life cycle

void ScreenshotViewerViewController::viewDidLoad() {
    // The black belongs to the viewer and not to stage_, so it stays in place and shows around the
    // stage while a drag moves it.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toolkit::StandardColors::black.toQColor());
    setPalette(colours);

    // Everything the drag to close moves and shrinks.
    stage_ = new QWidget(view());
    stage_->setObjectName(QStringLiteral("screenshotViewerStage"));
    scrollView_ = new toolkit::PagingScrollView(stage_);
    scrollView_->setObjectName(QStringLiteral("screenshotViewerScrollView"));

    closeButton_ = new toolkit::Button(stage_);
    closeButton_->setObjectName(QStringLiteral("screenshotViewerCloseButton"));
    closeButton_->setSymbol(QString::fromLatin1(kCloseSymbol));
    closeButton_->setTint(toolkit::StandardColors::white.toQColor());
    closeButton_->setImageSize(QSizeF(20, 20));
    closeButton_->setAccessibleName(toolkit::Texts::get(kCancelTitle));
    closeButton_->setToolTip(toolkit::Texts::get(kCancelTitle));
    connect(closeButton_, &QAbstractButton::clicked, this, &ScreenshotViewerViewController::dismissViewer);

    toolBarContainer_ = new toolkit::StyledView(stage_);
    toolBarContainer_->setObjectName(QStringLiteral("toolBarContainer"));
    toolBarContainer_->setBackgroundColor(toolkit::Palette::vmraThirdColor().toQColor());
    toolBar_ = new BottomToolBar(toolBarContainer_);
    toolBar_->setBackgroundColor(toolkit::Palette::vmraThirdColor().toQColor());

    // Comes last because it connects the scroll view and attaches the gestures to it, which must
    // exist by then.
    setupView();
}

void ScreenshotViewerViewController::setupView() {
    // Without a project the bar falls back to the title given to setupViewer.
    shell::configureNavigationBar(*this, project_ ? QString::fromStdString(project_->getName()) : title(),
                                  toolkit::Palette::vmraMainColor().toQColor(),
                                  toolkit::StandardColors::white.toQColor(), false);
    setupScrollView();

    // The gestures are the pages' view's: the pages pass their clicks and drags to it
    // while they are not zoomed.
    tap_ = new toolkit::TapRecognizer(scrollView_);
    tap_->setCancelsTouchesInView(false);
    tap_->addTarget(this, [this](toolkit::GestureRecognizer&) { toggleFullScreen(); });
    longPress_ = new toolkit::LongPressRecognizer(scrollView_);
    longPress_->addTarget(this, [this](toolkit::GestureRecognizer& recognizer) {
        // The recognizer reports more than one state in a press; acting on Began alone opens one
        // sheet per press.
        if (recognizer.state() == toolkit::GestureRecognizer::State::Began) presentScreenshotActions();
    });
    pan_ = new toolkit::PanRecognizer(scrollView_);
    // Lets shouldBegin turn a drag down before it starts, which leaves sideways drags to the
    // paging.
    pan_->setDelegate(this);
    pan_->addTarget(this, [this](toolkit::GestureRecognizer&) { handleDismissPan(*pan_); });
}

void ScreenshotViewerViewController::setupScrollView() {
    scrollView_->setPagingEnabled(true);
    connect(scrollView_, &toolkit::PagingScrollView::didEndDecelerating, this,
            &ScreenshotViewerViewController::updateCurrentPage);
}

void ScreenshotViewerViewController::viewWillAppear(bool) {
    toolBar_->setScreenshotDelegate(answers_.get());
    // Called for its side effect: it remembers the stack while the viewer is still in it, so that
    // viewWillDisappear can bring the bar back after a pop.
    navigation();
    // Must precede layoutPages, which takes the page size from the scroll view's geometry set
    // here.
    placeSubviews();
    layoutPages();
    setTabBarHidden(true);
}

void ScreenshotViewerViewController::viewDidAppear(bool) {
    adjustLayoutForSplitScreen();
}

void ScreenshotViewerViewController::viewWillDisappear(bool) {
    // Both bars come back whatever the full-screen state, since the screen underneath shares them.
    if (toolkit::NavigationController* stack = navigation()) stack->setNavigationBarHidden(false, true);
    setTabBarHidden(false);
}

toolkit::NavigationController* ScreenshotViewerViewController::navigation() {
    if (toolkit::NavigationController* stack = navigationController()) navigation_ = stack;
    return navigation_;
}

void ScreenshotViewerViewController::setTabBarHidden(bool hidden) {
    // Kept: a popped viewer has no tab bar controller above it any more.
    if (toolkit::TabBarController* tabs = tabBarController()) tabs_ = tabs;
    // tabs_ is a QPointer, so it reads as null once the tab bar controller is destroyed.
    if (tabs_) tabs_->setTabBarHidden(hidden);
}

void ScreenshotViewerViewController::viewDidLayoutSubviews() {
    // Places the scroll view first, so that the comparison with pagesSize_ below sees the new
    // size. With no pages yet there is nothing to rebuild; viewWillAppear creates them.
    placeSubviews();
    // Any change of the pages' size (the window, the bars coming and going) lays them out
    // again on the same page.
    if (!pages_.empty() && scrollView_->size() != pagesSize_) rebuildPages();
}

void ScreenshotViewerViewController::viewWillTransitionToSize(const QSizeF&) {
    // The new size is the view's once the window has laid it out: on the next turn.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance()) {
        // The viewer may be destroyed before the next turn; the guarded pointer is then null and
        // the call does nothing.
        QPointer<ScreenshotViewerViewController> self(this);
        scheduler->after(this, 0, [self] {
            if (self && self->isViewLoaded()) {
                self->placeSubviews();
                self->rebuildPages();
            }
        });
    }
}

void ScreenshotViewerViewController::placeSubviews() {
    // Layout can be asked for before viewDidLoad has made the views.
    if (!stage_) return;
    const QRect bounds = view()->rect();
    // Adds the drag's translation, so a layout pass in the middle of a drag does not snap the
    // stage back: with a translation of (0, 120) the stage's top stays at 120.
    stage_->setGeometry(bounds.translated(QPointF(dismissTransform_.dx(), dismissTransform_.dy()).toPoint()));
    // The children are placed in the stage's coordinates and so follow it. The pages take the full
    // height and the toolbar lies over their bottom edge, which is why it and the close button are
    // raised.
    scrollView_->setGeometry(0, 0, bounds.width(), bounds.height());
    const int side = static_cast<int>(kCloseButtonSide);
    const int margin = static_cast<int>(kCloseButtonMargin);
    closeButton_->setGeometry(margin, margin, side, side);
    closeButton_->raise();
    const int barHeight = static_cast<int>(toolkit::Toolbar::kHeight);
    toolBarContainer_->setGeometry(0, bounds.height() - barHeight, bounds.width(), barHeight);
    toolBar_->setGeometry(toolBarContainer_->rect());
    toolBarContainer_->raise();
}

// ---- Pages

toolkit::ZoomView* ScreenshotViewerViewController::page(int index) const {
    if (index < 0 || index >= pageCount()) return nullptr;
    return pages_[static_cast<size_t>(index)].view;
}

bool ScreenshotViewerViewController::showsPlaceholder(int index) const {
    if (index < 0 || index >= pageCount()) return false;
    return pages_[static_cast<size_t>(index)].load == Load::Unreadable;
}

int ScreenshotViewerViewController::loadedPageCount() const {
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](const Page& page) {
        return page.load == Load::Reduced || page.load == Load::Full;
    }));
}

bool ScreenshotViewerViewController::holdsFullSize(int index) const {
    if (index < 0 || index >= pageCount()) return false;
    return pages_[static_cast<size_t>(index)].load == Load::Full;
}

void ScreenshotViewerViewController::clearPages() {
    // Has to change whenever the pages are torn down: a result still on its way carries only an
    // index, which could otherwise land on a new page with the same number.
    ++generation_;
    // The placeholder is a child of the view and is deleted with it.
    for (Page& page : pages_) delete page.view;
    pages_.clear();
}

void ScreenshotViewerViewController::layoutPages() {
    if (!scrollView_) return;
    clearPages();
    const int width = scrollView_->width();
    const int height = scrollView_->height();
    // Remembers the size the pages were laid out for; viewDidLayoutSubviews rebuilds only when the
    // scroll view differs from it.
    pagesSize_ = scrollView_->size();
    const int count = static_cast<int>(screenshots_.size());
    QWidget* content = scrollView_->contentView();
    for (int i = 0; i < count; ++i) {
        Page page;
        page.view = new toolkit::ZoomView(content);
        page.view->setObjectName(QStringLiteral("screenshotPage%1").arg(i));
        // Page i starts at i page widths: at a width of 800, page 2 starts at 1600.
        page.view->setGeometry(width * i, 0, width, height);
        page.placeholder = new QLabel(page.view);
        page.placeholder->setObjectName(QStringLiteral("screenshotPlaceholder"));
        page.placeholder->setAlignment(Qt::AlignCenter);
        page.placeholder->setGeometry(page.view->rect());
        // Clicks on the placeholder fall through to the page, so the gestures work on an
        // unreadable file too.
        page.placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
        page.placeholder->hide();
        // The captured index stays right because pages are created and removed only as a whole
        // set.
        connect(page.view, &toolkit::ZoomView::zoomChanged, this,
                [this, i](double scale) { pageZoomed(i, scale); });
        // Qt keeps a child hidden when it is added to a parent that is already visible, so it
        // needs an explicit show.
        page.view->show();
        pages_.push_back(page);
    }
    scrollView_->setContentSize(QSizeF(double(width) * count, height));
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp requires a range
    // that is not reversed. With 3 files an index of 5 becomes 2.
    indexPath_.item = std::clamp(indexPath_.item, 0, std::max(0, count - 1));
    scrollView_->setContentOffset(QPointF(double(width) * indexPath_.item, 0), false);
    loadVisiblePages();
}

void ScreenshotViewerViewController::rebuildPages() {
    if (!scrollView_ || screenshots_.empty()) return;
    // Pages and paths no longer match one to one, so moving the existing pages would not do; they
    // are built anew.
    if (pageCount() != static_cast<int>(screenshots_.size())) {
        layoutPages();
        return;
    }
    // The same pages placed for the new size, on the same page. Their pictures stay: they
    // are fitted to the page anyway, and the bars coming and going must not blank it.
    const int width = scrollView_->width();
    const int height = scrollView_->height();
    pagesSize_ = scrollView_->size();
    for (int i = 0; i < pageCount(); ++i) {
        Page& page = pages_[static_cast<size_t>(i)];
        page.view->setGeometry(width * i, 0, width, height);
        page.placeholder->setGeometry(page.view->rect());
    }
    scrollView_->setContentSize(QSizeF(double(width) * pageCount(), height));
    // The old offset was measured in the old width. At page 2, going from 800 to 1000 wide moves
    // it from 1600 to 2000; left alone, the view would stop between two pages.
    scrollView_->setContentOffset(QPointF(double(width) * indexPath_.item, 0), false);
    // A page grown well past its reduced picture gets a sharper one.
    for (int i = 0; i < pageCount(); ++i) {
        Page& page = pages_[static_cast<size_t>(i)];
        // A full-size picture needs no sharper version, and pages without a picture are handled by
        // loadVisiblePages.
        if (page.load != Load::Reduced) continue;
        // Compares the shown picture with the size it would have if fitted to the new page. An
        // 800x450 picture on a page of 1000x700 pixels would be 1000x562; 1000 is above 880, so it
        // is decoded again. At a page width of 850 it is kept, which spares a decode for small
        // changes.
        const QSize wanted = page.view->image().size().scaled(pagePixels(*page.view), Qt::KeepAspectRatio);
        if (wanted.width() > page.view->image().width() * 1.1) requestPage(i, false);
    }
    loadVisiblePages();
}

void ScreenshotViewerViewController::adjustLayoutForSplitScreen() {
    const toolkit::DeviceProfile& device = toolkit::DeviceProfile::current();
    if (device.idiom() != toolkit::DeviceProfile::Idiom::Pad) return;
    // Widths within half a point count as equal, which absorbs rounding; the viewer then has the
    // whole screen and the layout stands.
    if (std::abs(view()->width() - device.screenSize().width()) < 0.5) return;
    // Sharing the screen: the pages take the width the viewer has, not the screen's.
    placeSubviews();
    if (scrollView_->size() != pagesSize_) rebuildPages();
}

void ScreenshotViewerViewController::updateCurrentPage() {
    const double width = scrollView_->width();
    // Guards the division below while the scroll view has no width.
    if (width <= 0) return;
    // An offset of 1600 at a width of 800 gives page 2. The new index must be stored before
    // loadVisiblePages, which decides from it what to load and what to drop.
    indexPath_.item = static_cast<int>(scrollView_->contentOffset().x() / width);
    loadVisiblePages();
}

void ScreenshotViewerViewController::loadVisiblePages() {
    const int current = indexPath_.item;
    for (int i = 0; i < pageCount(); ++i) {
        Page& page = pages_[static_cast<size_t>(i)];
        // With one neighbour kept, page 4 as the current one keeps pages 3, 4 and 5.
        const bool near = std::abs(i - current) <= kKeptNeighbours;
        if (near) {
            // Only None asks for a file: a pending page is already on its way, and an unreadable
            // one is not tried again at every swipe.
            if (page.load == Load::None) requestPage(i, false);
            continue;
        }
        // Far pages give their pictures back; a failed file keeps its placeholder.
        if (!page.view->image().isNull()) page.view->setImage(QImage());
        // A pending page keeps its state here; if it is still far away when its picture arrives,
        // deliverPage drops the picture and resets it to None.
        if (page.load == Load::Reduced || page.load == Load::Full) page.load = Load::None;
        // Makes a full-size result that is still on its way unwelcome in deliverPage, and lets a
        // later zoom ask again.
        page.fullRequested = false;
    }
}

QSize ScreenshotViewerViewController::pagePixels(const QWidget& page) {
    // Converts points to device pixels: an 800x600 page at a ratio of 2 is decoded for 1600x1200.
    return (QSizeF(page.size()) * page.devicePixelRatioF()).toSize();
}

void ScreenshotViewerViewController::requestPage(int index, bool fullSize) {
    Page& page = pages_[static_cast<size_t>(index)];
    const QString path = screenshots_[static_cast<size_t>(index)];
    // An empty size tells decode to leave the file unscaled.
    const QSize pixels = fullSize ? QSize() : pagePixels(*page.view);
    // Not laid out yet: the picture is asked for once the page has its size.
    if (!fullSize && pixels.isEmpty()) return;
    // A full-size request leaves the load state alone, so the page still counts as showing its
    // reduced picture until the larger one arrives, or for good if that decode fails.
    if (fullSize)
        page.fullRequested = true;
    else
        page.load = Load::Pending;
    // Without a queue the page is delivered before this call returns.
    if (!queue_) {
        deliverPage(index, fullSize, decode(path, pixels));
        return;
    }
    QPointer<ScreenshotViewerViewController> self(this);
    const uint64_t generation = generation_;
    // The work captures copies of the path and the size and calls a static function, so it never
    // touches the viewer from another thread. The viewer is looked at only in the completion,
    // which checks that it still exists and that its pages are the same set.
    queue_->submitValue<QImage>([path, pixels] { return decode(path, pixels); },
                                [self, generation, index, fullSize](QImage image) {
                                    if (!self || self->generation_ != generation) return;
                                    self->deliverPage(index, fullSize, image);
                                });
}

void ScreenshotViewerViewController::deliverPage(int index, bool fullSize, const QImage& image) {
    if (index < 0 || index >= pageCount()) return;
    Page& page = pages_[static_cast<size_t>(index)];
    const bool near = std::abs(index - indexPath_.item) <= kKeptNeighbours;
    // The two kinds of result are judged separately: full size by fullRequested and the current
    // index, reduced by the load state. A reduced picture that arrives after the full one is
    // therefore ignored.
    if (fullSize) {
        // Only the page still in view and still zoomed takes the full size.
        if (!page.fullRequested || index != indexPath_.item || image.isNull()) return;
        page.view->setImage(image, true);
        page.load = Load::Full;
        return;
    }
    // A page showing a picture may be waiting for a sharper one (it grew).
    if (page.load != Load::Pending && page.load != Load::Reduced) return;
    // decode returns a null image both for a file it cannot read and for one it refuses as too
    // large, so both end in the placeholder.
    if (image.isNull()) {
        page.load = Load::Unreadable;
        // The symbol is rendered for the screen's pixel ratio.
        const double ratio = page.view->devicePixelRatioF();
        QImage symbol = toolkit::ImageStore::shared().symbol(QString::fromLatin1(kPlaceholderSymbol),
                                                             kPlaceholderSide, ratio);
        page.placeholder->setPixmap(QPixmap::fromImage(symbol));
        page.placeholder->setToolTip(toolkit::Texts::get(kUnreadableMessage));
        page.placeholder->setAccessibleName(toolkit::Texts::get(kUnreadableMessage));
        page.placeholder->show();
        return;
    }
    // The user has paged on while the file was being decoded. Back at None, the page is requested
    // again when it comes near.
    if (!near) {
        page.view->setImage(QImage());
        page.load = Load::None;
        return;
    }
    page.view->setImage(image, true);
    page.load = Load::Reduced;
}

void ScreenshotViewerViewController::pageZoomed(int index, double scale) {
    if (index < 0 || index >= pageCount()) return;
    Page& page = pages_[static_cast<size_t>(index)];
    // Zoom changes can arrive many times in one gesture; fullRequested lets only the first start a
    // decode. At a scale of exactly 1 the reduced picture is enough.
    if (scale > kMinimumZoom && page.load == Load::Reduced && !page.fullRequested) requestPage(index, true);
}

QImage ScreenshotViewerViewController::decode(const QString& path, const QSize& pixels) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Asks for the size before any pixels are decoded, so an oversized file is refused without
    // allocating its image.
    const QSize natural = reader.size();
    // The product is taken in 64 bits, since 50000 x 50000 would overflow an int. An image of
    // exactly 8192 x 8192 still passes. A file whose size cannot be told is refused as well.
    if (!natural.isValid() || qint64(natural.width()) * natural.height() > kMaximumPixels) {
        if (natural.isValid())
            VMR_LOG_WARNING("Screenshot viewer: %s is too large to show (%dx%d)", path.toUtf8().constData(),
                            natural.width(), natural.height());
        return {};
    }
    if (pixels.isValid() && !pixels.isEmpty()) {
        const QSize fitted = natural.scaled(pixels, Qt::KeepAspectRatio);
        // Only ever scales down: a 1600x900 file for an 800x600 page is read at 800x450, while a
        // smaller file keeps its own size. The 1x1 floor is for extreme shapes: 10000x1 fitted
        // into 100x100 would round to a height of 0.
        if (fitted.width() < natural.width()) reader.setScaledSize(fitted.expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

std::optional<QString> ScreenshotViewerViewController::currentPath() const {
    // No path when the list is empty, as the clamped index 0 then lies outside it.
    const int row = indexPath_.item;
    if (row < 0 || row >= static_cast<int>(screenshots_.size())) return std::nullopt;
    return screenshots_[static_cast<size_t>(row)];
}

// ---- Bars

void ScreenshotViewerViewController::toggleFullScreen() {
    isFullscreen_ = !isFullscreen_;
    // Goes through navigation() so the remembered stack still serves when the viewer is no longer
    // in one.
    if (toolkit::NavigationController* stack = navigation())
        stack->setNavigationBarHidden(isFullscreen_, true);
    toolBarContainer_->setVisible(!isFullscreen_);
}

void ScreenshotViewerViewController::dismissViewer() {
    // Asks for the live stack and not the remembered one: only a viewer that is on top of a stack
    // now may pop it, otherwise the pop would remove another screen. In other cases it is closed
    // as a presented screen.
    toolkit::NavigationController* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->pop(true);
    else
        dismiss(true);
}

} // namespace projects

/*
 * Shows one project as a tile with picture, title, info line, date and check ring, taking its
 * thumbnail from the cache of its host. configure() is the entry point for each item: it drops the
 * previous load, fills in the texts, and then uses a cached picture or starts a load that reports
 * to thumbnailArrived(). path_ tells which project the cell stands for and load_ holds the pending
 * request. configure(), prepareForReuse() and the destructor all end that request through
 * cancelLoad(). isEditing_ governs the check mark and what a press does.
 */
#include "GUI/Projects/ProjectCell.h"

#include <QLabel>
#include <QPointer>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/CellStyle.h"
#include "GUI/Projects/ProjectCellHost.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/StyledView.h"

namespace projects {

namespace {

constexpr double kDateRadius = 3;
constexpr double kDateOpacity = 0.3;

} // namespace

ProjectCell::ProjectCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), containerView_(new toolkit::StyledView(this)),
      projectImageView_(new RoundedImageView(this)), dateLabel_(new QLabel(this)),
      titleLabel_(new toolkit::AttributedLabel(this)), infoLabel_(new toolkit::AttributedLabel(this)),
      containerSelectedView_(new RoundedImageView(this)), selectedView_(new RoundedImageView(this)),
      loadingIndicator_(new toolkit::ActivityIndicator(this)) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    containerView_->setObjectName(QStringLiteral("containerView"));
    projectImageView_->setObjectName(QStringLiteral("projectImageView"));
    dateLabel_->setObjectName(QStringLiteral("dateLabel"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    infoLabel_->setObjectName(QStringLiteral("infoLabel"));
    containerSelectedView_->setObjectName(QStringLiteral("containerSelectedView"));
    selectedView_->setObjectName(QStringLiteral("selectedView"));
    loadingIndicator_->setObjectName(QStringLiteral("loadingIndicator"));
    // The collection view takes every click as the cell's.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(CellStyle::kPreferredSize.toSize());
    setupCell();
}

// A callback that still comes in later finds its QPointer null and does nothing.
ProjectCell::~ProjectCell() {
    cancelLoad();
}

void ProjectCell::setupCell() {
    containerView_->setBackgroundColor(Qt::white);
    containerView_->setCornerRadius(CellStyle::kCornerRadius);

    infoLabel_->setText(QString());
    infoLabel_->setFont(toolkit::Fonts::system(12));
    infoLabel_->setAlignment(Qt::AlignCenter);

    dateLabel_->setVisible(shell::AppGlobals::shared().showsCatalogueIds);
    dateLabel_->setFont(toolkit::Fonts::system(11));
    dateLabel_->setAlignment(Qt::AlignCenter);
    dateLabel_->setAutoFillBackground(false);
    QColor dateBackground = Qt::white;
    dateBackground.setAlphaF(float(kDateOpacity));
    // The HexArgb form keeps the alpha; the default name() would drop it and give solid white.
    dateLabel_->setStyleSheet(QStringLiteral("background-color: %1; border-radius: %2px;")
                                  .arg(dateBackground.name(QColor::HexArgb))
                                  .arg(kDateRadius));

    titleLabel_->setFont(toolkit::Fonts::bold(CellStyle::kTitlePoints));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setShrinksToFit(true);

    setCornerRadius(CellStyle::kCornerRadius);

    projectImageView_->setCornerRadius(CellStyle::kCornerRadius);
    projectImageView_->setBorder(toolkit::StandardColors::lightGray.toQColor(), kImageBorderWidth);

    containerSelectedView_->setCornerRadius(CellStyle::kCheckSide / 2);
    selectedView_->setCornerRadius(CellStyle::kCheckSide / 2);

    // Starting and stopping the spinner therefore also shows and hides it, and no other code here
    // touches its visibility.
    loadingIndicator_->setHidesWhenStopped(true);
    loadingIndicator_->setColor(Qt::white);
    shell::addShadow(*loadingIndicator_, Qt::black, shell::StandardShadow::kOffset,
                     shell::StandardShadow::kOpacity, shell::StandardShadow::kRadius);

    // Also sets the labels' first text colours, which nothing above does.
    setTutorialHighlight(false);
    updateEditingAppearance();
}

QRectF ProjectCell::imageFrame() const {
    // The picture is a square as wide as the cell less an inset on either side. A cell narrower
    // than two insets gives an empty frame instead of a negative size.
    const double side = std::max(0.0, width() - 2 * CellStyle::kInset);
    return QRectF(CellStyle::kInset, CellStyle::kInset, side, side);
}

QSize ProjectCell::thumbnailPixelSize() const {
    const QSizeF points = imageFrame().size();
    const double ratio = devicePixelRatioF();
    // In device pixels and rounded up, so the thumbnail is not smaller than the area it fills: a
    // side of 100.5 at a ratio of 1.5 is 150.75, hence 151.
    return QSize(int(std::ceil(points.width() * ratio)), int(std::ceil(points.height() * ratio)));
}

void ProjectCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    containerView_->setGeometry(rect());
    const QRectF image = imageFrame();
    projectImageView_->setGeometry(image.toRect());
    // Title and info line are stacked from here down, while the date lies over the lower edge of
    // the picture. QRectF::bottom() is y plus height, without the one-less offset of
    // QRect::bottom().
    const double below = image.bottom() + 4;
    titleLabel_->setGeometry(
        QRectF(CellStyle::kInset, below, image.width(), CellStyle::kTitleHeight).toRect());
    infoLabel_->setGeometry(
        QRectF(CellStyle::kInset, below + CellStyle::kTitleHeight, image.width(), kInfoHeight).toRect());
    dateLabel_->setGeometry(
        QRectF(image.left() + 4, image.bottom() - kDateHeight - 4, image.width() - 8, kDateHeight).toRect());
    const QRectF ring = CellStyle::checkRingFrame(width());
    containerSelectedView_->setGeometry(ring.toRect());
    selectedView_->setGeometry(ring.toRect());
    // The spinner keeps its preferred size and is centred on the picture, not on the whole cell.
    const QSize spinner = loadingIndicator_->sizeHint();
    loadingIndicator_->setGeometry(int(image.center().x() - spinner.width() / 2.0),
                                   int(image.center().y() - spinner.height() / 2.0), spinner.width(),
                                   spinner.height());
}

// Fills the cell for one item. It does not clear the old picture before a load starts;
// prepareForReuse() does that. With a null host the texts are still set, but no picture is looked
// up or loaded.
void ProjectCell::configure(ProjectCellHost* host, const QString& title, const QString& info,
                            const toolkit::IndexPath& indexPath, const QString& date,
                            const std::string& path) {
    // Whatever the cell was loading belongs to its previous item.
    cancelLoad();
    loadingIndicator_->stopAnimating();

    host_ = host;
    titleLabel_->setText(title);
    infoLabel_->setText(info);
    // thumbnailArrived() may have hidden the line for a previous project with no area.
    infoLabel_->show();
    configuredIndexPath_ = indexPath;
    dateLabel_->setText(date);
    dateLabel_->setVisible(shell::AppGlobals::shared().showsCatalogueIds);
    path_ = path;

    // Worked out anew for each item, so a reused cell loses the highlight when its new title is
    // not the tutorial's.
    setTutorialHighlight(toolkit::Defaults::standard().flag(QString::fromLatin1(kTutorialKey)) &&
                         title == QLatin1String(kTutorialTitle));

    if (!host_) return;
    ProjectThumbnailCache& cache = host_->thumbnailCache();
    // Recorded before the lookup, so the cache learns the index path on a hit as well as on a
    // miss.
    cache.recordIndexPath(path, indexPath);
    const QImage cached = cache.thumbnail(path, thumbnailPixelSize());
    if (!cached.isNull()) {
        projectImageView_->setImage(cached);
        return;
    }
    loadingIndicator_->startAnimating();
    // The callback may run after the cell is destroyed, when this pointer has become null. The
    // lambda holds its own copy of path because path_ may name another project by then.
    QPointer<ProjectCell> self(this);
    load_ = cache.load(path, thumbnailPixelSize(),
                       [self, path](const ProjectThumbnailCache::Thumbnail& thumbnail) {
                           if (self) self->thumbnailArrived(path, thumbnail);
                       });
}

void ProjectCell::thumbnailArrived(const std::string& path,
                                   const ProjectThumbnailCache::Thumbnail& thumbnail) {
    load_.reset();
    bindings::ProjectManager* manager = shell::AppGlobals::shared().projectManager;
    // A missing manager is handled like an unknown path: the result is not used.
    const std::optional<bindings::Project> project = manager ? manager->getProjectByPath(path) : std::nullopt;
    if (!project) return;
    // The same index path may show another project since (a sort, a search): the picture
    // belongs to the package, so only a cell still showing that package takes it.
    if (path_ != path || !host_) return;
    loadingIndicator_->stopAnimating();
    // Stored under its path so that the lookup in configure() can find it next time.
    host_->thumbnailCache().insertThumbnail(path, thumbnail);
    const float area = project->getAreaSize();
    infoLabel_->setText(host_->areaText(area));
    // A project of exactly zero area shows no info line; the text is set all the same.
    infoLabel_->setHidden(area == 0.0f);
    projectImageView_->setImage(thumbnail.image);
}

// Does nothing when no load is pending, and the reset means a second call does not cancel the same
// request again.
void ProjectCell::cancelLoad() {
    if (load_) load_->cancel();
    load_.reset();
}

void ProjectCell::updateEditingAppearance() {
    CellStyle::applyEditing(isEditing_, containerSelectedView_, selectedView_);
}

void ProjectCell::updateSelectionAppearance() {
    // Outside editing the check view is left alone, though the base class has already been given
    // the new state.
    if (!isEditing_) return;
    CellStyle::applySelection(isSelected(), selectedView_, kCheckImage);
}

// The texts are made transparent instead of being hidden, so the visibility of infoLabel_ stays
// with configure() and thumbnailArrived(), and turning the highlight off needs only the colours
// and the border.
void ProjectCell::setTutorialHighlight(bool highlighted) {
    const QColor text = highlighted ? QColor(Qt::transparent) : QColor(Qt::black);
    titleLabel_->setTextColor(text);
    infoLabel_->setTextColor(text);
    if (highlighted)
        projectImageView_->setBorder(Qt::black, kTutorialBorderWidth);
    else
        projectImageView_->setBorder(toolkit::StandardColors::lightGray.toQColor(), kImageBorderWidth);
}

void ProjectCell::setSelected(bool selected) {
    toolkit::CollectionViewCell::setSelected(selected);
    updateSelectionAppearance();
}

void ProjectCell::setHighlighted(bool highlighted) {
    // Read before the base call overwrites it; without the check a repeated value would start the
    // press or release effect again.
    const bool changed = highlighted != isHighlighted();
    toolkit::CollectionViewCell::setHighlighted(highlighted);
    if (!changed) return;
    if (highlighted) {
        // Selecting: a press only toggles the check mark.
        if (isEditing_) return;
        loadingIndicator_->startAnimating();
        CellStyle::press(this);
    } else {
        // Unlike the press, the release does not look at isEditing_, so a cell that enters editing
        // while held down still returns to its normal size.
        loadingIndicator_->stopAnimating();
        CellStyle::release(this);
    }
}

void ProjectCell::prepareForReuse() {
    toolkit::CollectionViewCell::prepareForReuse();
    // path_ and host_ keep their values here, so a late result for the old item would still pass
    // the check in thumbnailArrived(). Cancelling the load is what guards against that.
    cancelLoad();
    loadingIndicator_->stopAnimating();
    // The editing flag is kept across reuse, and the check view follows it.
    selectedView_->setVisible(isEditing_);
    // A null image, so the next item does not show this picture while its own is loading.
    projectImageView_->setImage({});
}

} // namespace projects

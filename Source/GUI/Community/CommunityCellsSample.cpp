// The community cells' sample for the screenshot harness ("CommunityCells"): a project
// cell with the best-of-the-week badge, an anonymous author, the download mark and a
// like count, the loading cell, the badge alone, the share form's meta view and section
// header, and a deletable screenshot cell with its selection mark. The posters are drawn
// here: the sample loads nothing from the network.

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <algorithm>
#include <vector>

#include "GUI/Community/CommunityBannerView.h"
#include "GUI/Community/CommunityCard.h"
#include "GUI/Community/CommunityLoadingCell.h"
#include "GUI/Community/CommunityProjectCell.h"
#include "GUI/Community/CommunityScreenshotCell.h"
#include "GUI/Community/CommunityShareMetaView.h"
#include "GUI/Community/CommunityShareSectionHeaderView.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace community {

namespace {

constexpr double kCellsMargin = 16;
constexpr double kCellsSpacing = 16;
const QSize kCellsProjectSize(170, 226);
const QSize kCellsBannerSize(150, 24);
const QSize kCellsScreenshotSize(160, 120);
const QSize kCellsMetaSize(340, 330);
const QSize kCellsHeaderSize(340, 44);

// A poster drawn here: a sky over a floor.
QImage samplePoster(const QSize& points, double dpr, const QColor& top, const QColor& bottom) {
    QImage image((QSizeF(points) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that all the drawing below can use points whatever the
    // ratio.
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, points.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    // QImage leaves its pixels uninitialised, so the first fill spans the whole poster and the
    // floor is painted over it.
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(points)), gradient);
    // The floor takes the lowest 35 %: on a poster 226 high it starts at about 147.
    painter.fillRect(QRectF(0, points.height() * 0.65, points.width(), points.height() * 0.35),
                     QColor(0x8d, 0x6e, 0x63));
    return image;
}

// Creates the views and their fixed texts once in viewDidLoad. Each layout then places the views
// in wrapping rows and calls fill, which needs the image views' final sizes to draw the posters.
class CommunityCellsSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        QWidget* root = view();
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, QColor(0xf2, 0xf2, 0xf7));
        root->setPalette(palette);

        project_ = new CommunityProjectCell(root);
        loading_ = new CommunityLoadingCell(root);
        banner_ = new CommunityBannerView(root);
        screenshot_ = new CommunityScreenshotCell(root);
        header_ = new CommunityShareSectionHeaderView(root);
        meta_ = new CommunityShareMetaView(root);

        header_->titleLabel()->setText(QStringLiteral("Screenshots"));
        header_->setSection(CommunityShareSection::screenshot);
        meta_->projectTitleLabel()->setText(QStringLiteral("Loft by the canal"));
        meta_->surfaceLabel()->setText(QStringLiteral("86 m² · 4 rooms"));
        meta_->descriptionContentTextView()->setPlainText(
            QStringLiteral("An old workshop turned into a bright loft, with a mezzanine over the kitchen."));
        meta_->shareProjectBinarySwitch()->setOn(true);
        // This order is the display order, and it must match the list of sizes in layoutSubviews
        // entry by entry.
        views_ = {project_, loading_, banner_, screenshot_, header_, meta_};
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        // A layout that comes before viewDidLoad finds no views to place.
        if (!project_) return;
        // Read with the same index as views_, so a view added there needs its size here, or the
        // loop reads past the end.
        const std::vector<QSize> sizes = {kCellsProjectSize,    kCellsProjectSize, kCellsBannerSize,
                                          kCellsScreenshotSize, kCellsHeaderSize,  kCellsMetaSize};
        // Left to right, wrapping at the screen's width.
        double x = kCellsMargin;
        double y = kCellsMargin;
        double rowHeight = 0;
        for (size_t i = 0; i < views_.size(); ++i) {
            // Only the width gives way on a narrow screen: at 300 wide, the meta view's 340
            // becomes 268 while its height stays 330.
            const QSize size(std::min(sizes[i].width(), int(width() - 2 * kCellsMargin)), sizes[i].height());
            // The first view of a row never wraps, which avoids an empty row. On a screen 390 wide
            // the second cell ends at 372, within the limit of 374; the badge would then start at
            // 388, so it moves to a new row at y = 16 + 226 + 16 = 258.
            if (x > kCellsMargin && x + size.width() > width() - kCellsMargin) {
                x = kCellsMargin;
                y += rowHeight + kCellsSpacing;
                rowHeight = 0;
            }
            views_[i]->setGeometry(QRectF(QPointF(x, y), QSizeF(size)).toRect());
            // Gives the cell's inner views their sizes now, because fill reads those of the two
            // image views.
            toolkit::runLayout(views_[i]);
            x += size.width() + kCellsSpacing;
            // The tallest view of the row decides where the next row begins.
            rowHeight = std::max(rowHeight, double(size.height()));
        }
        // Comes after the loop, when both image views have been laid out.
        fill();
    }

private:
    // Runs at every layout, so the cells are configured again and the posters redrawn at the
    // current size and pixel ratio.
    void fill() {
        CommunityProject shown;
        shown.id = 1;
        shown.title = "Loft by the canal";
        shown.tags = {"bestoftheweek", "loft"};
        shown.hasVMRAFile = 1;
        shown.likesCount = 1532;
        CommunityUser owner;
        owner.id = 7;
        owner.login = "hidden";
        // The owner has a login as well as the anonymous mark, so the cell is shown with both
        // present.
        owner.thirdPartyAnonymous = true;
        shown.owner = owner;
        project_->configure(shown, false);
        const double dpr = project_->devicePixelRatioF();
        toolkit::ImageView* poster = project_->thumbnailImageView();
        // Set after configure, so the drawn poster is the last image given to the view.
        poster->setImage(
            samplePoster(poster->size(), dpr, QColor(0x90, 0xca, 0xf9), QColor(0xe3, 0xf2, 0xfd)));

        // A default image description is enough, because the picture is drawn here and set after
        // configure.
        CommunityImage image;
        screenshot_->configure(image, true);
        toolkit::ImageView* picture = screenshot_->screenshotImageView();
        picture->setImage(
            samplePoster(picture->size(), dpr, QColor(0xff, 0xcc, 0x80), QColor(0xff, 0xf3, 0xe0)));
        // The selection mark is shown directly, without going through a real selection.
        screenshot_->selectIndicator()->show();
    }

    // These pointers do not own the widgets: each was created with the root view as its parent,
    // and Qt deletes them with it.
    CommunityProjectCell* project_ = nullptr;
    CommunityLoadingCell* loading_ = nullptr;
    CommunityBannerView* banner_ = nullptr;
    CommunityScreenshotCell* screenshot_ = nullptr;
    CommunityShareSectionHeaderView* header_ = nullptr;
    CommunityShareMetaView* meta_ = nullptr;
    std::vector<QWidget*> views_;
};

// Registered during static initialisation under the name the harness asks for; the views exist
// only once the function has been called with a window.
const toolkit::ScreenRegistry::SampleRegistration
    kCommunityCellsSample(QStringLiteral("CommunityCells"), [](toolkit::Window& window) {
        window.setRootViewController(new CommunityCellsSample());
    });

} // namespace

} // namespace community

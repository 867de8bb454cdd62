/*
 * Shows one screenshot in a bordered frame with marks laid over it. configure() sets the delete
 * mark, runs the layout and then starts the load, in that order because the load asks for an image
 * of the view's current size. The marks are children of the cell and not of the frame, so
 * layoutSubviews() raises them above it after placing everything. The selection marks are only
 * created and placed here; showing them is left to the host.
 */
#include "GUI/Community/CommunityScreenshotCell.h"

#include <algorithm>

#include "GUI/Community/CommunityCard.h"
#include "GUI/Community/SharedInterfaceValues.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"

namespace community {

namespace {

constexpr double kScreenshotDeleteSize = 20;
constexpr double kScreenshotMarkInset = 6;

// A round mark: a white ring with the image inside it.
CommunityCardContent* makeMark(QWidget* parent, const char* name, const char* image) {
    // A radius of half the size, 11 for 22, makes the square view a circle. The 1 pixel ring on
    // both sides leaves 20 by 20 for the picture, which is requested at that size and the screen's
    // pixel ratio.
    auto* mark = new CommunityCardContent(parent);
    mark->setObjectName(QString::fromLatin1(name));
    mark->setCornerRadius(CommunityScreenshotCell::kMarkSize / 2);
    mark->setBorder(Qt::white, CommunityScreenshotCell::kBorderWidth);
    auto* picture = new toolkit::ImageView(mark);
    const double inner = CommunityScreenshotCell::kMarkSize - 2 * CommunityScreenshotCell::kBorderWidth;
    picture->setGeometry(
        QRectF(CommunityScreenshotCell::kBorderWidth, CommunityScreenshotCell::kBorderWidth, inner, inner)
            .toRect());
    picture->setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(image), QSizeF(inner, inner),
                                                          mark->devicePixelRatioF()));
    mark->hide();
    return mark;
}

} // namespace

// screenshot_ is built from the image view and the spinner, so it must remain declared after them.
CommunityScreenshotCell::CommunityScreenshotCell(QWidget* parent)
    : toolkit::CollectionViewCell(parent), screenshotFrame_(new CommunityCardContent(this)),
      screenshotImageView_(new toolkit::ImageView(screenshotFrame_)),
      spinner_(new toolkit::ActivityIndicator(screenshotFrame_)), deleteImage_(new toolkit::ImageView(this)),
      selectIndicator_(makeMark(this, "selectIndicator", kSelectMarkImage)),
      emptySelectIndicator_(makeMark(this, "emptySelectIndicator", kSelectEmptyMarkImage)),
      screenshot_(screenshotImageView_, spinner_) {
    screenshotFrame_->setObjectName(QStringLiteral("screenshotFrame"));
    screenshotImageView_->setObjectName(QStringLiteral("screenshotImageView"));
    deleteImage_->setObjectName(QStringLiteral("deleteImage"));
    screenshotFrame_->setCornerRadius(kCornerRadius);
    screenshotFrame_->setBorder(sharedStyle().borderColor, kBorderWidth);
    screenshotImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    deleteImage_->setImage(toolkit::ImageStore::shared().image(
        QString::fromLatin1(kDeleteMarkImage), QSizeF(kScreenshotDeleteSize, kScreenshotDeleteSize),
        devicePixelRatioF()));
    deleteImage_->hide();
    // The marks only show; a click selects the cell and its host decides.
    for (QWidget* mark : {static_cast<QWidget*>(deleteImage_), static_cast<QWidget*>(selectIndicator_),
                          static_cast<QWidget*>(emptySelectIndicator_)})
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CommunityScreenshotCell::configure(const CommunityImage& image, bool isDeletable) {
    deleteImage_->setVisible(isDeletable);
    // A cell that was just created or resized may not have placed its image view yet; without this
    // the load would ask for the wrong size.
    toolkit::runLayout(this);
    screenshot_.load(image.urls.originalSize, this);
}

void CommunityScreenshotCell::prepareForReuse() {
    toolkit::CollectionViewCell::prepareForReuse();
    // Keeps a late answer for the previous screenshot out of the reused cell; the picture already
    // shown stays until it is replaced.
    screenshot_.cancel();
}

// In a cell of 120 by 90 the image fills 118 by 88 from (1, 1), the delete mark sits at (96, 4)
// and the selection marks at (92, 62), 6 from the right and bottom edges.
void CommunityScreenshotCell::layoutSubviews() {
    toolkit::CollectionViewCell::layoutSubviews();
    const double w = width();
    const double h = height();
    screenshotFrame_->setGeometry(rect());
    // Inside the border, so the border stays visible over any image.
    screenshotImageView_->setGeometry(QRectF(kBorderWidth, kBorderWidth, std::max(0.0, w - 2 * kBorderWidth),
                                             std::max(0.0, h - 2 * kBorderWidth))
                                          .toRect());
    const QSize spinnerSize = spinner_->sizeHint();
    spinner_->setGeometry(QRectF((w - spinnerSize.width()) / 2, (h - spinnerSize.height()) / 2,
                                 spinnerSize.width(), spinnerSize.height())
                              .toRect());
    deleteImage_->setGeometry(
        QRectF(w - kScreenshotDeleteSize - 4, 4, kScreenshotDeleteSize, kScreenshotDeleteSize).toRect());
    const QRectF markFrame(w - kMarkSize - kScreenshotMarkInset, h - kMarkSize - kScreenshotMarkInset,
                           kMarkSize, kMarkSize);
    // Both selection marks share one place, so a host that shows one should hide the other; the
    // empty one is raised last and would lie on top.
    selectIndicator_->setGeometry(markFrame.toRect());
    emptySelectIndicator_->setGeometry(markFrame.toRect());
    deleteImage_->raise();
    selectIndicator_->raise();
    emptySelectIndicator_->raise();
}

} // namespace community

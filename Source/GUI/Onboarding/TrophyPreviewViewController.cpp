/*
 * Builds the card in stages: the constructor creates hidden views, viewDidLoad() fills and shows
 * them from the trophy, and layoutSubviews() places them by plain arithmetic around the picture's
 * square. Two flags, showsImage_ and labelsSet_, record which stages are done, so a layout pass
 * that comes early places just what is ready.
 */
#include "GUI/Onboarding/TrophyPreviewViewController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "GUI/Onboarding/TrophyPicture.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"

namespace onboarding {

namespace {

toolkit::AttributedLabel* previewLabel(QWidget* parent, const char* name) {
    auto* label = new toolkit::AttributedLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

} // namespace

TrophyPreviewViewController::TrophyPreviewViewController(bindings::Trophy2 trophy, QWidget* parent)
    : toolkit::ViewController(parent), trophy_(std::move(trophy)) {
    setObjectName(QStringLiteral("TrophyPreview"));
    imageView_ = new toolkit::ImageView(this);
    imageView_->setObjectName(QStringLiteral("trophyPreviewImage"));
    imageView_->hide();
    titleLabel_ = previewLabel(this, "trophyPreviewTitle");
    descriptionLabel_ = previewLabel(this, "trophyPreviewDescription");
    pointsLabel_ = previewLabel(this, "trophyPreviewPoints");
}

TrophyPreviewViewController::~TrophyPreviewViewController() = default;

// Used both to load the picture and to place it, so the two steps agree on the side.
double TrophyPreviewViewController::imageSide() {
    return toolkit::DeviceProfile::current().idiom() == toolkit::DeviceProfile::Idiom::Pad ? kPadImageSide
                                                                                           : kImageSide;
}

void TrophyPreviewViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    // Fill matches the shorter edge to the side: with side 220, a 400 × 200 picture is loaded at
    // 440 × 220.
    const QImage image = trophyPicture(QString::fromStdString(trophy_.id), imageSide(), PictureFit::Fill,
                                       !trophy_.unlocked, devicePixelRatioF());
    if (!image.isNull()) {
        setupImageView(image);
        updatePreferredContentSize(image);
    }
    setupLabels();
}

void TrophyPreviewViewController::setupImageView(const QImage& image) {
    imageView_->setImage(image);
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    // Must be set before layoutSubviews() runs, which otherwise leaves the picture unplaced.
    showsImage_ = true;
    imageView_->show();
    layoutSubviews();
}

void TrophyPreviewViewController::updatePreferredContentSize(const QImage& image) {
    const QSizeF picture = image.deviceIndependentSize();
    const QSizeF card = size();
    // Guards the divisions below; the preferred size then keeps its earlier value.
    if (picture.isEmpty()) return;
    // On a 360 × 520 card, a 440 × 220 picture asks for 360 × 180 and a square one for 520 × 520.
    if (picture.height() < picture.width())
        preferredContentSize_ = QSizeF(card.width(), picture.height() * card.width() / picture.width());
    else
        preferredContentSize_ = QSizeF(picture.width() * card.height() / picture.height(), card.height());
}

void TrophyPreviewViewController::setupLabels() {
    titleLabel_->setText(QString::fromStdString(trophy_.title));
    titleLabel_->setFont(toolkit::Fonts::bold(kTitlePoints));
    descriptionLabel_->setText(QString::fromStdString(trophy_.description));
    descriptionLabel_->setFont(toolkit::Fonts::system(kDescriptionPoints, toolkit::Fonts::Weight::Medium));
    pointsLabel_->setText(QStringLiteral("+ %1 XP").arg(trophy_.rewardPoints));
    pointsLabel_->setFont(toolkit::Fonts::system(kPointsPoints));
    for (toolkit::AttributedLabel* label : {titleLabel_, descriptionLabel_, pointsLabel_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setNumberOfLines(0);
        label->show();
    }
    // The fitted heights depend on text and font, so the layout waits for this flag before it
    // measures the labels.
    labelsSet_ = true;
    layoutSubviews();
}

void TrophyPreviewViewController::layoutSubviews() {
    toolkit::ViewController::layoutSubviews();
    const double width = this->width();
    const double middle = height() / 2.0;
    // The chain hangs on the picture; without one, on the card's centre.
    double top = middle;
    // On a 360 × 520 card with side 220, the picture spans 150 to 370 vertically, so the title
    // ends at 130 and the description starts at 390.
    double bottom = middle;
    if (showsImage_) {
        const double side = imageSide();
        const QRectF frame((width - side) / 2, middle - side / 2, side, side);
        imageView_->setGeometry(frame.toRect());
        top = frame.top();
        bottom = frame.bottom();
    }
    if (!labelsSet_) return;
    // Clamped so that a card narrower than its two insets gives a width of zero, not a negative
    // one.
    const double labelWidth = std::max(0.0, width - 2 * kSideInset);
    // Whole points, so that the gaps of the chain stay exact.
    const double titleHeight = std::ceil(titleLabel_->fittedHeight(labelWidth));
    // The title's bottom edge is fixed above the picture, so extra lines grow upwards.
    titleLabel_->setGeometry(
        QRectF(kSideInset, top - kImageGap - titleHeight, labelWidth, titleHeight).toRect());
    const QRectF description(kSideInset, bottom + kImageGap, labelWidth,
                             std::ceil(descriptionLabel_->fittedHeight(labelWidth)));
    descriptionLabel_->setGeometry(description.toRect());
    // Hung on the description's bottom edge, so a longer description pushes the points down.
    pointsLabel_->setGeometry(QRectF(kSideInset, description.bottom() + kPointsGap, labelWidth,
                                     std::ceil(pointsLabel_->fittedHeight(labelWidth)))
                                  .toRect());
}

} // namespace onboarding

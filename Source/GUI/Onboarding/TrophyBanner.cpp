#include "GUI/Onboarding/TrophyBanner.h"

#include <QPointer>
#include <QResizeEvent>
#include <algorithm>

#include "GUI/Bindings/Trophy2.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/StyledView.h"

namespace onboarding {

namespace {

// The card's inner layout, in points: the picture's frame on the left, the texts beside
// it, the points on the right.
constexpr double kBannerMargin = 5;
constexpr double kBannerPictureSide = 40;
constexpr double kBannerPointsWidth = 44;
constexpr double kBannerTitlePoints = 15;
constexpr double kBannerPointsPoints = 17;

toolkit::AttributedLabel* bannerLabel(QWidget* parent, const char* name, const QFont& font,
                                      const QColor& color) {
    auto* label = new toolkit::AttributedLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(1);
    return label;
}

toolkit::Animator::Timing bannerSpring(double duration, double delay) {
    toolkit::Animator::Timing timing;
    timing.duration = duration;
    timing.delay = delay;
    timing.curve = toolkit::Curve::EaseIn;
    timing.spring = toolkit::Spring{TrophyBanner::kSpringDamping, TrophyBanner::kSpringVelocity};
    return timing;
}

} // namespace

TrophyBanner::TrophyBanner(QWidget* parent) : shell::TrophyBannerView(parent) {
    view_ = new toolkit::StyledView(this);
    view_->setObjectName(QStringLiteral("trophyBannerContent"));
    // The banner takes the input itself, for the swipe that pushes it away.
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    containerImageView_ = new toolkit::StyledView(view_);
    containerImageView_->setObjectName(QStringLiteral("trophyPictureFrame"));
    imageView_ = new toolkit::ImageView(containerImageView_);
    imageView_->setObjectName(QStringLiteral("trophyPicture"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    const QColor text = toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary);
    titleLabel_ = bannerLabel(view_, "trophyTitle", toolkit::Fonts::bold(kBannerTitlePoints),
                              toolkit::Palette::vmraMainColor().toQColor());
    descriptionLabel_ =
        bannerLabel(view_, "trophyDescription",
                    toolkit::Fonts::system(kDescriptionPoints, toolkit::Fonts::Weight::Regular, true), text);
    pointLabel_ = bannerLabel(view_, "trophyPoints", toolkit::Fonts::bold(kBannerPointsPoints),
                              toolkit::Palette::vmraSecondColor().toQColor());
    pointLabel_->setAlignment(Qt::AlignCenter);
    setupStyle();
    enter();
}

TrophyBanner::~TrophyBanner() = default;

void TrophyBanner::setupStyle() {
    setBackgroundColor(Qt::transparent);
    setCornerRadius(kCornerRadius);
    setShadow(toolkit::Shadow{});
    view_->setBackgroundColor(toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    view_->setCornerRadius(kCornerRadius);
    containerImageView_->setCornerRadius(kCornerRadius);
    titleLabel_->setShrinksToFit(true);
    descriptionLabel_->setShrinksToFit(true);
}

void TrophyBanner::resizeEvent(QResizeEvent* event) {
    shell::TrophyBannerView::resizeEvent(event);
    // The content follows the banner's size: the shell sizes it after making it.
    const QSizeF size = event->size();
    view_->setGeometry(0, 0, event->size().width(), event->size().height());
    const double middle = size.height() / 2;
    containerImageView_->setGeometry(
        QRectF(kBannerMargin, middle - kBannerPictureSide / 2, kBannerPictureSide, kBannerPictureSide)
            .toRect());
    imageView_->setGeometry(0, 0, containerImageView_->width(), containerImageView_->height());
    const double textLeft = 2 * kBannerMargin + kBannerPictureSide;
    const double textWidth = std::max(0.0, size.width() - textLeft - kBannerPointsWidth - kBannerMargin);
    titleLabel_->setGeometry(QRectF(textLeft, kBannerMargin, textWidth, middle - kBannerMargin).toRect());
    descriptionLabel_->setGeometry(QRectF(textLeft, middle, textWidth, middle - kBannerMargin).toRect());
    pointLabel_->setGeometry(
        QRectF(size.width() - kBannerPointsWidth - kBannerMargin, 0, kBannerPointsWidth, size.height())
            .toRect());
}

void TrophyBanner::configure(const bindings::Trophy2& trophy) {
    shell::TrophyBannerView::configure(trophy);
    imageView_->setImage(toolkit::ImageStore::shared().image(QString::fromStdString(trophy.id),
                                                             QSizeF(kBannerPictureSide, kBannerPictureSide),
                                                             devicePixelRatioF()));
    titleLabel_->setText(QString::fromStdString(trophy.title));
    descriptionLabel_->setText(QString::fromStdString(trophy.description));
    pointLabel_->setText(QString::number(trophy.rewardPoints));
}

// From above by its own height (none while it is not placed yet), faded in.
void TrophyBanner::enter() {
    setTranslationY(-frame().height());
    setAlpha(0);
    const QPointer<TrophyBanner> guard(this);
    toolkit::Animator::shared().animate({{this, "translationY", 0.0}, {this, "alpha", 1.0}},
                                        bannerSpring(kEntryDuration, 0), [guard](bool) {
                                            // Cut short or not, the banner goes on to its hold.
                                            if (guard) guard->hold();
                                        });
}

void TrophyBanner::hold() {
    toolkit::Scheduler* timers = toolkit::Scheduler::instance();
    if (!timers) {
        exit();
        return;
    }
    timers->after(this, kHoldDuration, [this] { exit(); });
}

void TrophyBanner::exit() {
    const QPointer<TrophyBanner> guard(this);
    toolkit::Animator::shared().animate({{this, "translationY", -frame().height()}, {this, "alpha", 0.0}},
                                        bannerSpring(kExitDuration, kExitDelay), [guard](bool) {
                                            // Cut short or not, it leaves and its delegate is told.
                                            if (guard) guard->leave();
                                        });
}

} // namespace onboarding

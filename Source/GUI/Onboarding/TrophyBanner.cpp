#include "GUI/Onboarding/TrophyBanner.h"

#include <QPainterPath>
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
#include "GUI/Toolkit/ViewStyle.h"

namespace onboarding {

namespace {

// The card's inner layout, in points: the picture's frame on the left, the title over the
// description beside it, the points on the right.
constexpr double kBannerMargin = 5;
constexpr double kBannerPointsWidth = 44;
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

// A spring of the banner's: the ease-in curve the phases name has no effect under a
// spring, which replaces the curve.
toolkit::Animator::Timing bannerSpring(const TrophyBanner::Phase& phase) {
    toolkit::Animator::Timing timing;
    timing.duration = phase.duration;
    timing.delay = phase.delay;
    timing.curve = toolkit::Curve::EaseIn;
    timing.spring = toolkit::Spring{TrophyBanner::kSpringDamping, TrophyBanner::kSpringVelocity};
    return timing;
}

QPainterPath trophyBannerClip(const QWidget* view, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), radius, radius);
    return path;
}

} // namespace

TrophyBanner::TrophyBanner(QWidget* parent) : shell::TrophyBannerView(parent) {
    // Called here, its own versions run: a subclass is not built yet.
    commonInit();
}

TrophyBanner::~TrophyBanner() = default;

void TrophyBanner::loadViewFromNib() {
    view_ = new toolkit::StyledView(this);
    view_->setObjectName(QStringLiteral("trophyBannerContent"));
    // The banner takes the input itself, for the swipe that pushes it away.
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    containerImageView_ = new toolkit::StyledView(view_);
    containerImageView_->setObjectName(QStringLiteral("trophyPictureFrame"));
    containerImageView_->setBackgroundColor(Qt::white);
    imageView_ = new toolkit::ImageView(containerImageView_);
    imageView_->setObjectName(QStringLiteral("trophyPicture"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    const QColor text = toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary);
    titleLabel_ = bannerLabel(view_, "trophyTitle", toolkit::Fonts::bold(kTitlePoints),
                              toolkit::Palette::vmraMainColor().toQColor());
    descriptionLabel_ =
        bannerLabel(view_, "trophyDescription",
                    toolkit::Fonts::system(kDescriptionPoints, toolkit::Fonts::Weight::Regular, true), text);
    pointLabel_ = bannerLabel(view_, "trophyPoints", toolkit::Fonts::bold(kBannerPointsPoints),
                              toolkit::Palette::vmraSecondColor().toQColor());
    pointLabel_->setAlignment(Qt::AlignCenter);
}

void TrophyBanner::commonInit() {
    loadViewFromNib();
    // The card fills the banner from here on (resizeEvent), whatever size it gets later.
    view_->setGeometry(rect());
    setupStyle();
    enter();
}

void TrophyBanner::setupStyle() {
    setBackgroundColor(Qt::transparent);
    // The shadow takes the banner's shape: the card's rounded rectangle.
    setCornerRadius(kCornerRadius);
    toolkit::Shadow shadow;
    shadow.color = Qt::black;
    shadow.offset = QPointF(0, 1);
    shadow.opacity = 0.7;
    shadow.radius = 3;
    setShadow(shadow);
    view_->setBackgroundColor(Qt::white);
    view_->setCornerRadius(kCornerRadius);
    containerImageView_->setCornerRadius(kCornerRadius);
    titleLabel_->setShrinksToFit(true);
    descriptionLabel_->setShrinksToFit(true);
    setUserInteractionEnabled(true);
}

bool TrophyBanner::isUserInteractionEnabled() const {
    return !testAttribute(Qt::WA_TransparentForMouseEvents);
}

void TrophyBanner::setUserInteractionEnabled(bool enabled) {
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void TrophyBanner::resizeEvent(QResizeEvent* event) {
    shell::TrophyBannerView::resizeEvent(event);
    const QSizeF size = event->size();
    view_->setGeometry(0, 0, event->size().width(), event->size().height());
    // Both clip what they hold to their rounded shape; the mask is set again at each size.
    view_->setMaskPath(trophyBannerClip(view_, kCornerRadius));
    const double middle = size.height() / 2;
    containerImageView_->setGeometry(
        QRectF(kBannerMargin, middle - kPictureSide / 2, kPictureSide, kPictureSide).toRect());
    containerImageView_->setMaskPath(trophyBannerClip(containerImageView_, kCornerRadius));
    imageView_->setGeometry(0, 0, containerImageView_->width(), containerImageView_->height());
    const double textLeft = 2 * kBannerMargin + kPictureSide;
    const double textWidth = std::max(0.0, size.width() - textLeft - kBannerPointsWidth - kBannerMargin);
    titleLabel_->setGeometry(QRectF(textLeft, kBannerMargin, textWidth, middle - kBannerMargin).toRect());
    descriptionLabel_->setGeometry(QRectF(textLeft, middle, textWidth, middle - kBannerMargin).toRect());
    pointLabel_->setGeometry(
        QRectF(size.width() - kBannerPointsWidth - kBannerMargin, 0, kBannerPointsWidth, size.height())
            .toRect());
}

void TrophyBanner::configure(const bindings::Trophy2& trophy) {
    shell::TrophyBannerView::configure(trophy);
    // A null image when the assets have none of that name: the frame stays empty.
    imageView_->setImage(toolkit::ImageStore::shared().image(
        QString::fromStdString(trophy.id), QSizeF(kPictureSide, kPictureSide), devicePixelRatioF()));
    titleLabel_->setText(QString::fromStdString(trophy.title));
    descriptionLabel_->setText(QString::fromStdString(trophy.description));
    pointLabel_->setText(QString::number(trophy.rewardPoints));
}

void TrophyBanner::enter() {
    setTranslationY(-kTimings.start.lift * frame().height());
    setAlpha(kTimings.start.alpha);
    const QPointer<TrophyBanner> guard(this);
    toolkit::Animator::shared().animate({{this, "translationY", -kTimings.entry.lift * frame().height()},
                                         {this, "alpha", kTimings.entry.alpha}},
                                        bannerSpring(kTimings.entry), [guard](bool finished) {
                                            if (!guard) return;
                                            if (finished)
                                                guard->hold();
                                            else
                                                guard->leave();
                                        });
}

void TrophyBanner::hold() {
    setUserInteractionEnabled(true);
    toolkit::Scheduler* timers = toolkit::Scheduler::instance();
    if (!timers) {
        exit();
        return;
    }
    timers->after(this, kTimings.hold.delay, [this] { exit(); });
}

void TrophyBanner::exit() {
    // The pause before the move is waited here rather than inside the animation, so that
    // the move's frames start with it and its end falls on its due time, not a frame later.
    toolkit::Scheduler* timers = toolkit::Scheduler::instance();
    if (!timers) {
        moveOut(kTimings.exit.delay);
        return;
    }
    timers->after(this, kTimings.exit.delay, [this] { moveOut(0); });
}

void TrophyBanner::moveOut(double delay) {
    Phase move = kTimings.exit;
    move.delay = delay;
    const QPointer<TrophyBanner> guard(this);
    toolkit::Animator::shared().animate(
        {{this, "translationY", -move.lift * frame().height()}, {this, "alpha", move.alpha}},
        bannerSpring(move), [guard](bool) {
            // Ran to its end or cut short, it leaves: removed, no longer shown, the delegate told.
            if (guard) guard->leave();
        });
}

} // namespace onboarding

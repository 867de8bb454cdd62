/*
 * Draws the round bot picture and builds the badge over its corner. The constructor creates the
 * parts at the design size and then styles and connects them; that order matters because the
 * corner radii are computed from the frames just set. Afterwards configure() changes only the
 * badge, and layoutSubviews() rescales the frames when the bot has another size. A click on either
 * badge button ends in actionButtonTouched(), which reports both buttons to the delegate.
 */
#include "GUI/Tutorial/BotView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Tutorial/ActionButton.h"

namespace tutorial {

namespace {

// Pictures are drawn for a dense screen, so they stay sharp at ratio 2.
double pictureRatio() {
    // A scale of 1 gives 2 and a scale of 3 stays 3.
    return std::max(2.0, toolkit::DeviceProfile::current().scale());
}

} // namespace

RoundImageView::RoundImageView(QWidget* parent) : QWidget(parent) {
    // The widget paints only inside its rounded shape, so what lies behind must show through at
    // the corners.
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void RoundImageView::setCornerRadius(double radius) {
    radius_ = radius;
    update();
}

void RoundImageView::setBorder(const QColor& color, double width) {
    borderColor_ = color;
    borderWidth_ = width;
    update();
}

void RoundImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius_, radius_);
    // The clip stays on for the ring too, so nothing is drawn outside the rounded shape.
    painter.setClipPath(shape);
    // The image is stretched to the widget's rectangle whatever its own size; a null image leaves
    // only the ring.
    if (!image_.isNull()) painter.drawImage(bounds, image_);
    if (borderWidth_ > 0) {
        // Along the inside of the edge: the pen's middle half a width in.
        const double inset = borderWidth_ / 2;
        painter.setPen(QPen(borderColor_, borderWidth_));
        painter.setBrush(Qt::NoBrush);
        const double radius = std::max(0.0, radius_ - inset);
        // A pen paints half its width on each side of its path. With an 80 wide widget, radius 40
        // and width 3, the path is inset by 1.5 to a 77 wide rectangle of radius 38.5, and the
        // ring covers the outer 3 points. Without the inset the clip would cut off its outer half.
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
}

BotView::BotView(QWidget* parent) : toolkit::StyledView(parent) {
    setObjectName(QStringLiteral("botView"));
    setAccessibleName(QStringLiteral("botView"));
    buildViews();
    setupView();
}

// The layout of the bot at its design size: the root view over the whole bot, the picture
// filling it, and the badge with its symbol and buttons on the lower right corner.
void BotView::buildViews() {
    // Gives rect() the 80 by 80 frame that the parts below are measured from. view_ is still null
    // here, so a layout pass set off by this resize returns at once.
    resize(sizeHint());
    view_ = new toolkit::StyledView(this);
    view_->setObjectName(QStringLiteral("view"));
    view_->setGeometry(rect());

    botImageView_ = new RoundImageView(view_);
    botImageView_->setObjectName(QStringLiteral("botImageView"));
    botImageView_->setGeometry(view_->rect());
    const double ratio = pictureRatio();
    botImageView_->setImage(
        toolkit::ImageStore::shared().image(QLatin1String(kImageName), QSizeF(kSide, kSide), ratio));

    buttonContainerView_ = new toolkit::StyledView(view_);
    buttonContainerView_->setObjectName(QStringLiteral("buttonContainerView"));
    // The badge's frame starts at 80 - 28 = 52 on both axes, so it ends exactly in the lower right
    // corner.
    buttonContainerView_->setGeometry(
        QRectF(kSide - kBadgeSide, kSide - kBadgeSide, kBadgeSide, kBadgeSide).toRect());

    const double symbolSide = kBadgeSide * kBadgeSymbolShare;
    actionImageView_ = new toolkit::ImageView(buttonContainerView_);
    actionImageView_->setObjectName(QStringLiteral("actionImageView"));
    actionImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    // The symbol's side is 28 × 0.55 = 15.4, which leaves a margin of 6.3 on each side before
    // rounding to whole pixels.
    actionImageView_->setGeometry(
        QRectF((kBadgeSide - symbolSide) / 2, (kBadgeSide - symbolSide) / 2, symbolSide, symbolSide)
            .toRect());
    actionImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Two buttons of the layout over the badge: the upper one takes the clicks.
    button_ = new ActionButton(buttonContainerView_);
    button_->setGeometry(buttonContainerView_->rect());
    // Created after button_, so it is stacked above it and receives the mouse; swapping the two
    // creations would swap which one is clicked.
    actionButton_ = new toolkit::Button(buttonContainerView_);
    actionButton_->setObjectName(QStringLiteral("botActionButton"));
    actionButton_->setAccessibleName(QStringLiteral("botActionButton"));
    actionButton_->setBackgroundColor(Qt::transparent);
    actionButton_->setGeometry(buttonContainerView_->rect());
}

void BotView::setupView() {
    setBackgroundColor(Qt::transparent);
    view_->setBackgroundColor(Qt::transparent);

    // Half the width makes a circle: 40 for the picture here, 14 for the badge below.
    botImageView_->setCornerRadius(botImageView_->width() / 2.0);
    botImageView_->setBorder(Qt::white, kBorderWidth);

    // The root view is round like the picture, so its shadow is a disc.
    view_->setCornerRadius(view_->width() / 2.0);
    shell::addShadow(*view_, Qt::black, QPointF(1, 1), 0.5, 1);

    buttonContainerView_->setCornerRadius(buttonContainerView_->width() / 2.0);
    shell::addShadow(*buttonContainerView_, Qt::black, QPointF(-1, 1), 0.5, 1);
    buttonContainerView_->setBorder(Qt::white, kBadgeBorderWidth);

    // The picture takes mouse events itself; as it handles none of them, Qt passes them on to its
    // parents.
    botImageView_->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    connect(actionButton_, &toolkit::Button::clicked, this, &BotView::actionButtonTouched);
    // Both buttons lead to the same slot, so a click sent to the covered button_ has the same
    // result as one on actionButton_. This is separate from button_'s own delegate, which is not
    // set here.
    connect(button_, &toolkit::Button::clicked, this, &BotView::actionButtonTouched);
}

void BotView::configure(onboarding::BotType type) {
    using onboarding::BotType;
    // Undoes the hiding by an earlier Normal, so the types can follow each other in any order.
    buttonContainerView_->show();
    QColor background;
    switch (type) {
    case BotType::Normal:
        buttonContainerView_->hide();
        actionSymbol_.clear();
        actionImageView_->setImage(QImage());
        // Leaves before the colour and symbol are applied: the hidden badge keeps its last
        // background, but its symbol name and image are already cleared.
        return;
    case BotType::Play:
        background = toolkit::Palette::homeOrange().toQColor();
        actionSymbol_ = QStringLiteral("play.fill");
        break;
    case BotType::Info:
        background = toolkit::Palette::homeOrange().toQColor();
        actionSymbol_ = QStringLiteral("video.fill");
        break;
    case BotType::StepOut:
        background = toolkit::Palette::vmraSecondColor().toQColor();
        actionSymbol_ = QStringLiteral("checkmark");
        break;
    case BotType::Error:
        background = toolkit::NamedColors::named(toolkit::NamedColors::kDestructive);
        actionSymbol_ = QStringLiteral("autostartstop.trianglebadge.exclamationmark");
        break;
    }
    buttonContainerView_->setBackgroundColor(background);
    // The symbol is requested at the design size of 15.4 points even if the bot has been scaled;
    // the image view then fits it into its current frame.
    actionImageView_->setImage(toolkit::ImageOps::tinted(
        toolkit::ImageStore::shared().symbol(actionSymbol_, kBadgeSide * kBadgeSymbolShare, pictureRatio()),
        Qt::white));
}

void BotView::actionButtonTouched() {
    if (onboarding::TutorialDelegate* delegate = delegate_.get()) delegate->didTapActionButton(actionButton_);
    // The delegate is read again because the first call may have changed or cleared it.
    if (onboarding::TutorialDelegate* delegate = delegate_.get()) delegate->didTapActionButton(button_);
}

QSize BotView::sizeHint() const {
    return QSize(static_cast<int>(kSide), static_cast<int>(kSide));
}

// The parts keep their design frames scaled to the bot's size.
void BotView::layoutSubviews() {
    // Covers a layout pass during construction, before the parts exist.
    if (!view_) return;
    view_->setGeometry(rect());
    botImageView_->setGeometry(view_->rect());
    // The factor comes from the width alone. At 120 by 120 it is 1.5, so the badge is 42 wide and
    // starts at 78, and the symbol's side is 23.1.
    const double factor = width() / kSide;
    const double badge = kBadgeSide * factor;
    buttonContainerView_->setGeometry(QRectF(width() - badge, height() - badge, badge, badge).toRect());
    const double symbolSide = badge * kBadgeSymbolShare;
    actionImageView_->setGeometry(
        QRectF((badge - symbolSide) / 2, (badge - symbolSide) / 2, symbolSide, symbolSide).toRect());
    // Both buttons must keep covering the whole badge, or part of it would stop reacting to
    // clicks.
    button_->setGeometry(buttonContainerView_->rect());
    actionButton_->setGeometry(buttonContainerView_->rect());
}

} // namespace tutorial

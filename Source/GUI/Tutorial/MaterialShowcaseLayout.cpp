// Where the showcase puts its parts when it is shown: the ripple, the holder and the
// target's picture at the target's centre, the backdrop and its hole, the instructions by
// the target, the tap recognizers and the skip button.
#include <algorithm>
#include <cmath>

#include "GUI/Onboarding/MaterialShowcaseInstructionView.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GestureRecognizer.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/MaterialShowcase.h"

namespace tutorial {

namespace material_showcase_layout {

// The square has a side of twice halfSide: centre (100, 50) and halfSide 20 give left 80, top 30,
// side 40.
QRectF squareAround(QPointF centre, double halfSide) {
    return QRectF(centre.x() - halfSide, centre.y() - halfSide, 2 * halfSide, 2 * halfSide);
}

// Everything that isPhone() denies takes the pad path, not just a tablet. The choice decides the
// order of steps in buildOverlay(), the parent of the texts and how the backdrop is sized.
bool isPad() {
    return !toolkit::DeviceProfile::current().isPhone();
}

// What the showcase draws over the target, in the overlay's points: the target's picture
// and the holder's disc round its centre.
QRectF drawnOverTarget(QPointF centre, double holderRadius, const QWidget* target) {
    // Each axis takes the larger extent by itself. With a radius of 40, a 72 by 40 target gives 80
    // by 80, while a 160 by 120 one gives 160 by 120. Without a target the disc alone counts.
    const double halfWidth = std::max(holderRadius, target ? target->width() / 2.0 : 0.0);
    const double halfHeight = std::max(holderRadius, target ? target->height() / 2.0 : 0.0);
    return QRectF(centre.x() - halfWidth, centre.y() - halfHeight, 2 * halfWidth, 2 * halfHeight);
}

} // namespace material_showcase_layout

// Going through global coordinates lets the target sit anywhere in the widget tree, not just under
// the overlay. The centre is taken in floating point, so a target 5 wide has its middle at 2.5.
// With no target the result is (0, 0).
QPointF MaterialShowcase::targetCentre() const {
    if (!targetView_) return {};
    const QPoint topLeft = mapFromGlobal(targetView_->mapToGlobal(QPoint(0, 0)));
    return QRectF(QPointF(topLeft), QSizeF(targetView_->size())).center();
}

// The order matters. The ripple comes first because the backdrop and its hole read their centre
// from rippleFrame_. On a pad the backdrop precedes the texts, which become children of
// backgroundView_ and are sized from backdropFrame_. On a phone the texts come first, since
// defaultBackgroundRadius() measures them. The recognizers come last: the loop makes every child
// widget click-through, the holder included, and addTapRecognizers() then undoes that for the
// holder.
void MaterialShowcase::buildOverlay() {
    const QPointF centre = targetCentre();
    placeRipple(centre);
    placeHolder(centre);
    // An unset holder colour still gets the picture; only a fully transparent one leaves it out.
    if (!targetHolderColor || targetHolderColor->alpha() != 0) placeTargetCopy(centre);
    if (material_showcase_layout::isPad()) placeBackground();
    placeInstructions(centre);
    if (!material_showcase_layout::isPad()) placeBackground();

    // Only the hidden holder takes clicks, through its recognizer; every other click
    // stays with the overlay.
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    addTapRecognizers();
}

// Both recognizers report to the same handler, which is given the gesture and so can tell them
// apart. Needs the holder that placeHolder() creates.
void MaterialShowcase::addTapRecognizers() {
    const auto handler = [this](toolkit::GestureRecognizer& gesture) {
        tapGestureSelectorWithTapGesture(gesture);
    };
    // When set, the flag leaves out the recognizer on the overlay itself, so that only the one on
    // the holder remains.
    if (!isTapRecognizerForTargetView) {
        auto* tap = new toolkit::TapRecognizer(this);
        tap->setNumberOfTapsRequired(1);
        tap->setNumberOfTouchesRequired(1);
        tap->addTarget(this, handler);
    }
    auto* tap = new toolkit::TapRecognizer(hiddenTargetHolderView_);
    tap->setNumberOfTapsRequired(1);
    tap->setNumberOfTouchesRequired(1);
    tap->addTarget(this, handler);
    hiddenTargetHolderView_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // A click on the holder is the holder's alone.
    hiddenTargetHolderView_->setAttribute(Qt::WA_NoMousePropagation);
    // Children made after the holder are stacked above it, so it is brought back to the top.
    hiddenTargetHolderView_->raise();
}

// The ripple starts invisible at its natural size. Its frame also serves as the record of the
// target's centre for the steps that follow, which fall back to (0, 0) without it.
void MaterialShowcase::placeRipple(QPointF centre) {
    rippleFrame_ = material_showcase_layout::squareAround(centre, targetHolderRadius);
    rippleAlpha_ = 0;
    rippleScale_ = 1;
}

// holderFrame_ keeps the fractional square, while the widget takes it rounded to whole pixels.
void MaterialShowcase::placeHolder(QPointF centre) {
    hiddenTargetHolderView_ = new QWidget(this);
    hiddenTargetHolderView_->setObjectName(QStringLiteral("hiddenTargetHolderView"));
    holderFrame_ = material_showcase_layout::squareAround(centre, targetHolderRadius);
    hiddenTargetHolderView_->setGeometry(holderFrame_->toRect());
    hiddenTargetHolderView_->show();
    // The come-in takes the holder back to its size.
    holderScale_ = 1 / ANI_TARGET_HOLDER_SCALE;
}

void MaterialShowcase::placeTargetCopy(QPointF centre) {
    if (!targetView_) return;
    // The picture is an image, so none of the tints for a button, an image, an icon with a
    // label or a label applies: it is drawn as it was taken.
    targetCopy_ = toolkit::snapshot(targetView_);
    // The frame takes the widget's own size, not the picture's, whose pixel count may differ on a
    // dense screen.
    copyFrame_ = QRectF(0, 0, targetView_->width(), targetView_->height());
    copyFrame_->moveCenter(centre);
}

// A pad has a fixed radius. Elsewhere two distances are taken from the overlay's middle, to the
// furthest corner of the texts and to that of a square round the ripple's centre, and the larger
// one is padded: 300 and 220 give 300 plus kBackgroundRadiusPadding. The texts must be laid out by
// then; without them their distance counts as 0.
double MaterialShowcase::defaultBackgroundRadius() const {
    if (material_showcase_layout::isPad()) return kPadBackgroundRadius;
    const QPointF middle = QRectF(rect()).center();
    const double toText =
        instructionView_ ? furthestCornerDistance(middle, QRectF(instructionView_->geometry())) : 0;
    const QPointF rippleCentre = rippleFrame_ ? rippleFrame_->center() : QPointF();
    const double toTarget = furthestCornerDistance(
        middle,
        material_showcase_layout::squareAround(rippleCentre, kTargetSquareFactor * TARGET_HOLDER_RADIUS));
    return std::max(toText, toTarget) + kBackgroundRadiusPadding;
}

void MaterialShowcase::placeBackground() {
    const QPointF rippleCentre = rippleFrame_ ? rippleFrame_->center() : QPointF();
    if (backgroundViewType == BackgroundTypeStyle::Full) {
        backdropFrame_ = QRectF(rect());
    } else {
        // A negative backgroundRadius asks for the default; 0 is a real radius and is used as it
        // stands.
        const double radius = backgroundRadius >= 0 ? backgroundRadius : defaultBackgroundRadius();
        backdropFrame_ = material_showcase_layout::squareAround(rippleCentre, radius);
    }
    backdropCentre_ = backdropFrame_->center();
    backdropScale_ = 1;
    backdropAlpha_ = 1;
    // The transparent stand-in of the backdrop: it carries the pad's instructions.
    backgroundView_ = new QWidget(this);
    backgroundView_->setObjectName(QStringLiteral("backgroundView"));
    backgroundView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    backgroundView_->setGeometry(backdropFrame_->toRect());
    backgroundView_->show();
    // Lowered beneath its siblings, because on a phone it is created after the holder and the
    // texts.
    backgroundView_->lower();
    cutTargetHole(targetHolderRadius);
}

// Can be called again with another radius to resize the hole; before there is a backdrop it does
// nothing. The centre is kept relative to the backdrop's top left corner. For a ripple at (100,
// 200) and a radius of 300, the backdrop starts at (-200, -100) and the hole lies at (300, 300),
// half the frame's side. A full backdrop starts at the overlay's origin, so there the hole's
// centre equals the ripple's.
void MaterialShowcase::cutTargetHole(double radius) {
    if (!backdropFrame_) return;
    const QPointF rippleCentre = rippleFrame_ ? rippleFrame_->center() : QPointF();
    holeLocalCentre_ = backgroundViewType == BackgroundTypeStyle::Circle
                           ? QPointF(backdropFrame_->width() / 2, backdropFrame_->height() / 2)
                           : rippleCentre - backdropFrame_->topLeft();
    holeRadius_ = radius;
    update();
}

void MaterialShowcase::placeInstructions(QPointF centre) {
    instructionView_ = new onboarding::MaterialShowcaseInstructionView();
    instructionView_->setObjectName(QStringLiteral("instructionView"));
    instructionView_->setPrimaryTextAlignment(primaryTextAlignment);
    instructionView_->setPrimaryTextFont(primaryTextFont);
    instructionView_->setPrimaryTextSize(primaryTextSize);
    instructionView_->setPrimaryTextColor(primaryTextColor);
    instructionView_->setPrimaryText(primaryText);
    instructionView_->setSecondaryTextAlignment(secondaryTextAlignment);
    instructionView_->setSecondaryTextFont(secondaryTextFont);
    instructionView_->setSecondaryTextSize(secondaryTextSize);
    instructionView_->setSecondaryTextColor(secondaryTextColor);
    instructionView_->setSecondaryText(secondaryText);

    const double middle = height() / 2.0;
    double x = LABEL_MARGIN;
    double y = 0;
    double width = 0;
    if (material_showcase_layout::isPad() && backdropFrame_) {
        // A backdrop reaching past the overlay's left edge pushes x in by the overhang, so the
        // texts start LABEL_MARGIN inside the overlay. With a margin of 20, a left of -200 gives x
        // = 220.
        const QRectF backdrop = *backdropFrame_;
        width = backdrop.width() - LABEL_MARGIN;
        if (backdrop.left() < 0)
            x = LABEL_MARGIN + std::abs(backdrop.left());
        else if (backdrop.right() > this->width())
            width = backdrop.width() - 2 * LABEL_MARGIN;
        // With an overhang on the left, x + width exceeds the backdrop by that overhang, so half
        // of x comes off: for a backdrop 600 wide and x = 220, 580 becomes 470.
        if (backdrop.width() < width + x) width -= x / 2;
        y = centre.y() < middle ? backdrop.height() / 2 + TEXT_CENTER_OFFSET
                                : TEXT_CENTER_OFFSET + 2 * LABEL_DEFAULT_HEIGHT;
    } else {
        if (centre.y() < middle) {
            const double below =
                std::max(targetHolderRadius, targetView_ ? targetView_->height() / 2.0 : 0.0);
            y = centre.y() + TARGET_PADDING + below;
        } else {
            // The top is set a fixed distance above the centre, leaving room for two labels of
            // default height; the target's own height is handled by the overlap check at the end.
            y = centre.y() - TEXT_CENTER_OFFSET - 2 * LABEL_DEFAULT_HEIGHT;
        }
        width = this->width() - 2 * LABEL_MARGIN;
    }
    if (toolkit::DeviceProfile::current().nativeHeight() == kTallPadNativeHeight) y += kTallPadTextShift;

    QWidget* parent = material_showcase_layout::isPad() && backgroundView_ ? backgroundView_ : this;
    // setParent() hides a widget, so show() has to follow it.
    instructionView_->setParent(parent);
    instructionView_->setGeometry(QRectF(x, y, width, 0).toRect());
    instructionView_->show();
    // The view was given a height of 0, and QRectF::intersects() is false for an empty rectangle.
    // Layout is therefore forced now, before the geometry is read here, by
    // defaultBackgroundRadius() and by layoutSkipButton().
    toolkit::setNeedsLayout(instructionView_);
    toolkit::layoutIfNeeded(instructionView_);

    // The usual places suit a target no larger than the holder's disc. A larger one (a
    // project's cell) would reach under the texts: they move away from it, below or above
    // as they stand, TARGET_PADDING clear of it.
    const QPointF origin = parent == this ? QPointF() : QPointF(parent->pos());
    const QRectF text = QRectF(instructionView_->geometry()).translated(origin);
    const QRectF clear = material_showcase_layout::drawnOverTarget(centre, targetHolderRadius, targetView_)
                             .adjusted(0, -TARGET_PADDING, 0, TARGET_PADDING);
    if (text.intersects(clear)) {
        const bool below = centre.y() < middle;
        // Rounded away from the target so that no fraction still overlaps: a clear bottom of 260.5
        // and a text top of 230 move the texts down 31; a clear top of 400 and a text bottom of
        // 430.5 move them up 31.
        const double shift =
            below ? std::ceil(clear.bottom() - text.top()) : std::floor(clear.top() - text.bottom());
        instructionView_->move(instructionView_->pos() + QPoint(0, static_cast<int>(shift)));
    }
}

// Has to run after buildOverlay(), whose loop would make the button click-through like the other
// children. raise() puts it above the holder, and the layout comes last because the size hint
// depends on the title or image and the insets.
void MaterialShowcase::addSkipButton() {
    closeButton_ = new toolkit::Button(this);
    closeButton_->setObjectName(QStringLiteral("skipButton"));
    closeButton_->setAccessibleName(QStringLiteral("skipButton"));
    // The title style with an empty title falls back to the image. Without a primaryTextColor the
    // button keeps its own title colour and gets no border.
    if (skipButtonType == SkipButtonStyle::Title && !skipButtonTitle_.isEmpty()) {
        closeButton_->setTitle(skipButtonTitle_);
        if (primaryTextColor) {
            closeButton_->setTitleColor(*primaryTextColor);
            closeButton_->setBorder(*primaryTextColor, SKIP_BUTTON_BORDER_WIDTH);
        }
        closeButton_->setCornerRadius(SKIP_BUTTON_CORNER_RADIUS);
        const double inset = SKIP_BUTTON_CONTENT_INSET;
        closeButton_->setContentInsets(QMarginsF(inset, inset, inset, inset));
    } else {
        closeButton_->setImage(skipButtonImage_);
    }
    closeButton_->setToolTip(skipButtonTitle_);
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { dismissTutorialButtonDidTouch(); });
    closeButton_->show();
    closeButton_->raise();
    layoutSkipButton();
}

// The button keeps to the layout guide: the safe area less kLayoutMargin on each side; the
// top corners take a square of kTopSkipButtonWidthShare of the overlay's width.
void MaterialShowcase::layoutSkipButton() {
    // Without a button there is nothing to place, so the call is harmless for a showcase that has
    // none.
    if (!closeButton_) return;
    const QMarginsF safe = toolkit::DeviceProfile::current().safeAreaInsets();
    const QRectF guide = QRectF(rect()).marginsRemoved(safe).adjusted(kLayoutMargin, kLayoutMargin,
                                                                      -kLayoutMargin, -kLayoutMargin);
    QSizeF size = closeButton_->sizeHint();
    const bool top = skipButtonPosition == SkipButtonPosition::TopRight ||
                     skipButtonPosition == SkipButtonPosition::TopLeft;
    if (top) {
        // The square replaces the size hint: a share of 0.1 on an overlay 400 wide gives 40 by 40.
        // The other positions keep the hint.
        const double side = kTopSkipButtonWidthShare * width();
        size = QSizeF(side, side);
    }
    QPointF origin;
    switch (skipButtonPosition) {
    case SkipButtonPosition::TopRight:
        origin = QPointF(guide.right() - kSkipButtonInset - size.width(), guide.top());
        break;
    case SkipButtonPosition::TopLeft:
        origin = QPointF(guide.left() + kSkipButtonInset, guide.top());
        break;
    case SkipButtonPosition::BottomLeft:
        origin = QPointF(guide.left() + kSkipButtonInset, guide.bottom() - size.height());
        break;
    case SkipButtonPosition::BottomRight:
        origin = QPointF(guide.right() - kSkipButtonInset - size.width(), guide.bottom() - size.height());
        break;
    case SkipButtonPosition::BelowInstruction: {
        // This position follows the texts and ignores the guide. On a pad the texts' geometry is
        // relative to backgroundView_, so it is shifted into the overlay's coordinates first.
        // Without texts the button lands SKIP_BUTTON_MARGIN from the overlay's top left corner.
        QRectF text = instructionView_ ? QRectF(instructionView_->geometry()) : QRectF();
        if (instructionView_ && instructionView_->parentWidget() != this)
            text.translate(QPointF(instructionView_->parentWidget()->mapTo(this, QPoint(0, 0))));
        origin = QPointF(text.left() + SKIP_BUTTON_MARGIN, text.bottom() + SKIP_BUTTON_MARGIN);
        break;
    }
    }
    closeButton_->setGeometry(QRectF(origin, size).toRect());
}

} // namespace tutorial

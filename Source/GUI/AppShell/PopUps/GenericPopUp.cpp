/*
 * Builds, lays out and fades away the veiled frame. The constructor creates the widget tree, then
 * setupView() styles it and runs the first layout. layoutSubviews() computes in the pop-up's own
 * coordinates and rounds only when it places a widget. discardPopUp() runs the callback, the fade,
 * the removal from the parent, the delegate and the deletion in that order, checking in between
 * whether the pop-up still exists.
 */
#include "GUI/AppShell/PopUps/GenericPopUp.h"

#include <algorithm>
#include <cmath>

#include "GUI/AppShell/PopUps/SmallTitleView.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"

namespace shell {

namespace {

QRect whole(const QRectF& rect) {
    return QRect(static_cast<int>(std::lround(rect.x())), static_cast<int>(std::lround(rect.y())),
                 static_cast<int>(std::lround(rect.width())), static_cast<int>(std::lround(rect.height())));
}

} // namespace

GenericPopUp::GenericPopUp(QWidget* parent) : GenericPopUp(QRect(), parent) {}

// Most children take an earlier member as parent, and members are initialised in the header's
// order, so reordering those declarations could pass on an unset parent. Creation order also
// stacks siblings: the dismiss area lies under the stack.
GenericPopUp::GenericPopUp(const QRect& frame, QWidget* parent)
    : StyledView(parent), view_(new toolkit::StyledView(this)),
      dismissTargetReceiverView_(new QWidget(view_)), stackView_(new QWidget(view_)),
      mascotImageView_(new toolkit::ImageView(stackView_)),
      containerView_(new toolkit::StyledView(stackView_)),
      contentView_(new toolkit::StyledView(containerView_)), smallTitleView_(new SmallTitleView(view_)),
      smallTitleViewStackViewConstraint_(this, QStringLiteral("smallTitleViewStackViewConstraint"),
                                         kTitleOverlap),
      smallTitleViewVerticalCenterConstraint_(this, QStringLiteral("smallTitleViewVerticalCenterConstraint"),
                                              0, false),
      stackViewVerticalCenterConstraint_(this, QStringLiteral("stackViewVerticalCenterConstraint"),
                                         kStackOffset),
      imageSizeConstraint_(this, QStringLiteral("imageSizeConstraint"), kImageSize, false) {
    setObjectName(QStringLiteral("genericPopUp"));
    view_->setObjectName(QStringLiteral("view"));
    dismissTargetReceiverView_->setObjectName(QStringLiteral("dismissTargetReceiverView"));
    stackView_->setObjectName(QStringLiteral("stackView"));
    mascotImageView_->setObjectName(QStringLiteral("mascotImageView"));
    mascotImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    containerView_->setObjectName(QStringLiteral("containerView"));
    contentView_->setObjectName(QStringLiteral("contentView"));
    // A default QRect is not valid, so the constructor without a frame leaves the geometry alone.
    if (frame.isValid()) setGeometry(frame);
    setupView();
}

void GenericPopUp::setupView() {
    setBackgroundColor(Qt::transparent);
    QColor veil(Qt::white);
    veil.setAlphaF(kVeilAlpha);
    view_->setBackgroundColor(veil);

    containerView_->setCornerRadius(kFrameRadius);
    containerView_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    containerView_->setBorder(Qt::white, kFrameBorderWidth);
    addShadow(*containerView_, Qt::black, QPointF(0, kShadowOffsetY), kShadowOpacity, kShadowRadius);

    contentView_->setBackgroundColor(Qt::white);
    contentView_->setCornerRadius(kContentRadius);

    // From here title() holds an empty text, not none.
    setTitle(QString());
    layoutSubviews();
}

// The strip's width comes from its size hint, so a new text needs a new layout.
void GenericPopUp::setTitle(const std::optional<QString>& title) {
    title_ = title;
    smallTitleView_->label()->setText(title.value_or(QString()));
    toolkit::setNeedsLayout(this);
}

void GenericPopUp::discardPopUp(bool isRotate) {
    // The callback may delete the pop-up, so this guarded pointer decides whether the fade still
    // starts.
    QPointer<GenericPopUp> self(this);
    if (!isRotate && complementaryCallback_) complementaryCallback_();
    if (!self) return;
    toolkit::Animator::Timing timing;
    timing.duration = kFadeDuration;
    toolkit::Animator::shared().animate(this, "alpha", 0.0, timing, [self](bool finished) {
        if (!finished || !self) return;
        self->hide();
        self->setParent(nullptr);
        // The delegate may delete the pop-up too, hence the second look at self. deleteLater()
        // keeps the object alive until control is back in the event loop.
        if (PopUpDelegate* delegate = self->delegate_.get()) delegate->didDismissPopUp();
        if (self) self->deleteLater();
    });
}

void GenericPopUp::layoutSubviews() {
    // The veil follows the pop-up's bounds at every change of size.
    view_->setGeometry(rect());
    update();
    dismissTargetReceiverView_->setGeometry(view_->rect());

    const double w = width();
    const double h = height();
    const double image = std::max(0.0, imageSizeConstraint_.valueOr(0));
    const double spacing = image > 0 ? kStackSpacing : 0;
    // At 800 by 600 without a mascot the frame is min(760, 440) = 440 wide and min(500, 320) = 320
    // high. A pop-up smaller than its margins gives 0.
    const double frameWidth = std::clamp(w - 2 * kSideMargin - image - spacing, 0.0, kFrameMaxWidth);
    const double frameHeight = std::clamp(h - 2 * kTopMargin, 0.0, kFrameMaxHeight);
    const double stackWidth = image + spacing + frameWidth;
    const double stackHeight = std::max(frameHeight, image);
    // In the same example the top is 300 + 16 - 160 = 156 and the left (800 - 440) / 2 = 180.
    const double stackTop = h / 2 + stackViewVerticalCenterConstraint_.valueOr(0) - stackHeight / 2;
    const double stackLeft = (w - stackWidth) / 2;
    stackView_->setGeometry(whole(QRectF(stackLeft - kStackPadding, stackTop - kStackPadding,
                                         stackWidth + 2 * kStackPadding, stackHeight + 2 * kStackPadding)));
    // The mascot stands at the frame's left, level with its bottom.
    mascotImageView_->setGeometry(
        whole(QRectF(kStackPadding, kStackPadding + stackHeight - image, image, image)));
    const QRectF frame(stackLeft + image + spacing, stackTop + (stackHeight - frameHeight) / 2, frameWidth,
                       frameHeight);
    // The container is a child of the stack, whose corner lies kStackPadding outside its content,
    // so the shift turns (180, 156) into (16, 16).
    containerView_->setGeometry(whole(frame.translated(kStackPadding - stackLeft, kStackPadding - stackTop)));

    const double stripWidth = std::min<double>(smallTitleView_->sizeHint().width(), frameWidth);
    const double stripHeight = SmallTitleView::kHeight;
    // An active centre constraint wins. Otherwise a larger constant lowers the strip further onto
    // the frame.
    const double stripTop = smallTitleViewVerticalCenterConstraint_.isActive()
                                ? h / 2 + smallTitleViewVerticalCenterConstraint_.constant() - stripHeight / 2
                                : stackTop + smallTitleViewStackViewConstraint_.constant() - stripHeight;
    smallTitleView_->setGeometry(
        whole(QRectF(frame.center().x() - stripWidth / 2, stripTop, stripWidth, stripHeight)));
    smallTitleView_->raise();

    // The content area starts below the part of the strip that stands on the frame.
    const double overlap = std::max(0.0, stripTop + stripHeight - frame.top());
    // The initial overlap of 26 gives a top of 26 + 7 = 33 and a content height of 320 - 33 - 14 =
    // 273.
    const double top = std::max(kContentInset, overlap + kContentInset / 2);
    contentView_->setGeometry(whole(QRectF(kContentInset, top, frameWidth - 2 * kContentInset,
                                           std::max(0.0, frameHeight - top - kContentInset))));
}

} // namespace shell

/*
 * Presents a modal card with a round picture, an optional title, a description and one or two
 * buttons over a dimmed screen. viewDidLoad() builds the widgets, show() fills them and presents
 * the controller from the topmost one, viewWillAppear() styles the card and starts its entrance,
 * and a tap dismisses it before running the matching callback. Frames are worked out by hand:
 * cardFrame() derives the card's rectangle from the height of its texts, and placeCard() applies
 * it and places the contents. placeCard() runs again whenever texts, visibility or the
 * controller's size change, and shares the card's position with the running animation.
 */
#include "GUI/AppShell/VxAlertController.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

#include "GUI/AppShell/Controls/MultiLineButton.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

// Rounds to the nearest whole point, halves away from zero: 10.5 gives 11 and -10.5 gives -11. The
// layout is computed in doubles, while widget geometry takes integers.
int points(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

VxAlertController::VxAlertController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("VxAlertController"));
}

void VxAlertController::viewDidLoad() {
    alertView_ = new toolkit::StyledView(this);
    alertView_->setObjectName(QStringLiteral("alertView"));
    imageContainer_ = new toolkit::StyledView(alertView_);
    imageContainer_->setObjectName(QStringLiteral("imageContainer"));
    imageContainer_->setBackgroundColor(Qt::white);
    imageView_ = new toolkit::ImageView(imageContainer_);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    // Created after the picture under the same parent, so it is stacked above it and its border is
    // drawn over the picture's edge.
    imageRing_ = new toolkit::StyledView(imageContainer_);
    imageRing_->setObjectName(QStringLiteral("imageRing"));
    // The ring covers the whole picture; with this attribute mouse events pass through it.
    imageRing_->setAttribute(Qt::WA_TransparentForMouseEvents);

    labelStackView_ = new QWidget(alertView_);
    labelStackView_->setObjectName(QStringLiteral("labelStackView"));
    titleLabel_ = new toolkit::AttributedLabel(labelStackView_);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::bold(kTitleFontSize));
    descriptionLabel_ = new toolkit::AttributedLabel(labelStackView_);
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel_->setFont(toolkit::Fonts::system(kDescriptionFontSize));
    for (toolkit::AttributedLabel* label : {titleLabel_, descriptionLabel_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setNumberOfLines(0);
        label->setTextColor(toolkit::Palette::darkGrey().toQColor());
    }

    buttonStackView_ = new QWidget(alertView_);
    buttonStackView_->setObjectName(QStringLiteral("buttonStackView"));
    cancelButton_ = new toolkit::Button(buttonStackView_);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setFont(toolkit::Fonts::bold(kButtonFontSize));
    actionButton_ = new MultiLineButton(buttonStackView_);
    actionButton_->setObjectName(QStringLiteral("actionButton"));
    actionButton_->setFont(toolkit::Fonts::bold(kButtonFontSize));
    actionButton_->setTitleColor(Qt::white);
    connect(cancelButton_, &QAbstractButton::clicked, this, &VxAlertController::cancelButtonTouched);
    connect(actionButton_, &QAbstractButton::clicked, this, &VxAlertController::actionButtonTouched);
    placeCard();
}

void VxAlertController::show(const QString& picture, const std::optional<QString>& title,
                             const QString& description, const QString& cancelTitle,
                             const std::optional<QString>& actionTitle, Callback actionCallback,
                             Callback cancelCallback) {
    setModalPresentationStyle(toolkit::PresentationStyle::OverCurrentContext);
    setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    toolkit::Window* window = toolkit::keyWindow();
    // Null when there is no key window or it has no root controller. A non-null presenter
    // therefore also proves that `window` can be used below.
    toolkit::ViewController* presenter =
        window && window->rootViewController() ? window->presenter().topMost() : nullptr;
    if (!presenter) {
        // Nothing can show the alert, so the controller disposes of itself, and neither callback
        // is stored or called. Deletion waits for the event loop, so the object still exists when
        // this call returns. Callers must not keep the pointer.
        deleteLater();
        return;
    }

    // The card is laid out at its own size before it is filled, so the action title is
    // measured against the button's width as the layout gives it.
    loadViewIfNeeded();
    const double dpr = window->devicePixelRatioF();
    const QImage image =
        toolkit::ImageStore::shared().image(picture, QSizeF(kPictureSize, kPictureSize), dpr);
    // A picture that is not found clears the view and skips the cropping. The card keeps the space
    // for it, since its layout counts kPictureSize in every case.
    imageView_->setImage(image.isNull() ? QImage() : toolkit::ImageOps::circleCropped(image));

    // A missing title hides the label, and the layout then leaves out both its height and
    // kLabelSpacing. A title that is present but empty still counts as shown.
    titleLabel_->setHidden(!title);
    titleLabel_->setText(title.value_or(QString()));
    descriptionLabel_->setText(description);
    cancelButton_->setTitle(cancelTitle);
    cancelButton_->setAccessibleName(cancelTitle);

    if (actionTitle) {
        actionButton_->setHidden(false);
        toolkit::AttributedLabel* label = actionButton_->titleLabel();
        const QFont font = label ? label->font() : toolkit::Fonts::bold(kButtonFontSize);
        // The label fills the button, so the button's width is the label's.
        const double room = actionButton_->width();
        // The title's width on one line decides whether the font changes to kLongActionFontSize.
        // Shrinking and wrapping, set just below, apply in either case.
        if (label && toolkit::Fonts::width(*actionTitle, font) > room)
            label->setFont(toolkit::Fonts::bold(kLongActionFontSize));
        if (label) {
            label->setShrinksToFit(true);
            label->setNumberOfLines(kActionLines);
        }
        actionButton_->setTitle(*actionTitle);
        // Stored only together with an action title; without one the button is hidden and the
        // callback could not be reached.
        if (actionCallback) actionCallback_ = std::move(actionCallback);
    } else {
        actionButton_->setHidden(true);
    }
    cancelCallback_ = std::move(cancelCallback);
    // The texts and the hidden state of title and action button have just changed, and the card's
    // height and the width of the buttons depend on them.
    placeCard();

    presenter->present(this, toolkit::PresentationStyle::OverCurrentContext,
                       toolkit::Transition::CrossDissolve, true);
}

// Styling goes first because it adds the blur card and sets the corners that the entrance then
// shows. Both steps run at each appearance, so applyStyle() has to stand being repeated.
void VxAlertController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    applyStyle();
    animateIn();
}

void VxAlertController::applyStyle() {
    // Without this test each new appearance would stack one more blur card in the alert.
    if (!findChild<toolkit::StyledView*>(kBlurCardName)) {
        toolkit::StyledView* blur = addBlurEffect(*alertView_, BlurStyle::ExtraLight);
        // The rounding belongs on the blur card, because alertView_ itself is made transparent
        // just below and the blur is the visible surface.
        blur->setCornerRadius(kCardRadius);
    }
    alertView_->setBackgroundColor(Qt::transparent);

    // Auto-fill paints the whole controller with the palette's Window colour, so a translucent
    // black there dims the screen behind the card.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    QColor dimming(Qt::black);
    dimming.setAlphaF(kDimmingAlpha);
    palette.setColor(QPalette::Window, dimming);
    setPalette(palette);

    // Half the height turns a square into a circle: a side of 100 would give a radius of 50. The
    // height comes from placeCard(), which must have run before.
    imageContainer_->setCornerRadius(imageContainer_->height() / 2.0);
    addShadow(*imageContainer_, Qt::black, QPointF(0, 1), kPictureShadowOpacity, 3);
    imageRing_->setCornerRadius(imageRing_->height() / 2.0);
    imageRing_->setBorder(toolkit::NamedColors::named(kPictureBorderColor), kPictureBorderWidth);

    for (QWidget* clear : {labelStackView_, buttonStackView_}) clear->setAutoFillBackground(false);
    cancelButton_->setBackgroundColor(Qt::transparent);
    cancelButton_->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());
    actionButton_->setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());
    actionButton_->setCornerRadius(kActionRadius);
}

void VxAlertController::animateIn() {
    // Puts the card at its final place first, so that pos() read next is where the animation must
    // end.
    placeCard();
    const QPoint target = alertView_->pos();
    alertView_->setAlpha(0);
    alertView_->move(target + QPoint(0, points(kAnimateInDrop)));
    toolkit::Animator::Timing timing;
    timing.duration = kAnimateInDuration;
    // From here until the "pos" animation ends, placeCard() changes only the card's size; setting
    // the position in a layout pass would cut the movement short.
    toolkit::Animator::shared().animate({{alertView_, "alpha", 1.0}, {alertView_, "pos", target}}, timing);
}

void VxAlertController::cancelButtonTouched() {
    // The callback is copied to a local first, so it can still be called if dismissing releases
    // this controller. After dismiss() no member may be touched.
    const Callback callback = cancelCallback_;
    dismiss(true);
    if (callback) callback();
}

void VxAlertController::actionButtonTouched() {
    // Same rule as for cancel: copy, dismiss, then call without using the controller.
    const Callback callback = actionCallback_;
    dismiss(true);
    if (callback) callback();
}

void VxAlertController::layoutSubviews() {
    ViewController::layoutSubviews();
    // A layout pass can arrive before viewDidLoad() has built the card, and cardFrame() uses the
    // labels without checking them.
    if (alertView_) placeCard();
}

QRect VxAlertController::cardFrame() const {
    // With a card width of 300 and a margin of 20, a 320-wide view would give min(300, 280) = 280.
    // Before the controller has a width, the full card width is used, so the texts can still be
    // measured.
    const double width =
        this->width() > 0 ? std::min(kCardWidth, this->width() - 2 * kScreenMargin) : kCardWidth;
    const double inner = std::max(0.0, width - 2 * kCardPadding);
    // These terms must match the steps of placeCard(), or the buttons and the bottom padding no
    // longer fit. This sum does not round text heights up while placeCard() does: texts of 20.4
    // and 40.4 count 60.8 here and 62 there, and the bottom padding absorbs the difference.
    double height = kCardPadding + kPictureSize + kSpacing;
    if (!titleLabel_->isHidden()) height += titleLabel_->fittedHeight(inner) + kLabelSpacing;
    height += descriptionLabel_->fittedHeight(inner) + kSpacing + kButtonHeight + kCardPadding;
    // Centres the card. One taller than the view gets a negative y and runs over the top and
    // bottom equally.
    return QRect(points((this->width() - width) / 2), points((this->height() - height) / 2), points(width),
                 points(height));
}

void VxAlertController::placeCard() {
    const QRect card = cardFrame();
    // While the card rises into place, its position is the animation's.
    if (toolkit::Animator::shared().isAnimating(alertView_, "pos"))
        alertView_->resize(card.size());
    else
        alertView_->setGeometry(card);

    const double inner = std::max(0.0, card.width() - 2 * kCardPadding);
    double y = kCardPadding;
    const int picture = points(kPictureSize);
    // Positions from here on are relative to the card, not to the screen.
    imageContainer_->setGeometry((card.width() - picture) / 2, points(y), picture, picture);
    imageView_->setGeometry(imageContainer_->rect());
    imageRing_->setGeometry(imageContainer_->rect());
    y += kPictureSize + kSpacing;

    // The labels are placed inside labelStackView_, so their offsets start again at 0. Heights are
    // rounded up because rounding to nearest would turn 40.3 into 40 and could clip the last line.
    double stackHeight = 0;
    if (!titleLabel_->isHidden()) {
        const double title = titleLabel_->fittedHeight(inner);
        titleLabel_->setGeometry(0, 0, points(inner), points(std::ceil(title)));
        stackHeight = std::ceil(title) + kLabelSpacing;
    }
    const double description = std::ceil(descriptionLabel_->fittedHeight(inner));
    descriptionLabel_->setGeometry(0, points(stackHeight), points(inner), points(description));
    stackHeight += description;
    labelStackView_->setGeometry(points(kCardPadding), points(y), points(inner), points(stackHeight));
    y += stackHeight + kSpacing;

    buttonStackView_->setGeometry(points(kCardPadding), points(y), points(inner), points(kButtonHeight));
    const int height = points(kButtonHeight);
    if (actionButton_->isHidden()) {
        // Without an action button, cancel takes the whole row.
        cancelButton_->setGeometry(0, 0, points(inner), height);
    } else {
        const int half = points((inner - kButtonSpacing) / 2);
        cancelButton_->setGeometry(0, 0, half, height);
        // Measured from the right edge, so both outer edges stay aligned and rounding falls into
        // the gap. An inner width of 240 with a spacing of 9 gives halves of 116, the action
        // button at x = 124 and a gap of 8.
        actionButton_->setGeometry(points(inner) - half, 0, half, height);
    }
}

} // namespace shell

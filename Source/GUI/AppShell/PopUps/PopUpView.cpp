/*
 * Builds a prompt with a text field and hands its two buttons to callbacks. The constructor
 * creates the widgets, and setupView() styles them through applyStyle(), connects the buttons and
 * runs the first layout. layoutSubviews() fixes the heights of the title, the field and the button
 * bar and leaves the rest to the message, matching the sum in sizeHint(). The typed text lives
 * only in the text field, so a callback has to read it there.
 */
#include "GUI/AppShell/PopUps/PopUpView.h"

#include <algorithm>
#include <cmath>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace shell {

namespace {
// Both keys are looked up once, in setupView(), so a prompt already built keeps the texts it got
// then.
constexpr toolkit::TextKey kPromptDoneText{"TOOLKIT_DONE"};
constexpr toolkit::TextKey kPromptCancelText{"TOOLKIT_CANCEL"};
} // namespace

PopUpView::PopUpView(QWidget* parent) : PopUpView(QRect(), parent) {}

// The initialisers use earlier members as parents, and members are initialised in the header's
// order, so a parent must stay declared ahead of its children there.
PopUpView::PopUpView(const QRect& frame, QWidget* parent)
    : StyledView(parent), view_(new toolkit::StyledView(this)),
      containerView_(new toolkit::StyledView(view_)), titleView_(new toolkit::StyledView(containerView_)),
      titleLabel_(new toolkit::AttributedLabel(titleView_)),
      contentView_(new toolkit::StyledView(containerView_)),
      messageLabel_(new toolkit::AttributedLabel(contentView_)),
      innerView_(new toolkit::StyledView(contentView_)), textField_(new toolkit::TextField(innerView_)),
      buttonsAreaView_(new toolkit::StyledView(containerView_)),
      doneButton_(new toolkit::Button(buttonsAreaView_)),
      separateView_(new toolkit::StyledView(buttonsAreaView_)),
      cancelButton_(new toolkit::Button(buttonsAreaView_)) {
    setObjectName(QStringLiteral("popUpView"));
    view_->setObjectName(QStringLiteral("view"));
    containerView_->setObjectName(QStringLiteral("containerView"));
    titleView_->setObjectName(QStringLiteral("titleView"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    contentView_->setObjectName(QStringLiteral("contentView"));
    messageLabel_->setObjectName(QStringLiteral("messageLabel"));
    innerView_->setObjectName(QStringLiteral("innerView"));
    textField_->setObjectName(QStringLiteral("textField"));
    buttonsAreaView_->setObjectName(QStringLiteral("buttonsAreaView"));
    doneButton_->setObjectName(QStringLiteral("doneButton"));
    separateView_->setObjectName(QStringLiteral("separateView"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    // The constructor without a frame passes a default QRect, which is not valid, and so keeps the
    // widget's geometry.
    if (frame.isValid()) setGeometry(frame);
    setupView();
}

void PopUpView::setupView() {
    doneButton_->setEnabled(true);
    setBackgroundColor(Qt::transparent);
    containerView_->setBackgroundColor(Qt::transparent);
    applyStyle();

    titleView_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    titleLabel_->setFont(toolkit::Fonts::bold(kTitleFontSize));
    titleLabel_->setTextColor(Qt::white);
    titleLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setFont(toolkit::Fonts::system(kMessageFontSize));
    messageLabel_->setTextColor(toolkit::Palette::darkGrey().toQColor());
    messageLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setNumberOfLines(0);
    textField_->setFont(toolkit::Fonts::system(kMessageFontSize));
    innerView_->setCornerRadius(kFieldRadius);
    innerView_->setBorder(toolkit::Palette::lightGrey().toQColor(), 1);

    buttonsAreaView_->setBackgroundColor(Qt::white);
    separateView_->setBackgroundColor(toolkit::Palette::lightGrey().toQColor());
    const QColor tint = toolkit::Palette::vmraMainColor().toQColor();
    cancelButton_->setTitle(toolkit::Texts::get(kPromptCancelText));
    cancelButton_->setAccessibleName(toolkit::Texts::get(kPromptCancelText));
    cancelButton_->setTitleColor(tint);
    doneButton_->setTitle(toolkit::Texts::get(kPromptDoneText));
    doneButton_->setAccessibleName(toolkit::Texts::get(kPromptDoneText));
    doneButton_->setTitleColor(tint);

    connect(cancelButton_, &QAbstractButton::clicked, this, &PopUpView::cancelButtonTouched);
    connect(doneButton_, &QAbstractButton::clicked, this, &PopUpView::doneButtonTouched);
    layoutSubviews();
}

// Public, so it can run again after setup. The radius has to be set before the mask is taken,
// since the mask copies the container's shape; layoutSubviews() renews that mask whenever the size
// changes.
void PopUpView::applyStyle() {
    // The view's own shape follows the frame's, so its shadow is rounded like the frame.
    setCornerRadius(kFrameRadius);
    addStandardShadow(*this);
    containerView_->setCornerRadius(kFrameRadius);
    containerView_->setMaskPath(containerView_->shapePath());
    contentView_->setBackgroundColor(Qt::white);
}

void PopUpView::setSuperViewController(toolkit::ViewController* controller) {
    // Held by a guarded pointer, so superViewController() reads null once the controller is
    // destroyed.
    superViewController_ = controller;
}

void PopUpView::cancelButtonTouched() {
    // The callback runs before the field is emptied so that it can still read the text. Without a
    // left callback, cancel just empties the field.
    QPointer<PopUpView> self(this);
    if (leftCallback_) leftCallback_();
    // The callback may have removed the view; what is left of it is emptied.
    if (self) textField_->setText(QString());
}

void PopUpView::doneButtonTouched() {
    // The field always exists and holds a text (empty at worst), so done always reaches
    // the callback.
    if (rightCallback_) rightCallback_();
}

QSize PopUpView::sizeHint() const {
    // The message wraps at 300 - 2 * 16 = 268. The fixed parts add up to 44 + 3 * 16 + 36 + 44 =
    // 172, so a message 40 high gives a hint of 212.
    const double message = messageLabel_->fittedHeight(kPreferredWidth - 2 * kInset);
    return QSize(static_cast<int>(kPreferredWidth),
                 static_cast<int>(std::ceil(kTitleHeight + kInset + message + kInset + kFieldHeight + kInset +
                                            kButtonsHeight)));
}

void PopUpView::layoutSubviews() {
    view_->setGeometry(rect());
    containerView_->setGeometry(view_->rect());
    // The frame clips its content to its rounded shape at every size.
    containerView_->setMaskPath(containerView_->shapePath());
    const int w = width();
    const int title = static_cast<int>(kTitleHeight);
    const int buttons = static_cast<int>(kButtonsHeight);
    const int inset = static_cast<int>(kInset);
    const int field = static_cast<int>(kFieldHeight);
    titleView_->setGeometry(0, 0, w, title);
    titleLabel_->setGeometry(titleView_->rect().adjusted(8, 0, -8, 0));
    // At the hinted height of 212 the content gets 212 - 88 = 124. A view lower than 88 gets 0
    // here, never a negative height.
    const int contentHeight = std::max(0, height() - title - buttons);
    contentView_->setGeometry(0, title, w, contentHeight);
    // Three insets lie above, between and below the message and the field: 124 - 48 - 36 = 40, the
    // height sizeHint() measured. When space runs short the message shrinks first, down to 0,
    // while the field keeps its full height.
    const int messageHeight = std::max(0, contentHeight - 3 * inset - field);
    messageLabel_->setGeometry(inset, inset, std::max(0, w - 2 * inset), messageHeight);
    innerView_->setGeometry(inset, inset + messageHeight + inset, std::max(0, w - 2 * inset), field);
    const int padding = static_cast<int>(kFieldPadding);
    // The 1 at top and bottom keeps the field off the box's outline, which is 1 wide.
    textField_->setGeometry(innerView_->rect().adjusted(padding, 1, -padding, -1));

    // Placed from the content's end and not from the view's bottom, so in a very low view the bar
    // stays below the title.
    buttonsAreaView_->setGeometry(0, title + contentHeight, w, buttons);
    const int separator = static_cast<int>(kSeparatorWidth);
    // The division rounds down and the done button takes what remains, so no gap is left: a width
    // of 300 gives cancel 149, the separator 1 and done 150.
    const int half = (w - separator) / 2;
    cancelButton_->setGeometry(0, 0, half, buttons);
    separateView_->setGeometry(half, 0, separator, buttons);
    doneButton_->setGeometry(half + separator, 0, w - half - separator, buttons);
}

} // namespace shell

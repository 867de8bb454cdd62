/*
 * Builds a message box from three stacked bands and passes its button's click on. The constructor
 * creates the widgets, and setupView() styles them, connects the button and runs the first layout.
 * layoutSubviews() gives the title and the button fixed heights and the message the rest, which is
 * the same sum sizeHint() makes in reverse.
 */
#include "GUI/AppShell/PopUps/MessagePopUpView.h"

#include <algorithm>
#include <cmath>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Texts.h"

namespace shell {

namespace {
// Looked up once, in setupView(), so a view already built keeps the text it got then.
constexpr toolkit::TextKey kMessagePopUpDoneText{"TOOLKIT_DONE"};
} // namespace

MessagePopUpView::MessagePopUpView(QWidget* parent) : MessagePopUpView(QRect(), parent) {}

// Each child is made with a member declared before it as parent, so the header's declaration order
// must keep parents ahead of their children.
MessagePopUpView::MessagePopUpView(const QRect& frame, QWidget* parent)
    : StyledView(parent), view_(new toolkit::StyledView(this)),
      containerView_(new toolkit::StyledView(view_)), titleView_(new toolkit::StyledView(containerView_)),
      titleLabel_(new toolkit::AttributedLabel(titleView_)),
      messageView_(new toolkit::StyledView(containerView_)),
      messageLabel_(new toolkit::AttributedLabel(messageView_)),
      doneButton_(new toolkit::Button(containerView_)) {
    setObjectName(QStringLiteral("messagePopUpView"));
    view_->setObjectName(QStringLiteral("view"));
    containerView_->setObjectName(QStringLiteral("containerView"));
    titleView_->setObjectName(QStringLiteral("titleView"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    messageView_->setObjectName(QStringLiteral("messageView"));
    messageLabel_->setObjectName(QStringLiteral("messageLabel"));
    doneButton_->setObjectName(QStringLiteral("doneButton"));
    if (frame.isValid()) setGeometry(frame);
    setupView();
}

void MessagePopUpView::setupView() {
    setBackgroundColor(Qt::transparent);
    containerView_->setBackgroundColor(Qt::transparent);
    // The view's own shape follows the frame's, so its shadow is rounded like the frame.
    setCornerRadius(kFrameRadius);
    // The shadow belongs to this outer view and the clipping mask to containerView_, so the two
    // stay on separate widgets.
    addStandardShadow(*this);
    containerView_->setCornerRadius(kFrameRadius);

    titleView_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    titleLabel_->setFont(toolkit::Fonts::bold(kTitleFontSize));
    titleLabel_->setTextColor(Qt::white);
    titleLabel_->setAlignment(Qt::AlignCenter);
    messageView_->setBackgroundColor(Qt::white);
    messageLabel_->setFont(toolkit::Fonts::system(kMessageFontSize));
    messageLabel_->setTextColor(toolkit::Palette::darkGrey().toQColor());
    messageLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setNumberOfLines(0);
    doneButton_->setTitle(toolkit::Texts::get(kMessagePopUpDoneText));
    doneButton_->setAccessibleName(toolkit::Texts::get(kMessagePopUpDoneText));
    doneButton_->setTitleColor(Qt::white);
    doneButton_->setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());

    connect(doneButton_, &QAbstractButton::clicked, this, &MessagePopUpView::doneButtonTouched);
    // Must come after the corner radius is set, because the layout takes the frame's mask from its
    // shape.
    layoutSubviews();
}

void MessagePopUpView::doneButtonTouched() {
    // The pointer reads null once the delegate is destroyed, so a late click is dropped.
    if (PopUpDelegate* delegate = delegate_.get()) delegate->didDoneButtonTapped(doneButton_);
}

QSize MessagePopUpView::sizeHint() const {
    // The message wraps at 300 - 2 * 16 = 268. A fitted height of 40 gives 44 + 40 + 32 + 44 =
    // 160, and a fraction is rounded up so that the last line is not cut.
    const double message = messageLabel_->fittedHeight(kPreferredWidth - 2 * kMessageInset);
    return QSize(static_cast<int>(kPreferredWidth),
                 static_cast<int>(std::ceil(kTitleHeight + message + 2 * kMessageInset + kButtonHeight)));
}

void MessagePopUpView::layoutSubviews() {
    view_->setGeometry(rect());
    containerView_->setGeometry(view_->rect());
    // The frame clips its content to its rounded shape at every size.
    containerView_->setMaskPath(containerView_->shapePath());
    const int w = width();
    const int title = static_cast<int>(kTitleHeight);
    const int button = static_cast<int>(kButtonHeight);
    titleView_->setGeometry(0, 0, w, title);
    titleLabel_->setGeometry(titleView_->rect().adjusted(8, 0, -8, 0));
    // At the preferred height of 160 this leaves 160 - 88 = 72, and the insets bring the label
    // back to 40.
    messageView_->setGeometry(0, title, w, std::max(0, height() - title - button));
    const int inset = static_cast<int>(kMessageInset);
    messageLabel_->setGeometry(messageView_->rect().adjusted(inset, inset, -inset, -inset));
    // In a view lower than 88 the button stays below the title instead of sliding over it: at
    // height 60 it starts at 44, not 16, and its lower part falls outside the view.
    doneButton_->setGeometry(0, std::max(title, height() - button), w, button);
}

} // namespace shell

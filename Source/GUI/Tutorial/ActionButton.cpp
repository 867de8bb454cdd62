/*
 * Turns a click of the base button into a call to the delegate, if one is set, and on every resize
 * stretches the content view and then the symbol inside it over the new area.
 */
#include "GUI/Tutorial/ActionButton.h"

#include <QResizeEvent>

#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"

namespace tutorial {

ActionButton::ActionButton(QWidget* parent)
    : toolkit::Button(parent), view_(new toolkit::StyledView(this)),
      actionImageView_(new toolkit::ImageView(view_)) {
    setObjectName(QStringLiteral("actionButton"));
    setAccessibleName(QStringLiteral("actionButton"));
    setBackgroundColor(Qt::transparent);
    setContentInsets(QMarginsF());
    view_->setObjectName(QStringLiteral("view"));
    // The content view covers the whole button and would take its mouse events; the attribute also
    // applies to its child, the symbol.
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    actionImageView_->setObjectName(QStringLiteral("actionImageView"));
    actionImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    connect(this, &toolkit::Button::clicked, this, &ActionButton::actionButtonTouched);
}

void ActionButton::actionButtonTouched() {
    if (onboarding::TutorialDelegate* delegate = delegate_.get()) delegate->didTapActionButton(this);
}

void ActionButton::resizeEvent(QResizeEvent* event) {
    toolkit::Button::resizeEvent(event);
    view_->setGeometry(rect());
    // Comes after view_ has its new size, because the symbol is laid out from view_'s own
    // rectangle.
    actionImageView_->setGeometry(view_->rect());
}

} // namespace tutorial

/*
 * Lays out a row with a back button and a centred title above a line one pixel high. The
 * constructor builds and wires it all, and the title's text is left to whoever holds the header.
 */
#include "GUI/Account/HeaderView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"

namespace account {

HeaderView::HeaderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HeaderView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    backButton_ = new toolkit::Button(this);
    backButton_->setObjectName(QStringLiteral("backButton"));
    backButton_->setSymbol(QStringLiteral("chevron.left"));
    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::bold(17));
    titleLabel_->setAlignment(Qt::AlignCenter);
    row->addWidget(backButton_);
    // The stretch gives the title all the width the button leaves, so its text is centred in that
    // remainder and not across the whole header.
    row->addWidget(titleLabel_, 1);
    bottomLine_ = new QWidget(this);
    bottomLine_->setObjectName(QStringLiteral("bottomLine"));
    bottomLine_->setFixedHeight(1);
    // A plain child widget paints its palette's Window colour only with this set; without it the
    // line would not show.
    bottomLine_->setAutoFillBackground(true);
    QPalette palette = bottomLine_->palette();
    palette.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kSeparator));
    bottomLine_->setPalette(palette);
    column->addLayout(row);
    column->addWidget(bottomLine_);
    connect(backButton_, &toolkit::Button::clicked, this, &HeaderView::backButtonTouched);
}

} // namespace account

#include "GUI/Account/DescriptionView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "GUI/Account/SignView.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"

namespace account {

namespace description_view_detail {

constexpr double kHeaderMargin = 20;
constexpr double kHeaderSpacing = 8;
constexpr double kHeaderTextSize = 17;
constexpr double kHeaderButtonTextSize = 18;

} // namespace description_view_detail

using namespace description_view_detail;

DescriptionView::DescriptionView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DescriptionView"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(kHeaderMargin, kHeaderMargin, kHeaderMargin, kHeaderMargin);
    stack->setSpacing(kHeaderSpacing);
    signLabel_ = new QLabel(this);
    signLabel_->setObjectName(QStringLiteral("signLabel"));
    signLabel_->setFont(toolkit::Fonts::system(kHeaderTextSize));
    signLabel_->setAlignment(Qt::AlignCenter);
    signLabel_->setWordWrap(true);
    signButton_ = new toolkit::Button(this);
    signButton_->setObjectName(QStringLiteral("switchButton"));
    signButton_->setFont(toolkit::Fonts::bold(kHeaderButtonTextSize));
    stack->addStretch(1);
    stack->addWidget(signLabel_);
    stack->addWidget(signButton_);
    stack->addStretch(1);
    connect(signButton_, &toolkit::Button::clicked, this, [this] {
        if (ProfileDelegate* delegate = delegate_.get()) delegate->didTapSignButton(signButton_);
    });
    setSignType(SignType::logIn);
}

void DescriptionView::setSignType(SignType type) {
    signType_ = type;
    const bool logIn = type == SignType::logIn;
    signLabel_->setText(toolkit::Texts::get(logIn ? kAccountMissingText : kAccountExistsText));
    signButton_->setTitle(toolkit::Texts::get(logIn ? kCreateAccountText : kLogInButtonText));
    signButton_->setTitleColor(
        shouldDisplayVRTheme_
            ? toolkit::Color::fromRgb8(142, 85, 155, 1.0, toolkit::Color::Space::DisplayP3).toQColor()
            : toolkit::Palette::vmraMainColor().toQColor());
}

} // namespace account

/*
 * Styles itself once at construction and passes its clicks on to a delegate, with itself as the
 * argument. finishButtonTouched() is public, so the same step can also be run without a click.
 */
#include "GUI/Onboarding/FinishButton.h"

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace onboarding {

FinishButton::FinishButton(QWidget* parent) : toolkit::Button(parent) {
    setObjectName(QStringLiteral("finishButton"));
    setAccessibleName(QStringLiteral("finishButton"));
    setupView();
    connect(this, &toolkit::Button::clicked, this, &FinishButton::finishButtonTouched);
}

void FinishButton::setupView() {
    setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    setTitleColor(Qt::white);
    setFont(toolkit::Fonts::system(kTitlePoints, toolkit::Fonts::Weight::Medium));
    setCornerRadius(kCornerRadius);
    toolkit::Shadow shadow;
    shadow.color = Qt::black;
    shadow.offset = kShadowOffset;
    shadow.opacity = kShadowOpacity;
    shadow.radius = kShadowRadius;
    toolkit::setShadow(this, shadow, kCornerRadius);
}

void FinishButton::finishButtonTouched() {
    // The reference is read at each click, so a delegate set or cleared after construction counts.
    if (TutorialDelegate* delegate = delegate_.get()) delegate->didTapFinishButton(this);
}

} // namespace onboarding

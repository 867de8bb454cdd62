/*
 * Centres one line of text over the whole widget. The label fills a clear content view through a
 * layout without margins, and the content view is given the widget's rectangle by hand, once in
 * the constructor and again at each resize, because no layout ties it to the widget.
 */
#include "GUI/Onboarding/OnboardingTitle.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"

namespace onboarding {

OnboardingTitle::OnboardingTitle(QWidget* parent)
    : QWidget(parent), view_(new QWidget(this)), titleLabel_(new toolkit::AttributedLabel(view_)) {
    setObjectName(QStringLiteral("onboardingTitle"));
    view_->setObjectName(QStringLiteral("view"));
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::bold(kTitlePoints));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setNumberOfLines(1);
    auto* column = new QVBoxLayout(view_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(titleLabel_);
    setupView();
    view_->setGeometry(rect());
}

void OnboardingTitle::setupView() {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    view_->setAutoFillBackground(false);
    view_->setAttribute(Qt::WA_TranslucentBackground);
    // The floor is a share of the font's size: 0.3 of the 34 points set in the constructor is
    // about 10 points.
    titleLabel_->setShrinksToFit(true, kMinimumFontScale);
}

QSize OnboardingTitle::sizeHint() const {
    return titleLabel_->sizeHint();
}

void OnboardingTitle::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
}

} // namespace onboarding

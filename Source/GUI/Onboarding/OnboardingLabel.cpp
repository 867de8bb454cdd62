/*
 * Stacks five empty labels in a content view that is kept at the widget's own size by hand, since
 * no layout holds it.
 */
#include "GUI/Onboarding/OnboardingLabel.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"

namespace onboarding {

OnboardingLabel::OnboardingLabel(QWidget* parent) : QWidget(parent), view_(new QWidget(this)) {
    setObjectName(QStringLiteral("onboardingLabel"));
    view_->setObjectName(QStringLiteral("view"));
    auto* column = new QVBoxLayout(view_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(kSpacing));
    // The order of the names is the order of labels_, which firstLabel() to fifthLabel() index. A
    // name too few would leave a null pointer for the loop to read.
    const char* names[kLabelCount] = {"firstLabel", "secondLabel", "thirdLabel", "fourthLabel", "fifthLabel"};
    for (const char* name : names) {
        auto* label = new toolkit::AttributedLabel(view_);
        label->setObjectName(QLatin1String(name));
        label->setFont(toolkit::Fonts::system(kTextPoints));
        label->setTextColor(toolkit::Palette::darkGrey().toQColor());
        label->setNumberOfLines(0);
        column->addWidget(label);
        labels_.push_back(label);
    }
    // The stretch takes the spare height, so the labels stay together at the top.
    column->addStretch(1);
    view_->setGeometry(rect());
}

void OnboardingLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
}

} // namespace onboarding

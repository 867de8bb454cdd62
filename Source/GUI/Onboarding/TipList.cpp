/*
 * Builds a fixed column of number and text pairs and then hides every label, so a new list shows
 * nothing until its user fills and reveals the pairs it needs. The constructor must run build()
 * before setupView(), which walks the arrays that build() fills and measures the first number.
 */
#include "GUI/Onboarding/TipList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GUI/Onboarding/RoundLabel.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/StackView.h"

namespace onboarding {

TipList::TipList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tipList"));
    build();
    setupView();
}

// The list's layout, as its layout file would give it: the content view over the whole
// list, a column of five rows, each a number beside a text.
void TipList::build() {
    view_ = new QWidget(this);
    view_->setObjectName(QStringLiteral("view"));
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view_);

    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical, view_);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setSpacing(kSpacing);
    auto* column = new QVBoxLayout(view_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stackView_);

    const char* numberNames[kPairs] = {"numberOne", "numberTwo", "numberThree", "numberFour", "numberFive"};
    const char* labelNames[kPairs] = {"labelOne", "labelTwo", "labelThree", "labelFour", "labelFive"};
    // The number and the text of a pair share the index i in numbers_ and texts_, and the name
    // arrays follow the same order.
    for (int i = 0; i < kPairs; ++i) {
        auto* pair = new QWidget(stackView_);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kSpacing);
        numbers_[i] = new RoundLabel(pair);
        numbers_[i]->setObjectName(QLatin1String(numberNames[i]));
        numbers_[i]->setFixedSize(kNumberSide, kNumberSide);
        texts_[i] = new toolkit::AttributedLabel(pair);
        texts_[i]->setObjectName(QLatin1String(labelNames[i]));
        texts_[i]->setFont(toolkit::Fonts::system(kTextPoints));
        texts_[i]->setNumberOfLines(0);
        row->addWidget(numbers_[i], 0, Qt::AlignVCenter);
        row->addWidget(texts_[i], 1);
        stackView_->addArrangedSubview(pair);
    }
}

// Meant to run once, as a second call would append the same labels to labels_ again. Only the
// labels are hidden; the widgets holding each pair stay in the stack.
void TipList::setupView() {
    for (toolkit::AttributedLabel* label : texts_) {
        labels_.append(label);
        label->hide();
    }
    // All the numbers have the same fixed size, so half the width of the first one rounds every
    // one of them into a circle.
    const double radius = numbers_[0]->width() / 2.0;
    for (RoundLabel* number : numbers_) {
        number->setCornerRadius(radius);
        number->hide();
    }
}

} // namespace onboarding

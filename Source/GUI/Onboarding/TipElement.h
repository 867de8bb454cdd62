#pragma once
// One numbered row of a tip page's list: the number in a white circle with a thin black
// ring, and the item's text beside it on one line, its font shrunk to fit the row's width.
// The tip page makes one row per item and fills the number and the text.
//
// Built in code: the content view fills the row; the number keeps its design square, so
// the circle's radius, half its width, is fixed when the row is made. Owned by its
// parent; main thread.

#include <QWidget>

namespace toolkit {
class AttributedLabel;
}

namespace onboarding {

class RoundLabel;

class TipElement : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNumberSide = 24;
    static constexpr double kNumberPoints = 13;
    static constexpr double kTextPoints = 15;
    static constexpr int kSpacing = 10;
    static constexpr int kVerticalPadding = 4;
    static constexpr double kBorderWidth = 1;

    explicit TipElement(QWidget* parent = nullptr);

    RoundLabel* number() const { return number_; }
    toolkit::AttributedLabel* text() const { return text_; }
    QWidget* view() const { return view_; }

private:
    QWidget* view_;
    RoundLabel* number_;
    toolkit::AttributedLabel* text_;
};

} // namespace onboarding

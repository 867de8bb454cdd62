#pragma once
// The list area of a tip page: five number-and-text pairs in a column, which the page
// never fills; its items come as TipElement rows instead. At set-up every one of the ten
// labels is hidden, the numbers rounded by half the first number's width, and the five
// texts collected in order in labels(); nothing shows them again.
//
// Built in code: the content view fills the list. Owned by its parent; main thread.

#include <QList>
#include <QWidget>
#include <array>

namespace toolkit {
class AttributedLabel;
class StackView;
} // namespace toolkit

namespace onboarding {

class RoundLabel;

class TipList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPairs = 5;
    static constexpr int kNumberSide = 24;
    static constexpr double kTextPoints = 15;
    static constexpr int kSpacing = 4;

    explicit TipList(QWidget* parent = nullptr);

    toolkit::StackView* stackView() const { return stackView_; }
    RoundLabel* numberOne() const { return numbers_[0]; }
    toolkit::AttributedLabel* labelOne() const { return texts_[0]; }
    RoundLabel* numberTwo() const { return numbers_[1]; }
    toolkit::AttributedLabel* labelTwo() const { return texts_[1]; }
    RoundLabel* numberThree() const { return numbers_[2]; }
    toolkit::AttributedLabel* labelThree() const { return texts_[2]; }
    RoundLabel* numberFour() const { return numbers_[3]; }
    toolkit::AttributedLabel* labelFour() const { return texts_[3]; }
    RoundLabel* numberFive() const { return numbers_[4]; }
    toolkit::AttributedLabel* labelFive() const { return texts_[4]; }
    QWidget* view() const { return view_; }
    // labelOne to labelFive, in that order.
    const QList<toolkit::AttributedLabel*>& labels() const { return labels_; }

private:
    void build();
    void setupView();

    QWidget* view_ = nullptr;
    toolkit::StackView* stackView_ = nullptr;
    std::array<RoundLabel*, kPairs> numbers_{};
    std::array<toolkit::AttributedLabel*, kPairs> texts_{};
    QList<toolkit::AttributedLabel*> labels_;
};

} // namespace onboarding

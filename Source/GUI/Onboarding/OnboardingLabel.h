#pragma once
// Five labels one under the other in a content view, for the pages that show a list of
// short texts; the pages fill them. Owned by its parent; main thread.

#include <QList>
#include <QWidget>

namespace toolkit {
class AttributedLabel;
}

namespace onboarding {

class OnboardingLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelCount = 5;
    static constexpr double kTextPoints = 17;
    static constexpr double kSpacing = 8;

    explicit OnboardingLabel(QWidget* parent = nullptr);

    QWidget* view() const { return view_; }
    toolkit::AttributedLabel* firstLabel() const { return labels_[0]; }
    toolkit::AttributedLabel* secondLabel() const { return labels_[1]; }
    toolkit::AttributedLabel* thirdLabel() const { return labels_[2]; }
    toolkit::AttributedLabel* fourthLabel() const { return labels_[3]; }
    toolkit::AttributedLabel* fifthLabel() const { return labels_[4]; }
    // The five, first to fifth.
    const QList<toolkit::AttributedLabel*>& labels() const { return labels_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* view_;
    QList<toolkit::AttributedLabel*> labels_;
};

} // namespace onboarding

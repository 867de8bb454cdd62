#pragma once
// The title of an onboarding page: one centred line in a clear content view, whose font
// shrinks until the text fits the width. The pages set the text, colour and font of
// titleLabel. Owned by its parent; main thread.

#include <QWidget>

namespace toolkit {
class AttributedLabel;
}

namespace onboarding {

class OnboardingTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTitlePoints = 34;
    // The smallest share of its size the font shrinks to.
    static constexpr double kMinimumFontScale = 0.3;

    explicit OnboardingTitle(QWidget* parent = nullptr);

    QWidget* view() const { return view_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();

    QWidget* view_;
    toolkit::AttributedLabel* titleLabel_;
};

} // namespace onboarding

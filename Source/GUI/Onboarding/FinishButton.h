#pragma once
// The onboarding's finish button: white title on the theme's main colour, rounded, with
// the standard black shadow. A click tells the delegate (didTapFinishButton, with the
// button); without a delegate, or with one that does not listen to it, nothing happens.
// The delegate is not owned. Owned by its parent; main thread.

#include <QPointF>

#include "GUI/Onboarding/TutorialDelegate.h"
#include "GUI/Toolkit/Button.h"

namespace onboarding {

class FinishButton : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr double kTitlePoints = 20;
    static constexpr double kCornerRadius = 9;
    static constexpr QPointF kShadowOffset{0, 1};
    static constexpr double kShadowOpacity = 0.7;
    static constexpr double kShadowRadius = 3;

    explicit FinishButton(QWidget* parent = nullptr);

    TutorialDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TutorialDelegate* delegate) { delegate_.set(delegate); }

    // The button's action.
    void finishButtonTouched();

private:
    void setupView();

    TutorialDelegateRef delegate_;
};

} // namespace onboarding

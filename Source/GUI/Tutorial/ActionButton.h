#pragma once
// The round button of the tutorial bot's badge: a clear button whose content view fills
// it and holds the badge's symbol. A click tells the delegate, with the button.
//
// Owned by its parent; main thread.

#include "GUI/Onboarding/TutorialDelegate.h"
#include "GUI/Toolkit/Button.h"

namespace toolkit {
class ImageView;
class StyledView;
} // namespace toolkit

namespace tutorial {

class ActionButton : public toolkit::Button {
    Q_OBJECT
public:
    explicit ActionButton(QWidget* parent = nullptr);

    toolkit::StyledView* view() const { return view_; }
    toolkit::ImageView* actionImageView() const { return actionImageView_; }

    onboarding::TutorialDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(onboarding::TutorialDelegate* delegate) { delegate_.set(delegate); }

    // The button's action: the delegate's didTapActionButton, with the button.
    void actionButtonTouched();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    toolkit::StyledView* view_;
    toolkit::ImageView* actionImageView_;
    onboarding::TutorialDelegateRef delegate_;
};

} // namespace tutorial

#pragma once
// A small framed message: a title bar, a message and a done button, over the screen's
// content. A click on the done button goes to the delegate (didDoneButtonTapped, with the
// button), which decides what follows; without a delegate the click does nothing. The
// view never closes itself: the screen that shows it fills its labels, adds it and
// removes it.
//
// Clear itself, with the standard shadow; the frame clips its content to a radius of 5.
// Owned by its parent; main thread.

#include "GUI/AppShell/PopUps/PopUpDelegate.h"
#include "GUI/Toolkit/StyledView.h"

namespace toolkit {
class AttributedLabel;
class Button;
} // namespace toolkit

namespace shell {

class MessagePopUpView : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr double kFrameRadius = 5;
    static constexpr double kTitleHeight = 44;
    static constexpr double kButtonHeight = 44;
    static constexpr double kMessageInset = 16;
    static constexpr double kTitleFontSize = 17;
    static constexpr double kMessageFontSize = 15;
    static constexpr double kPreferredWidth = 300;

    explicit MessagePopUpView(QWidget* parent = nullptr);
    explicit MessagePopUpView(const QRect& frame, QWidget* parent = nullptr);

    PopUpDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PopUpDelegate* delegate) { delegate_ = delegate; }

    toolkit::StyledView* containerView() const { return containerView_; }
    toolkit::StyledView* titleView() const { return titleView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::StyledView* messageView() const { return messageView_; }
    toolkit::AttributedLabel* messageLabel() const { return messageLabel_; }
    toolkit::Button* doneButton() const { return doneButton_; }
    // The content loaded into the view, which follows its bounds.
    toolkit::StyledView* view() const { return view_; }

    // kPreferredWidth wide, as high as the message needs at that width.
    QSize sizeHint() const override;
    void layoutSubviews() override;

public slots:
    void doneButtonTouched();

private:
    void setupView();

    toolkit::StyledView* view_;
    toolkit::StyledView* containerView_;
    toolkit::StyledView* titleView_;
    toolkit::AttributedLabel* titleLabel_;
    toolkit::StyledView* messageView_;
    toolkit::AttributedLabel* messageLabel_;
    toolkit::Button* doneButton_;
    PopUpDelegatePointer delegate_;
};

} // namespace shell

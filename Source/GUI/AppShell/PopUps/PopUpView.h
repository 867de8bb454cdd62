#pragma once
// A small framed prompt: a title bar, a message, a text field and a bar of two buttons,
// cancel on the left and done on the right, over the screen's content.
//
// Cancel runs the left callback and then empties the field, so the callback still reads
// what was typed. Done runs the right callback (when set) and leaves the text as it is,
// for the screen to read from textField(). The view never closes itself: the screen that
// shows it fills its labels, sets the callbacks, adds it and removes it.
//
// Clear itself, with the standard shadow; the frame clips its content to a radius of 5;
// the content area is white. Owned by its parent; main thread.

#include <QPointer>
#include <functional>

#include "GUI/Toolkit/StyledView.h"

namespace toolkit {
class AttributedLabel;
class Button;
class TextField;
class ViewController;
} // namespace toolkit

namespace shell {

class PopUpView : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr double kFrameRadius = 5;
    static constexpr double kTitleHeight = 44;
    static constexpr double kButtonsHeight = 44;
    static constexpr double kFieldHeight = 36;
    static constexpr double kInset = 16;
    static constexpr double kSeparatorWidth = 1;
    static constexpr double kFieldRadius = 5;
    static constexpr double kFieldPadding = 8;
    static constexpr double kTitleFontSize = 17;
    static constexpr double kMessageFontSize = 15;
    static constexpr double kPreferredWidth = 300;

    explicit PopUpView(QWidget* parent = nullptr);
    explicit PopUpView(const QRect& frame, QWidget* parent = nullptr);

    // The screen that shows the view; kept for that screen, never read here.
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* controller);

    void setLeftCallback(std::function<void()> callback) { leftCallback_ = std::move(callback); }
    void setRightCallback(std::function<void()> callback) { rightCallback_ = std::move(callback); }

    toolkit::StyledView* containerView() const { return containerView_; }
    toolkit::StyledView* titleView() const { return titleView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::StyledView* contentView() const { return contentView_; }
    toolkit::AttributedLabel* messageLabel() const { return messageLabel_; }
    // The field's box: a light grey outline around it.
    toolkit::StyledView* innerView() const { return innerView_; }
    toolkit::TextField* textField() const { return textField_; }
    toolkit::StyledView* buttonsAreaView() const { return buttonsAreaView_; }
    toolkit::Button* doneButton() const { return doneButton_; }
    toolkit::StyledView* separateView() const { return separateView_; }
    toolkit::Button* cancelButton() const { return cancelButton_; }
    // The content loaded into the view, which follows its bounds.
    toolkit::StyledView* view() const { return view_; }

    // The shadow, the frame's clipping and the white content area.
    void applyStyle();

    // kPreferredWidth wide, as high as the message and the field need at that width.
    QSize sizeHint() const override;
    void layoutSubviews() override;

public slots:
    void cancelButtonTouched();
    void doneButtonTouched();

private:
    void setupView();

    toolkit::StyledView* view_;
    toolkit::StyledView* containerView_;
    toolkit::StyledView* titleView_;
    toolkit::AttributedLabel* titleLabel_;
    toolkit::StyledView* contentView_;
    toolkit::AttributedLabel* messageLabel_;
    toolkit::StyledView* innerView_;
    toolkit::TextField* textField_;
    toolkit::StyledView* buttonsAreaView_;
    toolkit::Button* doneButton_;
    toolkit::StyledView* separateView_;
    toolkit::Button* cancelButton_;
    QPointer<toolkit::ViewController> superViewController_;
    std::function<void()> rightCallback_;
    std::function<void()> leftCallback_;
};

} // namespace shell

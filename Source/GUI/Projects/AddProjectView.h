#pragma once
// A small pop-up card for typing a project's name: a title, a subtitle, one underlined
// text field and two buttons, Cancel on the left and Done on the right. It checks and
// stores nothing: its owner gives it an action per button and reads the field in its
// Done action. Done leaves the text in place (an empty text too: any check of the name is
// the owner's); Cancel runs its action, then empties the field.
//
// Owned by its parent; main thread.

#include <functional>

#include "GUI/Toolkit/StyledView.h"

class QLabel;

namespace toolkit {
class Button;
class TextField;
} // namespace toolkit

namespace projects {

class AddProjectView : public toolkit::StyledView {
    Q_OBJECT
public:
    // The field's placeholder, a key of the texts table shown as it is without a row.
    static constexpr const char* kPlaceholderKey = "  Nom du projet";
    static constexpr double kCornerRadius = 5;
    static constexpr QSize kPreferredSize{300, 210};

    explicit AddProjectView(QWidget* parent = nullptr);

    std::function<void()> rightCallback;
    std::function<void()> leftCallback;

    toolkit::StyledView* containerView() const { return containerView_; }
    toolkit::StyledView* titleView() const { return titleView_; }
    toolkit::StyledView* contentView() const { return contentView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subtitleLabel() const { return subtitleLabel_; }
    toolkit::TextField* textField() const { return textField_; }
    toolkit::StyledView* buttonsAreaView() const { return buttonsAreaView_; }
    toolkit::Button* doneButton() const { return doneButton_; }
    toolkit::Button* cancelButton() const { return cancelButton_; }

    void cancelButtonTouched();
    void doneButtonTouched();

    QSize sizeHint() const override { return kPreferredSize; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();

    toolkit::StyledView* containerView_;
    toolkit::StyledView* titleView_;
    toolkit::StyledView* contentView_;
    QLabel* titleLabel_;
    QLabel* subtitleLabel_;
    toolkit::TextField* textField_;
    toolkit::StyledView* buttonsAreaView_;
    toolkit::Button* doneButton_;
    toolkit::Button* cancelButton_;
};

} // namespace projects

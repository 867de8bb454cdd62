#pragma once
// One orange toggle of a MenuHeader: a rounded button whose title is a label of its own,
// light orange with an orange border and title while unselected, the reverse while
// selected. A click selects it (when it has a title) and never unselects it: its header
// unselects the others. The look follows applySelectedStyle(), which the header calls;
// the button's selected state alone does not change it.
//
// Owned by its parent; main thread.

#include "GUI/Toolkit/Button.h"

class QLabel;

namespace projects {

class HeaderButton : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 1;

    explicit HeaderButton(QWidget* parent = nullptr);

    // The title goes to the label and to the button's own title (which is not painted:
    // the label is); the colour to the label. Both ignore the state, so these hide
    // toolkit::Button's, which take one.
    void setTitle(const QString& title);
    void setTitleColor(const QColor& color);
    QString title() const;

    QLabel* headerTitleLabel() const { return headerTitleLabel_; }

    // The click: selects a button that has a title and is not selected yet.
    void buttonTouched();
    // Selected: orange fill, light orange border and title; else the reverse.
    void applySelectedStyle(bool selected);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();

    QLabel* headerTitleLabel_;
};

} // namespace projects

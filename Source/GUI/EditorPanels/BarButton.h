#pragma once
// An icon button of the edit, tool-edit and view bars. Its type says what its look
// follows:
//   - a dynamicButton is a switch: selected, white artwork on the main colour, else black
//     on white; while pressed its icon is dimmed;
//   - a staticButton is a push button: while pressed, white artwork on the main colour,
//     else black on white;
//   - without a type the look follows neither, but a press dims the icon as for a switch.
// The icons are images by name (white artwork, then black), drawn kIconPoints square.
//
// Owned by its parent (a bar); main thread.

#include <QString>
#include <optional>

#include "GUI/Toolkit/Button.h"

namespace editorpanels {

enum class BarButtonType {
    dynamicButton, // follows its selected state (a switch)
    staticButton,  // follows its pressed state (a push button)
};

class BarButton : public toolkit::Button {
    Q_OBJECT
public:
    // The icon's opacity while a switch is pressed.
    static constexpr double kPressedIconAlpha = 0.3;

    explicit BarButton(QWidget* parent = nullptr);

    const std::optional<QString>& imageIconSelected() const { return imageIconSelected_; }
    const std::optional<QString>& imageIconUnselected() const { return imageIconUnselected_; }
    // A missing icon ends the program (BarStyle.h).
    void setImageIconSelected(const QString& name);
    void setImageIconUnselected(const QString& name);

    const std::optional<BarButtonType>& barButtonType() const { return barButtonType_; }
    void setBarButtonType(std::optional<BarButtonType> type) { barButtonType_ = type; }

    // As the base, then the look follows. (Hides Button::setSelected: call it on a BarButton.)
    void setSelected(bool selected);
    // As the base; the bar buttons keep to named images. (Hides Button::setImage.)
    void setImage(const QString& name, State state = State::Normal);
    // The icon's opacity now.
    double iconAlpha() const { return iconAlpha_; }

protected:
    // After every change of the pressed state.
    virtual void updateHighlight();
    // After every change of the selected state.
    virtual void updateSelection();

    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> imageIconSelected_;
    std::optional<QString> imageIconUnselected_;
    std::optional<BarButtonType> barButtonType_;
    double iconAlpha_ = 1.0;
    // The image of the normal state, which a dimmed icon shows.
    QString normalImage_;
};

} // namespace editorpanels

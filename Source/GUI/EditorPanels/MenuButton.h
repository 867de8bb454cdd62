#pragma once
// A button of the application's bottom menu bar: an icon above a name. The menu bar gives
// it its icon and title and connects its own action; when clicked, the button takes the
// main accent colour and stops taking input, so that the chosen section stays marked
// until the screen it opens replaces the bar. Nothing unmarks it.
//
// Owned by its parent (the menu bar); main thread.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <optional>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"

namespace editorpanels {

class MenuButton : public NibBacked<toolkit::Button> {
    Q_OBJECT
public:
    static constexpr int kIconSize = 24; // points
    static constexpr int kNameFontSize = 11;
    static constexpr int kSpacing = 2;

    explicit MenuButton(QWidget* parent = nullptr);

    // The name under the icon; none clears it. The button's own title stays empty, and
    // the state is ignored. (Hides Button::setTitle: call it on a MenuButton.)
    void setTitle(const std::optional<QString>& title, State state = State::Normal);
    // The icon; the state is ignored.
    void setImage(const QImage& image, State state = State::Normal);

    // The current icon redrawn in `color` as a silhouette, and the name in `color`.
    virtual void applyColor(const QColor& color);

    QLabel* iconImageView() const { return iconImageView_; }
    toolkit::AttributedLabel* nameLabel() const { return nameLabel_; }

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

private:
    void buttonTouched();

    QPointer<QLabel> iconImageView_;
    QPointer<toolkit::AttributedLabel> nameLabel_;
};

} // namespace editorpanels

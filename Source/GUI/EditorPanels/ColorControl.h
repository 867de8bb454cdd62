#pragma once
// One colour swatch of the material detail's row: a round button of its colour, with a
// ring inside its edge (white while selected, else its own colour). The default swatch
// stands for no colour: white with a thin black border and a red slash across it.
//
// A click selects the swatch, then tells the delegate. The colour and the selection are
// otherwise the row's to set. Paints in paintEvent only, so repaints leave nothing behind.
//
// Owned by its parent (the row); main thread.

#include <QAbstractButton>
#include <QColor>

#include "GUI/Bindings/Types.h"

namespace editorpanels {

class ColorControlDelegate;

class ColorControl : public QAbstractButton {
    Q_OBJECT
public:
    // The ring's and the slash's width, and the default look's border, in points.
    static constexpr double kStrokeWidth = 2.5;
    static constexpr double kBorderWidth = 1.0;
    static constexpr int kSide = 32;

    // `color` is the swatch's colour as the row is built (its background).
    explicit ColorControl(const bindings::Rgb& color = {}, QWidget* parent = nullptr);

    ColorControlDelegate* delegate() const { return delegate_; }
    // Not owned; it must outlive the swatch, or be cleared first.
    void setDelegate(ColorControlDelegate* delegate) { delegate_ = delegate; }

    const bindings::Rgb& color() const { return color_; }
    // The colour and the background together.
    void setColor(const bindings::Rgb& color);
    bool isDefault() const { return isDefault_; }
    // True gives the default look.
    void setDefault(bool isDefault);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    static QColor toQColor(const bindings::Rgb& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void setupView();
    virtual void applyDefaultLook();
    virtual void touched();

private:
    ColorControlDelegate* delegate_ = nullptr;
    bindings::Rgb color_;
    QColor background_;
    QColor border_ = Qt::transparent;
    bool isDefault_ = false;
    bool selected_ = false;
};

} // namespace editorpanels

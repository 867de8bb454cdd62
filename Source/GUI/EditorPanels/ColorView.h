#pragma once
// The material detail's row of colour swatches: the default swatch (no overlay colour),
// the swatches that show the core's list of recently used overlay colours (swatch k
// shows colour k - 1 while the list has one, else keeps its own), and at the end a colour
// well for any other colour. Only swatches are counted; the well is not one.
//
// A touched swatch or a colour taken in the well deselects everything else, then tells
// the delegate the colour chosen (none for the default swatch). The owner then sets the
// core's colour and calls refreshSwatches, which shows the list again and selects every
// swatch of the chosen colour.
//
// Owned by its parent (the material detail); main thread.

#include <QList>
#include <QPointer>
#include <optional>

#include "GUI/Bindings/Types.h"
#include "GUI/EditorPanels/ColorControlDelegate.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/ColorWell.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {

class ColorControl;
class ColorViewDelegate;

class ColorView : public NibBacked<QWidget>, public ColorControlDelegate {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kColorPickerTitle{"COLOR_PICKER_NATIVE_TITLE"};
    static constexpr int kSpacing = 8;

    explicit ColorView(QWidget* parent = nullptr);

    toolkit::StackView* stackView() const { return stackView_; }
    ColorViewDelegate* delegate() const { return delegate_; }
    // Not owned; it must outlive the row, or be cleared first.
    void setDelegate(ColorViewDelegate* delegate) { delegate_ = delegate; }

    // The swatches in their order (the well left out).
    QList<ColorControl*> swatches() const;
    // The well that took the last place.
    toolkit::ColorWell* colorWell() const { return colorWell_; }

    // The list's colours on swatches 1…; with a colour, each of those swatches selected
    // exactly when it shows that colour.
    virtual void refreshSwatches(std::optional<bindings::Rgb> color);
    // Every swatch but `keeper` deselected, every well but `keeper` emptied.
    virtual void deselectSwatches(QWidget* keeper);

    void colorControlTouched(ColorControl* swatch) override;

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void colorWellChanged(QObject* sender);

private:
    QPointer<toolkit::StackView> stackView_;
    QPointer<toolkit::ColorWell> colorWell_;
    ColorViewDelegate* delegate_ = nullptr;
};

} // namespace editorpanels

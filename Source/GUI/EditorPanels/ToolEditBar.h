#pragma once
// Three switches of the core's editing settings: magnetism (snapping), the walls'
// dimension lines (quotations) and multi-selection. The bar starts them from the core's
// settings; a tap inverts the switch and tells the delegate, which applies the new state
// to the core. The bar is opaque while a switch is on and dimmed while none is (after its
// setup and after each of its own taps).
//
// Owned by its parent (the editor screen's view); main thread.

#include <QList>
#include <QPointer>

#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/ToolDelegate.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class ToolEditBar : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 44;

    explicit ToolEditBar(QWidget* parent = nullptr);

    BarButton* magnetismButton() const { return magnetismButton_; }
    BarButton* multiSelectionButton() const { return multiSelectionButton_; }
    QWidget* spaceView() const { return spaceView_; }
    BarButton* quotationButton() const { return quotationButton_; }
    // Hidden at setup; the bar never shows it.
    toolkit::Button* metreButton() const { return metreButton_; }
    // Magnetism, multi-selection, quotation.
    const QList<BarButton*>& buttons() const { return buttons_; }

    ToolDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ToolDelegate* delegate) { delegate_ = delegate; }

    // Opaque while at least one switch is on, dimmed while none is.
    virtual void updateBarAlpha();

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void setupImages();
    virtual void setupActions();
    virtual void magnetismButtonTouched();
    virtual void quotationButtonTouched();
    virtual void multiSelectionButtonTouched();

private:
    QPointer<BarButton> magnetismButton_;
    QPointer<BarButton> multiSelectionButton_;
    QPointer<QWidget> spaceView_;
    QPointer<BarButton> quotationButton_;
    QPointer<toolkit::Button> metreButton_;
    ToolDelegatePointer delegate_;
    QList<BarButton*> buttons_;
};

} // namespace editorpanels

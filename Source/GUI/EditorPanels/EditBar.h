#pragma once
// The editor's undo and redo: two icon buttons in a grey box. A tap sends undo (or redo)
// to the core, then tells the delegate. The bar sets the buttons from the core's history
// once, as it is built; afterwards the editor keeps them and the bar's alpha current from
// the core's events.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QList>
#include <QPointer>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/ToolDelegate.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class EditBar : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 44;

    explicit EditBar(QWidget* parent = nullptr);

    toolkit::Button* undoButton() const { return undoButton_; }
    toolkit::Button* redoButton() const { return redoButton_; }
    const QList<toolkit::Button*>& buttons() const { return buttons_; }

    ToolDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ToolDelegate* delegate) { delegate_ = delegate; }

    // Each button enabled while the core can undo (redo).
    virtual void updateButtons();

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void undoButtonTouched();
    virtual void redoButtonTouched();

private:
    QPointer<toolkit::Button> undoButton_;
    QPointer<toolkit::Button> redoButton_;
    ToolDelegatePointer delegate_;
    QList<toolkit::Button*> buttons_;
};

} // namespace editorpanels

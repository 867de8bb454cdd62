#pragma once
// The switch between the 2D plan and the 3D view, and the moves to the storey above and
// below, in a white box. The bar calls the core itself (the switch, the storey moves and
// one update after each); the delegate hears only of the move up, with the core's answer.
// The editor keeps the plan button and the storey buttons current from the core's events.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QList>
#include <QPointer>

#include "GUI/Bindings/Types.h"
#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/ToolButton.h"
#include "GUI/EditorPanels/ToolDelegate.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class ViewBar : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 44;
    // The milliseconds the core is told have passed, as with every frame of the editor.
    static constexpr float kUpdateElapsed = 100.0f;
    // The plan button while the view is switching.
    static constexpr double kSwitchingAlpha = 0.5;

    explicit ViewBar(QWidget* parent = nullptr);

    ToolButton* planButton() const { return planButton_; }
    QWidget* spaceView() const { return spaceView_; }
    BarButton* upButton() const { return upButton_; }
    BarButton* downButton() const { return downButton_; }
    // Plan, up, down.
    const QList<toolkit::Button*>& buttons() const { return buttons_; }

    ToolDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ToolDelegate* delegate) { delegate_ = delegate; }

    // Up enabled while a storey lies above the current one, down while one lies below.
    virtual void updateStoreyButtons();
    // The plan button for the core's edition mode: the icon of the view it offers, and
    // while the view is switching, disabled and dimmed. Other modes leave it as it is.
    void updatePlanButton(bindings::EditionModeState state);

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void planButtonTouched();
    virtual void upButtonTouched();
    virtual void downButtonTouched();

private:
    QPointer<ToolButton> planButton_;
    QPointer<QWidget> spaceView_;
    QPointer<BarButton> upButton_;
    QPointer<BarButton> downButton_;
    ToolDelegatePointer delegate_;
    QList<toolkit::Button*> buttons_;
};

} // namespace editorpanels

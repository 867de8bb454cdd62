#pragma once
// The selection's context bar: a column of buttons at the right edge of the editor, shown
// while something is selected, each an action on the selection. Simple actions go to the
// core's contextual-menu interface at once; those that need an editing control (the
// slider, the rename field) or a follow-up by the editor go to the delegate, after the
// menu's own core calls.
//
// Until the editor applies the core's availability flags only the delete button shows.
// The menu never selects a button itself (but for deselecting the wall-dimension button
// on renaming): the selected and hidden states follow the core's events as the editor
// applies them. The editor switches menuState between small (icons) and full (icons and
// titles) and sizes the menu; updateLayout() rounds the small menu's corners for the
// screen it is on and sets the icons' inset.
//
// Owned by its parent (the editor's view); main thread.

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <optional>

#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenuDelegate.h"
#include "GUI/EditorPanels/EditorEnumerations.h"
#include "GUI/EditorPanels/HandleView.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewController.h"

namespace editorpanels {

class ContextualMenu : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 15;
    // The icons' inset: small menu in a regular-regular screen, small otherwise, full.
    static constexpr double kRegularImageInset = 18;
    static constexpr double kCompactImageInset = 9;
    static constexpr double kFullImageInset = 15;
    // The size the content is built at (the widest the editor makes the menu): the lines
    // under the buttons are drawn from it.
    static constexpr QSize kDesignSize{200, 720};
    // The light grey of the separator and the lines.
    static QColor lineColor() { return QColor(170, 170, 170); }

    explicit ContextualMenu(QWidget* parent = nullptr);

    HandleView* handleView() const { return handleView_; }
    QScrollArea* scrollView() const { return scrollView_; }
    toolkit::StackView* stackView() const { return stackView_; }
    toolkit::StyledView* separatorView() const { return separatorView_; }

    ContextualButton* altitudeButton() const { return altitudeButton_; }
    ContextualButton* dimensionsButton() const { return dimensionsButton_; }
    ContextualButton* mirrorButton() const { return mirrorButton_; }
    ContextualButton* copyButton() const { return copyButton_; }
    ContextualButton* wallDimensionButton() const { return wallDimensionButton_; }
    ContextualButton* thicknessButton() const { return thicknessButton_; }
    ContextualButton* heightButton() const { return heightButton_; }
    ContextualButton* angleButton() const { return angleButton_; }
    ContextualButton* showButton() const { return showButton_; }
    ContextualButton* ceilingButton() const { return ceilingButton_; }
    ContextualButton* opacityButton() const { return opacityButton_; }
    ContextualButton* renameButton() const { return renameButton_; }
    // In the column, but neither configured nor among `buttons`.
    ContextualButton* multiSelectionButton() const { return multiSelectionButton_; }
    ContextualButton* resetDimensionsButton() const { return resetDimensionsButton_; }
    ContextualButton* resetColorButton() const { return resetColorButton_; }
    ContextualButton* deleteButton() const { return deleteButton_; }

    // The fifteen registered buttons, top to bottom.
    const QList<ContextualButton*>& buttons() const { return buttons_; }

    ContextualMenuDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ContextualMenuDelegate* delegate) { delegate_ = delegate; }
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* host) { superViewController_ = host; }

    const std::optional<MenuState>& menuState() const { return menuState_; }
    void setMenuState(std::optional<MenuState> state) { menuState_ = state; }
    bool isShowingAccessoryView() const { return isShowingAccessoryView_; }
    void setShowingAccessoryView(bool showing) { isShowingAccessoryView_ = showing; }

    // The small menu's corners and the icons' inset, for the device, the host's insets and
    // the menu's size class.
    void updateLayout();

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    void configureButtons();

    virtual void altitudeButtonTouched();
    virtual void dimensionsButtonTouched();
    virtual void mirrorButtonTouched();
    virtual void copyButtonTouched();
    virtual void wallDimensionButtonTouched();
    virtual void thicknessButtonTouched();
    virtual void heightButtonTouched();
    virtual void angleButtonTouched();
    virtual void showButtonTouched();
    virtual void ceilingButtonTouched();
    virtual void opacityButtonTouched();
    virtual void renameButtonTouched();
    virtual void resetDimensionsButtonTouched();
    virtual void resetColorButtonTouched();
    virtual void deleteButtonTouched();

private:
    toolkit::StyledView* content() const { return static_cast<toolkit::StyledView*>(view()); }

    QPointer<HandleView> handleView_;
    QPointer<QScrollArea> scrollView_;
    QPointer<toolkit::StackView> stackView_;
    QPointer<ContextualButton> altitudeButton_;
    QPointer<ContextualButton> dimensionsButton_;
    QPointer<ContextualButton> mirrorButton_;
    QPointer<ContextualButton> copyButton_;
    QPointer<ContextualButton> wallDimensionButton_;
    QPointer<ContextualButton> thicknessButton_;
    QPointer<ContextualButton> heightButton_;
    QPointer<ContextualButton> angleButton_;
    QPointer<ContextualButton> showButton_;
    QPointer<ContextualButton> ceilingButton_;
    QPointer<ContextualButton> opacityButton_;
    QPointer<ContextualButton> renameButton_;
    QPointer<ContextualButton> multiSelectionButton_;
    QPointer<toolkit::StyledView> separatorView_;
    QPointer<ContextualButton> resetDimensionsButton_;
    QPointer<ContextualButton> resetColorButton_;
    QPointer<ContextualButton> deleteButton_;
    ContextualMenuDelegatePointer delegate_;
    QPointer<toolkit::ViewController> superViewController_;
    QList<ContextualButton*> buttons_;
    std::optional<MenuState> menuState_;
    bool isShowingAccessoryView_ = false;
};

} // namespace editorpanels

#pragma once
// The field in which the user renames the selected room. The editor begins a rename
// (beginRenameTextFieldModification: the field shows, takes the focus and holds the
// room's name; the core opens its name modification as the editing begins) and ends it,
// or the user does with Return (endRenameTextFieldModification: a non-empty name goes to
// the core, an empty one is refused with a trace line; the modification closes, the field
// hides and the core draws a frame).
//
// Owned by its parent (the editor's view); main thread.

#include <QPointer>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TextField.h"

namespace editorpanels {

class RenameView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;
    static constexpr int kFieldMargin = 8;
    static constexpr int kFontSize = 15;
    static constexpr float kFrameTime = 100.0f;

    explicit RenameView(QWidget* parent = nullptr);

    toolkit::TextField* textField() const { return textField_; }

    virtual void beginRenameTextFieldModification();
    virtual void endRenameTextFieldModification();

    QSize sizeHint() const override { return QSize(200, 44); }

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void textFieldDidBeginEditing();

private:
    QPointer<toolkit::TextField> textField_;
};

} // namespace editorpanels

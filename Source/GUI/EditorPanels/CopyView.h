#pragma once
// The floating panel that holds the picture of what the user copied with the contextual
// menu. The editor fills `imageView` and shows the panel after a copy; a drag from the
// picture into the 3D view drops a copy (the editor adds that drag to `imageView`, which
// therefore takes input). The round close button abandons the copy: the core forgets
// it, and the panel hides with its picture cleared, whether or not the core had a copy
// ready.
//
// A press that begins on the panel outside its controls goes no further.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QPointer>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class CopyView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;
    static constexpr int kCloseSide = 24;
    static constexpr int kCloseInset = 4;
    static constexpr double kCloseBorderWidth = 1;
    static constexpr const char* kCloseSymbol = "xmark";

    explicit CopyView(QWidget* parent = nullptr);

    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::Button* closeButton() const { return closeButton_; }

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void closeButtonTouched();

private:
    void layoutContent();

    QPointer<toolkit::ImageView> imageView_;
    QPointer<toolkit::Button> closeButton_;
};

} // namespace editorpanels

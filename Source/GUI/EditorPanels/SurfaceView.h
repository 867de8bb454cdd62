#pragma once
// The indoor-area panel of the editor: an icon and the project's indoor area as text, in
// the unit system of the settings. A click on it tells the editor (ToolDelegate's
// didTapSurfaceView, with the tap recognizer), which opens the quantities. The editor
// rewrites the text when the area or the unit changes, switches `tap` on and off with its
// other controls, and calls updateCornerRadius after each layout of its root view: the
// panel hangs from the top of the screen with its bottom corners rounded, or floats with
// all four rounded.
//
// A press that begins on the panel goes no further than the panel (the editor behind it
// forwards what it gets to the core); the tap still sees the whole click.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QPointer>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/ToolDelegate.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TapRecognizer.h"

namespace editorpanels {

class SurfaceView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr const char* kIcon = "surfaceview_black_area_icon";
    static constexpr double kCornerRadius = 5;
    static constexpr int kIconSide = 24;
    static constexpr int kInset = 8;
    static constexpr int kTextPoints = 14;
    static constexpr int kBottomCorners = toolkit::StyledView::BottomLeft | toolkit::StyledView::BottomRight;

    explicit SurfaceView(QWidget* parent = nullptr);

    toolkit::ImageView* surfaceImageView() const { return surfaceImageView_; }
    toolkit::AttributedLabel* surfaceLabel() const { return surfaceLabel_; }
    toolkit::TapRecognizer* tap() const { return tap_; }

    ToolDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ToolDelegate* delegate) { delegate_ = delegate; }

    // Rounds all four corners of the content, or only the bottom two, for the device, the
    // panel's own size class and, on a phone upright, whether `parent` (the editor's root
    // view) has a safe-area inset.
    void updateCornerRadius(const QWidget* parent);
    // The corners (an OR of StyledView::Corner) the last updateCornerRadius rounded; none
    // before the first.
    int roundedCorners() const { return roundedCorners_; }
    // Rounds `corners` of the content with kCornerRadius and squares the others; the clip
    // and the shadow take the same shape. What updateCornerRadius applies.
    void roundCorners(int corners);

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void openMetre(toolkit::TapRecognizer* sender);

private:
    QPointer<toolkit::ImageView> surfaceImageView_;
    QPointer<toolkit::AttributedLabel> surfaceLabel_;
    ToolDelegatePointer delegate_;
    QPointer<toolkit::TapRecognizer> tap_;
    int roundedCorners_ = 0;
};

} // namespace editorpanels

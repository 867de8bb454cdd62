#pragma once
// The contextual menu's grip: a narrow strip at the menu's left edge in the third theme
// colour, rounded, with a small rounded bar (panView) in its middle.
//
// Owned by its parent (the menu's content); main thread.

#include <QPointer>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class HandleView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr int kWidth = 14;
    static constexpr double kCornerRadius = 5;
    static constexpr double kPanCornerRadius = 3;
    static constexpr QSize kPanSize{6, 36};

    explicit HandleView(QWidget* parent = nullptr);

    toolkit::StyledView* panView() const { return panView_; }

    QSize sizeHint() const override { return QSize(kWidth, kPanSize.height() + 8); }

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    void layoutSubviews() override;

private:
    QPointer<toolkit::StyledView> panView_;
};

} // namespace editorpanels

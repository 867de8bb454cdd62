#pragma once
// The editor's short message panel: a white text on dark grey with rounded corners, its
// font shrinking to fit the width. The editor writes the text and shows, hides and fades
// the panel; a press on it goes no further than the panel.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QPointer>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class InfoView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;
    static constexpr int kTextPoints = 15;
    static constexpr int kInset = 8;

    explicit InfoView(QWidget* parent = nullptr);

    toolkit::AttributedLabel* label() const { return label_; }

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

private:
    QPointer<toolkit::AttributedLabel> label_;
};

} // namespace editorpanels

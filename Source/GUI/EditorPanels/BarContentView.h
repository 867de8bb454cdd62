#pragma once
// The content of an editor bar: a view whose children are clipped to its rounded shape at
// every size it takes, so that a button painted into a corner keeps to the corner.
//
// Owned by its bar; main thread.

#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class BarContentView : public toolkit::StyledView {
    Q_OBJECT
public:
    explicit BarContentView(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace editorpanels

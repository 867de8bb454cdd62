#pragma once
// The section footer of the catalogue browser's grid: an empty white band under the
// cells (the editor sizes it, the grid's width by 56 points). Owned by its collection
// view; main thread.

#include "GUI/Toolkit/CollectionReusableView.h"

namespace editorpanels {

class BrowserFooter : public toolkit::CollectionReusableView {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "BrowserFooter";
    static constexpr int kHeight = 56;

    explicit BrowserFooter(QWidget* parent = nullptr);
};

} // namespace editorpanels

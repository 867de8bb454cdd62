#pragma once
// A cell of a collection view: a reusable view (see CollectionReusableView) that knows
// whether it is selected and whether it is highlighted (pressed). A subclass builds its
// widget tree in its constructor, keeps its outlets as members, and shows the two states
// by overriding setSelected() and setHighlighted() (calling the base). Owned by its
// collection view; main thread.

#include "GUI/Toolkit/CollectionReusableView.h"

namespace toolkit {

class CollectionViewCell : public CollectionReusableView {
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

protected:
    // Also clears the highlight; the collection view sets the selection after reuse.
    void prepareForReuse() override;

private:
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace toolkit

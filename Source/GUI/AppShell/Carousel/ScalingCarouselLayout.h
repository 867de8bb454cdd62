#pragma once
// The flow layout of a scaling carousel: every item is as large as the collection view
// less the inset on each side along the scroll axis, with no spacing, headers or footers,
// so one item sits centred and its neighbours show at the edges. The scroll direction is
// the carousel's (horizontal under any other collection view). Preparing the layout also
// switches the collection view's own scrolling off: the carousel moves only when its owner
// scrolls it.
//
// Owned by its collection view, which it knows without owning; main thread.

#include <QPointer>

#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/FlowLayout.h"

namespace shell {

class ScalingCarouselLayout : public toolkit::FlowLayout {
public:
    explicit ScalingCarouselLayout(double inset = 0) : inset_(inset) {}

    // Gives `view` a new layout of this kind and answers it.
    static ScalingCarouselLayout& install(toolkit::CollectionView& view, double inset);

    // Points between the collection view's edge and the centred item, on each side.
    double inset() const { return inset_; }
    void setInset(double inset);

    toolkit::CollectionView* collectionView() const { return view_; }
    void setCollectionView(toolkit::CollectionView* view);

protected:
    void prepare() override;

private:
    double inset_ = 0;
    QPointer<toolkit::CollectionView> view_;
};

} // namespace shell

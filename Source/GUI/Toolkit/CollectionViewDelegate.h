#pragma once
// What a collection view tells and asks about its items: selection, cells coming on and
// going off the screen (a screen loads its next page when the last cell is about to be
// displayed), scrolling, and the hooks of context menus and in-app drag and drop. Every
// operation has an empty default. The collection view does not own it; main thread.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/DragSession.h"
#include "GUI/Toolkit/FlowLayout.h"
#include "GUI/Toolkit/IndexPath.h"

namespace toolkit {

class CollectionReusableView;
class CollectionView;
class CollectionViewCell;

// One dragged thing: the type of its payload and the payload (JSON bytes).
struct CollectionDragItem {
    QString type;
    QByteArray payload;
};

// What a drop at an index path would do.
enum class CollectionDropOperation { Cancel, Forbidden, Copy, Move };

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    // Asked before a click selects an item; false leaves it as it is.
    virtual bool shouldSelectItem(CollectionView& view, const IndexPath& path) { return true; }
    // Told after a click (never after selectItem() by code).
    virtual void didSelectItem(CollectionView& view, const IndexPath& path) {}
    virtual void didDeselectItem(CollectionView& view, const IndexPath& path) {}

    // Once each time an item comes on the screen, before it shows, and once when it goes.
    virtual void willDisplayCell(CollectionView& view, CollectionViewCell& cell, const IndexPath& path) {}
    virtual void didEndDisplayingCell(CollectionView& view, CollectionViewCell& cell, const IndexPath& path) {
    }
    virtual void willDisplaySupplementaryView(CollectionView& view, CollectionReusableView& supplementary,
                                              FlowLayout::ElementKind kind, const IndexPath& path) {}

    // After every change of the content offset.
    virtual void didScroll(CollectionView& view) {}
    // When a drag or flick by the user has come to rest.
    virtual void didEndDecelerating(CollectionView& view) {}

    // A right click (the long press) on an item: the menu it opens there (`at` in the
    // viewport), or none when the item has no menu.
    virtual std::optional<ContextMenuInteraction::Configuration>
    contextMenu(CollectionView& view, const IndexPath& path, QPointF at) {
        return std::nullopt;
    }

    // In-app drag and drop, asked by the view's drag session. The items a drag from
    // `path` carries (none: the item cannot be dragged).
    virtual QList<CollectionDragItem> dragItems(CollectionView& view, const IndexPath& path) { return {}; }
    // The picture a drag from `path` lifts: none, the item's cell as it looks; an empty
    // preview, no picture at all.
    virtual std::optional<DragPreview> dragPreview(CollectionView& view, const IndexPath& path) {
        return std::nullopt;
    }
    // What dropping payloads of `type` at `destination` would do.
    virtual CollectionDropOperation dropOperation(CollectionView& view, const QString& type,
                                                  const IndexPath& destination) {
        return CollectionDropOperation::Cancel;
    }
    // The drop, with the operation the last proposal answered.
    virtual void performDrop(CollectionView& view, const QList<CollectionDragItem>& items,
                             const IndexPath& destination, CollectionDropOperation operation) {}
};

} // namespace toolkit

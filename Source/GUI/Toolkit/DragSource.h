#pragma once
// What a view that things are dragged from answers its DragController. Every operation has
// an empty body: an implementer overrides what it needs. Not owned by the controller.

#include <QList>
#include <QPointF>

#include "GUI/Toolkit/DragSession.h"
#include "GUI/Toolkit/DropTarget.h"

namespace toolkit {

class DragSource {
public:
    virtual ~DragSource() = default;

    // The items a drag from `at` (in the view's points) carries; none: no drag begins.
    virtual QList<DragItem> dragItems(QPointF /*at*/) { return {}; }
    // The preview of the first item; an empty one shows nothing.
    virtual DragPreview liftPreview(const DragItem& /*item*/) { return {}; }
    virtual void dragWillBegin(DragSession& /*session*/) {}
    // Once per session: the operation the drop was made with, or Cancel when nothing was
    // dropped.
    virtual void dragDidEnd(DragSession& /*session*/, DropOperation /*operation*/) {}
};

} // namespace toolkit

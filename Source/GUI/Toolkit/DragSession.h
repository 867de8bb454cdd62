#pragma once
// One in-app drag: the items it carries, where the pointer was last (the session's own
// record, not QCursor::pos(), which some window systems do not report), and the preview
// that follows the pointer. Only a DragController makes sessions, from a drag that began
// in one of this application's windows: no other program can make one.
//
// Owned by its DragController for the length of the drag; main thread.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

namespace toolkit {

// What is dragged: a kind ("Object", "Project"), its data as JSON, and what the source
// means by it, for the targets of this application.
struct DragItem {
    QString type;
    QByteArray payload;
    QVariant localObject;
};

// The picture that lifts off the source and follows the pointer: a view (shown as it
// looks when the drag begins, from where it stands) or an image (centred on the pointer),
// cut to `clip` (in the preview's points) when that is not empty.
struct DragPreview {
    QPointer<QWidget> view;
    QImage image;
    QPainterPath clip;
};

class DragSession {
public:
    const QList<DragItem>& items() const { return items_; }
    bool hasItemOfType(const QString& type) const;

    // The pointer's last position, in `in`'s coordinates (the window's when null).
    QPointF location(const QWidget* in = nullptr) const;
    QWidget* window() const { return window_; }

    // The preview shows until a target hides it (a view that draws the dragged thing itself).
    void setPreviewVisible(bool visible);
    bool isPreviewVisible() const { return previewVisible_; }

private:
    friend class DragController;
    DragSession(QWidget* window, QList<DragItem> items, QPointF location)
        : window_(window), items_(std::move(items)), location_(location) {}

    QPointer<QWidget> window_;
    QList<DragItem> items_;
    QPointF location_; // in the window
    QPointer<QWidget> preview_;
    bool previewVisible_ = true;
};

} // namespace toolkit

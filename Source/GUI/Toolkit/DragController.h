#pragma once
// In-app drag and drop from one view. A pan on the view (PanRecognizer: the mouse held
// down, or a finger, moved past its start distance) asks the source for the items under
// the press; with items, a DragSession begins: the source hears dragWillBegin, the lift
// preview follows the pointer, and the drop target under the pointer (the nearest view,
// from the one under the pointer up, that has a target which can handle the session)
// hears entered, then moved (answering a proposal) at once and on every move, then exited
// when the pointer leaves it. At the release, a target whose last proposal copies or
// moves gets performDrop; any other hears exited. The source then hears dragDidEnd once,
// with the drop's operation or Cancel.
//
// The sessions never go through the window system's drag and drop (no QDrag): the pointer
// stays grabbed by the source view, so only a drag that began in this application reaches
// a target, and a drop target's view refuses the window system's drags (from other
// programs) outright.
//
// A view that follows the pointer by itself (a list's own gestures) drives a session with
// begin(), move(), end() and cancel(). A controller that goes during a session tells the
// target the pointer left; its source, which usually goes with it, is not called.
//
// A child of its view; the source and the targets are not owned. Main thread.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <memory>

#include "GUI/Toolkit/DragSession.h"
#include "GUI/Toolkit/DropTarget.h"

class QWidget;

namespace toolkit {

class DragSource;
class PanRecognizer;

class DragController : public QObject {
    Q_OBJECT
public:
    DragController(QWidget* view, DragSource* source);
    ~DragController() override;

    QWidget* view() const { return view_; }
    PanRecognizer* recognizer() const;

    // `at` in the view's points. False when a session runs already or the source gives no
    // items there.
    bool begin(QPointF at);
    void move(QPointF at);
    void end();
    void cancel();

    DragSession* session() const { return session_.get(); }
    bool isDragging() const { return session_ != nullptr; }
    // The target under the pointer now and its last proposal.
    QWidget* targetView() const { return targetView_; }
    DropProposal proposal() const { return proposal_; }

    // Makes `view` a drop target answered by `target` (null: no longer one); the view
    // refuses other programs' drags from then on.
    static void setDropTarget(QWidget* view, DropTarget* target);
    static DropTarget* dropTarget(const QWidget* view);

private:
    class Gate;

    bool start(QList<DragItem> items, QPointF at);
    void track(QPointF inWindow);
    QWidget* targetViewAt(QPointF inWindow) const;
    void leaveTarget();
    void finish(bool mayDrop, bool tellSource);
    void showPreview(const DragPreview& preview, QPointF inWindow);
    void movePreview();

    QPointer<QWidget> view_;
    DragSource* source_;
    QPointer<PanRecognizer> pan_;
    std::unique_ptr<Gate> gate_;
    QList<DragItem> pending_; // the items of a pan about to begin
    std::unique_ptr<DragSession> session_;
    QPointer<QWidget> targetView_;
    DropProposal proposal_;
    QPointF previewOffset_; // from the pointer to the preview's corner
};

} // namespace toolkit

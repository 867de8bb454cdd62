/*
 * Runs a drag inside one window, from the pan on the source's view to the drop on another view.
 * The gate asks the source for items before the pan may begin; start() then makes the session and
 * its preview, track() finds the target under the pointer and keeps its latest proposal, and
 * finish() drops or leaves and tells the source. Positions arrive in the view's coordinates and
 * are mapped to the window's. Callbacks into sources and targets may end the session, so the code
 * checks it again after several of them.
 */
#include "GUI/Toolkit/DragController.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <utility>

#include "GUI/Toolkit/DragSource.h"
#include "GUI/Toolkit/GestureDelegate.h"
#include "GUI/Toolkit/PanRecognizer.h"

namespace toolkit {

namespace {

// Marks a view as a drop target (a child of the view, so it goes with it) and keeps the
// window system's drags, which may come from other programs, away from the view.
class DropTargetLink : public QObject {
public:
    DropTargetLink(QWidget* view, DropTarget* target) : QObject(view), target_(target) {
        view->installEventFilter(this);
    }

    DropTarget* target() const { return target_; }
    void setTarget(DropTarget* target) { target_ = target; }

protected:
    // Returning true stops the four drag events before the view sees them; all other events pass
    // untouched.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    DropTarget* target_;
};

// Searches the direct children, where the link's constructor puts it. dynamic_cast is used because
// the class has no Q_OBJECT, which qobject_cast needs. A null view gives null, which callers rely
// on when there is no current target.
DropTargetLink* linkOf(const QWidget* view) {
    if (!view) return nullptr;
    for (QObject* child : view->children())
        if (auto* link = dynamic_cast<DropTargetLink*>(child)) return link;
    return nullptr;
}

// The lift preview: a picture that follows the pointer, which clicks and look-ups of the
// view under the pointer pass through.
class PreviewView : public QWidget {
public:
    PreviewView(QWidget* window, QPixmap picture, QPainterPath clip)
        : QWidget(window), picture_(std::move(picture)), clip_(std::move(clip)) {
        setObjectName(QStringLiteral("dragPreview"));
        // Without this the preview, lying under the pointer, would be what targetViewAt() finds in
        // place of the view beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // From pixels to points: a picture of 300 × 200 pixels at ratio 2 makes a view of 150 ×
        // 100.
        resize((QSizeF(picture_.size()) / picture_.devicePixelRatio()).toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The path is in the preview's own coordinates; an empty one means the whole picture, not
        // nothing.
        if (!clip_.isEmpty()) painter.setClipPath(clip_);
        painter.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
    QPainterPath clip_;
};

} // namespace

// Lets the pan begin only where the source has items, so that elsewhere the view keeps
// its own clicks and drags.
class DragController::Gate : public GestureDelegate {
public:
    explicit Gate(DragController& controller) : controller_(controller) {}

    // Refuses while a session runs or when the source is gone. The items found are kept in
    // pending_ for the Began state, so the source is asked once per attempt.
    bool shouldBegin(GestureRecognizer& recognizer) override {
        auto& pan = static_cast<PanRecognizer&>(recognizer);
        // Drops what an earlier attempt left behind if its pan never began.
        controller_.pending_.clear();
        if (controller_.session_ || !controller_.source_) return false;
        // By now the pointer has moved; taking the translation off gives the point where it was
        // pressed. At (50, 40) after moving (8, 0), the source is asked about (42, 40).
        controller_.pending_ = controller_.source_->dragItems(pan.location() - pan.translation());
        return !controller_.pending_.isEmpty();
    }

private:
    DragController& controller_;
};

DragController::DragController(QWidget* view, DragSource* source)
    : QObject(view), view_(view), source_(source), pan_(new PanRecognizer(view)),
      gate_(std::make_unique<Gate>(*this)) {
    pan_->setObjectName(QStringLiteral("dragPan"));
    pan_->setMaximumNumberOfTouches(1);
    pan_->setDelegate(gate_.get());
    pan_->addTarget(this, [this](GestureRecognizer& gesture) {
        const QPointF at = gesture.location();
        switch (gesture.state()) {
        case GestureRecognizer::State::Began:
            // The exchange empties pending_ while handing its items over, so they cannot start a
            // second drag.
            start(std::exchange(pending_, {}), at);
            break;
        case GestureRecognizer::State::Changed:
            move(at);
            break;
        case GestureRecognizer::State::Ended:
            // The release point may differ from the last move, so target and proposal are brought
            // up to date before the drop.
            move(at);
            end();
            break;
        case GestureRecognizer::State::Cancelled:
            cancel();
            break;
        default:
            break;
        }
    });
}

DragController::~DragController() {
    // A drag still running is called off: the target under it hears dragExited, but the source is
    // not told.
    finish(false, false);
    delete pan_.data(); // with its view's other children, or now
}

PanRecognizer* DragController::recognizer() const {
    return pan_;
}

// Starts a drag without the pan. The items are asked for at the given point itself, as there is no
// translation to take off.
bool DragController::begin(QPointF at) {
    if (session_ || !source_ || !view_) return false;
    return start(source_->dragItems(at), at);
}

// True means that the drag started, not that it still runs: the source may end it in
// dragWillBegin().
bool DragController::start(QList<DragItem> items, QPointF at) {
    if (session_ || items.isEmpty() || !view_) return false;
    QWidget* window = view_->window();
    const QPointF inWindow = view_->mapTo(window, at);
    session_.reset(new DragSession(window, std::move(items), inWindow));
    // The first item's preview stands for all of the items.
    const DragPreview preview = source_ ? source_->liftPreview(session_->items().front()) : DragPreview{};
    showPreview(preview, inWindow);
    if (source_) source_->dragWillBegin(*session_);
    // Finds the target at the starting point at once, so a drop without any move still has a
    // proposal.
    if (session_) track(inWindow);
    return true;
}

void DragController::move(QPointF at) {
    if (!session_ || !view_) return;
    const QPointF inWindow = view_->mapTo(session_->window(), at);
    track(inWindow);
}

void DragController::end() {
    finish(true, true);
}

void DragController::cancel() {
    finish(false, true);
}

// Keeps at most one link on a view: an existing one gets the new target, and null deletes it
// together with its event filter. The target itself is not owned.
void DragController::setDropTarget(QWidget* view, DropTarget* target) {
    if (!view) return;
    DropTargetLink* link = linkOf(view);
    if (!target) {
        delete link;
        return;
    }
    if (link)
        link->setTarget(target);
    else
        new DropTargetLink(view, target);
}

DropTarget* DragController::dropTarget(const QWidget* view) {
    DropTargetLink* link = linkOf(view);
    return link ? link->target() : nullptr;
}

// Climbs from the innermost view under the point and returns the first whose target can handle the
// session, so a target that refuses leaves the chance to the views around it.
QWidget* DragController::targetViewAt(QPointF inWindow) const {
    QWidget* window = session_ ? session_->window() : nullptr;
    if (!window) return nullptr;
    QWidget* under = window->childAt(inWindow.toPoint());
    // childAt() gives null over the window's bare area as well as outside it; the former still
    // lets the window itself be a target.
    if (!under && window->rect().contains(inWindow.toPoint())) under = window;
    for (QWidget* view = under; view; view = view->parentWidget()) {
        DropTarget* target = dropTarget(view);
        if (target && target->canHandle(*session_)) return view;
        // A window can have a parent widget of its own, as dialogs do; the search must not go on
        // into that one.
        if (view == window) break;
    }
    return nullptr;
}

void DragController::track(QPointF inWindow) {
    if (!session_) return;
    session_->location_ = inWindow;
    movePreview();
    QWidget* under = targetViewAt(inWindow);
    if (under != targetView_) {
        // The old target hears dragExited before the new one hears dragEntered. Either call may
        // end the drag, hence the checks of the session after both.
        leaveTarget();
        if (!session_ || !under) return;
        // Set before dragEntered(), so that if the target ends the drag in that call, finish()
        // knows whom to tell.
        targetView_ = under;
        if (DropTarget* target = dropTarget(under)) target->dragEntered(*session_);
        if (!session_) return;
    }
    // The target may have gone (or stopped being one) since.
    DropTarget* target = dropTarget(targetView_);
    if (!target) {
        targetView_ = nullptr;
        proposal_ = {};
        return;
    }
    // Asked again at each move, also within the same view; the last answer is what finish() acts
    // on.
    proposal_ = target->dragMoved(*session_);
}

void DragController::leaveTarget() {
    DropTarget* target = dropTarget(targetView_);
    // Cleared before the callback: if dragExited() ends the drag, finish() finds no target and
    // does not send a second exit.
    targetView_ = nullptr;
    proposal_ = {};
    if (target && session_) target->dragExited(*session_);
}

void DragController::finish(bool mayDrop, bool tellSource) {
    if (!session_) return;
    // The session ends now: whatever the callbacks below do, no second end follows.
    const std::unique_ptr<DragSession> session = std::move(session_);
    // Goes before the callbacks, so the picture is no longer there while the target performs the
    // drop.
    if (session->preview_) delete session->preview_.data();
    DropTarget* target = dropTarget(targetView_);
    const DropProposal proposal = proposal_;
    targetView_ = nullptr;
    proposal_ = {};
    DropOperation operation = DropOperation::Cancel;
    // A drop needs a live target, a normal end and a proposal that drops. Otherwise a target still
    // there hears dragExited and the source is told Cancel.
    if (target && mayDrop && proposal.drops()) {
        operation = proposal.operation;
        target->performDrop(*session, proposal);
    } else if (target) {
        target->dragExited(*session);
    }
    // Comes last, so the source learns the operation after the target has done its part.
    if (tellSource && source_) source_->dragDidEnd(*session, operation);
}

// A view is pictured where it stands, so it seems to lift off its place; an image is centred on
// the pointer. At ratio 2 an image of 200 × 100 pixels measures 100 × 50 points, and its corner
// lies (50, 25) before the pointer.
void DragController::showPreview(const DragPreview& preview, QPointF inWindow) {
    QWidget* window = session_->window();
    QPixmap picture;
    QPointF corner;
    if (preview.view) {
        picture = preview.view->grab();
        corner = preview.view->mapTo(window, QPointF(0, 0));
    } else if (!preview.image.isNull()) {
        picture = QPixmap::fromImage(preview.image);
        picture.setDevicePixelRatio(preview.image.devicePixelRatio());
        corner = inWindow -
                 QPointF(picture.size().width(), picture.size().height()) / (2 * picture.devicePixelRatio());
    }
    // Without a picture the drag goes on, just with no preview.
    if (picture.isNull()) return;
    // Fixed for the whole drag, so the pointer keeps its hold on the same spot: a corner at (100,
    // 100) under a pointer at (130, 110) gives (-30, -10), and a pointer at (200, 150) then puts
    // it at (170, 140).
    previewOffset_ = corner - inWindow;
    auto* view = new PreviewView(window, std::move(picture), preview.clip);
    session_->preview_ = view;
    movePreview();
    view->raise();
    view->show();
}

void DragController::movePreview() {
    QWidget* preview = session_ ? session_->preview_.data() : nullptr;
    if (!preview) return;
    preview->move((session_->location_ + previewOffset_).toPoint());
    // Raised again at each move, so a view that came to the front during the drag does not cover
    // it.
    preview->raise();
}

} // namespace toolkit

// The storey's creation and destruction of wires, comments and the background plan
// image, and the numbering of the comments.

#include <algorithm>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Commands/CreateCommentCommand.h"
#include "Architecture/Commands/CreatePlanCommand.h"
#include "Architecture/Commands/CreateWireCommand.h"
#include "Architecture/Commands/DestroyCommentCommand.h"
#include "Architecture/Commands/DestroyPlanCommand.h"
#include "Architecture/Commands/DestroyWireCommand.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyListener.h"
#include "Platform/Logger.h"

namespace arch {

// ---- Wires ----

Wire* Storey::createWire(WireSnapshot snapshot) {
    // The id is settled before the command is built, because the lookup at the end finds the new
    // wire by this same id.
    if (!snapshot.element.id.isValid()) snapshot.element.id = architecture_->newId();
    // Whatever storey the caller's snapshot named is overwritten: the wire belongs to the storey
    // it is created on.
    snapshot.element.storey = this;
    architecture_->pushCommand(std::make_unique<CreateWireCommand>(snapshot, this));
    return findWire(snapshot.element.id);
}

Wire* Storey::createWireWithoutCommand(const WireSnapshot& snapshot) {
    // A valid id in the snapshot is kept, so a wire rebuilt from its snapshot has the identity it
    // had before; only an invalid one is replaced.
    const Id id = snapshot.element.id.isValid() ? snapshot.element.id : architecture_->newId();
    rememberIdIfNew(id);
    auto* wire = new Wire(this, id);
    wire->setStartPointWithoutCommand(snapshot.startPoint);
    wire->setEndPointWithoutCommand(snapshot.endPoint);
    return wire;
}

void Storey::destroyWire(Wire* wire) {
    architecture_->pushCommand(std::make_unique<DestroyWireCommand>(wire, this));
}

void Storey::destroyWireWithoutCommand(Wire* wire) {
    // Listeners hear of it first, while the wire is still in the storey's collection and its
    // pointer can be read. The deletion comes last, and the caller's pointer dangles afterwards.
    notifyListeners([wire](StoreyListener* listener) { listener->wireDestroyed(wire); });
    wires_.erase(wire);
    unregisterElement(wire);
    delete wire;
}

// ---- Comments ----

Comment* Storey::createComment(CommentSnapshot snapshot) {
    if (!snapshot.element.id.isValid()) snapshot.element.id = architecture_->newId();
    snapshot.element.storey = this;
    architecture_->pushCommand(std::make_unique<CreateCommentCommand>(snapshot, this));
    // Runs after the push so that the new comment takes part. The number in its snapshot decides
    // its place: with comments 1 and 2 present, a new one numbered 0 becomes 1 and the others
    // become 2 and 3.
    renumberComments();
    return findComment(snapshot.element.id);
}

Comment* Storey::createCommentWithoutCommand(const CommentSnapshot& snapshot) {
    const Id id = snapshot.element.id.isValid() ? snapshot.element.id : architecture_->newId();
    rememberIdIfNew(id);
    auto* comment = new Comment(this, id);
    comment->setPositionWithoutCommand(snapshot.position);
    comment->setTextWithoutCommand(snapshot.text);
    comment->setColorWithoutCommand(snapshot.color);
    comment->setNumberWithoutCommand(snapshot.number);
    return comment;
}

void Storey::destroyComment(Comment* comment) {
    architecture_->pushCommand(std::make_unique<DestroyCommentCommand>(comment, this));
    // Closes the gap left behind: removing 2 from 1, 2, 3 leaves 1 and 3, which become 1 and 2.
    renumberComments();
}

void Storey::destroyCommentWithoutCommand(Comment* comment) {
    notifyListeners([comment](StoreyListener* listener) { listener->commentDestroyed(comment); });
    comments_.erase(comment);
    unregisterElement(comment);
    delete comment;
}

void Storey::renumberComments() {
    // Equal numbers are ordered by id, so the result never depends on the sort's whims.
    std::vector<Comment*> ordered = comments();
    std::stable_sort(ordered.begin(), ordered.end(), [](Comment* a, Comment* b) {
        if (a->number() != b->number()) return a->number() < b->number();
        return a->id() < b->id();
    });
    // Numbers become 1 to n without gaps or repeats. Ids 9, 7 and 5 holding 1, 3 and 3 are ordered
    // 9, 5, 7 and receive 1, 2 and 3. The order was fixed beforehand, so changing numbers here
    // cannot disturb it.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        Comment* comment = ordered[i];
        // Logs the number held before the reassignment below.
        VMR_LOG_INFO("comment %s %d", comment->text().c_str(), comment->number());
        comment->setNumber(static_cast<std::int32_t>(i + 1));
    }
}

// ---- The plan image ----

Plan* Storey::createPlan(PlanSnapshot snapshot) {
    // A storey has one current plan, so an existing one is removed first, through a destroy
    // command of its own ahead of the create command.
    if (plan_ != nullptr) destroyPlan(plan_);
    if (!snapshot.element.id.isValid()) snapshot.element.id = architecture_->newId();
    snapshot.element.storey = this;
    architecture_->pushCommand(std::make_unique<CreatePlanCommand>(snapshot, this));
    return plan_;
}

Plan* Storey::createPlanWithoutCommand(const PlanSnapshot& snapshot) {
    const Id id = snapshot.element.id.isValid() ? snapshot.element.id : architecture_->newId();
    rememberIdIfNew(id);
    return new Plan(this, id, snapshot);
}

void Storey::destroyPlan(Plan* plan) {
    architecture_->pushCommand(std::make_unique<DestroyPlanCommand>(plan, this));
}

void Storey::destroyPlanWithoutCommand(Plan* plan) {
    notifyListeners([plan](StoreyListener* listener) { listener->planDestroyed(plan); });
    unregisterElement(plan);
    // Cleared only if it refers to this very plan, so destroying another leaves the current one in
    // place; done before the deletion so that the member is not left dangling.
    if (plan_ == plan) plan_ = nullptr;
    delete plan;
}

} // namespace arch

/*
 * Destroys a comment after its child commands have run and makes it again from the snapshot on
 * undo.
 */
#include "Architecture/DestroyCommentCommand.h"

#include "Architecture/CommandTarget.h"
#include "Architecture/Comment.h"
#include "Architecture/Storey.h"

namespace arch {

DestroyCommentCommand::DestroyCommentCommand(Comment* comment, Storey* storey)
    : UndoCommandGroup(kTypeCode), snapshot_(*comment), storey_(storey) {}

void DestroyCommentCommand::redo() {
    UndoCommandGroup::redo();
    // The id comes from the snapshot, as no pointer is kept; a comment that is not found skips
    // only the destruction.
    const Id id = snapshot_.element.id;
    if (Comment* comment = foundOrSkipped(storey_->findComment(id), "DestroyCommentCommand::redo", id))
        storey_->destroyCommentWithoutCommand(comment);
}

void DestroyCommentCommand::undo() {
    UndoCommandGroup::undo();
    storey_->createCommentWithoutCommand(snapshot_);
}

} // namespace arch

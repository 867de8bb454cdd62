/*
 * Destroys a comment on redo and recreates it from a snapshot on undo.
 */
#include "Architecture/Commands/DestroyCommentCommand.h"

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"

namespace arch {

// The snapshot is taken here, while the comment still exists, so the pointer must not be null.
// Only the snapshot is kept, and redo finds the comment by its id.
DestroyCommentCommand::DestroyCommentCommand(Comment* comment, Storey* storey)
    : UndoCommandGroup(eCommandTypeDestroyComment), snapshot_(*comment), storey_(storey) {}

void DestroyCommentCommand::redo() {
    UndoCommandGroup::redo();
    const Id id = snapshot_.element.id;
    if (Comment* comment = foundOrSkipped(storey_->findComment(id), "DestroyCommentCommand::redo", id))
        storey_->destroyCommentWithoutCommand(comment);
}

void DestroyCommentCommand::undo() {
    UndoCommandGroup::undo();
    storey_->createCommentWithoutCommand(snapshot_);
}

} // namespace arch

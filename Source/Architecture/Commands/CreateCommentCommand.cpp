/*
 * Creates a comment from a stored snapshot and destroys it on undo. The snapshot's id ties the two
 * together: redo creates under it and undo searches by it, so no pointer to the comment is kept
 * between steps.
 */
#include "Architecture/Commands/CreateCommentCommand.h"

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"

namespace arch {

CreateCommentCommand::CreateCommentCommand(const CommentSnapshot& snapshot, Storey* storey)
    : UndoCommandGroup(eCommandTypeCreateComment), snapshot_(snapshot), storey_(storey) {}

void CreateCommentCommand::redo() {
    UndoCommandGroup::redo();
    storey_->createCommentWithoutCommand(snapshot_);
}

void CreateCommentCommand::undo() {
    const Id id = snapshot_.element.id;
    if (Comment* comment = foundOrSkipped(storey_->findComment(id), "CreateCommentCommand::undo", id))
        storey_->destroyCommentWithoutCommand(comment);
    UndoCommandGroup::undo();
}

} // namespace arch

#pragma once
// The undo command that destroys a comment, keeping its snapshot (taken at construction)
// to re-create it under the same id. Owned by the group it is pushed into. Main thread
// only.

#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Commands/CommandType.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Comment;
class Storey;

class DestroyCommentCommand : public utilities::UndoCommandGroup {
public:
    DestroyCommentCommand(Comment* comment, Storey* storey);
    void redo() override;
    void undo() override;

private:
    CommentSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch

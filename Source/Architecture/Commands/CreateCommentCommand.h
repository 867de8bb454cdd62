#pragma once
// The undo command that creates a comment from its snapshot: redo makes it under the
// snapshot's id, undo finds it by id and destroys it. Owned by the group it is pushed
// into. Main thread only.

#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Commands/CommandType.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreateCommentCommand : public utilities::UndoCommandGroup {
public:
    CreateCommentCommand(const CommentSnapshot& snapshot, Storey* storey);
    void redo() override;
    void undo() override;

private:
    CommentSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch

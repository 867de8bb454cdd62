#pragma once
// The undo command that destroys a comment, keeping its snapshot (taken at construction)
// to re-create it under the same id. Type code 25; owned by the group it is pushed into. Main thread only.

#include "Architecture/Annotations/CommentSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Comment;
class Storey;

class DestroyCommentCommand : public utilities::UndoCommandGroup {
public:
    static constexpr int32_t kTypeCode = 25;

    DestroyCommentCommand(Comment* comment, Storey* storey);
    void redo() override;
    void undo() override;

private:
    CommentSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch

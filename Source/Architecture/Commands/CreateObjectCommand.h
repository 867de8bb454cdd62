#pragma once
// The undo command that creates an object from its snapshot: redo makes it under the
// snapshot's id, undo finds it by id and destroys it, re-placing what rested on it. Owned
// by the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreateObjectCommand : public utilities::UndoCommand {
public:
    CreateObjectCommand(const ObjectSnapshot& snapshot, Storey* storey);
    void redo() override;
    void undo() override;

private:
    // The id of the object made by the last redo; none while undone.
    Id objectId_;
    ObjectSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch

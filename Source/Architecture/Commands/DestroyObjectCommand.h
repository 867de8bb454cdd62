#pragma once
// The undo command that destroys an object, keeping its snapshot (taken at construction)
// to make it again under the same id: redo finds it by id and destroys it without
// command, re-placing the objects that rest on it. Owned by the group it is pushed into.
// Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Id.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Object;
class Storey;

class DestroyObjectCommand : public utilities::UndoCommand {
public:
    DestroyObjectCommand(Object* object, Storey* storey);
    void redo() override;
    void undo() override;

private:
    Id objectId_;
    ObjectSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch

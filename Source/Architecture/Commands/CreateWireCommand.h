#pragma once
// The undo command that creates a wire from its snapshot: redo makes it under the
// snapshot's id, undo finds it by id and destroys it. Owned by the group it is pushed
// into. Main thread only.

#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Commands/CommandType.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreateWireCommand : public utilities::UndoCommandGroup {
public:
    CreateWireCommand(const WireSnapshot& snapshot, Storey* storey);
    void redo() override;
    void undo() override;

private:
    WireSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch

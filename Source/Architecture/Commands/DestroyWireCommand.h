#pragma once
// The undo command that destroys a wire, keeping its snapshot (taken at construction) to
// re-create it under the same id. Owned by the group it is pushed into. Main thread only.

#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Commands/CommandType.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Wire;
class Storey;

class DestroyWireCommand : public utilities::UndoCommandGroup {
public:
    DestroyWireCommand(Wire* wire, Storey* storey);
    void redo() override;
    void undo() override;

private:
    WireSnapshot snapshot_;
    Storey* storey_;
};

} // namespace arch

#pragma once
// The undo command that creates an empty control point under the snapshot's id; undo
// destroys it again. Type code 0; owned by the group it is pushed into. Main thread
// only.

#include "Architecture/Walls/ControlPointSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Storey;

class CreateControlPointCommand : public utilities::UndoCommandGroup {
public:
    static constexpr int32_t kTypeCode = 0;

    CreateControlPointCommand(const ControlPointSnapshot& snapshot, Storey* storey);

    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    ControlPointSnapshot snapshot_;
};

} // namespace arch

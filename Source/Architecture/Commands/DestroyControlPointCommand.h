#pragma once
// The undo command that destroys a bare control point (its nodes were unregistered by
// earlier commands of the same gesture): undo makes a control point with the same id and
// no nodes. Owned by the group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/ElementSnapshot.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class ControlPoint;
class Storey;

class DestroyControlPointCommand : public utilities::UndoCommand {
public:
    DestroyControlPointCommand(ControlPoint* controlPoint, Storey* storey);
    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    Id id_;
    ElementSnapshot snapshot_;
};

} // namespace arch

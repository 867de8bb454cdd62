#pragma once
// The undo command that registers a node with a control point: redo adds it, undo removes
// it, both found again by id in the storey. Owned by the group it is pushed into. Main
// thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Id.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class ControlPoint;
class Node;
class Storey;

class RegisterNodeCommand : public utilities::UndoCommandGroup {
public:
    RegisterNodeCommand(ControlPoint* controlPoint, Node* node, Storey* storey);

    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    Id controlPointId_;
    Id nodeId_;
};

} // namespace arch

#pragma once
// The undo command that opens a closed node list after one of its nodes: redo opens it,
// undo closes it again with its former first node first; both found by id. Owned by the
// group it is pushed into. Main thread only.

#include "Architecture/Commands/CommandType.h"
#include "Architecture/Id.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Node;
class NodeList;
class Storey;

class OpenAfterNodeListCommand : public utilities::UndoCommandGroup {
public:
    OpenAfterNodeListCommand(NodeList* nodeList, Node* node, Storey* storey);
    void redo() override;
    void undo() override;

private:
    Storey* storey_;
    Id nodeListId_;
    Id nodeId_;
    // The list's first node when the last redo ran.
    Id firstId_;
};

} // namespace arch

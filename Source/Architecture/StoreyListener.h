#pragma once
// What the storey tells the scene as elements join and leave it: walls, rooms,
// objects, the plan, wires and comments as they are created and destroyed, and every
// element as it leaves the registry. Nodes, node lists and control points are followed
// through the storey's list properties instead. Every operation has an empty default.
// Calls are synchronous, on the main thread.

namespace arch {

class Comment;
class Element;
class Node;
class NodeList;
class Object;
class Plan;
class Room;
class Wall;
class Wire;

class StoreyListener {
public:
    virtual ~StoreyListener() = default;

    // The element has left the storey's list and the building's registry; it is
    // deleted after the call.
    virtual void elementRemoved(Element* element) {}
    virtual void wallCreated(Wall* wall) {}
    // The wall is still listed.
    virtual void wallDestroyed(Wall* wall) {}
    virtual void roomCreated(Room* room) {}
    // The room is still listed.
    virtual void roomDestroyed(Room* room) {}
    // The node list was cut in two at `splitNode`; `newNode` starts the new list. The
    // storey itself never sends it.
    virtual void nodeListSplit(NodeList* nodeList, Node* splitNode, Node* newNode) {}
    virtual void objectCreated(Object* object) {}
    virtual void objectDestroyed(Object* object) {}
    virtual void planCreated(Plan* plan) {}
    virtual void planDestroyed(Plan* plan) {}
    virtual void wireCreated(Wire* wire) {}
    virtual void wireDestroyed(Wire* wire) {}
    virtual void commentCreated(Comment* comment) {}
    virtual void commentDestroyed(Comment* comment) {}
};

} // namespace arch

#pragma once
// The type code of every undo command of the model (UndoCommand::typeCode), one name per
// command class. The values are fixed: they are the numbers the commands have always
// reported, and a reader of a code compares the number.
//
// Codes name a kind of change rather than a class, so two of them are shared:
// - 0: creating and destroying a control point. A bare control point is nothing but its
//   id (its position, height and slices follow from the nodes registered with it later,
//   through their own commands), so both directions are the same "a point appears or
//   goes" change; unlike the other create/destroy pairs, the destroy side has no code of
//   its own.
// - 16: registering a node on a control point, unregistering it, and inserting a node
//   into a node list. All three only link an existing node into a container; none
//   creates or destroys an element.
// Nothing in the model finds a command's class from its code, so the overlap is
// harmless; a code tells what kind of edit was made, not which command made it.

#include <cstdint>

namespace arch {

enum CommandType : std::int32_t {
    // Plain groups, the history and the property commands.
    eCommandTypeNone = -1,
    eCommandTypeCreateControlPoint = 0,
    eCommandTypeDestroyControlPoint = 0,
    eCommandTypeCreateRoom = 1,
    eCommandTypeDestroyRoom = 2,
    eCommandTypeCreateNodeList = 3,
    eCommandTypeDestroyNodeList = 4,
    eCommandTypeCreateNode = 5,
    eCommandTypeDestroyNode = 6,
    eCommandTypeCreateObject = 9,
    eCommandTypeDestroyObject = 10,
    eCommandTypeCreatePlan = 11,
    eCommandTypeDestroyPlan = 12,
    eCommandTypeRegisterNode = 16,
    eCommandTypeUnregisterNode = 16,
    eCommandTypeAddNodeAfter = 16,
    eCommandTypeRemoveNode = 17,
    eCommandTypeCloseNodeList = 19,
    eCommandTypeOpenAfterNodeList = 20,
    eCommandTypeCreateWire = 22,
    eCommandTypeDestroyWire = 23,
    eCommandTypeCreateComment = 24,
    eCommandTypeDestroyComment = 25,
};

} // namespace arch

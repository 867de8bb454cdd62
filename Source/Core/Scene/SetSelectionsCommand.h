#pragma once
// One change of the selection as an undoable command, so that a gesture that edits the
// plan and changes the selection is undone and redone as a whole: after an undo the user
// sees the selection from before the change, after a redo the one it left.
//
// The selection model makes one whenever its list is replaced while the building has an
// open command group, and pushes it into that group (which runs it); nothing else makes
// one. Commands are never merged: each change inside a group is its own command, among the
// edit commands in the order they happened, so undoing the group walks the selection back
// through every intermediate state.
//
// It holds the model (not owned: the model outlives the history, which is cleared when a
// project closes) and copies of the old and the new list. Its child list, inherited from
// the group, stays empty. Main thread only.

#include "Core/Tools/SelectionModel.h"
#include "Utilities/UndoCommandGroup.h"

namespace core {

class SetSelectionsCommand : public utilities::UndoCommandGroup {
public:
    SetSelectionsCommand(SelectionModel& model, const SelectionModel::Selections& oldSelections,
                         const SelectionModel::Selections& newSelections);

    // The old list first, then the children, last first.
    void undo() override;
    // The children, first first, then the new list.
    void redo() override;

    const SelectionModel::Selections& oldSelections() const { return mOld; }
    const SelectionModel::Selections& newSelections() const { return mNew; }

private:
    SelectionModel& mModel;
    SelectionModel::Selections mOld;
    SelectionModel::Selections mNew;
};

} // namespace core

#include "Core/Scene/SetSelectionsCommand.h"

namespace core {

SetSelectionsCommand::SetSelectionsCommand(SelectionModel& model,
                                           const SelectionModel::Selections& oldSelections,
                                           const SelectionModel::Selections& newSelections)
    : mModel(model), mOld(oldSelections), mNew(newSelections) {}

// The direct setter: replaying a recorded change must not record another one, and it
// does nothing when the model already holds the list.
void SetSelectionsCommand::undo() {
    mModel.setSelectionsWithoutCommand(mOld);
    UndoCommandGroup::undo();
}

void SetSelectionsCommand::redo() {
    UndoCommandGroup::redo();
    mModel.setSelectionsWithoutCommand(mNew);
}

} // namespace core

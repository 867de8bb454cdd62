#include "Core/Tools/SelectionTool.h"

#include "Core/Entities/SubEntity.h"
#include "Core/Tools/SelectionModel.h"

namespace core {

SelectionTool::SelectionTool() : mSelectionModel(std::make_unique<SelectionModel>()) {}

SelectionTool::~SelectionTool() = default;

Entity* SelectionTool::pressedEntityBinding() {
    SubEntity* pressed = pressedSubEntityProperty.get();
    return pressed != nullptr ? pressed->owner() : nullptr;
}

void SelectionTool::reset() {
    if (!destroying) clearSelection();
    pressedSubEntity.set(nullptr);
}

void SelectionTool::clearSelection() {
    mSelectionModel->clearSelection();
    tapHistory.clear();
}

void SelectionTool::setMultiSelection(bool value) {
    if (multiSelection != value) multiSelection = value;
    clearSelection();
}

} // namespace core

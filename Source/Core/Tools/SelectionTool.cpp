#include "Core/Tools/SelectionTool.h"

#include "Core/Entities/SubEntity.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Engine3D/GUI/GUILayer.h"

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

namespace {
// The engine's key code of the Control key.
constexpr std::int32_t kControlKey = 0x01000021;
} // namespace

bool SelectionTool::isMultiSelection() const {
    if (multiSelection) return true;
    GUIManager* gui = GUIManager::instance();
    return gui != nullptr && gui->layer() != nullptr && gui->layer()->isKeyPressed(kControlKey);
}

} // namespace core

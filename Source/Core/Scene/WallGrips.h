#pragma once
// The two tabs on the faces of the selected wall, which show where it can be dragged
// sideways: a binding hangs them on the grip nodes of the first wall entity in the
// selection and shows them, or hides them when the selection holds no wall. Dragging them
// belongs to the tools, which know the tabs by their kind; this class only places them.
//
// The scene manager holds one, makes its two tabs (side 0 in gripA, then side 1 in gripB)
// and deletes them; the tabs belong to the scene, not to this object. Every frame the scene
// manager calls updateApplicationEditionModeState. Main thread only.

#include <cstdint>

#include "Core/Scene/SceneManager.h"
#include "Utilities/Property.h"

namespace core {

class TranslateGripWall;

class SceneManager::WallGrips {
public:
    WallGrips() = default;
    virtual ~WallGrips();
    WallGrips(const WallGrips&) = delete;
    WallGrips& operator=(const WallGrips&) = delete;

    // Reads `dirty` (placing the tabs when the selection changed), then runs the update of
    // gripB, then of gripA.
    virtual void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float extra);

    void emptySlot() {}

    // The tab of side 1, then the one of side 0; not owned.
    TranslateGripWall* gripB = nullptr;
    TranslateGripWall* gripA = nullptr;

private:
    std::uint32_t dirtyBinding();

public:
    // Dirty counter: takes both tabs off their nodes and hides them, then puts them on the
    // first selected wall entity.
    utilities::Property<std::uint32_t, WallGrips, &WallGrips::dirtyBinding, &WallGrips::emptySlot> dirty{
        this};
};

} // namespace core

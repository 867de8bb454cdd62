#pragma once
// The handles on the two ends of the selected electric wire, and the drag of an end. A
// binding hangs them on the grip nodes of the first selected element when that is a wire
// entity, and shows them; otherwise they hang nowhere and are hidden.
//
// A drag is one undo step: the press opens a command group nested in the one of the
// gesture, every move rolls it back and sets the wire's points from the state at the press
// (the moving end snapped onto the ends of other wires when snapping is on), and the
// release ends the group, or cancels it when the wire came out too short, or when the
// selection no longer starts with that wire, so that no group stays open inside the
// gesture's.
//
// The scene manager holds one, makes its two handles (end 0 in gripA, then end 1 in gripB)
// and deletes them; the handles belong to the scene, not to this object. Every frame the
// scene manager calls updateApplicationEditionModeState. It is the wire handles' owner
// (WireGripOwner) while it lives. Main thread only.

#include <cstdint>

#include "Architecture/Id.h"
#include "Core/Entities/WireGripOwner.h"
#include "Core/Scene/SceneManager.h"
#include "Utilities/Property.h"

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class TranslateGripWire;
class WireEntity;

class SceneManager::WireGrips final : public WireGripOwner {
public:
    // The name of the drag's command group.
    static constexpr const char* kDragGroup = "SceneManager::WireGrips::translateGripPressed drag begin";

    WireGrips();
    ~WireGrips() override;

    // Reads `dirty` (placing the handles when the selection changed), then runs the update
    // of gripA, then of gripB.
    virtual void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float extra);

    // ---- WireGripOwner ----
    // Opens the drag's group when the selection starts with a wire.
    void translateGripPressed(TranslateGripWire* grip) override;
    // Rolls the drag's group back and moves the grip's end of the first selected wire to its
    // place at the press plus `displacement`, snapped, through the wire's undoable setter.
    void translateGripMoved(TranslateGripWire* grip, const math::Vector3<float>& displacement) override;
    // Closes the drag's group: ends it, or cancels it when the pressed wire is gone, invalid
    // or no longer first in the selection.
    void translateGripReleased(TranslateGripWire* grip) override;

    void emptySlot() {}

    // The handle of the wire's start, then of its end; not owned.
    TranslateGripWire* gripA = nullptr;
    TranslateGripWire* gripB = nullptr;
    // The group the press opened; null while no drag runs.
    utilities::UndoCommandGroup* dragGroup = nullptr;
    // The wire the press found first in the selection (by id, which outlives undo).
    arch::Id dragWire;

private:
    std::uint32_t dirtyBinding();

public:
    // Dirty counter: takes both handles off their nodes and hides them, then puts them on
    // the first selected element when it is a wire entity.
    utilities::Property<std::uint32_t, WireGrips, &WireGrips::dirtyBinding, &WireGrips::emptySlot> dirty{
        this};
};

} // namespace core

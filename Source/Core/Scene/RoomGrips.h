#pragma once
// The handle that moves the selected room as a whole: a binding shows it, not draggable by
// the generic drag, when the selection starts with a room, at the centre of the room's
// contour in 3D or when the room's name is hidden, and in the plan just below the name
// label; it stays hidden while the selection tool holds it pressed. Dragging it belongs to the tools, which
// know it by its kind (room move grip); this class only places it.
//
// The scene manager holds one, makes the handle's node under the scene's root and the
// handle, and deletes both; the handle belongs to the scene, not to this object. Every
// frame the scene manager calls updateApplicationEditionModeState. Main thread only.

#include <cstdint>

#include "Core/Scene/SceneManager.h"
#include "Utilities/Property.h"

namespace engine3D {
class SceneNode;
}

namespace core {

class TranslateGrip;

class SceneManager::RoomGrips final {
public:
    // The handle's image and the size it is built with (half the side of its square, which
    // TranslateGrip::size gives).
    static constexpr const char* kImage = "controlPoint_move.webp";
    static constexpr float kSize = 70.0f;

    RoomGrips() = default;
    RoomGrips(const RoomGrips&) = delete;
    RoomGrips& operator=(const RoomGrips&) = delete;

    // Reads `dirty` (placing the handle when what it follows changed), then runs the
    // handle's update.
    virtual void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float extra);

    void emptySlot() {}

    // The handle's node, unnamed, under the scene's root; not owned.
    engine3D::SceneNode* gripNode = nullptr;
    // The handle, of kind eTypeRoomMoveGrip; not owned.
    TranslateGrip* grip = nullptr;

private:
    std::uint32_t dirtyBinding();

public:
    // Dirty counter: hides the handle, then shows and places it on the first selected
    // element when that is a room.
    utilities::Property<std::uint32_t, RoomGrips, &RoomGrips::dirtyBinding, &RoomGrips::emptySlot> dirty{
        this};
};

} // namespace core

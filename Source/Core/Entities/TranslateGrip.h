#pragma once
// The move handle: a textured square, kept the same size on screen and drawn in the
// overlay, that the user drags to move the selection. The scene manager makes two: the
// object grips' handle on the selected objects and the room grips' handle on a selected
// room (whose kind it rewrites to eTypeRoomMoveGrip).
//
// The grip draws and picks the handle only. It has no gesture of its own: the selection
// tool treats a pan that begins on it like one on the selection and hands the press, the
// moves and the release to the selected entities. It is draggable, not selectable.
//
// The owner calls onAttached, hangs it on a node of its own, shows it with setVisible,
// reads `size` and `scale` to place it and runs its per-frame update. Main thread, with
// the GL context current.

#include <cfloat>
#include <cstdint>
#include <string>

#include "Core/Entities/Entity.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace core {

class TranslateGrip : public Entity {
public:
    // The shapes of handle; they name the parts.
    enum EKind : std::uint32_t {
        eKindHorizontal = 0,
        eKindVertical = 1,
        eKindAll = 2,
    };
    static constexpr math::Vector3<float> kUnsetPoint{FLT_MAX, FLT_MAX, FLT_MAX};
    // The side of the square of the horizontal and vertical handles, in grip units.
    static constexpr float kFixedSize = 20.0f;
    static constexpr std::uint32_t kDrawOrder = 11;

    // `image`: the skin image of the square. `halfSize`: half its side for eKindAll; the
    // other kinds are kFixedSize across whatever it says.
    TranslateGrip(std::uint32_t kind, const std::string& image, float halfSize);
    ~TranslateGrip() override;

    std::uint32_t gripKind() const { return mKind; }
    // The side of the square, in grip units.
    float size() const { return mSize; }
    // The screen-constant scale of the grip, (1, 1, 1) while it hangs on no node.
    math::Vector3<float> scale() { return scaleDirtyBinding.get(); }
    // Always false for now: the grip records no press of its own, the selection moving
    // itself. The object grips ask it before showing the rotate grip.
    bool isPressed() { return pressedPosition.mutableValue() != kUnsetPoint; }

    // The pick target, never drawn.
    SubEntity* gripSubEntity() const { return mGrip; }
    // The drawn square.
    SubEntity* overlaySubEntity() const { return mOverlay; }

    // Stores the request in `visible`; the parts follow at the next update.
    void setVisible(bool shown) override;
    // Reads `visibleDirtyBinding` and `scaleDirtyBinding`, then runs the entity's update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

private:
    std::uint32_t visibleDirtyBindingFunction();
    math::Vector3<float> scaleDirtyBindingFunction();

    std::uint32_t mKind;
    SubEntity* mGrip = nullptr;
    SubEntity* mOverlay = nullptr;
    float mSize = kFixedSize;

public:
    utilities::BasicProperty<math::Vector3<float>, TranslateGrip, &TranslateGrip::emptySlot> pressedPosition{
        this, kUnsetPoint};
    // The owner's request to show the grip.
    utilities::BasicProperty<bool, TranslateGrip, &TranslateGrip::emptySlot> visible{this, false};
    // Dirty counter: shows both parts when asked and no thumbnail is being captured.
    utilities::Property<std::uint32_t, TranslateGrip, &TranslateGrip::visibleDirtyBindingFunction,
                        &TranslateGrip::emptySlot>
        visibleDirtyBinding{this};
    // The screen-constant scale (s, s, s), written into the grip's node as well.
    utilities::Property<math::Vector3<float>, TranslateGrip, &TranslateGrip::scaleDirtyBindingFunction,
                        &TranslateGrip::emptySlot>
        scaleDirtyBinding{this};
};

} // namespace core

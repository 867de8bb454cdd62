#pragma once
// The handle at one end of the selected electric wire (kind eTypeTranslateGripWall): a
// 28-unit square, kept the same size on screen, 20 above the wire's start (end 0) or end
// (end 1), in the overlay. Its colour tells whether the wire is valid: red for a wire the
// model marks invalid (too short), the skin's accent colour otherwise.
//
// It never touches the model: a press, every move (the displacement measured from the
// press point, so each move reports the whole gesture) and the release go to the scene
// manager's wire grips (core::WireGripOwner), which change the wire. The grip is draggable
// and not selectable, so the selection tool hands it the gestures that start on it.
//
// The scene manager makes the end-0 grip, then the end-1 grip, owns both, hangs them on
// the grip nodes of the selected wire entity, sets `wireEntity`, asks them to show through
// setVisible and runs their per-frame update. Main thread, with the GL context current.

#include <cfloat>
#include <cstdint>

#include "Core/Entities/Entity.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace core {

class WireEntity;

class TranslateGripWire : public Entity {
public:
    // `pressedPosition` between gestures.
    static constexpr math::Vector3<float> kUnsetPoint{FLT_MAX, FLT_MAX, FLT_MAX};
    // The grip's height above its end of the wire.
    static constexpr float kLift = 20.0f;
    // Half the side of the square, in grip units.
    static constexpr float kHalfSide = 14.0f;
    // The overlay layer.
    static constexpr std::uint16_t kOverlayMask = 64;

    // `end`: 0 for the wire's start point, 1 for its end point. The part
    // "TranslateGripWire_<end>" holds the square.
    explicit TranslateGripWire(std::uint8_t end);
    ~TranslateGripWire() override;

    std::uint8_t end() const { return mEnd; }
    SubEntity* gripSubEntity() const { return mGrip; }

    // Stores the request in `visible`; the part follows at the next update.
    void setVisible(bool visible) override;
    // Stores the press point (left unset without one) and tells the owner.
    void pressed(SubEntity* subEntity, const math::Vector3<float>* position,
                 const engine3D::GUILocatedEvent& event) override;
    // Tells the owner the displacement from the press point. A move with no press point
    // reports nothing: there is nothing to measure it from.
    bool moved(SubEntity* subEntity, const math::Vector3<float>& point,
               const math::Vector2<float>& screenLocation) override;
    // Clears the press point and tells the owner.
    bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                  const engine3D::GUILocatedEvent& event) override;
    // Reads `transformDirtyBinding`, `visibleDirtyBinding` and `renderingStateDirtyBinding`,
    // then runs the entity's update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

private:
    std::uint32_t transformDirtyBindingFunction();
    std::uint32_t visibleDirtyBindingFunction();
    std::uint32_t renderingStateDirtyBindingFunction();

    SubEntity* mGrip = nullptr;
    std::uint8_t mEnd;

public:
    // Where the current press began, in the world; kUnsetPoint between gestures.
    utilities::BasicProperty<math::Vector3<float>, TranslateGripWire, &TranslateGripWire::emptySlot>
        pressedPosition{this, kUnsetPoint};
    // Dirty counter: puts the square above its end of the wire at the screen-constant scale.
    utilities::Property<std::uint32_t, TranslateGripWire, &TranslateGripWire::transformDirtyBindingFunction,
                        &TranslateGripWire::emptySlot>
        transformDirtyBinding{this};
    // The owner's request to show the grip.
    utilities::BasicProperty<bool, TranslateGripWire, &TranslateGripWire::emptySlot> visible{this, false};
    // Dirty counter: shows the square when asked and no thumbnail is being captured.
    utilities::Property<std::uint32_t, TranslateGripWire, &TranslateGripWire::visibleDirtyBindingFunction,
                        &TranslateGripWire::emptySlot>
        visibleDirtyBinding{this};
    // Dirty counter: the square's colour from the wire's validity.
    utilities::Property<std::uint32_t, TranslateGripWire,
                        &TranslateGripWire::renderingStateDirtyBindingFunction, &TranslateGripWire::emptySlot>
        renderingStateDirtyBinding{this};
    // The wire entity the grip belongs to; not owned.
    utilities::BasicProperty<WireEntity*, TranslateGripWire, &TranslateGripWire::emptySlot> wireEntity{
        this, nullptr};
};

} // namespace core

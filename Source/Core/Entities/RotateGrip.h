#pragma once
// The rotation handle the scene manager's object grips show beside the selected objects
// and plan images: an arrow circle, kept the same size on screen, drawn in the overlay in
// the plan and the 3D view alike, that the user drags around the selection to turn it about
// the vertical axis.
//
// The grip only draws and picks the handle and turns the pointer's motion into a signed
// angle: a press, every move (the total turn of the gesture, always measured from the press
// direction) and the release go to the object grips (core::ObjectGripOwner), which give the
// grip its centre at the press and turn the model. It owns a scene node and the entity that
// receives the selection tool's gestures; the object grips hang the node under one of
// theirs, place, orient and show it, and run its per-frame update. Main thread, with the GL
// context current.

#include <cfloat>
#include <cstdint>
#include <memory>

#include "Core/Entities/Entity.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace engine3D {
class SceneNode;
}

namespace core {

class RotateGrip : public utilities::PropertyOwner {
public:
    // `pressedPosition` between gestures.
    static constexpr math::Vector3<float> kUnsetPoint{FLT_MAX, FLT_MAX, FLT_MAX};
    // Within the overlay, above the move handle.
    static constexpr std::uint32_t kDrawOrder = 12;

    // The draggable, unselectable entity of the grip: it hands the gestures to its grip.
    class RotateGripEntity : public Entity {
    public:
        explicit RotateGripEntity(RotateGrip* grip);
        void pressed(SubEntity* subEntity, const math::Vector3<float>* position,
                     const engine3D::GUILocatedEvent& event) override;
        bool moved(SubEntity* subEntity, const math::Vector3<float>& point,
                   const math::Vector2<float>& screenLocation) override;
        bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                      const engine3D::GUILocatedEvent& event) override;

    private:
        RotateGrip* mGrip;
    };

    RotateGrip();
    virtual ~RotateGrip();
    RotateGrip(const RotateGrip&) = delete;
    RotateGrip& operator=(const RotateGrip&) = delete;

    // Hangs the grip's node under `parent` (null takes it off). A node deletes its children:
    // the parent must outlive the grip, or the grip be taken off it first.
    void setParentNode(engine3D::SceneNode* parent);
    // Stores the request in `visible`; the parts follow at the next update.
    void setVisible(bool shown) { visible.set(shown); }
    // Replace one part of the node's placement, keeping the others.
    void setPosition(const math::Vector3<float>& position);
    void setOrientation(const math::Quaternion<float>& orientation);
    // The world point the selection turns about; the owner sets it at every press.
    void setCenter(const math::Vector3<float>& center) { mCenter = center; }
    const math::Vector3<float>& center() const { return mCenter; }
    bool isPressed() { return pressedPosition.mutableValue() != kUnsetPoint; }

    // Reads `visibleDirtyBinding` and `scaleDirtyBinding`, then runs the entity's update.
    virtual void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare);

    engine3D::SceneNode* node() const { return mNode.get(); }
    RotateGripEntity* entity() const { return mEntity.get(); }
    // The pick target, never drawn.
    SubEntity* gripSubEntity() const { return mGrip; }
    // The drawn arrow circle.
    SubEntity* overlaySubEntity() const { return mOverlay; }

    // The signed turn about +z from the direction a to the direction b (only their x and y
    // count), counter-clockwise seen from above positive, in [-π, π]. A direction whose
    // length is not above FLT_EPSILON, or that is not finite, gives no turn: 0.
    static float signedAngle(const math::Vector3<float>& a, const math::Vector3<float>& b);

private:
    void pressedAt(const math::Vector3<float>* position);
    void movedTo(const math::Vector3<float>& point);
    void releasedGrip();
    std::uint32_t visibleDirtyBindingFunction();
    std::uint32_t scaleDirtyBindingFunction();

    math::Vector3<float> mCenter{kUnsetPoint};
    std::unique_ptr<engine3D::SceneNode> mNode;
    std::unique_ptr<RotateGripEntity> mEntity;
    SubEntity* mGrip = nullptr;
    SubEntity* mOverlay = nullptr;

public:
    // Where the current press began, in the world; kUnsetPoint between gestures.
    utilities::BasicProperty<math::Vector3<float>, RotateGrip, &RotateGrip::emptySlot> pressedPosition{
        this, kUnsetPoint};
    // The owner's request to show the grip.
    utilities::BasicProperty<bool, RotateGrip, &RotateGrip::emptySlot> visible{this, false};
    // Dirty counter: shows both parts when asked and no thumbnail is being captured.
    utilities::Property<std::uint32_t, RotateGrip, &RotateGrip::visibleDirtyBindingFunction,
                        &RotateGrip::emptySlot>
        visibleDirtyBinding{this};
    // Dirty counter: scales the node so that the grip keeps its size on screen.
    utilities::Property<std::uint32_t, RotateGrip, &RotateGrip::scaleDirtyBindingFunction,
                        &RotateGrip::emptySlot>
        scaleDirtyBinding{this};
};

} // namespace core

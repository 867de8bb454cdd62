#pragma once
// One resize handle of the selection box: an upright textured tab that sticks out of a
// side, a corner, the top or the bottom of the selected objects or plan image, kept the
// same size on screen and drawn in the overlay, that the user drags outwards or inwards to
// resize the selection along the tab.
//
// The scene manager's object grips own ten of them, hang each node under one of theirs,
// orient it so that its local +z axis points out of the selection, show them while scaling
// and run their per-frame update. The grip fixes a drag plane (the tab's own plane) when it
// is pressed, brings every pointer position onto it through the scene manager
// (EntityScene::screenPointOnPlane) and reports each move's displacement from the press,
// whole and along its axis, to the object grips (core::ObjectGripOwner), which resize the
// model. It owns its node and the entity that receives the selection tool's gestures.
// Main thread, with the GL context current.

#include <cfloat>
#include <cstdint>
#include <memory>

#include "Core/Entities/Entity.h"
#include "Math/Plane.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace engine3D {
class SceneNode;
}

namespace core {

class ScaleGrip : public utilities::PropertyOwner {
public:
    static constexpr math::Vector3<float> kUnsetPoint{FLT_MAX, FLT_MAX, FLT_MAX};
    // The kinds the name table knows: 0 to 25.
    static constexpr std::uint32_t kKindCount = 26;
    static constexpr std::uint32_t kDrawOrder = 13;

    // The draggable, unselectable entity of the grip: it hands the gestures to its grip.
    class ScaleGripEntity : public Entity {
    public:
        explicit ScaleGripEntity(ScaleGrip* grip);
        void pressed(SubEntity* subEntity, const math::Vector3<float>* position,
                     const engine3D::GUILocatedEvent& event) override;
        bool moved(SubEntity* subEntity, const math::Vector3<float>& point,
                   const math::Vector2<float>& screenLocation) override;
        bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                      const engine3D::GUILocatedEvent& event) override;

    private:
        ScaleGrip* mGrip;
    };

    // `kind` picks the tab's name ("horizontal", "vertical" or "corner"); it changes
    // nothing else.
    explicit ScaleGrip(std::uint32_t kind);
    virtual ~ScaleGrip();
    ScaleGrip(const ScaleGrip&) = delete;
    ScaleGrip& operator=(const ScaleGrip&) = delete;

    // The name of a kind; kinds past the table are corners.
    static const char* kindName(std::uint32_t kind);

    // Hangs the grip's node under `parent` (null takes it off). A node deletes its children:
    // the parent must outlive the grip, or the grip be taken off it first.
    void setParentNode(engine3D::SceneNode* parent);
    // Stores the request in `visible`; the tab follows at the next update.
    void setVisible(bool shown) { visible.set(shown); }
    // The screen-constant scale (s, s, s).
    math::Vector3<float> scale() { return scaleBinding.get(); }
    // The unit world direction of the node's local +z axis, out of the selection; +z when
    // the node is scaled to nothing.
    math::Vector3<float> axis();

    // Reads `visibleDirtyBinding` and `scaleBinding`, then runs the entity's update.
    virtual void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare);

    std::uint32_t kind() const { return mKind; }
    engine3D::SceneNode* node() const { return mNode.get(); }
    ScaleGripEntity* entity() const { return mEntity.get(); }
    SubEntity* subEntity() const { return mTab; }
    // The plane of the tab as it stood at the last press: normal · p + distance = 0.
    const math::Plane<float>& dragPlane() const { return mDragPlane; }
    // Where the current press began on the drag plane; kUnsetPoint between gestures.
    const math::Vector3<float>& pressedPosition() const { return mPressedPosition; }

private:
    void pressedAt(const math::Vector2<float>& screenPoint);
    void movedTo(const math::Vector2<float>& screenPoint);
    void releasedGrip();
    // The unit world direction of a local axis of the node, `fallback` when it has none.
    math::Vector3<float> worldDirection(const math::Vector3<float>& local,
                                        const math::Vector3<float>& fallback);
    std::uint32_t visibleDirtyBindingFunction();
    math::Vector3<float> scaleBindingFunction();

    std::uint32_t mKind;
    std::unique_ptr<engine3D::SceneNode> mNode;
    std::unique_ptr<ScaleGripEntity> mEntity;
    SubEntity* mTab = nullptr;
    math::Vector3<float> mPressedPosition{kUnsetPoint};
    math::Plane<float> mDragPlane{{0.0f, 0.0f, 0.0f}, 0.0f};

public:
    // The owner's request to show the tab.
    utilities::BasicProperty<bool, ScaleGrip, &ScaleGrip::emptySlot> visible{this, false};
    // Dirty counter: shows the tab when asked and no thumbnail is being captured.
    utilities::Property<std::uint32_t, ScaleGrip, &ScaleGrip::visibleDirtyBindingFunction,
                        &ScaleGrip::emptySlot>
        visibleDirtyBinding{this};
    // The screen-constant scale (s, s, s), written into the node as well.
    utilities::Property<math::Vector3<float>, ScaleGrip, &ScaleGrip::scaleBindingFunction,
                        &ScaleGrip::emptySlot>
        scaleBinding{this};
};

} // namespace core

#pragma once
// The entity of the storey's background plan image: a scanned or imported floor plan laid
// flat under the storey, over which the user traces walls. The image is the entry
// "Plans/plan.webp" of the open project's package; the plan element keeps its placement,
// its size (echelle) and its opacity. The entity draws it as one textured quad (in the
// plan pass of the plan view, among the elements in 3D) and lets the user drag a selected
// image, the drag being one undo step. Catalogue materials dropped on it are ignored.
//
// Its scene node is its own; the storey node hangs it under the site's node, and replaces
// the entity when its plan is announced again. Made and deleted by the storey node. Main
// thread only.

#include <cstdint>
#include <limits>
#include <memory>

#include "Core/Entities/ElementEntity.h"
#include "Math/Transform3.h"
#include "Math/Vector3.h"
#include "Utilities/Property.h"

namespace arch {
class Plan;
}

namespace engine3D {
class GUILocatedEvent;
class SceneNode;
} // namespace engine3D

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class PlanEntity : public ElementEntity {
public:
    // The package entry of the image, and the name its texture is made under.
    static constexpr const char* kImageEntry = "Plans/plan.webp";
    static constexpr const char* kImageName = "plan.webp";

    // Builds the quad and reads the image from the open project's package (one ERROR line
    // and no texture when it cannot be read).
    PlanEntity(arch::Plan* plan, StoreyNode* storeyNode);
    // Clears the lights, leaves its node (which takes the quad down) and deletes it.
    ~PlanEntity() override;

    PlanEntity* asPlanEntity() override { return this; }
    const PlanEntity* asPlanEntity() const override { return this; }

    // ---- Entity ----
    // Takes the quad's renderable down, then the entity's.
    void onDetached() override;
    // Nothing: the image is always shown.
    void setVisible(bool /*visible*/) override {}
    bool acceptsDrop(SubEntity* /*subEntity*/, const math::Vector3<float>& /*point*/,
                     const MaterialPtr& /*material*/, bool /*quiet*/) override {
        return true;
    }
    // A dragged catalogue material is ignored.
    bool dragEntered(SubEntity* /*subEntity*/, const math::Vector3<float>& /*point*/,
                     const MaterialPtr& /*material*/, bool /*quiet*/) override {
        return true;
    }
    void dragExited(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) override {}
    void dropped(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) override {}
    void dragMoved(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) override {}
    // The drag: the press keeps the plan's transform and the offset from the pressed point
    // and, on a selected image, opens the gesture's command group (nested in an open one);
    // each move replaces the position change in it, keeping rotation and scale; the release
    // keeps the group as one undo step, or cancels it when the plan ended invalid. Without
    // a group it answers false.
    void pressed(SubEntity* subEntity, const math::Vector3<float>* position,
                 const engine3D::GUILocatedEvent& event) override;
    bool moved(SubEntity* subEntity, const math::Vector3<float>& point,
               const math::Vector2<float>& screenLocation) override;
    bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                  const engine3D::GUILocatedEvent& event) override;
    // Draggable while selected; unselected, out of scaling mode.
    void onSelected() override;
    void onUnselected() override;
    // Reads the placement, then the rendering state, then the element entity's update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // ---- The plan ----
    // The bound plan, null when none (read with dependency recording).
    arch::Plan* plan();
    // The plan's transform (the value of transformBinding).
    math::Transform3<float> transform() { return transformBinding.get(); }
    bool isScaling() const { return mScaling; }
    // The plan's opacity, read with dependency recording; 1 without a plan.
    float opacity();
    // Clamped to [0, 1], then set on the plan (undoable).
    void setOpacity(float opacity);
    // Puts the plan upright: its current transform with the identity rotation (undoable).
    void resetRotation();
    SubEntity* planSubEntity() const { return mPlanSubEntity; }
    // The plan's transform at the last press (the identity before the first).
    const math::Transform3<float>& capturedTransform() const { return mCapturedTransform; }
    // The drag's command group, null outside a drag.
    utilities::UndoCommandGroup* dragCommandGroup() const { return mDragGroup; }

private:
    // Reads the image from the package and builds the quad.
    void loadPlanImage();
    void createPlanSubEntity();
    math::Transform3<float> transformBindingFunction();
    std::uint32_t renderingStateDirtyBindingFunction();

    std::unique_ptr<engine3D::SceneNode> mNode;
    math::Transform3<float> mCapturedTransform;
    // The plan's position minus the pressed point while dragging; the unset point otherwise.
    math::Vector3<float> mDragOffset{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::max()};
    utilities::UndoCommandGroup* mDragGroup = nullptr;
    SubEntity* mPlanSubEntity = nullptr;
    bool mScaling = false;

public:
    // The plan's transform, written into the entity's node as well.
    utilities::Property<math::Transform3<float>, PlanEntity, &PlanEntity::transformBindingFunction,
                        &PlanEntity::emptySlot>
        transformBinding{this};
    // Dirty counter: the quad's render layer and draw order by the view, and the opacity.
    utilities::Property<std::uint32_t, PlanEntity, &PlanEntity::renderingStateDirtyBindingFunction,
                        &PlanEntity::emptySlot>
        renderingStateDirtyBinding{this};
};

} // namespace core

#pragma once
// The entity of one control point, where walls and room contours meet (kind eTypeElement |
// eTypeControlPoint). It shows the point as a grip while a wall or a room through it is
// selected:
// - "ControlPointEntity_grip2D": a textured square of ±37.5 grip units at z = 3, scaled by
//   the camera's grip scale so that it keeps its size on screen; drawn by the plan (top)
//   view, and the part the user touches;
// - "controlPointGrip3D": a thin vertical line from the grip down to the lowest base of the
//   selected structures (never below altitude 0), shown in every view but the settled plan;
// - "snap-line-x" / "snap-line-y": 800-unit alignment lines through the point, shown while
//   the merge solver holds the point's x (y) on another point's; made when first shown and
//   centred on the camera each time they are rebuilt.
// Everything sits in the overlay layer (mask 64). The node the entity hangs on, a child of
// the site's node, stands at the point's (x, y), 0.02 above the grip altitude.
//
// Nothing is evaluated at construction, and the grips start hidden: the first per-frame
// update evaluates the bindings and so sets visibility, scale and colours; changes of the selection, the
// camera, the skin, the alignment flags and the point's walls, rooms and position reach it through what its
// bindings read. Without a control point (a pooled entity) every binding takes its empty branch and both
// grips are hidden. Nothing of it is saved.
//
// Made, pooled and deleted by the storey node; a pooled entity has no control point and is
// rebound with setElement. Main thread only.

#include <cstdint>
#include <memory>

#include "Core/Entities/ElementEntity.h"
#include "Math/Vector3.h"
#include "Utilities/Property.h"

namespace arch {
class ControlPoint;
}

namespace engine3D {
class SceneNode;
}

namespace core {

class ControlPointEntity : public ElementEntity {
public:
    ControlPointEntity(arch::ControlPoint* controlPoint, StoreyNode* storeyNode);
    // Deletes its node (which takes it from under the site's node) and its properties.
    ~ControlPointEntity() override;

    ControlPointEntity* asControlPointEntity() override { return this; }
    const ControlPointEntity* asControlPointEntity() const override { return this; }

    // The value of `visibleBinding`.
    bool isVisible() override;
    // Reads the bindings in a fixed order (visibility, position, both snap lines, scale,
    // colours, grip altitude), then runs the element entity's update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;
    void onSelected() override {}
    void onUnselected() override {}

    // The control point shown, or null.
    arch::ControlPoint* controlPoint();

    SubEntity* grip2D() const { return mGrip2D; }
    SubEntity* grip3D() const { return mGrip3D; }
    SubEntity* snapLineX() const { return mSnapLineX; }
    SubEntity* snapLineY() const { return mSnapLineY; }
    engine3D::SceneNode* node() const { return mNode.get(); }

    // The grip's half size in grip units, the plane of the 2D grip and the lift of the node
    // above the grip altitude.
    static constexpr float kGripHalfSize = 37.5f;
    static constexpr float kGrip2DZ = 3.0f;
    static constexpr float kNodeLift = 0.02f;
    // Half the length of an alignment line.
    static constexpr float kSnapLineHalfLength = 400.0f;
    // The grip scale's attenuation.
    static constexpr float kGripAttenuation = 0.98f;

    // What the grips need of the walls and rooms through the point that are selected: whether
    // there is one, the highest base, the highest top (base + height) and the lowest base.
    struct SelectedStructures {
        bool any = false;
        float highestBase = 0.0f;
        float highestTop = 0.0f;
        float lowestBase = 0.0f;
        friend bool operator==(const SelectedStructures&, const SelectedStructures&) = default;
    };

private:
    SelectedStructures selectedStructuresBindingFunction();
    math::Vector3<float> positionBindingFunction();
    void onPositionChanged();
    bool visibleBindingFunction();
    bool snapLineXVisibleBindingFunction();
    void onSnapLineXVisibleChanged();
    bool snapLineYVisibleBindingFunction();
    void onSnapLineYVisibleChanged();
    std::uint32_t snapLineXSubEntitiesDirtyBindingFunction();
    std::uint32_t snapLineYSubEntitiesDirtyBindingFunction();
    std::uint32_t scaleDirtyBindingFunction();
    std::uint32_t renderingStateDirtyBindingFunction();
    float gripAltitudeBindingFunction();

    // Builds or refills one alignment line around the camera.
    void buildSnapLine(SubEntity* line, bool alongY);

    std::unique_ptr<engine3D::SceneNode> mNode;
    SubEntity* mGrip2D = nullptr;
    SubEntity* mGrip3D = nullptr;
    SubEntity* mSnapLineX = nullptr;
    SubEntity* mSnapLineY = nullptr;

public:
    // The selected structures through the point, the one reader of their selected state:
    // a selection change elsewhere in the house reaches each point through this alone, and
    // the grip bindings below run again only when its answer changes.
    utilities::Property<SelectedStructures, ControlPointEntity,
                        &ControlPointEntity::selectedStructuresBindingFunction,
                        &ControlPointEntity::emptySlot>
        selectedStructuresBinding{this};
    // Where the node stands: the point's (x, y), the grip altitude + 0.02 as z.
    utilities::Property<math::Vector3<float>, ControlPointEntity,
                        &ControlPointEntity::positionBindingFunction, &ControlPointEntity::onPositionChanged>
        positionBinding{this};
    // Whether the grips show: a wall or a room through the point is selected and no
    // thumbnail is being captured. Shows or hides both grips as it evaluates.
    utilities::Property<bool, ControlPointEntity, &ControlPointEntity::visibleBindingFunction,
                        &ControlPointEntity::emptySlot>
        visibleBinding{this};
    // The point's alignment flags; each shows or hides its line.
    utilities::Property<bool, ControlPointEntity, &ControlPointEntity::snapLineXVisibleBindingFunction,
                        &ControlPointEntity::onSnapLineXVisibleChanged>
        snapLineXVisibleBinding{this};
    utilities::Property<bool, ControlPointEntity, &ControlPointEntity::snapLineYVisibleBindingFunction,
                        &ControlPointEntity::onSnapLineYVisibleChanged>
        snapLineYVisibleBinding{this};
    // Dirty counters: rebuild the x and the y line, size the grips, colour the parts.
    utilities::Property<std::uint32_t, ControlPointEntity,
                        &ControlPointEntity::snapLineXSubEntitiesDirtyBindingFunction,
                        &ControlPointEntity::emptySlot>
        snapLineXSubEntitiesDirtyBinding{this};
    utilities::Property<std::uint32_t, ControlPointEntity,
                        &ControlPointEntity::snapLineYSubEntitiesDirtyBindingFunction,
                        &ControlPointEntity::emptySlot>
        snapLineYSubEntitiesDirtyBinding{this};
    utilities::Property<std::uint32_t, ControlPointEntity, &ControlPointEntity::scaleDirtyBindingFunction,
                        &ControlPointEntity::emptySlot>
        scaleDirtyBinding{this};
    utilities::Property<std::uint32_t, ControlPointEntity,
                        &ControlPointEntity::renderingStateDirtyBindingFunction,
                        &ControlPointEntity::emptySlot>
        renderingStateDirtyBinding{this};
    // The altitude of the grip: the highest base of the selected walls and rooms through the
    // point, or their top while a selected path through the point shows a wall; 0 when none.
    // The wall grips read it to stand at the same height.
    utilities::Property<float, ControlPointEntity, &ControlPointEntity::gripAltitudeBindingFunction,
                        &ControlPointEntity::emptySlot>
        gripAltitudeBinding{this};
};

} // namespace core

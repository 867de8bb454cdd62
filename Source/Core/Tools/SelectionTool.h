#pragma once
// Tool 1, the default tool: it keeps the selection model and publishes the entity under the
// finger during a pan (`pressedEntity`), which the grips and the wall, room and ground
// entities read to show or hide their grips.
//
// A tap selects the element under the finger (taps at one place cycle through the elements
// stacked there); a pan on a selected or draggable element moves it, or moves every
// selected object together; a pan on a grip of a selection of walls and rooms moves them
// through a translate structure tool; two fingers turn the selected objects; and
// destroySelection deletes the selection with the clean-up each element kind needs. Each
// drag, rotation and deletion is one command group: ended (one undo step) or cancelled.
//
// Owned by the tool manager; it owns its selection model. Main thread only.

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "Core/Tools/Tool.h"
#include "Math/Plane.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace engine3D {
class Renderable;
struct WeightedPickResult;
} // namespace engine3D

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class ElementEntity;
class ElementTool;
class Entity;
class SelectionModel;
class SubEntity;

class SelectionTool : public Tool, public utilities::PropertyOwner {
public:
    explicit SelectionTool(EditorContext& context);
    ~SelectionTool() override;

    // Clears the selection (unless a deletion of the selection is running) and lets go of
    // the pressed sub-entity.
    void reset() override;
    bool gestureRotate(engine3D::GUIGestureEvent* event) override;
    bool gestureRotateEnded(engine3D::GUIGestureEvent* event) override;
    bool tapped(engine3D::GUIGestureEvent* event) override;
    bool panBegan(engine3D::GUILocatedEvent* event) override;
    bool panUpdated(engine3D::GUILocatedEvent* event) override;
    bool panEnded(engine3D::GUILocatedEvent* event) override;
    void elementEntityInstanciated(ElementEntity* entity) override;
    void elementEntityDestroyed(ElementEntity* entity) override;

    SelectionModel* selectionModel() { return mSelectionModel.get(); }
    // Empties the selection and forgets the taps made at the current place.
    void clearSelection();
    // Stores the multi-selection setting; the selection is cleared on every call.
    void setMultiSelection(bool multiSelection);
    // The setting, or the Control key held on the editor's GUI layer.
    bool isMultiSelection() const;
    // The entity owning the pressed sub-entity, or null; read with dependency recording.
    Entity* pressedEntity() { return pressedEntityProperty.get(); }
    // Drags `subEntity` (part of a catalogue object just dropped and selected) as if its
    // move grip were panned; panUpdated and panEnded then drive it.
    void startDragging(engine3D::GUILocatedEvent* event, SubEntity* subEntity);
    // Deletes the selected elements in one command group; called only while no group is open.
    void destroySelection();

    // True from the start of a pan on a draggable entity or a grip until that pan ends.
    bool dragging = false;

private:
    SubEntity* pressedSubEntityPropertyBinding() { return pressedSubEntity.get(); }
    Entity* pressedEntityBinding();

    using PickResults = std::vector<std::unique_ptr<engine3D::WeightedPickResult>>;
    void pick(const math::Vector2<int>& at, const std::vector<Entity*>& excluded,
              const std::function<bool(engine3D::Renderable*)>& filter, PickResults& results);
    math::Vector3<float> dragPoint(engine3D::GUILocatedEvent* event);
    void prepareStructureTool();
    void discardStructureTool();
    // The release notifications of a drag; true when the drag's edits stay.
    bool releaseDrag(const math::Vector3<float>& point, const engine3D::GUILocatedEvent& event);
    void destroyWall(ElementEntity* entity);
    // Ends (keep) or cancels the tool's group, first cancelling the groups left open in it.
    void closeCommandGroup(bool keep);

    std::unique_ptr<SelectionModel> mSelectionModel;

public:
    // The horizontal plane the drags run in: normal (0, 0, -1), offset 0 until a pan sets it.
    math::Plane<float> dragPlane{{0.0f, 0.0f, -1.0f}, 0.0f};
    // The sub-entity under the finger during a pan, null otherwise.
    utilities::BasicProperty<SubEntity*, SelectionTool, &SelectionTool::emptySlot> pressedSubEntity{this,
                                                                                                    nullptr};
    utilities::Property<SubEntity*, SelectionTool, &SelectionTool::pressedSubEntityPropertyBinding,
                        &SelectionTool::emptySlot>
        pressedSubEntityProperty{this};
    utilities::Property<Entity*, SelectionTool, &SelectionTool::pressedEntityBinding,
                        &SelectionTool::emptySlot>
        pressedEntityProperty{this};
    // The sub-entity whose entity receives the moves of the current drag.
    SubEntity* draggedSubEntity = nullptr;
    // The first selected entity while a drag of the selected objects runs.
    ElementEntity* draggedSelectionEntity = nullptr;
    // The entities picked by the previous taps at the current tap place.
    std::vector<Entity*> tapHistory;
    // The last tap place in screen pixels; INT_MAX in both for none.
    math::Vector2<int> lastTapPosition{INT_MAX, INT_MAX};
    // The group opened for the current drag or rotation, null otherwise.
    utilities::UndoCommandGroup* commandGroup = nullptr;
    // Radians accumulated by the current two-finger rotation.
    float rotationAngle = 0.0f;
    // True while the selection is being deleted.
    bool destroying = false;
    // The multi-selection setting.
    bool multiSelection = false;
    // Prepared when a pan begins on a selection made only of structures; null otherwise.
    std::unique_ptr<ElementTool> structureTool;
    // structureTool while it drives a drag, null otherwise.
    ElementTool* activeElementTool = nullptr;
};

} // namespace core

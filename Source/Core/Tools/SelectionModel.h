#pragma once
// What the user has selected in the plan, and every answer derived from it.
//
// The selection is a list of small records that name model elements by id, never by
// pointer, so that it outlives undo and redo, which destroy and recreate elements. An
// element is selected as an element record; a wall never is: selecting it selects the run
// of wall-path segments it covers, named by the nodes at both ends of the run. Every
// operation looks elements up again by id (elements in the whole building, nodes in the
// current storey) and skips a record that no longer resolves.
//
// From the list the model derives, lazily and reactively, the selected entities: the
// element entities of the selected elements and of the walls along the selected runs
// (rooms and walls drop out while the camera visits the 3D view). Readers call it many
// times a frame and pay only a dependency record while nothing changed.
//
// The element entities do not read that list: each asks only whether it is selected, and
// hears of a change through its own signal (ElementEntity::signalSelectionChange), so that
// a change reruns the entities entering or leaving the selected entities, not every entity
// that ever asked. The list depends on more than the records (the storey, the visit view,
// wall visibility, which entity shows which element), so the model does not diff records:
// syncSignals derives the list without recording a dependency and, when it changed since
// the last sync, signals the entities that entered or left the entities last told. The
// graph is pulled, so whoever reads an entity's selected state syncs first.
//
// A change made while the building has an open command group (a gesture being recorded)
// goes into that group as a SetSelectionsCommand, so that undo and redo bring the
// selection back together with the edit; a change outside any group is not undoable.
//
// The selection tool owns the one model; it lives as long as the tool manager, longer than
// any command that refers to it (the history is cleared whenever a project closes). Main
// thread only.

#include <cstdint>
#include <vector>

#include "Architecture/Id.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace arch {
class ControlPoint;
class Element;
class Node;
class NodeList;
class Storey;
} // namespace arch

namespace core {

class EditorContext;
class ElementEntity;
class Entity;

class SelectionModel : public utilities::PropertyOwner {
public:
    // One selected thing. With `element` set it selects that element (the node fields are
    // ignored); with `element` empty it selects the wall-path segments from `startNode`
    // along the next-node links up to `endNode`, both on one node list.
    struct Selection {
        arch::Id element;
        arch::Id startNode;
        arch::Id endNode;

        bool isElement() const { return element.isValid(); }
        friend bool operator==(const Selection& a, const Selection& b) = default;
    };
    using Selections = std::vector<Selection>;

    // The context outlives the model; the current site is read through it.
    explicit SelectionModel(EditorContext& context);
    ~SelectionModel();
    SelectionModel(const SelectionModel&) = delete;
    SelectionModel& operator=(const SelectionModel&) = delete;

    // ---- Reading (each read recorded as a dependency of the reader) ----
    const Selections& getSelections() { return selections.get(); }
    // The selected entities (see above), in record order; a wall shown along two runs is
    // listed once, an element selected twice twice.
    const std::vector<ElementEntity*>& getElementEntitySelections() { return elementEntitySelections.get(); }
    // Whether the entity, by address, is among the selected entities; false for an entity
    // that is not an element entity.
    bool isSelected(Entity* entity);
    // Per record in order: a selected room's contour, a run's node list. Duplicates kept.
    std::vector<arch::NodeList*> getSelectedNodeLists();
    std::vector<arch::Id> getSelectedNodeListIds();
    // Per record in order: a selected room's control points, a run's control points from
    // its start node to its end node inclusive. Duplicates kept.
    std::vector<arch::ControlPoint*> getSelectedControlPoints();
    std::vector<arch::Id> getSelectedControlPointIds();

    // ---- Changing ----
    // Adds the entity's element (a wall as the runs of all its pieces, none added twice;
    // anything else as one element record, even when present). `replace` clears first.
    void select(ElementEntity* entity, bool replace);
    // Adds the run from the node to its next node, without looking for a duplicate.
    void selectSegment(arch::Node* node, bool replace);
    // Removes one record naming the entity's element: its element record, or for a wall
    // the first run starting at one of its aligned nodes (a top slab answers with the
    // piece under it, a bottom slab with the piece over it). The last record takes the
    // removed one's place.
    void unselect(ElementEntity* entity);
    // Empties the selection, then ends a pending wall-dimension edit (also when the
    // selection was empty).
    void clearSelection();
    // Replaces the list: as an undoable command when the building has an open command
    // group (none when the list is unchanged), directly otherwise.
    void setSelections(const Selections& next);
    // Replaces the list directly; nothing when it is equal to the current one.
    void setSelectionsWithoutCommand(const Selections& next);

    // ---- What the storey tells ----
    // Every record naming the element's id goes (its element record, the runs starting
    // or ending at it); the others keep their order.
    void elementDestroyed(arch::Element* element);
    // `nodeList` is cut at `splitNode`, `newNode` starting the new list: the runs on it
    // that cross the cut follow it (see the .cpp).
    void nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode);

    // How many times the selected entities were derived since the model was made.
    std::uint64_t entityDerivations() const { return mEntityDerivations; }

    // ---- Telling the entities ----
    // Derives the selected entities when something they depend on changed (no dependency
    // recorded for the caller) and, when they changed since the last sync, signals each
    // entity that entered or left them. Nothing while a sync or the derivation runs.
    void syncSignals();
    // Whether the entity is among the selected entities as last signalled, after a sync;
    // nothing recorded.
    bool isSignalledSelected(ElementEntity* entity);
    // The entity is being deleted: it is never signalled again.
    void forgetEntity(ElementEntity* entity);
    // Signals every entity it told is selected, so that each asks the tools again, and
    // forgets them all: the model stops answering the entities (its tool is replaced or goes).
    void releaseSignals();

private:
    arch::Storey* storeyBinding();

    EditorContext& mContext;
    std::vector<ElementEntity*> elementEntitySelectionsBinding();
    void onElementEntitySelectionsChanged() { mEntitiesChanged = true; }

    std::uint64_t mEntityDerivations = 0;
    // The selected entities as the entities were last told, by address, sorted and unique.
    // A deleted entity leaves it at once (forgetEntity, which the tools holding the model
    // forward from every element entity's destructor), so that no diff reaches freed memory.
    std::vector<ElementEntity*> mSignalled;
    // `elementEntitySelections` changed since the last sync.
    bool mEntitiesChanged = false;
    bool mSyncing = false;

public:
    // The current storey of the current site's building; null without a site or building.
    utilities::Property<arch::Storey*, SelectionModel, &SelectionModel::storeyBinding,
                        &SelectionModel::emptySlot>
        storey{this};
    utilities::BasicProperty<Selections, SelectionModel, &SelectionModel::emptySlot> selections{this};
    utilities::Property<std::vector<ElementEntity*>, SelectionModel,
                        &SelectionModel::elementEntitySelectionsBinding,
                        &SelectionModel::onElementEntitySelectionsChanged>
        elementEntitySelections{this};
};

} // namespace core

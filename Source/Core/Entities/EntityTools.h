#pragma once
// What the entities ask of the editing tools above them: whether the selection tool's
// selection holds an element entity's element, either read with dependency recording or,
// with tools that signal each entity of its own changes, without (see the selection
// signals, at the end).
// The storey nodes also hand the selection what the model tells them of elements that
// leave and node lists that split, so that it keeps no stale entry. The grid asks which
// node lists the selection holds, to leave them out of the floor outline.
//
// The tool manager implements it and registers it with setInstance when it is made,
// clearing it when it goes; tests register a fake. Not owned here. While none is
// registered nothing counts as selected. Main thread only.

#include <vector>

namespace arch {
class Element;
class Node;
class NodeList;
} // namespace arch

namespace core {

class ElementEntity;
class Entity;

class EntityTools {
public:
    EntityTools() = default;
    // Unregisters the tools when they are the registered ones.
    virtual ~EntityTools() {
        if (sInstance == this) sInstance = nullptr;
    }
    EntityTools(const EntityTools&) = delete;
    EntityTools& operator=(const EntityTools&) = delete;

    virtual bool isSelected(ElementEntity* entity) = 0;
    // The contextual menu's wall-top snapped altitude: the top of the walls the menu last
    // snapped to, which the room entities treat as the level the user works on when it
    // lies above the current storey altitude. Read with dependency recording.
    virtual float wallTopSnappedAltitude() = 0;
    // The element leaves the model: every selection entry that names its id goes.
    virtual void elementRemoved(arch::Element* element) = 0;
    // The node list was cut in two at `splitNode`, `newNode` starting the new list: the
    // entries that name the list follow the split.
    virtual void nodeListSplit(arch::NodeList* nodeList, arch::Node* splitNode, arch::Node* newNode) = 0;
    // The node lists of the current selection: each selected element's own, or the one
    // list a selected pair of nodes shares. Read with dependency recording.
    virtual std::vector<arch::NodeList*> getSelectedNodeLists() = 0;
    // The entity the selection tool holds pressed (a grip being dragged, say); null when
    // none. Read with dependency recording.
    virtual Entity* pressedEntity() = 0;
    // Takes the element entity out of the selection (an entity that stopped showing).
    virtual void unselect(ElementEntity* entity) = 0;
    // Empties the selection (a material dragged over a selected room).
    virtual void clearSelection() = 0;
    // The contextual menu's wall-top altitude: the top of the walls the menu edits the
    // height of, whose walls draw in the accent colour. Read with dependency recording.
    virtual float wallTopAltitude() = 0;
    // The entities of the selected elements, in selection order. Read with dependency
    // recording.
    virtual std::vector<ElementEntity*> getElementEntitySelections() { return {}; }
    // True while something is selected and the contextual menu's wall-dimension editing
    // mode is on. Read with dependency recording.
    virtual bool isWallDimensionChanging() { return false; }
    // The contextual menu's scaling mode switched for the selected objects; false when
    // nothing changed (nothing selected, or the mode already so).
    virtual bool activateScaling(bool /*on*/) { return false; }

    // ---- Selection signals ----
    // Tools that answer true tell each element entity of every change of its own selected
    // state (ElementEntity::signalSelectionChange) and answer isSelectedUnrecorded: the
    // entity's selected state then depends on its own signal alone, so that a selection
    // change reruns only the entities entering or leaving it instead of every entity that
    // ever asked. Tools that answer false keep isSelected, recorded on the whole selection.
    virtual bool signalsEntities() const { return false; }
    // Whether the selected entities hold the entity, after syncSelectionSignals, without
    // recording a dependency on the selection. Only asked of tools that signal entities.
    virtual bool isSelectedUnrecorded(ElementEntity* /*entity*/) { return false; }
    // Tools that find out lazily which entities a change selects or unselects tell them
    // here: whoever reads an entity's selected state calls it first (ElementEntity does in
    // isSelected and its update, updateEntities before its loop). Nothing for tools that
    // tell at once.
    virtual void syncSelectionSignals() {}
    // The entity is being deleted: the tools forget it, so that they never signal it again.
    virtual void elementEntityDeleted(ElementEntity* /*entity*/) {}

    static EntityTools* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(EntityTools* tools) { sInstance = tools; }

private:
    static inline EntityTools* sInstance = nullptr;
};

} // namespace core

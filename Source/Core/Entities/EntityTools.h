#pragma once
// What the entities ask of the editing tools above them: whether the selection tool's
// selection holds an element entity's element. The answer is read with dependency
// recording, so an entity's selection binding runs again when the selection changes.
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

    static EntityTools* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(EntityTools* tools) { sInstance = tools; }

private:
    static inline EntityTools* sInstance = nullptr;
};

} // namespace core

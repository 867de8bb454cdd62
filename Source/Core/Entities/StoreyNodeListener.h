#pragma once
// What a storey node tells about the element entities it registers and removes: the tools,
// the light manager and the object entities follow the entities of the building through
// it. Calls come from the storey node on the main thread, over a copy of its listener
// list, so a listener may add or remove listeners while it is told. Not owned by the node.

namespace core {

class ElementEntity;

class StoreyNodeListener {
public:
    virtual ~StoreyNodeListener() = default;

    // The entity was registered (its storey node set, onAttached run).
    virtual void elementEntityAdded(ElementEntity* entity) = 0;
    // The entity is about to be detached and taken off the node's list.
    virtual void elementEntityRemoved(ElementEntity* entity) = 0;
};

} // namespace core

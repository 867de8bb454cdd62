#pragma once
// A base for whatever must hear of every element entity of the current storey: it follows
// one storey node, is told of each element entity of a node it starts following as added
// and of each entity of a node it leaves as removed, and then of the entities the followed
// node registers and removes. A node that goes away while followed leaves it following none.
// The tool manager, the GUI interaction component and the light manager derive from it.
//
// Whoever owns the listener adds it to the architecture site whose current storey node it
// must follow (the site then calls currentStoreyNodeChanged) and removes it before the
// listener goes. Main thread only.

#include "Core/Entities/ArchitectureSiteListener.h"
#include "Core/Entities/StoreyNodeListener.h"

namespace core {

class ElementEntity;
class StoreyNode;

class ElementEntityInstanciationListener : public ArchitectureSiteListener, public StoreyNodeListener {
public:
    ElementEntityInstanciationListener() = default;
    // Stops listening to the followed node.
    ~ElementEntityInstanciationListener() override;
    ElementEntityInstanciationListener(const ElementEntityInstanciationListener&) = delete;
    ElementEntityInstanciationListener& operator=(const ElementEntityInstanciationListener&) = delete;

    // The object seen as what a storey node registers.
    StoreyNodeListener* asStoreyNodeListener() { return this; }
    const StoreyNodeListener* asStoreyNodeListener() const { return this; }

    // ---- ArchitectureSiteListener ----
    // Follows no node when `node` is the followed one (it is about to be deleted).
    void storeyNodeRemoved(StoreyNode* node) override;
    void currentStoreyNodeChanged(StoreyNode* node) override { setCurrentStoreyNode(node); }

    // Leaves the followed node (each of its entities told removed, in the node's order), then
    // follows `node` (each of its entities told added, in its order). Given the followed node
    // again, it leaves and follows it anew, so every entity of it is removed and added again.
    virtual void setCurrentStoreyNode(StoreyNode* node);
    StoreyNode* storeyNode() const { return mStoreyNode; }

    // ---- StoreyNodeListener ----
    void elementEntityAdded(ElementEntity* entity) override = 0;
    void elementEntityRemoved(ElementEntity* entity) override = 0;

protected:
    // A word left to derived classes; this class never reads it.
    void* userWord = nullptr;

private:
    StoreyNode* mStoreyNode = nullptr;
};

} // namespace core

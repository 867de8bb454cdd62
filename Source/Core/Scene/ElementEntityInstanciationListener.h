#pragma once
// A base for whatever must hear of every element entity of the current storey: it follows
// one storey node, is told of each element entity of a node it starts following as made and
// of each entity of a node it leaves as gone, and then of the entities the followed node
// registers and removes. A node that goes away while followed leaves it following none.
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

    // ---- ArchitectureSiteListener ----
    // Follows no node when `node` is the followed one (it is about to be deleted).
    void storeyNodeRemoved(StoreyNode* node) override;
    void currentStoreyNodeChanged(StoreyNode* node) override { setCurrentStoreyNode(node); }

    // Leaves the followed node (each of its entities told gone), then follows `node` (each
    // of its entities told made). Nothing when it follows `node` already.
    virtual void setCurrentStoreyNode(StoreyNode* node);
    StoreyNode* followedNode() const { return mNode; }

    virtual void elementEntityInstanciated(ElementEntity* /*entity*/) {}
    virtual void elementEntityDestroyed(ElementEntity* /*entity*/) {}

    // ---- StoreyNodeListener ----
    void elementEntityAdded(ElementEntity* entity) override { elementEntityInstanciated(entity); }
    void elementEntityRemoved(ElementEntity* entity) override { elementEntityDestroyed(entity); }

private:
    StoreyNode* mNode = nullptr;
};

} // namespace core

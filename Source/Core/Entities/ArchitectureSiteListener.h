#pragma once
// What an architecture site tells about its storey nodes: one going, and the current one
// changing. The tools, the light manager and the GUI component follow the site's entities
// through it. Calls come from the site on the main thread, over a copy of its listener
// list. Not owned by the site.

namespace core {

class StoreyNode;

class ArchitectureSiteListener {
public:
    virtual ~ArchitectureSiteListener() = default;

    // The node is about to be deleted (null for a storey that had none).
    virtual void storeyNodeRemoved(StoreyNode* node) = 0;
    // `node` is the current storey node now (null for none).
    virtual void currentStoreyNodeChanged(StoreyNode* node) = 0;
};

} // namespace core

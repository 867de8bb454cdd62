#pragma once
// Pieces the storey-node and site tests share: a site with the application, scene manager
// and tools faked around it, listeners that record what they hear in one event log, and
// plans built without commands in the site's building.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ArchitectureSiteListener.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/StoreyNodeListener.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace site_test {

// What a listener heard, in order: "added", "removed", "node removed", "current".
struct Event {
    std::string what;
    const void* subject;
    bool operator==(const Event& other) const = default;
};

inline void PrintTo(const Event& event, std::ostream* out) {
    *out << event.what << " " << event.subject;
}

class RecordingNodeListener : public core::StoreyNodeListener {
public:
    void elementEntityAdded(core::ElementEntity* entity) override { events.push_back({"added", entity}); }
    void elementEntityRemoved(core::ElementEntity* entity) override { events.push_back({"removed", entity}); }
    std::vector<Event> events;
};

class RecordingSiteListener : public core::ArchitectureSiteListener {
public:
    void storeyNodeRemoved(core::StoreyNode* node) override { events.push_back({"node removed", node}); }
    void currentStoreyNodeChanged(core::StoreyNode* node) override { events.push_back({"current", node}); }
    std::vector<Event> events;
};

// A site under a root node, with the fakes registered and the building's command group
// following the application's. The scene manager's current site is this one.
struct SiteWorld {
    SiteWorld() : site(std::make_unique<core::ArchitectureSite>(&root)) {
        host.setArchitecture(site->architecture());
        scene.site.set(site.get());
    }
    ~SiteWorld() { destroySite(); }

    // Tears the site down while the fakes are still registered.
    void destroySite() {
        if (!site) return;
        // The application forgets the building before it goes.
        host.setArchitecture(nullptr);
        scene.site.set(nullptr);
        site.reset();
    }

    arch::Architecture& building() { return *site->architecture(); }
    arch::Storey& storey() { return *building().currentStorey(); }
    core::StoreyNode& node() { return *site->currentStoreyNode(); }

    engine3D::SceneNode root{"Root"};
    velmora_test::FakeEditorHost host;
    velmora_test::FakeEntityScene scene;
    velmora_test::FakeEntityTools tools;
    std::unique_ptr<core::ArchitectureSite> site;
};

// A free wall path at `altitude` from (x0, y) to (x1, y): one wall piece once built.
inline arch::NodeList* freeWall(model_test::PlanBuilder& plan, float x0, float x1, float y,
                                float altitude = 0.0f) {
    arch::NodeList* list = plan.list(altitude);
    plan.node(list, {x0, y});
    plan.node(list, {x1, y});
    return list;
}

} // namespace site_test

#pragma once
// A generated house saved and loaded into an architecture site under a given scene node,
// with the application, scene manager and tool fakes the entities talk to. The entity
// benchmarks build on it; the root node must outlive it. Loading is a step of its own so
// that a benchmark can place its camera first.

#include <cstddef>
#include <memory>

#include "Core/Entities/ArchitectureSite.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace bench {

class HouseSite {
public:
    explicit HouseSite(int k) : house(k) {}
    ~HouseSite() {
        host.setArchitecture(nullptr);
        scene.site.set(nullptr);
        site.reset();
    }
    HouseSite(const HouseSite&) = delete;
    HouseSite& operator=(const HouseSite&) = delete;

    void load(engine3D::SceneNode* root) {
        proto::core::ArchitectureSite message;
        house.architecture.save(message.mutable_architecture());
        site = std::make_unique<core::ArchitectureSite>(root);
        host.setArchitecture(site->architecture());
        scene.site.set(site.get());
        site->load(message, arch::Architecture::kCurrentProtoVersion);
    }

    std::size_t walls() const { return house.walls; }

    velmora_test::GeneratedHouse house;
    velmora_test::FakeEditorHost host;
    velmora_test::FakeEntityScene scene;
    velmora_test::FakeEntityTools tools;
    std::unique_ptr<core::ArchitectureSite> site;
};

} // namespace bench

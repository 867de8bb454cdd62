#pragma once
// Fakes of what the engine asks of the application above it, for the scene tests and the
// benchmarks: the application state (update flag, edition mode, a rig node of its own, the
// times of day it is told) and the per-frame shadow-map hand-out, which gives slot 0 to one
// sun light as the light manager does for the architecture scene. Each registers itself while it lives. No
// test framework inside, so that the benchmarks can use them too.

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/Scene/ShadowMapAssigner.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace engine3D::testing {

class FakeEngineHost : public EngineHost {
public:
    FakeEngineHost() { EngineHost::setInstance(this); }
    ~FakeEngineHost() override { EngineHost::setInstance(nullptr); }
    FakeEngineHost(const FakeEngineHost&) = delete;
    FakeEngineHost& operator=(const FakeEngineHost&) = delete;

    bool isUpdating() const override { return updating; }
    std::int32_t getEditionModeState() const override { return editionModeState; }
    SceneNode* getCameraRigNode() const override { return rigNode.get(); }
    void notifyDayTimeSimulationFactorChanged(float seconds) override {
        dayTimeNotifications.push_back(seconds);
    }

    bool updating = false;
    std::int32_t editionModeState = 0;
    std::unique_ptr<SceneNode> rigNode = std::make_unique<SceneNode>("CameraRig");
    std::vector<float> dayTimeNotifications;
};

// Clears every slot's light and every light's slot, then gives slot 0 (when the registry
// has a usable one) to `sunLight` and the further usable slots to `roomLights`, in order.
class FakeShadowMapAssigner : public ShadowMapAssigner {
public:
    explicit FakeShadowMapAssigner(Light* sun = nullptr) : sunLight(sun) {
        ShadowMapAssigner::setInstance(this);
    }
    ~FakeShadowMapAssigner() override { ShadowMapAssigner::setInstance(nullptr); }
    FakeShadowMapAssigner(const FakeShadowMapAssigner&) = delete;
    FakeShadowMapAssigner& operator=(const FakeShadowMapAssigner&) = delete;

    void assignShadowMaps() override {
        ++calls;
        LightRegistry& registry = LightRegistry::getInstance();
        for (ShadowMapSlot& slot : registry.getShadowMapSlots()) slot.light = nullptr;
        for (Light* light : registry.getLights()) light->setShadowMap(nullptr);
        std::size_t next = 0;
        const auto usable = static_cast<std::size_t>(registry.getUsableShadowMapCount());
        const auto give = [&](Light* light) {
            if (next >= usable) return;
            ShadowMapSlot& slot = registry.getShadowMapSlots()[next++];
            slot.light = light;
            light->setShadowMap(&slot);
        };
        if (sunLight) give(sunLight);
        for (Light* light : roomLights) give(light);
    }

    Light* sunLight;
    std::vector<Light*> roomLights;
    int calls = 0;
};

} // namespace engine3D::testing

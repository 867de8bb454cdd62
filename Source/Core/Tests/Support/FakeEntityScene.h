#pragma once
// The scene manager as the entity tests need it: it records the entities it hears of and
// the material names handed to it, in order. Registered while it lives. Main thread only.

#include <string>
#include <vector>

#include "Core/Entities/EntityScene.h"

namespace velmora_test {

class FakeEntityScene : public core::EntityScene {
public:
    FakeEntityScene() { core::EntityScene::setInstance(this); }

    void entityAttached(core::Entity* entity) override { attached.push_back(entity); }
    void entityDetached(core::Entity* entity) override { detached.push_back(entity); }
    void addRecentMaterial(const std::string& name) override { recentMaterials.push_back(name); }

    std::vector<core::Entity*> attached;
    std::vector<core::Entity*> detached;
    // Every name handed over, oldest first.
    std::vector<std::string> recentMaterials;
};

} // namespace velmora_test

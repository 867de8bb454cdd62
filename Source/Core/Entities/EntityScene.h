#pragma once
// What the entities ask of the scene manager above them: to hear of an entity being
// attached to or detached from its storey node (the scene manager does nothing with it
// yet), and to record a material name as recently used (a dropped material).
//
// The scene manager implements it and registers it with setInstance when it is made,
// clearing it when it goes; tests register a fake. Not owned here. While none is
// registered the calls are skipped. Main thread only.

#include <string>

namespace core {

class Entity;

class EntityScene {
public:
    EntityScene() = default;
    // Unregisters the scene when it is the registered one.
    virtual ~EntityScene() {
        if (sInstance == this) sInstance = nullptr;
    }
    EntityScene(const EntityScene&) = delete;
    EntityScene& operator=(const EntityScene&) = delete;

    virtual void entityAttached(Entity* entity) = 0;
    virtual void entityDetached(Entity* entity) = 0;
    // Moves `name` to the front of the recent materials (an equal entry goes first; the list
    // keeps at most 40 names).
    virtual void addRecentMaterial(const std::string& name) = 0;

    static EntityScene* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(EntityScene* scene) { sInstance = scene; }

private:
    static inline EntityScene* sInstance = nullptr;
};

} // namespace core

#pragma once
// What the entities ask of the scene manager above them: to hear of an entity being
// attached to or detached from its storey node (the scene manager does nothing with it
// yet), to record a material name as recently used (a dropped material), the site its
// site manager holds as current, its three lists of recently used names (read and
// replaced whole when a site is saved and loaded), the boolean cut volumes of the
// objects around a box, where the camera ray through a screen point meets a plane, the
// snapping distance at a point, how far apart two points show on screen, the surfaces a
// dragged object rests on (to draw them) and the distance dimensions of the selected object.
//
// The scene manager implements it and registers it with setInstance when it is made,
// clearing it when it goes; tests register a fake. Not owned here. While none is
// registered the calls are skipped. Main thread only.

#include <string>
#include <vector>

#include "Math/AABB3.h"
#include "Math/Plane.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Math/VolumeClipping.h"

namespace arch {
class ConstraintSurface;
class Node;
class Object;
} // namespace arch

namespace engine3D {
class Light;
class SceneNode;
} // namespace engine3D

namespace core {

class ArchitectureSite;
class Entity;

// The scene manager's lists of recently used names, each most recent first.
enum ERecentList : int {
    eRecentMaterials = 0,
    eRecentObjects = 1,
    eRecentJoineries = 2,
};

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

    // The site manager's current site, read with dependency recording; null when none.
    virtual ArchitectureSite* currentSite() = 0;
    // One recent list, most recent first.
    virtual const std::vector<std::string>& recentNames(ERecentList list) = 0;
    // Replaces one recent list by `names`, kept in that order.
    virtual void setRecentNames(ERecentList list, const std::vector<std::string>& names) = 0;
    // Appends the boolean cut volumes of the objects of the current site's first storey
    // node that lie in `box` (its plan rectangle, within its height) to the two lists:
    // those that remove what they hold to `cutting`, those that keep it to `keeping`.
    // `gable` and `freeWall` describe the structure asking; `commandGroupOpen` whether a
    // gesture is under way. Read with dependency recording.
    virtual void computeObjectBooleans(const math::AABB3<float>& box, bool gable, bool freeWall,
                                       bool commandGroupOpen, std::vector<math::ConvexVolume>& cutting,
                                       std::vector<math::ConvexVolume>& keeping) = 0;
    // The grip that moves a selected room as a whole; null when there is none. Read with
    // dependency recording.
    virtual Entity* roomMoveGrip() = 0;
    // computeObjectBooleans over the given objects only (a room's colliding objects, say)
    // rather than those of the storey node found in the box.
    virtual void computeObjectBooleans(const std::vector<arch::Object*>& objects,
                                       const math::AABB3<float>& box, bool gable, bool freeWall,
                                       bool commandGroupOpen, std::vector<math::ConvexVolume>& cutting,
                                       std::vector<math::ConvexVolume>& keeping) = 0;
    // The sun; null when the scene has none. Read with dependency recording.
    virtual engine3D::Light* sunLight() = 0;
    // Where the camera ray through `screenPoint` (screen units, as the touches carry them)
    // meets `plane` (the points p with normal · p + distance = 0). `outDistance`, when not
    // null, receives the ray parameter: negative when the plane lies behind the camera, the
    // largest float when the ray runs parallel to it. In those two cases the answer is the
    // point at the default depth along the ray.
    virtual math::Vector3<float> screenPointOnPlane(const math::Vector2<float>& screenPoint,
                                                    const math::Plane<float>& plane, float* outDistance) = 0;
    // Whether the scene manager shows a constraint surface for the node (a wall being
    // snapped to). Read with dependency recording.
    virtual bool hasConstraintSurfaceOf(arch::Node* node) = 0;
    // Whether the scene manager shows a constraint surface the object offers (another
    // object being put on it). Read with dependency recording.
    virtual bool objectHasConstraintSurface(arch::Object* object) = 0;
    // The snapping and merging distance at a world point, in metres: a fixed length on
    // screen, so it grows as the view zooms out (larger in 3D than in the plan view). 0
    // when the scene cannot tell (no camera).
    virtual float snapDistance(const math::Vector3<float>& /*point*/) { return 0.0f; }
    // How far apart two world points show on screen, in screen points; 0 when the scene
    // cannot tell (no camera or no render target).
    virtual float screenDistance(const math::Vector3<float>& /*a*/, const math::Vector3<float>& /*b*/) {
        return 0.0f;
    }
    // The root node of the architecture scene, which the wall dimensions hang under; null
    // when there is no scene.
    virtual engine3D::SceneNode* rootSceneNode() { return nullptr; }
    // How far the wall translation grip's tab reaches out from the wall, in world units: 0
    // while the grip is hidden. Read with dependency recording.
    virtual float wallGripExtent() { return 0.0f; }
    // The surfaces a dragged object rests on, drawn until the next call (an empty list
    // shows none).
    virtual void setConstraintSurfaces(const std::vector<arch::ConstraintSurface>& /*surfaces*/) {}
    // The scene's distance dimension entity for axis 3, 4, 5 or 6 (its four distance
    // dimensions in that order); null for any other axis and while it has none.
    virtual Entity* distanceDimensionForAxis(int /*axis*/) { return nullptr; }
    // True on a device of less than 1024 MB of memory, where the entities free the CPU
    // copies of their uploaded vertex data.
    virtual bool isLowMemoryDevice() { return false; }

    static EntityScene* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(EntityScene* scene) { sInstance = scene; }

private:
    static inline EntityScene* sInstance = nullptr;
};

} // namespace core

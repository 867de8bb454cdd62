#pragma once
// The scene manager as the entity tests need it: it records the entities it hears of and
// the material names handed to it, in order; holds the current site and the three recent
// lists a test sets; and answers the object boolean volumes of any box with the two lists
// a test sets, recording each question. The site and the volumes are stored values read
// with dependency recording, and so is `booleansRevision`, which a test raises to make
// every reader of the volumes ask again without anything changing. Screen points fall on
// planes along parallel rays a test may turn. The snap distance is one value a test sets;
// the last surfaces shown are kept, and the distance dimensions are the test's.
// Registered while it lives. Main thread only.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Core/Entities/EntityScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace velmora_test {

class FakeEntityScene : public core::EntityScene, public utilities::PropertyOwner {
public:
    FakeEntityScene() { core::EntityScene::setInstance(this); }

    void entityAttached(core::Entity* entity) override { attached.push_back(entity); }
    void entityDetached(core::Entity* entity) override { detached.push_back(entity); }
    void addRecentMaterial(const std::string& name) override { recentMaterials.push_back(name); }

    core::ArchitectureSite* currentSite() override { return site.get(); }
    const std::vector<std::string>& recentNames(core::ERecentList list) override {
        return recent[static_cast<std::size_t>(list)];
    }
    void setRecentNames(core::ERecentList list, const std::vector<std::string>& names) override {
        recent[static_cast<std::size_t>(list)] = names;
    }

    // One question about object boolean volumes.
    struct BooleansQuestion {
        math::AABB3<float> box;
        bool gable = false;
        bool freeWall = false;
        bool commandGroupOpen = false;
    };
    using VolumeLists = std::pair<std::vector<math::ConvexVolume>, std::vector<math::ConvexVolume>>;

    void computeObjectBooleans(const math::AABB3<float>& box, bool gable, bool freeWall,
                               bool commandGroupOpen, std::vector<math::ConvexVolume>& cutting,
                               std::vector<math::ConvexVolume>& keeping) override {
        booleansQuestions.push_back({box, gable, freeWall, commandGroupOpen});
        booleansRevision.get();
        const VolumeLists& answer = booleans.get();
        cutting.insert(cutting.end(), answer.first.begin(), answer.first.end());
        keeping.insert(keeping.end(), answer.second.begin(), answer.second.end());
    }

    std::vector<core::Entity*> attached;
    std::vector<core::Entity*> detached;
    // Every name handed over, oldest first.
    std::vector<std::string> recentMaterials;

    utilities::BasicProperty<core::ArchitectureSite*, FakeEntityScene, &FakeEntityScene::emptySlot> site{
        this, nullptr};
    // Indexed by core::ERecentList.
    std::array<std::vector<std::string>, 3> recent;
    // The volumes every box gets, and every question asked.
    utilities::BasicProperty<VolumeLists, FakeEntityScene, &FakeEntityScene::emptySlot> booleans{this};
    utilities::BasicProperty<std::uint32_t, FakeEntityScene, &FakeEntityScene::emptySlot> booleansRevision{
        this, 0u};
    std::vector<BooleansQuestion> booleansQuestions;

    // The room grip a test sets.
    core::Entity* roomMoveGrip() override { return roomGrip.get(); }
    utilities::BasicProperty<core::Entity*, FakeEntityScene, &FakeEntityScene::emptySlot> roomGrip{this,
                                                                                                   nullptr};

    // Answered as the box question; the objects asked about are recorded.
    void computeObjectBooleans(const std::vector<arch::Object*>& objects, const math::AABB3<float>& box,
                               bool gable, bool freeWall, bool commandGroupOpen,
                               std::vector<math::ConvexVolume>& cutting,
                               std::vector<math::ConvexVolume>& keeping) override {
        booleansObjects.push_back(objects);
        computeObjectBooleans(box, gable, freeWall, commandGroupOpen, cutting, keeping);
    }
    std::vector<std::vector<arch::Object*>> booleansObjects;

    // The sun a test sets.
    engine3D::Light* sunLight() override { return sun.get(); }
    utilities::BasicProperty<engine3D::Light*, FakeEntityScene, &FakeEntityScene::emptySlot> sun{this,
                                                                                                 nullptr};

    // A camera of parallel rays: the screen point (x, y) casts the ray from
    // screenOrigin + (x, y, 0) along screenDirection, so that by default one screen unit is
    // one metre of a plan seen from 100 above. Every question is recorded.
    math::Vector3<float> screenPointOnPlane(const math::Vector2<float>& screenPoint,
                                            const math::Plane<float>& plane, float* outDistance) override {
        screenQuestions.push_back({screenPoint, plane});
        const math::Vector3<float> origin =
            screenOrigin + math::Vector3<float>{screenPoint.x, screenPoint.y, 0.0f};
        const float t = plane.distanceAlongRay(screenDirection, origin);
        if (outDistance != nullptr) *outDistance = t;
        const float depth = t == std::numeric_limits<float>::max() || t < 0.0f ? 100.0f : t;
        return origin + screenDirection.normalized() * depth;
    }
    struct ScreenQuestion {
        math::Vector2<float> screenPoint;
        math::Plane<float> plane;
    };
    math::Vector3<float> screenOrigin{0.0f, 0.0f, 100.0f};
    math::Vector3<float> screenDirection{0.0f, 0.0f, -1.0f};
    std::vector<ScreenQuestion> screenQuestions;
    // The nodes a test gives a constraint surface.
    bool hasConstraintSurfaceOf(arch::Node* node) override {
        const std::vector<arch::Node*>& nodes = constraintSurfaceNodes.get();
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    }
    utilities::BasicProperty<std::vector<arch::Node*>, FakeEntityScene, &FakeEntityScene::emptySlot>
        constraintSurfaceNodes{this};
    // The objects a test gives a constraint surface.
    bool objectHasConstraintSurface(arch::Object* object) override {
        const std::vector<arch::Object*>& objects = constraintSurfaceObjects.get();
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
    utilities::BasicProperty<std::vector<arch::Object*>, FakeEntityScene, &FakeEntityScene::emptySlot>
        constraintSurfaceObjects{this};
    // Screen distances of a plan seen square on: the plan distance of the two points (their
    // heights ignored) times `screenPointsPerMetre`.
    float screenDistance(const math::Vector3<float>& a, const math::Vector3<float>& b) override {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy) * screenPointsPerMetre;
    }
    float screenPointsPerMetre = 100.0f;
    // The root node a test hands over (null: no scene, so no wall dimensions), and the wall
    // grip's extent a test sets.
    engine3D::SceneNode* rootSceneNode() override { return root; }
    engine3D::SceneNode* root = nullptr;
    float wallGripExtent() override { return gripExtent.get(); }
    utilities::BasicProperty<float, FakeEntityScene, &FakeEntityScene::emptySlot> gripExtent{this, 0.0f};

    // The snap distance a test sets, the same at every point; every point asked is recorded.
    float snapDistance(const math::Vector3<float>& point) override {
        snapDistancePoints.push_back(point);
        return snapDistanceValue;
    }
    float snapDistanceValue = 0.2f;
    std::vector<math::Vector3<float>> snapDistancePoints;
    // The surfaces shown last, and how many times a list was handed over.
    void setConstraintSurfaces(const std::vector<arch::ConstraintSurface>& surfaces) override {
        shownSurfaces = surfaces;
        ++shownSurfaceLists;
    }
    std::vector<arch::ConstraintSurface> shownSurfaces;
    int shownSurfaceLists = 0;
    // The distance dimensions a test sets for axes 3 to 6; null for other axes.
    core::Entity* distanceDimensionForAxis(int axis) override {
        return axis >= 3 && axis <= 6 ? distanceDimensions[static_cast<std::size_t>(axis - 3)] : nullptr;
    }
    std::array<core::Entity*, 4> distanceDimensions{};
    // The memory class a test sets.
    bool isLowMemoryDevice() override { return lowMemory; }
    bool lowMemory = false;
};

} // namespace velmora_test

#pragma once
// The owner of the open project's scene: the engine's architecture scene, the camera,
// day-time and site managers, the plan background and grid. It mirrors the application's
// edition mode and switches the scene between its plan and 3D looks, updates its managers
// and every entity of the open site once per frame, writes and reads the scene state of a
// project ("project.proto"), and keeps the three lists of recently used catalogue names and
// the constraint surfaces shown while an object is dragged.
//
// The application creates the one scene manager during its initialisation, with the GL
// context current, after its render target and before its tools, and keeps it for the life
// of the process. instance() is set before anything else is built and cleared at the end
// of the destructor. While it lives it answers the entities (EntityScene) and the
// catalogue's recent categories (CatalogueRecentItems). Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Core/Catalogue/CatalogueRecentItems.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Scene/ApplicationListener.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/Property.h"

namespace engine3D {
class ArchitectureScene;
class SceneNode;
} // namespace engine3D

namespace proto::core {
class SceneManager;
}

namespace core {

class ArchitectureSiteManager;
class Background;
class DayTimeManager;
class EditorCamera;
class Grid;

class SceneManager : public Entity,
                     public ApplicationListener,
                     public EntityScene,
                     public CatalogueRecentItems {
public:
    // The scene-state format this version writes, and the newest it reads.
    static constexpr std::uint32_t kProtoVersion = 9;
    // The recent lists keep at most this many names.
    static constexpr std::size_t kMaxRecentNames = 40;
    // The plan view's background colour.
    static constexpr float kPlanBackground[3] = {0.76823497f, 0.805882f, 0.840392f};

    SceneManager();
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager* instance() { return sInstance; }

    // Closes the current site; the application calls it when it closes a project.
    void clear();

    // ---- Frame and views (SceneManagerFrame.cpp) ----
    // Once per frame from the application's update, after the listeners' update: the
    // edition mode, the sun and day time (3D states only), the camera, the site, every
    // entity of every storey node, the ground, then the background and the grid.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float extra) override;
    // The plan look: 2D scene mode on the plan background colour, the active light off at
    // intensity 1, no sky, no day-time effects.
    void setup2DView();
    // The 3D look: the sun as the active light, the impostor light back in place, the sky and
    // the day-time effects on.
    void setup3DView();
    void setup3DViewWithoutGrid();
    // Aims the sun at the centre of the current storey's objects and visible walls, and
    // gives the sun's shadows their box; (0, 0, 0) for an empty storey.
    void updateSunTarget();

    // ---- Scene state (SceneManagerState.cpp) ----
    // Camera, site, day time, then the versions: this one's and the creating one's.
    void save(proto::core::SceneManager& message);
    // False, with a pop-up and an ERROR line, for a scene of a newer version; nothing then
    // changes. Otherwise the versions, the camera, the sites, the old-project upgrade and
    // the day time, in this order.
    bool load(const proto::core::SceneManager& message);

    // ---- Scene ----
    engine3D::SceneNode* rootNode();
    engine3D::ArchitectureScene* architectureScene() const { return mArchitectureScene.get(); }
    ArchitectureSiteManager* architectureSiteManager() const { return mArchitectureSiteManager.get(); }
    DayTimeManager* dayTimeManager() const { return mDayTimeManager.get(); }
    EditorCamera* cameraManager() const { return mCameraManager.get(); }
    Background* background() const { return mBackground; }
    Grid* grid() const { return mGrid; }

    // ---- Recent lists and constraint surfaces ----
    // Each puts the name first in its list (an equal name moves there; the list keeps the
    // 40 most recent).
    void addRecentObject(const std::string& name);
    void addRecentJoinery(const std::string& name);
    // Listeners hear of it only when the list differs element by element.
    void setConstraintSurfaces(const std::vector<arch::ConstraintSurface>& surfaces) override;
    // Whether a current constraint surface belongs to the element (read with dependency
    // recording).
    bool hasConstraintSurfaceOfElement(const arch::Element* element);

    // ---- Sizes and the device ----
    // Screen points per metre (per foot in imperial units) in the plan view.
    float pixelsPerUnit();
    static float pixelsPerUnit(int targetHeight, float orthoSize, bool metric, double pixelRatio,
                               double screenScale);
    // The device has less than 1024 MB of physical memory.
    bool isLowMemoryDevice() override;
    static bool isLowMemory(std::int32_t physicalMegabytes) { return physicalMegabytes < 1024; }

    // ---- EntityScene ----
    void entityAttached(Entity*) override {}
    void entityDetached(Entity*) override {}
    void addRecentMaterial(const std::string& name) override;
    ArchitectureSite* currentSite() override;
    const std::vector<std::string>& recentNames(ERecentList list) override;
    void setRecentNames(ERecentList list, const std::vector<std::string>& names) override;
    // No object cuts anything yet: both append nothing.
    void computeObjectBooleans(const math::AABB3<float>& box, bool gable, bool freeWall,
                               bool commandGroupOpen, std::vector<math::ConvexVolume>& cutting,
                               std::vector<math::ConvexVolume>& keeping) override;
    void computeObjectBooleans(const std::vector<arch::Object*>& objects, const math::AABB3<float>& box,
                               bool gable, bool freeWall, bool commandGroupOpen,
                               std::vector<math::ConvexVolume>& cutting,
                               std::vector<math::ConvexVolume>& keeping) override;
    // No room grip yet.
    Entity* roomMoveGrip() override { return nullptr; }
    // The scene's "SunLight"; null without a scene.
    engine3D::Light* sunLight() override;
    // The camera ray through the screen point (pixels, y down) meets the plane; behind the
    // camera or parallel to the plane, the point at the default depth along the view.
    math::Vector3<float> screenPointOnPlane(const math::Vector2<float>& screenPoint,
                                            const math::Plane<float>& plane, float* outDistance) override;
    bool hasConstraintSurfaceOf(arch::Node* node) override;
    bool objectHasConstraintSurface(arch::Object* object) override;

    // ---- CatalogueRecentItems ----
    std::vector<std::string> getRecentObjects() override { return mRecent[eRecentObjects]; }
    std::vector<std::string> getRecentJoineries() override { return mRecent[eRecentJoineries]; }

    // Distance along the view used when a screen ray misses a plane.
    float defaultRayDepth = 100.0f;
    // The versions of the last loaded project; a refused load keeps them.
    std::uint32_t protoVersion = 0;
    std::string versionCode = "0";
    std::uint32_t creationProtoVersion = kProtoVersion;
    std::string creationVersionCode;

private:
    static inline SceneManager* sInstance = nullptr;

    EEditionModeState editionModeStateBinding();
    void onEditionModeStateChanged();
    void addRecent(ERecentList list, const std::string& name);

    std::unique_ptr<DayTimeManager> mDayTimeManager;
    std::unique_ptr<ArchitectureSiteManager> mArchitectureSiteManager;
    std::unique_ptr<EditorCamera> mCameraManager;
    std::unique_ptr<engine3D::ArchitectureScene> mArchitectureScene;
    Background* mBackground = nullptr;
    engine3D::SceneNode* mBackgroundNode = nullptr;
    Grid* mGrid = nullptr;
    engine3D::SceneNode* mGridNode = nullptr;
    std::array<std::vector<std::string>, 3> mRecent;

public:
    // The surfaces an object being dragged can snap to.
    utilities::BasicVectorProperty<arch::ConstraintSurface, SceneManager> constraintSurfaces{this};
    // The application's edition mode; dirty at construction, so that the first frame sets up
    // the view of the initial mode.
    utilities::Property<EEditionModeState, SceneManager, &SceneManager::editionModeStateBinding,
                        &SceneManager::onEditionModeStateChanged>
        editionModeState{this};
};

} // namespace core

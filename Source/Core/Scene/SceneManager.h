#pragma once
// Not the engine's scene: Engine3D/Scene draws a frame and Engine3D/SceneGraph holds its nodes;
// this is the core's editing scene of the open project, built on both.
//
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
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Core/Catalogue/CatalogueRecentItems.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Services/ApplicationListener.h"
#include "Math/MultiPolygon.h"
#include "Math/Ray.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/Property.h"

namespace engine3D {
class ArchitectureScene;
class SceneNode;
} // namespace engine3D

namespace proto::core {
class SceneManager;
}

namespace arch {
class ControlPoint;
class Element;
class Room;
class Storey;
class Wall;
class Wire;
} // namespace arch

namespace core {

class ArchitectureSiteManager;
class Background;
class DayTimeManager;
class EditorCamera;
class Grid;
class LightManager;
class SubEntity;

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
    // The most a stored scene's parse may build (ParseBudget's count: every message and
    // element of a repeated field), checked by whoever reads one from outside before it is
    // parsed: the parse's memory grows with the count whatever the model later makes of
    // it. A free wall of two nodes counts 52, and a scene at the budget (some 20,000 such
    // walls) opens in about 2 s and 270 MB. The largest benchmark house (5,580 walls on
    // three levels, a door and a table a cell) counts some 205,000.
    static constexpr std::size_t kMaxStoredElements = std::size_t(1) << 20;
    // What load did: loaded, or refused, and why.
    struct LoadResult {
        enum class Refusal { kNone, kNewerVersion, kBuilding };
        Refusal refusal = Refusal::kNone;
        explicit operator bool() const { return refusal == Refusal::kNone; }
    };
    // Refused, with a pop-up and an ERROR line, for a scene of a newer version; nothing then
    // changes. Otherwise the versions, the camera, the sites, the old-project upgrade and
    // the day time, in this order. Refused, without a pop-up (the caller reports it), when
    // the model refuses a stored building (it logged why): the versions are restored, no
    // site is left, and the day time is not read; the camera keeps what it read.
    LoadResult load(const proto::core::SceneManager& message);

    // ---- Scene ----
    engine3D::SceneNode* rootNode();
    engine3D::ArchitectureScene* architectureScene() const { return mArchitectureScene.get(); }
    ArchitectureSiteManager* architectureSiteManager() const { return mArchitectureSiteManager.get(); }
    DayTimeManager* dayTimeManager() const { return mDayTimeManager.get(); }
    EditorCamera* cameraManager() const { return mCameraManager.get(); }
    Background* background() const { return mBackground; }
    Grid* grid() const { return mGrid; }
    LightManager* lightManager() const { return mLightManager.get(); }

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

    // ---- Screen, picking, projection and snapping (SceneManagerQueries.cpp) ----
    // Screen points are pixels of the render target from its top-left corner, y down.

    // One surface a screen point can be projected on (projectionPlanes).
    struct ProjectionPlane {
        // A point p lies on it when normal · p + distance = 0.
        math::Plane<float> plane{{0.0f, 0.0f, 0.0f}, 0.0f};
        // The wall whose side this is; the room whose floor or slab top this is.
        arch::Wall* wall = nullptr;
        arch::Room* room = nullptr;
        // Reserved for the faces of objects, which give no plane yet; `side` 6 is none.
        arch::Object* object = nullptr;
        std::uint8_t side = 6;
        // Accepts any point: no shape test (the ground).
        bool unbounded = false;
        // The plan segment of a wall side.
        math::Vector2<float> segmentStart{0.0f, 0.0f};
        math::Vector2<float> segmentEnd{0.0f, 0.0f};
        // The top of a room's slab (a ceiling seen from above), not its floor.
        bool isTop = false;
        // The surface's extent in the plan (filled only when asked for).
        math::MultiPolygon<> shape;
        // The surface's base altitude and its height above it (0 for level surfaces).
        float altitude = 0.0f;
        float height = 0.0f;
    };
    // The result of snapToControlPointAxes: the point, and which coordinates were taken
    // from a control point.
    struct AxisSnap {
        float x = 0.0f;
        float y = 0.0f;
        bool alignedX = false;
        bool alignedY = false;
    };

    // The camera ray through a screen point: (2x/W − 1, 2(H − y)/H − 1) in device
    // coordinates. Without a camera or a render target, the default ray from the origin.
    math::Ray<float> screenRay(const math::Vector2<float>& screenPoint);
    // The first sub-entity under (x, y) that `skip` does not refuse, walking the
    // application's weighted pick results best first and each one's renderables in order; a
    // renderable without a sub-entity offers null, so `skip` must take null. Its result's
    // world point goes to outPoint (when given). Null, outPoint untouched, when every
    // candidate is refused or nothing is under the point.
    SubEntity* pick(int x, int y, const std::function<bool(SubEntity*)>& skip,
                    math::Vector3<float>* outPoint);
    // pick refusing nothing: the first candidate, null when it has no sub-entity.
    SubEntity* pickSubEntity(int x, int y, math::Vector3<float>* outPoint);
    // Appends the surfaces of the building a screen point can be projected on: the ground
    // first (at the current storey altitude in the plan view, at 0 otherwise), then the room
    // floors and slab tops of the levels at or below the current one, last level first, then
    // (includeWalls) the sides of the current storey's shown walls: the two long faces only
    // unless allWallSides, in 3D only those facing the camera. Shapes only withShapes.
    void projectionPlanes(std::vector<ProjectionPlane>& out, bool includeWalls, bool allWallSides,
                          bool withShapes);
    // The nearest surface point under a screen point among projectionPlanes (walls in 3D
    // only), lowered to that surface's base altitude: a touch on a wall face in 3D gives the
    // footprint point below it. Never fails; (0, 0, 0) when no distance is finite.
    math::Vector3<float> screenPointOnFloor(const math::Vector2<float>& screenPoint);
    // The snapping and merging distance at a world point: 40 grip sizes there in the plan
    // view, 60 in 3D. 0 without a camera manager.
    float snapTolerance(const math::Vector3<float>& point);
    // Aligns p on the x and on the y of nearby control points: the candidates, and with
    // snapping on the storey's points in the two bands of half-width tol through p. Each
    // coordinate takes the nearest point strictly within tol (the first on a tie) whose
    // vertical extent (up to the top of the rooms it carries) holds p.z; excluded points
    // never count.
    AxisSnap snapToControlPointAxes(arch::Storey* storey, const std::vector<arch::ControlPoint*>& candidates,
                                    const std::vector<arch::ControlPoint*>& excluded,
                                    const math::Vector3<float>& point, float tolerance);
    // With snapping on, moves p onto the nearest end of a wire of the current storey other
    // than `wire` when it lies within tol.
    void snapToWireEnds(arch::Wire* wire, math::Vector3<float>& point, float tolerance);

    // ---- Object clip volumes (SceneManagerQueries.cpp) ----
    // Appends the convex clip volumes of the roof booleans of those objects that meet
    // `volume` (touching counts), and unless flatBase or includeLowObjects stand more than
    // 0.001 above its bottom: each boolean gives, in clipVolumes, the prism above its plane
    // over its plan outline shrunk by 1 mm, and (mirrorToSecondary) the same in
    // secondaryClipVolumes. flatBase instead gives the half-space above the floor, and the
    // prism in secondaryClipVolumes only for an object reaching below the volume. With
    // neither flatBase nor mirrorToSecondary, the roof clip volumes of the objects' entities
    // that are not separated from the volume go to secondaryClipVolumes.
    void computeObjectBooleans(const std::vector<arch::Element*>& objects, const math::AABB3<float>& volume,
                               bool flatBase, bool includeLowObjects, bool mirrorToSecondary,
                               std::vector<math::ConvexVolume>& clipVolumes,
                               std::vector<math::ConvexVolume>& secondaryClipVolumes);
    // computeObjectBooleans over the objects of the first storey node's storey found in the
    // volume (its plan box, from its bottom over its height).
    void computeObjectBooleansInVolume(const math::AABB3<float>& volume, bool flatBase,
                                       bool includeLowObjects, bool mirrorToSecondary,
                                       std::vector<math::ConvexVolume>& clipVolumes,
                                       std::vector<math::ConvexVolume>& secondaryClipVolumes);

    // ---- EntityScene ----
    void entityAttached(Entity*) override {}
    void entityDetached(Entity*) override {}
    void addRecentMaterial(const std::string& name) override;
    ArchitectureSite* currentSite() override;
    const std::vector<std::string>& recentNames(ERecentList list) override;
    void setRecentNames(ERecentList list, const std::vector<std::string>& names) override;
    // computeObjectBooleansInVolume and computeObjectBooleans below, the structure's three
    // flags being flatBase, includeLowObjects and mirrorToSecondary in this order.
    void computeObjectBooleans(const math::AABB3<float>& box, bool gable, bool freeWall,
                               bool commandGroupOpen, std::vector<math::ConvexVolume>& cutting,
                               std::vector<math::ConvexVolume>& keeping) override;
    void computeObjectBooleans(const std::vector<arch::Object*>& objects, const math::AABB3<float>& box,
                               bool gable, bool freeWall, bool commandGroupOpen,
                               std::vector<math::ConvexVolume>& cutting,
                               std::vector<math::ConvexVolume>& keeping) override;
    // The room grips' handle (RoomGrips::grip); null before it is made.
    Entity* roomMoveGrip() override;
    // The scene's "SunLight"; null without a scene.
    engine3D::Light* sunLight() override;
    // Where the camera ray through the screen point (pixels, y down) meets the plane;
    // behind the camera or parallel to the plane, the camera position plus defaultRayDepth
    // along the viewing direction. outDistance gets the distance along the ray (negative
    // behind, the largest float when parallel). Without a camera or a render target: the
    // origin, at the largest float.
    math::Vector3<float> screenPointOnPlane(const math::Vector2<float>& screenPoint,
                                            const math::Plane<float>& plane, float* outDistance) override;
    bool hasConstraintSurfaceOf(arch::Node* node) override;
    bool objectHasConstraintSurface(arch::Object* object) override;
    // The architecture scene's root node.
    engine3D::SceneNode* rootSceneNode() override { return rootNode(); }
    float snapDistance(const math::Vector3<float>& point) override { return snapTolerance(point); }
    float screenDistance(const math::Vector3<float>& a, const math::Vector3<float>& b) override;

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
    // projectionPlanes into `out` from index `used` on, reusing the records already there;
    // returns the new count (records past it are left as they were).
    std::size_t fillProjectionPlanes(std::vector<ProjectionPlane>& out, std::size_t used, bool includeWalls,
                                     bool allWallSides, bool withShapes);
    // Step of computeObjectBooleans for one element.
    void appendObjectBooleans(arch::Element* element, const math::AABB3<float>& volume, bool flatBase,
                              bool includeLowObjects, bool mirrorToSecondary,
                              std::vector<math::ConvexVolume>& clipVolumes,
                              std::vector<math::ConvexVolume>& secondaryClipVolumes);

    std::unique_ptr<DayTimeManager> mDayTimeManager;
    std::unique_ptr<ArchitectureSiteManager> mArchitectureSiteManager;
    std::unique_ptr<EditorCamera> mCameraManager;
    std::unique_ptr<engine3D::ArchitectureScene> mArchitectureScene;
    Background* mBackground = nullptr;
    engine3D::SceneNode* mBackgroundNode = nullptr;
    Grid* mGrid = nullptr;
    engine3D::SceneNode* mGridNode = nullptr;
    std::array<std::vector<std::string>, 3> mRecent;
    std::unique_ptr<LightManager> mLightManager;

public:
    // The surfaces an object being dragged can snap to.
    utilities::BasicVectorProperty<arch::ConstraintSurface, SceneManager> constraintSurfaces{this};
    // The application's edition mode; dirty at construction, so that the first frame sets up
    // the view of the initial mode.
    utilities::Property<EEditionModeState, SceneManager, &SceneManager::editionModeStateBinding,
                        &SceneManager::onEditionModeStateChanged>
        editionModeState{this};

    // ---- Object grips (ObjectGrips.h) ----
    // The contour and manipulators of a selection of objects and plan images.
    class ObjectGrips;
    ObjectGrips* objectGrips() const { return mObjectGrips.get(); }
    // The object grips' distance dimension for axis 3, 4, 5 or 6.
    Entity* distanceDimensionForAxis(int axis) override;

    // ---- Wall, room and wire grips (WallGrips.h, RoomGrips.h, WireGrips.h) ----
    class WallGrips;
    class RoomGrips;
    class WireGrips;
    WallGrips& wallGrips() { return *mWallGrips; }
    RoomGrips& roomGrips() { return *mRoomGrips; }
    WireGrips& wireGrips() { return *mWireGrips; }
    // How far the side-0 wall tab reaches out from the selected wall; 0 while it is hidden.
    float wallGripExtent() override;

private:
    // Hangs on the scene's root node; registered as the rotate and scale grips' owner.
    std::unique_ptr<ObjectGrips> mObjectGrips;
    std::unique_ptr<WallGrips> mWallGrips;
    std::unique_ptr<RoomGrips> mRoomGrips;
    std::unique_ptr<WireGrips> mWireGrips;
};

} // namespace core

#pragma once
// The scene side of one building. It owns the building model (arch::Architecture) and
// listens to it, keeps one storey node per storey and knows the current one, owns the
// ground entity and the scene nodes every entity of the building hangs under
// ("ArchitectureNode", a child of the node given at construction), follows the level the
// user works on (the current storey altitude) through the model's level descriptors,
// mirrors the settings' units flag into the model, finds the entity of any element, and
// saves itself into and loads itself from a proto::core::ArchitectureSite message.
//
// Levels: a level is identified by its altitude, compared with a tolerance of 0.001 m.
// When the descriptors change (walls raised, levels added or removed) the site keeps the
// user on the level that holds the same node lists as before, else on the highest level
// not above the previous altitude.
//
// Created and deleted by the site manager; tearing a site down leaves nothing in the undo
// history. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Architecture/ArchitectureListener.h"
#include "Architecture/Id.h"
#include "Architecture/StoreyDesc.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace arch {
class Architecture;
class Comment;
class ControlPoint;
class Element;
class Object;
class Plan;
class Room;
class Wall;
class Wire;
} // namespace arch

namespace engine3D {
class SceneNode;
}

namespace proto::core {
class ArchitectureSite;
}

namespace core {

class ArchitectureSiteListener;
class CommentEntity;
class ControlPointEntity;
class EditorCamera;
class ElementEntity;
class GroundEntity;
class ObjectEntity;
class PlanEntity;
class RoomEntity;
class StoreyNode;
class WallEntity;
class WireEntity;

class ArchitectureSite : public arch::ArchitectureListener, public utilities::PropertyOwner {
public:
    using StoreyNodeMap = std::map<arch::Storey*, std::unique_ptr<StoreyNode>>;

    // The recent lists a loaded file may restore: as many as the live lists keep.
    static constexpr std::size_t kMaxRecentNames = 40;

    // A new building with one storey (current, its node active) and an environment (and
    // so a ground entity), its scene node a child of `parent`.
    explicit ArchitectureSite(engine3D::SceneNode* parent);
    // Empties the building inside a command group that is then discarded, then deletes
    // the storey nodes, the ground, the building and the scene nodes.
    ~ArchitectureSite() override;
    ArchitectureSite(const ArchitectureSite&) = delete;
    ArchitectureSite& operator=(const ArchitectureSite&) = delete;

    // ---- What the building tells ----
    // A new node for the storey, made current.
    void storeyAdded(arch::Storey* storey) override;
    // The storey's node is told to the listeners and deleted; when it was current, the
    // node of the last remaining storey becomes current. A storey without a node is told
    // to the listeners as null and changes nothing else.
    void storeyRemoved(arch::Storey* storey) override;
    // A new ground entity on a new node, in place of the old ones.
    void environmentChanged(arch::Environment* environment) override;

    // ---- Storey nodes ----
    // Deactivates the current node, stores `node` and activates it, then tells the
    // listeners. Nothing when it is current already.
    void setCurrentStoreyNode(StoreyNode* node);
    // Read with dependency recording; null while there is none.
    StoreyNode* currentStoreyNode() { return mCurrentStoreyNode.get(); }
    // The node of the map's first storey, or null.
    StoreyNode* firstStoreyNode() const;
    StoreyNodeMap::const_iterator storeyNodesBegin() const { return mStoreyNodes.begin(); }
    StoreyNodeMap::const_iterator storeyNodesEnd() const { return mStoreyNodes.end(); }

    engine3D::SceneNode* sceneNode() const { return mSceneNode.get(); }
    GroundEntity* groundEntity() const { return mGroundEntity.get(); }
    arch::Architecture* architecture() const { return mArchitecture.get(); }

    // Appends; removing takes out the first occurrence.
    void addListener(ArchitectureSiteListener* listener);
    void removeListener(ArchitectureSiteListener* listener);

    // ---- Levels (ArchitectureSiteLevels.cpp) ----
    // The altitude of the current level (metres), read with dependency recording.
    float currentStoreyAltitude() { return mCurrentStoreyAltitude.get(); }
    // Makes the level of descriptor `index` current; nothing for an index out of range.
    void selectStorey(int index);
    // The first level above the current one, the last one below it; nothing when none.
    void selectStoreyAbove();
    void selectStoreyBelow();
    // The index of the current level's descriptor, 0 when no descriptor is at the altitude.
    int currentStoreyIndex();
    // The number of the current level counted from the ground level (0), over the levels
    // that stand on node lists.
    int currentStoreyNumber();
    // The current level's descriptor, else the first one; null when there is none.
    arch::StoreyDesc* currentStoreyDesc();

    // ---- Entity look-ups (ArchitectureSiteLookups.cpp) ----
    // Each gives the element's entity when it is of the named class, otherwise null.
    ObjectEntity* objectEntityOf(arch::Object* object);
    RoomEntity* roomEntityOf(arch::Room* room);
    PlanEntity* planEntityOf(arch::Plan* plan);
    WireEntity* wireEntityOf(arch::Wire* wire);
    CommentEntity* commentEntityOf(arch::Comment* comment);
    // Without bringing the lazily made entities up to date first.
    WallEntity* cachedWallEntityOf(arch::Wall* wall);
    // These bring the current storey node's wall (control-point, both) entities up to date
    // first.
    WallEntity* wallEntityOf(arch::Wall* wall);
    ControlPointEntity* controlPointEntityOf(arch::ControlPoint* controlPoint);
    ElementEntity* elementEntityOf(arch::Element* element);
    // Append the entities of the current storey's objects (rooms, walls) that have one, in
    // the storey's order; nothing without a current storey node.
    void currentStoreyObjectEntities(std::vector<ObjectEntity*>& out);
    void currentStoreyRoomEntities(std::vector<RoomEntity*>& out);
    void currentStoreyWallEntities(std::vector<WallEntity*>& out);
    // Every entity registered by the current storey node.
    void currentStoreyNodeEntities(std::vector<ElementEntity*>& out);

    // ---- Frame and persistence ----
    // Once per frame from the site manager: the current storey node's update, the units
    // flag, then the ground's per-frame update.
    void update(float elapsed);
    // Writes the building, the scene manager's recent lists and the current level.
    void save(proto::core::ArchitectureSite& message);
    // Loads the building with the given format version (the storey nodes and entities
    // follow), restores the recent lists (at most kMaxRecentNames names each) and the
    // current level. False when the building refuses the stored one (it logged why): the
    // building, the lists and the level are then as they were.
    bool load(const proto::core::ArchitectureSite& message, std::int32_t version);

private:
    float currentStoreyAltitudeBinding();
    void onCurrentStoreyAltitudeChanged();
    bool inMeters2Binding();
    void inMeters2Changed();
    // Sets the altitude as though the binding had chosen it, then has the binding confirm
    // it at the next read.
    void imposeCurrentStoreyAltitude(float altitude);
    template <typename F> void notifyListeners(F&& notify) {
        const std::vector<ArchitectureSiteListener*> listeners = mListeners;
        for (ArchitectureSiteListener* listener : listeners) notify(listener);
    }

    StoreyNodeMap mStoreyNodes;
    std::vector<ArchitectureSiteListener*> mListeners;
    utilities::BasicProperty<StoreyNode*, ArchitectureSite, &ArchitectureSite::emptySlot> mCurrentStoreyNode{
        this, nullptr};
    std::unique_ptr<arch::Architecture> mArchitecture;
    // The site's nodes: the site deletes them itself (the destructor, in its own order),
    // before the parent node would, and a node's deletion takes it out of its parent.
    std::unique_ptr<engine3D::SceneNode> mSceneNode;
    std::unique_ptr<engine3D::SceneNode> mGroundNode;
    std::unique_ptr<GroundEntity> mGroundEntity;
    utilities::Property<float, ArchitectureSite, &ArchitectureSite::currentStoreyAltitudeBinding,
                        &ArchitectureSite::onCurrentStoreyAltitudeChanged>
        mCurrentStoreyAltitude{this};
    std::vector<arch::Id> mCurrentLevelTopNodeLists;
    std::vector<arch::Id> mCurrentLevelBottomNodeLists;

public:
    // The settings' metric-units flag, mirrored into the building as it changes.
    utilities::Property<bool, ArchitectureSite, &ArchitectureSite::inMeters2Binding,
                        &ArchitectureSite::inMeters2Changed>
        inMeters2{this};

    // Whether the plan is zoomed in below the ortho size (30 m of view height) under which
    // the settings' flag shows every wall dimension line. One flag for the site, so that a
    // zoom step marks the walls' dimension visibility only when it crosses that size
    // (WallEntityDimensions.cpp, beside the size).
    bool dimensionsZoomedIn();

private:
    bool dimensionsZoomedInBinding();

    // The camera the flag was last worked out from: another one makes it work again.
    EditorCamera* mDimensionsCamera = nullptr;
    utilities::Property<bool, ArchitectureSite, &ArchitectureSite::dimensionsZoomedInBinding,
                        &ArchitectureSite::emptySlot>
        mDimensionsZoomedIn{this};

public:
    // What the wall faces' meshes take from the edition mode: none in the plan, the shown
    // faces in 3D, every face in the second 3D view. One value for the site, so that a change
    // of mode within one class (into 3D and on to "switching to 3D", as an export's restore
    // does) rebuilds no face (WallEntityFaceMeshes.cpp, beside the faces' binding).
    enum class WallFacesMode : std::uint8_t { kNone, kShown, kAll };
    WallFacesMode wallFacesMode() { return mWallFacesMode.get(); }

private:
    WallFacesMode wallFacesModeBinding();

    utilities::Property<WallFacesMode, ArchitectureSite, &ArchitectureSite::wallFacesModeBinding,
                        &ArchitectureSite::emptySlot>
        mWallFacesMode{this};
};

} // namespace core

#pragma once
// The entity of one room or terrain: the scene-side mirror of an arch::Room. In the plan it
// shows a filled area, the outlines of the openings objects cut into the floor and a label
// with the room's name and area; in 3D the floor, the ceiling, the faces of both slabs and
// the sides of their openings, lit by a point light of its own.
//
// This class holds the parts, the light, the label and their nodes, the reactive state the
// drawing follows (where the room lies against the level the user works on, whether it is
// shown at all, the edition mode), the two spatial queries that find the objects cutting
// its slabs and the rooms around it, and the operations other parts of the editor call.
//
// Parts ("room_…", see RoomEntity.cpp): the plan fill and its opening strokes; the top of
// the top slab, its openings, the ceiling, the floor, the bottom slab's openings and its
// underside; and a floor-thickness part that is never shown.
//
// Scene nodes: the label node (carrying the label's node) and the light node hang under
// the site's node from construction; the label node leaves it when the entity is detached,
// the light node when the entity is deleted. The entity owns both nodes, the light and the
// label.
//
// Made by the storey node for each room of its storey, deleted by it. Main thread only;
// the bindings run lazily inside property reads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Architecture/Objects/FindCollidingObjectsQuery.h"
#include "Architecture/Rooms/FindCollidingNodeListsQuery.h"
#include "Core/Entities/StructureEntity.h"
#include "Core/SettingsListener.h"
#include "Math/AABB3.h"
#include "Math/MultiPolygon.h"
#include "Math/Polygon.h"
#include "Math/Ring2.h"
#include "Math/Vector3.h"
#include "Math/VolumeClipping.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace arch {
class Room;
}

namespace engine3D {
class DynamicStorage;
class Light;
class SceneNode;
} // namespace engine3D

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class ArchitectureSite;
class TextEntity;

class RoomEntity : public StructureEntity, public SettingsListener {
public:
    using MultiPolygon2D = math::MultiPolygon<math::Polygon<math::Ring2<float>>>;

    // The names of the parts.
    static constexpr const char* kFill = "room_fill";
    static constexpr const char* kFillOpeningsStrokes = "room_fillOpeningsStrokes";
    static constexpr const char* kTopSlabTop = "room_topSlabTop";
    static constexpr const char* kTopSlabOpenings = "room_topSlabOpenings";
    static constexpr const char* kCeiling = "room_ceiling";
    static constexpr const char* kFloor = "room_floor";
    static constexpr const char* kBottomSlabOpenings = "room_bottomSlabOpenings";
    static constexpr const char* kBottomSlabBottom = "room_bottomSlabBottom";
    static constexpr const char* kFloorThickness = "room_floorThickness";
    static constexpr std::array<const char*, 9> kPartNames = {
        kFill,  kFillOpeningsStrokes, kTopSlabTop,       kTopSlabOpenings, kCeiling,
        kFloor, kBottomSlabOpenings,  kBottomSlabBottom, kFloorThickness};

    // Bound to `room` (which may be null) on the storey node's site, then constructed.
    RoomEntity(arch::Room* room, StoreyNode* storeyNode);
    // Leaves the settings, takes the 3D parts out of the scene, then deletes the label, the
    // nodes and the light.
    ~RoomEntity() override;

    // ---- Entity ----
    void onAttached() override;
    // Takes the label node off the site's node first.
    void onDetached() override;
    bool dragEntered(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                     bool quiet) override;
    void dragExited(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                    bool quiet) override;
    void dropped(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                 bool quiet) override;
    void dragMoved(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                   bool quiet) override;
    // Evaluates the entity's state in a fixed order, then the label's update, then the
    // structure entity's.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    RoomEntity* asRoomEntity() override { return this; }
    const RoomEntity* asRoomEntity() const override { return this; }

    // ---- What the editor asks ----
    // The bound room, null when none (read with dependency recording).
    arch::Room* room();
    // The room's name; empty without a room.
    std::string name();
    // Renames the room, undoably.
    void setName(const std::string& name);
    // The room's indoor area in the user's units ("12.5 m²"); empty without the
    // localisation or a room.
    std::string areaText();
    // Appends the entity of each of the room's walls, in the room's order; a wall without an
    // entity appends null.
    void appendWallEntities(std::vector<ElementEntity*>& out);
    // The room's 3D box; the empty box without a room.
    math::AABB3<float> elementBox();
    // The light's colour: 1.3 on each channel while the render engine's shadows feature is
    // on, else 1.0.
    void updateLightColor();
    // The name and overlay colour of the ceiling's or floor's material.
    void ceilingMaterialInfo(std::string& name, math::Vector3<float>& overlayColor);
    void floorMaterialInfo(std::string& name, math::Vector3<float>& overlayColor);
    // A stamp taken again each time a surface part is given another material, the only way
    // the two answers above change: a reader may keep them while the stamp stays the same.
    // Stamps come from one counter for every room entity, so no two states share one.
    std::uint64_t surfacesRevision() const { return mSurfacesRevision; }
    // The last stamp given to any room entity: while it stays the same, no surface changed.
    static std::uint64_t lastSurfacesRevision() { return sLastSurfacesRevision; }
    TextEntity* label() const { return mLabel.get(); }
    engine3D::Light* light() const { return mLight.get(); }
    engine3D::SceneNode* labelNode() const { return mLabelNode.get(); }
    engine3D::SceneNode* labelTextNode() const { return mLabelTextNode.get(); }
    engine3D::SceneNode* lightNode() const { return mLightNode.get(); }
    // Shows or hides the part and each of its renderables, which enter the architecture
    // scene while shown and leave it while hidden.
    void setSubEntityVisible(SubEntity* subEntity, bool visible);
    // The part of that name; null when the entity has none. A view, so that asking with
    // a part-name constant makes no string.
    SubEntity* subEntity(std::string_view name) const;
    // The same for a C string. The bindings ask with the part-name constants many times a
    // frame: those are found by their address, without measuring or comparing any text.
    SubEntity* subEntity(const char* name) const {
        if (name == nullptr) return nullptr;
        for (std::size_t i = 0; i < kPartNames.size(); ++i)
            if (name == kPartNames[i]) return mParts[i];
        return subEntity(std::string_view(name));
    }

    // Whether a floor may close the top of the slab it stands on: no outline of it crosses
    // itself, and each encloses more than a sliver. A floor that fails hides none of the
    // slab, since its area cannot be trusted.
    static bool isSoundFloor(const MultiPolygon2D& floor);

    // The name for a new room (or terrain) of `site`'s current storey: the localised word
    // and the first counter from 01 that no room of the same kind bears ("Room 01"); the
    // word with 01 without a site.
    static std::string defaultName(ArchitectureSite* site, bool terrain);

    // The queries over the room's storey: the objects whose model booleans may cut the
    // room's slabs, and the node lists (other rooms) whose box meets the contour's box.
    arch::FindCollidingObjectsQuery<math::Ring2<float>> collidingObjectsQuery{nullptr, {}, {}, {}};
    arch::FindCollidingNodeListsQuery collidingNodeListsQuery{nullptr, {}};

private:
    // Construction in its steps (RoomEntity.cpp).
    void construct();
    void createParts();
    void createLabel();
    void createLight();
    void setUpQueries();
    void materialInfo(const char* part, std::string& name, math::Vector3<float>& overlayColor) const;
    // See surfacesRevision(); main thread only, like every entity.
    static inline std::uint64_t sLastSurfacesRevision = 0;
    std::uint64_t mSurfacesRevision = ++sLastSurfacesRevision;

    // The level, visibility and mode bindings (RoomEntityState.cpp).
    EEditionModeState editionModeStateBinding();
    void onEditionModeStateChanged();
    VisibilityByCurrentStoreyAltitude visibilityByCurrentStoreyAltitudeBinding();
    bool visibilityBinding();
    void onVisibilityChanged() { lastVisibility.set(visibility.cachedValue()); }
    bool shownInView();

    // The drawing's bindings and handlers (RoomEntityDrawing.cpp).
    std::uint32_t textDirtyBinding();
    std::uint32_t labelScaleDirtyBinding();
    std::uint32_t labelScreenScaleDirtyBinding();
    std::uint32_t subEntititesVisibleDirtyBinding();
    std::uint32_t threeDPartsVisibleDirtyBinding();
    std::uint32_t fillSubEntityDirtyBinding();
    std::uint32_t planDrawingDirtyBinding();
    // The fill's triangles and the cut-outs' outline segments, at the floor's height.
    std::vector<math::Vector3<float>> planFillBinding();
    std::vector<math::Vector3<float>> planOutlinesBinding();
    std::uint32_t threeDSubEntitiesDirtyBinding();
    std::uint32_t renderingStateDirtyBinding();
    // isSecond3DView, read after the edition mode is brought up to date (without depending
    // on it), so that it never lags behind the mode.
    bool second3DViewShown();
    // The same for floorSplitsTJunctions.
    bool floorSplitsAtTJunctions();
    MultiPolygon2D floorObjectsBooleansBinding();
    MultiPolygon2D ceilingObjectsBooleansBinding();
    std::string floorMaterialBinding();
    std::string ceilingMaterialBinding();
    std::string topSlabTopMaterialBinding();
    std::string bottomSlabBottomMaterialBinding();
    std::string topSlabOpeningsMaterialBinding();
    std::string bottomSlabOpeningsMaterialBinding();
    // Each loads the named material file into its part's material (RoomEntitySurfaces.cpp).
    void onFloorMaterialChanged();
    void onCeilingMaterialChanged();
    void onTopSlabTopMaterialChanged();
    void onBottomSlabBottomMaterialChanged();
    void onTopSlabOpeningsMaterialChanged();
    void onBottomSlabOpeningsMaterialChanged();
    void loadSurfaceMaterial(const char* part, const std::string& name);
    bool isCeilingVisibleBinding();
    bool isTopSlabTopVisibleBinding();
    bool isFloor3DVisibleBinding();
    bool isTerrainBinding();
    void onIsCeilingVisibleChanged() {}
    void onIsTopSlabTopVisibleChanged() {}
    void onIsFloor3DVisibleChanged();
    void onIsTerrainChanged() {}
    engine3D::Light* assignedLightBinding();

    // The cut-outs (RoomEntityCutOuts.cpp): the union of the plan outlines of the floor and
    // ceiling volumes of the objects through the slab between `lower` and `upper`.
    MultiPolygon2D objectsBooleansBetween(float lower, float upper);
    // Whether the selection tool holds the room grip pressed (the room is being moved).
    bool isDraggedByItsGrip();

    // The meshes (RoomEntityMeshes.cpp): one surface cut by the objects' volumes and
    // uploaded into the part's first renderable (with one normal for all vertices, or flat
    // normals when `normal` is null); the sides of each cut-out, inset a little, where its
    // outline lies inside `inside`, from `top` down to `bottom`.
    void uploadSurface(SubEntity* sub, const std::vector<math::Vector3<float>>& positions,
                       const math::Vector3<float>* normal);
    static void appendOpeningSides(const MultiPolygon2D& cutOuts, const MultiPolygon2D& inside, float top,
                                   float bottom, std::vector<math::Vector3<float>>& out);
    // The outlines of the two slab faces, less what the rooms around cover
    // (RoomEntitySlabFaces.cpp).
    MultiPolygon2D bottomSlabFaceBinding();
    MultiPolygon2D topSlabFaceBinding();
    // Makes the part's renderable (empty, from `emptyStorage`) the first time the part is
    // shown; a hidden part keeps it, out of the scene, with its mesh (RoomEntitySurfaces.cpp).
    // `shown` is whether the part was just shown.
    void ensure3DRenderable(SubEntity* sub, bool shown, const char* renderableName, std::uint16_t layers,
                            const engine3D::DynamicStorage& emptyStorage);

    std::unique_ptr<engine3D::Light> mLight;
    std::unique_ptr<engine3D::SceneNode> mLightNode;
    std::unique_ptr<engine3D::SceneNode> mLabelNode;
    std::unique_ptr<engine3D::SceneNode> mLabelTextNode;
    std::unique_ptr<TextEntity> mLabel;
    SubEntity* mFloorThickness = nullptr;
    // The parts in kPartNames' order, made once at construction: the bindings ask for them
    // by name many times a frame, and the entity's map of parts is a tree of nodes spread
    // over the heap.
    std::array<SubEntity*, kPartNames.size()> mParts{};
    // What the plan's fill and strokes last received, and whether they received anything.
    std::vector<math::Vector3<float>> mDrawnFill;
    std::vector<math::Vector3<float>> mDrawnOutlines;
    bool mPlanDrawn = false;
    // Whether threeDPartsVisibleDirty last showed any of the five 3D parts.
    bool mThreeDPartShown = false;
    // Open while a material is dragged over the room; not owned.
    utilities::UndoCommandGroup* mDropCommandGroup = nullptr;

public:
    // The application's edition mode; a change switches the light.
    utilities::Property<EEditionModeState, RoomEntity, &RoomEntity::editionModeStateBinding,
                        &RoomEntity::onEditionModeStateChanged>
        editionModeState{this};
    // Dirty counter: the label's text, place and visibility.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::textDirtyBinding, &RoomEntity::emptySlot>
        textDirty{this};
    // Dirty counter: the label's scale, which keeps its size on screen, brought up to date
    // while the label shows; and the scale itself, which keeps its links to the camera and
    // the label's place while the label is hidden.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::labelScaleDirtyBinding,
                        &RoomEntity::emptySlot>
        labelScaleDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::labelScreenScaleDirtyBinding,
                        &RoomEntity::emptySlot>
        labelScreenScaleDirty{this};
    // Where the room lies against the level the user works on.
    utilities::Property<VisibilityByCurrentStoreyAltitude, RoomEntity,
                        &RoomEntity::visibilityByCurrentStoreyAltitudeBinding, &RoomEntity::emptySlot>
        visibilityByCurrentStoreyAltitude{this};
    // Whether the room is shown at all in the current view.
    utilities::Property<bool, RoomEntity, &RoomEntity::visibilityBinding, &RoomEntity::onVisibilityChanged>
        visibility{this};
    // What visibility last answered, stored by its change member: the parts' visibility
    // reads it, so that a change of the level or the mode that leaves the room shown (or
    // hidden) stops at visibility. Read through shownInView(), which brings visibility up
    // to date first.
    utilities::BasicProperty<bool, RoomEntity, &RoomEntity::emptySlot> lastVisibility{this, false};
    // Dirty counter: the visibility of every part. Then the five 3D parts of the slabs and
    // the ceiling, read outside the plan only, which keeps its links to the rules it follows
    // while the plan hides those parts; its value is the set of those parts it shows.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::subEntititesVisibleDirtyBinding,
                        &RoomEntity::emptySlot>
        subEntititesVisibleDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::threeDPartsVisibleDirtyBinding,
                        &RoomEntity::emptySlot>
        threeDPartsVisibleDirty{this};
    // What the plan fill and its opening strokes show; computed when the plan is drawn.
    utilities::Property<std::vector<math::Vector3<float>>, RoomEntity, &RoomEntity::planFillBinding,
                        &RoomEntity::emptySlot>
        planFill{this};
    utilities::Property<std::vector<math::Vector3<float>>, RoomEntity, &RoomEntity::planOutlinesBinding,
                        &RoomEntity::emptySlot>
        planOutlines{this};
    // Dirty counters: the plan fill and its opening strokes, brought up to date in the plan
    // only; and their upload, which fillSubEntityDirty reads there.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::fillSubEntityDirtyBinding,
                        &RoomEntity::emptySlot>
        fillSubEntityDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::planDrawingDirtyBinding,
                        &RoomEntity::emptySlot>
        planDrawingDirty{this};
    // Dirty counter: the 3D meshes of the parts shown, brought up to date in 3D only.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::threeDSubEntitiesDirtyBinding,
                        &RoomEntity::emptySlot>
        threeDSubEntitiesDirty{this};
    // Whether the second 3D view is shown, stored by each change of the edition mode: the
    // colours, the label's style and the fill's programs ask of it alone, so that a switch
    // between the plan and 3D, which leaves it as it is, does not even mark them. Read
    // through second3DViewShown(), which brings the mode up to date first.
    utilities::BasicProperty<bool, RoomEntity, &RoomEntity::emptySlot> isSecond3DView{this, false};
    // Dirty counter: highlight, colours and line width.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::renderingStateDirtyBinding,
                        &RoomEntity::emptySlot>
        renderingStateDirty{this};
    // The plan outlines of what objects cut out of the floor slab and the ceiling slab.
    utilities::Property<MultiPolygon2D, RoomEntity, &RoomEntity::floorObjectsBooleansBinding,
                        &RoomEntity::emptySlot>
        floorObjectsBooleans{this};
    utilities::Property<MultiPolygon2D, RoomEntity, &RoomEntity::ceilingObjectsBooleansBinding,
                        &RoomEntity::emptySlot>
        ceilingObjectsBooleans{this};
    // The underside of the floor slab less where rooms below close it, and the top of the
    // top slab less where rooms above or beside cover it; what the 3D meshes of both
    // faces start from.
    utilities::Property<MultiPolygon2D, RoomEntity, &RoomEntity::bottomSlabFaceBinding,
                        &RoomEntity::emptySlot>
        bottomSlabFace{this};
    utilities::Property<MultiPolygon2D, RoomEntity, &RoomEntity::topSlabFaceBinding, &RoomEntity::emptySlot>
        topSlabFace{this};
    // The material names of the six 3D surfaces.
    utilities::Property<std::string, RoomEntity, &RoomEntity::floorMaterialBinding,
                        &RoomEntity::onFloorMaterialChanged>
        floorMaterial{this};
    utilities::Property<std::string, RoomEntity, &RoomEntity::ceilingMaterialBinding,
                        &RoomEntity::onCeilingMaterialChanged>
        ceilingMaterial{this};
    utilities::Property<std::string, RoomEntity, &RoomEntity::topSlabTopMaterialBinding,
                        &RoomEntity::onTopSlabTopMaterialChanged>
        topSlabTopMaterial{this};
    utilities::Property<std::string, RoomEntity, &RoomEntity::bottomSlabBottomMaterialBinding,
                        &RoomEntity::onBottomSlabBottomMaterialChanged>
        bottomSlabBottomMaterial{this};
    utilities::Property<std::string, RoomEntity, &RoomEntity::topSlabOpeningsMaterialBinding,
                        &RoomEntity::onTopSlabOpeningsMaterialChanged>
        topSlabOpeningsMaterial{this};
    utilities::Property<std::string, RoomEntity, &RoomEntity::bottomSlabOpeningsMaterialBinding,
                        &RoomEntity::onBottomSlabOpeningsMaterialChanged>
        bottomSlabOpeningsMaterial{this};
    // The 3D visibility rules read by the wall entities, and the terrain flag.
    utilities::Property<bool, RoomEntity, &RoomEntity::isCeilingVisibleBinding,
                        &RoomEntity::onIsCeilingVisibleChanged>
        isCeilingVisible{this};
    utilities::Property<bool, RoomEntity, &RoomEntity::isTopSlabTopVisibleBinding,
                        &RoomEntity::onIsTopSlabTopVisibleChanged>
        isTopSlabTopVisible{this};
    utilities::Property<bool, RoomEntity, &RoomEntity::isFloor3DVisibleBinding,
                        &RoomEntity::onIsFloor3DVisibleChanged>
        isFloor3DVisible{this};
    utilities::Property<bool, RoomEntity, &RoomEntity::isTerrainBinding, &RoomEntity::onIsTerrainChanged>
        isTerrain{this};
    // The room's light while its ceiling is shown, else null: what the light manager and
    // the entities inside the room link.
    utilities::Property<engine3D::Light*, RoomEntity, &RoomEntity::assignedLightBinding,
                        &RoomEntity::emptySlot>
        assignedLight{this};

private:
    // The groups of renderingStateDirty (RoomEntityDrawing.cpp).
    std::uint32_t surfaceHighlightsDirtyBinding();
    std::uint32_t labelStyleDirtyBinding();
    std::uint32_t planColoursDirtyBinding();
    std::uint32_t labelContentDirtyBinding();
    // The six material names read in the frame's order (RoomEntityState.cpp).
    std::uint32_t surfaceMaterialsDirtyBinding();

public:
    // Dirty counters read by renderingStateDirty, apart so that each runs only when what
    // it depends on changes: the highlights of the six 3D surfaces (selection, validity,
    // the wall tops, and each reload of their materials, which resets them); the label's
    // colour and font and the strokes' width (skin and view); and the plan fill's and
    // strokes' colours, the only ones that follow the level the user works on.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::surfaceHighlightsDirtyBinding,
                        &RoomEntity::emptySlot>
        surfaceHighlightsDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::labelStyleDirtyBinding,
                        &RoomEntity::emptySlot>
        labelStyleDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::planColoursDirtyBinding,
                        &RoomEntity::emptySlot>
        planColoursDirty{this};
    // Dirty counter: the label's text and place, read by textDirty while the label shows.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::labelContentDirtyBinding,
                        &RoomEntity::emptySlot>
        labelContentDirty{this};
    // Dirty counter: the material names of the six 3D surfaces, each loaded into its part
    // when it changes. The frame reads this one counter in their place, so that a frame
    // run for something else (a change of the level the user works on reaches every
    // room) does not look at six properties that did not move.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::surfaceMaterialsDirtyBinding,
                        &RoomEntity::emptySlot>
        surfaceMaterialsDirty{this};

private:
    // The 3D meshes, one part each (RoomEntityMeshes.cpp). None reads the edition mode: a
    // room keeps its 3D renderables and their meshes while the plan hides them, so that
    // entering 3D shows them as they are and builds again only the parts whose inputs
    // changed meanwhile. threeDSubEntitiesDirty reads the meshes of the parts shown, and
    // only in 3D.
    std::uint32_t threeDMeshesDirtyBinding();
    std::uint32_t objectCutVolumesDirtyBinding();
    std::uint32_t floorMeshDirtyBinding();
    std::uint32_t bottomSlabBottomMeshDirtyBinding();
    std::uint32_t bottomSlabOpeningsMeshDirtyBinding();
    std::uint32_t ceilingMeshDirtyBinding();
    std::uint32_t topSlabTopMeshDirtyBinding();
    std::uint32_t topSlabOpeningsMeshDirtyBinding();
    // The plan fill's programs and the blending of the fill and the floor
    // (RoomEntitySurfaces.cpp).
    std::uint32_t fillDrawingDirtyBinding();

    // The objects' volumes that cut the meshes and those that keep what they hold, as
    // objectCutVolumesDirty last computed them.
    std::vector<math::ConvexVolume> mCuttingVolumes;
    std::vector<math::ConvexVolume> mKeepingVolumes;

public:
    // Whether the floor is split at its T-junctions: in the second 3D view and on the way
    // to it. Stored by each change of the edition mode, like isSecond3DView, so that a
    // switch between the plan and 3D does not mark the floor's mesh; read through
    // floorSplitsAtTJunctions().
    utilities::BasicProperty<bool, RoomEntity, &RoomEntity::emptySlot> floorSplitsTJunctions{this, false};
    // Dirty counter: the meshes of the parts shown, read by threeDSubEntitiesDirty outside
    // the plan; it keeps its links to the parts while the plan does not read it.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::threeDMeshesDirtyBinding,
                        &RoomEntity::emptySlot>
        threeDMeshesDirty{this};
    // Dirty counter: the objects' cut volumes around the room.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::objectCutVolumesDirtyBinding,
                        &RoomEntity::emptySlot>
        objectCutVolumesDirty{this};
    // Dirty counters: each builds and uploads one part's mesh.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::floorMeshDirtyBinding, &RoomEntity::emptySlot>
        floorMeshDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::bottomSlabBottomMeshDirtyBinding,
                        &RoomEntity::emptySlot>
        bottomSlabBottomMeshDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::bottomSlabOpeningsMeshDirtyBinding,
                        &RoomEntity::emptySlot>
        bottomSlabOpeningsMeshDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::ceilingMeshDirtyBinding,
                        &RoomEntity::emptySlot>
        ceilingMeshDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::topSlabTopMeshDirtyBinding,
                        &RoomEntity::emptySlot>
        topSlabTopMeshDirty{this};
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::topSlabOpeningsMeshDirtyBinding,
                        &RoomEntity::emptySlot>
        topSlabOpeningsMeshDirty{this};
    // Dirty counter: the plan fill's and strokes' programs and the blending of the fill and
    // the floor, which follow the second 3D view.
    utilities::Property<std::uint32_t, RoomEntity, &RoomEntity::fillDrawingDirtyBinding,
                        &RoomEntity::emptySlot>
        fillDrawingDirty{this};
};

} // namespace core

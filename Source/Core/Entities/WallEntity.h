#pragma once
// The entity of one wall piece (a chunk, a slab or a gable between two control points).
// In the plan it draws a filled outline with its stroke, a dashed axis for a piece whose
// sides are marked invisible, and a thick black outline while a thumbnail is captured; in
// 3D it shows eight faces (the six sides of the footprint, the top and the bottom) and two
// lines along the base and the top of a selected piece. It also carries the two scene
// nodes on which the scene manager hangs the wall grips.
//
// Almost all of its behaviour lives in reactive properties: each binding reads model and
// application state, which records the dependency, and rebuilds one group of parts. The
// per-frame update reads them in a fixed order.
//
// Implemented in WallEntity.cpp (construction, rebinding, listeners), WallEntityState.cpp
// (where the piece lies against the level, visibility, grip nodes, the frame order),
// WallEntityColors.cpp (colours, programs, line widths), WallEntityPlan.cpp (the plan
// drawings), WallEntityDimensions.cpp (the dimension
// lines of the wall runs), WallEntityFaces.cpp (the 3D faces' materials and lights, the
// selection lines, the face queries) and WallEntityFaceMeshes.cpp (the faces' renderables
// and meshes).
//
// Made, pooled and deleted by the storey node, which rebinds a pooled entity to a new wall
// with setWall. Nothing of it is saved. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Walls/WallListener.h"
#include "Core/Entities/StructureEntity.h"
#include "Core/SettingsListener.h"
#include "Math/Segment2.h"
#include "Math/Units.h"
#include "Math/Vector3.h"
#include "Utilities/Property.h"

namespace arch {
class ControlPoint;
class Wall;
enum EWallSide : std::int32_t;
} // namespace arch

namespace engine3D {
class DynamicStorage;
class Light;
class SceneNode;
} // namespace engine3D

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class RoomEntity;
class WallCotationEntity;

class WallEntity : public StructureEntity, public arch::WallListener, public SettingsListener {
public:
    // Whether the piece shows in the current view.
    enum Visibility : std::int32_t {
        eShown = 0,
        // Not drawn in this view.
        eHidden = 1,
        // A piece whose sides are marked invisible: drawn only as the dashed axis.
        eInvisible = 2,
    };

    // The lights of the rooms on the left and on the right face; null when not used.
    struct AssignedLight {
        engine3D::Light* left = nullptr;
        engine3D::Light* right = nullptr;

        bool operator==(const AssignedLight&) const = default;
    };

    // The faces, indexed by arch::EWallSide (0 front-right ... 5 front-left), then the top
    // and the bottom.
    static constexpr int kFaceCount = 8;

    // The names of the parts, in the order they are made.
    static constexpr const char* kLeft = "wall_left";
    static constexpr const char* kRight = "wall_right";
    static constexpr const char* kFrontLeft = "wall_frontLeft";
    static constexpr const char* kFrontRight = "wall_frontRight";
    static constexpr const char* kBackLeft = "wall_backLeft";
    static constexpr const char* kBackRight = "wall_backRight";
    static constexpr const char* kTop = "wall_top";
    static constexpr const char* kBottom = "wall_bottom";
    static constexpr const char* kStroke = "wall_stroke";
    static constexpr const char* kThumbnailStroke = "wall_thumbnailStroke";
    static constexpr const char* kInvisibleStroke = "wall_invisibleStroke";
    static constexpr const char* kSelectionBottomLine = "wall_3DSelectionBottomLine";
    static constexpr const char* kSelectionTopLine = "wall_3DSelectionTopLine";
    static constexpr const char* kFill = "wall_fill";
    static constexpr const char* kStartPaintLine = "wall_startPaintLine";
    static constexpr const char* kEndPaintLine = "wall_endPaintLine";

    // Bound to `wall` (which may be null) on the storey node's site, then constructed.
    WallEntity(arch::Wall* wall, StoreyNode* storeyNode);
    // Deletes the grip nodes; the parts go with the entity.
    ~WallEntity() override;

    // ---- Entity ----
    // The structure entity's, then listens to the settings.
    void onAttached() override;
    // Stops listening to the settings, then the structure entity's.
    void onDetached() override;
    // Only a visible piece takes a dragged material.
    bool acceptsDrop(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                     bool quiet) override;

    // ---- Painting by dragging a material (WallEntityPaint.cpp, WallEntityPaintTargets.cpp) ----
    // Paint lives in the model: a side of a wall is painted by giving the node-anchor sides
    // at both its ends the material's name. Entering a face opens a command group (ending
    // one left open); every move rolls it back and paints again what the finger points at,
    // showing two guide lines near the face's ends; the drop ends the group, one undo step,
    // and leaving the wall cancels it. A quiet call skips the group and the paint: entering
    // only answers true, moving does nothing, leaving and dropping hide the guide lines.
    bool dragEntered(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                     bool quiet) override;
    void dragMoved(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                   bool quiet) override;
    void dragExited(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                    bool quiet) override;
    void dropped(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                 bool quiet) override;
    // One long side of one wall entity reached by the paint, `side` an arch::EWallSide (4
    // left, 1 right), and the end of its wall (0 start, 1 end) the walk goes on from.
    struct PaintTarget {
        WallEntity* entity = nullptr;
        int side = 0;
        int end = 0;

        bool operator==(const PaintTarget&) const = default;
    };
    // Gives the material `name` to the wall's node-anchor side on `side` at each end where
    // there is one, and their nodes the flags 1 (keep the control point); undoable, into
    // the open command group. Nothing without a wall.
    void paintSide(int side, const std::string& name);
    // Puts the guide line `line` from `start` to `end`: the first time it makes the line's
    // renderable, drawn in the overlay of the architecture scene; then it moves its points.
    void rebuildLineEntity(const math::Vector3<float>& start, const math::Vector3<float>& end,
                           SubEntity* line);
    // The sides the paint of `side` of this entity spreads to when the finger is near an end
    // of the face: the surface followed around the corners it turns, through the pieces
    // stacked on it with the same room on that side, and around the free end of a free wall;
    // each (entity, side) once, in the order reached. Replaces `out`'s content.
    void collectPaintTargets(int side, std::vector<PaintTarget>& out);
    // The face a material is dragged over and the group the drag opened; null otherwise.
    SubEntity* enteredFace() const { return mEnteredFace; }
    utilities::UndoCommandGroup* dragCommandGroup() const { return mDragCommandGroup; }
    // Evaluates the entity's state in a fixed order, then the structure entity's.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    WallEntity* asWallEntity() override { return this; }
    const WallEntity* asWallEntity() const override { return this; }

    // ---- What the editor asks ----
    // Binds another wall, or none (pooled): the element changes, the entity moves its
    // listener registration and, for a wall, takes its control points as new ends.
    void setWall(arch::Wall* wall);
    // The bound wall, null when none (read with dependency recording).
    arch::Wall* wall();
    // The dimension lines must decide again whether they show.
    void invalidateDimensionsVisibility();

    // The wall's ends changed: the side materials are looked up again.
    void controlPointsChanged(arch::ControlPoint* start, arch::ControlPoint* end) override;
    // The settings' wall-dimensions flag changed.
    void wallCotationsDisplayedChanged(SettingsSource* settings, bool displayed) override;

    // ---- The dimension lines of the wall runs (WallEntityDimensions.cpp) ----
    // Registration by a dimension line as it is made: the slot of `side` (the left one for
    // side 4, the right one otherwise) takes a share of it; a different line held there
    // before is taken out and destroyed first.
    void setDimensionEntity(arch::EWallSide side, std::shared_ptr<WallCotationEntity> dimension);
    // Unregistration by a dimension line leaving the scene: when the slot of `side` holds
    // it, the slot lets go of its share and the line is destroyed (which it survives while
    // already being destroyed).
    void releaseDimensionEntity(arch::EWallSide side, WallCotationEntity* dimension);
    // The lines held in the two slots; null when none.
    WallCotationEntity* leftDimensionEntity() const { return mLeftDimension.get(); }
    WallCotationEntity* rightDimensionEntity() const { return mRightDimension.get(); }
    // Destroys both held lines.
    void destroyDimensionEntities();
    // The per-frame update of both held lines.
    void updateDimensionEntities(EEditionModeState mode, float elapsed, float spare);

    // ---- The 3D faces (WallEntityFaces.cpp) ----
    // The name of the face's current material and its overlay colour.
    void faceMaterial(int face, std::string& name, math::Vector3<float>& overlayColor);
    // The surface area of the face's mesh (openings removed); 0 for a hidden face.
    float faceArea(int face);
    // The left (points 4-5) and the right (points 1-2) edges of the footprint.
    void sideSegments(math::Segment2<float>& left, math::Segment2<float>& right);
    // A stamp taken again each time something the two questions above answer may change: a
    // face shown or hidden, given its renderable, its mesh measured again, or given another
    // material. The entity is the only writer of its faces' visibility, renderables, meshes
    // and materials, so a reader may keep what it measured while the stamp stays the same.
    // Stamps come from one counter for every wall entity, so no two states share one.
    std::uint64_t facesRevision() const { return mFacesRevision; }
    // The last stamp given to any wall entity: while it stays the same, no face changed.
    static std::uint64_t lastFacesRevision() { return sLastFacesRevision; }

    // The parts, each null when absent.
    SubEntity* face(int index) const { return mFaces[static_cast<std::size_t>(index)]; }
    SubEntity* fillSubEntity() const { return mFill; }
    SubEntity* strokeSubEntity() const { return mStroke; }
    SubEntity* thumbnailStrokeSubEntity() const { return mThumbnailStroke; }
    SubEntity* invisibleStrokeSubEntity() const { return mInvisibleStroke; }
    SubEntity* selectionBottomLineSubEntity() const { return mSelectionBottomLine; }
    SubEntity* selectionTopLineSubEntity() const { return mSelectionTopLine; }
    SubEntity* startPaintLineSubEntity() const { return mStartPaintLine; }
    SubEntity* endPaintLineSubEntity() const { return mEndPaintLine; }
    // The nodes the scene manager hangs the two wall grips on.
    engine3D::SceneNode* gripNodeA() const { return mGripNodeA.get(); }
    engine3D::SceneNode* gripNodeB() const { return mGripNodeB.get(); }

private:
    // Levels closer than this count as one.
    static constexpr float kLevelTolerance = math::kLengthTolerance;

    // Construction in its steps (WallEntity.cpp).
    void createParts();

    // The application's state as the bindings read it, with dependency recording: the plan
    // view, no capture, no export, no visitor and the aerial camera without a host or a
    // camera (WallEntity.cpp).
    static EEditionModeState editionMode();
    static ECapturingMode capturingMode();
    static std::int32_t perspectiveCameraState();
    static bool isInVisitorMode();
    static bool isExporting();
    // The entity of another piece in the entity's site; null when none.
    WallEntity* entityOf(arch::Wall* piece);
    // The first entity of the piece's rooms that is selected; null when none.
    RoomEntity* selectedAdjacentRoomEntity();

    // Level, visibility and grip nodes (WallEntityState.cpp).
    VisibilityByCurrentStoreyAltitude visibilityByCurrentStoreyAltitudeBinding();
    Visibility visibilityBinding();
    std::uint32_t subEntititesVisibleDirtyBinding();
    std::uint32_t gripSceneNodeDirtyBinding();
    // Colours, programs and line widths (WallEntityColors.cpp).
    std::uint32_t renderingStateDirtyBinding();
    // Whether the piece is being edited: an object in it dragged, its top the one the
    // contextual menu edits, or a node of it under a constraint surface.
    bool isAccentuated();

    // The plan drawings (WallEntityPlan.cpp).
    std::uint32_t fillEntityDirtyBinding();
    std::uint32_t strokeEntityDirtyBinding();
    std::uint32_t invisibleStrokeEntityDirtyBinding();
    std::uint32_t thumbnailStrokeEntityDirtyBinding();
    // Uploads the storage into the part's renderable, made the first time (named, in the
    // plan layer at `order`, enabled as asked) and refilled in place afterwards.
    void uploadPlanDrawing(SubEntity* sub, const char* name, std::uint32_t order, bool enabled,
                           const engine3D::DynamicStorage& storage);
    // The size unit of the dash at height z: fixed outside the plan view, constant on
    // screen in it.
    float dashScale(float z);
    // Appends the dashes along the axis at height z as triangles.
    static void appendDashes(const math::Segment2<float>& axis, float z, float scale,
                             std::vector<math::Vector3<float>>& out);

    // The dimension lines of the wall runs (WallEntityDimensions.cpp).
    std::uint32_t dimensionsVisibleDirtyBinding();
    std::uint32_t dimensionEntitiesDirtyBinding();

    // The 3D faces (WallEntityFaces.cpp).
    std::uint32_t wallFacesDirtyBinding();
    std::uint32_t threeDSelectionLinesDirtyBinding();
    std::uint32_t selectionLineSubEntityDirtyBinding();
    std::string faceLeftMaterialNameBinding();
    std::string faceRightMaterialNameBinding();
    std::string faceTopMaterialNameBinding();
    void onFaceLeftMaterialNameChanged();
    void onFaceRightMaterialNameChanged();
    void onFaceTopMaterialNameChanged();
    AssignedLight assignedLightBinding();

    // The dimension lines of the runs of walls this piece ends, each shared with the wall
    // entity at the run's other end; null when none.
    std::shared_ptr<WallCotationEntity> mLeftDimension;
    std::shared_ptr<WallCotationEntity> mRightDimension;
    // The parts, owned by the entity's part map.
    SubEntity* mLeft = nullptr;
    SubEntity* mRight = nullptr;
    SubEntity* mFrontLeft = nullptr;
    SubEntity* mFrontRight = nullptr;
    SubEntity* mBackLeft = nullptr;
    SubEntity* mBackRight = nullptr;
    SubEntity* mTop = nullptr;
    SubEntity* mBottom = nullptr;
    SubEntity* mStroke = nullptr;
    SubEntity* mThumbnailStroke = nullptr;
    SubEntity* mInvisibleStroke = nullptr;
    SubEntity* mSelectionBottomLine = nullptr;
    SubEntity* mSelectionTopLine = nullptr;
    SubEntity* mFill = nullptr;
    SubEntity* mStartPaintLine = nullptr;
    SubEntity* mEndPaintLine = nullptr;
    // The eight faces by index (see kFaceCount).
    std::array<SubEntity*, kFaceCount> mFaces{};
    // The face under a dragged material; null when none.
    SubEntity* mEnteredFace = nullptr;
    // Owned; children of the site's scene node.
    std::unique_ptr<engine3D::SceneNode> mGripNodeA;
    std::unique_ptr<engine3D::SceneNode> mGripNodeB;
    // Open while a material is dragged over a face; not owned.
    utilities::UndoCommandGroup* mDragCommandGroup = nullptr;

public:
    // Dirty counter: shows or hides the two dimension lines.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::dimensionsVisibleDirtyBinding,
                        &WallEntity::emptySlot>
        dimensionsVisibleDirty{this};
    // Where the piece lies against the level the user works on.
    utilities::Property<VisibilityByCurrentStoreyAltitude, WallEntity,
                        &WallEntity::visibilityByCurrentStoreyAltitudeBinding, &WallEntity::emptySlot>
        visibilityByCurrentStoreyAltitude{this};
    // Shown, hidden or drawn as the invisible piece's dash.
    utilities::Property<Visibility, WallEntity, &WallEntity::visibilityBinding, &WallEntity::emptySlot>
        visibility{this};
    // Dirty counter: the visibility of every part.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::subEntititesVisibleDirtyBinding,
                        &WallEntity::emptySlot>
        subEntititesVisibleDirty{this};
    // Dirty counter: makes and deletes the dimension lines.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::dimensionEntitiesDirtyBinding,
                        &WallEntity::emptySlot>
        dimensionEntitiesDirty{this};
    // Dirty counters of the four plan drawings.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::fillEntityDirtyBinding,
                        &WallEntity::emptySlot>
        fillEntityDirty{this};
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::strokeEntityDirtyBinding,
                        &WallEntity::emptySlot>
        strokeEntityDirty{this};
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::invisibleStrokeEntityDirtyBinding,
                        &WallEntity::emptySlot>
        invisibleStrokeEntityDirty{this};
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::thumbnailStrokeEntityDirtyBinding,
                        &WallEntity::emptySlot>
        thumbnailStrokeEntityDirty{this};
    // Dirty counter: the faces' renderables, and their meshes outside the plan.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::wallFacesDirtyBinding, &WallEntity::emptySlot>
        wallFacesDirty{this};
    // Dirty counter: the renderables of the two selection lines.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::threeDSelectionLinesDirtyBinding,
                        &WallEntity::emptySlot>
        threeDSelectionLinesDirty{this};
    // Dirty counter: the placement of the two grip nodes.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::gripSceneNodeDirtyBinding,
                        &WallEntity::emptySlot>
        gripSceneNodeDirty{this};
    // Dirty counter: the vertices of the two selection lines.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::selectionLineSubEntityDirtyBinding,
                        &WallEntity::emptySlot>
        selectionLineSubEntityDirty{this};
    // Dirty counter: colours, programs, textures and line widths.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::renderingStateDirtyBinding,
                        &WallEntity::emptySlot>
        renderingStateDirty{this};
    // The material names of the left faces, the right faces and the top face.
    utilities::Property<std::string, WallEntity, &WallEntity::faceLeftMaterialNameBinding,
                        &WallEntity::onFaceLeftMaterialNameChanged>
        faceLeftMaterialName{this};
    utilities::Property<std::string, WallEntity, &WallEntity::faceRightMaterialNameBinding,
                        &WallEntity::onFaceRightMaterialNameChanged>
        faceRightMaterialName{this};
    utilities::Property<std::string, WallEntity, &WallEntity::faceTopMaterialNameBinding,
                        &WallEntity::onFaceTopMaterialNameChanged>
        faceTopMaterialName{this};
    // The lights of the faces.
    utilities::Property<AssignedLight, WallEntity, &WallEntity::assignedLightBinding, &WallEntity::emptySlot>
        assignedLight{this};

private:
    // Measures the mesh each face's renderable holds into mFaceAreas (WallEntityFaces.cpp).
    void measureFaceAreas();
    // The area of each face's mesh as the mesh binding left it, measured there so that the
    // quantity reports read one float per face rather than walking every face's vertices.
    // That binding is the only writer of the face meshes, and it measures again each time
    // it runs; a hidden face, or one without a renderable, reads 0 whatever this holds.
    std::array<float, kFaceCount> mFaceAreas{};
    // See facesRevision(); main thread only, like every entity.
    static inline std::uint64_t sLastFacesRevision = 0;
    std::uint64_t mFacesRevision = ++sLastFacesRevision;
    void facesChanged() { mFacesRevision = ++sLastFacesRevision; }

    // The face meshes apart from the faces' renderables (WallEntityFaceMeshes.cpp). Neither
    // reads the edition mode: a face keeps its renderable and mesh while the plan hides it,
    // so that entering 3D shows the faces as they are and builds again only the walls whose
    // inputs changed meanwhile. wallFacesDirty reads the meshes outside the plan only.
    std::uint8_t faceMeshMaskBinding();
    std::uint32_t faceMeshesDirtyBinding();
    // The mask the last mesh build used.
    std::uint8_t mBuiltFaceMask = 0;

public:
    // The faces whose meshes are built: those shown, outside the plan; in the plan, those
    // 3D last showed (nothing shows there, and the meshes wait for 3D as they are).
    utilities::Property<std::uint8_t, WallEntity, &WallEntity::faceMeshMaskBinding, &WallEntity::emptySlot>
        faceMeshMask{this};
    // Dirty counter: the meshes of the faces of faceMeshMask, built, uploaded and measured.
    // It reads the mask without a dependency link: wallFacesDirty marks it when the mask
    // differs from the one it last built, so that a switch of view that shows the same
    // faces leaves it clean.
    utilities::Property<std::uint32_t, WallEntity, &WallEntity::faceMeshesDirtyBinding,
                        &WallEntity::emptySlot>
        faceMeshesDirty{this};
};

} // namespace core

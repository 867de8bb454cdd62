#pragma once
// The entity of one catalogue object of the building (furniture, a door or window, a
// lamp, a carpet, a roof, a chimney, a dormer...). Nothing of it is saved: it is rebuilt
// from the object's catalogue model. It loads the model's meshes, makes one sub-entity per
// sub-mesh ("<mesh>_<sub-mesh>"), sorts them by the kind their mesh's name announces
// (solids, boolean cut volumes, plan top views, door and window plan symbols), and gives
// every solid the material the object's material map names for it, again whenever the
// map changes.
//
// Meshes: a model's meshes belong to the mesh manager and are shared by every object of
// that model; roofs, chimneys and dormers draw private copies instead (their copies are
// cut per object where other objects cross them), which this entity owns.
//
// Material map: the object's map from part names to material names (without ".mat"; an
// empty value keeps the model's own material). Construction adds every material part the
// map lacks with an empty value, without an undo step. A part finds its entry by the key
// matcher (findMaterialKey), else through the catalogue's alias table of the model.
//
// The constraint types it treats apart (arch::Object::constraintType, as the catalogue
// numbers them): 2 set into a wall (door, window), 5 roof, 7 hole in a roof or slab (roof
// window), 9 chimney, 10 dormer.
//
// Its scene node is its own; the storey node hangs it under the site's node. Made and
// deleted by the storey node; it listens to its object only (nothing the storey node tells
// of other entities concerns it, and as a listener it made every entity added to a storey
// cost a call per object). Main thread only.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Objects/ObjectListener.h"
#include "Core/Entities/ElementEntity.h"
#include "Math/MultiPolygon.h"
#include "Math/Plane.h"
#include "Math/Ring2.h"
#include "Math/Ring3.h"
#include "Math/Segment3.h"
#include "Math/Transform3.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace arch {
class Object;
class Room;
enum EWallSide : std::int32_t;
} // namespace arch

namespace engine3D {
class GUILocatedEvent;
class Light;
class Material;
class Mesh;
class SceneNode;
} // namespace engine3D

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class Boolean3D;

class ObjectEntity : public ElementEntity, public arch::ObjectListener {
public:
    using MaterialMap = std::map<std::string, std::string>;

    // The constraint types the entity treats apart.
    static constexpr int kTypeWall = 2;
    static constexpr int kTypeRoomCeiling = 3;
    static constexpr int kTypeRoof = 5;
    static constexpr int kTypeWallAttached = 6;
    static constexpr int kTypeHole = 7;
    static constexpr int kTypeFlyingAllowed = 8;
    static constexpr int kTypeChimney = 9;
    static constexpr int kTypeDormer = 10;

    // One roof boolean of the model (a pan) placed in the world.
    struct RoofBoolean {
        // Held by the object boolean manager.
        const Boolean3D* boolean = nullptr;
        // The outer ring of its polygon in world space, grown by 0.0001.
        math::Ring3<float> ring3;
        // ring3 seen from above, point for point.
        math::Ring2<float> ring2;
        bool operator==(const RoofBoolean&) const = default;
    };
    // The roof booleans over one room (null: the plan outside every room under the roof).
    struct RoofBooleansByRoom {
        struct Volume {
            const Boolean3D* boolean = nullptr;
            // The part of the boolean's ring2 inside the room's area.
            math::MultiPolygon<> multiPolygon;
            bool operator==(const Volume&) const = default;
        };
        arch::Room* room = nullptr;
        std::vector<Volume> volumes;
        bool operator==(const RoofBooleansByRoom&) const = default;
    };
    // One convex volume in world space inside which the meshes of roofs, chimneys and
    // dormers are cut away: a point is inside when it lies on the negative side of every
    // plane.
    struct RoofClipVolume {
        // The object whose booleans produced it.
        arch::Object* object = nullptr;
        std::vector<math::Plane<float>> planes;
        bool operator==(const RoofClipVolume&) const = default;
    };
    using TriangleLists = std::vector<std::vector<math::Vector3<float>>>;
    // What the object's display follows besides the edition mode (viewInputsBinding):
    // nothing of it changes on a switch between the plan and 3D.
    struct ViewInputs {
        // An object is bound, and its constraint type.
        bool bound = false;
        int type = -1;
        // The object is not hidden by the user.
        bool visible = false;
        // It shows on the level the user works on, in the plan and outside it
        // (shownOnLevelInPlanBinding, shownOnLevelIn3DBinding), and the user drags it.
        bool onLevelInPlan = false;
        bool onLevelIn3D = false;
        bool dragging = false;
        // For a visible object only: the light of the room it is seen in outside the plan
        // (roomLightBinding), whether that light casts onto the parts (the camera visits),
        // and the scene's sun.
        bool roomLightCasts = false;
        engine3D::Light* roomLight = nullptr;
        engine3D::Light* sun = nullptr;
        // For an object with plan symbols only (the others leave them as they are): its
        // placement (transformBinding), the symbols' height in the plan
        // (planSymbolsHeightInPlanBinding) and in 3D (the bottom of the placed object), and
        // the largest y of its door and window symbols as modelled.
        math::Transform3<float> placed;
        float symbolsHeightInPlan = 0.0f;
        float symbolsHeightIn3D = 0.0f;
        float bayTopViewReach = 0.0f;
        bool operator==(const ViewInputs&) const = default;
    };

    // Loads the model and builds the sub-entities, the scene node and the properties, then
    // listens to the object and completes its material map. A model that cannot be read
    // gives an entity without sub-entities.
    ObjectEntity(arch::Object* object, StoreyNode* storeyNode);
    // Clears the lights, takes the material parts out of the scene, stops listening,
    // leaves and deletes its node, deletes the sub-entities, then the private mesh copies
    // (the shared meshes stay with the mesh manager).
    ~ObjectEntity() override;

    // ---- Entity ----
    // Nothing: the entity's bindings decide what is shown.
    void setVisible(bool /*visible*/) override {}
    // Lights reach the material parts only (not the boolean volumes).
    void addLight(engine3D::Light* light) override;
    void removeLight(engine3D::Light* light) override;
    void addLightLink(engine3D::Light* light) override;
    void removeLightLink(engine3D::Light* light) override;
    bool acceptsDrop(SubEntity* /*subEntity*/, const math::Vector3<float>& /*point*/,
                     const MaterialPtr& /*material*/, bool /*quiet*/) override {
        return true;
    }
    // Reads the entity's properties in their frame order, then the element entity's update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // ---- Element entity ----
    // The element entity's; a new object (not null) gets its material map completed and
    // the entity listens to it instead of the previous one. The sub-entities stay.
    void setElement(arch::Element* element) override;
    ObjectEntity* asObjectEntity() override { return this; }
    const ObjectEntity* asObjectEntity() const override { return this; }

    // ---- arch::ObjectListener ----
    // The object moved: the transform is computed at once, so that the scene node follows
    // without waiting for the next frame.
    void transformChanged(arch::Object* object, const math::Transform3<float>& transform) override;

    // The bound object, null when none (read with dependency recording).
    arch::Object* object();

    // The model file of a catalogue type name: "Database/Models/<type name>.mod" under the
    // resource folder (as a relative path while there is no resource locator). A name that
    // is not a plain file name (empty, holding "/", "\", ".." or NUL, or leading out of the
    // models folder through a link) gives the empty path and one WARNING line naming it:
    // stored files are outside input, and their names must not reach other files.
    static std::string modelPath(const std::string& typeName);
    // The boolean volumes of the object's model, held by the object boolean manager (empty
    // without one, or without an object).
    const std::vector<Boolean3D>& modelBooleans();
    // The catalogue's size text of a model: the extent of its meshes' union box in the
    // current length unit ("1.20 m x 0.60 m x 0.75 m"). Empty for a model without meshes
    // (or that cannot be read), and without the localisation or the mesh manager.
    static std::string modelDimensionsText(const std::string& typeName);

    // The key of `map` that the part `name` takes its material from, by four passes, each
    // taking a key only when it is the one key that matches: the key equals the name; they
    // are equal in ASCII lower case; they are equal once simplified (lower case, and only
    // what follows the last ':'); one simplified text contains the other (an empty name
    // contains in every key). Nothing when no pass finds exactly one key.
    static std::optional<std::string> findMaterialKey(const MaterialMap& map, const std::string& name);

    // Whether the user is dragging the object (a drag offset is set).
    bool isDragging() { return dragOffset.get() != math::Vector3<float>{0.0f, 0.0f, 0.0f}; }
    // The scaling mode, read with dependency recording.
    bool isScaling() { return scaling.get(); }
    // Plan symbols on or off: every top view, every door or window plan symbol and the bay
    // view.
    void setTopViewsVisible(bool visible);
    // Every solid part shown or hidden; the boolean volumes follow for objects set into a
    // wall or cut into a roof or slab only (the others never show theirs).
    void setSolidsVisible(bool visible);

    // ---- Placement (ObjectEntityPlacement.cpp) ----
    // The entity's placement: the object's effective transform, with flat objects lifted
    // just above their floor so that they do not fight with it (the value of
    // transformBinding).
    math::Transform3<float> transform() { return transformBinding.get(); }
    // Which side of its wall the camera sees an object set into a wall from.
    arch::EWallSide attachedWallSideSeen() { return attachedWallSideSeenBinding.get(); }
    // After a project is loaded: an object lying less than 0.03 above zero is put down at
    // zero, and the placement is forced into the object without an undo step.
    void snapToFloorOnLoad();

    // ---- Meshes and parts ----
    // The model's meshes as the mesh manager gave them (shared, not owned).
    const std::vector<engine3D::Mesh*>& loadedMeshes() const { return mLoadedMeshes; }
    // The meshes drawn: the loaded ones, or the private copies of roofs, chimneys and dormers.
    const std::vector<engine3D::Mesh*>& meshes() const { return mMeshes; }
    // Every part made from a sub-mesh, in creation order.
    const std::vector<SubEntity*>& modelSubEntities() const { return mSubEntities; }
    // The roof's "opening_..." parts.
    const std::vector<SubEntity*>& openingSubEntities() const { return mOpeningSubEntities; }
    // The parts that take materials and lights: solids, top views, door and window plan
    // symbols, roof openings.
    const std::vector<SubEntity*>& materialSubEntities() const { return mMaterialSubEntities; }
    // The 3D parts: solids, boolean volumes and roof openings.
    const std::vector<SubEntity*>& solidMeshSubEntities() const { return mSolidMeshSubEntities; }
    const std::vector<SubEntity*>& bayTopViewSubEntities() const { return mBayTopViewSubEntities; }
    const std::vector<SubEntity*>& topViewSubEntities() const { return mTopViewSubEntities; }
    const std::vector<SubEntity*>& booleanSubEntities() const { return mBooleanSubEntities; }
    // The "bayView" part of an object set into a wall; null for other types.
    SubEntity* bayViewSubEntity() const { return mBayViewSubEntity; }

    // ---- Interaction (ObjectEntityInteraction.cpp) ----
    // The selection tool's drag. A press records where the object was and the offset from
    // the pressed point to it, and, on a selected object, opens the gesture's command group
    // (nested in an open one). Each move finds the surface under the finger the object can
    // stand on, snaps it there and records the result as undoable surface constraints in
    // that group. The release keeps the group as one undo step, or cancels it when the
    // object ended where it may not stand; without a group it answers false.
    void pressed(SubEntity* subEntity, const math::Vector3<float>* position,
                 const engine3D::GUILocatedEvent& event) override;
    bool moved(SubEntity* subEntity, const math::Vector3<float>& point,
               const math::Vector2<float>& screenLocation) override;
    bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                  const engine3D::GUILocatedEvent& event) override;
    // Selected: draggable, and the tutorial's step of selecting the couch is finished.
    void onSelected() override;
    // Unselected: no longer draggable, and out of scaling mode.
    void onUnselected() override;
    // A catalogue material dragged over a material part shows on it inside a command group
    // that leaving the part cancels and the drop keeps as one undo step. A quiet call, or an
    // entity without material parts, changes nothing.
    bool dragEntered(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                     bool quiet) override;
    void dragExited(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                    bool quiet) override;
    void dropped(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                 bool quiet) override;
    void dragMoved(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                   bool quiet) override;
    // Stores the scaling mode; its readers hear only of a change.
    void setScaling(bool on) { scaling.set(on); }
    // Whether the part is one of the entity's boolean volumes.
    bool isBooleanSubEntity(const SubEntity* subEntity) const;
    // The scene's distance dimension for axis 3, 4, 5 or 6; null for other axes.
    static Entity* distanceDimensionForAxis(int axis);
    // The surfaces a move offers the object to stand on, as the storey gathers them for its
    // constraint type in edition mode `mode` seen from `camera`: shown elements only, the
    // object itself left out.
    std::vector<arch::ConstraintSurface> dragCandidates(arch::Object& target, EEditionModeState mode,
                                                        const math::Vector3<float>& camera);
    // The snapping reach of a move, given the scene's snap distance where the object lands:
    // when snapping is on or the object is set into a wall, that distance (three times it
    // in the plan for an object set into or hung on a wall), else 0.001.
    static float dragSnapTolerance(int constraintType, EEditionModeState mode, bool snapOn,
                                   float snapDistance);

    // The press state, written by pressed and moved. The object's effective transform at
    // the press and after the last move, and its surface constraints at the press (the
    // selection tool's drag of several objects gives these back before each move).
    math::Transform3<float> pressTransform;
    math::Transform3<float> dragTransform;
    std::vector<arch::ObjectConstraint2> pressConstraints2;
    // The camera distance of the position the last move chose (the largest float after a
    // press), and the surface it chose (empty after a press and when none qualified).
    float bestSurfaceDistance = std::numeric_limits<float>::max();
    arch::ConstraintSurface bestSurface;
    // The drag's command group, null outside a drag; the object dimension entity records
    // its own group here while it edits the object.
    utilities::UndoCommandGroup* dragCommandGroup = nullptr;
    // The command group of a material dragged over the entity, null otherwise.
    utilities::UndoCommandGroup* materialDropCommandGroup = nullptr;

private:
    // modelPath without the log line; nothing for a name that is not a plain file name.
    static std::optional<std::string> containedModelPath(const std::string& typeName);
    // Construction steps (ObjectEntityModel.cpp).
    void loadModel(const std::string& typeName, int constraintType);
    void buildSubEntities(int constraintType);
    void buildBayView();
    // Adds the material parts the object's map lacks, with empty values, without an undo
    // step.
    void completeMaterialMap(arch::Object& target);
    void listenTo(arch::Object* target);

    // Bindings: placement (ObjectEntityPlacement.cpp), display (ObjectEntityDisplay.cpp),
    // light (ObjectEntityLights.cpp) and the cut meshes (ObjectEntityRoofMeshes.cpp).
    arch::EWallSide attachedWallSideSeenBindingFunction();
    engine3D::Light* assignedLightBindingFunction();
    engine3D::Light* roomLightOf(arch::Object& bound, EEditionModeState mode);
    engine3D::Light* roomLightBindingFunction();
    math::Transform3<float> transformBindingFunction();
    ViewInputs viewInputsBindingFunction();
    std::uint32_t viewDirtyBindingFunction();
    bool shownOnLevelInPlanBindingFunction();
    bool shownOnLevelIn3DBindingFunction();
    std::uint32_t bayViewQuadDirtyBindingFunction();
    std::uint32_t renderingStateDirtyBindingFunction();
    std::uint32_t meshesDirtyBindingFunction();
    // The plan symbols' placement (ObjectEntityPlacement.cpp): they lie flat at a height
    // above the top of the object's wall, or of the object, in the plan, and at the bottom
    // of the placed object outside it (placePlanSymbols); what places them is read into
    // `inputs` by readPlanSymbolsInputs, for the view's inputs.
    void placePlanSymbols(const ViewInputs& inputs, bool plan);
    // The node and the plan symbols follow the object's placement at once, without waiting
    // for the next frame.
    void followPlacement();
    void readPlanSymbolsInputs(arch::Object& bound, ViewInputs& inputs);
    // The plan symbols' height in the plan, which reads no edition mode.
    float planSymbolsHeightInPlan(arch::Object& target, const math::Transform3<float>& effective);
    float planSymbolsHeightInPlanBindingFunction();
    // Whether the object has plan symbols (top views or door and window symbols) to place.
    bool hasPlanSymbols() const { return !mTopViewSubEntities.empty() || !mBayTopViewSubEntities.empty(); }
    // The lights of the material parts for `inputs` in the plan or out of it (the sun and
    // the room's light outside the plan, the scene's ambient light where no room lights
    // them), applied only when they differ from what the parts have; the light that
    // lights the object, or null (ObjectEntityLights.cpp).
    engine3D::Light* applyLights(const ViewInputs& inputs, bool plan);
    // setSolidsVisible for an object of constraint type `type`.
    void showSolids(bool visible, int type);
    // A material part came or went: the next run of viewDirtyBinding applies its lights and
    // the visibility of every group again.
    void materialPartsChanged() { mMaterialPartsRevision.set(mMaterialPartsRevision.mutableValue() + 1u); }
    // Whether the object shows on the level the user works on (ObjectEntityDisplay.cpp).
    bool isOnShownLevel(arch::Object& target, EEditionModeState mode);
    // The roof meshes (ObjectEntityRoofMeshes.cpp): the openings' parts go, and the cut
    // of one sub-mesh.
    void destroyOpeningSubEntities();
    // The roof pans (ObjectEntityRoofBooleans.cpp).
    std::vector<RoofBoolean> roofBooleansBindingFunction();
    math::Ring2<float> roofBooleans2DUnifiedBindingFunction();
    TriangleLists roofBooleans3DTrianglesWorldBindingFunction();
    TriangleLists roofBooleans3DTrianglesWorldSmallerBindingFunction();
    std::vector<math::Segment3<float>> roofOverhangsLocalBindingFunction();
    std::vector<math::Segment3<float>> roofOverhangsWorldBindingFunction();
    std::vector<RoofBooleansByRoom> roofBooleansByRoomBindingFunction();
    // The roof clip volumes (ObjectEntityRoofClipVolumes.cpp): one step per kind of
    // object that cuts this one, each appending to `out`.
    std::vector<RoofClipVolume> roofClipVolumesBindingFunction();
    // Under the pans of a roof over rooms or touching this object, or under the ceiling
    // height of this roof's own rooms.
    void appendRoomVolumes(ObjectEntity& other, arch::Object& otherObject, std::vector<RoofClipVolume>& out);
    // Whether the clipped outline of another roof passes through this object's pans away
    // from its own outline.
    bool piercesThrough(const std::vector<math::Segment3<float>>& outline);
    // Whether this object's pans, kept inside the prisms, touch the other roof's pans.
    bool touchesWithin(ObjectEntity& other, const std::vector<std::vector<math::Plane<float>>>& prisms);
    // The openings of a roof window in this roof.
    void appendHoleVolumes(ObjectEntity& hole, arch::Object& holeObject, std::vector<RoofClipVolume>& out);
    // What lies under the faces of a dormer standing in this roof.
    void appendDormerVolumes(ObjectEntity& dormer, arch::Object& dormerObject,
                             std::vector<RoofClipVolume>& out);
    // The inside of a roof this chimney or dormer stands in.
    void appendRoofOverVolumes(ObjectEntity& roof, arch::Object& roofObject,
                               std::vector<RoofClipVolume>& out);

    // Material assignment (ObjectEntityMaterials.cpp).
    std::uint32_t materialNamesDirtyBindingFunction();

    // The object the entity listens to (its bound object, kept for the last call).
    arch::Object* mListenedObject = nullptr;
    // modelPath of the bound object's type name.
    std::string mModelPath;
    std::unique_ptr<engine3D::SceneNode> mNode;
    std::vector<engine3D::Mesh*> mLoadedMeshes;
    std::vector<engine3D::Mesh*> mMeshes;
    std::vector<std::unique_ptr<engine3D::Mesh>> mPrivateMeshes;
    std::vector<SubEntity*> mSubEntities;
    std::vector<SubEntity*> mOpeningSubEntities;
    std::vector<SubEntity*> mMaterialSubEntities;
    // The wall side last seen, kept for when the object leaves its wall.
    arch::EWallSide mWallSideSeen{};
    bool mWallSideSeenComputed = false;

    // What a material part was given at the last map change, so that the next change
    // refills only the parts whose material it changes (ObjectEntityMaterials.cpp).
    struct AssignedMaterial {
        // Resolved for mResolvedKeys, mResolvedTypeName and mResolvedPrintable: whether the
        // part takes a material at all (a solid), and the position in the map of the key it
        // takes it from (-1: none).
        bool solid = false;
        std::ptrdiff_t key = -1;
        // The material copied into its material at the last fill (the manager's prototype
        // or the model's own, held so that no other material can take its address), and
        // whether it was the model's own: the part is skipped while the map still leads to
        // it. None: always filled again.
        std::shared_ptr<engine3D::Material> source;
        bool fromOwn = false;
    };
    // Gives material part `index` its material from the map value `value` (empty: none),
    // unless the fill would copy the same material as last time; true when it filled.
    bool assignMaterial(std::size_t index, const std::string& value);
    // One record per material part, in order; the map keys, model and naming they were
    // resolved for.
    std::vector<AssignedMaterial> mAssignedMaterials;
    // The keys, each as its length in four bytes then its characters.
    std::string mResolvedKeys;
    std::string mResolvedTypeName;
    bool mResolvedPrintable = false;
    // The highlight renderingStateDirtyBinding last gave the material parts: a part that a
    // map change fills again takes it at once, and the other parts are left as they are.
    bool mMaterialsHighlighted = false;
    math::Vector4<float> mMaterialsHighlightColor{1.0f, 1.0f, 1.0f, 1.0f};

    // What a switch between the plan and 3D reads and writes, kept together: the groups of
    // parts it shows or hides, and what viewDirtyBinding last gave them.
    std::vector<SubEntity*> mSolidMeshSubEntities;
    std::vector<SubEntity*> mTopViewSubEntities;
    std::vector<SubEntity*> mBayTopViewSubEntities;
    std::vector<SubEntity*> mBooleanSubEntities;
    SubEntity* mBayViewSubEntity = nullptr;

    // The lights viewDirtyBinding last gave the material parts, so that a run that comes to
    // the same lights (a switch between the plan and 3D in a house without room lights, or
    // a run caused by something the lights do not follow) leaves the parts' lights, ambient
    // flags and materials as they are instead of clearing and relinking them. A material
    // part that comes or goes bumps mMaterialPartsRevision, which makes the next run apply
    // its lights, so that new parts are lit.
    struct AppliedLights {
        bool applied = false;
        bool visible = false;
        bool linkCasts = false;
        engine3D::Light* link = nullptr;
        engine3D::Light* sun = nullptr;
        std::uint32_t partsRevision = 0;
        friend bool operator==(const AppliedLights&, const AppliedLights&) = default;
    };
    AppliedLights mAppliedLights;

    // What setTopViewsVisible, setSolidsVisible and viewDirtyBinding last gave a group of
    // parts, for the parts' revision: a call that gives the same again (a sofa's solids,
    // shown in the plan and in 3D alike) leaves the parts and their renderables untouched.
    // Only these calls show or hide the object's parts; a part that comes or goes bumps
    // the revision, which makes the next call apply.
    struct PartsShown {
        std::optional<bool> shown;
        std::uint32_t partsRevision = 0;
        // Whether `visible` is already applied; if not, records it as applied from now.
        bool holds(bool visible, std::uint32_t revision) {
            if (shown == visible && partsRevision == revision) return true;
            shown = visible;
            partsRevision = revision;
            return false;
        }
    };
    PartsShown mTopViewsShown;
    PartsShown mSolidsShown;
    PartsShown mVolumesShown;
    PartsShown mAuxiliaryShown;

public:
    // The object's position minus the pressed point while the user drags it; zero otherwise.
    utilities::BasicProperty<math::Vector3<float>, ObjectEntity, &ObjectEntity::emptySlot> dragOffset{
        this, math::Vector3<float>{0.0f, 0.0f, 0.0f}};
    // Scaling mode, switched by the contextual menu.
    utilities::BasicProperty<bool, ObjectEntity, &ObjectEntity::emptySlot> scaling{this, false};

private:
    // Bumped whenever a material part comes or goes (materialPartsChanged).
    utilities::BasicProperty<std::uint32_t, ObjectEntity, &ObjectEntity::emptySlot> mMaterialPartsRevision{
        this, 0u};

public:
    // The properties a frame reads come first and together, in the order it reads them: a
    // switch between the plan and 3D looks at each of them.
    //
    // The entity's placement; the scene node follows it. It reads no edition mode, so that
    // a switch between the plan and 3D leaves it, and every reader of it, current.
    utilities::Property<math::Transform3<float>, ObjectEntity, &ObjectEntity::transformBindingFunction,
                        &ObjectEntity::emptySlot>
        transformBinding{this};
    // The plan symbols' height in the plan (planSymbolsHeightInPlan), read by the view's
    // inputs in every mode: coming back to the plan finds it still current instead of
    // walking the wall's stack.
    utilities::Property<float, ObjectEntity, &ObjectEntity::planSymbolsHeightInPlanBindingFunction,
                        &ObjectEntity::emptySlot>
        planSymbolsHeightInPlanBinding{this};
    // What the display follows besides the edition mode (ViewInputs): the object's own
    // visibility, level and drag, the lights of the room and the sun, and where the plan
    // symbols lie in the plan and in 3D. Read in every mode, so that a switch between the
    // plan and 3D finds it still current.
    utilities::Property<ViewInputs, ObjectEntity, &ObjectEntity::viewInputsBindingFunction,
                        &ObjectEntity::emptySlot>
        viewInputsBinding{this};
    // Dirty counter: the object's display in the edition mode, from viewInputsBinding. The
    // material parts' lights (applyLights); the plan symbols' placement; what shows in the
    // plan and in 3D by the level of the object's wall, room, support or own altitude (a
    // dragged object always shows), its auxiliary flag; the bay view's quad in the plan; the
    // deselection of a selected object that stopped showing. The one reader of the edition
    // mode in a frame, so that a switch between the plan and 3D marks one property of the
    // entity and runs one binding.
    utilities::Property<std::uint32_t, ObjectEntity, &ObjectEntity::viewDirtyBindingFunction,
                        &ObjectEntity::emptySlot>
        viewDirtyBinding{this};
    // Highlight and colours of the materials.
    utilities::Property<std::uint32_t, ObjectEntity, &ObjectEntity::renderingStateDirtyBindingFunction,
                        &ObjectEntity::emptySlot>
        renderingStateDirtyBinding{this};

    // Which side of its wall the camera sees an object set into a wall from.
    utilities::Property<arch::EWallSide, ObjectEntity, &ObjectEntity::attachedWallSideSeenBindingFunction,
                        &ObjectEntity::emptySlot>
        attachedWallSideSeenBinding{this};
    // The light of the room the object is seen in outside the plan (roomLightOf), read by
    // viewInputsBinding in every mode (the plan leaves it out): a switch between the plan
    // and 3D finds it still current and still linked, instead of walking the wall, support
    // or room again.
    utilities::Property<engine3D::Light*, ObjectEntity, &ObjectEntity::roomLightBindingFunction,
                        &ObjectEntity::emptySlot>
        roomLightBinding{this};
    // The light that lights the object, or null: the room's light outside the plan for a
    // visible object. A value for its readers; the frame applies the lights through
    // viewDirtyBinding.
    utilities::Property<engine3D::Light*, ObjectEntity, &ObjectEntity::assignedLightBindingFunction,
                        &ObjectEntity::emptySlot>
        assignedLightBinding{this};
    // Whether the object shows on the level the user works on, in the plan and outside it
    // (isOnShownLevel). Both are read in every mode (through viewInputsBinding): a switch
    // between the plan and 3D then finds the other one still current instead of walking the
    // object's wall, room or support again.
    utilities::Property<bool, ObjectEntity, &ObjectEntity::shownOnLevelInPlanBindingFunction,
                        &ObjectEntity::emptySlot>
        shownOnLevelInPlanBinding{this};
    utilities::Property<bool, ObjectEntity, &ObjectEntity::shownOnLevelIn3DBindingFunction,
                        &ObjectEntity::emptySlot>
        shownOnLevelIn3DBinding{this};
    // Dirty counter: the bay view's quad across the wall (the top views' span, the plan
    // symbols' height, the wall's thickness). Read in the plan only, through
    // viewDirtyBinding: while the plan is away it keeps its links, and coming back rebuilds
    // the quad only when something it read changed.
    utilities::Property<std::uint32_t, ObjectEntity, &ObjectEntity::bayViewQuadDirtyBindingFunction,
                        &ObjectEntity::emptySlot>
        bayViewQuadDirtyBinding{this};
    // Dirty counter: for a roof, a chimney or a dormer, its private meshes cut by its clip
    // volumes from the model's vertices, and the "opening_<type name>_<id>" parts that close
    // the openings of roof windows.
    utilities::Property<std::uint32_t, ObjectEntity, &ObjectEntity::meshesDirtyBindingFunction,
                        &ObjectEntity::emptySlot>
        meshesDirtyBinding{this};

    // The object's material map (empty without an object), read with dependency recording
    // through materialNamesDirtyBinding: a reader runs again when the map changes.
    const MaterialMap& materialNames();
    // Dirty counter: the object's material map (read in place, never copied) and the
    // perspective camera's state; at each change the material parts whose material the
    // map moves take it again.
    void onMaterialNamesChanged();
    utilities::Property<std::uint32_t, ObjectEntity, &ObjectEntity::materialNamesDirtyBindingFunction,
                        &ObjectEntity::onMaterialNamesChanged>
        materialNamesDirtyBinding{this};

    // The roof properties, read by the roof's clip volumes. They turn the model's roof
    // pans (boolean volumes of type eBooleanTypeRoof) into plan and world geometry.
    // Nothing of them is saved. A pan in several pieces is left out of roofBooleans (one
    // ERROR line); a degenerated, aligned or clockwise one stays, with its lines.
    //
    // roofBooleansBinding: one record per single-piece pan, in model order.
    // roofBooleans2DUnifiedBinding: the union of the records' ring2, holes dropped; empty
    //   (with one ERROR line) as soon as the union is not one piece.
    // roofBooleans3DTrianglesWorldBinding: per pan of the model (also those left out),
    //   its triangles in world space, every corner moved 0.1 away from its triangle's
    //   centroid.
    // roofBooleans3DTrianglesWorldSmallerBinding: per record, its ring3 shrunk by 0.1 and
    //   triangulated (empty when nothing is left).
    // roofOverhangsLocalBinding: the edges of the pans' outer rings in model space met by
    //   an odd number of pans (a shared ridge cancels, in either direction): the roof's
    //   outline. roofOverhangsWorldBinding: the same under the object's transform.
    // roofBooleansByRoomBinding: for a roof only, the records cut by the area of each room
    //   of the storey whose box meets the object's, then by what the rooms leave of the
    //   100 m square of the plan (a null room, last).
    utilities::Property<std::vector<RoofBoolean>, ObjectEntity, &ObjectEntity::roofBooleansBindingFunction,
                        &ObjectEntity::emptySlot>
        roofBooleansBinding{this};
    utilities::Property<math::Ring2<float>, ObjectEntity, &ObjectEntity::roofBooleans2DUnifiedBindingFunction,
                        &ObjectEntity::emptySlot>
        roofBooleans2DUnifiedBinding{this};
    utilities::Property<TriangleLists, ObjectEntity,
                        &ObjectEntity::roofBooleans3DTrianglesWorldBindingFunction, &ObjectEntity::emptySlot>
        roofBooleans3DTrianglesWorldBinding{this};
    utilities::Property<TriangleLists, ObjectEntity,
                        &ObjectEntity::roofBooleans3DTrianglesWorldSmallerBindingFunction,
                        &ObjectEntity::emptySlot>
        roofBooleans3DTrianglesWorldSmallerBinding{this};
    utilities::Property<std::vector<math::Segment3<float>>, ObjectEntity,
                        &ObjectEntity::roofOverhangsLocalBindingFunction, &ObjectEntity::emptySlot>
        roofOverhangsLocalBinding{this};
    utilities::Property<std::vector<math::Segment3<float>>, ObjectEntity,
                        &ObjectEntity::roofOverhangsWorldBindingFunction, &ObjectEntity::emptySlot>
        roofOverhangsWorldBinding{this};
    utilities::Property<std::vector<RoofBooleansByRoom>, ObjectEntity,
                        &ObjectEntity::roofBooleansByRoomBindingFunction, &ObjectEntity::emptySlot>
        roofBooleansByRoomBinding{this};
    // roofClipVolumesBinding: for a roof, a chimney or a dormer (empty for any other
    //   type), the volumes its meshes are cut away in, from the objects of the storey in
    //   their order (this one included): under the pans of another roof where the pans
    //   overlap in plan over a room of that roof, or touch this object outside its rooms
    //   (not when that roof's outline passes through this object's pans); under the
    //   ceiling height of this roof's own rooms with a visible ceiling; for a roof, the
    //   openings of its roof windows and what lies under its dormers' faces; for a
    //   chimney or a dormer, the inside of the roofs it stands in. Nothing is saved.
    utilities::Property<std::vector<RoofClipVolume>, ObjectEntity,
                        &ObjectEntity::roofClipVolumesBindingFunction, &ObjectEntity::emptySlot>
        roofClipVolumesBinding{this};
};

} // namespace core

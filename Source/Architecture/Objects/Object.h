#pragma once
// A furniture or opening object placed in the building: the model element of every
// catalogue item in a plan. Owned by its storey; its constructor registers it there as
// its last step, which also queues it for the storey's object index. Main thread only.
//
// Inputs: the catalogue model's box, type name and constraint type (fixed), a placement,
// the material chosen for each named part of the model, the older wall or room
// attachment (`constraint`) and the list of surfaces the object rests on
// (`constraints2`, the first one primary). Everything else is derived lazily: the
// effective placement (`transform`, re-derived from the surfaces whenever one of them
// moves and kept inside the site), the world box, visibility, the altitudes the
// attachments allow and the roof-pan planes of the model's cut volumes.
//
// Conventions: metres, z up, radians; model space has x to the model's right, y to its
// back, z up. Surface names: a surface's element offers it under that name (see
// ConstraintSurface).
//
// Implemented over five files: Object.cpp (values, setters, visibility, listeners,
// saving and the first loading pass), ObjectTransform.cpp (the surface constraints and
// the effective placement), ObjectConstraint.cpp (detecting the wall attachment),
// ObjectConstraintApply.cpp (applying it, its altitudes, its setter and the second
// loading pass) and ObjectSnapping.cpp (snapping, the surfaces an object offers, and
// re-placing when a support goes).
//
// Names the storey's callers use for these operations, and what they are here:
//   faceTowards (direction, rotation, box, type)    touchingSide (negated normal, orientation,
//                                                   type); the box is not needed
//   orientationAgainst (..., box, face, type)       orientationFacing (direction, orientation,
//                                                   side, type)
//   detectWallObjectConstraint (transform, filter)  detectBestWallObjectConstraint with hidden
//                                                   walls left out
//   constraintWithout (element)                     constraintWithout: the surface the object
//                                                   rests on now, and its entries on that
//                                                   element dropped
//   resnapIgnoring (element)                        releaseAndResnap (element)
//   the re-placing operation                        replaceOn (surface, excluded)
//   nodeAnchorSideIndex                             Wall::nodeAnchorSideOf
//   a wall's side segment                           Wall::virtualFaceEdge

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Element.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/CutVolume.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Math/MultiPolygon.h"
#include "Math/Plane.h"
#include "Math/Ring2.h"
#include "Math/Transform3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/Property.h"

namespace proto::arch {
class Object;
class ObjectConstraint;
} // namespace proto::arch

namespace arch {

class ObjectListener;
class Wall;
struct ObjectSnapshot;

class Object : public Element {
public:
    // An altitude interval (bottom, top), in metres.
    using AltitudeRange = std::pair<float, float>;
    using AltitudeRanges = std::vector<AltitudeRange>;
    // Decides whether a detected attachment may be used.
    using ConstraintFilter = std::function<bool(const ObjectConstraint&)>;

    // The switches of a snap; see snap().
    struct SnapOptions {
        // The snapping reach, in metres.
        float distance = 0.0f;
        // The first surface is only taken ahead of the object (strict rules).
        bool stick = false;
        // The following surfaces are only taken ahead of the object (strict rules).
        bool firstMode = false;
        // A candidate must meet the object's footprint.
        bool overlap = false;
        // Only wall surfaces facing `point`.
        bool facingFilter = false;
        math::Vector3<float> point{};
        // Only surfaces of shown elements.
        bool visibleOnly = false;
        // The first surface is measured against the box anchored to its bottom.
        bool anchorToBottom = false;
        // In-wall objects turn to face the first wall surface they meet.
        bool rotateToWall = false;
    };

    // A bare object (constraint type 0, empty box, no type name), for test fakes only.
    Object(Storey* storey, Id id);
    // With the values of `values` (its element part is not read): the catalogue model's
    // box, constraint type and type name, the placement and the materials.
    Object(Storey* storey, Id id, const ObjectSnapshot& values);
    ~Object() override;

    const Object* asObject() const override { return this; }
    Object* asObject() override { return this; }

    // ---- Fixed values ----
    // The catalogue's constraint type, an ObjectConstraintType kept as the number the
    // catalogue gave.
    virtual int constraintType() const { return constraintType_; }
    // The model's box in its own space, unscaled.
    virtual math::AABB3<float> modelBox() { return modelBox_; }
    const std::string& typeName() const { return typeName_; }

    // ---- Placement ----
    // The effective placement, derived from the surfaces the object rests on (read with
    // dependency recording; evaluates when stale).
    math::Transform3<float> transform() { return transform_.get(); }
    // The placement as last derived or forced, without evaluating.
    const math::Transform3<float>& cachedTransform() const { return transform_.cachedValue(); }
    // Whether the placement is being derived right now (the index then passes the object
    // over, and the object's own surfaces use the cached placement).
    virtual bool isTransformEvaluating() const { return transform_.isEvaluating(); }
    // Makes `transform` the starting point of the next derivation; nothing when it equals
    // the evaluated placement.
    void forceTransform(const math::Transform3<float>& transform);
    // Undoable forceTransform.
    void setTransform(const math::Transform3<float>& transform);
    // Not undoable: x and y clamped to [-50, 50] and z to [0, 50], stored as the derived
    // placement and made stale; with `notify` the listeners hear the placement derived
    // afresh.
    void setTransformClamped(const math::Transform3<float>& transform, bool notify);
    // Moves the object to a world placement: undoable setTransform without surface
    // constraints, otherwise every constraint's local placement recomputed against it
    // (undoable).
    void moveConstrained(const math::Transform3<float>& world);

    // ---- Derived values (dependency-recording reads) ----
    bool isVisible() { return visible_.get(); }
    // A point of the model box used as the object's anchor (see the .cpp).
    math::Vector3<float> anchorPoint();
    // The bottom of the placed model box, and its height and bottom.
    float bottomAltitude();
    float height();
    std::pair<float, float> heightAndBottom();
    // The bottom of the model box placed by `transform`.
    float bottomAltitudeAt(const math::Transform3<float>& transform);
    // The model box's bottom, and its height and bottom, unplaced and unscaled.
    float modelBottom();
    std::pair<float, float> modelHeight();
    // The first wall, not a slab, between the primary surface's node and the next node
    // that overlaps the object in height; null when the object does not rest on a wall.
    // Kept as a computed value: its readers depend on it alone, not on every wall piece
    // it weighed.
    Wall* holdingWall() { return isTransformEvaluating() ? holdingWallBinding() : holdingWall_.get(); }
    // The model box's footprint placed in the plan by the transform's position, yaw and
    // x-y scale: four points, counter-clockwise.
    math::Ring2<float> planOutline();
    // The planes of the model's roof-pan cut volumes, and their plan footprints enlarged
    // by 0.1 m, in model coordinates.
    const std::vector<math::Plane<float>>& roofPanPlanesLocal() { return roofPanPlanesLocal_.get(); }
    const std::vector<math::MultiPolygon<>>& roofPanPlanesMultiPoly2DLocalBigger() {
        return roofPanPlanesMultiPoly2DLocalBigger_.get();
    }
    // A point of the model lifted onto the roof pans once the object is placed by `placed`:
    // under the pan nearest below it (more than 1 cm, among the pans whose enlarged
    // footprint holds it), it keeps its height above that pan as the placement scales the
    // roof; a point under no pan, or a placement flattened to zero height, is unchanged.
    math::Vector3<float> adjustToRoofPans(math::Vector3<float> point, const math::Transform3<float>& placed);
    // The cut volumes of the object's model, as the scene's booleans service answers
    // them (read with dependency recording); empty without that service.
    const std::vector<CutVolume>& cutVolumes() const;

    // ---- Materials ----
    // The material of each named part of the model ("" for the model's own).
    const std::map<std::string, std::string>& materials() { return materials_.get(); }
    // Replaces the map when it differs and tells its readers.
    void setMaterialsWithoutCommand(const std::map<std::string, std::string>& materials) {
        materials_.set(materials);
    }
    // Undoable. With `onlyIfDifferent`, an unchanged map pushes nothing.
    void setMaterials(const std::map<std::string, std::string>& materials, bool onlyIfDifferent = true);
    // Every part back to the model's own material (undoable; nothing when already so).
    void resetMaterials();

    // ---- Listeners (the scene's object entity); not owned ----
    void addListener(ObjectListener* listener);
    void removeListener(ObjectListener* listener);

    // ---- Surface constraints (ObjectTransform.cpp) ----
    // The surfaces the object rests on, read with dependency recording.
    const std::vector<ObjectConstraint2>& constraints2() { return constraints2_.get(); }
    // The first surface constraint, or null; valid until the list changes.
    const ObjectConstraint2* primaryConstraint2() {
        const std::vector<ObjectConstraint2>& list = constraints2();
        return list.empty() ? nullptr : &list.front();
    }
    // The primary surface's element when it is an object (a room), else null.
    Object* supportingObject();
    Room* constrainedRoom();
    // The first element among all surface constraints that is a room, or null.
    Room* firstConstrainingRoom();
    // The list by id.
    std::vector<ShallowObjectConstraint2> shallowConstraints2();
    // Undoable: nothing when the id forms of the current and new list are equal.
    void setConstraints2(const std::vector<ObjectConstraint2>& constraints);
    // Resolves the ids through the storey (an invalid id gives no element, without a
    // lookup) and sets the list.
    void setConstraints2FromShallow(const std::vector<ShallowObjectConstraint2>& constraints);
    // The raw store: the object leaves the object lists of the elements named now, the
    // list is replaced (readers told only when it differs), and the object joins the lists
    // of the elements named by the new list.
    void setConstraints2Value(const std::vector<ObjectConstraint2>& constraints);
    // The validity a list of surface constraints gives a dragged object: valid while it
    // rests on at least one surface (the plan's "Virtual2D" counts as one), otherwise
    // eInvalidUnknown: an object that rests on nothing may not stay where it was put.
    static EValidity validityForConstraints(const std::vector<ObjectConstraint2>& constraints);

    // The surface a constraint names: among the element's surfaces (the environment's for
    // none) of that name, the first whose altitude window holds the object's centre, else
    // the first of that name, else an empty surface.
    ConstraintSurface findSurface(const ObjectConstraint2& constraint, const math::AABB3<float>& box);
    // The world placement of a constraint's local placement on its surface, and back.
    math::Transform3<float> worldTransform(const ObjectConstraint2& constraint,
                                           const math::AABB3<float>& box);
    void localTransform(ObjectConstraint2& constraint, const math::AABB3<float>& box,
                        const math::Transform3<float>& world);
    // The part of the model box that must meet a surface, in model coordinates (see the
    // .cpp); `plane` is the surface's plane when known.
    math::AABB3<float> placementBox(bool anchorToBottom, bool surfaceIsCeiling, bool surfaceIsWall,
                                    const math::Transform3<float>& transform,
                                    const math::Plane<float>* plane = nullptr);
    // The box a surface must meet for snap to choose it, with the footprint test on, the
    // object wanted at `wanted` (see the .cpp); empty when the reach is unbounded.
    math::AABB3<float> snapReach(const math::Transform3<float>& wanted, const SnapOptions& options);
    // The altitude intervals the surface constraints allow, sorted and merged.
    const AltitudeRanges& allowedAltitudeRanges2() { return allowedAltitudeRanges2_.get(); }
    // The interval the placement is kept in: see the .cpp.
    AltitudeRange altitudeRangeForConstraints2();

    // ---- The wall, room or object attachment (ObjectConstraint*.cpp) ----
    const ObjectConstraint& constraint() { return constraint_.get(); }
    // The objects whose attachment names this one.
    const std::vector<Object*>& constrainedObjects() { return constrainedObjects_.get(); }
    // Undoable; nothing when equal to the current record within 0.001.
    void setConstraint(const ObjectConstraint& constraint);
    // Undoable; nothing when exactly equal to the current record's id form.
    void setConstraint(const ShallowObjectConstraint& constraint);
    // The raw change that the undo command calls.
    void setConstraintValue(const ShallowObjectConstraint& constraint);
    // The record resolved through the storey.
    ObjectConstraint resolve(const ShallowObjectConstraint& constraint);
    // The best attachment for the object placed at `transform`.
    ObjectConstraint detectBestConstraint(bool allowWall, bool includeHiddenWalls,
                                          const math::Transform3<float>& transform);
    ObjectConstraint detectBestWallObjectConstraint(const math::Transform3<float>& transform,
                                                    bool includeHiddenWalls, const ConstraintFilter& filter);
    ObjectConstraint detectRoomConstraint(const math::Transform3<float>& transform,
                                          const ConstraintFilter& filter);
    ObjectConstraint detectDefaultConstraint(const math::Transform3<float>& transform,
                                             const ConstraintFilter& filter);
    // Moves `transform` as the record demands.
    void applyConstraint(const ObjectConstraint& constraint, math::Transform3<float>& transform);
    // Detects the best record for the current placement and sets it (undoable).
    void updateConstraint(bool allowWall, bool includeHiddenWalls);
    // The attachment to keep once `object` is gone: detected anew (rooms and the default
    // only) when it is the attachment's object, the secondary object dropped when it is
    // that one, the current record otherwise.
    ObjectConstraint attachmentWithout(Object* object);
    // Undoable: sets attachmentWithout(object); called before `object` goes.
    void objectAboutToBeRemoved(Object* object);
    // The altitude intervals the current record allows.
    const AltitudeRanges& allowedAltitudeRanges() { return allowedAltitudeRanges_.get(); }
    // The intervals a record allows, and their span (the largest float range for none).
    AltitudeRanges altitudeRangesFor(const ObjectConstraint& constraint);
    AltitudeRange altitudeRangeForConstraint(const ObjectConstraint& constraint);
    // The altitude the record's `altitude` is measured from.
    float constraintBaseAltitude();
    // The wall at the record's (secondary) node that overlaps the object in height.
    Wall* primaryWall(const ObjectConstraint& constraint, const math::Transform3<float>& transform);
    Wall* secondaryWall(const ObjectConstraint& constraint, const math::Transform3<float>& transform);

    // ---- Snapping (ObjectSnapping.cpp) ----
    // Snaps `wanted` onto the surfaces the object's constraint type may rest on: returns
    // the snapped placement, replaces `surfaces` with the surfaces it rests on and appends
    // the matching surface constraints to `constraints`.
    math::Transform3<float> snap(const math::Transform3<float>& start, const math::Transform3<float>& wanted,
                                 const ConstraintSurface& currentSurface,
                                 const std::vector<Element*>& excluded, const SnapOptions& options,
                                 std::vector<ConstraintSurface>& surfaces,
                                 std::vector<ObjectConstraint2>& constraints);
    // The surfaces other objects may rest on: three per box face for most types, none for
    // types 2, 3, 4 and 7, and the cut volumes' surfaces of roofs.
    void constraintSurfaces(std::vector<ConstraintSurface>& surfaces) override;
    // False only when none of the surfaces constraintSurfaces offers can meet the box.
    bool mayOfferSurfacesNear(const math::AABB3<float>& box);
    // The object side (EObjectSide) that touches a surface whose negated normal is `n`.
    static int touchingSide(const math::Vector3<float>& n, const math::Quaternion<float>& orientation,
                            int constraintType);
    // The orientation that turns `side` towards `direction`.
    static math::Quaternion<float> orientationFacing(const math::Vector3<float>& direction,
                                                     const math::Quaternion<float>& orientation, int side,
                                                     int constraintType);
    // The surface the object rests on now (empty without surface constraints), after
    // dropping the entries on `element` (undoable).
    ConstraintSurface constraintWithout(Element* element);
    // Snaps the object in place onto `surface`, ignoring `excluded` when given and the
    // objects resting on it, and stores the resulting constraints (undoable).
    void replaceOn(const ConstraintSurface& surface, Element* excluded);
    // replaceOn(constraintWithout(element), element).
    void releaseAndResnap(Element* element);

    // ---- Persistence ----
    // Writes the element part, the cached placement, the constraint type, the type name,
    // the surface constraints and one "<part>.material" entry per material.
    void save(proto::arch::Object* message);
    // First pass: the element part (keeping this object's id), the placement (clamped
    // into the site) and the materials.
    void load(const proto::arch::Object& message);
    // Second pass, once every element of the storey exists: the surface constraints, or
    // the conversion of the older attachment of projects of format version 7 or less.
    void loadConstraints(const proto::arch::Object& message);
    // The id form of a stored attachment (absent sides read 3, an absent altitude NaN).
    static ShallowObjectConstraint shallowConstraintFromProto(const proto::arch::ObjectConstraint& message);

protected:
    // The model's box placed by the effective transform.
    math::AABB3<float> computeAABB() override { return modelBox().transform(transform()); }
    void onAABBChanged() override;
    void onAABBDirtyChanged() override;

private:
    math::Transform3<float> transformBinding();
    void onTransformChanged();
    bool visibleBinding();
    Wall* holdingWallBinding();
    AltitudeRanges allowedAltitudeRangesBinding() { return altitudeRangesFor(constraint()); }
    AltitudeRanges allowedAltitudeRanges2Binding();
    std::vector<math::Plane<float>> roofPanPlanesLocalBinding();
    std::vector<math::MultiPolygon<>> roofPanPlanesMultiPoly2DLocalBiggerBinding();
    // The placement to measure with: the cached one while it is being derived.
    math::Transform3<float> currentTransform();
    // The wall and object search of attachment detection.
    ObjectConstraint searchWallsAndObjects(const math::Transform3<float>& transform, int side,
                                           const std::vector<Wall*>& excludedWalls, Object* excludedObject,
                                           const ConstraintFilter& filter, bool includeHiddenWalls);
    void applySecondary(const ObjectConstraint& constraint, math::Transform3<float>& transform);
    void appendCutVolumeSurfaces(const math::Transform3<float>& transform,
                                 std::vector<ConstraintSurface>& out);
    // The primary surface constraint of a converted older attachment, or the secondary one.
    bool convertedConstraint(const ShallowObjectConstraint& record, bool secondary, float altitude,
                             ObjectConstraint2& out);

    utilities::Property<math::Transform3<float>, Object, &Object::transformBinding,
                        &Object::onTransformChanged>
        transform_{this};
    math::AABB3<float> modelBox_;
    int constraintType_ = 0;
    utilities::BasicProperty<ObjectConstraint, Object, &Object::emptySlot> constraint_{this};
    utilities::BasicVectorProperty<Object*, Object> constrainedObjects_{this};
    std::string typeName_;
    utilities::BasicProperty<std::map<std::string, std::string>, Object, &Object::emptySlot> materials_{this};
    utilities::Property<bool, Object, &Object::visibleBinding, &Object::emptySlot> visible_{this};
    utilities::Property<AltitudeRanges, Object, &Object::allowedAltitudeRangesBinding, &Object::emptySlot>
        allowedAltitudeRanges_{this};
    utilities::Property<AltitudeRanges, Object, &Object::allowedAltitudeRanges2Binding, &Object::emptySlot>
        allowedAltitudeRanges2_{this};
    utilities::BasicVectorProperty<ObjectConstraint2, Object> constraints2_{this};
    std::vector<ObjectListener*> listeners_;
    utilities::Property<std::vector<math::Plane<float>>, Object, &Object::roofPanPlanesLocalBinding,
                        &Object::emptySlot>
        roofPanPlanesLocal_{this};
    utilities::Property<std::vector<math::MultiPolygon<>>, Object,
                        &Object::roofPanPlanesMultiPoly2DLocalBiggerBinding, &Object::emptySlot>
        roofPanPlanesMultiPoly2DLocalBigger_{this};
    utilities::Property<Wall*, Object, &Object::holdingWallBinding, &Object::emptySlot> holdingWall_{this};
};

} // namespace arch

/*
 * Keeps an object's placement, materials and listeners, derives its extents, holding wall,
 * visibility and roof pans, and saves and loads it. Edits take two routes: setTransform and
 * setMaterials push a command carrying the old and new values, which is applied through
 * forceTransform or setMaterialsWithoutCommand, while construction and loading write directly and
 * push nothing. A written placement is also marked dirty, so the next read derives the final one
 * from it. Code that may run during that derivation reads currentTransform() instead of
 * transform(). Changes of the box are reported to the storey.
 */
#include "Architecture/Objects/Object.h"

#include <algorithm>
#include <cmath>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectGeometry.h"
#include "Architecture/Objects/ObjectListener.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Services/ObjectBooleans.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"
#include "Math/RingOperations.h"
#include "Math/Rotation2D.h"
#include "Math/Transform2.h"

namespace arch {

namespace {

// Marks a custom data entry as a material: save appends it to the part name, and load takes only
// keys that contain it.
constexpr const char* kMaterialSuffix = ".material";

// A project of format version 3 or less stored objects a quarter turn about their own z
// axis from today's convention, with x and y scales exchanged.
constexpr std::int32_t kLastQuarterTurnedVersion = 3;

// The site an object is loaded into: x and y within ±50 m, z from 0 to 50 m.
constexpr float kLoadedSiteHalfWidth = 50.0f;
constexpr float kLoadedSiteHeight = 50.0f;

// Removes every ".material" from a stored key; the rest is the part name.
std::string partNameOf(std::string key) {
    // Each search starts again at the front, so a suffix that an erasure has just joined together
    // goes as well: "a.mat.materialerial" becomes "a.material", then "a".
    for (std::size_t at = key.find(kMaterialSuffix); at != std::string::npos; at = key.find(kMaterialSuffix))
        key.erase(at, std::char_traits<char>::length(kMaterialSuffix));
    return key;
}

} // namespace

Object::Object(Storey* storey, Id id) : Element(storey, id) {
    forceTransform({});
    setType(eElementTypeObject);
    addToTypeMask(eElementTypeObject);
    // Registration comes last, so the storey receives an object whose placement and type are
    // already set. Without a storey the object stays unregistered.
    if (storey != nullptr) storey->registerObject(this);
}

// Restores the model box, constraint type, type name, placement and materials without a command.
// The constraints that a snapshot also holds are not applied here.
Object::Object(Storey* storey, Id id, const ObjectSnapshot& values)
    : Element(storey, id), modelBox_(values.modelBox), constraintType_(values.constraintType),
      typeName_(values.typeName) {
    forceTransform(values.transform);
    materials_.set(values.materials);
    setType(eElementTypeObject);
    addToTypeMask(eElementTypeObject);
    if (storey != nullptr) storey->registerObject(this);
}

Object::~Object() = default;

ObjectSnapshot::ObjectSnapshot(Object& object)
    : element(object), transform(object.transform()), modelBox(object.modelBox()),
      constraintType(object.constraintType()), typeName(object.typeName()), materials(object.materials()),
      constraint(object.constraint()), constraints2(object.shallowConstraints2()) {}

// ---- Placement ----

void Object::forceTransform(const math::Transform3<float>& transform) {
    // The state is tested first, so a property that has no value yet is not read for the
    // comparison. Forcing the transform the object already has returns early and does not mark the
    // placement dirty.
    if (transform_.state() != utilities::IProperty::State::Uninitialized && transform_.get() == transform)
        return;
    transform_.setValue(transform);
    // The next read derives the placement from the surfaces, starting from this one.
    transform_.setDirty();
}

void Object::setTransform(const math::Transform3<float>& transform) {
    Architecture* building = architecture();
    // Without a building there is nowhere to push the command, and the call does nothing. The
    // command gets the object's id and the building rather than a pointer to the object.
    if (building == nullptr) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<Object, const math::Transform3<float>&>>(
        id(), &Object::forceTransform, this->transform(), transform, building));
}

void Object::setTransformClamped(const math::Transform3<float>& transform, bool notify) {
    math::Transform3<float> clamped = transform;
    // Only the position is limited; orientation and scale pass unchanged. A position of (60, -70,
    // -1) becomes (50, -50, 0).
    clamped.position.x = std::clamp(clamped.position.x, -kLoadedSiteHalfWidth, kLoadedSiteHalfWidth);
    clamped.position.y = std::clamp(clamped.position.y, -kLoadedSiteHalfWidth, kLoadedSiteHalfWidth);
    clamped.position.z = std::clamp(clamped.position.z, 0.0f, kLoadedSiteHeight);
    transform_.setValue(clamped);
    transform_.setDirty();
    if (!notify) return;
    const std::vector<ObjectListener*> listeners = listeners_;
    // The placement was marked dirty above, so listeners get the derived transform, not
    // necessarily the clamped one. A listener removed during the loop is still called from the
    // copy and must stay alive until the loop ends.
    for (ObjectListener* listener : listeners) listener->transformChanged(this, this->transform());
}

void Object::onTransformChanged() {
    // Over a copy: a listener may add or remove listeners meanwhile.
    const std::vector<ObjectListener*> listeners = listeners_;
    // Passes the value just computed; transform() could start another derivation from inside the
    // change notification.
    for (ObjectListener* listener : listeners) listener->transformChanged(this, transform_.cachedValue());
}

math::Transform3<float> Object::currentTransform() {
    // While the placement is being derived, reading it again would re-enter the derivation, so the
    // last stored value stands in.
    return isTransformEvaluating() ? transform_.cachedValue() : transform();
}

// ---- Derived values ----

math::Vector3<float> Object::anchorPoint() {
    const math::AABB3<float> box = modelBox();
    // Takes the point of the box nearest the model's origin: an x range of 0.2 to 1 gives 0.2, and
    // -0.5 to 0.5 gives 0. The inner max keeps the upper bound from falling below the lower one,
    // as in an inverted empty box, where std::clamp would be undefined.
    math::Vector3<float> point{std::clamp(0.0f, box.min.x, std::max(box.min.x, box.max.x)),
                               std::clamp(0.0f, box.min.y, std::max(box.min.y, box.max.y)),
                               std::clamp(0.0f, box.min.z, std::max(box.min.z, box.max.z))};
    if (constraintType() != eObjectConstraintTypeInWall && constraint().prevNode != nullptr) {
        // Against a wall the object hangs by the middle of its back.
        point.x = (box.min.x + box.max.x) * 0.5f;
        // The model's y axis points to its back, so the largest y is the side that faces the wall;
        // z keeps its clamped value.
        point.y = box.max.y;
    }
    return point;
}

float Object::bottomAltitude() {
    return aabb().min.z;
}

float Object::height() {
    const math::AABB3<float>& box = aabb();
    // An empty box is inverted, so the subtraction would give a negative height.
    return box.isEmpty() ? 0.0f : box.max.z - box.min.z;
}

std::pair<float, float> Object::heightAndBottom() {
    const math::AABB3<float>& box = aabb();
    // For an empty box the height is 0, but the bottom is still the box's own min.z, not 0.
    if (box.isEmpty()) return {0.0f, box.min.z};
    return {std::fabs(box.max.z - box.min.z), box.min.z};
}

float Object::bottomAltitudeAt(const math::Transform3<float>& transform) {
    // Tries a placement on the model box without storing it or touching the object's own
    // transform.
    return modelBox().transform(transform).min.z;
}

float Object::modelBottom() {
    return modelBox().min.z;
}

std::pair<float, float> Object::modelHeight() {
    const math::AABB3<float> box = modelBox();
    // Height first, then bottom, both in model space, so the placement's scale plays no part.
    return {box.max.z - box.min.z, box.min.z};
}

Wall* Object::holdingWallBinding() {
    const ObjectConstraint2* primary = primaryConstraint2();
    if (primary == nullptr || primary->element == nullptr) return nullptr;
    Node* node = primary->element->asNode();
    if (node == nullptr) return nullptr;
    // The model box is placed here with currentTransform(), so the wall can be looked up even
    // while the placement is being derived. A box from 0.9 to 2.1 m asks for a wall on that node
    // overlapping 0.9 to 2.1.
    const math::AABB3<float> box = modelBox().transform(currentTransform());
    return firstWallOverlapping(node, box.min.z, box.min.z + std::fabs(box.max.z - box.min.z));
}

math::Ring2<float> Object::planOutline() {
    return footprintRing(modelBox(), currentTransform());
}

bool Object::visibleBinding() {
    // Objects in a wall are hidden with that wall and ceiling objects with the ceiling of their
    // first room. An object without such a wall or room stays visible.
    switch (constraintType()) {
    case eObjectConstraintTypeInWall:
    case eObjectConstraintTypeInWallOrTopSlab:
        if (Wall* wall = holdingWall()) return wall->isVisible();
        return true;
    case eObjectConstraintTypeCeiling:
        if (Room* room = firstConstrainingRoom()) return room->isCeilingVisible();
        return true;
    default:
        return true;
    }
}

std::vector<math::Plane<float>> Object::roofPanPlanesLocalBinding() {
    std::vector<math::Plane<float>> planes;
    for (const CutVolume& volume : cutVolumes())
        if (volume.kind == CutVolume::kRoofPan) planes.push_back(volume.placedPlane({}));
    return planes;
}

std::vector<math::MultiPolygon<>> Object::roofPanPlanesMultiPoly2DLocalBiggerBinding() {
    std::vector<math::MultiPolygon<>> footprints;
    for (const CutVolume& volume : cutVolumes()) {
        if (volume.kind != CutVolume::kRoofPan) continue;
        math::MultiPolygon<> footprint;
        // The rings come out counter-clockwise, which the negative offset below relies on: it
        // would shrink a clockwise outline.
        volume.appendPolygons2D({}, footprint);
        // Counter-clockwise outlines grow outwards by 0.1 m, so that points on a pan's
        // edge still find it.
        for (math::Polygon<>& polygon : footprint) math::offsetRing(polygon.outer, -0.1f);
        // Pushed even when the pan has no rings, which keeps the indices in step with the planes.
        footprints.push_back(std::move(footprint));
    }
    return footprints;
}

const std::vector<CutVolume>& Object::cutVolumes() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call. Volumes are looked up by type name, so objects of one type share a list.
    static const std::vector<CutVolume> none;
    ObjectBooleans* booleans = ModelServices::objectBooleans();
    return booleans != nullptr ? booleans->cutVolumesOfModel(typeName_) : none;
}

// ---- Materials ----

void Object::setMaterials(const std::map<std::string, std::string>& materials, bool onlyIfDifferent) {
    Architecture* building = architecture();
    if (building == nullptr) return;
    // Skips a change that would only add an undo step without effect.
    if (onlyIfDifferent && materials == this->materials()) return;
    building->pushCommand(
        std::make_unique<SetPropertyCommand<Object, const std::map<std::string, std::string>&>>(
            id(), &Object::setMaterialsWithoutCommand, this->materials(), materials, building));
}

void Object::resetMaterials() {
    std::map<std::string, std::string> cleared = materials();
    // The part names stay and only their values are emptied: "door" set to "oak" becomes "door"
    // set to "". If they are all empty already, setMaterials pushes nothing.
    for (auto& entry : cleared) entry.second.clear();
    setMaterials(cleared, true);
}

// ---- Listeners ----

void Object::addListener(ObjectListener* listener) {
    // Duplicates are kept: a listener added twice is called twice and must be removed twice.
    listeners_.push_back(listener);
}

void Object::removeListener(ObjectListener* listener) {
    // Erases the first match only; a listener that was never added is ignored.
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

// ---- Persistence ----

void Object::save(proto::arch::Object* message) {
    Element::save(message->mutable_super());
    // The placement as it stands: saving derives nothing.
    math::toProto(transform_.cachedValue(), message->mutable_transform());
    message->set_constraint_type_deprecated(static_cast<std::uint32_t>(constraintType_));
    message->set_type_name(typeName_);
    for (const ObjectConstraint2& constraint : constraints2()) {
        // A constraint without an element is still written, under a default id, so the entries
        // keep their number and order.
        proto::arch::ObjectConstraint2* entry = message->add_constraints2();
        (constraint.element != nullptr ? constraint.element->id() : Id()).save(entry->mutable_element_id());
        entry->set_surface_id(constraint.surfaceId);
        math::toProto(constraint.transform, entry->mutable_transform());
    }
    proto::arch::MetaData* metaData = message->mutable_meta_data();
    for (const auto& [part, material] : materials()) {
        proto::arch::MetaDataKeyValue* entry = metaData->add_custom_data();
        // Part "door" is stored under "door.material"; load strips the suffix again.
        entry->set_key(part + kMaterialSuffix);
        entry->set_value_string(material);
    }
}

void Object::load(const proto::arch::Object& message) {
    // The element part, under this object's own id: the storey made the object under the
    // id it chose for it.
    const proto::arch::Element& stored = message.super();
    proto::arch::Element element;
    if (stored.has_deprecated_altitude()) element.set_deprecated_altitude(stored.deprecated_altitude());
    proto::arch::Identifier* identifier = element.mutable_super();
    id().save(identifier->mutable_id());
    // The old id field is filled only if the stored element had one, and then with this object's
    // id, not the stored value.
    if (stored.super().has_deprecated_id()) identifier->set_deprecated_id(id().value());
    Element::load(element);

    // The older flat transform wins when present and is lifted to the element's stored altitude;
    // otherwise the 3D transform is read.
    math::Transform3<float> placement =
        message.has_deprecated_transform2()
            ? math::transform3FromTransform2(message.deprecated_transform2(), stored.deprecated_altitude())
            : math::fromProto(message.transform());
    Architecture* building = architecture();
    if (building != nullptr && building->loadedProtoVersion() <= kLastQuarterTurnedVersion) {
        placement = transform();
        placement.orientation =
            placement.orientation * math::Quaternion<float>{0.70710677f, 0.0f, 0.0f, 0.70710677f};
        std::swap(placement.scale.x, placement.scale.y);
    }
    // Listeners are told here, before the stored materials are set below, so they must not expect
    // the loaded materials yet.
    setTransformClamped(placement, true);

    std::map<std::string, std::string> materials;
    for (const proto::arch::MetaDataKeyValue& entry : message.meta_data().custom_data()) {
        if (entry.key().find(kMaterialSuffix) == std::string::npos) continue;
        // When two keys reduce to the same part name, the later entry wins.
        materials[partNameOf(entry.key())] = entry.value_string();
    }
    setMaterialsWithoutCommand(materials);
    setType(eElementTypeObject);
    addToTypeMask(eElementTypeObject);
}

void Object::onAABBChanged() {
    // The storey is told before the base class handles the change. An object without a storey has
    // no index to update.
    if (Storey* home = storey()) home->updateObjectIndex(this);
    Element::onAABBChanged();
}

void Object::onAABBDirtyChanged() {
    // Only marks the object at its storey; no box is computed here.
    if (Storey* home = storey()) home->markObjectDirty(this);
}

} // namespace arch

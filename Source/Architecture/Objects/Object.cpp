#include "Architecture/Objects/Object.h"

#include <algorithm>
#include <cmath>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"
#include "Math/Rotation2D.h"
#include "Math/Transform2.h"

namespace arch {

namespace {

// The yaw of a rotation quaternion (w, x, y, z).
float yawOf(const math::Quaternion<float>& q) {
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

} // namespace

Object::Object(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeObject);
    addToTypeMask(eElementTypeObject);
    if (storey != nullptr) storey->registerObject(this);
}

Object::Object(Storey* storey, Id id, const ObjectSnapshot& values)
    : Element(storey, id), transform_(values.transform), modelBox_(values.modelBox),
      constraintType_(values.constraintType), typeName_(values.typeName) {
    setType(eElementTypeObject);
    addToTypeMask(eElementTypeObject);
    materials_.set(values.materials);
    if (storey != nullptr) storey->registerObject(this);
}

ObjectSnapshot::ObjectSnapshot(Object& object)
    : element(object), transform(object.transform()), modelBox(object.modelBox()),
      constraintType(object.constraintType()), typeName(object.typeName()), materials(object.materials()) {}

void Object::setMaterials(const std::map<std::string, std::string>& materials) {
    Architecture* building = architecture();
    if (building == nullptr || materials == this->materials()) return;
    building->pushCommand(
        std::make_unique<SetPropertyCommand<Object, const std::map<std::string, std::string>&>>(
            id(), &Object::setMaterialsWithoutCommand, this->materials(), materials, building));
}

void Object::save(proto::arch::Object* message) {
    Element::save(message->mutable_super());
    math::toProto(transform_, message->mutable_transform());
    message->set_constraint_type_deprecated(static_cast<std::uint32_t>(constraintType_));
    message->set_type_name(typeName_);
    proto::arch::MetaData* metaData = message->mutable_meta_data();
    for (const auto& [part, material] : materials()) {
        proto::arch::MetaDataKeyValue* entry = metaData->add_custom_data();
        entry->set_key(part + ".material");
        entry->set_value_string(material);
    }
}

math::Ring2<float> Object::planOutline() {
    const math::AABB3<float> model = modelBox();
    math::Ring2<float> outline{{model.min.x, model.min.y},
                               {model.max.x, model.min.y},
                               {model.max.x, model.max.y},
                               {model.min.x, model.max.y}};
    const math::Transform3<float> placed = transform();
    math::Transform2<float> planar;
    planar.position = {placed.position.x, placed.position.y};
    planar.orientation = math::Rotation2D<float>::fromAngle(yawOf(placed.orientation));
    planar.scale = {placed.scale.x, placed.scale.y};
    outline.transform(planar);
    // A mirroring scale turns the ring clockwise.
    if (outline.signedArea() < -1.0000001e-6f) std::reverse(outline.begin(), outline.end());
    return outline;
}

float Object::bottomAltitude() {
    return aabb().min.z;
}

float Object::height() {
    const math::AABB3<float>& box = aabb();
    return box.isEmpty() ? 0.0f : box.max.z - box.min.z;
}

void Object::onAABBChanged() {
    if (Storey* home = storey()) home->updateObjectIndex(this);
    Element::onAABBChanged();
}

void Object::onAABBDirtyChanged() {
    if (Storey* home = storey()) home->markObjectDirty(this);
}

} // namespace arch

/*
 * Keeps the ground's material as an undoable, stored property and builds the horizontal planes on
 * which objects can rest. setMaterial pushes a command that is given the id and
 * setMaterialWithoutCommand, while load calls that setter directly and so leaves nothing to undo.
 * The planes are built anew on each call.
 */
#include "Architecture/Environment.h"

#include <limits>

#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Services/CurrentSite.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/architecture.pb.h"

namespace arch {

namespace {

constexpr const char* kMaterialKey = "material";

// A horizontal surface at `altitude` spanning the whole float range, facing up.
ConstraintSurface horizontalSurface(const char* name, float altitude) {
    constexpr float m = std::numeric_limits<float>::max();
    ConstraintSurface::Shape shape(1);
    // The corners run counterclockwise seen from above, which agrees with the upward normal.
    shape[0].outer = {{-m, -m, altitude}, {m, -m, altitude}, {m, m, altitude}, {-m, m, altitude}};
    // The plane offset is the negated altitude: at altitude 2.5 it is -2.5, so a point with z =
    // 2.5 gives 2.5 - 2.5 = 0.
    return ConstraintSurface(nullptr, name, {0.0f, 0.0f, 1.0f}, -altitude, std::move(shape),
                             {0.0f, 0.0f, altitude});
}

} // namespace

Environment::Environment(Architecture* architecture, Id id) : Identifier(id), architecture_(architecture) {}

Environment::~Environment() {
    if (architecture_ != nullptr) architecture_->releaseId(id());
}

void Environment::setMaterial(const std::string& name, bool onlyIfChanged) {
    // This must be a copy, because material() refers to the live value and undo needs the former
    // one.
    std::string old = material();
    if (onlyIfChanged && name == old) return;
    architecture_->pushCommand(std::make_unique<SetPropertyCommand<Environment, const std::string&>>(
        id(), &Environment::setMaterialWithoutCommand, std::move(old), name, architecture_));
}

void Environment::save(proto::arch::Environment* message) {
    Identifier::save(message->mutable_super());
    // The entry is written even when the material is empty.
    proto::arch::MetaDataKeyValue* entry = message->mutable_meta_data()->add_custom_data();
    entry->set_key(kMaterialKey);
    entry->set_value_string(material());
}

void Environment::load(const proto::arch::Environment& message) {
    Identifier::load(message.super());
    for (const proto::arch::MetaDataKeyValue& entry : message.meta_data().custom_data()) {
        // Without a matching entry the material stays as it was.
        if (entry.key() == kMaterialKey) setMaterialWithoutCommand(entry.value_string());
    }
}

ConstraintSurface Environment::groundConstraintSurface() {
    return horizontalSurface(kGroundSurfaceName, 0.0f);
}

ConstraintSurface Environment::virtual2DConstraintSurface() {
    CurrentSite* site = ModelServices::currentSite();
    const float altitude = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
    return horizontalSurface(kVirtual2DSurfaceName, altitude);
}

void Environment::constraintSurfaces(std::vector<ConstraintSurface>& surfaces) {
    surfaces.push_back(groundConstraintSurface());
    surfaces.push_back(virtual2DConstraintSurface());
}

} // namespace arch

#include "Core/Scene/ObjectBooleanManager.h"

#include <memory>

#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/SubMesh.h"

namespace core {

namespace {

ObjectBooleanManager* gInstance = nullptr;

bool contains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

} // namespace

ObjectBooleanManager::ObjectBooleanManager() {
    gInstance = this;
}

ObjectBooleanManager::~ObjectBooleanManager() {
    if (gInstance == this) gInstance = nullptr;
    if (engine3D::MeshRegistrar::getInstance() == this) engine3D::MeshRegistrar::setInstance(nullptr);
}

ObjectBooleanManager* ObjectBooleanManager::instance() {
    return gInstance;
}

// This table, not the engine's mesh kinds (engine3D::meshKindFromName), decides the
// types: the engine sorts the same names for drawing and numbers them otherwise ("b_o2"
// is a plain boolean there, a wall opening here, and a rooftop is kind 5), while every
// reader of the volumes relies on the types below.
std::optional<EBooleanType> ObjectBooleanManager::booleanTypeOfMesh(std::string_view name) {
    if (name == "b_o" || name == "b_i") return eBooleanTypeWall;
    if (contains(name, "b_ceiling")) return eBooleanTypeCeiling;
    if (contains(name, "b_piscine") || contains(name, "b_floor")) return eBooleanTypeFloor;
    if (contains(name, "b_rooftop")) return eBooleanTypeRooftop;
    if (contains(name, "b_roof")) return eBooleanTypeRoof;
    if (name.rfind("b_", 0) == 0 || contains(name, ":b_") || name == "b" || contains(name, ":b"))
        return eBooleanTypeWall;
    return std::nullopt;
}

const std::vector<Boolean3D>& ObjectBooleanManager::booleansForModel(const std::string& modelPath) {
    return booleans_[modelPath];
}

void ObjectBooleanManager::addMesh(engine3D::MeshManager& /*manager*/, const std::string& modelPath,
                                   engine3D::Mesh& mesh) {
    std::vector<Boolean3D>& entry = booleans_[modelPath];
    const std::optional<EBooleanType> type = booleanTypeOfMesh(mesh.getName());
    if (!type) return;
    std::vector<math::Vector3<float>> positions;
    for (const std::unique_ptr<engine3D::SubMesh>& subMesh : mesh.getSubMeshes()) {
        positions.clear();
        subMesh->getTrianglePositions(positions);
        entry.emplace_back(mesh.getName(), *type, positions);
    }
    if (mesh.getSubMeshes().empty()) return;
    // Raised without reading it: a load may run inside some other value's computation.
    ++revision_.mutableValue();
    revision_.notifyChanged();
}

void ObjectBooleanManager::registerMesh(engine3D::MeshManager& manager, const std::string& modelPath,
                                        engine3D::Mesh& mesh) {
    addMesh(manager, modelPath, mesh);
}

} // namespace core

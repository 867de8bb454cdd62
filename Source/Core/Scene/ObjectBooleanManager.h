#pragma once
// The boolean volumes of every catalogue model loaded so far, by model file: catalogue
// models carry invisible meshes, marked by their names, that say where an object cuts
// the building around it (openings through walls, holes in floors and ceilings, roof
// pans). The mesh manager hands over every mesh it loads (addMesh, as the engine's
// MeshRegistrar); each marked mesh gives one Boolean3D per sub-mesh, appended to its
// model's entry. Objects, walls, rooms, the ground, the entities and the scene manager
// read a model's volumes with booleansForModel and place them with the object's transform.
//
// The map only grows: a path gets an empty entry at its first look-up or load, each load
// appends to it, nothing is ever removed or emptied, so the reference booleansForModel
// returns stays valid as long as the manager. Paths are keys exactly as the mesh manager
// was given them.
//
// One instance for the application, made during pre-initialisation (before the project
// manager) and kept to the end of the process; instance() finds it. The application
// registers it as the engine's MeshRegistrar at start-up; tests do the same. Main thread
// only; nothing is locked.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Scene/Boolean3D.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace core {

class ObjectBooleanManager : public engine3D::MeshRegistrar, public utilities::PropertyOwner {
public:
    // An empty map; the new manager becomes the instance.
    ObjectBooleanManager();
    // The instance becomes null and, when this manager is the registered MeshRegistrar,
    // so does the registrar (the mesh manager outlives it at shutdown).
    ~ObjectBooleanManager() override;
    ObjectBooleanManager(const ObjectBooleanManager&) = delete;
    ObjectBooleanManager& operator=(const ObjectBooleanManager&) = delete;

    // The manager, or null before it is made or after it is gone.
    static ObjectBooleanManager* instance();

    // What a mesh of that name cuts, by the first rule its name passes (case-sensitive):
    // exactly "b_o" or "b_i": a wall opening; containing "b_ceiling": a ceiling hole;
    // "b_piscine" or "b_floor": a floor hole; "b_rooftop": a rooftop ("b_rooftop" is
    // tested before "b_roof"); "b_roof": a roof pan; beginning with "b_", containing
    // ":b_", exactly "b" or containing ":b": a wall opening. Nothing for any other name.
    static std::optional<EBooleanType> booleanTypeOfMesh(std::string_view name);

    // The volumes of the model file at `modelPath`, in load order; an empty entry is made
    // for a path never seen.
    const std::vector<Boolean3D>& booleansForModel(const std::string& modelPath);

    // Appends one volume per sub-mesh of `mesh`, in order, to the entry of `modelPath`,
    // when the mesh's name marks it as boolean; a sub-mesh without triangles gives a volume
    // with no geometry. The entry is made even for a mesh that adds nothing. `manager`,
    // the loading mesh manager, is not used.
    void addMesh(engine3D::MeshManager& manager, const std::string& modelPath, engine3D::Mesh& mesh);

    // A counter that every load adding volumes raises. A computed value built on the
    // volumes of a model reads it, so that it is computed again when volumes arrive (a
    // model's objects may be placed before their entities load the model).
    std::uint32_t volumesRevision() { return revision_.get(); }

    // The engine's hand-over of a loaded mesh: addMesh.
    void registerMesh(engine3D::MeshManager& manager, const std::string& modelPath,
                      engine3D::Mesh& mesh) override;

private:
    std::map<std::string, std::vector<Boolean3D>> booleans_;
    utilities::BasicProperty<std::uint32_t, ObjectBooleanManager, &ObjectBooleanManager::emptySlot> revision_{
        this, 0u};
};

} // namespace core

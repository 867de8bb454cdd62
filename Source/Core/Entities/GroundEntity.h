#pragma once
// The ground of one architecture site (kind eTypeGround): a flat 1000 m × 1000 m square at
// altitude 0 ("groundMesh"), textured with the site's ground material and cut open under
// the ground-floor rooms and under the sunken parts of objects (pools), and a thin red
// frame half a metre wide around the 100 m × 100 m square centred on the origin
// ("groundLimit"). It is the drop target of a material dragged onto the ground: the drop
// sets the ground material of the building's environment, with a live preview while the
// finger is over the ground. Not an element entity: nothing of it is saved, the ground
// material lives in the environment.
//
// The mesh is built on the first frame outside the settled plan view and rebuilt in the
// next frame whenever what it is cut by changes (the storey, the rooms' contours, their
// altitudes and constraints, the objects, their transforms and volumes, the room move
// grip being pressed). The frame is built once, at construction.
//
// Made and deleted by its site, which attaches it to a node of the site's and makes it
// anew whenever the environment changes. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Entities/Entity.h"
#include "Math/MultiPolygon.h"
#include "Math/UnionTree.h"
#include "Utilities/Property.h"

namespace utilities {
class UndoCommandGroup;
}

namespace core {

class ArchitectureSite;

class GroundEntity : public Entity {
public:
    static constexpr const char* kMeshName = "groundMesh";
    static constexpr const char* kLimitName = "groundLimit";
    // The label of the command group a material drag opens.
    static constexpr const char* kDragGroupLabel = "GroundEntity::dragEntered eDraggedDataTypeMaterial";

    // Kind eTypeGround, bound to `site`; the two parts with their programs, and the frame
    // built and registered in the architecture scene.
    explicit GroundEntity(ArchitectureSite* site);
    // Takes the mesh's renderable out of its scene, then the parts go with the entity.
    ~GroundEntity() override;

    ArchitectureSite* site() const { return mSite; }
    SubEntity* mesh() const { return mMesh; }
    SubEntity* limit() const { return mLimit; }
    // The group a material drag in progress opened; null otherwise.
    utilities::UndoCommandGroup* openCommandGroup() const { return mOpenCommandGroup; }

    // ---- Entity ----
    // Once per frame: the material name, the mesh, the parts' visibility and the frame's
    // layer, in this order, then the entity's own update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;
    // A dragged material enters the ground: a command group opens (ending one still open)
    // and the environment takes the material's name inside it, so the ground previews it.
    // With `quiet` nothing happens. Always true.
    bool dragEntered(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                     bool quiet) override;
    // The drag leaves: the group is cancelled, which restores the material and leaves
    // nothing to undo. Nothing with `quiet`.
    void dragExited(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                    bool quiet) override;
    // The drop: the group is ended (one undo step), then the material is recorded as
    // recently used. Nothing with `quiet`.
    void dropped(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                 bool quiet) override;
    void dragMoved(SubEntity* /*subEntity*/, const math::Vector3<float>& /*point*/,
                   const MaterialPtr& /*material*/, bool /*quiet*/) override {}

    // The number of vertices of the last mesh built (three per triangle).
    std::size_t meshVertexCount() const { return mMeshVertexCount; }

private:
    std::string materialNameBindingFunction();
    void onMaterialNameChanged();
    std::uint32_t subEntitiesVisibleDirtyBindingFunction();
    std::uint32_t groundSubEntityDirtyBindingFunction();
    std::uint32_t renderingStateDirtyBindingFunction();

    // The frame's four quads as the renderable "GroundLimit" (GroundEntityMesh.cpp).
    void buildLimit();
    // The union of the holes the ground is cut by, through the kept merge tree
    // (GroundEntityMesh.cpp).
    const math::MultiPolygon<>& mergeHoles();
    // Appends the holes of the building's storey, one multipolygon each, to mHoles.
    void collectHoles();
    // Hands the built storage to the mesh's renderable, made the first time.
    void uploadMesh();
    void lightMesh();

    ArchitectureSite* const mSite;
    utilities::UndoCommandGroup* mOpenCommandGroup = nullptr;
    SubEntity* mMesh = nullptr;
    SubEntity* mLimit = nullptr;
    std::size_t mMeshVertexCount = 0;
    // What the ground is cut by in this build, one entry per room contour and per pool
    // outline, in the storey's order.
    std::vector<math::MultiPolygon<>> mHoles;
    // The pairwise merge of the holes, kept from one build to the next so that a rebuild
    // redoes only the unions above the holes that changed (a room moved, a pool raised).
    math::UnionTree mHoleUnion;

public:
    // The environment's ground material name; a change sets the mesh's material.
    utilities::Property<std::string, GroundEntity, &GroundEntity::materialNameBindingFunction,
                        &GroundEntity::onMaterialNameChanged>
        materialNameBinding{this};
    // Dirty counter: which parts show.
    utilities::Property<std::uint32_t, GroundEntity, &GroundEntity::subEntitiesVisibleDirtyBindingFunction,
                        &GroundEntity::emptySlot>
        subEntititesVisibleDirtyBinding{this};
    // Dirty counter: the ground mesh.
    utilities::Property<std::uint32_t, GroundEntity, &GroundEntity::groundSubEntityDirtyBindingFunction,
                        &GroundEntity::emptySlot>
        groundSubEntityDirtyBinding{this};
    // Dirty counter: the frame's layer and draw order.
    utilities::Property<std::uint32_t, GroundEntity, &GroundEntity::renderingStateDirtyBindingFunction,
                        &GroundEntity::emptySlot>
        renderingStateDirtyBinding{this};
};

} // namespace core

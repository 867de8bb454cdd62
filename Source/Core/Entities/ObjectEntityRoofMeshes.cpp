// The meshes of roofs, chimneys and dormers cut where other objects cross them: every cut
// starts again from the model's shared, unclipped vertices (roof vertices first lifted
// onto the pans as the roof is placed), so cutting twice never cuts the cut; the pans and
// ceilings get planar texture coordinates under the placement; and the openings of roof
// windows are closed by faces along the cut.
#include <GLES3/gl3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/UnrecordedReads.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/Geometry/CutCaps.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/MeshKind.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Math/Matrix4.h"
#include "Math/TriangleClipping.h"

namespace core {

namespace {

constexpr std::uint16_t kSolidLayers = 32;

// The scratch of one evaluation, kept per thread with its capacity: the clip volumes in
// model space, the cut edges per volume and plane gathered over all sub-meshes, which
// volumes cut something, and the closing faces of an opening.
struct RoofMeshScratch {
    std::vector<math::ConvexVolume> volumes;
    math::CutSegmentLists subMeshCuts;
    math::CutSegmentLists allCuts;
    std::vector<bool> cutting;
    engine3D::CutPlaneSegments capPlanes;
    std::vector<math::Vector3<float>> capTriangles;
};

RoofMeshScratch& scratch() {
    thread_local RoofMeshScratch held;
    return held;
}

// The pans, the roofing and the ceilings of a roof's model: their texture runs with the
// placed roof rather than with the model.
bool takesPlacedTexture(const std::string& name) {
    for (const char* word : {"pan", "toiture", "fascia", "plafond"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

} // namespace

std::uint32_t ObjectEntity::meshesDirtyBindingFunction() {
    const std::uint32_t count = meshesDirtyBinding.nextCount();
    arch::Object* bound = object();
    const int type = bound != nullptr ? bound->constraintType() : -1;
    if (type != kTypeRoof && type != kTypeChimney && type != kTypeDormer) return count;

    const std::vector<RoofClipVolume>& volumes = roofClipVolumesBinding.get();
    const math::Transform3<float> placed = transform();
    RoofMeshScratch& s = scratch();

    // The volumes are in world space, the vertices in the model's.
    const math::Matrix4<float> toModel = math::Matrix4<float>::inverse(
        math::Matrix4<float>::makeTransform(placed.position, placed.scale, placed.orientation), 0.0f);
    s.volumes.resize(volumes.size());
    for (std::size_t k = 0; k < volumes.size(); ++k) {
        s.volumes[k].clear();
        for (const math::Plane<float>& plane : volumes[k].planes)
            s.volumes[k].push_back(plane.transformed(toModel));
    }
    math::prepareCutSegmentLists(s.volumes, {}, s.allCuts);
    s.cutting.assign(volumes.size(), false);

    for (std::size_t i = 0; i < mMeshes.size() && i < mLoadedMeshes.size(); ++i) {
        const engine3D::Mesh& loaded = *mLoadedMeshes[i];
        if (engine3D::isBooleanMeshKind(engine3D::meshKindFromName(loaded.getName()))) continue;
        const auto& privateSubMeshes = mMeshes[i]->getSubMeshes();
        for (std::size_t j = 0; j < loaded.getSubMeshes().size() && j < privateSubMeshes.size(); ++j) {
            const engine3D::VertexData* shared = loaded.getSubMeshes()[j]->getVertexData();
            engine3D::VertexData* own = privateSubMeshes[j]->getVertexData();
            if (shared == nullptr || own == nullptr || shared->getPrimitiveMode() != GL_TRIANGLES) continue;

            engine3D::DynamicStorage source;
            if (!source.copyFromVertexData(*shared)) continue;
            if (type == kTypeRoof)
                for (std::size_t v = 0; v < source.vertexCount(); ++v)
                    source.setPosition(v, bound->adjustToRoofPans(source.getPosition(v), placed));
            engine3D::DynamicStorage clipped;
            engine3D::subtractVolumes(source, s.volumes, {}, clipped, &s.subMeshCuts);
            for (std::size_t k = 0; k < s.subMeshCuts.size() && k < s.allCuts.size(); ++k)
                for (std::size_t p = 0; p < s.subMeshCuts[k].size() && p < s.allCuts[k].size(); ++p) {
                    const auto& edges = s.subMeshCuts[k][p];
                    if (edges.empty()) continue;
                    s.cutting[k] = true;
                    s.allCuts[k][p].insert(s.allCuts[k][p].end(), edges.begin(), edges.end());
                }
            const std::string& name = privateSubMeshes[j]->getName();
            if ((type == kTypeRoof || type == kTypeDormer) && takesPlacedTexture(name) &&
                clipped.hasTexCoords()) {
                clipped.generateTexCoords(placed);
                if (clipped.hasNormals() && clipped.hasTangents()) clipped.computeTangents();
            }
            clipped.uploadTo(*own);
            const auto found = subEntities().find(loaded.getName() + "_" + privateSubMeshes[j]->getName());
            if (found == subEntities().end()) continue;
            for (std::size_t r = 0; r < found->second->renderables().size(); ++r)
                if (engine3D::Renderable* renderable = found->second->renderable(r)) {
                    renderable->updateBoundingBox();
                    found->second->renderableChanged(r);
                }
        }
    }

    destroyOpeningSubEntities();
    for (std::size_t k = 0; k < volumes.size(); ++k) {
        arch::Object* cutter = volumes[k].object;
        if (!s.cutting[k] || cutter == nullptr || cutter->constraintType() != kTypeHole) continue;
        engine3D::groupSegmentsByPlane({s.volumes[k]}, {}, {s.allCuts[k]}, s.capPlanes);
        s.capTriangles.clear();
        engine3D::buildCapsAlongEdges(s.capPlanes, s.capTriangles);
        if (s.capTriangles.empty()) continue;

        engine3D::DynamicStorage faces;
        faces.reset(GL_TRIANGLES, s.capTriangles.size(), true, false, false);
        faces.addTriangles(s.capTriangles);
        faces.computeFaceNormals();
        char name[256];
        std::snprintf(name, sizeof(name), "opening_%s_%u", cutter->typeName().c_str(), cutter->id().value());
        // Two cuts of one window (its opening volume in two pans) share the part.
        if (subEntities().count(name) != 0) continue;
        auto owned = std::make_unique<engine3D::Renderable>(name);
        engine3D::Renderable* renderable = owned.get();
        renderable->setVertexData(faces.createVertexData(false, true, false).release(), true);
        SubEntity* part = createSubEntity(name);
        part->addRenderable(std::move(owned));
        renderable->setMaterial(part->material());
        renderable->setRenderLayers(kSolidLayers);
        EditorHost* host = EditorHost::getInstance();
        renderable->setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
        part->setPickMark(true);
        part->setPickable(true);
        mSolidMeshSubEntities.push_back(part);
        mMaterialSubEntities.push_back(part);
        materialPartsChanged();
        mOpeningSubEntities.push_back(part);
    }

    // The new parts take their materials; what that reads is no input of the cut.
    const arch::UnrecordedReads unrecorded;
    onMaterialNamesChanged();
    return count;
}

void ObjectEntity::destroyOpeningSubEntities() {
    const auto drop = [](std::vector<SubEntity*>& list, SubEntity* part) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == part) {
                list.erase(it);
                return;
            }
    };
    // The material records follow the material parts by position: the parts made next in
    // these places must be filled afresh.
    if (!mOpeningSubEntities.empty()) mAssignedMaterials.clear();
    for (SubEntity* part : mOpeningSubEntities) {
        drop(mSolidMeshSubEntities, part);
        drop(mMaterialSubEntities, part);
        materialPartsChanged();
        part->destroyRenderables();
        destroySubEntity(part);
    }
    mOpeningSubEntities.clear();
}

} // namespace core

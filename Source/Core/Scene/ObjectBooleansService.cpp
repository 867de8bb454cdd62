/*
 * Answers the building model's questions about what objects cut, in three forms: clip volumes for
 * roofs, placed outlines for floors and ceilings, and cut volumes per catalogue type. The first
 * two are worked out again at each call, from the scene manager or the object's entity; the third
 * is kept per type name in models_ and only extended.
 */
#include "Core/Scene/ObjectBooleansService.h"

#include <utility>

#include "Architecture/Services/ModelServices.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Scene/Boolean3D.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Scene/SceneManager.h"
#include "Math/Quaternion.h"
#include "Platform/ResourceLocator.h"

namespace core {

ObjectBooleansService::ObjectBooleansService(ObjectBooleanManager& manager, const EditorContext& context)
    : manager_(manager), context_(context) {}

ObjectBooleansService::~ObjectBooleansService() {
    if (arch::ModelServices::objectBooleans() == this) arch::ModelServices::setObjectBooleans(nullptr);
}

std::string ObjectBooleansService::modelPath(const std::string& typeName) {
    const std::string relative = "Database/Models/" + typeName + ".mod";
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    return locator ? locator->getPath(relative, false) : relative;
}

arch::CutVolume ObjectBooleansService::cutVolume(const Boolean3D& volume) {
    arch::CutVolume out;
    out.kind = volume.type();
    out.name = volume.name();
    out.polygons.reserve(volume.polygons3D().size());
    for (const math::Polygon<math::Ring3<float>>& polygon : volume.polygons3D())
        out.polygons.push_back(polygon.outer);
    out.plane = volume.plane();
    return out;
}

void ObjectBooleansService::roofCutVolumes(const std::vector<arch::Object*>& objects,
                                           const math::AABB3<float>& box,
                                           std::vector<math::ConvexVolume>& cutting,
                                           std::vector<math::ConvexVolume>& protecting) {
    if (SceneManager* scene = context_.sceneManager())
        scene->computeObjectBooleans(objects, box, false, false, false, cutting, protecting);
}

void ObjectBooleansService::cutOuts(arch::Object* object, arch::EObjectBooleanKind kind,
                                    const math::Transform3<float>& transform,
                                    std::vector<math::MultiPolygon<>>& volumes) {
    ArchitectureSite* site = context_.site();
    ObjectEntity* entity = site != nullptr && object != nullptr ? site->objectEntityOf(object) : nullptr;
    if (entity == nullptr) return;
    // The model's volumes arrive with its meshes: a reader follows their revision.
    manager_.volumesRevision();
    for (const Boolean3D& volume : entity->modelBooleans()) {
        // The two enumerations are compared as plain numbers, so the values of EObjectBooleanKind
        // have to stay equal to those of the volumes' own type.
        if (volume.type() != static_cast<int>(kind)) continue;
        math::MultiPolygon<> placed;
        // Each volume gets a multipolygon of its own, appended behind whatever the caller already
        // holds in the list.
        volume.appendPolygons2D(transform, math::Quaternion<float>::identity(), placed);
        volumes.push_back(std::move(placed));
    }
}

const std::vector<arch::CutVolume>& ObjectBooleansService::cutVolumesOfModel(const std::string& typeName) {
    // The value is dropped, as the read alone ties the caller to the revision. It comes before the
    // look-up and even when nothing is new, since volumes may still arrive later.
    manager_.volumesRevision();
    // A std::map does not move its elements, so the vector returned for one type stays in place
    // when other types are added. A later call for the same type can still grow it and invalidate
    // iterators into it.
    Model& model = models_[typeName];
    // With five volumes in the manager and converted at 3, only indices 3 and 4 are converted and
    // converted ends at 5.
    const std::vector<Boolean3D>& volumes = manager_.booleansForModel(modelPath(typeName));
    // The manager only appends, so the volumes not yet converted are the last ones.
    for (; model.converted < volumes.size(); ++model.converted)
        model.volumes.push_back(cutVolume(volumes[model.converted]));
    return model.volumes;
}

} // namespace core

/*
 * Stateless helpers that build and update grips. giveSkinImage, addQuad and putInOverlay set a
 * part up, the last one working on the renderable that addQuad returns; shows and keepSizeOnScreen
 * give results that change with the capture state and the view. The skin, host and camera
 * singletons are fetched anew at each call and may be null, which leaves out the texture, the
 * scene or the scaling.
 */
#include "Core/Entities/GripParts.h"

#include <memory>

#include "Core/Entities/SubEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/SkinManager.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Transform3.h"

namespace core::grip_parts {

void giveSkinImage(SubEntity& part, const std::string& image) {
    part.material()->setShaderProgram("DiffuseTexture");
    if (SkinManager* skin = SkinManager::getInstance())
        part.material()->setDiffuseTexture(skin->getImagePath(image, true), true, 0);
}

engine3D::Renderable* addQuad(SubEntity& part, const std::string& name,
                              const engine3D::DynamicStorage& quad) {
    auto owned = std::make_unique<engine3D::Renderable>(name);
    // Taken before the move below, which leaves `owned` null; the part owns the renderable from
    // then on.
    engine3D::Renderable* renderable = owned.get();
    renderable->setVertexData(quad.createVertexData(false, true, false).release(), true);
    part.addRenderable(std::move(owned));
    part.setPickable(true);
    return renderable;
}

void putInOverlay(engine3D::Renderable& renderable, std::uint32_t order) {
    // The layers first, so that joining the scene puts it straight into them.
    renderable.setRenderLayers(kOverlayMask);
    EditorHost* host = EditorHost::getInstance();
    renderable.setScene(host != nullptr ? host->getArchitectureScene() : nullptr);
    renderable.sortOrder = order;
}

bool shows(bool requested) {
    EditorHost* host = EditorHost::getInstance();
    const ECapturingMode capturing = host != nullptr ? host->capturingMode() : eCapturingNone;
    return requested && capturing == eCapturingNone;
}

float screenScale(const math::Vector3<float>& position) {
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->computeGripScale(position, kAttenuation) : 1.0f;
}

float keepSizeOnScreen(engine3D::SceneNode& node) {
    const float s = screenScale(node.worldTransform.get().position);
    math::Transform3<float> t = node.transform.mutableValue();
    // Assigned rather than multiplied, so repeated calls do not compound: 0.5 set twice stays 0.5,
    // not 0.25.
    t.scale = math::Vector3<float>{s, s, s};
    node.transform.set(t);
    return s;
}

} // namespace core::grip_parts

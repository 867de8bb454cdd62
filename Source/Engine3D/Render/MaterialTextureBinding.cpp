/*
 * Walks a material's texture slots in order and skips GL calls whose effect is already in place.
 */
#include "Engine3D/Render/MaterialTextureBinding.h"

#include <memory>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/Texture.h"

namespace engine3D {

void bindMaterialTextures(const Material& material, const Material* previous, int& activeUnit) {
    GLEntryPoints& gl = GLEntryPoints::get();
    for (int slot = 0; slot < Material::kTextureSlotCount; ++slot) {
        const std::shared_ptr<Texture>& texture = material.getTexture(slot);
        // An empty slot ends the walk: with slots 0, 1 and 3 filled, slot 3 is not bound.
        if (!texture) return;
        if (previous) {
            const std::shared_ptr<Texture>& before = previous->getTexture(slot);
            // Compares GL names, so two Texture objects sharing one name count as equal.
            if (before && before->getGLName() == texture->getGLName()) continue;
        }
        if (activeUnit != slot) {
            gl.activeTexture(static_cast<GLenum>(GL_TEXTURE0 + slot));
            activeUnit = slot;
        }
        gl.bindTexture(GL_TEXTURE_2D, texture->getGLName());
    }
}

} // namespace engine3D

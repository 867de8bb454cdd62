/*
 * Turns the plain description into the engine's protobuf message, replacing whatever the message
 * held.
 */
#include "Common/MaterialDescription.h"

#include "Math/MathProto.h"

namespace tools {

void MaterialDescription::toProto(proto::engine3D::Material& out) const {
    // Without this, a reused message would gain a second uniforms entry on each call.
    out.Clear();
    out.set_name(name);
    proto::engine3D::MaterialUniforms* uniforms = out.add_uniforms();
    // All eight slots are added even though only slot 0 has a name, so the slot indices hold.
    for (int slot = 0; slot < 8; ++slot)
        uniforms->add_texture_slots()->set_texture_name(slot == 0 ? diffuseTexture : std::string());
    math::toProto(diffuse, uniforms->mutable_diffuse_color());
    math::toProto(specular, uniforms->mutable_specular_color());
    math::toProto(ambient, uniforms->mutable_ambient_color());
    math::toProto(math::Vector3<float>{-1.0f, -1.0f, -1.0f}, uniforms->mutable_overlay_color());
    uniforms->set_filter(0);
    uniforms->set_shininess(shininess);
    uniforms->set_shader_program_auto_selection_mask(kAutomaticProgramMask);
    uniforms->set_render_type(renderType);
    uniforms->set_transparency_type(transparencyType);
    uniforms->set_double_sided(doubleSided);
}

} // namespace tools

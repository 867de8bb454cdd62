#pragma once
// Binding a material's textures for a drawing pass: slots from 0 up to the first empty
// one, each bound only when the previous material's same slot held another GL texture,
// and the active unit changed only when needed. Main thread, GL context current.

namespace engine3D {

class Material;

// `activeUnit` is the unit the pass last made active and is kept up to date;
// `previous` is the material drawn before, or null.
void bindMaterialTextures(const Material& material, const Material* previous, int& activeUnit);

} // namespace engine3D

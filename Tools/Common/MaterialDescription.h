#pragma once
// What the data tools store of a material, and its message as the engine's material
// files hold it (".mat" alone, ".matl" once per material of a model): the name, the
// diffuse texture in slot 0 of eight slots, the colours (overlay absent: -1), the
// shininess, filter 0, the automatic lighting program, render type, transparency type
// and double-sided flag. Texture names are relative to the resource folder
// ("Database/Textures/oak.webp"); the engine finds a normal map "<name>_nm.webp" beside
// the texture by itself.
//
// A value; any thread.

#include <string>

#include "Engine3D/engine3D.pb.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace tools {

struct MaterialDescription {
    // The engine's automatic lighting program ("auto 3D").
    static constexpr int kAutomaticProgramMask = 30;
    // Transparency types: decided by colour and texture, all-or-nothing, always blended.
    static constexpr int kTransparencyByContent = 0;
    static constexpr int kTransparencyAllOrNothing = 1;
    static constexpr int kTransparencyBlended = 2;

    std::string name;
    std::string diffuseTexture;
    math::Vector4<float> diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector3<float> specular{0.0f, 0.0f, 0.0f};
    math::Vector3<float> ambient{0.0f, 0.0f, 0.0f};
    float shininess = 0.7f;
    // The shader's environment-light factor is half of it: 0 matte, 1 glossy, 2 mirror.
    int renderType = 0;
    int transparencyType = kTransparencyByContent;
    bool doubleSided = false;

    void toProto(proto::engine3D::Material& out) const;
};

} // namespace tools

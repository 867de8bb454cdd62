#pragma once
// The materials our catalogue models are drawn in, by the names the models' parts give:
// most wear a catalogue texture (oak, linen, brushed steel...), the rest a plain colour.
// The generator writes them into each model's .mtl file; the baker turns them into the
// model's materials library.
//
// Constant table; any thread.

#include <string>

namespace tools {

struct ModelMaterial {
    const char* name;
    float red;
    float green;
    float blue;
    // A catalogue material id whose texture it wears, or null for a plain colour.
    const char* texture;
    float opacity;
    float specular;
    float shininess;
    // OBJ illumination model: 1 matte, 2 glossy, 3 mirror.
    int illumination;

    // Its entry of an .mtl file.
    std::string mtl() const;
};

// The model material of a name; null when there is none.
const ModelMaterial* findModelMaterial(const std::string& name);

} // namespace tools

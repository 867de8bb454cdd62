#pragma once
// How a surface is drawn: up to eight textures (slot 0 the diffuse picture, slot 1 its
// normal map when there is one; slot i is bound to texture unit i), the shader program
// (an explicit program built from a pair of shader files, or, with a non-zero
// auto-selection mask, a variant of the shared lighting program chosen from the
// material's own state), the colours and lighting values that become shader uniforms,
// the line width of line geometry and the flags that decide blending and culling.
//
// Always made with std::make_shared and shared by renderables, meshes, entities, a
// materials library and the material manager's cache. It carries two names: `name`, the
// one it is known and cached by, and `baseName`, the name it was stored under, which
// loading, copying and resetting alone change.
//
// Invariants kept by every operation:
// - the texture count and key describe the filled slots, and only setTexture fills one;
// - transparent = transparency type 2, or diffuse alpha below 1, or opacity below 1, or
//   a diffuse texture with alpha (applied by the diffuse-colour setters, setOpacity,
//   setTexture, resetUniforms and loading; setTransparencyType alone does not);
// - a change of what chooses the automatic program marks the program dirty, and every
//   change of the uniform state marks the hash dirty.
//
// Main thread, with the engine's GL context current (textures and programs are GL
// objects). Implemented in Material.cpp (state and setters), MaterialLighting.cpp (shadow
// lights and the lighting variant) and MaterialFile.cpp (the
// ".mat" file: save, load, toProto, fromProto).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace proto::engine3D {
class Material;
class MaterialUniforms;
} // namespace proto::engine3D

namespace engine3D {

class Light;
class Renderable;
class ShaderProgram;
class Texture;

class Material {
public:
    static constexpr int kTextureSlotCount = 8;
    // The auto-selection mask of the program named "auto 3D".
    static constexpr int32_t kAuto3DMask = 30;

    enum Filter : int32_t {
        eFilterNone = 0,
        eFilterHighlight = 1,
        eFilterNoLightAttenuation = 2,
    };
    enum TransparencyType : int32_t {
        eTransparencyByColour = 0,
        eTransparencyAllOrNothing = 1,
        eTransparencyAlwaysBlended = 2,
    };

    // `baseName` takes the argument, `name` is empty, the uniform state its defaults.
    explicit Material(const std::string& baseName = std::string());
    // The material manager forgets the material; an explicit program is released; the
    // texture references go, slot 7 first.
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // ---- Names ----
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getBaseName() const { return mBaseName; }

    // ---- The material file (MaterialFile.cpp) ----
    // Writes the ".mat" file in place (a temporary renamed over the target); a failure is
    // logged at ERROR and leaves the material unchanged.
    void save(const std::string& path) const;
    // Parses `data` when it is not empty, else the file at `path` (a missing, empty or
    // unparsable file gives false without a log; a file over the size bound gives false
    // with an ERROR), then applies it with fromProto.
    bool load(const std::string& path, const std::string& data = std::string());
    // The stored form: the name and one uniforms entry.
    void toProto(proto::engine3D::Material& message) const;
    // Takes the names and the first uniforms entry: textures (resolved safely, with the
    // normal map found beside a diffuse map), colours, shininess, filter, program choice,
    // render type, transparency type and double-sided flag.
    void fromProto(const proto::engine3D::Material& message);

    // ---- Whole-material operations ----
    // Empties both names, then resetUniforms.
    void reset();
    // Empties the texture slots and the program; diffuse, highlight, overlay and specular
    // colours, shininess and render type to their defaults; marks both dirty flags and
    // applies the transparency rule. The per-instance values stay.
    void resetUniforms();
    // Takes what a stored material carries (names, program choice, diffuse colour,
    // shininess, specular and overlay colours, textures, render type, transparency type,
    // double-sided flag); this material's own per-instance values stay.
    void copyFrom(const Material& source);
    // Takes the whole uniform state (textures shared, program and lights by pointer,
    // flags and hash included); the names stay.
    void copyUniforms(const Material& source);
    // True for the same object, else when every field of the two uniform states is equal
    // (textures, program and lights by identity, numbers bitwise).
    bool hasSameUniforms(const Material& other) const;
    // The CRC-32 of the uniform state, computed again only after a change.
    uint32_t getHash();
    uint64_t getTexturesKey() const { return mState.texturesKey; }
    uint64_t getTextureCount() const { return mState.textureCount; }
    // One bit per automatic uniform the material feeds: its filled texture slots and
    // always the ambient ratio, shininess, specular colour and shadow angle.
    uint64_t getAutoUniformFlags() const;
    bool isTransparencyAllOrNothing() const { return mState.transparencyType == eTransparencyAllOrNothing; }

    // ---- Textures ----
    // Fills or empties a slot (0 to 7); the same texture again changes nothing.
    void setTexture(int slot, const std::shared_ptr<Texture>& texture);
    const std::shared_ptr<Texture>& getTexture(int slot) const;
    bool hasTexture(int slot) const { return getTexture(slot) != nullptr; }
    const std::shared_ptr<Texture>& getDiffuseTexture() const { return getTexture(0); }
    // Slot 0 from the texture manager (the path resolved under the resources), trilinear
    // when mipmapped, with wrap 0 clamp, 1 repeat, 2 mirrored repeat. An empty path, or a
    // failed load, empties the slot.
    void setDiffuseTexture(const std::string& path, bool mipmapped, int32_t wrap);
    // The same with the encoded picture in memory under `key`; empty data empties the slot.
    void setDiffuseTexture(const std::string& key, std::string_view data, bool mipmapped, int32_t wrap);
    // Slot 0 receives the glyph atlas of the font; an empty name empties the slot.
    void setDiffuseTextureFromFont(const std::string& fontName, float size, float scale);

    // ---- Program ----
    // "auto 3D" selects the automatic program (mask 30); any other name loads the explicit
    // program "Shader/<name>.vsh" + "Shader/<name>.fsh" through the program manager.
    void setShaderProgram(const std::string& name);
    // An explicit program the caller keeps (not counted by the program manager); mask 0.
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return mState.shaderProgram; }
    void setShaderProgramAutoSelectionMask(int32_t mask);
    int32_t getShaderProgramAutoSelectionMask() const { return mState.shaderProgramAutoSelectionMask; }
    bool isShaderProgramDirty() const { return mState.shaderProgramDirty != 0; }
    // Makes the next updateShaderProgram choose the lighting variant again (the engine's
    // features changed).
    void markShaderProgramDirty() { markProgramDirty(); }
    bool isHashDirty() const { return mState.hashDirty != 0; }
    // With a non-zero auto-selection mask and a dirty program: takes the lighting variant
    // that matches the material's state and the engine's features. An explicit program
    // stays.
    void updateShaderProgram();
    // Chooses the shadow lights the material is drawn with from the renderable's, in order:
    // those that have a shadow-map slot, at most min(the registry's maximum, 2); none
    // without the engine's shadow feature.
    void updateShadowLights(const Renderable& renderable);
    // The shadow-casting lights the material is drawn with (chosen per renderable).
    Light* getShadowLight(int index) const { return mState.shadowLights[static_cast<std::size_t>(index)]; }

    // ---- Uniform values ----
    // Colours are clamped to [0, 1] where noted; the overlay colour and the ambient colour
    // are stored as given (an overlay whose first component is -1 means none).
    void setDiffuseColor(const math::Vector4<float>& rgba); // clamped; transparency rule
    void setDiffuseColor(const math::Vector3<float>& rgb);  // alpha kept; clamped; rule
    const math::Vector4<float>& getDiffuseColor() const { return mState.diffuseColor; }
    void setHighlightColor(const math::Vector4<float>& rgba); // clamped
    const math::Vector4<float>& getHighlightColor() const { return mState.highlightColor; }
    void setOverlayColor(const math::Vector3<float>& rgb);
    const math::Vector3<float>& getOverlayColor() const { return mState.overlayColor; }
    bool hasOverlayColor() const { return mState.overlayColor.x != -1.0f; }
    void setSpecularColor(const math::Vector3<float>& rgb); // clamped
    const math::Vector3<float>& getSpecularColor() const { return mState.specularColor; }
    void setAmbientColor(const math::Vector3<float>& rgb);
    const math::Vector3<float>& getAmbientColor() const { return mState.ambientColor; }
    void setOpacity(float opacity); // clamped; transparency rule
    float getOpacity() const { return mState.opacity; }
    void setShininess(float shininess);
    float getShininess() const { return mState.shininess; }
    void setLineWidth(float width);
    float getLineWidth() const { return mState.lineWidth; }
    void setShadowIntensity(float intensity);
    float getShadowIntensity() const { return mState.shadowIntensity; }
    void setAmbientRatio(float ratio);
    float getAmbientRatio() const { return mState.ambientRatio; }
    void setSunLightEnabled(int32_t enabled);
    int32_t getSunLightEnabled() const { return mState.sunLightEnabled; }
    void setSunLightAmbientRatio(float ratio);
    float getSunLightAmbientRatio() const { return mState.sunLightAmbientRatio; }
    void setShadowCosTheta(float cosTheta);
    float getShadowCosTheta() const { return mState.shadowCosTheta; }
    void setCustomValue(int index, float value);
    float getCustomValue(int index) const { return mState.customValues[static_cast<std::size_t>(index)]; }
    void setFilter(int32_t filter);
    int32_t getFilter() const { return mState.filter; }
    void setPointLightCount(int32_t count);
    int32_t getPointLightCount() const { return mState.pointLightCount; }
    void setShadowMapCount(int32_t count);
    int32_t getShadowMapCount() const { return mState.shadowMapCount; }
    // The automatic program's transparency switch: any value but 1 builds it opaque. A
    // change marks the program for re-selection.
    void setAllowTransparency(int32_t allow);
    int32_t getAllowTransparency() const { return mState.allowTransparency; }
    // Changes the type without applying the transparency rule.
    void setTransparencyType(int32_t type);
    int32_t getTransparencyType() const { return mState.transparencyType; }
    int32_t getRenderType() const { return mState.renderType; }
    bool isTransparent() const { return mState.transparent; }
    bool isDoubleSided() const { return mState.doubleSided; }

private:
    // The uniform state, in the order the hash reads it.
    struct UniformState {
        std::array<std::shared_ptr<Texture>, kTextureSlotCount> textures;
        uint64_t textureCount = 0;
        uint64_t texturesKey = 0;
        ShaderProgram* shaderProgram = nullptr;
        std::array<Light*, 2> shadowLights{};
        math::Vector4<float> diffuseColor{1.0f, 1.0f, 1.0f, 1.0f};
        math::Vector4<float> highlightColor{1.0f, 1.0f, 1.0f, 1.0f};
        math::Vector3<float> overlayColor{-1.0f, -1.0f, -1.0f};
        math::Vector3<float> specularColor{1.0f, 1.0f, 1.0f};
        math::Vector3<float> ambientColor{0.0f, 0.0f, 0.0f};
        float opacity = 1.0f;
        float shininess = 0.7f;
        float lineWidth = 1.0f;
        float shadowIntensity = 1.0f;
        float ambientRatio = 0.3f;
        int32_t sunLightEnabled = 0;
        float sunLightAmbientRatio = 0.8f;
        float shadowCosTheta = -0.35f;
        std::array<float, 4> customValues{};
        int32_t filter = eFilterNone;
        int32_t shaderProgramAutoSelectionMask = 0;
        int32_t pointLightCount = 0;
        int32_t shadowMapCount = 0;
        int32_t allowTransparency = 1;
        int32_t renderType = 0;
        int32_t transparencyType = eTransparencyByColour;
        int32_t shaderProgramDirty = 1;
        uint32_t hash = 0;
        int32_t hashDirty = 1;
        bool transparent = false;
        bool doubleSided = false;
    };

    void applyTransparencyRule();
    void markDirty() { mState.hashDirty = 1; }
    void markProgramDirty() {
        mState.shaderProgramDirty = 1;
        mState.hashDirty = 1;
    }
    // Replaces the program; the previous one is released when this material counted a
    // use of it. `counted`: the new program was obtained with one use counted for us.
    void replaceProgram(ShaderProgram* program, bool counted);
    void applyStoredTextures(const proto::engine3D::MaterialUniforms& uniforms);
    void applyStoredProgram(const proto::engine3D::MaterialUniforms& uniforms);
    void applyStoredTransparency(const proto::engine3D::MaterialUniforms& uniforms);

    std::string mName;
    std::string mBaseName;
    UniformState mState;
    // Whether the program manager counts a use of the program for this material (a
    // program taken by name, from a file or from a copied material), released with it.
    bool mCountsProgramUse = false;
};

} // namespace engine3D

/*
 * Holds a material's textures, shader program and uniform values, with a cached hash and a
 * transparency flag derived from them. Setters write into mState and mark the change:
 * markProgramDirty for values such as the filter or the light counts, markDirty for plain ones
 * such as the shininess. Changes to the diffuse colour, the opacity or a texture also run
 * applyTransparencyRule. Program changes go through replaceProgram, which gives back a use this
 * material counted; copyUniforms then borrows the source's pointer uncounted.
 */
#include "Engine3D/Materials/Material.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "Engine3D/Text/FontCache.h"
#include "Engine3D/Text/FontLinux.h"
#include "Platform/Assert.h"
#include "Utilities/Crc32.h"

namespace engine3D {

namespace {

// Texture manager indices (tables in Texture.cpp).
constexpr int32_t kMinLinear = 0;
constexpr int32_t kMinTrilinear = 5; // GL_LINEAR_MIPMAP_LINEAR
constexpr int32_t kMagLinear = 0;

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

math::Vector4<float> clamp01(const math::Vector4<float>& v) {
    return {clamp01(v.x), clamp01(v.y), clamp01(v.z), clamp01(v.w)};
}

math::Vector3<float> clamp01(const math::Vector3<float>& v) {
    return {clamp01(v.x), clamp01(v.y), clamp01(v.z)};
}

// Textures, programs and lights enter the hash by address, so a hash means nothing outside this
// process, and two texture objects with the same image count as different.
uint64_t identity(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// The running CRC over the fields in their in-memory form, one after the other (no
// padding between them takes part).
class HashFeed {
public:
    // The vector overloads below win over this template, so vectors are fed component by
    // component. A type that is not plain bytes, such as a shared_ptr, is refused at compile time;
    // feed its identity() instead.
    template <typename T> void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        mCrc = utilities::crc32(mCrc, &value, sizeof value);
    }
    void add(const math::Vector3<float>& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const math::Vector4<float>& v) {
        add(v.x);
        add(v.y);
        add(v.z);
        add(v.w);
    }
    uint32_t value() const { return mCrc; }

private:
    uint32_t mCrc = 0;
};

// Compares bits, as the hash does: a NaN equals an identical NaN, while 0.0 and −0.0 differ. With
// ==, a material holding a NaN would not match its own copy.
bool sameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool sameBits(const math::Vector3<float>& a, const math::Vector3<float>& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

bool sameBits(const math::Vector4<float>& a, const math::Vector4<float>& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

const std::shared_ptr<Texture> kNoTexture;

} // namespace

Material::Material(const std::string& baseName) : mBaseName(baseName) {}

Material::~Material() {
    // No cache entry may outlive its material.
    MaterialManager::instance().forgetMaterial(this);
    // Releases the program only if this material counted a use; one set by pointer or borrowed by
    // copyUniforms is just dropped.
    replaceProgram(nullptr, false);
    for (int slot = kTextureSlotCount - 1; slot >= 0; --slot)
        mState.textures[static_cast<std::size_t>(slot)].reset();
}

// ---- Whole-material operations ----

void Material::reset() {
    mName.clear();
    mBaseName.clear();
    resetUniforms();
}

// Resets part of the state: the opacity, the transparency type and the ambient colour, among
// others, keep their values. A material with opacity 0.5 is therefore still transparent
// afterwards.
void Material::resetUniforms() {
    // This bypasses setTexture, so the count and the key have to be zeroed by hand; a leftover key
    // would offset every later sum.
    for (std::shared_ptr<Texture>& texture : mState.textures) texture.reset();
    mState.textureCount = 0;
    mState.texturesKey = 0;
    replaceProgram(nullptr, false);
    mState.diffuseColor = {1.0f, 1.0f, 1.0f, 1.0f};
    mState.highlightColor = {1.0f, 1.0f, 1.0f, 1.0f};
    mState.overlayColor = {-1.0f, -1.0f, -1.0f};
    mState.specularColor = {1.0f, 1.0f, 1.0f};
    mState.shininess = 0.7f;
    mState.renderType = 0;
    markProgramDirty();
    applyTransparencyRule();
}

// Copies less than copyUniforms does: the highlight and ambient colours, opacity, filter, light
// counts and custom values stay this material's own.
void Material::copyFrom(const Material& source) {
    if (&source == this) return;
    mName = source.mName;
    mBaseName = source.mBaseName;

    if (source.mState.shaderProgramAutoSelectionMask == 0) {
        // The program is obtained before replaceProgram gives the old use back, so copying from a
        // material with the same program does not release it first and fetch it again.
        ShaderProgram* program =
            ShaderProgramManager::getInstance().getProgramFor(source.mState.shaderProgram);
        replaceProgram(program, program != nullptr);
        mState.shaderProgramAutoSelectionMask = 0;
        markDirty();
    } else if (mState.shaderProgramAutoSelectionMask != source.mState.shaderProgramAutoSelectionMask) {
        // An automatic source passes on its mask, not the program it currently holds.
        mState.shaderProgramAutoSelectionMask = source.mState.shaderProgramAutoSelectionMask;
        markProgramDirty();
    }

    setDiffuseColor(source.mState.diffuseColor);
    mState.shininess = source.mState.shininess;
    mState.specularColor = clamp01(source.mState.specularColor);
    mState.overlayColor = source.mState.overlayColor;
    markProgramDirty();
    for (int slot = 0; slot < kTextureSlotCount; ++slot)
        setTexture(slot, source.mState.textures[static_cast<std::size_t>(slot)]);

    mState.renderType = source.mState.renderType;
    if (mState.transparencyType != source.mState.transparencyType) {
        mState.transparencyType = source.mState.transparencyType;
        markProgramDirty();
    }
    mState.doubleSided = source.mState.doubleSided;
    // The colour and textures above were judged with the type this material had; the
    // copy is judged with the type it now has, as the source was.
    applyTransparencyRule();
    markDirty();
}

void Material::copyUniforms(const Material& source) {
    if (&source == this) return;
    // The program pointer is shared, not counted again: a use this material counted is
    // given back first.
    replaceProgram(nullptr, false);
    // Takes the whole state, cached hash and dirty flags included, but not the names.
    // mCountsProgramUse is false by now, so the borrowed program is not released from here later.
    mState = source.mState;
}

// The cached hash and the dirty flags take part, so equal values alone are not enough: a material
// already hashed differs from one with the same values whose hashDirty is still set. Textures,
// program and lights compare by pointer.
bool Material::hasSameUniforms(const Material& other) const {
    if (&other == this) return true;
    const UniformState& a = mState;
    const UniformState& b = other.mState;
    return a.textures == b.textures && a.textureCount == b.textureCount && a.texturesKey == b.texturesKey &&
           a.shaderProgram == b.shaderProgram && a.shadowLights == b.shadowLights &&
           sameBits(a.diffuseColor, b.diffuseColor) && sameBits(a.highlightColor, b.highlightColor) &&
           sameBits(a.overlayColor, b.overlayColor) && sameBits(a.specularColor, b.specularColor) &&
           sameBits(a.ambientColor, b.ambientColor) && sameBits(a.opacity, b.opacity) &&
           sameBits(a.shininess, b.shininess) && sameBits(a.lineWidth, b.lineWidth) &&
           sameBits(a.shadowIntensity, b.shadowIntensity) && sameBits(a.ambientRatio, b.ambientRatio) &&
           a.sunLightEnabled == b.sunLightEnabled &&
           sameBits(a.sunLightAmbientRatio, b.sunLightAmbientRatio) &&
           sameBits(a.shadowCosTheta, b.shadowCosTheta) && sameBits(a.customValues[0], b.customValues[0]) &&
           sameBits(a.customValues[1], b.customValues[1]) && sameBits(a.customValues[2], b.customValues[2]) &&
           sameBits(a.customValues[3], b.customValues[3]) && a.filter == b.filter &&
           a.shaderProgramAutoSelectionMask == b.shaderProgramAutoSelectionMask &&
           a.pointLightCount == b.pointLightCount && a.shadowMapCount == b.shadowMapCount &&
           a.allowTransparency == b.allowTransparency && a.renderType == b.renderType &&
           a.transparencyType == b.transparencyType && a.shaderProgramDirty == b.shaderProgramDirty &&
           a.hash == b.hash && a.hashDirty == b.hashDirty && a.transparent == b.transparent &&
           a.doubleSided == b.doubleSided;
}

uint32_t Material::getHash() {
    if (!mState.hashDirty) return mState.hash;
    // The hash is itself among the fields fed below; zeroing it first keeps the previous result
    // out of the new one.
    mState.hash = 0;
    const UniformState& s = mState;
    HashFeed feed;
    // Fed slot by slot: swapping two textures leaves texturesKey, a sum, unchanged but alters the
    // bytes hashed here.
    for (const std::shared_ptr<Texture>& texture : s.textures) feed.add(identity(texture.get()));
    feed.add(s.textureCount);
    feed.add(s.texturesKey);
    feed.add(identity(s.shaderProgram));
    for (const Light* light : s.shadowLights) feed.add(identity(light));
    feed.add(s.diffuseColor);
    feed.add(s.highlightColor);
    feed.add(s.overlayColor);
    feed.add(s.specularColor);
    feed.add(s.ambientColor);
    feed.add(s.opacity);
    feed.add(s.shininess);
    feed.add(s.lineWidth);
    feed.add(s.shadowIntensity);
    feed.add(s.ambientRatio);
    feed.add(s.sunLightEnabled);
    feed.add(s.sunLightAmbientRatio);
    feed.add(s.shadowCosTheta);
    for (float value : s.customValues) feed.add(value);
    feed.add(s.filter);
    feed.add(s.shaderProgramAutoSelectionMask);
    feed.add(s.pointLightCount);
    feed.add(s.shadowMapCount);
    feed.add(s.allowTransparency);
    feed.add(s.renderType);
    feed.add(s.transparencyType);
    feed.add(s.shaderProgramDirty);
    feed.add(s.hash);
    feed.add(s.hashDirty);
    feed.add(s.transparent);
    feed.add(s.doubleSided);
    mState.hash = feed.value();
    mState.hashDirty = 0;
    return mState.hash;
}

// Bit n stands for texture slot n, so slots 0 and 2 filled contribute binary 101, or 5; the four
// uniforms below are added whatever the material holds. The shifted one is 64-bit because shifting
// an int that far would be undefined.
uint64_t Material::getAutoUniformFlags() const {
    uint64_t flags = 0;
    for (int slot = 0; slot < kTextureSlotCount; ++slot)
        if (mState.textures[static_cast<std::size_t>(slot)]) flags |= uint64_t{1} << slot;
    for (const AutoUniform uniform : {eAutoUniformAmbientRatio, eAutoUniformShininess,
                                      eAutoUniformSpecularColor, eAutoUniformShadowCosTheta})
        flags |= uint64_t{1} << uniform;
    return flags;
}

// One reason is enough: opacity 0.99 makes the material transparent even with an opaque colour and
// texture. The result is stored, so it reflects the inputs as they were at the last call.
void Material::applyTransparencyRule() {
    const std::shared_ptr<Texture>& diffuse = mState.textures[0];
    mState.transparent = mState.transparencyType == eTransparencyAlwaysBlended ||
                         mState.diffuseColor.w < 1.0f || mState.opacity < 1.0f ||
                         (diffuse && diffuse->hasAlpha());
}

// ---- Textures ----

void Material::setTexture(int slot, const std::shared_ptr<Texture>& texture) {
    VMR_ASSERT_VOID(slot >= 0 && slot < kTextureSlotCount, "Material::setTexture: no slot %d", slot);
    std::shared_ptr<Texture>& held = mState.textures[static_cast<std::size_t>(slot)];
    // Setting the held texture again must not dirty the program and the hash.
    if (held == texture) return;
    // The count and the key are kept by difference. With textures at 0x1000 and 0x2000 the key is
    // 0x3000; replacing the first by one at 0x4000 gives 0x3000 − 0x1000 + 0x4000 = 0x6000. The
    // old address has to be subtracted before `held` is overwritten. A texture in two slots counts
    // twice.
    if (held) {
        --mState.textureCount;
        mState.texturesKey -= identity(held.get());
    }
    held = texture;
    if (held) {
        ++mState.textureCount;
        mState.texturesKey += identity(held.get());
    }
    mState.shaderProgramDirty = 1;
    applyTransparencyRule();
    mState.hashDirty = 1;
}

const std::shared_ptr<Texture>& Material::getTexture(int slot) const {
    if (slot < 0 || slot >= kTextureSlotCount) return kNoTexture;
    return mState.textures[static_cast<std::size_t>(slot)];
}

// An empty path clears slot 0. Mipmapping changes only the minifying filter; magnifying is linear
// either way.
void Material::setDiffuseTexture(const std::string& path, bool mipmapped, int32_t wrap) {
    if (path.empty()) {
        setTexture(0, nullptr);
        return;
    }
    setTexture(0, TextureManager::getInstance().getTexture(
                      path, std::string_view(), mipmapped ? kMinTrilinear : kMinLinear, kMagLinear, wrap));
}

void Material::setDiffuseTexture(const std::string& key, std::string_view data, bool mipmapped,
                                 int32_t wrap) {
    // Here the data decides: without any, the slot is cleared even if a key is given.
    if (data.empty()) {
        setTexture(0, nullptr);
        return;
    }
    setTexture(0, TextureManager::getInstance().getTexture(key, data, mipmapped ? kMinTrilinear : kMinLinear,
                                                           kMagLinear, wrap));
}

void Material::setDiffuseTextureFromFont(const std::string& fontName, float size, float scale) {
    if (fontName.empty()) {
        setTexture(0, nullptr);
        return;
    }
    FontLinux* font = FontCache::getInstance().getFont(fontName, size, scale);
    // A font that cannot be had clears the slot, so the texture of an earlier font does not
    // linger.
    setTexture(0, font ? font->getTexture() : nullptr);
}

// ---- Program ----

void Material::replaceProgram(ShaderProgram* program, bool counted) {
    // The release needs the old pointer, so it comes before the overwrite. A null program is
    // recorded as uncounted, so a failed load is not released later.
    if (mCountsProgramUse) ShaderProgramManager::getInstance().release(mState.shaderProgram);
    mState.shaderProgram = program;
    mCountsProgramUse = counted && program != nullptr;
}

void Material::setShaderProgram(const std::string& name) {
    // This name selects no files: it switches to automatic selection, leaves the present program
    // in place and dirties it only if the mask really changes.
    if (name == "auto 3D") {
        if (mState.shaderProgramAutoSelectionMask != kAuto3DMask) {
            mState.shaderProgramAutoSelectionMask = kAuto3DMask;
            markProgramDirty();
        }
        return;
    }
    // The name "sky" would load Shader/sky.vsh and Shader/sky.fsh. If loading gives null, the
    // material ends up with no program rather than the old one, and the zero mask turns automatic
    // selection off.
    ShaderProgram* program =
        ShaderProgramManager::getInstance().loadProgram("Shader/" + name + ".vsh", "Shader/" + name + ".fsh");
    replaceProgram(program, program != nullptr);
    mState.shaderProgramAutoSelectionMask = 0;
    markDirty();
}

// The use stays with the caller: nothing is counted here, so replacing this program later does not
// release it.
void Material::setShaderProgram(ShaderProgram* program) {
    replaceProgram(program, false);
    mState.shaderProgramAutoSelectionMask = 0;
    markDirty();
}

void Material::setShaderProgramAutoSelectionMask(int32_t mask) {
    if (mask == mState.shaderProgramAutoSelectionMask) return;
    mState.shaderProgramAutoSelectionMask = mask;
    markProgramDirty();
}

// ---- Uniform values ----

void Material::setDiffuseColor(const math::Vector4<float>& rgba) {
    mState.diffuseColor = clamp01(rgba);
    applyTransparencyRule();
    markDirty();
}

// Keeps the present alpha, so a material with alpha 0.5 stays transparent when its rgb changes.
void Material::setDiffuseColor(const math::Vector3<float>& rgb) {
    const math::Vector3<float> clamped = clamp01(rgb);
    mState.diffuseColor = {clamped.x, clamped.y, clamped.z, mState.diffuseColor.w};
    applyTransparencyRule();
    markDirty();
}

void Material::setHighlightColor(const math::Vector4<float>& rgba) {
    mState.highlightColor = clamp01(rgba);
    markDirty();
}

// Stored unclamped: clamping would turn the −1 components that resetUniforms uses into 0, an
// ordinary black.
void Material::setOverlayColor(const math::Vector3<float>& rgb) {
    mState.overlayColor = rgb;
    markProgramDirty();
}

void Material::setSpecularColor(const math::Vector3<float>& rgb) {
    mState.specularColor = clamp01(rgb);
    markDirty();
}

void Material::setAmbientColor(const math::Vector3<float>& rgb) {
    mState.ambientColor = rgb;
    markDirty();
}

void Material::setOpacity(float opacity) {
    // Clamping comes before the rule: 1.2 is stored as 1 and does not make the material
    // transparent, while −0.5 is stored as 0 and does.
    mState.opacity = clamp01(opacity);
    applyTransparencyRule();
    markDirty();
}

void Material::setShininess(float shininess) {
    mState.shininess = shininess;
    markDirty();
}

void Material::setLineWidth(float width) {
    mState.lineWidth = width;
    markDirty();
}

void Material::setShadowIntensity(float intensity) {
    mState.shadowIntensity = intensity;
    markDirty();
}

void Material::setAmbientRatio(float ratio) {
    mState.ambientRatio = ratio;
    markDirty();
}

// Marks the program even when the value is unchanged, unlike the filter and the two counts below.
void Material::setSunLightEnabled(int32_t enabled) {
    mState.sunLightEnabled = enabled;
    markProgramDirty();
}

void Material::setSunLightAmbientRatio(float ratio) {
    mState.sunLightAmbientRatio = ratio;
    markDirty();
}

void Material::setShadowCosTheta(float cosTheta) {
    mState.shadowCosTheta = cosTheta;
    markDirty();
}

void Material::setCustomValue(int index, float value) {
    VMR_ASSERT_VOID(index >= 0 && index < 4, "Material::setCustomValue: no custom value %d", index);
    mState.customValues[static_cast<std::size_t>(index)] = value;
    markDirty();
}

void Material::setFilter(int32_t filter) {
    if (filter == mState.filter) return;
    mState.filter = filter;
    markProgramDirty();
}

// An unchanged count returns early, so callers can set it repeatedly without dirtying the program.
void Material::setPointLightCount(int32_t count) {
    if (count == mState.pointLightCount) return;
    mState.pointLightCount = count;
    markProgramDirty();
}

void Material::setShadowMapCount(int32_t count) {
    if (count == mState.shadowMapCount) return;
    mState.shadowMapCount = count;
    markProgramDirty();
}

void Material::setAllowTransparency(int32_t allow) {
    // Entities set it whenever their view changes: an unchanged value keeps the program.
    if (allow == mState.allowTransparency) return;
    mState.allowTransparency = allow;
    markProgramDirty();
}

void Material::setTransparencyType(int32_t type) {
    if (type == mState.transparencyType) return;
    mState.transparencyType = type;
    markProgramDirty();
}

} // namespace engine3D

// The variants of the shared lighting program: a block of define lines, chosen from a
// material's state and the engine's features, inserted after the version line of
// "Shader/Lighting.vsh" and "Shader/Lighting.fsh".
#include <cstdio>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"

namespace engine3D {

namespace {

// The position is the filter's value: it is both the number written in the define and the index a
// material's filter selects, so order matters.
constexpr const char* kFilterNames[] = {"FILTER_NONE", "FILTER_HIGHLIGHT", "FILTER_NO_LIGHT_ATTENUATION"};
// Has to equal the length of kFilterNames, as it bounds the indexing below.
constexpr int32_t kFilterCount = 3;
// Bit 27 of the automatic-uniform flags, set as well when bit 2 of the mask asks for it.
constexpr uint64_t kMaskBit2UniformFlag = uint64_t{1} << 27;

// Gives an empty string when there is no locator or the file can't be read; getLightingProgram
// takes empty as a missing file.
std::string readLightingFile(const char* relative) {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    if (locator == nullptr) return std::string();
    std::string text;
    if (!platform::FileHelper::loadFile(locator->getPath(relative, false), text)) text.clear();
    return text;
}

} // namespace

ShaderProgramManager::LightingKey ShaderProgramManager::makeLightingKey(const Material& material,
                                                                        int32_t autoSelectionMask) {
    const RenderEngine* engine = RenderEngine::getInstance();
    LightingKey key;
    key.autoSelectionMask = autoSelectionMask;
    key.autoUniformFlags = material.getAutoUniformFlags();
    // Tests the value 4, which is bit 2: a mask of 6 (4 + 2) sets the flag, a mask of 3 does not.
    if ((autoSelectionMask & 4) != 0) key.autoUniformFlags |= kMaskBit2UniformFlag;
    // Without an engine no feature is on, so the variant has no sun, normal maps or cel shading,
    // and both counts are 0.
    key.featureFlags = engine ? engine->getFeatureFlags() : 0;
    key.overlayColor = material.hasOverlayColor();
    // Only the value 1 allows transparency; any other gives NO_TRANSPARENCY.
    key.allowTransparency = material.getAllowTransparency() == 1;
    key.transparencyType = material.getTransparencyType();
    key.filter = material.getFilter();
    key.sunLit = material.getSunLightEnabled() != 0;
    key.pointLightCount = material.getPointLightCount();
    key.shadowMapCount = material.getShadowMapCount();
    return key;
}

std::string ShaderProgramManager::makeLightingDefines(const LightingKey& key) {
    std::string block;
    char line[128];
    // snprintf returns the length the full line would have, even when it had to cut it, so every
    // line formatted here must stay below the 128 characters of the buffer.
    const auto add = [&block, &line](int written) {
        if (written > 0) block.append(line, static_cast<std::size_t>(written));
    };
    block += "#define GLSL_ES\n#define OPENGLES\n\n";
    for (int32_t i = 0; i < kFilterCount; ++i)
        add(std::snprintf(line, sizeof line, "#define %s %d\n", kFilterNames[i], i));
    block += "\n";
    add(std::snprintf(line, sizeof line, "#define %s %d\n", "LIGHT_TYPE_DIRECTIONAL", 0));
    add(std::snprintf(line, sizeof line, "#define %s %d\n", "LIGHT_TYPE_POINT", 1));
    add(std::snprintf(line, sizeof line, "#define %s %d\n", "LIGHT_TYPE_SPOT", 2));
    add(std::snprintf(line, sizeof line, "#define LIGHT_NB_PARAMETER_VECTORS %d\n", 3));

    int32_t filter = key.filter;
    // Must come before the name lookup below. The key keeps the raw value, so filters 7 and 9 are
    // two keys with the same defines, and getProgram gives both the same program.
    if (filter < 0 || filter >= kFilterCount) {
        VMR_LOG_WARNING("Lighting program: unknown filter %d, FILTER_NONE used", static_cast<int>(filter));
        filter = 0;
    }
    // Filter 1 gives "#define USE_FILTER FILTER_HIGHLIGHT" (with a tab), which expands to 1
    // through the defines above.
    add(std::snprintf(line, sizeof line, "\n#define USE_FILTER\t%s\n", kFilterNames[filter]));

    const int32_t features = key.featureFlags;
    if (key.overlayColor) block += "#define OVERLAY_COLOR\n";
    // The sun needs both the engine's light feature and the material's own setting.
    if ((features & RenderEngine::eFeatureLights) != 0 && key.sunLit) block += "#define SUN_LIGHT\n";
    // Only bits 0 and 1 of these flags change the text. Keys that differ in other bits produce
    // equal sources and so end at one program.
    if ((key.autoUniformFlags & 1) != 0) block += "#define DIFFUSE_TEXTURE\n";
    if (key.transparencyType == Material::eTransparencyAllOrNothing)
        block += "#define TRANSPARENCY_TYPE_ALL_OR_NOTHING\n";
    if (!key.allowTransparency) block += "#define NO_TRANSPARENCY\n";
    if ((key.autoUniformFlags & 2) != 0 && (features & RenderEngine::eFeatureNormalMaps) != 0)
        block += "#define NORMALMAP\n";
    if ((features & RenderEngine::eFeatureCelShading) != 0) block += "#define CELSHADING\n";
    // The count is written even when shadows are off, as 0: a material with 2 shadow maps then
    // gives SHADOW_MAP_COUNT 0. POINT_LIGHT_COUNT follows the light feature in the same way.
    add(std::snprintf(line, sizeof line, "#define SHADOW_MAP_COUNT %d\n",
                      (features & RenderEngine::eFeatureShadows) != 0 ? key.shadowMapCount : 0));
    add(std::snprintf(line, sizeof line, "#define POINT_LIGHT_COUNT %d\n",
                      (features & RenderEngine::eFeatureLights) != 0 ? key.pointLightCount : 0));
    // This comes from the driver and is not part of the key, so a variant keeps the answer it was
    // built with.
    if (RenderDriver::hasExtension(RenderDriver::eMultipleRenderTargets)) {
        block += "#define ENABLE_MRT 1\n";
        if ((features & RenderEngine::eFeatureCelShading) != 0) block += "#define DRAW_OBJECT_ID 1\n";
    }
    return block;
}

int32_t ShaderProgramManager::getLightingUsageCount(const LightingKey& key) const {
    const auto it = mLightingUsageCounts.find(key);
    return it == mLightingUsageCounts.end() ? 0 : it->second;
}

ShaderProgram* ShaderProgramManager::getLightingProgram(const Material& material, int32_t autoSelectionMask) {
    const LightingKey key = makeLightingKey(material, autoSelectionMask);
    // Counts every request, while getProgram runs only for the first: after three requests for a
    // key this count is 3 but the shader pair's own count rose by 1.
    ++mLightingUsageCounts[key];
    if (const auto it = mLightingPrograms.find(key); it != mLightingPrograms.end()) return it->second;

    const std::string block = makeLightingDefines(key);
    const std::string vertex = readLightingFile("/Shader/Lighting.vsh");
    const std::string fragment = readLightingFile("/Shader/Lighting.fsh");
    ShaderProgram* program = nullptr;
    // With either file missing, both texts go in without defines. An empty source can't compile,
    // so the result has GL name 0, and its log shows "Source_Lighting" in the shader names.
    if (!vertex.empty() && !fragment.empty())
        program = getProgram(Shader::insertAfterVersionLine(vertex, block),
                             Shader::insertAfterVersionLine(fragment, block), false, "Lighting");
    else
        program = getProgram(vertex, fragment, false, "Source_Lighting");
    // A failed program is stored too, so later requests for the key neither read the files nor
    // link again. The pointer is borrowed; mPrograms owns the program.
    mLightingPrograms.emplace(key, program);
    return program;
}

} // namespace engine3D

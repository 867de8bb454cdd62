#pragma once
// The process-wide factory and cache of shader programs built from a pair of shader files
// or texts: a shader is created and compiled once per path (or text) and shared by every
// program that names it; a program is created once per pair of shaders and shared by
// every user, who are counted. The manager owns all of them for the life of the process
// and deletes none; a program whose shaders do not compile or link is cached and handed
// out all the same, with GL name 0 (its failure was logged).
//
// One instance, created on first use, never destroyed. Main thread, with the GL context
// current.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderProgram.h"

namespace engine3D {

class Material;

class ShaderProgramManager {
public:
    // What chooses a variant of the shared lighting program; equal keys share one program.
    struct LightingKey {
        int32_t autoSelectionMask = 0;
        uint64_t autoUniformFlags = 0;
        int32_t featureFlags = 0;
        bool overlayColor = false;
        bool allowTransparency = false;
        int32_t transparencyType = 0;
        int32_t filter = 0;
        bool sunLit = false;
        int32_t pointLightCount = 0;
        int32_t shadowMapCount = 0;
        auto operator<=>(const LightingKey&) const = default;
    };

    static ShaderProgramManager& getInstance();

    // The program of two shader files named relative to the resource folder
    // ("Shader/DiffuseColor.vsh"), resolved through the resource locator.
    ShaderProgram* loadProgram(const std::string& vertexPath, const std::string& fragmentPath);
    // The program of two shaders, each looked up by its text (a path when `fromFile`,
    // otherwise the source, with `name` naming the shaders); counts one more user.
    ShaderProgram* getProgram(const std::string& vertexText, const std::string& fragmentText, bool fromFile,
                              const std::string& name);
    // The program over the same two shaders as `program` (a material copy takes it):
    // counts one more user and creates the program when none is cached.
    ShaderProgram* getProgramFor(const ShaderProgram* program);
    // One user fewer (never below zero). Programs are not deleted.
    void release(const ShaderProgram* program);
    // The users counted for the program's shader pair.
    int32_t getUsageCount(const ShaderProgram* program) const;

    // The variant of "Shader/Lighting.vsh" + "Shader/Lighting.fsh" for the material's state
    // and the render engine's feature flags: built (the define block inserted after each
    // file's version line) at the first request for its key, then shared. Counts a use.
    ShaderProgram* getLightingProgram(const Material& material, int32_t autoSelectionMask);
    static LightingKey makeLightingKey(const Material& material, int32_t autoSelectionMask);
    // The define lines of a variant; a filter outside 0 to 2 is taken as FILTER_NONE with
    // a WARNING.
    static std::string makeLightingDefines(const LightingKey& key);
    int32_t getLightingUsageCount(const LightingKey& key) const;
    std::size_t getLightingVariantCount() const { return mLightingPrograms.size(); }

    // The key of a shader pair: the two shader objects. Not their GL names: every shader
    // that failed to compile has the name 0, and two broken pairs must not share a program.
    using PairKey = std::pair<const Shader*, const Shader*>;
    static PairKey pairKey(const Shader* vertexShader, const Shader* fragmentShader);

private:
    ShaderProgramManager() = default;
    Shader* findOrCreateShader(std::map<std::string, std::unique_ptr<Shader>>& shaders, GLenum stage,
                               const std::string& text, bool fromFile, const std::string& name);

    std::map<LightingKey, ShaderProgram*> mLightingPrograms;
    std::map<LightingKey, int32_t> mLightingUsageCounts;
    std::map<PairKey, std::unique_ptr<ShaderProgram>> mPrograms;
    std::map<PairKey, int32_t> mUsageCounts;
    std::map<std::string, std::unique_ptr<Shader>> mVertexShaders;
    std::map<std::string, std::unique_ptr<Shader>> mFragmentShaders;
};

} // namespace engine3D

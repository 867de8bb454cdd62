/*
 * Hands out shared programs in two steps: a text or path leads to one shader per stage, and the
 * pair of shader objects leads to one program. Each request adds to the pair's usage count, which
 * release() lowers without freeing anything. Callers get plain pointers that stay valid, because
 * the maps own the objects and erase none.
 */
#include "Engine3D/Render/ShaderProgramManager.h"

#include "Platform/ResourceLocator.h"

namespace engine3D {

ShaderProgramManager& ShaderProgramManager::getInstance() {
    // Never destroyed: its GL objects live as long as the process's context.
    static ShaderProgramManager* instance = new ShaderProgramManager();
    return *instance;
}

ShaderProgramManager::PairKey ShaderProgramManager::pairKey(const Shader* vertexShader,
                                                            const Shader* fragmentShader) {
    return {vertexShader, fragmentShader};
}

ShaderProgram* ShaderProgramManager::loadProgram(const std::string& vertexPath,
                                                 const std::string& fragmentPath) {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    // The locator is asked with a leading slash, so "Shader/DiffuseColor.vsh" becomes
    // "/Shader/DiffuseColor.vsh"; without a locator the path is used as given.
    const auto resolve = [locator](const std::string& path) {
        return locator ? locator->getPath("/" + path, false) : path;
    };
    return getProgram(resolve(vertexPath), resolve(fragmentPath), true, std::string());
}

Shader* ShaderProgramManager::findOrCreateShader(std::map<std::string, std::unique_ptr<Shader>>& shaders,
                                                 GLenum stage, const std::string& text, bool fromFile,
                                                 const std::string& name) {
    // The text alone is the key, and each stage has its own map. A later request with the same
    // text but another name gets the first shader, under its first name.
    std::unique_ptr<Shader>& shader = shaders[text];
    if (!shader) shader = std::make_unique<Shader>(stage, text, fromFile, name);
    return shader.get();
}

ShaderProgram* ShaderProgramManager::getProgram(const std::string& vertexText,
                                                const std::string& fragmentText, bool fromFile,
                                                const std::string& name) {
    Shader* vertex = findOrCreateShader(mVertexShaders, GL_VERTEX_SHADER, vertexText, fromFile, name);
    Shader* fragment = findOrCreateShader(mFragmentShaders, GL_FRAGMENT_SHADER, fragmentText, fromFile, name);
    // A shader that failed stays uncompiled; the link below reports why.
    if (!vertex->isCompiled()) vertex->compile();
    // Compiling here means a new program normally finds both shaders ready when its constructor
    // links.
    if (!fragment->isCompiled()) fragment->compile();

    const PairKey key = pairKey(vertex, fragment);
    // The first request creates the count at 0 and raises it to 1, even when the program then
    // fails to link.
    ++mUsageCounts[key];
    std::unique_ptr<ShaderProgram>& program = mPrograms[key];
    // A program that failed is kept as well, so asking again for the pair returns it without
    // another link.
    if (!program) program = std::make_unique<ShaderProgram>(vertex, fragment);
    return program.get();
}

ShaderProgram* ShaderProgramManager::getProgramFor(const ShaderProgram* program) {
    if (!program) return nullptr;
    // The key comes from the shaders the program holds now, so a program built outside the manager
    // leads to a cached one over the same pair.
    const PairKey key = pairKey(program->getVertexShader(), program->getFragmentShader());
    ++mUsageCounts[key];
    std::unique_ptr<ShaderProgram>& cached = mPrograms[key];
    if (!cached)
        cached = std::make_unique<ShaderProgram>(program->getVertexShader(), program->getFragmentShader());
    return cached.get();
}

void ShaderProgramManager::release(const ShaderProgram* program) {
    if (!program) return;
    // find() is used so that an unknown pair adds no entry to the counts.
    const auto it = mUsageCounts.find(pairKey(program->getVertexShader(), program->getFragmentShader()));
    if (it != mUsageCounts.end() && it->second > 0) --it->second;
}

int32_t ShaderProgramManager::getUsageCount(const ShaderProgram* program) const {
    if (!program) return 0;
    const auto it = mUsageCounts.find(pairKey(program->getVertexShader(), program->getFragmentShader()));
    return it == mUsageCounts.end() ? 0 : it->second;
}

} // namespace engine3D

/*
 * Sets up a rendering engine without a window, with a scratch folder of its own for temporary
 * files. The paths go into the environment first, then the context, facade, locator and engine are
 * made in that order. Without a context the rest stays unmade, so callers check it before using
 * the engine or asking for sun shadows.
 */
#include "EngineEnvironment.h"

#include <cstdlib>
#include <filesystem>

#include "Engine3D/Lights/LightRegistry.h"
#include "Platform/BuildTree.h"
#include "Platform/FileHelper.h"

namespace bench {

EngineEnvironment::EngineEnvironment(int width, int height, const FacadeFactory& makeFacade) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, hence the mutable buffer.
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    // The build's data folder by default, wherever the benchmark is started from.
    const char* data = std::getenv("VELMORA_DATA_PATH");
    // A path already set by the caller wins over the build's folder.
    setenv("VELMORA_DATA_PATH", data ? data : platform::BuildTree::dataFolder(), 1);
    setenv("VELMORA_TEMP_PATH", (folder + "/temp").c_str(), 1);
    std::filesystem::create_directories(folder + "/temp");
    std::string whyNot;
    context = platform::HeadlessGLContext::create(width, height, &whyNot);
    if (!context) return;
    facade = makeFacade ? makeFacade() : std::make_unique<QuietFacade>();
    locator = std::make_unique<platform::ResourceLocator>();
    engine = std::make_unique<engine3D::RenderEngine>();
    engine->initialize(); // loads "<temp>/shader.cache", which every link rewrites
}

EngineEnvironment::~EngineEnvironment() {
    platform::FileHelper::deletePath(folder);
}

void EngineEnvironment::enableSunShadows() {
    engine->setFeatureFlags(engine3D::RenderEngine::eFeatureShadows | engine3D::RenderEngine::eFeatureLights);
    engine3D::LightRegistry& registry = engine3D::LightRegistry::getInstance();
    registry.setMaxShadowMaps(2);
    registry.setShadowMapCount(1);
    registry.createShadowMap(1024, 1024);
}

} // namespace bench

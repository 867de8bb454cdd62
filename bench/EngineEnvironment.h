#pragma once
// What a benchmark that draws needs around the engine, made once per process: the shipped
// data as the resource folder (VELMORA_DATA_PATH when set, else the source tree's Data/),
// a scratch folder for temporaries and the shader cache, a headless OpenGL ES 3 context,
// a platform facade that logs nothing, the resource locator and an initialised render
// engine. Without a context (no GL here) `context` is null and nothing after it is made:
// benchmarks check it and skip with an error.

#include <functional>
#include <memory>
#include <string>

#include "Engine3D/Render/RenderEngine.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"

namespace bench {

// A facade that drops every log line, so that timings do not include printing.
class QuietFacade : public platform::PlatformSpecificationsLinux {
public:
    void log(int, const std::string&) override {}
};

class EngineEnvironment {
public:
    using FacadeFactory = std::function<std::unique_ptr<platform::PlatformSpecificationsLinux>()>;

    // A context of width × height; `makeFacade` (default: a QuietFacade) runs once the
    // data and temporary paths are set.
    EngineEnvironment(int width, int height, const FacadeFactory& makeFacade = {});
    ~EngineEnvironment();
    EngineEnvironment(const EngineEnvironment&) = delete;
    EngineEnvironment& operator=(const EngineEnvironment&) = delete;

    // Shadows and lights on, with one 1024 × 1024 shadow map for the sun.
    void enableSunShadows();

    std::string folder;
    platform::ScopedLogCapture quiet;
    std::unique_ptr<platform::HeadlessGLContext> context;
    std::unique_ptr<platform::PlatformSpecificationsLinux> facade;
    std::unique_ptr<platform::ResourceLocator> locator;
    std::unique_ptr<engine3D::RenderEngine> engine;
};

} // namespace bench

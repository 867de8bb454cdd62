#include "GUI/AppShell/SampleCore.h"

#include <QString>
#include <stdexcept>
#include <utility>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/PlatformSpecifications.h"

namespace shell {

void makeSampleCore() {
    AppGlobals& globals = AppGlobals::shared();
    globals.reset();
    // One factory for the process: it holds the shared context and the user-interface
    // services the facade answers through, which outlive each sample's core.
    static RealCoreFactory factory;
    QString whyNot;
    if (!factory.makeContextCurrent(&whyNot)) throw std::runtime_error("no GL: " + whyNot.toStdString());
    adoptRealCore(factory);
}

void adoptRealCore(RealCoreFactory& factory) {
    AppGlobals& globals = AppGlobals::shared();
    globals.glContext = factory.context();
    CoreObjects core;
    core.platformSpecifications = factory.makePlatformSpecifications();
    core.app = factory.makeApplication();
    core.app->preInitialize();
    core.app->renderEngineInitialize();
    core.app->initialize();
    core.objectPreviewScene = factory.makeObjectPreviewScene(*core.app);
    globals.adoptCore(std::move(core));
    factory.installServices();
}

} // namespace shell

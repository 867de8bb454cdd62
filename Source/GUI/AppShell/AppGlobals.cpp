#include "GUI/AppShell/AppGlobals.h"

#include <QtGlobal>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Toolkit/OperationQueue.h"
#include "GUI/Toolkit/ViewController.h"

namespace shell {

AppGlobals& AppGlobals::shared() {
    static AppGlobals globals;
    return globals;
}

// A core still held when the process ends: a plain pointer of static storage with external
// linkage, which nothing destroys and no optimiser drops, so the core stays reachable (no
// leak report) and its destructor does not run.
CoreObjects* coreKeptAtExit = nullptr;

AppGlobals::~AppGlobals() {
    if (core_.app || core_.platformSpecifications || core_.objectPreviewScene)
        coreKeptAtExit = new CoreObjects(std::move(core_));
}

void AppGlobals::adoptCore(CoreObjects core) {
    if (core_.app) return;
    core_ = std::move(core);
}

void AppGlobals::releaseCore() {
    projectManager = nullptr;
    // The preview's engine scene belongs to the application's engine, and the application
    // reads the facade until it is gone.
    core_.objectPreviewScene.reset();
    core_.app.reset();
    core_.platformSpecifications.reset();
}

void AppGlobals::reset() {
    releaseCore();
    glContext = nullptr;
    currentBuildViewController = nullptr;
    pendingOpenedFileURL = QUrl();
    hasPendingOpenedFile = false;
    didRespondToTrackingFlag = false;
    shouldShowTutorialProject = false;
    isProjectsScreenVisible = false;
    showsCatalogueIds = false;
    trophyBannerQueue = nullptr;
}

bool isDeveloperModeEnabled() {
#ifndef NDEBUG
    return true;
#else
    return qEnvironmentVariable(kDeveloperModeVariable) == QLatin1String("1");
#endif
}

} // namespace shell

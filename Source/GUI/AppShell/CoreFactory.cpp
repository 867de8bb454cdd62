/*
 * Supplies the real core pieces one by one as the launch screen asks for them: the shared context,
 * the facade wrapper, the application, the preview scene, then the image and text lookups. The
 * factory owns the services object while the facade only points at it, so the two must be parted
 * before the factory goes.
 */
#include "GUI/AppShell/CoreFactory.h"

#include "GUI/AppShell/LocalizedTexts.h"
#include "GUI/AppShell/QtUiServices.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ImagePaths.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/ImageStore.h"
#include "Platform/PlatformSpecifications.h"

namespace shell {

RealCoreFactory::RealCoreFactory() = default;

RealCoreFactory::~RealCoreFactory() {
    // A facade that outlives the factory goes back to the headless services.
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    // Compared by address, so services registered by someone else in the meantime stay in place.
    if (facade && uiServices_ && &facade->getUiServices() == uiServices_.get())
        facade->setUiServices(nullptr);
}

bool RealCoreFactory::makeContextCurrent(QString* whyNot) {
    shared_ = toolkit::GlContext::makeCurrent(whyNot);
    return shared_;
}

// A failed makeContextCurrent makes this null again, even after an earlier success.
QOpenGLContext* RealCoreFactory::context() const {
    return shared_ ? toolkit::GlContext::shareContext() : nullptr;
}

std::unique_ptr<bindings::PlatformSpecifications> RealCoreFactory::makePlatformSpecifications() {
    auto made = std::make_unique<bindings::PlatformSpecifications>();
    // From here on the core's alerts, loading label and links reach the screens.
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance()) {
        // Made once and registered again on a repeated call, so a pointer given out by
        // uiServices() stays valid.
        if (!uiServices_) uiServices_ = std::make_unique<QtUiServices>();
        facade->setUiServices(uiServices_.get());
    }
    return made;
}

std::unique_ptr<bindings::Application> RealCoreFactory::makeApplication() {
    return std::make_unique<bindings::Application>();
}

std::unique_ptr<bindings::ObjectPreviewScene>
RealCoreFactory::makeObjectPreviewScene(bindings::Application& app) {
    return std::make_unique<bindings::ObjectPreviewScene>(app);
}

void RealCoreFactory::installServices() {
    // The resolver captures nothing, so it may outlive this factory.
    toolkit::ImageStore::shared().setResolver([](const QString& fileName) {
        return QString::fromStdString(bindings::ImagePaths::resolve(fileName.toStdString()));
    });
    LocalizedTexts::install();
}

} // namespace shell

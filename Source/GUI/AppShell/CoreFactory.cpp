#include "GUI/AppShell/CoreFactory.h"

#include "GUI/AppShell/LocalizedTexts.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ImagePaths.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/ImageStore.h"

namespace shell {

RealCoreFactory::RealCoreFactory() = default;
RealCoreFactory::~RealCoreFactory() = default;

bool RealCoreFactory::makeContextCurrent(QString* whyNot) {
    shared_ = toolkit::GlContext::makeCurrent(whyNot);
    return shared_;
}

QOpenGLContext* RealCoreFactory::context() const {
    return shared_ ? toolkit::GlContext::shareContext() : nullptr;
}

std::unique_ptr<bindings::PlatformSpecifications> RealCoreFactory::makePlatformSpecifications() {
    return std::make_unique<bindings::PlatformSpecifications>();
}

std::unique_ptr<bindings::Application> RealCoreFactory::makeApplication() {
    return std::make_unique<bindings::Application>();
}

std::unique_ptr<bindings::ObjectPreviewScene>
RealCoreFactory::makeObjectPreviewScene(bindings::Application& app) {
    return std::make_unique<bindings::ObjectPreviewScene>(app);
}

void RealCoreFactory::installServices() {
    toolkit::ImageStore::shared().setResolver([](const QString& fileName) {
        return QString::fromStdString(bindings::ImagePaths::resolve(fileName.toStdString()));
    });
    LocalizedTexts::install();
}

} // namespace shell

#pragma once
// How the launch screen makes the core, one step at a time, so that tests put recording
// doubles in its place and the benchmark a headless context: the OpenGL ES context made
// current, the platform facade's wrapper, the bridge's Application, the object preview
// scene, and then the services the screens read through (images, texts).
//
// RealCoreFactory makes the real ones, on the toolkit's shared context, and registers the
// screens' answers to the facade's user-interface requests (QtUiServices) as soon as the
// facade exists. Owned by whoever builds the main window, which outlives the launch
// screen; main thread.

#include <QString>
#include <memory>

class QOpenGLContext;

namespace bindings {
class Application;
class ObjectPreviewScene;
class PlatformSpecifications;
} // namespace bindings

namespace shell {

class QtUiServices;

class CoreFactory {
public:
    virtual ~CoreFactory() = default;

    // Makes the context current; false with the reason when there is none.
    virtual bool makeContextCurrent(QString* whyNot) = 0;
    // The context made current, when it is the toolkit's shared one (else null).
    virtual QOpenGLContext* context() const = 0;
    virtual std::unique_ptr<bindings::PlatformSpecifications> makePlatformSpecifications() = 0;
    virtual std::unique_ptr<bindings::Application> makeApplication() = 0;
    virtual std::unique_ptr<bindings::ObjectPreviewScene>
    makeObjectPreviewScene(bindings::Application& app) = 0;
    // Points the image store and the screens' texts at the core's resources and table.
    virtual void installServices() = 0;
};

class RealCoreFactory : public CoreFactory {
public:
    RealCoreFactory();
    ~RealCoreFactory() override;

    bool makeContextCurrent(QString* whyNot) override;
    QOpenGLContext* context() const override;
    std::unique_ptr<bindings::PlatformSpecifications> makePlatformSpecifications() override;
    std::unique_ptr<bindings::Application> makeApplication() override;
    std::unique_ptr<bindings::ObjectPreviewScene> makeObjectPreviewScene(bindings::Application& app) override;
    void installServices() override;

    // Registered with the facade by makePlatformSpecifications; null before.
    QtUiServices* uiServices() const { return uiServices_.get(); }

private:
    bool shared_ = false;
    std::unique_ptr<QtUiServices> uiServices_;
};

} // namespace shell

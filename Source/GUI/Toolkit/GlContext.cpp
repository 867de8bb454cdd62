/*
 * Sets up and hands out Qt's global share context. The requested format becomes the default before
 * the application exists, Qt builds the context from it, and makeCurrent() then tests each
 * precondition in turn, stopping at the first that fails with its reason in whyNot, which may be
 * null.
 */
#include "GUI/Toolkit/GlContext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <QSurfaceFormat>

namespace toolkit {

namespace {

bool fail(QString* whyNot, const QString& reason) {
    if (whyNot) *whyNot = reason;
    return false;
}

} // namespace

QSurfaceFormat GlContext::format() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(3, 0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

void GlContext::configure() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat::setDefaultFormat(format());
}

QOpenGLContext* GlContext::shareContext() {
    return QOpenGLContext::globalShareContext();
}

bool GlContext::makeCurrent(QString* whyNot) {
    // A plain QCoreApplication fails here as well as a missing one, since offscreen surfaces and
    // the platform name need the GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail(whyNot, QStringLiteral("no application object"));
    QOpenGLContext* context = shareContext();
    if (!context)
        return fail(whyNot, QStringLiteral("no shared OpenGL context: the platform '%1' offers no OpenGL, or "
                                           "configure() did not run before the application object")
                                .arg(QGuiApplication::platformName()));
    // One surface serves every call. The application is its parent and deletes it, which clears
    // the QPointer, so a later application in the same process gets a new surface.
    static QPointer<QOffscreenSurface> surface;
    if (!surface) {
        surface = new QOffscreenSurface(nullptr, QCoreApplication::instance());
        // Taken from the context rather than from format(), so that surface and context match even
        // where the driver granted something else.
        surface->setFormat(context->format());
        surface->create();
    }
    if (!surface->isValid() || !context->makeCurrent(surface))
        return fail(whyNot,
                    QStringLiteral("the shared OpenGL context cannot be made current on the platform '%1'")
                        .arg(QGuiApplication::platformName()));
    // The format asked for is only a request; the created context reports what was really granted.
    const QSurfaceFormat actual = context->format();
    if (!context->isOpenGLES() || actual.majorVersion() < 3)
        return fail(whyNot,
                    QStringLiteral("OpenGL ES 3.0 needed, the shared context is %1 %2.%3")
                        .arg(context->isOpenGLES() ? QStringLiteral("OpenGL ES") : QStringLiteral("OpenGL"))
                        .arg(actual.majorVersion())
                        .arg(actual.minorVersion()));
    return true;
}

void GlContext::doneCurrent() {
    if (QOpenGLContext* context = shareContext()) context->doneCurrent();
}

} // namespace toolkit

#pragma once
// The application's one OpenGL ES 3.0 context, shared by every GL view (the editor's,
// the object preview's) and by the core, which creates its GL objects at start-up before
// any view exists. configure() runs before the QApplication is made: it asks Qt for
// shared contexts and for ES 3.0 surfaces with 24 depth and 8 stencil bits; Qt then
// makes the global share context with the application. makeCurrent() puts that context
// on an offscreen surface, so the core's start-up can draw; the GL views' contexts share
// its objects.
//
// Needs a platform with OpenGL: on X11 through EGL (Mesa's software rasteriser where no
// GPU exists); Qt's offscreen platform has none, which makeCurrent reports. Main thread.

#include <QString>

class QOpenGLContext;
class QSurfaceFormat;

namespace toolkit {

class GlContext {
public:
    // Before the QApplication exists.
    static void configure();
    static QSurfaceFormat format();

    // The global share context, current on an offscreen surface; false, with the reason,
    // when there is none or it is not OpenGL ES 3.
    static bool makeCurrent(QString* whyNot = nullptr);
    static void doneCurrent();
    // The global share context, or null.
    static QOpenGLContext* shareContext();
};

} // namespace toolkit

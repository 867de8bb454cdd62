#pragma once
// The view the engine draws into: an OpenGL ES 3.0 surface whose context shares the
// application's share context (GlContext), so the GL objects the core made at start-up
// draw here too. The surface is a QOpenGLWidget child that fills the view and lets every
// input event through to the view, so event filters (TouchTranslator, the gesture
// recognizers) and overlays work on the view itself.
//
// Painting calls the draw callback with the view's rectangle in points, with the
// surface's framebuffer bound: framebuffer() names it (a framebuffer object, not 0) and is
// valid only while painting. The engine draws and blits into whatever is bound and never
// binds 0. pixelRect() turns points into engine pixels with the device profile's scale.
// Any number of requestRedraw() before the next paint give one paint.
//
// Where the platform has no OpenGL (Qt's offscreen platform, where a GL widget in a
// window cannot even be shown), the view makes no surface and paints a placeholder; the
// screenshot harness draws samples with a render view only in its GL pass.
//
// Owned by its parent; main thread.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QWidget>
#include <functional>

class QOpenGLContext;
class QOpenGLWidget;

namespace toolkit {

class RenderView : public QWidget {
    Q_OBJECT
public:
    using Draw = std::function<void(const QRectF& points)>;

    explicit RenderView(QWidget* parent = nullptr);
    ~RenderView() override;

    // Whether GL views can draw here: the application's share context exists and is valid.
    static bool isGlAvailable();
    // Whether this view draws with GL (it was made where GL is available).
    bool hasSurface() const { return surface_ != nullptr; }

    // Called inside each paint while `owner` (the view when null) lives; replaces the
    // previous callback.
    void setDraw(QObject* owner, Draw draw);

    // The framebuffer bound while painting (inside the draw callback); 0 otherwise and
    // without a surface.
    unsigned framebuffer() const;
    // `points` × the device profile's scale, each of x, y, width and height truncated
    // toward zero.
    QRect pixelRect(const QRectF& points) const;
    static QRect pixelRect(const QRectF& points, double scale);

    // Asks for a paint; requests before it runs join it.
    void requestRedraw();
    // The paints done so far.
    int frameCount() const { return frames_; }
    // The last frame as drawn (the placeholder without a surface).
    QImage grabFrame();

    // The surface's context, current on its surface, for GL work outside a paint (false,
    // and nothing is current, without a surface).
    bool makeCurrent();
    void doneCurrent();
    QOpenGLContext* context() const;

signals:
    // A frame reached the window.
    void frameSwapped();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Surface;
    friend class Surface;

    // Draws a frame; `toBeRead` when Qt draws it to read it back rather than for the screen.
    void paintSurface(bool toBeRead);
    // Sets the alpha of the surface's framebuffer back to one after a frame that is read back.
    // The screen composes the surface opaque whatever its alpha, but Qt's reads of the
    // framebuffer (a window's picture, grabFrame) take its colours as premultiplied by that
    // alpha, which the frame's blending leaves below one: without this, they would show
    // other colours than the screen. Frames for the screen skip it: it costs a pass over
    // the whole framebuffer on a software rasteriser.
    void makeOpaque();

    Surface* surface_ = nullptr;
    QPointer<QObject> drawOwner_;
    Draw draw_;
    bool painting_ = false;
    int frames_ = 0;
};

} // namespace toolkit

#pragma once
// The render view's sample: a renderer that clears the bound framebuffer to a 0.85 grey
// and draws a red square, the frame the render view's tests, its benchmark and the
// screenshot harness look at. Main thread, with the view's context current (inside its
// draw callback).

#include <QColor>
#include <QRectF>

class QObject;

namespace toolkit {

class RenderView;

class RenderViewSample {
public:
    static constexpr float kGrey = 0.85f;
    // The square, in the view's points.
    static constexpr QRectF kSquare = QRectF(40, 40, 100, 100);

    // The clear and the square into the framebuffer bound, for a view whose rectangle is
    // `points`.
    static void draw(const RenderView& view, const QRectF& points);
    // Makes `view` draw the sample (while `owner` lives).
    static void install(RenderView& view, QObject* owner = nullptr);
    // The colours a picture of the frame shows.
    static QColor grey();
    static QColor red() { return QColor(255, 0, 0); }
};

} // namespace toolkit

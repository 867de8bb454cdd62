#pragma once
// Looks that any view can take, as the screens give them to buttons, bars, cards and
// banners:
//   - a painted shadow: a sibling view behind the view draws the blurred shape of the
//     view (its rounded rectangle) in a colour, at an offset, with an opacity and a blur
//     radius; it follows the view's frame and visibility. No graphics effect is used;
//   - alpha and scale about the centre, together one graphics effect that paints the
//     view and its children. A view has at most one graphics effect: a view that carries
//     another one, or that holds (or is) a GL view, keeps its look and the call is
//     refused with one WARNING, since an effect would stop a GL view from drawing;
//   - a snapshot of the view with its children, and the picture of what lies behind it
//     (for the blur card).
// Main thread.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <optional>

class QPainterPath;
class QWidget;

namespace toolkit {

struct Shadow {
    QColor color = Qt::black;
    QPointF offset = QPointF(0, 1); // points
    double opacity = 0.7;
    double radius = 3; // blur, points
};

// The shadow of `view`, whose shape is its rounded rectangle of `cornerRadius` (a
// StyledView supplies its own shape). It shows while the view has a parent.
void setShadow(QWidget* view, const Shadow& shadow, double cornerRadius = 0);
void clearShadow(QWidget* view);
// The shadow `view` has now, if any.
std::optional<Shadow> shadowOf(const QWidget* view);
// The view that paints the shadow of `view`, or null.
QWidget* shadowViewOf(const QWidget* view);

// 1 leaves the view as it is. A view whose alpha is below 0.01 takes no clicks.
bool setAlpha(QWidget* view, double alpha);
double alphaOf(const QWidget* view);
bool setScale(QWidget* view, double scale);
double scaleOf(const QWidget* view);
// Whether `view` is or holds a GL view.
bool holdsGlView(const QWidget* view);

// The view with its children, `dpr` pixels per point (the view's own ratio when 0).
QImage snapshot(QWidget* view, double dpr = 0);
// What the window paints behind `view` within its rectangle: its ancestors and the
// siblings below it (and theirs), without the view and what lies above it.
QImage backdrop(QWidget* view, double dpr = 0);

// A Gaussian-like blur (three box passes) of `image` in place; `radius` in pixels.
void blurImage(QImage& image, double radius);

} // namespace toolkit

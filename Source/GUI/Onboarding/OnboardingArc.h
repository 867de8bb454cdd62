#pragma once
// The coloured arc drawn behind each onboarding page: a band along the top (or the left)
// edge of the page whose inner edge is a circular arc, filled with the theme's second
// colour. Its shape comes from the frame of `view` (the page's root view, which the page
// stores there; an empty view until then), and which shape is drawn depends on the
// device: the idiom, the orientation, the arc's own size class, the screen's width and
// native height, and the width of `view` (a tablet's window may be narrower than its
// screen). The shape is drawn again after every layout pass.
//
// The path builders are pure functions of a frame, so the shapes are checked without a
// window; chooseArc() is the selection table on its own. The arc takes no clicks: they
// reach the page under it. Owned by its parent; main thread.

#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <memory>

#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/SizeClass.h"

namespace onboarding {

class OnboardingArc : public QWidget, public toolkit::Layoutable {
    Q_OBJECT
public:
    // The shapes, by their builder; None draws nothing.
    enum class Shape { None, Top, RaisedTop, Side, OffsetSide };

    // A shape with its builder's parameters (OffsetSide takes a and b only).
    struct Choice {
        Shape shape = Shape::None;
        double a = 0;
        double b = 0;
        double c = 0;
        bool operator==(const Choice& other) const {
            return shape == other.shape && a == other.a && b == other.b && c == other.c;
        }
    };

    // What the choice depends on.
    struct Context {
        bool pad = false;
        // Upright or upside down (a tablet only).
        bool portrait = true;
        toolkit::SizeClass::Case sizeClass = toolkit::SizeClass::Case::Unspecified;
        double screenWidth = 0; // S, points
        double width = 0;       // w, the width of `view`, points
        int nativeHeight = 0;   // N, pixels
    };

    // The tablets whose native height takes the raised arc in landscape when the window
    // is not regular both ways.
    static constexpr int kRaisedArcHeights[] = {2266, 2360, 2388};

    explicit OnboardingArc(QWidget* parent = nullptr);
    ~OnboardingArc() override;

    // The view whose frame gives the shape; the arc's own empty view when none is set (or
    // when the one set is gone).
    QWidget* view() const;
    void setView(QWidget* view);

    // The outlines, from the frame F of width W and height H. Angles go clockwise on the
    // screen (y grows downwards).
    // Top band down to H / a at the sides, closed by the arc centred at (W / 2, H / b) of
    // radius H / c from 0 to π.
    static QPainterPath topArcPath(const QRectF& frame, double a, double b, double c);
    // As topArcPath with the centre at (W / 2, −H / b).
    static QPainterPath raisedTopArcPath(const QRectF& frame, double a, double b, double c);
    // Left band out to W / a, closed by the arc centred at (W / b, H / 2) of radius W / c
    // from 3π/2 to π/2.
    static QPainterPath sideArcPath(const QRectF& frame, double a, double b, double c);
    // As sideArcPath with the band out to W / a, the centre at (−W / a, H / 2) and the
    // radius W / b.
    static QPainterPath offsetSideArcPath(const QRectF& frame, double a, double b);

    static Choice chooseArc(const Context& context);
    static QPainterPath pathFor(const Choice& choice, const QRectF& frame);

    // The context of this arc now: the device profile, its window and `view`.
    Context currentContext() const;
    // The outline drawn now (empty when nothing is).
    QPainterPath currentPath() const;

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fills the shape chosen for the current context.
    void drawArc(QPainter& painter);

    std::unique_ptr<QWidget> emptyView_;
    QPointer<QWidget> view_;
};

} // namespace onboarding

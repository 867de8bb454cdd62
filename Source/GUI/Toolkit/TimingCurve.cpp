#include "GUI/Toolkit/TimingCurve.h"

#include <QEasingCurve>
#include <QPointF>
#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// The standard cubic Bézier timing curves (control points of ease-in, ease-out,
// ease-in-out), as the platforms that the screens were designed on define them.
QEasingCurve bezier(double x1, double y1, double x2, double y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

} // namespace

double curveProgress(Curve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    static const QEasingCurve easeIn = bezier(0.42, 0, 1, 1);
    static const QEasingCurve easeOut = bezier(0, 0, 0.58, 1);
    static const QEasingCurve easeInOut = bezier(0.42, 0, 0.58, 1);
    switch (curve) {
    case Curve::Linear:
        return t;
    case Curve::EaseIn:
        return easeIn.valueForProgress(t);
    case Curve::EaseOut:
        return easeOut.valueForProgress(t);
    case Curve::EaseInOut:
        return easeInOut.valueForProgress(t);
    }
    return t;
}

double springProgress(const Spring& spring, double duration, double t) {
    if (t >= 1.0 || duration <= 0) return 1.0;
    if (t <= 0.0) return 0.0;
    // The stiffness is chosen so that the oscillation's envelope has shrunk to a thousandth
    // of the change when the duration ends; the last step to exactly 1 is then invisible.
    const double seconds = t * duration;
    const double zeta = std::max(spring.dampingRatio, 0.01);
    const double v0 = spring.initialVelocity;
    const double settle = std::log(1000.0);
    if (zeta < 1.0) {
        const double omega = settle / (zeta * duration);
        const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * seconds);
        return 1.0 - envelope * (std::cos(omegaD * seconds) +
                                 (zeta * omega - v0) / omegaD * std::sin(omegaD * seconds));
    }
    const double omega = settle / duration;
    return 1.0 - std::exp(-omega * seconds) * (1.0 + (omega - v0) * seconds);
}

} // namespace toolkit

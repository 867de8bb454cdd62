/*
 * Blends two property values, choosing the arithmetic by the type that `from` holds. Numbers go
 * through mix(), and points, sizes and rectangles are built from it coordinate by coordinate in
 * doubles, with the integer types rounded only at the end. Types without a case of their own
 * switch from one value to the other in a single step.
 */
#include "GUI/Toolkit/Interpolation.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

double mix(double a, double b, double p) {
    return a + (b - a) * p;
}
int mixInt(int a, int b, double p) {
    return static_cast<int>(std::lround(mix(a, b, p)));
}
QPointF mixPoint(const QPointF& a, const QPointF& b, double p) {
    return {mix(a.x(), b.x(), p), mix(a.y(), b.y(), p)};
}
QSizeF mixSize(const QSizeF& a, const QSizeF& b, double p) {
    return {mix(a.width(), b.width(), p), mix(a.height(), b.height(), p)};
}
QRectF mixRect(const QRectF& a, const QRectF& b, double p) {
    return {mixPoint(a.topLeft(), b.topLeft(), p), mixSize(a.size(), b.size(), p)};
}

} // namespace

QVariant interpolate(const QVariant& from, const QVariant& to, double p) {
    // Hands back `to` itself, so the end value is exact and a colour keeps the spec it was given
    // in.
    if (p == 1.0) return to;
    switch (from.typeId()) {
    case QMetaType::Double:
        return mix(from.toDouble(), to.toDouble(), p);
    case QMetaType::Float:
        return static_cast<float>(mix(from.toFloat(), to.toFloat(), p));
    case QMetaType::Int:
        return mixInt(from.toInt(), to.toInt(), p);
    case QMetaType::QPoint:
        return mixPoint(from.toPoint(), to.toPoint(), p).toPoint();
    case QMetaType::QPointF:
        return mixPoint(from.toPointF(), to.toPointF(), p);
    case QMetaType::QSize:
        return mixSize(from.toSize(), to.toSize(), p).toSize();
    case QMetaType::QSizeF:
        return mixSize(from.toSizeF(), to.toSizeF(), p);
    case QMetaType::QRect: {
        // Edges rounded, not the size, so that neighbours that share an edge keep sharing it.
        const QRectF r = mixRect(from.toRect(), to.toRect(), p);
        // QRect's right and bottom are inclusive, hence the - 1. Going from x 0 to x 5 at width
        // 10, p = 0.5 gives edges 2.5 and 12.5, rounded to 3 and 13: left 3, right 12, still 10
        // wide.
        return QRect(QPoint(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top()))),
                     QPoint(static_cast<int>(std::lround(r.right())) - 1,
                            static_cast<int>(std::lround(r.bottom())) - 1));
    }
    case QMetaType::QRectF:
        return mixRect(from.toRectF(), to.toRectF(), p);
    case QMetaType::QColor: {
        const QColor a = from.value<QColor>().toRgb(), b = to.value<QColor>().toRgb();
        auto channel = [p](float x, float y) {
            // A spring can overshoot: 0.2 to 0.9 at p = 1.2 gives 1.04, which is held at 1.
            return std::clamp(static_cast<float>(mix(x, y, p)), 0.0f, 1.0f);
        };
        return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                                channel(a.blueF(), b.blueF()), channel(a.alphaF(), b.alphaF()));
    }
    case QMetaType::QTransform: {
        // Each matrix element is mixed by itself, so a rotation does not stay one on the way: from
        // identity to a half turn, m11 passes through 0 at p = 0.5.
        const QTransform a = from.value<QTransform>(), b = to.value<QTransform>();
        return QTransform(mix(a.m11(), b.m11(), p), mix(a.m12(), b.m12(), p), mix(a.m13(), b.m13(), p),
                          mix(a.m21(), b.m21(), p), mix(a.m22(), b.m22(), p), mix(a.m23(), b.m23(), p),
                          mix(a.m31(), b.m31(), p), mix(a.m32(), b.m32(), p), mix(a.m33(), b.m33(), p));
    }
    default:
        return p >= 1.0 ? to : from;
    }
}

} // namespace toolkit

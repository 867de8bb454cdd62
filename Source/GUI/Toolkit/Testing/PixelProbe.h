#pragma once
// Looking at what widgets paint: a picture of a widget with its children at a ratio, the
// colour at a point given in points, colours compared within a tolerance, and whether a
// picture (or part of it) is one flat colour. Main thread.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <gtest/gtest.h>

class QWidget;

namespace toolkit::testing {

// `widget` and its children drawn at `dpr` pixels per point, on `background` (its
// window's background is drawn too when it is a window).
QImage picture(QWidget* widget, double dpr = 1.0, const QColor& background = Qt::transparent);
// The colour at `points` of a picture made at the picture's own ratio.
QColor colorAt(const QImage& image, QPointF points);
// Each channel (alpha too) within `tolerance` of the other's.
::testing::AssertionResult colorNear(const QColor& actual, const QColor& expected, int tolerance = 6);
// Every pixel (of `area` in pixels, or all) within `tolerance` of the first.
bool isUniform(const QImage& image, int tolerance = 0, QRect area = {});
// The mean of (r + g + b) / 3 over a row of pixels between two x positions, in points.
double rowLightness(const QImage& image, double y, double fromX, double toX);

} // namespace toolkit::testing

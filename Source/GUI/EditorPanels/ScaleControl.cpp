/*
 * Draws the scale's bar from values read at paint time. Each paint takes the unit's length from
 * the core, gets the number of ticks from tickCount, then draws the thin ticks and the thicker bar
 * with its ends. The unit is stored between paints, so a change of zoom shows only once the widget
 * is repainted.
 */
#include "GUI/EditorPanels/ScaleControl.h"

#include <QPainter>
#include <QPen>
#include <cmath>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"

namespace editorpanels {

ScaleControl::ScaleControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scale"));
    setAttribute(Qt::WA_TranslucentBackground);
}

int ScaleControl::tickCount(double width, double pixelsPerUnit) {
    // Under a point apart the ticks would be a grey band, and their count unbounded.
    if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit < 1 || !std::isfinite(width) || width <= 0) return 0;
    const double units = std::floor(width / pixelsPerUnit);
    return units < 2 ? 0 : static_cast<int>(units) - 1;
}

void ScaleControl::paintEvent(QPaintEvent*) {
    if (bindings::Application* app = shell::AppGlobals::shared().app())
        pixelsPerUnit_ = app->getPixelsPerUnit();
    const double w = width();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Flat caps stop each stroke exactly at its rows; Qt's default square cap would add half the
    // pen's width at both ends.
    QPen tick(innerColor_, kTickWidth);
    tick.setCapStyle(Qt::FlatCap);
    painter.setPen(tick);
    const int ticks = tickCount(w, pixelsPerUnit_);
    // Starts at 1 because position 0 belongs to the left end stroke.
    for (int i = 1; i <= ticks; ++i) {
        const double x = i * pixelsPerUnit_;
        painter.drawLine(QPointF(x, kTickTop), QPointF(x, kTickBottom));
    }

    QPen main(mainColor_, kMainWidth);
    main.setCapStyle(Qt::FlatCap);
    painter.setPen(main);
    // Centred one point in, the 2-point pen covers 0 to 2 here and w - 2 to w on the right, so
    // neither end is clipped.
    painter.drawLine(QPointF(1, kEndTop), QPointF(1, kEndBottom));
    painter.drawLine(QPointF(0, kBarY), QPointF(w, kBarY));
    painter.drawLine(QPointF(w - 1, kEndTop), QPointF(w - 1, kEndBottom));
}

} // namespace editorpanels

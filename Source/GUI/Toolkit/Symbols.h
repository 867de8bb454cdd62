#pragma once
// Drawing the screens' symbols and named images inside views: at the ratio of the device
// being painted (a screen, or a 2× picture of the screenshot harness), so SVGs stay
// sharp, and as templates in a tint colour. Images come from ImageStore::shared(); a
// name without a file draws nothing (ImageStore logs it once). Main thread.

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace toolkit {

class Symbols {
public:
    // The symbol `name` ("chevron.left") filling `rect`, in `tint`. False when it has no file.
    static bool draw(QPainter& painter, const QString& name, const QRectF& rect, const QColor& tint);
    // The image `name` drawn into `rect`; as a template in `tint` when `tint` is valid.
    static bool drawImage(QPainter& painter, const QString& name, const QRectF& rect,
                          const QColor& tint = {});
    // A symbol as an icon (for Qt's own widgets), `points` on a side, at ratios 1 and 2.
    static QIcon icon(const QString& name, double points, const QColor& tint);
    static bool exists(const QString& name);
};

} // namespace toolkit

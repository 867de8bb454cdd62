/*
 * Paints a short text followed by a tinted symbol, both against the right edge of the widget. The
 * setters only store values and ask for a repaint; paintEvent() then fetches the symbol from a
 * cache shared by all marks and draws it before the text. As the colour is part of the cache key,
 * a changed text colour finds or makes its own tinted image.
 */
#include "GUI/Community/CommunityMarkLabel.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NamedColors.h"

namespace community {

namespace {

// The symbol of `name`, `points` high, tinted, at `dpr`; drawn at its first use.
QImage markSymbol(const QString& name, double points, const QColor& color, double dpr) {
    static QHash<QString, QImage> drawn;
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(name).arg(points).arg(color.rgba()).arg(dpr);
    auto found = drawn.constFind(key);
    if (found != drawn.constEnd()) return *found;
    QImage image = toolkit::ImageStore::shared().symbol(name, points, dpr);
    if (!image.isNull()) image = toolkit::ImageOps::tinted(image, color);
    // A null image is stored too, so a symbol the store cannot supply is asked for once per key
    // and not at each paint.
    drawn.insert(key, image);
    return image;
}

} // namespace

CommunityMarkLabel::CommunityMarkLabel(QWidget* parent)
    : QWidget(parent), color_(toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary)) {}

void CommunityMarkLabel::setMark(const QString& text, const QString& symbol) {
    // Configuring a reused cell with the same mark costs no repaint.
    if (text == text_ && symbol == symbol_) return;
    text_ = text;
    symbol_ = symbol;
    update();
}

QString CommunityMarkLabel::text() const {
    return text_ + QLatin1Char(' ') + QChar(0xFFFC);
}

void CommunityMarkLabel::setTextColor(const QColor& color) {
    color_ = color;
    update();
}

QSize CommunityMarkLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double symbol = font().pixelSize();
    return QSizeF(metrics.horizontalAdvance(text_ + QLatin1Char(' ')) + symbol, metrics.height()).toSize();
}

void CommunityMarkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    // pixelSize() is -1 for a font sized in points; the minimum of 1 keeps the symbol's frame from
    // turning inside out.
    const double points = std::max(1, font().pixelSize());
    const QImage image = markSymbol(symbol_, points, color_, devicePixelRatioF());
    // With a width of 64 and a 12 pixel font, the symbol fills 52 to 64 and the text is
    // right-aligned in 0 to 52.
    const double symbolX = width() - points;
    const QRectF symbolFrame(symbolX, (height() - points) / 2, points, points);
    if (!image.isNull()) painter.drawImage(symbolFrame, image);
    if (text_.isEmpty()) return;
    const QString shown = text_ + QLatin1Char(' ');
    painter.setFont(font());
    painter.setPen(color_);
    painter.drawText(QRectF(0, 0, symbolX, height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     shown);
}

} // namespace community

/*
 * Paints a round swatch inside a ring of hues and lets the user change its colour through a
 * dialog. A click goes through open(), which either brings the dialog already showing to the front
 * or builds a new one from the current title, alpha setting and selection. The colour taken there
 * is stored, repainted and then announced, while the setters store and repaint silently. The
 * dialog deletes itself on closing, so dialog_ is a guarded pointer that turns null by itself and
 * also tells open() whether a dialog exists.
 */
#include "GUI/Toolkit/ColorWell.h"

#include <QColorDialog>
#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

ColorWell::ColorWell(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("colorWell"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, &ColorWell::open);
}

ColorWell::~ColorWell() {
    if (dialog_) delete dialog_.data();
}

QColorDialog* ColorWell::dialog() const {
    return dialog_;
}

void ColorWell::setTitle(const QString& title) {
    title_ = title;
    setAccessibleName(title);
    setToolTip(title);
    if (dialog_) dialog_->setWindowTitle(title);
}

void ColorWell::setSelectedColor(const Color& color) {
    selected_ = color;
    update();
}

void ColorWell::clearSelection() {
    selected_.reset();
    update();
}

void ColorWell::open() {
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    auto* dialog = new QColorDialog(this);
    dialog->setObjectName(QStringLiteral("colorDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog everywhere: the same on every desktop, and one the tests can drive.
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    // Read once per opening: a later setSupportsAlpha() leaves an open dialog's alpha channel as
    // it is, though the handler below checks the flag again when a colour is taken.
    dialog->setOption(QColorDialog::ShowAlphaChannel, supportsAlpha_);
    dialog->setWindowTitle(title_);
    dialog->setCurrentColor(selected_ ? selected_->toQColor() : QColor(Qt::white));
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
        const QColor srgb = chosen.toRgb();
        const Color color(srgb.redF(), srgb.greenF(), srgb.blueF(), supportsAlpha_ ? srgb.alphaF() : 1.0);
        // Stored before the signal goes out, so a slot that asks for selectedColor() already gets
        // the new colour.
        selected_ = color;
        update();
        emit colorSelected(color);
    });
    dialog_ = dialog;
    dialog->open(); // shown, modal to the window, without a nested event loop
}

QSize ColorWell::sizeHint() const {
    return QSize(static_cast<int>(kDiameter), static_cast<int>(kDiameter));
}

void ColorWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The largest centred square: a 40 by 28 widget gives side 28 and an offset of 6 on the left
    // and 0 at the top.
    const double side = std::min(width(), height());
    const QRectF outer((width() - side) / 2, (height() - side) / 2, side, side);
    QConicalGradient hues(outer.center(), 90);
    const int stops = 6;
    // Stop 6 wraps round to hue 0, the same as stop 0, so the ring closes without a seam.
    for (int i = 0; i <= stops; ++i)
        hues.setColorAt(double(i) / stops, QColor::fromHsvF(double(i % stops) / stops, 0.9, 1.0));
    QPainterPath ring;
    ring.addEllipse(outer);
    // Under the path's default odd-even fill, this second ellipse cuts the hole that turns the
    // disc into a ring.
    ring.addEllipse(outer.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
    painter.fillPath(ring, hues);
    if (!selected_) return;
    // 3 for the ring plus 2 left bare: at a side of 28 the swatch is 18 across.
    const double gap = kRingWidth + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected_->toQColor());
    painter.drawEllipse(outer.adjusted(gap, gap, -gap, -gap));
}

} // namespace toolkit

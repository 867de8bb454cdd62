/*
 * Lays a toolkit button over a styled view, takes its size hint from that button and passes the
 * button's clicks on as its own signal.
 */
#include "GUI/AppShell/Controls/GradientButton.h"

#include "GUI/Toolkit/Button.h"

namespace shell {

GradientButton::GradientButton(QWidget* parent) : StyledView(parent), button_(new toolkit::Button(this)) {
    button_->setObjectName(QStringLiteral("gradientButtonFace"));
    connect(button_, &QAbstractButton::clicked, this, &GradientButton::clicked);
}

void GradientButton::fitGradientLayers() {
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    for (const QString& name : gradientNames()) {
        std::optional<toolkit::Gradient> layer = gradient(name);
        // Layers already at the bounds are skipped, so a layout pass without a size change inserts
        // nothing.
        if (!layer || layer->frame == bounds) continue;
        layer->frame = bounds;
        // layer is a copy, so the new frame counts only once it is inserted under the same name.
        insertGradient(name, *layer);
    }
}

void GradientButton::layoutSubviews() {
    button_->setGeometry(rect());
    fitGradientLayers();
}

QSize GradientButton::sizeHint() const {
    return button_->sizeHint();
}

} // namespace shell

/*
 * Chooses a round distance whose bar fits the panel, then sizes the bar and writes the label.
 * Construction builds the content, styles it and runs updateScale once; later calls repeat the
 * choice with the core's current zoom. Resizing only lays the parts out again with the stored bar
 * width, so a new step needs another updateScale.
 */
#include "GUI/EditorPanels/ScaleView.h"

#include <QResizeEvent>
#include <cmath>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/ShortestDecimalText.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {

namespace {

constexpr int kScaleLabelPoints = 12;
constexpr int kScalePanelWidth = 320;

// ceil(length) as a width a widget can take: 0 for what cannot be measured.
int scaleBarWidth(float length) {
    // Rounds up, so 41.2 gives 42. Infinity and NaN give 0.
    const double width = std::ceil(static_cast<double>(length));
    if (!std::isfinite(width) || width <= 0) return 0;
    // Capped before the cast, since converting a double too large for an int is undefined.
    return width >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : static_cast<int>(width);
}

} // namespace

ScaleView::ScaleView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    pixelsPerUnit_ = coreApp().getPixelsPerUnit();
    // Called from this constructor because virtual calls reach this class's overrides only once
    // its bases are built.
    setupView();
}

QWidget* ScaleView::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("scaleViewContent"));
    label_ = new toolkit::AttributedLabel(content);
    label_->setObjectName(QStringLiteral("label"));
    label_->setFont(toolkit::Fonts::system(kScaleLabelPoints));
    label_->setTextColor(Qt::black);
    parentView_ = new QWidget(content);
    parentView_->setObjectName(QStringLiteral("parentView"));
    // A child of parentView_, so its geometry is relative to the area under the label.
    scale_ = new ScaleControl(parentView_);
    return content;
}

void ScaleView::setupView() {
    NibBacked<toolkit::StyledView>::setupView();
    auto* content = static_cast<toolkit::StyledView*>(view());
    BarStyle::apply(*this, *content);
    // Set after the shared bar style, so that white is what remains.
    content->setBackgroundColor(Qt::white);
    toolkit::setAlpha(this, kAlpha);
    layoutContent();
    updateScale();
}

void ScaleView::updateScale() {
    bindings::Application& app = coreApp();
    // The parent's width as of now, even before the panel was first shown or laid out.
    layoutContent();
    const float length = app.getPixelsPerUnit() * app.devicePixelRatio();
    const float room = static_cast<float>(parentView_->width()) - kWidthInset;
    const float ratio = length / room;

    // These stand when the ratio is exactly 1 or NaN, as neither branch below is then taken.
    float factor = 1.0f;
    QString number = QStringLiteral("1");
    if (ratio > 1) {
        // Starts at the smallest step, the fallback when none fits. With a room of 310 and a
        // length of 400, 0.8 needs 320 and fails, while 0.5 needs 200 and is taken.
        std::size_t chosen = kDecFactors.size() - 1;
        for (std::size_t i = 0; i < kDecFactors.size(); ++i) {
            if (length * kDecFactors[i] / room <= 1) {
                chosen = i;
                break;
            }
        }
        factor = kDecFactors[chosen];
        pas_ = kDecPas[chosen];
        number = shortestDecimalText(factor);
    } else if (ratio < 1) {
        // No break here: the steps grow, so the last one that passes is the largest. With a room
        // of 310 and a length of 60, 5 needs 300 and passes, 10 needs 600 and fails, giving "5m"
        // and a 300-point bar.
        std::size_t chosen = 0;
        for (std::size_t i = 0; i < kIncFactors.size(); ++i)
            if (length * kIncFactors[i] / room < 1) chosen = i;
        factor = kIncFactors[chosen];
        pas_ = kIncPas[chosen];
        number = shortestDecimalText(factor);
    }
    const bool metres = app.getSettings().getInMeters();
    label_->setText(number + (metres ? QStringLiteral("m") : QStringLiteral("'")));

    scaleWidth_ = scaleBarWidth(length * factor);
    // The second layout applies the new bar width. The repaint is asked for explicitly, as the
    // width may be unchanged while the unit's length is not.
    layoutContent();
    scale_->update();
}

void ScaleView::layoutContent() {
    // The label is null until the content is built, so an earlier call has nothing to place.
    if (!label_) return;
    if (view()) view()->setGeometry(rect());
    const int w = width();
    // The qMax calls keep sizes from going negative in a panel smaller than its insets or label.
    label_->setGeometry(kInset, 0, qMax(0, w - 2 * kInset), kLabelHeight);
    parentView_->setGeometry(0, kLabelHeight, w, qMax(0, height() - kLabelHeight));
    scale_->setGeometry(kInset, 0, scaleWidth_, kBarHeight);
}

void ScaleView::resizeEvent(QResizeEvent* event) {
    NibBacked<toolkit::StyledView>::resizeEvent(event);
    layoutContent();
}

QSize ScaleView::sizeHint() const {
    // Comes to 320 by 58 points, the label's 18 plus the bar's 40.
    return {kScalePanelWidth, kLabelHeight + kBarHeight};
}

} // namespace editorpanels

#pragma once
// The plan's map scale: a small white panel with a bar standing for a distance from a
// fixed list (0.05 to 100 units) and a label naming it in metres or feet. updateScale picks
// the distance from the core's pixels per unit (times the device pixel ratio) so that the
// bar fits the width of `parentView` less 10 points: the largest of the growing steps
// that fits when a unit is shorter than that width, the first of the shrinking steps that
// fits when it is longer (the smallest when none does), one unit when it is exactly as
// long (or cannot be measured). The editor calls it when the zoom or the unit changes.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QPointer>
#include <array>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/ScaleControl.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class ScaleView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr double kAlpha = 0.9;
    // What `parentView`'s width gives up to the bar's room.
    static constexpr float kWidthInset = 10;
    static constexpr int kLabelHeight = 18;
    static constexpr int kBarHeight = 40;
    static constexpr int kInset = 5;

    // The steps, in units, and the subdivision of each (same position).
    static constexpr std::array<float, 8> kIncFactors = {1.0f, 1.5f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f};
    static constexpr std::array<float, 8> kIncPas = {0.5f, 0.33f, 0.5f, 0.2f, 0.1f, 0.2f, 0.1f, 0.05f};
    static constexpr std::array<float, 5> kDecFactors = {0.8f, 0.5f, 0.2f, 0.1f, 0.05f};
    static constexpr std::array<float, 5> kDecPas = {0.2f, 0.25f, 0.5f, 0.5f, 0.5f};

    explicit ScaleView(QWidget* parent = nullptr);

    toolkit::AttributedLabel* label() const { return label_; }
    QWidget* parentView() const { return parentView_; }
    ScaleControl* scale() const { return scale_; }
    // The bar's width in points, as the last update set it.
    int scaleWidth() const { return scaleWidth_; }
    // The core's pixels per unit when the view was made.
    double pixelsPerUnit() const { return pixelsPerUnit_; }
    // The subdivision of the step shown.
    float pas() const { return pas_; }
    const std::array<float, 8>& possibleIncFactors() const { return kIncFactors; }
    const std::array<float, 8>& possibleIncPas() const { return kIncPas; }
    const std::array<float, 5>& possibleDecFactors() const { return kDecFactors; }
    const std::array<float, 5>& possibleDecPas() const { return kDecPas; }

    // The step, the label and the bar's width for the core's zoom and unit now.
    void updateScale();

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    QPointer<toolkit::AttributedLabel> label_;
    QPointer<QWidget> parentView_;
    QPointer<ScaleControl> scale_;
    int scaleWidth_ = 0;
    double pixelsPerUnit_ = 0;
    float pas_ = 0.2f;
};

} // namespace editorpanels

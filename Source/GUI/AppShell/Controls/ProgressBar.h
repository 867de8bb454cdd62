#pragma once
// A rounded progress bar with a label over it: red progress on the dark grey track, white
// text, rounded by half its height at creation (configureAppearance changes all four).
// The owner sets the progress and the text through progressView() and progressLabel().
// Owned by its parent; main thread.

#include "GUI/Toolkit/StyledView.h"

namespace toolkit {
class AttributedLabel;
class ProgressView;
} // namespace toolkit

namespace shell {

class ProgressBar : public toolkit::StyledView {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
    // Sized before its look is set, so that the radius follows the height given.
    explicit ProgressBar(const QSize& size, QWidget* parent = nullptr);

    toolkit::ProgressView* progressView() const { return progressView_; }
    toolkit::AttributedLabel* progressLabel() const { return progressLabel_; }
    // The content, sized to the bar at creation.
    toolkit::StyledView* view() const { return view_; }

    void configureAppearance(const QColor& progress, const QColor& track, const QColor& text,
                             double cornerRadius);
    double barCornerRadius() const { return cornerRadius(TopLeft); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();
    void clipToRadius(double radius);

    toolkit::StyledView* view_;
    toolkit::ProgressView* progressView_;
    toolkit::AttributedLabel* progressLabel_;
};

} // namespace shell

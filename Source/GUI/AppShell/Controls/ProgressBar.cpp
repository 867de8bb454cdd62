/*
 * Stacks a progress view and a label in a content view and clips them to one rounded shape.
 * setupView gives the default colours and radius, and configureAppearance replaces them together.
 * The radius set last is kept through resizes, while the mask is rebuilt from the shape each time.
 */
#include "GUI/AppShell/Controls/ProgressBar.h"

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ProgressView.h"

namespace shell {

ProgressBar::ProgressBar(QWidget* parent) : ProgressBar(QSize(), parent) {}

ProgressBar::ProgressBar(const QSize& size, QWidget* parent)
    : StyledView(parent), view_(new toolkit::StyledView(this)),
      progressView_(new toolkit::ProgressView(view_)), progressLabel_(new toolkit::AttributedLabel(view_)) {
    // Comes before setupView, which reads the height to choose the radius.
    if (size.isValid()) resize(size);
    view_->setObjectName(QStringLiteral("view"));
    progressView_->setObjectName(QStringLiteral("progressView"));
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    progressLabel_->setAlignment(Qt::AlignCenter);
    toolkit::pinEdges(view_, this);
    // The label stands over the track, both filling the content.
    toolkit::pinEdges(progressView_, view_);
    toolkit::pinEdges(progressLabel_, view_);
    setupView();
}

void ProgressBar::setupView() {
    progressView_->setProgressColor(toolkit::StandardColors::red.toQColor());
    progressView_->setTrackColor(toolkit::Palette::darkGrey().toQColor());
    progressLabel_->setTextColor(Qt::white);
    // Half the height gives round ends, 8 for a bar 16 high, but only for the height at this
    // moment: a bar resized later keeps this radius until configureAppearance sets another.
    clipToRadius(height() / 2.0);
}

void ProgressBar::configureAppearance(const QColor& progress, const QColor& track, const QColor& text,
                                      double cornerRadius) {
    clipToRadius(cornerRadius);
    progressView_->setProgressColor(progress);
    progressView_->setTrackColor(track);
    progressLabel_->setTextColor(text);
}

void ProgressBar::clipToRadius(double radius) {
    setCornerRadius(radius);
    // The track and label are children: the mask clips them to the same rounded shape.
    setMaskPath(shapePath());
}

void ProgressBar::resizeEvent(QResizeEvent* event) {
    StyledView::resizeEvent(event);
    // The mask does not follow the widget's size by itself; left alone, it would keep clipping to
    // the old shape.
    setMaskPath(shapePath());
}

} // namespace shell

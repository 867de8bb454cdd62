#pragma once
// A rounded progress bar: a track and, over it, the filled part (0 to 1). Setting the
// progress animated moves it through the Animator. Main thread.

#include <QColor>
#include <QWidget>

#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

class ProgressView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgressValue)
public:
    explicit ProgressView(QWidget* parent = nullptr);

    double progress() const { return progress_; }
    // Clamped to 0..1.
    void setProgress(double progress, bool animated = false);
    void setProgressValue(double progress) { setProgress(progress, false); }

    void setProgressColor(const QColor& color);
    void setTrackColor(const QColor& color);
    QColor progressColor() const { return progressColor_; }
    QColor trackColor() const { return trackColor_; }

    QSize sizeHint() const override { return QSize(200, 4); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
    QColor progressColor_ = NamedColors::named(NamedColors::kTint);
    QColor trackColor_ = NamedColors::named(NamedColors::kProgressTrack);
};

} // namespace toolkit

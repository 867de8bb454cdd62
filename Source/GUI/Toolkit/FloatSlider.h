#pragma once
// A slider over a float range, lying (minimum at the left) or standing (minimum at the
// bottom): a track in two colours, the minimum side's up to the thumb and the maximum
// side's beyond it, and a round thumb.
//
// The user's changes come in phases, each announced by userChanged with the value then:
// Press when the thumb is taken (a press on the track moves the thumb there, a Move), a
// Move for every change while it is held, and Release when it is let go, or Cancel when
// the drag is broken off or its grab is lost (Esc; the slider hidden or disabled; its
// window no longer active); every Press is followed by exactly one Release or Cancel.
// An arrow key is one step (a hundredth of the range) as a whole Press, Move, Release. valueChanged announces
// the user's new value: on every Move while continuous, else once at the end when it differs from the value
// at the press.
//
// The value is a property (`value`) that code and the Animator set without any of these
// signals. Owned by its parent; main thread.

#include <QColor>
#include <QWidget>

namespace toolkit {

class FloatSlider : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float value READ value WRITE setValue)
public:
    enum class Phase { Press, Move, Release, Cancel };

    static constexpr double kThumbDiameter = 28;
    static constexpr double kTrackThickness = 4;
    static constexpr int kStepsPerRange = 100;

    explicit FloatSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    static const char* phaseName(Phase phase);

    Qt::Orientation orientation() const { return orientation_; }
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    // The value is kept within the new range (a range given upside down is turned over).
    void setRange(float minimum, float maximum);
    float value() const { return value_; }
    void setValue(float value);

    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    bool isTracking() const { return tracking_; }

    void setMinimumTrackColor(const QColor& color);
    QColor minimumTrackColor() const { return minimumTrack_; }
    void setMaximumTrackColor(const QColor& color);
    QColor maximumTrackColor() const { return maximumTrack_; }

    // The value at a point of the slider, and where the thumb's centre stands for a value.
    float valueAt(QPointF at) const;
    QPointF pointFor(float value) const;

    QSize sizeHint() const override;

signals:
    void userChanged(toolkit::FloatSlider::Phase phase, float value);
    void valueChanged(float value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    double length() const;
    void press();
    void userMove(float value);
    void finish(Phase phase);

    Qt::Orientation orientation_;
    float minimum_ = 0;
    float maximum_ = 1;
    float value_ = 0;
    bool continuous_ = true;
    bool tracking_ = false;
    float pressValue_ = 0;
    QPointF grabOffset_; // from the press to the thumb's centre
    QColor minimumTrack_;
    QColor maximumTrack_;
};

} // namespace toolkit

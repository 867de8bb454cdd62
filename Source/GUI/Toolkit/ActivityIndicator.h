#pragma once
// The spinning indicator of work in progress: twelve spokes whose brightness turns round
// once a second while it animates. Medium is 20 points, large 37. Stopped, it hides
// unless told otherwise. It turns through the Animator, so under Immediate animations it
// stands still (as the screenshot harness and the tests want it). Main thread.

#include <QColor>
#include <QWidget>

#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

class ActivityIndicator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double phase READ phase WRITE setPhase)
public:
    enum class Size { Medium, Large };

    explicit ActivityIndicator(QWidget* parent = nullptr, Size size = Size::Medium);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    void setHidesWhenStopped(bool hides);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void setIndicatorSize(Size size);
    Size indicatorSize() const { return size_; }

    double phase() const { return phase_; }
    void setPhase(double phase);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Size size_;
    QColor color_ = NamedColors::named(NamedColors::kIconSecondary);
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    double phase_ = 0;
};

} // namespace toolkit

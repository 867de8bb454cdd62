#pragma once
// A short label drawn in a rounded shape: its background, its text and a border along the
// inside of the edge, all clipped to the shape, with the corner radius given (half the
// width makes a square label a circle). The radius stays as set when the label changes
// size. The tip list's numbers. Owned by its parent; main thread.

#include <QColor>
#include <QLabel>

namespace onboarding {

class RoundLabel : public QLabel {
    Q_OBJECT
public:
    explicit RoundLabel(QWidget* parent = nullptr);

    double cornerRadius() const { return radius_; }
    void setCornerRadius(double radius);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QColor borderColor() const { return borderColor_; }
    double borderWidth() const { return borderWidth_; }
    void setBorder(const QColor& color, double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radius_ = 0;
    QColor background_ = Qt::transparent;
    QColor textColor_ = Qt::black;
    QColor borderColor_;
    double borderWidth_ = 0;
};

} // namespace onboarding

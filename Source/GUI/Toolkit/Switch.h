#pragma once
// An on/off switch: a rounded track, filled with the on tint while on and the off
// background while off, and a round thumb that slides from one end to the other (through
// the Animator). A click or the space bar flips it, and that change is announced by
// valueChanged; setOn() from code announces nothing. Owned by its parent; main thread.

#include <QAbstractButton>
#include <QColor>

namespace toolkit {

class Switch : public QAbstractButton {
    Q_OBJECT
    // 0 at the off end, 1 at the on end.
    Q_PROPERTY(double thumbPosition READ thumbPosition WRITE setThumbPosition)
public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;
    static constexpr double kThumbInset = 2;
    static constexpr double kDuration = 0.2; // seconds, the thumb's slide

    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on, bool animated = false);

    void setOnTint(const QColor& color);
    QColor onTint() const { return onTint_; }
    void setOffBackground(const QColor& color);
    QColor offBackground() const { return offBackground_; }

    double thumbPosition() const { return thumb_; }
    void setThumbPosition(double position);

    QSize sizeHint() const override;

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    void slide(bool animated);

    QColor onTint_;
    QColor offBackground_;
    double thumb_ = 0;
};

} // namespace toolkit

#pragma once
// The round shutter button of the photo and screenshot views: a filled disc in the dark
// blue of the palette that shrinks under the finger with a short spring and springs back
// when released. Its size comes from whoever lays it out; it stays a disc at any size.
//
// Owned by its parent; main thread.

#include "GUI/Toolkit/Button.h"

namespace editorpanels {

class TakeButton : public toolkit::Button {
    Q_OBJECT
    // The scale about the centre, animated by the press and the release.
    Q_PROPERTY(double scale READ scale WRITE setScale)
public:
    static constexpr double kPressedScale = 0.85;
    static constexpr double kDuration = 0.1; // seconds, each way
    static constexpr double kPressDamping = 5.0;
    static constexpr double kPressVelocity = 0.0;
    static constexpr double kReleaseDamping = 0.1;
    static constexpr double kReleaseVelocity = 0.1;

    explicit TakeButton(QWidget* parent = nullptr);

    double scale() const;
    void setScale(double scale);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void springTo(double scale, double damping, double velocity);
};

} // namespace editorpanels

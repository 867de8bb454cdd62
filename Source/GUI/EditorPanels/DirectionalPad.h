#pragma once
// The on-screen joystick of the visit: a ring (the pad's own image), four arrows over it
// and a thumb that follows the finger within the ring. A press, the direction of every
// movement (each axis -1, 0 or +1, up positive, with a dead zone of a quarter of the
// half-size around the centre) and the release go to the delegate; the editor passes them
// on to the core, which moves the camera. The mouse is the first touch; of a touch event
// the first point counts. A touch the pad loses (a cancel, a hide, the window leaving)
// ends as a release.
//
// The thumb's travel: a circle about the centre of radius (width − thumb width) / 2, so
// that the thumb stays inside the pad wherever the finger goes.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <optional>

#include "GUI/EditorPanels/DirectionalPadDelegate.h"
#include "GUI/Toolkit/ImageView.h"

namespace editorpanels {

class DirectionalPad : public toolkit::ImageView {
    Q_OBJECT
public:
    // How the thumb may move: up and down, sideways, or anywhere within its circle.
    enum class JoystickForm { vertical = 0, horizontal = 1, around = 2 };
    // The form of a stored raw value; none outside 0 to 2.
    static std::optional<JoystickForm> joystickFormFromRaw(int raw);

    // The direction dead zone, as a share of the half-size, its limit included.
    static constexpr double kDeadZone = 0.25;
    // The pad's alpha, idle or touched.
    static constexpr double kAlwaysActiveAlpha = 0.8;
    // The thumb is the pad's size divided by this.
    static constexpr double kThumbDivisor = 1.2;
    static constexpr const char* kBackImage = "joystick_background";
    static constexpr const char* kThumbImage = "joystick_thumb";
    static constexpr const char* kArrowsImage = "joystick_arrows2";

    explicit DirectionalPad(QWidget* parent = nullptr);

    // Values kept with the pad for a behaviour it does not have (an alpha that follows the
    // touch, a delayed activation, hiding when idle): nothing reads them.
    double deadZone() const { return deadZone_; }
    double inactiveAlpha() const { return inactiveAlpha_; }
    double activeAlpha() const { return activeAlpha_; }
    double activationDelay() const { return activationDelay_; }
    double activationDuration() const { return activationDuration_; }
    bool autoHideEnable() const { return autoHideEnable_; }
    double alwaysActiveAlpha() const { return alwaysActiveAlpha_; }

    toolkit::ImageView* joystickArrows() const { return joystickArrows_; }
    toolkit::ImageView* joystickThumb() const { return joystickThumb_; }
    // The thumb's last position normalised by the radius (up positive).
    double xValue() const { return xValue_; }
    double yValue() const { return yValue_; }
    double radius() const { return radius_; }
    double margin() const { return margin_; }
    JoystickForm form() const { return form_; }

    DirectionalPadDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(DirectionalPadDelegate* delegate) { delegate_ = delegate; }

    // Whether a touch is down on the pad now.
    bool isTracking() const { return tracking_; }

    QSize sizeHint() const override;

protected:
    void setupViews();
    // The thumb towards `point` (in the pad), held within its circle.
    void updateThumb(QPointF point);

    virtual void touchBegan(QPointF point);
    virtual void touchMoved(QPointF point);
    virtual void touchEnded(QPointF point);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutThumbAndArrows();
    void centreThumb();
    void loadImages();

    double deadZone_ = kDeadZone;
    double inactiveAlpha_ = 0.6;
    double activeAlpha_ = 1.0;
    double activationDelay_ = 0.2;
    double activationDuration_ = 0.6;
    bool autoHideEnable_ = false;
    double alwaysActiveAlpha_ = kAlwaysActiveAlpha;

    QPointer<toolkit::ImageView> joystickArrows_;
    QPointer<toolkit::ImageView> joystickThumb_;
    DirectionalPadDelegatePointer delegate_;
    double xValue_ = 0;
    double yValue_ = 0;
    double radius_ = 0;
    double margin_ = 0;
    JoystickForm form_ = JoystickForm::around;
    bool tracking_ = false;
};

} // namespace editorpanels

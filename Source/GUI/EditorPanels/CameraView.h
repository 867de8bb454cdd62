#pragma once
// The camera bar over the 3D view: the camera button switches between the aerial camera
// and the first-person visit, the lock button (shown with the visit camera) locks and
// unlocks the visit. Both taps go to the editor through ToolDelegate; the bar changes its
// own look only when the editor tells it the camera the core now has (setCameraMode).
// While the core moves from one camera to the other the camera button is dimmed and
// takes no clicks.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "GUI/EditorPanels/EditorEnumerations.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/ToolDelegate.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class CameraView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr int kButtonSide = 44;
    // The camera button while the core changes camera.
    static constexpr double kChangingAlpha = 0.5;
    static constexpr const char* kOrbitalIcon = "viewbar_black_airorbital_icon";
    static constexpr const char* kFpsIcon = "viewbar_black_fpsvisit_icon";
    static constexpr const char* kLockIcon = "viewbar_fullscreen_on_black_icon";
    static constexpr const char* kUnlockIcon = "viewbar_fullscreen_off_black_icon";

    explicit CameraView(QWidget* parent = nullptr);

    toolkit::Button* cameraButton() const { return cameraButton_; }
    toolkit::Button* lockButton() const { return lockButton_; }
    QWidget* space() const { return space_; }
    // Camera, lock.
    const QList<toolkit::Button*>& buttons() const { return buttons_; }
    // The camera a tap on the camera button asks for; none until the first mode is set.
    const std::optional<CameraMode>& cameraMode() const { return cameraMode_; }

    ToolDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ToolDelegate* delegate) { delegate_ = delegate; }

    // The icons the buttons show now (their normal-state images).
    const QString& cameraIcon() const { return cameraIcon_; }
    const QString& lockIcon() const { return lockIcon_; }

    // The mode for the core's perspective camera state; a state that is neither camera nor
    // a change between them leaves the camera button dimmed and deaf.
    void updateFromCameraState();
    // The camera the button asks for and the editor's presentation: the icon, the button's
    // input, and the lock button with the spacer (only for `orbital` outside screenshots).
    void setCameraMode(CameraMode mode, SceneStyle style);
    // Locked, the camera button and the spacer are hidden and the lock offers the unlock.
    void setLocked(bool locked);
    // Hidden, the lock button and the spacer go; not hidden, they are shown for the
    // `orbital` mode or none, and stay hidden for `fps`.
    void setLockButtonHidden(bool hidden);

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void cameraButtonTouched();
    virtual void lockButtonTouched();

private:
    void setCameraButtonTakesInput(bool takes);
    void setCameraIcon(const QString& name);
    void setLockIcon(const QString& name);

    QPointer<toolkit::Button> cameraButton_;
    QPointer<toolkit::Button> lockButton_;
    QPointer<QWidget> space_;
    ToolDelegatePointer delegate_;
    QList<toolkit::Button*> buttons_;
    std::optional<CameraMode> cameraMode_;
    QString cameraIcon_;
    QString lockIcon_;
};

} // namespace editorpanels

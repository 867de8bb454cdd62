/*
 * Lays out the camera button, a thin line and the lock button in a row, and keeps their icons,
 * visibility and input in step with the core's camera state. Setup builds and wires the row, then
 * updateFromCameraState turns the core's state into a mode and setCameraMode applies it. Taps go
 * to the delegate, the lock button changing its own look first. setCameraMode, setLocked and
 * setLockButtonHidden all set the line's visibility, so the latest call decides it.
 */
#include "GUI/EditorPanels/CameraView.h"

#include <QHBoxLayout>

#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {

namespace {

// The line between the two buttons.
constexpr int kCameraSpaceWidth = 1;

// True for the two transitions only; a settled camera and any other state both count as not
// changing.
bool isChangingCamera(bindings::PerspectiveCameraState state) {
    using State = bindings::PerspectiveCameraState;
    return state == State::eVisitToAerial || state == State::eAerialToVisit;
}

toolkit::Button* makeCameraButton(QWidget* parent, const char* name) {
    auto* button = makeBarButton<toolkit::Button>(parent, name, CameraView::kButtonSide);
    button->setBackgroundColor(BarStyle::idleBackground());
    button->setImageSize(QSizeF(BarStyle::kIconPoints, BarStyle::kIconPoints));
    button->setContentInsets(QMarginsF());
    button->setAccessibleName(QString::fromLatin1(name));
    return button;
}

} // namespace

// A virtual call made in a constructor stops at this class, so a subclass's override of setupView
// does not run here.
CameraView::CameraView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

QWidget* CameraView::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("cameraViewContent"));
    cameraButton_ = makeCameraButton(content, "cameraButton");
    auto* space = new toolkit::StyledView(content);
    space->setObjectName(QStringLiteral("space"));
    space->setBackgroundColor(toolkit::Palette::homeGrey().toQColor());
    space->setFixedWidth(kCameraSpaceWidth);
    space_ = space;
    lockButton_ = makeCameraButton(content, "lockButton");
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(cameraButton_);
    row->addWidget(space_);
    row->addWidget(lockButton_);
    return content;
}

void CameraView::setupView() {
    // Must come first: the buttons and the line used below exist only once loadViewFromNib has
    // run.
    NibBacked<toolkit::StyledView>::setupView();
    // The cast is unchecked and holds only while loadViewFromNib returns a StyledView.
    auto* content = static_cast<toolkit::StyledView*>(view());
    buttons_ = {cameraButton_, lockButton_};
    BarStyle::apply(*this, *content);
    content->setBackgroundColor(BarStyle::idleBackground());
    // setCameraMode never sets the lock icon, so it needs its first value here.
    setLockIcon(QString::fromLatin1(kLockIcon));
    connect(cameraButton_, &QAbstractButton::clicked, this, [this] { cameraButtonTouched(); });
    connect(lockButton_, &QAbstractButton::clicked, this, [this] { lockButtonTouched(); });
    // Comes last because it changes the icon, alpha and visibility of controls that must already
    // be in place.
    updateFromCameraState();
}

void CameraView::updateFromCameraState() {
    using State = bindings::PerspectiveCameraState;
    // A transition counts as the camera it leads to. During eVisitToAerial the button already
    // offers fps, as it will in eAerial, but setCameraMode finds the core still changing and dims
    // it.
    switch (coreApp().getPerspectiveCameraState()) {
    case State::eAerial:
    case State::eVisitToAerial:
        setCameraMode(CameraMode::fps, SceneStyle::project);
        break;
    case State::eVisit:
    case State::eAerialToVisit:
        setCameraMode(CameraMode::orbital, SceneStyle::project);
        break;
    default:
        // The mode, the icon and the lock button keep what they had; before a first mode,
        // cameraMode() stays empty.
        setCameraButtonTakesInput(false);
        break;
    }
}

void CameraView::setCameraMode(CameraMode mode, SceneStyle style) {
    cameraMode_ = mode;
    setCameraIcon(QString::fromLatin1(mode == CameraMode::orbital ? kOrbitalIcon : kFpsIcon));
    // Asks the core again instead of relying on the mode, so a call from the editor in the middle
    // of a transition leaves the button dimmed.
    setCameraButtonTakesInput(!isChangingCamera(coreApp().getPerspectiveCameraState()));
    const bool showLock = mode == CameraMode::orbital && style != SceneStyle::screenshot;
    lockButton_->setHidden(!showLock);
    space_->setHidden(!showLock);
}

// Changes the look only. The lock button's selected state is left alone, and its next tap flips
// from that state.
void CameraView::setLocked(bool locked) {
    cameraButton_->setHidden(locked);
    space_->setHidden(locked);
    setLockIcon(QString::fromLatin1(locked ? kUnlockIcon : kLockIcon));
}

void CameraView::setLockButtonHidden(bool hidden) {
    // An empty optional differs from every mode, so before the first mode the lock button can be
    // shown.
    const bool show = !hidden && cameraMode_ != CameraMode::fps;
    lockButton_->setHidden(!show);
    space_->setHidden(!show);
}

void CameraView::cameraButtonTouched() {
    if (ToolDelegate* receiver = delegate()) receiver->didTapCameraButton(cameraButton_);
}

// The selected state is the lock state, so it flips first and the look follows from it. The
// delegate is called last and reads the new state from the button: a first tap selects it, hides
// the camera button and the line, shows the unlock icon and then reports.
void CameraView::lockButtonTouched() {
    lockButton_->setSelected(!lockButton_->isSelected());
    setLocked(lockButton_->isSelected());
    if (ToolDelegate* receiver = delegate()) receiver->didTapLockButton(lockButton_);
}

void CameraView::setCameraButtonTakesInput(bool takes) {
    // Clicks on a deaf button fall through to the bar, which keeps them. The alpha goes
    // first: setting it decides the attribute too (an invisible view takes none).
    toolkit::setAlpha(cameraButton_, takes ? BarStyle::kActiveAlpha : kChangingAlpha);
    cameraButton_->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

void CameraView::setCameraIcon(const QString& name) {
    requireIcon(name);
    cameraIcon_ = name;
    cameraButton_->setImage(name);
}

void CameraView::setLockIcon(const QString& name) {
    requireIcon(name);
    lockIcon_ = name;
    lockButton_->setImage(name);
}

QSize CameraView::sizeHint() const {
    // Without a content view there is no row to measure, so the base class's hint stands in.
    return view() ? view()->sizeHint() : toolkit::StyledView::sizeHint();
}

} // namespace editorpanels

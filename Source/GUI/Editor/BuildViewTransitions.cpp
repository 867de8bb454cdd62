// What the editor does as its view changes: the layout passes, size transitions, changes
// of size class, and the keyboard coming and going.
#include <QGuiApplication>
#include <QRectF>
#include <algorithm>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/SharedOperations.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorTutorialHooks.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/KeyboardTracker.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/TextField.h"

namespace editor {

namespace {

using Case = toolkit::SizeClass::Case;

// Hidden and suspended count as background. An inactive application, such as one whose window has
// merely lost the focus, does not, so a resize then still reloads the tutorial step.
bool isInBackground() {
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    return state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
}

// The keyboard's end frame, when the notification carries one.
std::optional<QRectF> keyboardFrame(const QVariantMap& userInfo) {
    // A missing key gives an invalid QVariant, and a value of another type fails canConvert. Both
    // end as nullopt, which keyboardWillShow takes as a reason to change nothing.
    const QVariant frame = userInfo.value(QLatin1String(toolkit::KeyboardTracker::kFrameEndKey));
    if (!frame.isValid() || !frame.canConvert<QRectF>()) return std::nullopt;
    return frame.toRectF();
}

// Gives 0 when the key is missing or its value is not a number, so callers need no check of their
// own.
double keyboardDuration(const QVariantMap& userInfo) {
    return userInfo.value(QLatin1String(toolkit::KeyboardTracker::kDurationKey), 0.0).toDouble();
}

} // namespace

// --- Layout passes -----------------------------------------------------------------------

void BuildViewController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    // The constants are set before placeViews runs, so that this placement already uses them.
    updateViewConstraints();
    placeViews();
}

void BuildViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    // A pass can run while the tool bar outlet is still null; the steps below dereference the
    // outlets, so it stops here.
    if (!outlets_.toolBar) return;
    layoutBrowserCollection();
    updateToolBarConstraints();
    updateToolEditBarHeight();
    // The values just set take their places in this same pass.
    placeViews();
    // Comes after the second placement, when the bars already have the places that follow from
    // their new constants.
    placeContextualSlider();
    outlets_.surfaceView->updateCornerRadius(this);
}

// Works out the constants that depend on the contextual menu's state. An empty state counts as not
// small, so the menu then keeps state.margin on its right; only the small menu sits flush, at 0.
void BuildViewController::updateViewConstraints() {
    if (!outlets_.contextualMenu) return;
    const std::optional<editorpanels::MenuState>& menuState = outlets_.contextualMenu->menuState();
    const bool small = menuState && *menuState == editorpanels::MenuState::small;
    constraints_.contextualMenuRightConstraint.setConstant(small ? 0.0 : state.margin);
    updateViewBarHeight();
    holdVisitLockViewBarHeight();
}

// --- Size transitions and size classes ---------------------------------------------------

void BuildViewController::transitionPanels(const QSizeF& size) {
    // Runs a size change in two steps: what can be fitted from the coming size is done now, the
    // rest in a zero-delay task. That task keeps its own copy of the size, because the reference
    // may be gone when it runs.
    fitPhotoView(size);
    fitHomeBarToToolBar();
    EditorTutorialHooks::current().enableOnlyTutorialTarget(*this);
    // The window has its new size once this returns; the bars follow it, then the
    // transition ends and the view is drawn at its new size.
    toolkit::Scheduler::instance()->after(this, 0.0, [this, size] {
        // The heights are set first, so that the animated layout after them has all the new values
        // to move to.
        updateCameraViewHeightAfterRotation();
        updateViewBarHeight();
        updateToolEditBarHeight();
        shell::animateLayout(*this, kLayoutDuration);
        setNeedsDisplay();
        finishSizeTransition(size);
    });
}

void BuildViewController::finishSizeTransition(const QSizeF& size) {
    if (shell::AppGlobals::shared().shouldShowTutorialProject) {
        // The roof window step keeps the grid's scroll position; every other step starts again
        // from the top.
        if (state.tutorialKey != QLatin1String(kRoofWindowStep))
            outlets_.browserCollectionView->setContentOffset(QPointF(0, 0), true);
        if (isInBackground())
            disableAllButtons(false);
        else
            EditorTutorialHooks::current().reloadTutorialStep(*this, true);
    }
    updateContextualMenuCorners();
    if (isBrowserOpen()) layoutBrowser(senderButton(), size.height());
    // This skips a hidden panel and leaves the bottom constant alone while state.keyboardHeight is
    // not 0, so a resize does not drop the panel behind the keyboard.
    updateSettingsPanelLayout();
    updateHomeBarVisibility();
    fitContextualMenuHeight();
    updateSettingsPanelConstraints();
}

void BuildViewController::traitCollectionDidChange(const toolkit::SizeClass& previous) {
    ViewController::traitCollectionDidChange(previous);
    // Refreshed before the rest because the later layout reads state.margin, for instance for the
    // contextual menu's right constraint.
    updateMargin();
    fitPhotoView(QSizeF(size()));
    if (!toolkit::DeviceProfile::current().isPhone()) {
        toolkit::Button* button = outlets_.developerButton;
        // Half the width makes a square button round: 44 wide gives a radius of 22. It is worked
        // out again here because the width may differ in the new class.
        button->setCornerRadius(button->width() / 2.0);
        shell::addStandardShadow(*button);
    }
    settingsPanelTraitCollectionDidChange();
    // The app shares the screen: the browser takes its height for the new window.
    if (isBrowserOpen() && toolkit::DeviceProfile::current().screenSize().width() != width())
        layoutBrowser(senderButton(), height());
    toolkit::setNeedsLayout(this);
}

// --- The keyboard ------------------------------------------------------------------------

void BuildViewController::addKeyboardObservers() {
    // Makes a repeated call harmless: without it the old observer ids would be overwritten, their
    // observers could no longer be removed, and each notification would be handled twice.
    removeKeyboardObservers();
    toolkit::NotificationCenter& center = toolkit::NotificationCenter::defaultCenter();
    keyboardCenter_ = &center;
    keyboardShowObserver_ = center.observe(QLatin1String(toolkit::KeyboardTracker::kWillShow), this,
                                           [this](const QVariantMap& info) { keyboardWillShow(info); });
    keyboardHideObserver_ = center.observe(QLatin1String(toolkit::KeyboardTracker::kWillHide), this,
                                           [this](const QVariantMap& info) { keyboardWillHide(info); });
}

void BuildViewController::removeKeyboardObservers() {
    // The centre is remembered at registration so that removal goes to the same one. Null means
    // nothing is registered, which makes a second call do nothing.
    if (keyboardCenter_) {
        keyboardCenter_->remove(keyboardShowObserver_);
        keyboardCenter_->remove(keyboardHideObserver_);
    }
    keyboardCenter_ = nullptr;
    keyboardShowObserver_ = 0;
    keyboardHideObserver_ = 0;
}

void BuildViewController::keyboardWillShow(const QVariantMap& userInfo) {
    const std::optional<QRectF> frame = keyboardFrame(userInfo);
    if (!frame) return;
    const double h = frame->height();
    // Stored before any layout, since updateSettingsPanelLayout reads it to tell whether the panel
    // may return to its resting place.
    state.keyboardHeight = h;
    layoutBrowser(senderButton(), height());
    settingsPanelKeyboardWillShow(h);

    constraints_.renameViewBottomConstraint.setConstant(h);
    shell::animateLayout(*this, kLayoutDuration);

    // The dimension being typed stays above the keyboard: the whole view moves up, but
    // never brings the field nearer than kCotationFieldTopDistance to the top.
    const QRect field = outlets_.editCotationTextField->geometry();
    // The test on y() lets the view rise only from its normal place, so a second notification does
    // not add a second lift. With a view 800 high and a field from 600 to 640, 160 remain below
    // it, and a keyboard of 300 covers it.
    if (state.isCotationEditionActive && y() == 0 && h > height() - (field.y() + field.height())) {
        // The lift is the keyboard's whole height, not just the overlap, capped by the field's
        // distance to its upper limit. A field already above that limit gives a negative number,
        // which becomes 0.
        const double lift = std::max(0.0, std::min(h, field.y() - kCotationFieldTopDistance));
        move(x(), y() - qRound(lift));
        shell::animateLayout(*this, keyboardDuration(userInfo));
    }
}

void BuildViewController::keyboardWillHide(const QVariantMap& userInfo) {
    state.keyboardHeight = 0;
    layoutBrowser(senderButton(), height());
    settingsPanelKeyboardWillHide();

    constraints_.renameViewBottomConstraint.setConstant(0);
    outlets_.renameView->hide();
    shell::animateLayout(*this, kLayoutDuration, toolkit::Curve::EaseOut);

    if (state.isCotationEditionActive && !userInfo.isEmpty()) {
        // Undoes the lift: keyboardWillShow raises the view only from y 0, so 0 is the place to
        // return to.
        move(x(), 0);
        shell::animateLayout(*this, keyboardDuration(userInfo));
    }
    // Cleared last, because the test above needs it to know whether a dimension was being typed.
    state.isCotationEditionActive = false;
}

} // namespace editor

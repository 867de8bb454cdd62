// The settings panel, the screen's side of it: opening it in place of the tool bar,
// closing it (which saves the settings), its corners and height for the device and its
// size class, the taps on the bars that close it, the keyboard's effect on it, and what
// the panel reports (the edition mode, the pad, the scale bar, the units, the credits).
#include <QChildEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <optional>

#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/SharedOperations.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorGeometry.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/SettingsDelegate.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Switch.h"

namespace editor {

namespace {

using editorpanels::SettingsView;
using Case = toolkit::SizeClass::Case;

constexpr int kTopCorners = toolkit::StyledView::TopLeft | toolkit::StyledView::TopRight;

// The scroll view's content inset: the room left around the rows, so that the last ones
// can be scrolled above the keyboard.
QMargins contentInsets(const SettingsView& panel) {
    return panel.scrollView()->widget()->contentsMargins();
}

void setContentInsets(SettingsView& panel, const QMargins& insets) {
    panel.scrollView()->widget()->setContentsMargins(insets);
}

void roundCorners(SettingsView& panel, int corners) {
    panel.setCornerRadius(SettingsView::kCornerRadius, corners);
    if (auto* content = qobject_cast<toolkit::StyledView*>(panel.view()))
        content->setCornerRadius(SettingsView::kCornerRadius, corners);
}

// A click anywhere on a bar, its buttons included, closes the settings panel and still
// reaches what was clicked: the bar and everything in it (children added later too) are
// watched, and nothing is consumed. A press and a release that stay within
// kAllowableMovement make a click, as a tap does.
class SettingsDismissTap : public QObject {
public:
    static constexpr double kAllowableMovement = 10;

    SettingsDismissTap(QWidget* bar, std::function<void()> tapped)
        : QObject(bar), tapped_(std::move(tapped)) {
        setObjectName(QStringLiteral("removeSettingsView"));
        watch(bar);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                watch(static_cast<QWidget*>(child));
            break;
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) pressedAt_ = mouse->globalPosition();
            break;
        }
        case QEvent::MouseButtonRelease: {
            // A release the clicked view ignores reaches its parents too: the first one counts.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !pressedAt_) break;
            const bool still = QLineF(*pressedAt_, mouse->globalPosition()).length() <= kAllowableMovement;
            pressedAt_.reset();
            if (still) tapped_();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void watch(QWidget* view) {
        view->installEventFilter(this);
        for (QWidget* child : view->findChildren<QWidget*>()) child->installEventFilter(this);
    }

    std::function<void()> tapped_;
    std::optional<QPointF> pressedAt_;
};

} // namespace

// The panel's delegate: every report to the screen's operation of the same name.
class BuildViewController::SettingsReceiver : public editorpanels::SettingsDelegate {
public:
    explicit SettingsReceiver(BuildViewController& screen) : screen_(screen) {}
    void didTapStateSegmentedControl(toolkit::SegmentedControl* sender) override {
        screen_.didTapStateSegmentedControl(sender);
    }
    void didChangeDirectionalPad(toolkit::Switch* sender) override {
        screen_.didChangeDirectionalPad(sender);
    }
    void didTapMeasureUnitsSegmentedControl(toolkit::SegmentedControl* sender) override {
        screen_.didTapMeasureUnitsSegmentedControl(sender);
    }
    void didChangeScaleView(toolkit::Switch* sender) override { screen_.didChangeScaleView(sender); }
    void didTapCreditsButton(toolkit::Button* sender) override { screen_.didTapCreditsButton(sender); }

private:
    BuildViewController& screen_;
};

void BuildViewController::installSettingsPanel() {
    settingsReceiver_ = std::make_shared<SettingsReceiver>(*this);
    outlets_.settingsView->setDelegate(settingsReceiver_.get());
    outlets_.settingsView->setSuperViewController(this);
    installSettingsDismissTaps();
}

// --- Opening and closing -----------------------------------------------------------------

void BuildViewController::showSettingsPanel() {
    SettingsView* panel = outlets_.settingsView;
    panel->segmentedControl()->setSelectedIndex(
        app_.getEditionModeState() != bindings::EditionModeState::ePlan ? 1 : 0);
    panel->segmentedControlTouched();
    settingsViewContentInsets = contentInsets(*panel);
    toolkit::Animator::shared().crossDissolve(this, kSettingsDissolveDuration, [this, panel] {
        panel->show();
        outlets_.toolBar->hide();
        // The home bar's menu closes as the veil's tap closes it; a closed one is left as it is.
        handleTapHideHomeBar();
    });
    updateSettingsPanelLayout();
    panel->updateSpeedButtons();
    // The desktop's scroll bar stays visible whenever the rows overflow: nothing to flash.
}

void BuildViewController::removeSettingsView() {
    SettingsView* panel = outlets_.settingsView;
    if (!panel || panel->isHidden()) return;
    app_.saveSettings();
    setContentInsets(*panel, QMargins());
    panel->scrollView()->verticalScrollBar()->setValue(0);
    panel->scrollView()->horizontalScrollBar()->setValue(0);
    QPointer<BuildViewController> self(this);
    shell::animateLayout(*this, kLayoutDuration, toolkit::Curve::EaseInOut, [self](bool) {
        if (!self) return;
        toolkit::Animator::shared().crossDissolve(self, kSettingsDissolveDuration, [self] {
            const BuildViewOutlets& o = self->outlets_;
            o.settingsView->hide();
            o.toolBar->show();
            o.toolEditBar->show();
            o.homeBar->show();
        });
    });
    shell::dismissKeyboard(*this);
}

void BuildViewController::closeSettingsPanelOnTap() {
    if (outlets_.settingsView->isHidden()) return;
    app_.saveSettings();
    removeSettingsView();
    shell::dismissKeyboard(*this);
}

// --- Corners, height and constraints -----------------------------------------------------

void BuildViewController::updateSettingsPanelLayout() {
    SettingsView* panel = outlets_.settingsView;
    if (state.creationStyle == editorpanels::SceneStyle::screenshot || panel->isHidden()) return;
    updateSettingsPanelCorners();
    if (state.keyboardHeight == 0)
        constraints_.settingsViewBottomConstraint.setConstant(settingsPanelRestingBottom());
    if (toolkit::DeviceProfile::current().isPhone())
        outlets_.toolEditBar->setHidden(!isPortraitOrientation());
    fitSettingsPanelHeight();
}

void BuildViewController::updateSettingsPanelCorners() {
    SettingsView* panel = outlets_.settingsView;
    const bool allCorners = toolkit::DeviceProfile::current().isPhone()
                                ? !isPortraitOrientation()
                                : toolkit::SizeClass::caseOf(this) == Case::RR;
    roundCorners(*panel, allCorners ? toolkit::StyledView::AllCorners : kTopCorners);
}

void BuildViewController::fitSettingsPanelHeight() {
    if (toolkit::SizeClass::caseOf(this) != Case::CR) {
        const double content = outlets_.settingsView->stackViewSize().height();
        constraints_.settingsViewHeightConstraint.setConstant(std::min(content, height() - 2 * state.margin));
    }
    shell::animateLayout(*this, kLayoutDuration);
}

void BuildViewController::updateSettingsPanelConstraints() {
    if (toolkit::SizeClass::caseOf(this) == Case::RR) return;
    constraints_.settingsViewBottomConstraint.setActive(true);
    settingsViewContentInsets = contentInsets(*outlets_.settingsView);
}

void BuildViewController::installSettingsDismissTaps() {
    const BuildViewOutlets& o = outlets_;
    for (QWidget* view : {static_cast<QWidget*>(o.homeBar), static_cast<QWidget*>(o.toolEditBar),
                          static_cast<QWidget*>(o.developerButton), static_cast<QWidget*>(o.viewBar),
                          static_cast<QWidget*>(o.cameraView), static_cast<QWidget*>(o.compassView),
                          static_cast<QWidget*>(o.editBar)}) {
        new SettingsDismissTap(view, [this] { removeSettingsView(); });
    }
}

// --- The keyboard and the size class -----------------------------------------------------

void BuildViewController::settingsPanelKeyboardWillShow(double keyboardHeight) {
    if (toolkit::DeviceProfile::current().isPhone()) {
        setContentInsets(*outlets_.settingsView, QMargins(0, 0, 0, qRound(keyboardHeight)));
        return;
    }
    constraints_.settingsViewBottomConstraint.setConstant(settingsPanelRestingBottom() - keyboardHeight);
}

void BuildViewController::settingsPanelKeyboardWillHide() {
    if (toolkit::DeviceProfile::current().isPhone()) {
        if (settingsViewContentInsets) setContentInsets(*outlets_.settingsView, *settingsViewContentInsets);
        return;
    }
    constraints_.settingsViewBottomConstraint.setConstant(settingsPanelRestingBottom());
}

double BuildViewController::settingsPanelRestingBottom() const {
    // A card with a margin all round in the regular-regular class, else a sheet on the bottom edge.
    return toolkit::SizeClass::caseOf(this) == Case::RR ? -state.margin : 0.0;
}

void BuildViewController::settingsPanelTraitCollectionDidChange() {
    if (toolkit::DeviceProfile::current().isPhone()) return;
    if (state.creationStyle == editorpanels::SceneStyle::screenshot || outlets_.settingsView->isHidden())
        return;
    updateSettingsPanelCorners();
}

// --- What the panel reports --------------------------------------------------------------

void BuildViewController::didTapStateSegmentedControl(toolkit::SegmentedControl* sender) {
    if (sender->selectedIndex() != 0)
        app_.activateEditionMode3D();
    else
        app_.activateEditionMode2D();
    fitSettingsPanelHeight();
    app_.update(kUpdateElapsed);
}

void BuildViewController::didChangeDirectionalPad(toolkit::Switch* sender) {
    outlets_.directionalPad->setVisible(sender->isOn());
}

void BuildViewController::didChangeScaleView(toolkit::Switch* sender) {
    outlets_.scaleView->setVisible(sender->isOn());
}

void BuildViewController::didTapMeasureUnitsSegmentedControl(toolkit::SegmentedControl*) {
    if (contextualSlider_) contextualSlider_->updateTextFromSlider();
    showIndoorArea();
}

void BuildViewController::didTapCreditsButton(toolkit::Button*) {
    toolkit::ViewController* credits =
        toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kCreditsScreen));
    if (!credits) return;
    // Only the credits screen declares the property; anything else registered under its
    // name is not shown.
    if (credits->metaObject()->indexOfProperty(kCreditsInGameProperty) < 0) {
        delete credits;
        return;
    }
    credits->setProperty(kCreditsInGameProperty, true);
    auto* navigation = new toolkit::NavigationController(credits);
    navigation->setModalInPresentation(false);
    present(navigation, toolkit::PresentationStyle::Sheet, navigation->modalTransitionStyle(), true);
}

} // namespace editor

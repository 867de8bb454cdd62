// The editor's bars and panels as a whole: which show in the plan and in the 3D view, the
// bars' heights, the tool bar's width in narrow windows, the browser's grid, enabling every
// button at once, the home bar's menu, and the augmented-reality entry.
#include <QColor>
#include <QGuiApplication>
#include <algorithm>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/Screens/Developer/DeveloperMenu.h"
#include "GUI/AppShell/SharedOperations.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorGeometry.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "Platform/ArSession.h"

namespace editor {

namespace {

using Case = toolkit::SizeClass::Case;

constexpr double kBrowserCornerRadius = 5;
constexpr double kCompassAlpha = 0.9;

// The loading banner's background for the augmented-reality view: grey, half transparent.
QColor arBannerColor() {
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f);
}

// Both helpers count a switch in progress as the mode it leads to, so the panels change as the
// switch starts. A state that matches neither leaves the panels alone.
bool isPlan(bindings::EditionModeState state) {
    return state == bindings::EditionModeState::ePlan ||
           state == bindings::EditionModeState::eSwitchingToPlan;
}

bool is3D(bindings::EditionModeState state) {
    return state == bindings::EditionModeState::e3D || state == bindings::EditionModeState::eSwitchingTo3D;
}

// Outlets are guarded pointers that turn null once their widget is gone, so a missing widget is
// skipped here rather than tested by each caller.
void enable(QWidget* widget, bool enabled) {
    if (widget) widget->setEnabled(enabled);
}

template <typename List> void enableAll(const List& buttons, bool enabled) {
    for (auto* button : buttons) enable(button, enabled);
}

} // namespace

// --- The state the layout reads ----------------------------------------------------------

toolkit::Button* BuildViewController::senderButton() const {
    // Falls back to the initial button, so callers can read the selection without a null test as
    // long as that button has been made.
    return senderButton_ ? senderButton_.data() : initialSenderButton_.get();
}

void BuildViewController::setSenderButton(toolkit::Button* button) {
    senderButton_ = button ? button : initialSenderButton_.get();
}

// The browser has no flag of its own here: a height of exactly 0 means closed, so whatever closes
// it must set the constant to 0 and not merely to something small.
bool BuildViewController::isBrowserOpen() const {
    return constraints_.browserContainerHeightConstraint.constant() != 0;
}

void BuildViewController::deselect(toolkit::Button* button) {
    if (!button) return;
    // The tool bar's buttons change their look with their selection.
    if (auto* toolButton = qobject_cast<editorpanels::ToolBarButton*>(button))
        toolButton->setSelected(false);
    else
        button->setSelected(false);
}

void BuildViewController::deselectSenderButton() {
    deselect(senderButton());
}

// --- Configuring -------------------------------------------------------------------------

void BuildViewController::updateMargin() {
    // placeViews() and loadingBannerOffset() read this margin from the state, so it has to be
    // brought up to date before them when the size class changes.
    state.margin = toolkit::SizeClass::caseOf(this) == Case::RR ? kRegularMargin : kCompactMargin;
}

// Reads the outlets without a null test, so buildOutlets() must have run.
void BuildViewController::configurePanelsLook() {
    outlets_.browserView->setCornerRadius(kBrowserCornerRadius);
    shell::addStandardShadow(*outlets_.browserContainerView);
    shell::addStandardShadow(*outlets_.compassView);
    outlets_.compassView->setAlpha(kCompassAlpha);
}

void BuildViewController::styleDeveloperButton() {
    toolkit::Button* button = outlets_.developerButton;
    button->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    // Half the width makes a disc: roundButton() has already sized the button to 44 points, which
    // gives a radius of 22 even before the first layout pass.
    button->setCornerRadius(button->width() / 2.0);
    shell::addStandardShadow(*button);
    // The developer menu opens from the projects menu; here the button stays hidden.
    button->hide();
}

void BuildViewController::installGestureRecognizers() {
    // The screen appears again after every full-screen screen it presents: one recognizer each.
    if (gesturesInstalled_) return;
    gesturesInstalled_ = true;
    auto* renderTap = new toolkit::TapRecognizer(glkView_);
    renderTap->setObjectName(QStringLiteral("handleTapHide"));
    renderTap->addTarget(this, [this](toolkit::GestureRecognizer&) { handleTapHide(); });
    // The veil is hidden while the home bar is collapsed, so this recognizer gets taps only while
    // the bar is expanded.
    auto* veilTap = new toolkit::TapRecognizer(outlets_.whiteView);
    veilTap->setObjectName(QStringLiteral("handleTapHideHomeBar"));
    veilTap->addTarget(this, [this](toolkit::GestureRecognizer&) { handleTapHideHomeBar(); });
    // These three stay behind the same guard, so they too run once for the life of the screen.
    installCopyViewPan();
    installContextualMenu();
    installSettingsPanel();
}

// The text is a snapshot of the area at the time of the call; the label does not follow the plan
// by itself.
void BuildViewController::showIndoorArea() {
    outlets_.surfaceView->surfaceLabel()->setText(
        QString::fromStdString(app_.localizeAreaSize(app_.getIndoorAreaSize())));
}

// --- Panels for an edition mode ----------------------------------------------------------

void BuildViewController::applyEditionModeToPanels(bindings::EditionModeState editionMode) {
    // Works from the mode passed in, except for the tool edit bar's length at the end, which reads
    // the app's own state. The screenshot style overrides the user's choices: in the plan it hides
    // the scale even if the stored flag asks for it, and in 3D it hides the pad even if the arrows
    // steer the camera.
    const BuildViewOutlets& o = outlets_;
    const bool screenshot = state.creationStyle == editorpanels::SceneStyle::screenshot;
    editorpanels::ToolBarButton* textures = o.toolBar->texturesButton();

    if (isPlan(editionMode)) {
        o.compassView->hide();
        o.cameraView->hide();
        o.directionalPad->hide();
        o.surfaceView->setHidden(screenshot);
        const bool scaleShown = toolkit::Defaults::standard().flag(QString::fromLatin1(kScaleViewShownKey));
        o.scaleView->setHidden(screenshot || !scaleShown);
        o.toolEditBar->quotationButton()->show();
        // Materials are painted in the 3D view only.
        if (senderButton() == textures) {
            // The browser closes because the button that opened it is disabled further down. The
            // button remains the sender and only loses its selected look.
            deselectSenderButton();
            closeBrowser();
        }
    } else if (is3D(editionMode)) {
        o.compassView->setHidden(screenshot);
        o.cameraView->show();
        o.scaleView->hide();
        o.surfaceView->hide();
        o.toolEditBar->quotationButton()->hide();
        if (screenshot) {
            o.directionalPad->hide();
            o.cameraView->lockButton()->hide();
            o.cameraView->space()->hide();
        } else {
            const bool arrows = app_.getSettings().getCameraControl() == kArrowCameraControl;
            o.directionalPad->setHidden(!arrows);
        }
    }

    // Only fades the bar, and only when the selection tool is current and no button is selected;
    // nothing in this method brings the bar back to full strength.
    if (app_.getCurrentTool() == kSelectionTool && !senderButton()->isSelected())
        toolkit::setAlpha(o.toolBar, kToolBarIdleAlpha);
    if (isPlan(editionMode)) {
        textures->setEnabledFlag(false);
        toolkit::setAlpha(textures, kTexturesUnavailableAlpha);
    } else if (is3D(editionMode)) {
        textures->setEnabledFlag(true);
        toolkit::setAlpha(textures, kTexturesAvailableAlpha);
    }
    // Done whatever the mode, including a state that is neither plan nor 3D.
    o.viewBar->planButton()->setEnabled(true);
    toolkit::setAlpha(o.viewBar->planButton(), 1.0);
    updateToolEditBarHeight();
}

void BuildViewController::updateToolEditBarHeight() {
    // Unlike is3D(), this is false during the switch to 3D, so the row keeps its full length until
    // a call made once the app reports the finished state. The value becomes the bar's width in
    // placeViews().
    const bool short3D = app_.getEditionModeState() == bindings::EditionModeState::e3D;
    const bool regular = toolkit::SizeClass::caseOf(this) == Case::RR;
    const double height = regular ? (short3D ? kRegularShortBarHeight : kRegularBarHeight)
                                  : (short3D ? kCompactShortBarHeight : kCompactBarHeight);
    constraints_.toolEditBarHeight.setConstant(height);
}

void BuildViewController::updateViewBarHeight() {
    // A selected lock button gives the short bar. Without a camera view the camera counts as
    // unlocked and the bar gets its full height.
    const bool locked = outlets_.cameraView && outlets_.cameraView->lockButton()->isSelected();
    const bool regular = toolkit::SizeClass::caseOf(this) == Case::RR;
    const double height = regular ? (locked ? kRegularShortBarHeight : kRegularBarHeight)
                                  : (locked ? kCompactShortBarHeight : kCompactBarHeight);
    constraints_.viewBarHeightConstraint.setConstant(height);
}

// --- The tool bar and the browser's grid -------------------------------------------------

void BuildViewController::updateToolBarConstraints() {
    // The other size classes leave here with their constraints and frames untouched.
    if (toolkit::SizeClass::caseOf(this) != Case::CR) return;
    const toolkit::DeviceProfile& profile = toolkit::DeviceProfile::current();
    // The bounds below are strict. On its side with a screen width of 1200, a window of 500 gets
    // the fixed width (400 < 500 < 600), while one of exactly 600 gets the margins.
    const double screenWidth = profile.screenSize().width();
    const double w = width();
    const bool portrait = isPortraitOrientation(profile);
    // A large tablet upright in more than half the screen, or any screen on its side in a
    // window between a third and a half of it.
    const bool fixedWidth = (profile.nativeHeight() == kLargeTabletNativeHeight && portrait &&
                             screenWidth / 2 < w && w < screenWidth) ||
                            (!portrait && screenWidth / 3 < w && w < screenWidth / 2);
    BuildViewConstraints& c = constraints_;
    if (fixedWidth) {
        // With centring and margins both off, placeViews() puts the bar at the left margin and
        // takes its width from the constraint's constant.
        c.toolBarWidthConstraint.setActive(true);
        c.toolBarCenterXConstraint.setActive(false);
        c.toolBarLeftConstraint.setActive(false);
    } else {
        // The width must be off for the margins to count: placeViews() tests left active and width
        // inactive first, and then ignores the centring. With a window of 700, no safe inset and a
        // constant of 8, the bar is 684 wide and starts at 8.
        c.toolBarWidthConstraint.setActive(false);
        c.iPhoneEditBarBottomConstraint.setActive(true);
        c.toolBarCenterXConstraint.setActive(true);
        c.toolBarLeftConstraint.setActive(true);
    }
    // Placed at once rather than on the next layout pass, so that code reading the tool bar's
    // frame afterwards, such as layoutBrowserCollection(), finds the new width.
    placeViews();
}

void BuildViewController::layoutBrowserCollection() {
    using editorpanels::Category;
    using editorpanels::CollectionType;
    const bool search = state.contentMode == editorpanels::ContentMode::search;
    const bool categories = state.collectionType == CollectionType::category;
    // The browser is as wide as the tool bar, so the bar must have been placed before the cells
    // are measured.
    const double w = outlets_.toolBar->width();
    // A search lists items even when it starts from the categories, so it takes the item grid's
    // measures.
    const bool itemGrid = !categories || search;
    const double padding = itemGrid ? kItemPadding : kCategoryPadding;
    const double allowance = itemGrid ? kItemAllowance : kCategoryAllowance;
    const int columns = itemGrid ? kItemColumns : kCategoryColumns;

    state.padding = padding;
    // The allowance is the width kept back for the two side insets and the gaps between columns,
    // (columns + 1) * padding in all. For instance, with a bar of 414, 3 columns and a padding of
    // 6, an allowance of 24 gives cells of 130 that just fill the row.
    state.cellWidth = (w - allowance) / columns;
    // Object cells are square, with an extra strip below when the catalogue identifiers are shown.
    const double objectHeight =
        state.cellWidth + (shell::AppGlobals::shared().showsCatalogueIds ? kIdentifierHeight : 0.0);
    const double materialHeight = state.cellWidth / kMaterialAspect;
    // The collection type alone does not settle the height during a search from the categories:
    // there the chosen category decides, and with none selected the cells take the material shape.
    switch (state.collectionType) {
    case CollectionType::category:
        if (!search)
            state.cellHeight = state.cellWidth;
        else
            state.cellHeight = (state.cat == Category::texture || state.cat == Category::notSelected)
                                   ? materialHeight
                                   : objectHeight;
        break;
    case CollectionType::texture:
        state.cellHeight = materialHeight;
        break;
    case CollectionType::object:
        state.cellHeight = objectHeight;
        break;
    }
    // Only items can be dragged out of the browser, not the category cells.
    browserAllowsDrag_ = itemGrid;

    toolkit::FlowLayout& layout = outlets_.browserCollectionView->collectionLayout();
    // This follows the collection type and not the grid, so headers stay unpinned during a search
    // made from the categories.
    layout.setPinsSectionHeaders(!categories);
    layout.setItemSize(QSizeF(state.cellWidth, state.cellHeight));
    layout.setSectionInsets(QMarginsF(padding, kGridTopInset, padding, 0));
    layout.setLineSpacing(padding);
    layout.setItemSpacing(padding);
    outlets_.browserCollectionView->invalidateLayout();
}

// --- Taps --------------------------------------------------------------------------------

void BuildViewController::handleTapHide() {
    // Both conditions are needed: a browser that is open while the sender button is not selected
    // stays open.
    if (senderButton()->isSelected() && isBrowserOpen()) {
        deselectSenderButton();
        closeBrowser();
    }
    closeSettingsPanelOnTap();
    // Only ever lowers the alpha; a bar that is already fainter is not brought up to the idle
    // value.
    if (toolkit::alphaOf(outlets_.toolBar) > kToolBarIdleAlpha)
        toolkit::setAlpha(outlets_.toolBar, kToolBarIdleAlpha);
}

void BuildViewController::handleTapHideHomeBar() {
    // The veil is shown exactly when setHomeBarExpanded() expands the bar, so a hidden veil means
    // there is nothing to collapse. Without this test a stray call would also clear the selection
    // and close the browser.
    if (outlets_.whiteView->isHidden()) return;
    editorpanels::HomeBar* homeBar = outlets_.homeBar;
    // The bar must have its small content before it collapses, because setHomeBarExpanded()
    // measures the stack to find the new height.
    homeBar->setMenuMode(editorpanels::MenuMode::small);
    homeBar->menuView()->show();
    homeBar->hideAllButtons();
    setHomeBarExpanded(false);
}

void BuildViewController::developerButtonTouched() {
    shell::presentDeveloperMenu(*this);
}

// --- Every button at once ----------------------------------------------------------------

void BuildViewController::disableAllButtons(bool disable, toolkit::Button* except) {
    // Sets every listed control to the same state and remembers no earlier one, so enabling also
    // turns on buttons that were disabled beforehand for another reason.
    const BuildViewOutlets& o = outlets_;
    const bool enabled = !disable;
    enableAll(o.toolEditBar->buttons(), enabled);
    enableAll(o.viewBar->buttons(), enabled);
    enableAll(o.cameraView->buttons(), enabled);
    enableAll(o.editBar->buttons(), enabled);
    enableAll(o.toolBar->allButtons(), enabled);
    enableAll(o.browserHeader->buttons(), enabled);
    enable(o.developerButton, enabled);
    enable(o.homeBar->menuButton(), enabled);
    // Outside the tutorial project only the delete button of the selection's menu is switched; the
    // rest of that menu keeps its state.
    if (shell::AppGlobals::shared().shouldShowTutorialProject)
        enableAll(o.contextualMenu->buttons(), enabled);
    else
        enable(o.contextualMenu->deleteButton(), enabled);
    if (toolkit::TapRecognizer* tap = o.surfaceView->tap()) tap->setEnabled(enabled);
    // Must come last: the exception may belong to one of the lists above, which would disable it
    // again.
    if (except) except->setEnabled(true);
}

// --- The home bar ------------------------------------------------------------------------

void BuildViewController::setHomeBarExpanded(bool expanded) {
    BuildViewConstraints& c = constraints_;
    outlets_.whiteView->setHidden(!expanded);
    c.homeBarWidthConstraint.setConstant(expanded ? kHomeBarExpandedWidth : kHomeBarCollapsedWidth);
    // The height comes from what the stack shows now, so callers change the bar's content before
    // calling.
    c.homeBarHeightConstraint.setConstant(outlets_.homeBar->stackView()->compressedFittingSize().height());
    // Follows the measurement because it may replace that height with the room available.
    fitHomeBarToToolBar();
    deselectSenderButton();
    closeBrowser();
    app_.clearSelection();
    app_.update(kUpdateElapsed);
    // Comes after the constraint changes above, so that the bar's new width and height are
    // animated together.
    shell::animateLayout(*this, kLayoutDuration);
}

void BuildViewController::fitHomeBarToToolBar() {
    const Case sizeClass = toolkit::SizeClass::caseOf(this);
    if (sizeClass != Case::CC && sizeClass != Case::RC) return;
    const QRect toolBar = outlets_.toolBar->geometry();
    // The room runs from the home bar's top to the tool bar's bottom: with the home bar at 20 and
    // a tool bar at 300 that is 60 high, it is 340. Both frames are those of the last layout pass,
    // not of constraints changed since.
    const double distance = (toolBar.y() + toolBar.height()) - outlets_.homeBar->geometry().y();
    if (distance < kHomeBarFitDistance) constraints_.homeBarHeightConstraint.setConstant(distance);
}

void BuildViewController::updateHomeBarVisibility() {
    const Case sizeClass = toolkit::SizeClass::caseOf(this);
    const bool compactHeight = sizeClass == Case::CC || sizeClass == Case::RC;
    // The keyboard hides the bar only in the two size classes with little height; the visit style
    // and visitor mode hide it in all of them.
    const bool hidden = state.creationStyle == editorpanels::SceneStyle::visit || app_.getInVisitorMode() ||
                        (compactHeight && state.keyboardHeight > 0);
    outlets_.homeBar->setHidden(hidden);
}

double BuildViewController::loadingBannerOffset() const {
    // Elsewhere the offset clears the tool bar and the edit bar stacked above it. With heights of
    // 60 and 44 and a margin of 8 that makes 60 + 44 + 24 = 128, plus the extra offset.
    if (toolkit::SizeClass::caseOf(this) == Case::RR) return kRegularBannerOffset;
    return outlets_.toolBar->height() + outlets_.editBar->height() + 3 * state.margin + kBannerExtraOffset;
}

// --- Augmented reality -------------------------------------------------------------------

void BuildViewController::openAR() {
    if (!platform::ArSession::isSupported()) {
        shell::showAlert(*this, toolkit::Texts::get(kARErrorTitle), toolkit::Texts::get(kARErrorMessage),
                         toolkit::Texts::get(kARErrorButton));
        return;
    }
    shell::showLoadingBanner(*this, arBannerColor(), loadingBannerOffset());
    // The delay returns control to the event loop, so the banner can be drawn before the
    // augmented-reality view starts to load.
    toolkit::Scheduler::instance()->after(this, kARPresentationDelay,
                                          [this] { shell::presentARView(*this); });
}

// --- What the layout asks of the camera and the settings ---------------------------------

} // namespace editor

// The selection's contextual menu, the screen's side of it: the value buttons, renaming,
// deleting and copying; the menu shown with the selection; its small and full forms, its
// width, height and corners; and the value slider placed beside it.
#include <QApplication>
#include <algorithm>

#include "GUI/AppShell/SharedOperations.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Community/SharedInterfaceValues.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/ContextualMenuDelegate.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/HandleView.h"
#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Onboarding/CatalogueCategoryIds.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"

namespace editor {

namespace {

using editorpanels::ContextualButton;
using editorpanels::ContextualMenu;
using editorpanels::MenuState;
using editorpanels::SliderMode;
using Interface = bindings::ContextualMenuInterface;
using Case = toolkit::SizeClass::Case;

bool isSmall(const ContextualMenu& menu) {
    return menu.menuState() == MenuState::small;
}

bool isFull(const ContextualMenu& menu) {
    return menu.menuState() == MenuState::full;
}

// The cast gives null for another kind of view, and the callers use the result unchecked: the
// menu's content must stay a StyledView.
toolkit::StyledView* menuContent(const ContextualMenu& menu) {
    return qobject_cast<toolkit::StyledView*>(menu.view());
}

// For a small menu that touches the right edge of the screen: just the two corners facing the
// project are rounded.
constexpr int kLeftCorners = toolkit::StyledView::TopLeft | toolkit::StyledView::BottomLeft;

} // namespace

// The menu's delegate: every tap to the screen's operation of the same name.
class BuildViewController::ContextualMenuReceiver : public editorpanels::ContextualMenuDelegate {
public:
    // Holds a plain reference, so the receiver must not be used after the screen is gone; the
    // screen keeps it in contextualMenuReceiver_.
    explicit ContextualMenuReceiver(BuildViewController& screen) : screen_(screen) {}
    void didTapAltitudeButton(ContextualButton* sender) override { screen_.didTapAltitudeButton(sender); }
    void didTapCopyButton(ContextualButton* sender) override { screen_.didTapCopyButton(sender); }
    void didTapThicknessButton(ContextualButton* sender) override { screen_.didTapThicknessButton(sender); }
    void didTapHeightButton(ContextualButton* sender) override { screen_.didTapHeightButton(sender); }
    void didTapOpacityButton(ContextualButton* sender) override { screen_.didTapOpacityButton(sender); }
    void didTapRenameRoomButton(ContextualButton* sender) override { screen_.didTapRenameRoomButton(sender); }
    void didTapContextualDeleteButton(ContextualButton* sender) override {
        screen_.didTapContextualDeleteButton(sender);
    }

private:
    BuildViewController& screen_;
};

void BuildViewController::installContextualMenu() {
    // The menu is handed a raw pointer, so the member is what keeps the receiver alive while the
    // menu can call it.
    contextualMenuReceiver_ = std::make_shared<ContextualMenuReceiver>(*this);
    outlets_.contextualMenu->setDelegate(contextualMenuReceiver_.get());
    // The menu's grip takes its presses itself: it gets the same drag as the menu.
    for (QWidget* view : {static_cast<QWidget*>(outlets_.contextualMenu.data()),
                          static_cast<QWidget*>(outlets_.contextualMenu->handleView())}) {
        // Two recognizers, one for the menu and one for its grip, lead to the same handler and
        // share the drag's state.
        auto* pan = new toolkit::PanRecognizer(view);
        pan->setObjectName(QStringLiteral("contextualPanGesture"));
        pan->addTarget(this,
                       [this](toolkit::GestureRecognizer& recognizer) { contextualPanGesture(&recognizer); });
    }
}

// --- The buttons -------------------------------------------------------------------------

void BuildViewController::toggleContextualValue(ContextualButton* button, ChangingFlag flag,
                                                ContextualButton* partner) {
    // The button flips first, then the core is told. The core's change event comes back through
    // followSlider, which shows or removes the slider. With thickness selected, a tap on height
    // selects height, sets its flag, refreshes the slider's value and deselects the thickness
    // button.
    const bool selected = !button->isSelected();
    button->setSelected(selected);
    (app_.getContextualMenuInterface().*flag)(selected);
    // Switching off ends here: the slider needs no new value and the partner's button was not
    // touched.
    if (!selected) return;
    contextualSlider_->refreshValue();
    if (partner) partner->setSelected(false);
}

void BuildViewController::didTapThicknessButton(ContextualButton* sender) {
    // Thickness and height are each other's partner because they share one slider. Opacity and
    // altitude pass null and leave the other buttons alone.
    toggleContextualValue(sender, &Interface::setIsChangingWallThickness,
                          outlets_.contextualMenu->heightButton());
}

void BuildViewController::didTapHeightButton(ContextualButton* sender) {
    toggleContextualValue(sender, &Interface::setIsChangingWallHeight,
                          outlets_.contextualMenu->thicknessButton());
}

void BuildViewController::didTapOpacityButton(ContextualButton* sender) {
    toggleContextualValue(sender, &Interface::setIsChangingOpacity, nullptr);
}

void BuildViewController::didTapAltitudeButton(ContextualButton* sender) {
    toggleContextualValue(sender, &Interface::setIsChangingObjectAltitude, nullptr);
}

void BuildViewController::didTapRenameRoomButton(ContextualButton*) {
    editorpanels::RenameView* rename = outlets_.renameView;
    // The button works both ways, by the core's flag and not by its own look: a tap while naming
    // runs ends it and drops the focus, another begins it and shrinks the menu.
    if (app_.getContextualMenuInterface().isChangingName()) {
        rename->endRenameTextFieldModification();
        endEditing();
        return;
    }
    rename->beginRenameTextFieldModification();
    makeContextualMenuSmall();
}

void BuildViewController::didTapContextualDeleteButton(ContextualButton*) {
    // The screen's own part when something is deleted is to bring the storey buttons up to date;
    // the deletion is not done in this method.
    outlets_.viewBar->updateStoreyButtons();
}

void BuildViewController::didTapCopyButton(ContextualButton*) {
    copySelectedObjectToCopyView();
}

void BuildViewController::makeContextualMenuSmall() {
    // The small form sits flush against the right edge. The margin is changed before
    // setContextualMenuFull, whose first layout pass applies it ahead of the width's animation.
    constraints_.contextualMenuRightConstraint.setConstant(0);
    outlets_.contextualMenu->updateLayout();
    setContextualMenuFull(false);
}

// --- Copying -----------------------------------------------------------------------------

std::optional<BuildViewController::CatalogueMatch>
BuildViewController::findInCatalogue(bindings::Application& app, const std::string& id) {
    bindings::DatabaseManager& database = app.getDatabaseManager();
    // Generic, so that the three identifier tables need not share a type. The result is the whole
    // list of the matching category with the position in it: an object that is second in its
    // category gives index 1.
    const auto search = [&](const auto& categories) -> std::optional<CatalogueMatch> {
        for (const char* category : categories) {
            std::vector<bindings::ObjectInformation> objects =
                database.getObjectsFromCategory(category, true);
            for (size_t i = 0; i < objects.size(); ++i)
                if (objects[i].getId() == id) return CatalogueMatch{std::move(objects), static_cast<int>(i)};
        }
        return std::nullopt;
    };
    // Joineries, then rooms, then furnishings: the first match wins, and the later tables are not
    // read from the database once one is found.
    if (auto match = search(onboarding::joineryCategoryIds)) return match;
    if (auto match = search(onboarding::roomCategoryIds)) return match;
    return search(onboarding::furnishingCategoryIds);
}

void BuildViewController::copySelectedObjectToCopyView() {
    Interface& menu = app_.getContextualMenuInterface();
    // Leaves the copy view and the earlier copy as they are when the core has nothing ready to
    // copy.
    if (!menu.isCopyObjectReady()) return;
    editorpanels::CopyView* copy = outlets_.copyView;
    enableViewSystemDrag(copy->imageView());
    // The list and the index change together, and only on a match: the copy view and a
    // drag from it then always stand for the same record.
    std::optional<CatalogueMatch> match = findInCatalogue(app_, menu.getCopyObjectTypeName());
    if (!match) return;
    // Moving the list out leaves match->index readable. The reference below is taken from
    // state.copiedObj and not from the match, whose list is now emptied.
    state.copiedObj = std::move(match->objects);
    state.copyIndexPath = match->index;
    const bindings::ObjectInformation& object = state.copiedObj[static_cast<size_t>(match->index)];
    // With fewer than two objects selected the record's own thumbnail is shown; with two or more,
    // one shared picture stands for the group, drawn at the device's scale.
    const QImage image = menu.hasSelection() < 2
                             ? toolkit::ImageOps::toQImage(object.getObjectThumbnail())
                             : toolkit::ImageStore::shared().image(
                                   QString::fromLatin1(kMultiSelectionCopyImage), QSizeF(copy->sizeHint()),
                                   toolkit::DeviceProfile::current().scale());
    copy->imageView()->setImage(image);
    copy->show();
    makeContextualMenuSmall();
}

// --- Showing, forms and size -------------------------------------------------------------

void BuildViewController::refreshContextualMenuVisibility() {
    ContextualMenu* menu = outlets_.contextualMenu;
    // Menu and camera view change in the same step, so a dissolve covers both. The camera view is
    // hidden while the plan is edited, whatever the selection.
    const auto apply = [this, menu] {
        menu->setHidden(app_.getContextualMenuInterface().hasSelection() == 0);
        outlets_.cameraView->setHidden(app_.getEditionModeState() == bindings::EditionModeState::ePlan);
    };
    // Dissolves just when the menu is already visible and no rename is open. A menu that appears
    // from hidden, or changes during a rename, does so at once, and the finish handler is not
    // called.
    if (!menu->isHidden() && outlets_.renameView->isHidden())
        toolkit::Animator::shared().crossDissolve(this, kMenuFadeDuration, apply,
                                                  [this](bool) { handleContextualMenuAnimationDidFinish(); });
    else
        apply();
}

double BuildViewController::contextualMenuSmallWidth() const {
    // Case::RR gets the regular width; the other size classes share the compact one.
    return toolkit::SizeClass::caseOf(this) == Case::RR ? kRegularSmallMenuWidth : kCompactSmallMenuWidth;
}

double BuildViewController::contextualMenuExpandedWidth() const {
    return community::contextualMenuFullWidth();
}

void BuildViewController::setContextualMenuFull(bool full) {
    // Settles pending layout changes first, so that the animation at the end covers the new width
    // and not earlier changes.
    toolkit::layoutIfNeeded(this);
    const double width = full ? contextualMenuExpandedWidth() : contextualMenuSmallWidth();
    constraints_.contextualMenuWidthConstraint.setConstant(width);
    outlets_.contextualMenu->setMenuState(full ? MenuState::full : MenuState::small);
    // Kept equal to the width just set, so the stored start for a drag matches the form the menu
    // has settled in.
    state.contextualMenuPanStartingWidthConstant = width;
    shell::animateLayout(*this, kMenuFormDuration, toolkit::Curve::EaseIn);
}

void BuildViewController::layoutContextualMenu() {
    // Applies the current form's width and right margin again without animation: the small form
    // touches the edge, the full one stands off by state.margin.
    const bool small = isSmall(*outlets_.contextualMenu);
    constraints_.contextualMenuWidthConstraint.setConstant(small ? contextualMenuSmallWidth()
                                                                 : contextualMenuExpandedWidth());
    constraints_.contextualMenuRightConstraint.setConstant(small ? 0.0 : state.margin);
    toolkit::layoutIfNeeded(this);
}

void BuildViewController::fitContextualMenuHeight() {
    const double fitting = outlets_.contextualMenu->stackView()->compressedFittingSize().height();
    const bool fourInchOnItsSide = toolkit::SizeClass::caseOf(this) == Case::CC &&
                                   toolkit::DeviceProfile::current().nativeHeight() == kFourInchNativeHeight;
    // On a four-inch screen on its side the menu may take the view's height less a margin above
    // and below. With a height of 320 and a margin of 10 the limit is 300: a stack of 420 is cut
    // to 300, one of 200 keeps its 200.
    const double tallest = fourInchOnItsSide ? height() - 2 * state.margin : kContextualMenuMaxHeight;
    constraints_.contextualMenuHeightConstraint.setConstant(std::min(fitting, tallest));
}

void BuildViewController::updateContextualMenuCorners() {
    ContextualMenu* menu = outlets_.contextualMenu;
    const QSizeF frame = size();
    // The view less the device's safe insets. Where the insets are zero both sizes match, and the
    // corners stay as they are.
    const QSizeF safe =
        QRectF(QPointF(), frame).marginsRemoved(toolkit::DeviceProfile::current().safeAreaInsets()).size();
    const bool widthDiffers =
        toolkit::DeviceProfile::current().isPhone() && !qFuzzyCompare(frame.width(), safe.width());
    const bool heightDiffers = !qFuzzyCompare(frame.height(), safe.height());
    // Concerns the small form on a screen with insets. A width difference counts on phones alone,
    // a height difference on other devices too.
    if (!(widthDiffers || heightDiffers) || !isSmall(*menu)) return;
    // The size class is read from the menu here, not from the screen. The remaining case keeps the
    // corners it has.
    switch (toolkit::SizeClass::caseOf(menu)) {
    case Case::CC:
    case Case::RC:
        menuContent(*menu)->setCornerRadius(ContextualMenu::kCornerRadius, toolkit::StyledView::AllCorners);
        break;
    case Case::CR:
        menuContent(*menu)->setCornerRadius(ContextualMenu::kCornerRadius, kLeftCorners);
        break;
    default:
        break;
    }
}

// --- The slider --------------------------------------------------------------------------

QRectF BuildViewController::contextualSliderFrame() const {
    const QRect menu = outlets_.contextualMenu->geometry();
    // The mode is optional: when unset it compares unequal to height, so the panel gets no drop.
    const std::optional<SliderMode>& mode = contextualSlider_->sliderMode();
    const double drop = mode == SliderMode::height ? kHeightSliderDrop : 0.0;
    const QSizeF size = editorpanels::SliderView::kPanelSize;
    // The panel stands to the left of the menu. For a menu at x 700, a gap of 8 and a panel 60
    // wide, it would start at 700 - 8 - 60 = 632.
    return QRectF(menu.x() - kSliderMenuGap - size.width(), menu.y() + drop, size.width(), size.height());
}

void BuildViewController::placeContextualSlider() {
    editorpanels::SliderView* slider = contextualSlider_.get();
    // A slider out of the view is not positioned, so it has to be parented to the screen before
    // this call counts.
    if (slider->parentWidget() != this) return;
    slider->setGeometry(contextualSliderFrame().toRect());
}

void BuildViewController::showContextualSlider(SliderMode mode) {
    editorpanels::SliderView* slider = contextualSlider_.get();
    // The mode is set before the panel is placed, because contextualSliderFrame reads it for the
    // vertical drop.
    slider->setSliderMode(mode);
    slider->setRange(mode);
    makeContextualMenuSmall();
    // The slider arrives in a dissolve of the whole view, which stays usable meanwhile.
    if (slider->parentWidget() == this) slider->hide();
    // The changes run inside the dissolve, starting from a view where the slider is hidden. The
    // order within matters: reparenting hides the slider, so show() follows, and
    // placeContextualSlider ignores a slider that is not yet a child of the screen.
    toolkit::Animator::shared().crossDissolve(this, kSliderDissolveDuration, [this, slider] {
        if (slider->parentWidget() != this) slider->setParent(this);
        slider->show();
        slider->raise();
        placeContextualSlider();
    });
}

// --- The drag ----------------------------------------------------------------------------

void BuildViewController::contextualPanGesture(toolkit::GestureRecognizer* recognizer) {
    auto* pan = qobject_cast<toolkit::PanRecognizer*>(recognizer);
    // Other kinds of recognizer are ignored, since their translation could not be read.
    if (!pan) return;
    ContextualMenu* menu = outlets_.contextualMenu;
    toolkit::LayoutValue& width = constraints_.contextualMenuWidthConstraint;
    const double expanded = contextualMenuExpandedWidth();
    using State = toolkit::GestureRecognizer::State;
    switch (pan->state()) {
    case State::Began:
        // The translation counts from the start of the drag, so later steps work from this stored
        // width and not from the one last set.
        state.contextualMenuPanStartingWidthConstant = width.constant();
        break;
    case State::Changed: {
        const bool regular = toolkit::SizeClass::caseOf(this) == Case::RR;
        const double start = state.contextualMenuPanStartingWidthConstant;
        const double t = pan->translation().x();
        const double bound = regular ? kRegularMenuDragBound : kCompactMenuDragBound;
        // The menu grows leftwards, so a drag to the left has a negative t. Small: with start 60
        // and t -100, the sum -40 must lie between the bound and the small width, and the width
        // becomes 160. Full: with expanded 200 and t 50, 250 exceeds 200, and the width becomes
        // 150.
        const bool qualifies =
            (isSmall(*menu) && bound < start + t && start + t < contextualMenuSmallWidth()) ||
            (isFull(*menu) && expanded < t + width.constant());
        // A slider in the view blocks the drag in every size class, since it is placed by the
        // menu's position. An open copy or rename panel blocks it too, except in Case::RR.
        const bool sliderShown = contextualSlider_->parentWidget() != nullptr;
        const bool panelShown = !outlets_.copyView->isHidden() || !outlets_.renameView->isHidden();
        if (qualifies && !sliderShown && (regular || !panelShown)) width.setConstant(start - t);
        // Half the expanded width is where the look changes, while the finger still moves: with
        // 200 expanded, 101 takes the full form's margin, corners and image inset, and 100 the
        // small form's.
        if (width.constant() > expanded / 2) {
            constraints_.contextualMenuRightConstraint.setConstant(state.margin);
            menuContent(*menu)->setCornerRadius(ContextualMenu::kCornerRadius,
                                                toolkit::StyledView::AllCorners);
            for (ContextualButton* button : menu->buttons())
                button->imageViewLeftConstraint().setConstant(ContextualMenu::kFullImageInset);
        } else {
            constraints_.contextualMenuRightConstraint.setConstant(0);
            menu->updateLayout();
        }
        break;
    }
    case State::Ended:
        // Release uses the same half-width rule, so the menu settles in the form it already looks
        // like. setContextualMenuFull also replaces the dragged width with that form's exact one.
        setContextualMenuFull(width.constant() > expanded / 2);
        break;
    default:
        break;
    }
}

} // namespace editor

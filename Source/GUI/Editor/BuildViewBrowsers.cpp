// The tool bar's six tools as the editor answers them. The tracers (terrain, wall, room)
// switch the core's tool and say which way in the info banner; the catalogues (joinery,
// furniture, materials) open the browser above the tool bar. With them, what the
// browser's other parts share: the root categories, the header, the height and how it
// changes, the home level, and leaving the search and the detail.
#include <QPointF>
#include <QRectF>
#include <optional>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/SharedOperations.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorGeometry.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/EditorPanels/DetailTextureView.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editor {

using editorpanels::BrowserHeader;
using editorpanels::Category;
using editorpanels::CollectionType;
using editorpanels::ContentMode;
using toolkit::TextKey;

namespace {

using Case = toolkit::SizeClass::Case;

// The catalogue's roots.
constexpr const char* kJoineriesRoot = "joineries";
constexpr const char* kObjectsRoot = "objects";
constexpr const char* kFurnishingsRoot = "furnishings";
constexpr const char* kMaterialsRoot = "materials";

// The catalogues' titles at their home levels.
constexpr TextKey kJoineryHomeTitle{"JOINERY_BROWSER_MENU_HOME_TITLE"};
constexpr TextKey kObjectHomeTitle{"OBJECT_BROWSER_MENU_HOME_TITLE"};
constexpr TextKey kTextureHomeTitle{"TEXTURE_BROWSER_MENU_HOME_TITLE"};

// What the banner says as each tracer goes on and off.
constexpr TextKey kTerrainOn{"TRACER_TERRAIN_ACTIVE"};
constexpr TextKey kTerrainOff{"TRACER_TERRAIN_DESACTIVE"};
constexpr TextKey kWallOn{"TRACER_MUR_ACTIVE"};
constexpr TextKey kWallOff{"TRACER_MUR_DESACTIVE"};
constexpr TextKey kRoomOn{"TRACER_PIECE_ACTIVE"};
constexpr TextKey kRoomOff{"TRACER_PIECE_DESACTIVE"};

// The furniture's two roots in the header's segmented control.
constexpr int kRoomsSegment = 0;
constexpr int kFurnishingsSegment = 1;

// The browser's heights (points). Upright: a pad doubles the keyboard's height, a phone
// adds a row's worth to it; without a keyboard a fixed height, except on the small
// phone's screen, where half the view fits better.
constexpr double kKeyboardFactor = 2;
constexpr double kPhoneKeyboardAllowance = 200;
constexpr double kStandardHeight = 400;
constexpr int kSmallPhoneNativeHeight = 1136;
constexpr double kHalf = 0.5;
// On its side in the regular class: half the view, and this much more over a keyboard.
constexpr double kRegularKeyboardAllowance = 250;
// A pad on its side in another class, with a keyboard.
constexpr double kPadKeyboardHeight = 600;
// A phone on its side fills the safe area less this many margins.
constexpr double kPhoneMargins = 3;

QString textOf(TextKey key) {
    return toolkit::Texts::get(key);
}

bool isSelected(const toolkit::Button* button) {
    return button && button->isSelected();
}

} // namespace

// One catalogue of the tool bar: where its categories start, the browser's category, the
// kind of item list that stays open across a close, and its home level's header.
struct BuildViewController::Catalogue {
    Category cat;
    CollectionType itemKind;
    int homeMode;
    TextKey homeTitle;
    bool showsPipette;
};

// --- The tool bar ------------------------------------------------------------------------

void BuildViewController::didTapTerrainButton(toolkit::Button* sender) {
    switchTracerTool(kTerrainTool, sender, kTerrainOn, kTerrainOff);
}

void BuildViewController::didTapWallButton(toolkit::Button* sender) {
    switchTracerTool(kWallTool, sender, kWallOn, kWallOff);
}

void BuildViewController::didTapRoomButton(toolkit::Button* sender) {
    switchTracerTool(kRoomTool, sender, kRoomOn, kRoomOff);
}

void BuildViewController::didTapArchitectureButton(toolkit::Button* sender) {
    openJoineryBrowser(sender);
}

void BuildViewController::didTapObjectsButton(toolkit::Button* sender) {
    openObjectsBrowser(sender, QString::fromLatin1(kObjectsRoot));
}

// The tool bar clears the core's overlay colour itself once this returns.
void BuildViewController::didTapTexturesButton(toolkit::Button* sender) {
    openTexturesBrowser(sender);
}

// --- The info banner ---------------------------------------------------------------------

void BuildViewController::showInfoMessage(const QString& key) {
    outlets_.infoView->label()->setText(toolkit::Texts::get(key));
    fadeInfoBanner();
}

void BuildViewController::fadeInfoBanner() {
    editorpanels::InfoView* info = outlets_.infoView;
    // The banner is sized to its text.
    toolkit::setNeedsLayout(this);
    info->show();
    info->raise();
    toolkit::setAlpha(info, 1.0);
    toolkit::Animator::Timing timing;
    timing.delay = kInfoFadeDelay;
    timing.duration = kInfoFadeDuration;
    toolkit::Animator::shared().animate(info, "alpha", 0.0, timing);
}

// --- The tracers -------------------------------------------------------------------------

void BuildViewController::switchTracerTool(int tool, toolkit::Button* sender, TextKey activeKey,
                                           TextKey inactiveKey) {
    // Whatever the button shows: the core turns a second request for its tool into the
    // selection tool.
    app_.switchCurrentTool(tool);
    outlets_.infoView->label()->setText(textOf(isSelected(sender) ? activeKey : inactiveKey));
    // The browser closes; the tool bar has already cleared its button.
    constraints_.browserContainerHeightConstraint.setConstant(0);
    shell::animateLayout(*this, kLayoutDuration);
    app_.clearSelection();
    app_.update(kUpdateElapsed);
    fadeInfoBanner();
}

void BuildViewController::leaveTracerTool() {
    // The text replaces what a fading banner shows; the banner is not shown again.
    std::optional<TextKey> off;
    switch (app_.getCurrentTool()) {
    case kWallTool:
        off = kWallOff;
        break;
    case kRoomTool:
        off = kRoomOff;
        break;
    case kTerrainTool:
        off = kTerrainOff;
        break;
    default:
        break;
    }
    if (off) outlets_.infoView->label()->setText(textOf(*off));
    app_.switchCurrentTool(kSelectionTool);
}

// --- Opening a catalogue -----------------------------------------------------------------

void BuildViewController::openJoineryBrowser(toolkit::Button* sender, BrowserCompletion completion) {
    static const Catalogue kJoinery{Category::architecture, CollectionType::object, BrowserHeader::kTitleMode,
                                    kJoineryHomeTitle, false};
    openCatalogue(kJoinery, sender, QString::fromLatin1(kJoineriesRoot), std::move(completion));
}

void BuildViewController::openObjectsBrowser(toolkit::Button* sender, const QString& root,
                                             BrowserCompletion completion) {
    static const Catalogue kObjects{Category::object, CollectionType::object, BrowserHeader::kCategoryMode,
                                    kObjectHomeTitle, false};
    openCatalogue(kObjects, sender, root, std::move(completion));
}

void BuildViewController::openTexturesBrowser(toolkit::Button* sender, BrowserCompletion completion) {
    static const Catalogue kTextures{Category::texture, CollectionType::texture, BrowserHeader::kTitleMode,
                                     kTextureHomeTitle, true};
    openCatalogue(kTextures, sender, QString::fromLatin1(kMaterialsRoot), std::move(completion));
}

void BuildViewController::openCatalogue(const Catalogue& catalogue, toolkit::Button* sender,
                                        const QString& root, BrowserCompletion completion) {
    leaveTracerTool();
    loadRootCategories(sender, root);
    if (catalogue.cat == Category::object)
        outlets_.browserHeader->segmentedControl()->setSelectedIndex(
            root == QLatin1String(kObjectsRoot) ? kRoomsSegment : kFurnishingsSegment);
    // The item list left open in this catalogue comes back as it was; the tutorial always
    // starts from the catalogue's home level.
    const bool listStays =
        state.cat == catalogue.cat && state.collectionType == catalogue.itemKind && !isTutorialProject();
    if (listStays) {
        configureBrowserHeader(BrowserHeader::kTitleMode, state.headerTitle, false, catalogue.showsPipette);
    } else {
        state.collectionType = CollectionType::category;
        configureBrowserHeader(catalogue.homeMode, catalogue.homeTitle.toString(), true,
                               catalogue.showsPipette);
    }
    state.cat = catalogue.cat;
    showBrowser(sender, std::move(completion));
}

bool BuildViewController::isTutorialProject() {
    const std::optional<bindings::Project> project = projectManager_.getCurrentProject();
    return project && project->getIsTutoProject();
}

void BuildViewController::loadRootCategories(toolkit::Button* sender, const QString& root) {
    state.browserHeight = constraints_.browserContainerHeightConstraint.constant();
    setSenderButton(sender);
    if (isSelected(sender)) {
        // The furnishings' tree tells which categories have content by kind, the others
        // by room.
        const bool lookIntoCategory = root != QLatin1String(kFurnishingsRoot);
        state.categories = app_.getDatabaseManager().getSubCategories(root.toStdString(), lookIntoCategory);
    } else {
        state.categories.clear();
    }
    if (state.contentMode == ContentMode::detail) {
        leaveDetail();
    } else if (state.contentMode == ContentMode::search) {
        state.contentMode = ContentMode::collection;
        leaveSearch();
    }
}

void BuildViewController::showBrowser(toolkit::Button* sender, BrowserCompletion completion) {
    state.objIndex = -1;
    state.textureIndex = -1;
    app_.clearSelection();
    app_.update(kUpdateElapsed);
    outlets_.browserCollectionView->reloadData();
    layoutBrowser(sender, height(), std::move(completion));
}

// --- The browser's height ----------------------------------------------------------------

double BuildViewController::browserHeightFor(double referenceHeight) const {
    const toolkit::DeviceProfile& profile = toolkit::DeviceProfile::current();
    const bool pad = !profile.isPhone();
    const double keyboard = state.keyboardHeight;
    const bool detail = state.contentMode == ContentMode::detail;
    const Case sizeClass = toolkit::SizeClass::caseOf(this);

    if (isPortraitOrientation(profile)) {
        if (detail) return detailContentHeight();
        if (keyboard > 0) return pad ? kKeyboardFactor * keyboard : keyboard + kPhoneKeyboardAllowance;
        if (profile.nativeHeight() != kSmallPhoneNativeHeight) return kStandardHeight;
        if (pad && sizeClass != Case::RR) return kStandardHeight;
        return referenceHeight * kHalf;
    }
    if (sizeClass == Case::RR) {
        if (detail) return detailContentHeight();
        if (keyboard > 0) return referenceHeight * kHalf + kRegularKeyboardAllowance;
        return referenceHeight * kHalf;
    }
    if (pad) return keyboard > 0 ? kPadKeyboardHeight : kStandardHeight;

    // During a size change the caller passes the height the view is about to get, while
    // the safe area still has the old orientation: its width is then the coming height.
    const QMarginsF insets = profile.safeAreaInsets();
    const QRectF safeArea = QRectF(rect()).marginsRemoved(insets);
    const double available = referenceHeight == height() ? safeArea.height() : safeArea.width();
    const double margins = kPhoneMargins * state.margin;
    if (keyboard > 0) return available - margins;
    return available - outlets_.homeBar->height() - margins;
}

void BuildViewController::layoutBrowser(toolkit::Button* sender, double referenceHeight,
                                        BrowserCompletion completion) {
    const double height = browserHeightFor(referenceHeight);
    const bool selected = isSelected(sender);
    const double constant = selected ? height : 0;
    constraints_.browserContainerHeightConstraint.setConstant(constant);
    updateHomeBarVisibility();

    // Open at this height already: only the content changed.
    if (selected && state.browserHeight == constant) {
        fadeBrowserContainer();
        return;
    }
    shell::animateLayout(*this, kLayoutDuration, toolkit::Curve::EaseInOut,
                         [completion = std::move(completion)](bool finished) {
                             // Only the guided tutorial waits for the browser.
                             if (finished && completion &&
                                 shell::AppGlobals::shared().shouldShowTutorialProject)
                                 completion();
                         });
}

void BuildViewController::fadeBrowserContainer() {
    toolkit::Animator::shared().crossDissolve(outlets_.browserContainerView, kBrowserFadeDuration, {});
}

// --- The header --------------------------------------------------------------------------

void BuildViewController::configureBrowserHeader(int mode, const QString& title, bool isRoot,
                                                 bool showsPipette) {
    BrowserHeader* header = outlets_.browserHeader;
    header->setHeaderMode(mode);
    // A title that is already a text is no key of the table and stands as it is.
    state.headerTitle = toolkit::Texts::get(title);
    header->configureTitle(state.headerTitle, isRoot, showsPipette);
    constraints_.browserHeaderHeightConstraint.setConstant(
        header->stackView()->compressedFittingSize().height());
}

void BuildViewController::resetBrowserToHome() {
    state.objIndex = -1;
    state.textureIndex = -1;
    TextKey title = kJoineryHomeTitle;
    int mode = BrowserHeader::kTitleMode;
    const bool materials = state.collectionType == CollectionType::texture;
    if (materials) {
        title = kTextureHomeTitle;
    } else if (state.cat == Category::object) {
        title = kObjectHomeTitle;
        mode = BrowserHeader::kCategoryMode;
    }
    state.headerTitle = textOf(title);
    configureBrowserHeader(mode, state.headerTitle, true, materials);
    outlets_.browserCollectionView->setContentOffset(QPointF(0, 0), true);
    outlets_.browserCollectionView->reloadData();
    state.collectionType = CollectionType::category;
}

void BuildViewController::closeBrowser() {
    // The callers have deselected the button: the browser goes to 0, animated.
    layoutBrowser(senderButton(), height());
    toolkit::setAlpha(outlets_.toolBar, kToolBarIdleAlpha);
    outlets_.browserHeader->searchBar()->setText(QString());
    shell::dismissKeyboard(*this);
    state.objIndex = -1;
    state.textureIndex = -1;
}

// --- Search and detail -------------------------------------------------------------------

void BuildViewController::leaveSearch() {
    state.filteredObjects.clear();
    state.filteredMaterials.clear();
    const bool furnitureHome =
        state.collectionType == CollectionType::category && state.cat == Category::object;
    outlets_.browserHeader->setHeaderMode(furnitureHome ? BrowserHeader::kCategoryMode
                                                        : BrowserHeader::kTitleMode);
    // Editing ends; the bar takes its cancel button away itself when it holds no text,
    // and keeps it with the text otherwise, for the next search to cancel.
    outlets_.browserHeader->searchBar()->field()->clearFocus();
    state.contentMode = ContentMode::collection;
    reloadBrowserWithFade();
}

void BuildViewController::reloadBrowserWithFade() {
    state.objIndex = -1;
    state.textureIndex = -1;
    toolkit::Animator::shared().crossDissolve(outlets_.browserContainerView, kBrowserFadeDuration, [this] {
        outlets_.browserCollectionView->reloadData();
        toolkit::setNeedsLayout(this);
    });
}

void BuildViewController::leaveDetail() {
    state.contentMode = ContentMode::collection;
    // Each detail is made anew when shown: the one left goes.
    QWidget* shown = nullptr;
    if (state.collectionType == CollectionType::object)
        shown = detailView;
    else if (state.collectionType == CollectionType::texture)
        shown = detailTextureView;
    if (!shown) return;
    shown->hide();
    shown->deleteLater();
}

double BuildViewController::detailContentHeight() const {
    const toolkit::StackView* stack = nullptr;
    if (state.collectionType == CollectionType::texture) {
        if (detailTextureView) stack = detailTextureView->stackView();
    } else if (detailView) {
        stack = detailView->stackView();
    }
    const double content = stack ? stack->compressedFittingSize().height() : 0.0;
    return content + outlets_.toolBar->height();
}

} // namespace editor

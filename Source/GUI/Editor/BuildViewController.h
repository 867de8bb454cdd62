#pragma once
// The editor screen: the render view the core draws into, and the user interface's end of
// the main road: every frame, every touch on the render view and every core event of the
// open project passes through it.
//
// - Frames on demand: the core asks for one with repaintRequested; requests are merged
//   into at most one pending frame every 16 ms, and a request made while a frame is drawn
//   (from inside its update) arms the next one, so animations run at that pace and stop
//   when the core stops asking.
// - Touches: the render view's input (TouchTranslator) goes to the core's GUI layer in
//   window pixels, one call per changed touch and one update per batch; a cancelled
//   touch is sent as ended. The render view fills the window from its origin, so window
//   pixels are render-view pixels.
// - The render size follows the view: given with the first frame, at every size
//   transition, and at any other resize while it is shown (a presented screen is not told
//   of its window's transitions).
// - Appearing makes the screen the delegate of the application, the contextual menu and
//   the project manager and draws a first frame; leaving saves the project, its
//   thumbnail and its cloud copy, and stops drawing.
//
// - Layout: the bars and panels are built with the view (BuildViewOutlets) and placed
//   from layout values on every pass; which panels show follows the core's edition mode
//   and the presentation style, the bars' heights the size class, and the keyboard lifts
//   the rename field and, while a dimension is typed, the whole view
//   (BuildViewPanels.cpp, BuildViewKeyboard.cpp).
//
// - Core events (notify, then pull): each event of the application, the contextual menu
//   and the project manager is answered by reading the new state back and updating the
//   bars and panels (BuildViewCoreEvents.cpp, BuildViewContextualEvents.cpp). An event
//   left to the base's empty body is one the editor does not follow.
//
// Made by name ("BuildViewController") once the core runs (it reads the core at
// creation), shown as the root of a navigation controller (presentEditor). Main thread.

#include <QMargins>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "GUI/Bindings/ApplicationDelegate.h"
#include "GUI/Bindings/ContextualMenuInterfaceDelegate.h"
#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/GUILayer.h"
#include "GUI/Bindings/ProjectManagerDelegate.h"
#include "GUI/Bindings/Types.h"
#include "GUI/Editor/BuildState.h"
#include "GUI/Editor/BuildViewOutlets.h"
#include "GUI/EditorPanels/EditorEnumerations.h"
#include "GUI/EditorPanels/ToolDelegate.h"
#include "GUI/Toolkit/DragController.h"
#include "GUI/Toolkit/DragSession.h"
#include "GUI/Toolkit/DropTarget.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/TouchSink.h"
#include "GUI/Toolkit/ViewController.h"

namespace bindings {
class Application;
class ContextualMenuInterface;
class ProjectManager;
} // namespace bindings

namespace editorpanels {
class ContextualButton;
class CatalogueDragCell;
class ContextualMenu;
class DetailTextureView;
class DetailView;
enum class ImportType;
class ObjCell;
class SliderView;
class TextureCell;
} // namespace editorpanels

namespace tutorial {
class GuidedTutorial;
class TutorialEditorHost;
class TutorialRouter;
} // namespace tutorial

namespace toolkit {
class Button;
class Coalescer;
class GestureRecognizer;
class NotificationCenter;
class RenderView;
class SearchBar;
class SegmentedControl;
class Switch;
class TouchTranslator;
struct IndexPath;
} // namespace toolkit

namespace editor {

class BuildViewController : public toolkit::ViewController,
                            public bindings::ApplicationDelegate,
                            public bindings::ContextualMenuInterfaceDelegate,
                            public bindings::ProjectManagerDelegate,
                            public editorpanels::ToolDelegate,
                            private toolkit::TouchSink {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "BuildViewController";
    // The pace of frames on demand.
    static constexpr double kRepaintDelay = 0.016;
    // What every update of the core is given.
    static constexpr float kUpdateElapsed = 100.0f;
    // The frame's clear colour, each of red, green and blue.
    static constexpr float kClearGrey = 0.85f;

    // The panels' outer margin in the regular-regular size class, and in the others.
    static constexpr double kRegularMargin = 16;
    static constexpr double kCompactMargin = 8;
    // The home bar's width with its menu open, and closed; the longest it is made on a
    // phone on its side, from its top to the tool bar's bottom.
    static constexpr double kHomeBarExpandedWidth = 275;
    static constexpr double kHomeBarCollapsedWidth = 85;
    static constexpr double kHomeBarFitDistance = 300;
    // The tool bar's and the textures button's alphas.
    static constexpr double kToolBarIdleAlpha = 0.7;
    static constexpr double kTexturesUnavailableAlpha = 0.3;
    static constexpr double kTexturesAvailableAlpha = 1.0;
    // The tool edit bar's and the view bar's heights: in the regular-regular size class,
    // tall and short; in the others, tall and short.
    static constexpr double kRegularBarHeight = 152;
    static constexpr double kRegularShortBarHeight = 102;
    static constexpr double kCompactBarHeight = 122;
    static constexpr double kCompactShortBarHeight = 81;
    // The tool bar takes its fixed width on a screen of this native height.
    static constexpr int kLargeTabletNativeHeight = 2732;
    // The browser's grid: categories, then items and search results.
    static constexpr double kCategoryPadding = 5;
    static constexpr double kCategoryAllowance = 25;
    static constexpr int kCategoryColumns = 4;
    static constexpr double kItemPadding = 8;
    static constexpr double kItemAllowance = 32;
    static constexpr int kItemColumns = 3;
    static constexpr double kMaterialAspect = 1.45;
    static constexpr double kIdentifierHeight = 46;
    static constexpr double kGridTopInset = 8;
    // Layout changes are animated this long (seconds).
    static constexpr double kLayoutDuration = 0.5;
    // The loading banner's offset in the regular-regular class; what is added to the
    // bars' heights and margins in the others.
    static constexpr double kRegularBannerOffset = 100;
    static constexpr double kBannerExtraOffset = 15;
    // The augmented-reality view opens this long after its banner shows (seconds).
    static constexpr double kARPresentationDelay = 0.1;
    // The dimension field stays at least this far from the top when the view moves up.
    static constexpr double kCotationFieldTopDistance = 16;
    // Where the transition keeps the catalogue's scroll position in the tutorial.
    static constexpr const char* kRoofWindowStep = "scene3d_drop_roof_window";
    static constexpr const char* kScaleViewShownKey = "isScaleViewShown";
    static constexpr const char* kArrowCameraControl = "Arrow";
    static constexpr const char* kCompassImage = "compass_rose";
    // The alert where the machine has no augmented reality.
    static constexpr toolkit::TextKey kARErrorTitle{"TEXT_ERROR"};
    static constexpr toolkit::TextKey kARErrorMessage{"AR_ERROR_NOT_AVAILABLE"};
    static constexpr toolkit::TextKey kARErrorButton{"PROJECT_MENU_DONE_BUTTON"};
    // The core's selection tool and the tracers whose tool-bar button shows them.
    static constexpr int kSelectionTool = 1;
    static constexpr int kTerrainTool = 2;
    static constexpr int kRoomTool = 3;
    static constexpr int kWallTool = 4;
    // While the tutorial's step on room dimensions is pending, undo stays off and the
    // storey buttons are left to the tutorial.
    static constexpr const char* kEditRoomDimensionsStep = "scene3d_edit_room_dimensions";
    // The edit bar's alpha with undo or redo possible, and with neither.
    static constexpr double kEditBarActiveAlpha = 1.0;
    static constexpr double kEditBarIdleAlpha = 0.7;
    // The plan button's and the camera button's alpha while the core switches views.
    static constexpr double kSwitchingAlpha = 0.5;
    // A change of the plan's pixels per unit smaller than this leaves the scale bar.
    static constexpr float kPixelsPerUnitTolerance = 0.01f;
    // The info message after a pipette pick: shown, kept, then faded (seconds).
    static constexpr double kInfoFadeDelay = 1.0;
    static constexpr double kInfoFadeDuration = 2.0;

    // Needs the core running (the globals' app and project manager).
    explicit BuildViewController(QWidget* parent = nullptr);
    ~BuildViewController() override;

    BuildState state;

    // The render view (made with the screen).
    toolkit::RenderView* glkView() const { return glkView_; }

    // Draws one frame into the bound framebuffer: update, clear, the scene's rectangle,
    // render and blit in pixels, then the core counts the frame. `points` is the render
    // view's rectangle. The render view calls it on each display pass while the screen
    // is its delegate.
    void drawInRect(const QRectF& points);
    // Whether the render view draws through the screen (from appearing to leaving).
    bool isDrawingFrames() const { return drawing_; }
    // A frame is waiting for the repaint timer.
    bool isRepaintPending() const;

    // The core asks for a frame.
    void repaintRequested() override;

    // --- Bars and panels ---------------------------------------------------------------
    // Built when the view loads; null before.
    const BuildViewOutlets& outlets() const { return outlets_; }
    BuildViewConstraints& constraints() { return constraints_; }
    // The tool-bar button whose catalogue is open; a fresh button of the screen's own,
    // never shown, until the first catalogue opens. Never null.
    toolkit::Button* senderButton() const;
    void setSenderButton(toolkit::Button* button);
    // The browser's container has a height other than 0.
    bool isBrowserOpen() const;
    // Whether an item of the browser may be dragged out (outside the categories' grid).
    bool browserAllowsDrag() const { return browserAllowsDrag_; }

    // Enables every button of the bars and panels, or disables them, in a fixed order,
    // then enables `except`. The contextual menu's buttons count only in the tutorial
    // project; otherwise its delete button alone.
    void disableAllButtons(bool disable, toolkit::Button* except = nullptr);
    // Opens or closes the home bar's menu: the veil, the bar's size, the browser closed,
    // the selection cleared, the layout animated.
    void setHomeBarExpanded(bool expanded);
    // On a phone on its side, the home bar ends at the tool bar's bottom when that is
    // nearer than kHomeBarFitDistance.
    void fitHomeBarToToolBar();
    // Hidden in a visit, in the core's visitor mode, and on a phone on its side while the
    // keyboard shows.
    void updateHomeBarVisibility();
    // How far above the bottom the loading banner stands.
    double loadingBannerOffset() const;
    // The augmented-reality view, or an alert where the machine has none. Called by name.
    Q_INVOKABLE void openAR();

    // The panels of a core edition mode: the plan (0, and 4 on the way to it) or the 3D
    // view (1, and 3 on the way to it); other modes only set the bars' alphas.
    void applyEditionModeToPanels(bindings::EditionModeState state);
    void updateToolEditBarHeight();
    void updateViewBarHeight();
    // In the compact-regular class, a fixed-width tool bar in intermediate windows, else
    // one that spans the screen with the edit bar above it.
    void updateToolBarConstraints();
    // The browser grid's cells, spacing and insets from the tool bar's width.
    void layoutBrowserCollection();
    // A tap on the render view: the catalogue closes and the tool bar dims.
    void handleTapHide();
    // A tap on the veil closes the home bar's menu.
    void handleTapHideHomeBar();
    void developerButtonTouched();
    void styleDeveloperButton();

    // The keyboard notifications (KeyboardTracker's user info).
    void keyboardWillShow(const QVariantMap& userInfo);
    void keyboardWillHide(const QVariantMap& userInfo);

    // --- Core events ---------------------------------------------------------------------
    // The application's (BuildViewCoreEvents.cpp).
    void currentToolChanged() override;
    void enterEditionModeState() override;
    void currentStoreyIndexChanged() override;
    void storeyCountChanged() override;
    void indoorAreaSizeChanged() override;
    void isUndoableChanged() override;
    void isRedoableChanged() override;
    void hasCommandGroupChanged() override;
    void compassCameraOrientationChanged() override;
    void planOrientationChanged() override;
    void perspectiveCameraStateChanged() override;
    void cameraTransformChanged() override;
    void inMetersChanged() override;
    void snapChanged() override;
    void wallCotationsDisplayedChanged() override;
    void multiSelectionChanged() override;
    void dayTimeSimulationFactorChanged() override;
    void lastPickedMaterialChanged() override;
    void lastPickedOverlayColorIOSChanged() override;

    // The contextual menu's (BuildViewContextualEvents.cpp).
    void hasSelectionChanged() override;
    void selectionDebugTextChanged() override;
    void isResetDimensionsAvailableChanged() override;
    void isResetMaterialsAvailableChanged() override;
    void isScalingAvailableChanged() override;
    void isScalingChanged() override;
    void isWallDimensionAvailableChanged() override;
    void isChangingWallDimensionChanged() override;
    void isMirroringAvailableChanged() override;
    void isMirroredChanged() override;
    void isVisibleAvailableChanged() override;
    void isVisibleChanged() override;
    void isChangingWallThicknessAvailableChanged() override;
    void isChangingWallThicknessChanged() override;
    void wallThicknessChanged() override;
    void isChangingWallHeightAvailableChanged() override;
    void isChangingWallHeightChanged() override;
    void wallHeightChanged() override;
    void maximumWallHeightChanged() override;
    void isChangingObjectAltitudeAvailableChanged() override;
    void isChangingObjectAltitudeChanged() override;
    void objectAltitudeChanged() override;
    void maximumObjectAltitudeChanged() override;
    void isRenameAvailableChanged() override;
    void isChangingNameChanged() override;
    void nameChanged() override;
    void isChangingCommentTextAvailableChanged() override;
    void isChangingCommentTextChanged() override;
    void commentTextChanged() override;
    void commentScreenPositionChanged() override;
    void isChangingCommentColorAvailableChanged() override;
    void isChangingCommentColorChanged() override;
    void commentColorChanged() override;
    void isCeilingVisibleAvailableChanged() override;
    void isCeilingVisibleChanged() override;
    void isAddControlPointAvailableChanged() override;
    void isAddControlPointEnabledChanged() override;
    void isChangingOpacityAvailableChanged() override;
    void isChangingOpacityChanged() override;
    void opacityChanged() override;
    void isCopyObjectAvailableChanged() override;
    void isCopyObjectReadyChanged() override;
    void isCopyOpeningReadyChanged() override;

    // The project manager's: each only traced (BuildViewContextualEvents.cpp).
    void projectAdded() override;
    void projectRemoved() override;
    void projectRenamed() override;
    void directoryAdded() override;
    void directoryRemoved() override;
    void directoryRenamed() override;
    void currentProjectHasChanged() override;
    void dataChangedIndex() override;
    void forceUpdateProjectList() override;
    void cloudDeleteProjectsUpdated() override;
    void cloudConflictProjectsUpdated() override;
    void cloudConflictDeviceNamesUpdated() override;
    void cloudConflictLocalDatesUpdated() override;
    void cloudConflictCloudDatesUpdated() override;

    // Dimension editing
    // The core asks for a dimension of the selection to be typed: an object's
    // (editCotationChanged) or a wall's length (editWallCotationChangedWithValue). The
    // dimension field then stands over the dimension line, holding the current value,
    // selected. A wall's length follows every change of the text; an object's dimension is
    // sent on Return or the done item over the keyboard. The typed text is read in the
    // core's units and clamped (BuildViewDimensionEditing.cpp).
    static constexpr float kMinimumWallLength = 0.21f;
    static constexpr float kMaximumWallLength = 150.0f;
    // What may be typed in metres, and in feet and inches.
    static constexpr const char* kMetricCharacters = "0123456789,. ";
    static constexpr const char* kImperialCharacters = "0123456789' ";
    static constexpr toolkit::TextKey kDimensionDoneTitle{"PROJECT_MENU_DONE_BUTTON"};
    void editCotationChanged() override;
    void editWallCotationChangedWithValue(float value) override;
    // Hides the field; the keyboard closes with its focus.
    void hideCotationEdition() override;
    // Sends the text as a length; `final` also ends a wall's edit and hides the field.
    void validateCotationEdition(bool final);
    void editCotationTextDidChange();
    void editCotationButtonOkTouched();
    // The dimension field's editing, as its signals report it.
    bool textFieldShouldBeginEditing(toolkit::TextField* field);
    void textFieldDidBeginEditing(toolkit::TextField* field);
    void textFieldDidEndEditing(toolkit::TextField* field);
    bool textFieldShouldReturn(toolkit::TextField* field);
    // Whether `c` may be typed in the dimension field in the core's current units.
    bool isDimensionCharacter(QChar c) const;
    // The bar over the on-screen keyboard: the done item at the right, clear of the
    // right safe-area inset.
    QWidget* makeDimensionFieldToolbar();
    // The field whose editing the keyboard keeps in sight (the dimension field lifts the
    // whole view instead, so it is never this one); cleared when any editing ends.
    QPointer<toolkit::TextField> activeField;

    // The value slider of the selection's menu: made with the screen, in the view only
    // while a value is edited (its parent is then the screen). Never null.
    editorpanels::SliderView* contextualSlider() const { return contextualSlider_.get(); }
    // The compass's turn, in radians (the plan's and the camera's orientations together).
    double compassRotation() const;

    // Tool and browser switching
    // BuildViewBrowsers.cpp. The tool bar's tracers switch the core's tool and say so in the info banner; its
    // catalogue buttons open the browser above it. The browser is open exactly while
    // senderButton() is selected and its container has a height.
public:
    // What the guided tutorial runs once the browser it opened has finished appearing.
    using BrowserCompletion = std::function<void()>;
    // The browser's fades (seconds).
    static constexpr double kBrowserFadeDuration = 0.5;

    // The tool bar's taps.
    void didTapTerrainButton(toolkit::Button* sender) override;
    void didTapWallButton(toolkit::Button* sender) override;
    void didTapRoomButton(toolkit::Button* sender) override;
    void didTapArchitectureButton(toolkit::Button* sender) override;
    void didTapObjectsButton(toolkit::Button* sender) override;
    void didTapTexturesButton(toolkit::Button* sender) override;

    // The info banner shows the text of `key`, then fades out (kInfoFadeDuration after
    // kInfoFadeDelay); it stays in the view, transparent.
    void showInfoMessage(const QString& key);
    // Asks the core for `tool` (the tool already active gives the selection tool back),
    // closes the browser and shows `activeKey`'s text while `sender` is selected, else
    // `inactiveKey`'s.
    void switchTracerTool(int tool, toolkit::Button* sender, toolkit::TextKey activeKey,
                          toolkit::TextKey inactiveKey);
    // Back to the selection tool; a tracer that was active leaves its "off" text in the
    // banner without showing it.
    void leaveTracerTool();
    // The catalogues: joinery, furniture under `root` ("objects" by room, "furnishings"
    // by kind) and materials. Reopening the catalogue whose item list was open shows that
    // list again, except in the tutorial project; otherwise the catalogue's home level.
    void openJoineryBrowser(toolkit::Button* sender, BrowserCompletion completion = {});
    void openObjectsBrowser(toolkit::Button* sender, const QString& root, BrowserCompletion completion = {});
    void openTexturesBrowser(toolkit::Button* sender, BrowserCompletion completion = {});
    // The categories under `root` while `sender` is selected (none otherwise); leaves the
    // search and the detail.
    void loadRootCategories(toolkit::Button* sender, const QString& root);
    // The grid reloaded and the browser laid out for the view's height.
    void showBrowser(toolkit::Button* sender, BrowserCompletion completion = {});
    // The browser's height for a view `referenceHeight` high (0 while `sender` is not
    // selected), animated; an open browser that keeps its height only fades. `completion`
    // runs once the animation finished, in the tutorial only.
    void layoutBrowser(toolkit::Button* sender, double referenceHeight, BrowserCompletion completion = {});
    // The header in `mode` (BrowserHeader's), titled with the text of `title` (a text
    // that is no key stands as it is), its height fitted to what it shows.
    void configureBrowserHeader(int mode, const QString& title, bool isRoot, bool showsPipette);
    // The open catalogue's home level (the header's back button).
    void resetBrowserToHome();
    // Lays the browser out for senderButton() (deselected by the caller), dims the tool
    // bar, empties the search text and hides the keyboard.
    void closeBrowser();
    void leaveSearch();
    void reloadBrowserWithFade();
    void leaveDetail();
    // The open detail's content height plus the tool bar's.
    double detailContentHeight() const;

    // The detail views the browser shows over its grid; null while none is shown.
    QPointer<editorpanels::DetailView> detailView;
    QPointer<editorpanels::DetailTextureView> detailTextureView;

private:
    struct Catalogue;
    void openCatalogue(const Catalogue& catalogue, toolkit::Button* sender, const QString& root,
                       BrowserCompletion completion);
    // The height the browser takes for a view `referenceHeight` high.
    double browserHeightFor(double referenceHeight) const;
    bool isTutorialProject();
    // The banner, with the text it has, shown and faded.
    void fadeInfoBanner();
    void fadeBrowserContainer();
    // ------------------------------------------------------------------------------------

    // Tutorial outcomes
    // BuildViewTutorialEvents.cpp. The core reports what the user did in the tutorial
    // project; each outcome goes unchanged to the tutorial's router
    // (EditorTutorialHooks::tutorialRouter), which writes the trace, arms the flags and
    // presents the next step. Without a router the outcomes are dropped.
public:
    void tutorialStepFinishedWithStep(std::int32_t step, std::int32_t result) override;
    void roomCotationEditedWithValidity(bindings::Validity validity) override;
    void objectScaled() override;
    void materialDroped() override;
    void storeyUp() override;
    void roofScaled() override;
    void roofLowered() override;
    void roofLoweredFailed() override;
    void storeyDown() override;
    // The welcome step starts the lesson over: the steps that only their predecessor arms
    // are disarmed, then the closing step.
    void resetWelcomeStepFlags();
    // The tutorial's home button: the question whether to leave the tutorial, on the
    // topmost screen of the key window so that it shows above the tutorial's cards;
    // nothing without a key window.
    void presentTutorialSkipPopUpOnTopController();
    // Told of each step flag resetWelcomeStepFlags writes, in order.
    std::function<void(const QString& key, bool armed)> onTutorialFlagWritten;
    // ------------------------------------------------------------------------------------

    // Guided tutorial
    // BuildViewTutorial*.cpp. The editor owns its guided tutorial and the router of the
    // core's outcomes, both made on first use, and lends the tutorial its controls,
    // browser and operations through a host of its own (the tutorial's names for them).
    // The tutorial's key is mirrored into state.tutorialKey, which the catalogue, the
    // drags and the size transitions read. The tutorial and home buttons run the
    // tutorial's. The life-cycle hooks (BuildViewTutorialHooks.h) start, restrict and end
    // it.
public:
    tutorial::GuidedTutorial& guidedTutorial();
    tutorial::TutorialRouter& tutorialRouter();
    tutorial::TutorialEditorHost& tutorialHost();
    // Whether the tutorial has been made (a test's look without making it).
    bool hasGuidedTutorial() const { return guidedTutorial_ != nullptr; }

private:
    class TutorialHost;
    // Shared, so that the screen may be destroyed where they are not defined; the router
    // goes first, then the tutorial, then the host they both use.
    std::shared_ptr<TutorialHost> tutorialHost_;
    std::shared_ptr<tutorial::GuidedTutorial> guidedTutorial_;
    std::shared_ptr<tutorial::TutorialRouter> tutorialRouter_;
    // ------------------------------------------------------------------------------------

    // Catalogue browser
    // BuildViewCatalogue*.cpp. The browser's grid (one section) lists the open catalogue's
    // categories, the items of the category opened, or the search results; a tap opens a
    // category, or an item's detail over the grid. The header's buttons, the cells, the
    // import bar and the detail views report to the screen through its catalogue
    // delegate, made with the grid's cells; the header's search bar searches the
    // catalogue's root on every change.
public:
    // The virtual categories the browser treats apart: the import bar heads the first,
    // the second is reloaded after a detail closes.
    static constexpr const char* kImportedMaterials = "ImportedMaterials";
    static constexpr const char* kFavoritesMaterials = "FavoritesMaterials";
    // The grid's import bar and footer heights (points), and the items' borders.
    static constexpr double kImportBarHeight = 45;
    static constexpr double kBrowserFooterHeight = 56;
    static constexpr double kHighlightBorderWidth = 3.5;
    static constexpr double kItemBorderWidth = 0.5;
    // After a pipette pick, the grid scrolls to the material this long after it opens.
    static constexpr double kPickedItemScrollDelay = 0.5;
    static constexpr toolkit::TextKey kPipetteEnabledText{"INFO_VIEW_PIPETTE_ENABLED_LABEL_TEXT"};
    static constexpr toolkit::TextKey kPipetteNotFoundText{"INFO_VIEW_PIPETTE_TEXTURE_NOT_FOUND_TEXT"};
    static constexpr toolkit::TextKey kDeleteTextureTitle{"ALERT_BUTTON_SUPPR"};
    static constexpr toolkit::TextKey kDeleteTextureMessage{"TEXTURE_BROWSER_DELETE_IMPORTED_TEXTURE"};
    static constexpr toolkit::TextKey kDeleteTextureYes{"ALERT_BUTTON_YES"};
    static constexpr toolkit::TextKey kDeleteTextureNo{"ALERT_BUTTON_NO"};
    static constexpr const char* kVRAlertImage = "avatar_vr";
    static constexpr toolkit::TextKey kVRAlertTitle{"EXPORT_VR_OBJECT_ALERT_TITLE"};
    static constexpr toolkit::TextKey kVRAlertDescription{"EXPORT_VR_OBJECT_ALERT_DESCRIPTION"};
    static constexpr toolkit::TextKey kVRAlertCancel{"OK"};
    static constexpr toolkit::TextKey kVRAlertAction{"EXPORT_VR_OBJECT_ALERT_ACTION"};
    // The setting that holds the store page of the headset's viewer (an https address,
    // no default: unset, the page is not shown).
    static constexpr const char* kVRViewerUrlVariable = "VELMORA_VR_VIEWER_URL";

    // The grid's content: how many items, and what a tap on one does.
    int numberOfBrowserItems() const;
    void didSelectBrowserItem(int index);
    // The records behind the grid's items by the list rule: the search results while
    // there are any, else the open category's items; none for a missing entry.
    std::optional<bindings::ObjectInformation> browserObjectAt(int index) const;
    std::optional<bindings::MaterialInformation> browserMaterialAt(int index) const;
    // The category just loaded shown as the grid, titled with its count.
    void openCategory(const bindings::CategoryInformation& record, bool isMaterials);
    // An item's detail over the grid; nothing while the guided tutorial runs. A material
    // with `colour` is shown with that overlay colour.
    void openObjectDetail(int index);
    void openMaterialDetail(int index, std::optional<bindings::Rgb> colour = std::nullopt);
    void makeObjectDetailView();
    void makeMaterialDetailView();
    void presentDetailView(QWidget* view);
    void pinDetailView(QWidget* view);
    // The search results for `text` under the open catalogue's root.
    void updateSearch(toolkit::SearchBar* bar, const QString& text);
    // The materials of `categoryId` again, titled with their count while a category is open.
    void reloadMaterials(const QString& categoryId);
    // Asks before deleting the cell's imported texture; yes deletes it (by its record's id).
    void confirmImportedTextureDeletion(editorpanels::TextureCell* cell);
    void deleteImportedTexture(const QString& id);
    void showVRObjectAlert();
    void openVRViewerPage();
    // The texture import's sources.
    void openCameraForImport(editorpanels::ImportType type);
    void showCameraUnavailableAlert(editorpanels::ImportType type);
    void openPhotoLibrary(editorpanels::ImportType type);

    // What the header, the detail views, the import bar and the cells report.
    void didTapSegmentedControl(toolkit::SegmentedControl* sender);
    void didTapBackBrowserButton(toolkit::Button* sender);
    void didTapTitleButton(toolkit::Button* sender);
    void didTapPipetteButton(toolkit::Button* sender);
    void didTapSearchButton(toolkit::Button* sender);
    void didTapDetailBackButton(toolkit::Button* sender, QWidget* detail);
    void didTapImportCameraButton(toolkit::Button* sender);
    void didTapImportLibraryButton(toolkit::Button* sender);
    void didTapDeleteTextureButton(editorpanels::TextureCell* cell);
    void didTapVRButtonFromDetailView();

    // The search bar's editing.
    void searchBarTextDidBeginEditing(toolkit::SearchBar* bar);
    void searchBarTextDidChange(toolkit::SearchBar* bar, const QString& text);
    void searchBarSearchButtonClicked(toolkit::SearchBar* bar);
    void searchBarCancelButtonClicked(toolkit::SearchBar* bar);

    // The grid's data source and delegate, and the browser's views' delegate.
    class CatalogueSource;
    CatalogueSource* catalogueSource() const { return catalogueSource_; }

private:
    void openCategoryAt(int index);
    CatalogueSource* catalogueSource_ = nullptr;
    // ------------------------------------------------------------------------------------

    // Image import
    // BuildViewImageImport.cpp. An image brought in as the current storey's plan or as a
    // new material: a camera photo, through the photo view slid over the screen once the
    // camera is allowed, or an image file the user picks (a staged copy, never the user's
    // own file). A plan goes to the plan-import screen with its picture's file; a texture
    // to the core's imported materials, whose list is then read again. The sources and the
    // camera's permission are declared with the catalogue above; the photo view's and the
    // picker's answers, the photos' folder and the file dialog are ImageImport's
    // (BuildViewImageImport.h).
public:
    class ImageImport;
    // What a photo or a picked image is imported as: a texture (the first value) at creation.
    editorpanels::ImportType importType{};

    // The camera refused in the system's settings: where to allow it again.
    void showCameraDeniedAlert();
    // The photo view slid up over the screen, for a photo of `type`.
    void showTakePhotoView(editorpanels::ImportType type);
    // The photo view (a TakePhotoView tagged 98 among the view's children), or null.
    QWidget* photoView() const;
    // The photo view announced its photo.
    void handleDidTakePlanPhotoWithNotification();
    void handleDidTakeTexturePhotoWithNotification();
    // The photo view and its preview take the view's new size.
    void fitPhotoView(const QSizeF& size);
    // Made at first use; owned by the screen.
    ImageImport& imageImport();

private:
    ImageImport* imageImport_ = nullptr;

    // Camera and bar controls
    // BuildViewCameraControls*.cpp, EditorShortcuts.cpp. The compass turns the plan; the
    // camera view switches between the aerial camera and the visit and locks the visit;
    // the directional pad goes to the core as it is; the tool edit bar's switches and the
    // edit bar's undo and redo say what they did in the info banner. The camera view's and
    // the view bar's heights, and which bars show, follow the core's camera, the lock and
    // the presentation style. The desktop's keys click the bars' own buttons.
public:
    // The camera view's height with one button (aerial, locked visit, screenshots) and
    // with two (the visit, unlocked): regular-regular, then the other size classes.
    static constexpr double kRegularOneButtonCameraHeight = 50;
    static constexpr double kRegularTwoButtonsCameraHeight = 101;
    static constexpr double kCompactOneButtonCameraHeight = 40;
    static constexpr double kCompactTwoButtonsCameraHeight = 81;
    // The view bar's height with the visit locked (the plan button gone) in the other
    // size classes; the regular-regular one is kRegularShortBarHeight.
    static constexpr double kCompactLockedViewBarHeight = 82;
    // The camera view's alpha with the visit locked, and unlocked.
    static constexpr double kLockedCameraAlpha = 0.7;
    static constexpr double kUnlockedCameraAlpha = 1.0;
    // The contextual menu's small width, regular-regular and other classes, and what every
    // auto-pan border adds to the screen area the bars cover (points).
    static constexpr double kRegularSmallMenuWidth = 81;
    static constexpr double kCompactSmallMenuWidth = 63;
    static constexpr float kAutoPanMargin = 50.0f;
    // Degrees from radians with the divisor the plan's orientation has always used.
    static constexpr float kCompassPi = 3.1415925f;
    // The round tutorial buttons.
    static constexpr double kRoundButtonBorderWidth = 2;
    static constexpr double kHomeButtonCornerRadius = 15;
    static constexpr const char* kTutorialButtonSymbol = "lightbulb";
    static constexpr const char* kHomeButtonSymbol = "house";
    static constexpr toolkit::TextKey kUndoText{"FEEDBACK_UNDO"};
    static constexpr toolkit::TextKey kRedoText{"FEEDBACK_REDO"};
    static constexpr toolkit::TextKey kSnapOnText{"SNAP_ACTIVE"};
    static constexpr toolkit::TextKey kSnapOffText{"SNAP_DESACTIVE"};
    static constexpr toolkit::TextKey kCotationOnText{"COTATION_ACTIVE"};
    static constexpr toolkit::TextKey kCotationOffText{"COTATION_DESACTIVE"};
    static constexpr toolkit::TextKey kMultiSelectionOnText{"MULTISELECTION_ACTIVE"};
    static constexpr toolkit::TextKey kMultiSelectionOffText{"MULTISELECTION_DESACTIVE"};
    static constexpr toolkit::TextKey kToVisitText{"INFO_VIEW_FPS_VISIT_CAMERA_TEXT"};
    static constexpr toolkit::TextKey kToAerialText{"INFO_VIEW_AIR_ORBITAL_CAMERA_TEXT"};
    static constexpr toolkit::TextKey kVisitLockedText{"INFO_VIEW_VISIT_LOCKED_TEXT"};
    static constexpr toolkit::TextKey kVisitUnlockedText{"INFO_VIEW_VISIT_UNLOCKED_TEXT"};

    // The bars', the camera view's and the pad's receiver, the compass button and the
    // keys; once, when the view loads.
    void setUpCameraControls();

    void didTapMagnetismButton(toolkit::Button* sender) override;
    void didTapQuotationButton(toolkit::Button* sender) override;
    void didTapMultiSelectionButton(toolkit::Button* sender) override;
    // The view bar has changed the storey itself.
    void didTapUpButton(toolkit::Button* sender, bool unlockStorey) override;
    void didTapCameraButton(toolkit::Button* sender) override;
    void didTapLockButton(toolkit::Button* sender) override;
    void didTapUndoButton(toolkit::Button* sender) override;
    void didTapRedoButton(toolkit::Button* sender) override;

    // The compass button's touch, at `location` in its own points: the press keeps the
    // plan's orientation and the point; each drag turns the plan by the angle swept
    // around the compass's centre, clockwise positive, never wrapped.
    void compassButtonTouchDown(QPointF location);
    void compassButtonTouchDrag(QPointF location);
    toolkit::Button* compassButton() const;

    // Locked, the visit is a walk through the finished house: the editing bars go, the
    // core takes visitor mode and the camera view shows only its lock.
    void setVisitLocked(bool locked);
    // The bars of a presentation style (creationStyle).
    void applyCreationStyle(editorpanels::SceneStyle style);
    // The guided tutorial's round buttons, styled and wired.
    void setupTutorialButton();
    void setupHomeButton();
    // What the two buttons do is the guided tutorial's.
    void tutorialButtonTouched();
    void homeButtonTouched();
    // The camera view's height for one button or two in the current size class.
    double cameraViewHeightFor(bool twoButtons) const;
    // The view bar's height that locking set stays over the layout passes that follow,
    // until the next size change sets the bar's own (a point less, outside the
    // regular-regular class). Every layout pass calls it after updateViewBarHeight.
    void holdVisitLockViewBarHeight();
    // The desktop's keys over the editor; null before the view loads.
    class EditorShortcuts* shortcuts() const {
        return shortcuts_;
    }

private:
    friend class EditorShortcuts;
    class PadForwarder;
    void setCameraViewHeight(bool twoButtons);
    void animateCameraLayout();
    // Shared, so that the screen may be destroyed where the forwarder is not defined.
    std::shared_ptr<PadForwarder> padForwarder_;
    QPointer<toolkit::Button> compassButton_;
    // The lock whose view bar height is held: set by locking or unlocking the visit,
    // cleared by a size change.
    std::optional<bool> heldVisitLock_;
    EditorShortcuts* shortcuts_ = nullptr;

    // Catalogue drag and drop
    // BuildViewDragAndDrop*.cpp. Every drag of a catalogue item, from a grid cell (its own
    // pan, or a long press that starts an in-app drag session), from a detail view's image
    // or from the copy view (its pan, or a long press on its image), becomes the core's
    // four drag events (entered, moved, dropped, exited), each with its type, the dragged
    // record itself and the position in render pixels. The core creates the object at
    // entered inside a command group, closes the group at dropped and cancels it at exited.
    // Sessions are the toolkit's in-app ones: they carry only a catalogue identifier under
    // a private type and never leave the application, and no view takes other programs'
    // drops.
public:
    enum class DragEvent { Entered, Moved, Dropped, Exited };
    // The in-app drag item's type; its payload is the record's identifier.
    static constexpr const char* kCatalogueDragType = "VelmoraCatalogueRecord";
    // The session is polled this often (seconds).
    static constexpr double kDragPollInterval = 0.01;
    static constexpr double kDragPreviewRadius = 5;
    // The band along the view's edges where a session is cancelled (points): left and top,
    // right, bottom.
    static constexpr double kDragEdgeNear = 1.5;
    static constexpr double kDragEdgeRight = 10;
    static constexpr double kDragEdgeBottom = 30;
    // The panned cell's return.
    static constexpr double kCellReturnDuration = 0.5;
    static constexpr double kCellReturnDamping = 0.7;
    static constexpr double kCellReturnVelocity = 0.7;

    // A point of the screen's view to the render view's pixel pair.
    QPoint dragPixelPosition(QPointF inRoot) const;
    // The event for the grid record at dragIndexPath; nothing when there is none.
    void sendGridDragEvent(DragEvent event, QPoint pixels);
    // A catalogue cell let go over the scene: its item becomes the chosen one, the grid
    // shows it, and the core is told of the drop at `pixels`.
    void dropGridItem(int item, QPoint pixels);
    // The event for the copy view's object (while it shows) or the open detail's record.
    void sendViewDragEvent(DragEvent event, QPoint pixels);

    // The grid cells' pans (every state), the copy view's pan.
    void handleObjectCellPan(editorpanels::ObjCell* cell, toolkit::GestureRecognizer* pan,
                             const toolkit::IndexPath& path);
    void handleTextureCellPan(editorpanels::TextureCell* cell, toolkit::GestureRecognizer* pan,
                              const toolkit::IndexPath& path);
    void beginCellDrag(editorpanels::CatalogueDragCell* cell, toolkit::GestureRecognizer* pan,
                       const toolkit::IndexPath& path);
    void moveCellDrag(editorpanels::CatalogueDragCell* cell, toolkit::GestureRecognizer* pan);
    void endCellDrag(editorpanels::CatalogueDragCell* cell, toolkit::GestureRecognizer* pan);
    void handleCopyViewPan(toolkit::GestureRecognizer* pan);

    // The in-app drag items of a record (its identifier) and the preview that follows the
    // pointer (kept in dragPreview).
    QList<toolkit::DragItem> makeDragItems(const bindings::DragRecord& record);
    toolkit::DragPreview makeDragPreview(const QImage& thumbnail);

    // The editor as the delegate of the cells' pans: a pan runs with any other recognizer,
    // and begins only when it goes at least as much across as up or down.
    bool dragGestureShouldBegin(toolkit::GestureRecognizer& recognizer);
    bool dragGestureRecognizesSimultaneously(toolkit::GestureRecognizer& recognizer) const;

    // A long press on `cell` (a grid item) or `image` (a detail's or the copy view's)
    // starts an in-app session; once per view.
    void enableCellSystemDrag(editorpanels::CatalogueDragCell* cell);
    void enableViewSystemDrag(QWidget* image);

    // The session being polled, and whether its timer runs.
    toolkit::DragController* activeDragController() const { return activeDrag_; }
    bool isDragTimerRunning() const { return dragTimer_ != 0; }
    std::optional<toolkit::DragPreview> dragPreview;

private:
    class CatalogueDrops;
    class HeldDrag;
    friend class CatalogueDrops;
    friend class HeldDrag;
    // The grid record (and its type string for `event`) at dragIndexPath.
    std::optional<std::pair<std::string, bindings::DragRecord>> gridDragRecord(DragEvent event) const;
    std::optional<std::pair<std::string, bindings::DragRecord>> viewDragRecord(DragEvent event) const;
    void dispatchDragEvent(DragEvent event, const std::string& type, const bindings::DragRecord& record,
                           QPoint pixels);
    QPoint sessionPixels(const toolkit::DragSession& session) const;
    void startDragTimer(bool fromGrid);
    void stopDragTimer();
    void closeBrowserForDrag();
    bool isHomeLevel() const;
    // The record of the item the grid shows at `index`, by the grid's list rule.
    bindings::DragRecord gridRecordAt(int index) const;
    // The session hooks (BuildViewDragAndDropSessions.cpp).
    QList<toolkit::DragItem> gridDragItems(editorpanels::CatalogueDragCell* cell);
    QList<toolkit::DragItem> viewDragItems();
    toolkit::DragPreview gridLiftPreview(editorpanels::CatalogueDragCell* cell);
    toolkit::DragPreview viewLiftPreview(QWidget* image);
    void gridDragWillBegin(toolkit::DragController* controller);
    void viewDragWillBegin(toolkit::DragController* controller);
    void gridDragDidEnd(toolkit::DragSession& session, editorpanels::CatalogueDragCell* cell);
    void viewDragDidEnd(toolkit::DragSession& session);
    bool dropShouldHandle(const toolkit::DragSession& session) const;
    toolkit::DropOperation sceneDropUpdate(toolkit::DragSession& session);
    void sceneDropExit(toolkit::DragSession& session);
    void scenePerformDrop(toolkit::DragSession& session);
    toolkit::DropOperation gridDropUpdate(toolkit::DragSession& session);
    void gridPerformDrop(toolkit::DragSession& session);
    void installCatalogueDrops();
    void installCopyViewPan();
    // Until the mouse button is released, every move of the pointer (in global points) and
    // the release, wherever they land: a drag whose cell the closing browser took away
    // goes on this way. Ends with `owner`.
    void followPointerUntilRelease(QObject* owner, std::function<void(QPointF)> moved,
                                   std::function<void(QPointF)> released);
    // A cell's drag that lost its cell: the finger in the screen's view moved, or lifted.
    void followCellFinger(QPointF finger);
    void finishCellDrag(QPointF finger);
    void releaseGridDrag(QPointF finger, QWidget* cell);
    // The thumbnail of the dragged record, for its preview.
    QImage dragThumbnail_;
    bool dragIsObject_ = true;
    QPointer<toolkit::DragController> activeDrag_;
    std::uint64_t dragTimer_ = 0;
    CatalogueDrops* catalogueDrops_ = nullptr;
    // A view drag cancelled at the edge band: later updates cancel, nothing more is sent.
    bool viewDragCancelled_ = false;
    // ------------------------------------------------------------------------------------

    // Selection's contextual menu
    // BuildViewContextualMenu*.cpp. What the menu's buttons ask of the screen (the value
    // buttons, renaming, deleting, copying into the copy view), the menu shown exactly while
    // something is selected, its two forms (small: the icons, at the right edge; full: icons
    // and titles, the width of the language's longest titles) switched by a horizontal drag
    // on the menu, its height, its corners, and the value slider beside it. Copying, showing
    // the slider and starting a rename always leave the menu small.
public:
    // The tallest the menu is made, but on a four-inch phone on its side, where it keeps a
    // margin from the view's top and bottom.
    static constexpr double kContextualMenuMaxHeight = 357;
    static constexpr int kFourInchNativeHeight = 1136;
    // How far left of its start a drag may take a small menu's edge (regular-regular class,
    // the others).
    static constexpr double kRegularMenuDragBound = -140;
    static constexpr double kCompactMenuDragBound = -175;
    // The switch between the forms, the menu's fade with the selection and the slider's
    // arrival (seconds).
    static constexpr double kMenuFormDuration = 0.25;
    static constexpr double kMenuFadeDuration = 0.5;
    static constexpr double kSliderDissolveDuration = 0.5;
    // The slider beside the menu: the height slider this much lower than the others, this
    // far left of the menu.
    static constexpr double kHeightSliderDrop = 50;
    static constexpr double kSliderMenuGap = 3;
    static constexpr const char* kMultiSelectionCopyImage = "editbar_black_multiselection_copy_icon";

    // What the menu's buttons ask (the menu has made its own core calls before).
    void didTapThicknessButton(editorpanels::ContextualButton* sender);
    void didTapHeightButton(editorpanels::ContextualButton* sender);
    void didTapOpacityButton(editorpanels::ContextualButton* sender);
    void didTapAltitudeButton(editorpanels::ContextualButton* sender);
    void didTapRenameRoomButton(editorpanels::ContextualButton* sender);
    void didTapContextualDeleteButton(editorpanels::ContextualButton* sender);
    void didTapCopyButton(editorpanels::ContextualButton* sender);

    // The form's width now, then animated into place; the state follows.
    void setContextualMenuFull(bool full);
    // The menu's drag: every state of its pan.
    void contextualPanGesture(toolkit::GestureRecognizer* pan);
    // The menu's widths: small by the size class, full by the language.
    double contextualMenuSmallWidth() const;
    double contextualMenuExpandedWidth() const;
    // Where the slider stands beside the menu for its mode (the screen's points); the
    // layout passes put it there.
    QRectF contextualSliderFrame() const;
    void placeContextualSlider();
    // The copied object's catalogue record: the first category that lists `id`, walking the
    // joinery categories, then those by room, then those by kind of furnishing; the
    // category's objects and the record's index among them.
    struct CatalogueMatch {
        std::vector<bindings::ObjectInformation> objects;
        int index = 0;
    };
    static std::optional<CatalogueMatch> findInCatalogue(bindings::Application& app, const std::string& id);
    // The fades' end; nothing to do.
    void handleContextualMenuAnimationDidFinish() {}

private:
    class ContextualMenuReceiver;
    // The menu's delegate and its drag, once.
    void installContextualMenu();
    using ChangingFlag = void (bindings::ContextualMenuInterface::*)(bool);
    void toggleContextualValue(editorpanels::ContextualButton* button, ChangingFlag flag,
                               editorpanels::ContextualButton* partner);
    // Right margin 0, the small form's corners and insets, the small form.
    void makeContextualMenuSmall();
    std::shared_ptr<ContextualMenuReceiver> contextualMenuReceiver_;
    // ------------------------------------------------------------------------------------

    // Settings panel
    // BuildViewSettingsPanel.cpp. The panel shown in place of the tool bar (the home bar's
    // settings button), closed by Esc, by a tap on the render view or on one of the bars
    // (a tap that still reaches the bar), every close saving the settings; its corners and
    // height by device, orientation and size class; the keyboard lifting it; and what the
    // panel reports: the edition mode, the pad, the scale bar, the units and the credits.
public:
    // The panel's fades (seconds).
    static constexpr double kSettingsDissolveDuration = 0.5;
    // The credits screen, presented as a sheet with this property set.
    static constexpr const char* kCreditsScreen = "CreditsViewController";
    static constexpr const char* kCreditsInGameProperty = "isInGame";

    // Opens the panel on the core's edition mode (2D rows in the plan, 3D rows otherwise).
    void showSettingsPanel();
    // Saves the settings and fades the panel out, the bars back; nothing while hidden.
    Q_INVOKABLE void removeSettingsView();
    // The render view's tap with the panel shown closes it.
    void closeSettingsPanelOnTap();
    // The panel as tall as its rows, within the view less twice the margin; a phone upright
    // keeps the laid-out height. The layout is then animated.
    void fitSettingsPanelHeight();
    // The keyboard: a phone makes room in the panel's scroll view, a tablet lifts the panel.
    void settingsPanelKeyboardWillShow(double keyboardHeight);
    void settingsPanelKeyboardWillHide();
    // A tablet's size class changed: the shown panel's corners follow.
    void settingsPanelTraitCollectionDidChange();

    // What the panel reports (it has written the setting first).
    void didTapStateSegmentedControl(toolkit::SegmentedControl* sender);
    void didChangeDirectionalPad(toolkit::Switch* sender);
    void didChangeScaleView(toolkit::Switch* sender);
    void didTapMeasureUnitsSegmentedControl(toolkit::SegmentedControl* sender);
    void didTapCreditsButton(toolkit::Button* sender);

    // The scroll view's content inset before the keyboard changed it.
    std::optional<QMargins> settingsViewContentInsets;

private:
    class SettingsReceiver;
    // The panel's delegate, its presenting screen and the closing taps, once.
    void installSettingsPanel();
    // One tap each on the bars that close the panel without taking the tap from them.
    void installSettingsDismissTaps();
    void updateSettingsPanelCorners();
    // Where the panel's bottom rests without the keyboard, from the view's bottom.
    double settingsPanelRestingBottom() const;
    std::shared_ptr<SettingsReceiver> settingsReceiver_;
    // ------------------------------------------------------------------------------------

public slots:
    // The repaint timer fired: the render view is marked for display.
    void glkViewNeedsDisplay();

signals:
    // The render view was marked for display.
    void displayRequested();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void traitCollectionDidChange(const toolkit::SizeClass& previous) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The render view's input, as the core's touches.
    void touchesBegan(const std::vector<toolkit::Touch>& touches) override;
    void touchesMoved(const std::vector<toolkit::Touch>& touches) override;
    void touchesEnded(const std::vector<toolkit::Touch>& touches) override;
    void touchesCancelled(const std::vector<toolkit::Touch>& touches) override;
    void wheel(double notches, int x, int y, Qt::KeyboardModifiers modifiers) override;
    void key(bool pressed, int qtKey, const QString& text, Qt::KeyboardModifiers modifiers) override;
    enum class TouchStep { Began, Moved, Ended };
    void forwardTouches(TouchStep step, const std::vector<toolkit::Touch>& touches);

    void setNeedsDisplay();
    // Gives the core the render size of `points` (truncated pixels) unless it has it.
    void giveRenderSize(const QSizeF& points);

    // Loading.
    void buildOutlets();
    void setUpDelegates();
    void dropPendingOpenedFile();
    // Appearing.
    void attachToCore();
    void attachPanels();
    void addKeyboardObservers();
    void installDropInteractions();
    void configureEditor();
    void registerBrowserCells();
    void updateMargin();
    void configurePanelsLook();
    void updateCameraViewHeight();
    void configureDimensionField();
    void markEditorReached();
    void installGestureRecognizers();
    void copySelectedObjectToCopyView();
    void showIndoorArea();
    void layoutContextualMenu();
    void updateAutoPanBorders();
    // Leaving.
    void removeKeyboardObservers();

    // Layout.
    void placeViews();
    void updateViewConstraints();
    void transitionPanels(const QSizeF& size);
    void finishSizeTransition(const QSizeF& size);
    void deselectSenderButton();
    static void deselect(toolkit::Button* button);

    // What the layout asks of the camera view, the selection's menu and the settings
    // panel (BuildViewSettingsPanel.cpp).
    void updateCameraViewHeightAfterRotation();
    void updateContextualMenuCorners();
    void fitContextualMenuHeight();
    void updateSettingsPanelLayout();
    void updateSettingsPanelConstraints();

    // What the core events ask of the selection's menu (BuildViewContextualMenu.cpp) and
    // the browser.
    void refreshContextualMenuVisibility();
    void showContextualSlider(editorpanels::SliderMode mode);
    void showPickedMaterial();

    // The shapes of the contextual menu's events: a button shown exactly while its flag
    // is true (then the menu re-fitted), a button selected exactly while it is, and a
    // value slider shown while its editing runs.
    using MenuButton = editorpanels::ContextualButton* (editorpanels::ContextualMenu::*)() const;
    using MenuFlag = bool (bindings::ContextualMenuInterface::*)();
    void followAvailability(MenuButton button, MenuFlag flag);
    void followState(MenuButton button, MenuFlag flag);
    // Whether the slider is now shown.
    bool followSlider(MenuButton button, MenuFlag flag, editorpanels::SliderMode mode);
    void removeContextualSlider();
    // The rename ends and the text being typed anywhere in the screen loses its focus.
    void endRenamingAndEditing();
    // Any text being typed in the screen loses its focus.
    void endEditing();
    void updateUndoRedo();

    bindings::Application& app_;
    bindings::ProjectManager& projectManager_;
    toolkit::RenderView* glkView_ = nullptr;
    toolkit::TouchTranslator* touches_ = nullptr;
    std::unique_ptr<toolkit::Coalescer> renderingTimer_;
    bool drawing_ = false;
    // The render size the core was given last, in pixels.
    QSize renderSize_;
    bindings::DelegateRegistration appRegistration_;
    bindings::DelegateRegistration contextualMenuRegistration_;
    bindings::DelegateRegistration projectManagerRegistration_;

    BuildViewOutlets outlets_;
    BuildViewConstraints constraints_;
    // The unattached button senderButton starts as, and the one it is now.
    std::unique_ptr<toolkit::Button> initialSenderButton_;
    QPointer<toolkit::Button> senderButton_;
    bool browserAllowsDrag_ = false;
    bool gesturesInstalled_ = false;
    // The keyboard's observers while the screen is shown.
    QPointer<toolkit::NotificationCenter> keyboardCenter_;
    std::uint64_t keyboardShowObserver_ = 0;
    std::uint64_t keyboardHideObserver_ = 0;
    // Owned here while out of the view; destroyed before the view's children are.
    std::unique_ptr<editorpanels::SliderView> contextualSlider_;
};

} // namespace editor

// The editor's bars and panels over the recording doubles: where each panel is, which
// panels the plan and the 3D view show, the bars' heights per size class, the tool bar in
// narrow windows, the browser's grid and a tap on the render view.
#include <gtest/gtest.h>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Projects/ScreenshotView.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace build_view_panels_test {

using bindings::EditionModeState;
using editor::BuildViewConstraints;
using editor::BuildViewController;
using editorpanels::SceneStyle;

// Opens the editor at a chosen device and window size and compares its widgets' geometry,
// visibility, opacity and constraints with tables of expected values. A test puts its inputs in
// place first, in the doubles' answers, the screen's state or a constraint, then triggers one
// update of the screen and reads the result. Where a constraint has been changed, settle() runs
// before the geometry is read. Several loops reuse one screen for all their rows, so a row starts
// from what the row before left unless the loop resets it.
class EditorLayout : public editor::testing::BuildViewFixture {
protected:
    // Every panel an edition mode may hide, shown.
    void showAll() {
        // With all panels shown beforehand, a panel found hidden afterwards must have been hidden
        // by the call under test. Without this reset, a row would inherit hidden panels from the
        // row before it.
        for (QWidget* view : modePanels()) view->show();
    }
    // The order is a contract: shown() reports in this order, and the bool lists of the edition
    // mode table are written column by column to match. A panel inserted in the middle shifts the
    // meaning of each later column.
    std::vector<QWidget*> modePanels() const {
        return {ui().compassView,
                ui().cameraView,
                ui().directionalPad,
                ui().scaleView,
                ui().surfaceView,
                ui().toolEditBar->quotationButton(),
                ui().cameraView->lockButton(),
                ui().cameraView->space()};
    }
    std::vector<bool> shown() const {
        std::vector<bool> result;
        // isHidden() reads the widget's own flag and ignores its parents. That is why the lock
        // button can count as shown while the camera view around it is hidden, as the plan rows of
        // the table expect.
        for (QWidget* view : modePanels()) result.push_back(!view->isHidden());
        return result;
    }
};

// --- Where the panels are ----------------------------------------------------------------

TEST_F(EditorLayout, APhoneUprightAndATabletPlaceEachPanelWhereTheLayoutSays) {
    struct Case {
        Idiom idiom;
        int nativeHeight;
        int orientation;
        // True where the tool bar's width follows the view's, false where it comes from the
        // constant of its width constraint. The same flag decides whether the edit bar is expected
        // above the tool bar or beside it.
        bool toolBarSpans;
    };
    const int portrait = toolkit::DeviceProfile::kOrientationPortrait;
    const int landscape = toolkit::DeviceProfile::kOrientationLandscapeLeft;
    for (const Case c :
         {Case{Idiom::Phone, 2532, portrait, true}, Case{Idiom::Pad, 2048, landscape, false}}) {
        SCOPED_TRACE(c.nativeHeight);
        // The device has to be set before open(), because the window size passed there is read
        // from the current profile.
        useDevice(c.idiom, c.nativeHeight, c.orientation);
        app->answers.indoorAreaSize = 42.5f;
        const toolkit::DeviceProfile& profile = toolkit::DeviceProfile::current();
        BuildViewController& screen = open(profile.screenSize().toSize());
        const QRect view = screen.rect();
        const QMarginsF safe = profile.safeAreaInsets();
        // The margin is read from the screen, not written as a number, so the same expectations
        // serve both devices. The casts to int match the whole points of QWidget geometry.
        const int m = static_cast<int>(screen.state.margin);
        const auto frame = [](QWidget* w) { return w->geometry(); };

        EXPECT_EQ(frame(ui().whiteView), view);
        EXPECT_TRUE(ui().whiteView->isHidden());
        EXPECT_EQ(frame(ui().homeBar).topLeft(), QPoint(int(safe.left()), int(safe.top()) + m));
        EXPECT_EQ(frame(ui().homeBar).width(), BuildViewController::kHomeBarCollapsedWidth);
        // QRect::bottom() is top + height - 1, hence the + 1 here and in the later checks. A bar
        // at 10 with height 40 has bottom 49, so with a margin of 8 the next one starts at 49 + 1
        // + 8 = 58.
        EXPECT_EQ(frame(ui().toolEditBar).top(), frame(ui().homeBar).bottom() + 1 + m)
            << "under the home bar";
        EXPECT_EQ(frame(ui().viewBar).right() + 1, view.width() - int(safe.right()) - m) << "top right";
        EXPECT_EQ(frame(ui().viewBar).top(), int(safe.top()) + m);
        EXPECT_EQ(frame(ui().cameraView).top(), frame(ui().viewBar).bottom() + 1 + m);
        EXPECT_EQ(frame(ui().compassView).top(), frame(ui().cameraView).bottom() + 1 + m);

        const QRect toolBar = frame(ui().toolBar);
        // The gap under the tool bar is a fixed 8 points above the safe area, not the margin m
        // used for the other bars.
        EXPECT_EQ(toolBar.bottom() + 1, view.height() - int(safe.bottom()) - 8) << "at the bottom";
        // QRect::center() rounds to whole points, so two rectangles whose widths differ by an odd
        // number can have centres one point apart though they are centred on each other.
        EXPECT_NEAR(toolBar.center().x(), view.center().x(), 1) << "centred";
        if (c.toolBarSpans) {
            // The left inset is counted for both sides, so this holds only while the left and
            // right safe areas are equal, as on an upright phone.
            EXPECT_EQ(toolBar.width(), view.width() - 2 * (int(safe.left()) + m));
            EXPECT_EQ(frame(ui().editBar).right(), toolBar.right()) << "the edit bar above its right end";
            EXPECT_LT(frame(ui().editBar).bottom(), toolBar.top());
        } else {
            EXPECT_EQ(toolBar.width(), screen.constraints().toolBarWidthConstraint.constant());
            EXPECT_GT(frame(ui().editBar).left(), toolBar.right()) << "the edit bar at its right";
            EXPECT_EQ(frame(ui().editBar).bottom(), toolBar.bottom());
        }
        // The browser opens above the tool bar, as wide as it.
        screen.constraints().browserContainerHeightConstraint.setConstant(300);
        // The height constant was set by hand, with no catalogue button selected, so this covers
        // the constraints alone. The geometry is stale until the layout has run.
        settle();
        EXPECT_EQ(frame(ui().browserContainerView).width(), toolBar.width());
        EXPECT_EQ(frame(ui().browserContainerView).left(), toolBar.left());
        EXPECT_LT(frame(ui().browserContainerView).bottom(), toolBar.top());
        EXPECT_EQ(frame(ui().browserContainerView).height(), 300);

        EXPECT_LT(frame(ui().directionalPad).bottom(), toolBar.top()) << "bottom left";
        EXPECT_EQ(frame(ui().directionalPad).left(), int(safe.left()) + m);
        EXPECT_EQ(frame(ui().scaleView).left(), int(safe.left()) + m);
        // The surface panel touches the view's top edge itself; the safe area's top inset is not
        // added, unlike for the home bar and the view bar.
        EXPECT_EQ(frame(ui().surfaceView).top(), 0) << "top centre";
        EXPECT_NEAR(frame(ui().surfaceView).center().x(), view.center().x(), 1);
        // The small menu stands against the edge, the full one at the margin.
        for (const auto& [menuState, inset] :
             {std::pair{editorpanels::MenuState::small, 0}, std::pair{editorpanels::MenuState::full, m}}) {
            // The order small, then full matters: the checks on the copy panel after the loop are
            // made with the full menu in place.
            ui().contextualMenu->setMenuState(menuState);
            // The inset depends on the menu's state, so the test asks for a new layout itself
            // after changing that state.
            toolkit::setNeedsLayout(&screen);
            settle();
            EXPECT_EQ(frame(ui().contextualMenu).right() + 1, view.width() - int(safe.right()) - inset);
        }
        EXPECT_NEAR(frame(ui().contextualMenu).center().y(), view.center().y(), 1) << "centred";
        EXPECT_LT(frame(ui().copyView).right(), frame(ui().contextualMenu).left());
        EXPECT_EQ(frame(ui().copyView).top(), frame(ui().contextualMenu).top());
        EXPECT_EQ(frame(ui().screenshotView).bottom() + 1, view.height());
        // The screenshot panel waits with no height on the bottom edge. For an empty QRect
        // bottom() is top - 1, so the check above also puts its top at view.height().
        EXPECT_EQ(frame(ui().screenshotView).height(), 0);
        // The settings panel stands on the view's bottom, raised by its bottom constraint.
        EXPECT_EQ(frame(ui().settingsView).bottom() + 1,
                  view.height() + int(screen.constraints().settingsViewBottomConstraint.constant()));
        // The casts give the braced list one element type; pointers to different widget classes
        // would not deduce to a common one.
        for (QWidget* w :
             {static_cast<QWidget*>(ui().contextualMenu), static_cast<QWidget*>(ui().copyView),
              static_cast<QWidget*>(ui().renameView), static_cast<QWidget*>(ui().settingsView),
              static_cast<QWidget*>(ui().infoView), static_cast<QWidget*>(ui().editCotationTextField),
              static_cast<QWidget*>(ui().developerButton)})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_FALSE(ui().compassImageView->image().isNull()) << "the compass rose";
        // The panels that present from the editor know it; the area shows the core's.
        EXPECT_EQ(ui().homeBar->superViewController(), &screen);
        EXPECT_EQ(ui().contextualMenu->superViewController(), &screen);
        // The expected text comes from the double's own formatting of the same area, so the test
        // ties the label to the core's answer and not to a particular number format.
        EXPECT_EQ(ui().surfaceView->surfaceLabel()->text(),
                  QString::fromStdString(app->localizeAreaSize(app->answers.indoorAreaSize)));
    }
}

// --- Panels for an edition mode ----------------------------------------------------------

TEST_F(EditorLayout, EachEditionModeShowsItsPanelsForTheStyleAndTheCameraControl) {
    BuildViewController& screen = open(QSize(390, 844));
    // compass, camera view, pad, scale, surface, wall dimensions, lock, lock's spacer
    struct Case {
        EditionModeState state;
        SceneStyle style;
        const char* control;
        // The stored choice for the scale bar. It counts only in the plan with the project style:
        // the second row turns it off and loses the scale bar, while the 3D rows hide the bar even
        // with the flag on.
        bool scaleFlag;
        std::vector<bool> shown;
    };
    const bool T = true, F = false;
    // Two rows traced: in the 3D view with the project style, "Arrow" gives compass, camera view
    // and pad, then hides scale, surface and wall dimensions and keeps the lock and its spacer.
    // "Stick" or an empty control drops only the pad. With the screenshot style the 3D view keeps
    // nothing but the camera view, while the plan keeps the last three entries.
    const Case cases[] = {
        {EditionModeState::ePlan, SceneStyle::project, "Arrow", true, {F, F, F, T, T, T, T, T}},
        {EditionModeState::ePlan, SceneStyle::project, "Stick", false, {F, F, F, F, T, T, T, T}},
        {EditionModeState::eSwitchingToPlan, SceneStyle::project, "Arrow", true, {F, F, F, T, T, T, T, T}},
        {EditionModeState::ePlan, SceneStyle::screenshot, "Arrow", true, {F, F, F, F, F, T, T, T}},
        {EditionModeState::eSwitchingToPlan, SceneStyle::screenshot, "Stick", true, {F, F, F, F, F, T, T, T}},
        {EditionModeState::e3D, SceneStyle::project, "Arrow", true, {T, T, T, F, F, F, T, T}},
        {EditionModeState::e3D, SceneStyle::project, "Stick", true, {T, T, F, F, F, F, T, T}},
        {EditionModeState::eSwitchingTo3D, SceneStyle::project, "Arrow", false, {T, T, T, F, F, F, T, T}},
        {EditionModeState::eSwitchingTo3D, SceneStyle::project, "", true, {T, T, F, F, F, F, T, T}},
        {EditionModeState::e3D, SceneStyle::screenshot, "Arrow", true, {F, T, F, F, F, F, F, F}},
        {EditionModeState::eSwitchingTo3D, SceneStyle::screenshot, "Stick", true, {F, T, F, F, F, F, F, F}},
        // Any other mode leaves the panels as they are.
        {EditionModeState::eSecond3D, SceneStyle::project, "Arrow", false, {T, T, T, T, T, T, T, T}},
        {EditionModeState::eSecond3D, SceneStyle::screenshot, "Stick", false, {T, T, T, T, T, T, T, T}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.state) << " style "
                                        << static_cast<int>(c.style) << " control " << c.control);
        // Comes before the inputs and the call in each pass, which is also what makes the last two
        // rows meaningful: a mode that touches nothing must leave eight shown panels.
        showAll();
        screen.state.creationStyle = c.style;
        app->settings.answers.cameraControl = c.control;
        defaults().setFlag(QString::fromLatin1(BuildViewController::kScaleViewShownKey), c.scaleFlag);
        screen.applyEditionModeToPanels(c.state);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(EditorLayout, TheTexturesButtonIsOfferedOnlyInThe3DViewAndTheIdleToolBarDims) {
    BuildViewController& screen = open(QSize(390, 844));
    editorpanels::ToolBarButton* textures = ui().toolBar->texturesButton();
    struct Case {
        EditionModeState state;
        bool flag;
        double alpha;
    };
    // The order of the rows counts. The last mode does not set the textures button, so its
    // expected flag and 1.0 are what the eSwitchingTo3D row just before it left behind.
    for (const Case c : {Case{EditionModeState::ePlan, false, 0.3}, Case{EditionModeState::e3D, true, 1.0},
                         Case{EditionModeState::eSwitchingToPlan, false, 0.3},
                         Case{EditionModeState::eSwitchingTo3D, true, 1.0},
                         // Left as the 3D view set them.
                         Case{EditionModeState::eSecond3D, true, 1.0}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        toolkit::setAlpha(ui().toolBar, 1.0);
        // The plan button is made half transparent and disabled on purpose, and the tool bar
        // opaque, so that the values expected below can only come from the call. The plan button
        // must recover in each of the five modes.
        toolkit::setAlpha(ui().viewBar->planButton(), 0.5);
        ui().viewBar->planButton()->setEnabled(false);
        screen.applyEditionModeToPanels(c.state);
        EXPECT_EQ(textures->enabledFlag(), c.flag);
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(textures), c.alpha);
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().toolBar), BuildViewController::kToolBarIdleAlpha)
            << "the selection tool with no catalogue open";
        EXPECT_TRUE(ui().viewBar->planButton()->isEnabled());
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().viewBar->planButton()), 1.0);
    }

    // Another tool, or an open catalogue, keeps the bar as it is.
    toolkit::setAlpha(ui().toolBar, 1.0);
    // The loop left the bar at its idle opacity, so it was made opaque again first. Dimming needs
    // both the selection tool and no open catalogue; this half breaks the first condition.
    app->answers.currentTool = 3;
    screen.applyEditionModeToPanels(EditionModeState::e3D);
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().toolBar), 1.0);
    // Back to the selection tool, so that the open catalogue is now the only thing that can keep
    // the bar opaque.
    app->answers.currentTool = BuildViewController::kSelectionTool;
    ui().toolBar->objectsButton()->setSelected(true);
    // An open catalogue takes two steps here: the button is selected, and the screen is told that
    // it is the sender.
    screen.setSenderButton(ui().toolBar->objectsButton());
    screen.applyEditionModeToPanels(EditionModeState::e3D);
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().toolBar), 1.0);
}

TEST_F(EditorLayout, EnteringThePlanWithTheMaterialsOpenDeselectsTheTexturesButton) {
    BuildViewController& screen = open(QSize(390, 844));
    editorpanels::ToolBarButton* textures = ui().toolBar->texturesButton();
    // The textures button is both selected and the sender, which is how the materials count as
    // open. Both are set before the first mode change and have to survive it for the second one to
    // have something to close.
    textures->setSelected(true);
    screen.setSenderButton(textures);
    screen.applyEditionModeToPanels(EditionModeState::eSwitchingTo3D);
    EXPECT_TRUE(textures->isSelected()) << "the 3D view keeps the materials";
    // The plan does not offer the textures button, so its catalogue cannot stay open there. The
    // switching state is enough to deselect it; the test does not wait for ePlan.
    screen.applyEditionModeToPanels(EditionModeState::eSwitchingToPlan);
    EXPECT_FALSE(textures->isSelected());

    // Another catalogue stays open in the plan.
    ui().toolBar->objectsButton()->setSelected(true);
    screen.setSenderButton(ui().toolBar->objectsButton());
    screen.applyEditionModeToPanels(EditionModeState::ePlan);
    EXPECT_TRUE(ui().toolBar->objectsButton()->isSelected());
}

// --- Bar heights -------------------------------------------------------------------------

TEST_F(EditorLayout, TheBarsAreShorterInThe3DViewAndWithTheVisitLocked) {
    struct Case {
        Idiom idiom;
        int nativeHeight;
        double tall;
        double shortHeight;
    };
    // The last two numbers are the tall and short heights; both bars share them on a given device,
    // so one row serves the two inner loops.
    for (const Case c : {Case{Idiom::Phone, 2532, 122, 81}, Case{Idiom::Pad, 2048, 152, 102}}) {
        SCOPED_TRACE(c.nativeHeight);
        useDevice(c.idiom, c.nativeHeight);
        BuildViewController& screen = open(toolkit::DeviceProfile::current().screenSize().toSize());
        BuildViewConstraints& values = screen.constraints();
        // Only the finished 3D mode shortens the bar. eSwitchingTo3D comes last and expects the
        // tall value again, which also shows that the bar grows back from the short one.
        for (const auto& [state, height] :
             {std::pair{EditionModeState::ePlan, c.tall}, std::pair{EditionModeState::e3D, c.shortHeight},
              std::pair{EditionModeState::eSwitchingTo3D, c.tall}}) {
            app->answers.editionModeState = state;
            screen.updateToolEditBarHeight();
            settle();
            EXPECT_EQ(values.toolEditBarHeight.constant(), height) << static_cast<int>(state);
            // The constraint called a height runs along the bar's row, so it shows up as the
            // widget's width. Comparing it with height() would measure the other direction.
            EXPECT_EQ(ui().toolEditBar->width(), height) << static_cast<int>(state) << ": along its row";
        }
        // Locked comes first so that the second pass proves the view bar returns to its tall
        // height once the lock button is deselected.
        for (const auto& [locked, height] : {std::pair{true, c.shortHeight}, std::pair{false, c.tall}}) {
            ui().cameraView->lockButton()->setSelected(locked);
            screen.updateViewBarHeight();
            settle();
            EXPECT_EQ(values.viewBarHeightConstraint.constant(), height) << locked;
            EXPECT_EQ(ui().viewBar->height(), height) << locked;
        }
    }
}

// --- The tool bar in narrow windows ------------------------------------------------------

TEST_F(EditorLayout, AnIntermediateWindowGivesTheToolBarItsFixedWidthOnlyInCompactRegular) {
    struct Case {
        const char* name;
        int orientation;
        QSize window;
        bool fixed; // else spanning; empty: untouched
        bool touched;
    };
    const int portrait = toolkit::DeviceProfile::kOrientationPortrait;
    const int landscape = toolkit::DeviceProfile::kOrientationLandscapeLeft;
    // The first two pairs differ only in window width, 600 against 400 and 600 against 500, to put
    // one window on each side of the limit for that orientation. The last two have other size
    // classes and must keep the constraints they were built with.
    const Case cases[] = {
        {"landscape, between a third and a half", landscape, QSize(600, 1024), true, true},
        {"landscape, a third or less", landscape, QSize(400, 1024), false, true},
        {"portrait large tablet, above half", portrait, QSize(600, 1366), true, true},
        {"portrait large tablet, half or less", portrait, QSize(500, 1366), false, true},
        {"regular-regular", landscape, QSize(1024, 768), false, false},
        {"compact-compact", landscape, QSize(600, 400), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Device and orientation are set before the window opens, because the screen picks its
        // constraints while it is being laid out at that size.
        useDevice(Idiom::Pad, BuildViewController::kLargeTabletNativeHeight, c.orientation);
        BuildViewController& screen = open(c.window);
        const BuildViewConstraints& values = screen.constraints();
        // Untouched is a third outcome, not the same as fixed: here the width and the centring are
        // both active, whereas a fixed bar in a touched window has its centring switched off.
        if (!c.touched) {
            EXPECT_TRUE(values.toolBarWidthConstraint.isActive());
            EXPECT_TRUE(values.toolBarCenterXConstraint.isActive());
            EXPECT_FALSE(values.toolBarLeftConstraint.isActive());
            EXPECT_FALSE(values.iPhoneEditBarBottomConstraint.isActive());
            continue;
        }
        EXPECT_EQ(values.toolBarWidthConstraint.isActive(), c.fixed);
        // Centring and the left inset switch together, opposite to the width. With both active the
        // width follows from the window: 400 wide with an inset of 8 gives 400 - 2 * 8 = 384. An
        // active fixed width beside them would conflict.
        EXPECT_EQ(values.toolBarCenterXConstraint.isActive(), !c.fixed);
        EXPECT_EQ(values.toolBarLeftConstraint.isActive(), !c.fixed);
        if (c.fixed) {
            EXPECT_EQ(ui().toolBar->width(), values.toolBarWidthConstraint.constant());
        } else {
            EXPECT_TRUE(values.iPhoneEditBarBottomConstraint.isActive());
            EXPECT_EQ(ui().toolBar->width(), c.window.width() - 2 * values.toolBarLeftConstraint.constant());
            EXPECT_LE(ui().editBar->geometry().bottom(), ui().toolBar->geometry().top())
                << "the edit bar above the tool bar";
        }
    }
}

// --- The browser's grid ------------------------------------------------------------------

TEST_F(EditorLayout, TheBrowserGridSizesItsCellsFromTheToolBarsWidth) {
    using editorpanels::Category;
    using editorpanels::CollectionType;
    using editorpanels::ContentMode;
    BuildViewController& screen = open(QSize(391, 844));
    // The expected cell sizes below are worked out from 375, so the test stops here if the bar has
    // another width. The window is 391 wide because the bar leaves 8 points on each side.
    ASSERT_EQ(ui().toolBar->width(), 375);
    struct Case {
        const char* name;
        CollectionType type;
        ContentMode mode;
        Category cat;
        bool identifiers;
        double padding;
        double width;
        double height;
    };
    // Three columns need four gaps of 8, two at the edges and two between cells: (375 - 32) / 3 is
    // about 114.33. The category cells of 87.5 come from four columns with five gaps of 5: (375 -
    // 25) / 4.
    const double item = (375.0 - 32) / 3;
    // Identifiers add 46 points of height to object cells only; categories and materials ignore
    // them. A search shows results even while the type is still category, so the category decides
    // the shape: textures or no selection give the flat material cell, architecture gives the
    // object cell.
    const Case cases[] = {
        {"categories", CollectionType::category, ContentMode::collection, Category::object, false, 5, 87.5,
         87.5},
        {"categories with identifiers", CollectionType::category, ContentMode::collection, Category::object,
         true, 5, 87.5, 87.5},
        {"objects", CollectionType::object, ContentMode::collection, Category::object, false, 8, item, item},
        {"objects with identifiers", CollectionType::object, ContentMode::collection, Category::object, true,
         8, item, item + 46},
        {"materials", CollectionType::texture, ContentMode::collection, Category::texture, false, 8, item,
         item / 1.45},
        {"materials found", CollectionType::texture, ContentMode::search, Category::texture, true, 8, item,
         item / 1.45},
        {"search among material categories", CollectionType::category, ContentMode::search, Category::texture,
         false, 8, item, item / 1.45},
        {"search with no catalogue", CollectionType::category, ContentMode::search, Category::notSelected,
         false, 8, item, item / 1.45},
        {"search among object categories", CollectionType::category, ContentMode::search,
         Category::architecture, true, 8, item, item + 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.state.collectionType = c.type;
        screen.state.contentMode = c.mode;
        screen.state.cat = c.cat;
        // The flag lives in a shared object that outlasts the row, so each row writes it and none
        // relies on the value left before.
        shell::AppGlobals::shared().showsCatalogueIds = c.identifiers;
        // Reads the state and the flag set above, so it must follow them; it writes the padding
        // and the cell size back into the state and hands both to the grid's layout.
        screen.layoutBrowserCollection();
        EXPECT_DOUBLE_EQ(screen.state.padding, c.padding);
        EXPECT_NEAR(screen.state.cellWidth, c.width, 1e-9);
        EXPECT_NEAR(screen.state.cellHeight, c.height, 1e-9);
        const toolkit::FlowLayout& layout = ui().browserCollectionView->collectionLayout();
        EXPECT_EQ(layout.itemSize(), QSizeF(screen.state.cellWidth, screen.state.cellHeight));
        // The arguments are left, top, right, bottom: the sides follow the padding, while the top
        // stays at 8 and the bottom at 0 for each kind of cell.
        EXPECT_EQ(layout.sectionInsets(), QMarginsF(c.padding, 8, c.padding, 0));
        EXPECT_DOUBLE_EQ(layout.lineSpacing(), c.padding);
        EXPECT_DOUBLE_EQ(layout.itemSpacing(), c.padding);
        const bool categories = c.type == CollectionType::category;
        // Headers depend on the type alone, dragging on the mode too. A search with the category
        // type therefore has headers that scroll away, yet its cells can be dragged; only the
        // plain category grid refuses a drag.
        EXPECT_EQ(layout.pinsSectionHeaders(), !categories);
        EXPECT_EQ(screen.browserAllowsDrag(), !categories || c.mode == ContentMode::search);
    }
    // Pins the two derived sizes to plain numbers, since the table computes its expectations with
    // the same kind of formula as the layout.
    EXPECT_NEAR(item, 114.33, 0.01);
    EXPECT_NEAR(item / 1.45, 78.85, 0.01);
}

// --- A tap on the render view ------------------------------------------------------------

TEST_F(EditorLayout, AClickOnTheRenderViewClosesTheCatalogueDimsTheToolBarAndStillReachesTheCore) {
    BuildViewController& screen = open(QSize(390, 844));
    editorpanels::ToolBarButton* objects = ui().toolBar->objectsButton();
    objects->setSelected(true);
    screen.setSenderButton(objects);
    // The browser's height is what makes the catalogue count as open for the tap; the second half
    // of the test sets it to 0 and gets a different result with the same selected button.
    screen.constraints().browserContainerHeightConstraint.setConstant(300);
    toolkit::setAlpha(ui().toolBar, 1.0);
    settle();
    // Emptied after the layout has settled, so that the touches counted below come from the tap
    // alone.
    callLog.clear();

    // Half of the 390 points across and near the top, well above the browser, so the click lands
    // on the render view itself.
    toolkit::testing::tap(screen.glkView(), QPoint(195, 200));
    settle();
    EXPECT_FALSE(objects->isSelected());
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().toolBar), BuildViewController::kToolBarIdleAlpha);
    const Lines touches = take({"dispatchTouch"});
    // Exactly one begin and one end: closing the catalogue must neither swallow the tap nor send
    // it twice. The size is asserted because the next lines index into the list.
    ASSERT_EQ(touches.size(), 2u);
    // rfind with position 0 is a prefix test; the rest of the logged line is left unchecked.
    EXPECT_EQ(touches[0].rfind("dispatchTouchBegan", 0), 0u);
    EXPECT_EQ(touches[1].rfind("dispatchTouchEnded", 0), 0u);

    // With the catalogue closed, the button keeps its selection.
    objects->setSelected(true);
    screen.constraints().browserContainerHeightConstraint.setConstant(0);
    toolkit::testing::tap(screen.glkView(), QPoint(195, 200));
    EXPECT_TRUE(objects->isSelected());
}

} // namespace build_view_panels_test

// The tool bar's tools in the editor over the recording doubles, with taps on the tool
// bar's buttons: the tracers and their banner, the three catalogues, the browser's height
// for each device and keyboard, its animations, the header's home levels and closing it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace build_view_browsers_test {

using editor::BuildViewController;
using editorpanels::BrowserHeader;
using editorpanels::Category;
using editorpanels::CollectionType;
using editorpanels::ContentMode;
using editorpanels::ToolBarButton;
using toolkit::DeviceProfile;

// The recording application whose tool follows the core's rule: the tool asked for
// becomes current, and asking for the current one again gives the selection tool.
class ToolFollowingApplication : public bindings::testing::RecordingApplication {
public:
    using RecordingApplication::RecordingApplication;
    // The comparison uses the tool held before the request. With tool 4 current, asking for 4
    // gives kSelectionTool, while asking for 1 simply makes 1 current. Button tests rely on this
    // to see a second tap switch a tracer off.
    void switchCurrentTool(std::int32_t tool) override {
        // The base class gets the request first, so the call log holds the tool asked for and not
        // the one that results. Two taps on a tracer therefore log the same line twice.
        RecordingApplication::switchCurrentTool(tool);
        answers.currentTool = tool == answers.currentTool ? BuildViewController::kSelectionTool : tool;
    }
};

// Expected wording comes from the same key lookup as the toolkit's texts, so the assertions hold
// whatever the texts say in the language in use.
QString text(const char* key) {
    return toolkit::Texts::get(QString::fromLatin1(key));
}

// Tests read three things: the call log for what was asked of the core, the editor's state and
// constraints for what was decided at once, and the widgets' geometry and alpha for what the clock
// has played so far. An assertion before advance() and one after it therefore check different
// things.
class EditorBrowsers : public editor::testing::BuildViewFixture {
protected:
    // The core is the test application's own except for the application object, replaced by the
    // double that follows the tool rule. It writes to the fixture's callLog, which is where take()
    // finds its lines in order with the database's.
    shell::CoreObjects makeCore() override {
        shell::CoreObjects core = EditorTestApp::makeCore();
        core.app = std::make_unique<ToolFollowingApplication>(callLog);
        return core;
    }

    // The base set-up runs first, since the lines below need its app. No editor is opened here: a
    // test may still change the project or the device before it calls open().
    void SetUp() override {
        BuildViewFixture::SetUp();
        useDevice(Idiom::Phone, 2532);
        project = bindings::testing::FakeProject::make("uuid-1", "Home");
        app->projectManager.answers.currentProject = project->project();
        const auto category = [this](const char* id) { return records.category({id, id, 0}); };
        // The answers are keyed by catalogue root. "objects" has two categories and the other
        // roots one, so a count of 2 tells that root apart; roots with one category are told apart
        // by the id.
        app->databaseManager.answers.subCategories["objects"] = {category("living"), category("kitchen")};
        app->databaseManager.answers.subCategories["furnishings"] = {category("sofas")};
        app->databaseManager.answers.subCategories["joineries"] = {category("doors")};
        app->databaseManager.answers.subCategories["materials"] = {category("woods")};
    }

    // The editor on the phone upright, animations on the fixture's clock.
    BuildViewController& openClocked() {
        // The editor is opened before the animator changes mode, so what the tests time starts
        // after the opening. From then on animations move with the fixture's scheduler, and a test
        // has to call advance() to see a layout or a fade progress.
        BuildViewController& screen = open(QSize(390, 844));
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
        return screen;
    }

    // Settling does not play clocked animations to their end: after this call tests still find the
    // layout animating, and need advance() to reach the final height.
    void tapTool(ToolBarButton* button) {
        toolkit::testing::tap(button);
        settle();
    }

    // The constraint's constant is the target height and changes as soon as the browser opens or
    // closes. The container's height() gets there only with the animation, so tests read the
    // constant first and the height after advancing.
    double browserConstant() const {
        return editorScreen->constraints().browserContainerHeightConstraint.constant();
    }
    // Restricted to the container's geometry, so that a fade of the same view does not count as a
    // layout animation.
    bool layoutAnimating() {
        return environment().animator().isAnimating(ui().browserContainerView, "geometry");
    }
    // What the header shows: its title, the category row, the back button, the pipette.
    struct HeaderLook {
        QString title;
        bool categoryRow;
        bool back;
        bool pipette;
        // Comparing the whole look in one assertion also catches an element left visible from the
        // previous header, which checks of the expected elements alone would miss.
        bool operator==(const HeaderLook&) const = default;
    };
    // The values follow the field order of HeaderLook: title, category row, back, pipette.
    // isHidden() reports a widget's own hidden flag, so the answer does not depend on whether its
    // ancestors are on screen.
    HeaderLook header() const {
        const BrowserHeader& h = *ui().browserHeader;
        return {h.titleLabel()->text(), !h.categoryView()->isHidden(), !h.backButton()->isHidden(),
                !h.pipetteButton()->isHidden()};
    }
    // The banner stays unhidden after its fade, so its alpha, not isHidden(), tells whether the
    // user can see it.
    double bannerAlpha() const { return toolkit::alphaOf(ui().infoView); }
    QString bannerText() const { return ui().infoView->label()->text(); }

    // Google Test builds a new fixture for every test, so changes a test makes to the project,
    // such as its tutorial flag, do not reach the next one. Within a test they last across the
    // editors it opens.
    bindings::testing::CatalogueRecords records;
    std::shared_ptr<bindings::testing::FakeProject> project;
};

// --- The tracers -------------------------------------------------------------------------

TEST_F(EditorBrowsers, EachTracerButtonTappedTwiceSwitchesItsToolOnThenOffAndSaysSo) {
    // The button is given as a member function of the tool bar and not as a pointer to a widget,
    // because the table is built before the case's editor, and so its tool bar, is opened.
    struct Case {
        const char* name;
        ToolBarButton* (editorpanels::ToolBar::*button)() const;
        int tool;
        const char* on;
        const char* off;
    };
    for (const Case c :
         {Case{"terrain", &editorpanels::ToolBar::terrainButton, 2, "TRACER_TERRAIN_ACTIVE",
               "TRACER_TERRAIN_DESACTIVE"},
          Case{"wall", &editorpanels::ToolBar::wallButton, 4, "TRACER_MUR_ACTIVE", "TRACER_MUR_DESACTIVE"},
          Case{"room", &editorpanels::ToolBar::roomButton, 3, "TRACER_PIECE_ACTIVE",
               "TRACER_PIECE_DESACTIVE"}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new editor on the same core. The previous case ended with the selection
        // tool current, so the first tap here switches on and does not toggle off.
        openClocked();
        ToolBarButton* button = (ui().toolBar->*c.button)();
        const std::string request = "switchCurrentTool " + std::to_string(c.tool);

        tapTool(button);
        // take() returns the logged lines of the named calls, in the order they were made: the
        // tool changes before the selection is cleared, and the redraw request comes last.
        EXPECT_EQ(take({"switchCurrentTool", "clearSelection", "update"}),
                  (Lines{request, "clearSelection", "update 100"}));
        EXPECT_EQ(app->answers.currentTool, c.tool);
        EXPECT_EQ(bannerText(), text(c.on));
        EXPECT_FALSE(ui().infoView->isHidden());
        EXPECT_EQ(bannerAlpha(), 1.0);
        // Two steps check both ends of the banner's life: still opaque exactly when the delay is
        // over, then transparent once the fade has passed, with 0.1 s to spare.
        advance(BuildViewController::kInfoFadeDelay);
        EXPECT_EQ(bannerAlpha(), 1.0) << "kept a second before it fades";
        advance(BuildViewController::kInfoFadeDuration + 0.1);
        EXPECT_EQ(bannerAlpha(), 0.0);
        EXPECT_FALSE(ui().infoView->isHidden()) << "it stays, transparent";

        // The second tap asks for the same tool, which the core turns into the selection.
        tapTool(button);
        // A single line is expected although the first tap logged the same request: the earlier
        // take() removed that one from the log.
        EXPECT_EQ(take({"switchCurrentTool"}), Lines{request});
        EXPECT_EQ(app->answers.currentTool, BuildViewController::kSelectionTool);
        EXPECT_EQ(bannerText(), text(c.off));
        EXPECT_EQ(bannerAlpha(), 1.0);
        // Long enough for the delay and the fade together, so the "off" text has gone before the
        // next case starts.
        advance(3.1);
        EXPECT_EQ(bannerAlpha(), 0.0);
    }
}

// Choosing a tracer closes the browser and deselects its button, yet senderButton() still names
// the button that opened it. Selection and sender are separate: the first says whether the browser
// is open, the second whose browser it was.
TEST_F(EditorBrowsers, ATracerClosesTheOpenBrowserWithoutForgettingItsButton) {
    BuildViewController& screen = openClocked();
    tapTool(ui().toolBar->objectsButton());
    advance(1);
    // Stops the test unless the browser is open, since the closing checked below would otherwise
    // pass without anything having closed.
    ASSERT_GT(browserConstant(), 0);

    tapTool(ui().toolBar->roomButton());
    // The target drops to 0 at once while the container is still animating; the height itself is
    // checked after a second on the clock.
    EXPECT_EQ(browserConstant(), 0);
    EXPECT_TRUE(layoutAnimating());
    EXPECT_EQ(screen.senderButton(), ui().toolBar->objectsButton());
    EXPECT_FALSE(ui().toolBar->objectsButton()->isSelected());
    advance(1);
    EXPECT_EQ(ui().browserContainerView->height(), 0);
}

// --- Opening the catalogues ----------------------------------------------------------------

TEST_F(EditorBrowsers, ObjectsTappedWhileTheWallTracerRunsOpensTheFurnitureHomeQuietly) {
    BuildViewController& screen = openClocked();
    tapTool(ui().toolBar->wallButton());
    // The wall's own banner has to be gone first. Only then does an alpha of 0 after the next tap
    // show that the furniture opened without a banner.
    advance(3.1);
    ASSERT_EQ(bannerAlpha(), 0.0);
    callLog.clear();

    tapTool(ui().toolBar->objectsButton());
    // The wall tool, 4, is left by an explicit request for tool 1, the selection tool, made before
    // the categories are asked for. The log was cleared above, so the lines of the wall tap are
    // not in this list.
    EXPECT_EQ(
        take({"switchCurrentTool", "getSubCategories", "clearSelection", "update"}),
        (Lines{"switchCurrentTool 1", "getSubCategories objects true", "clearSelection", "update 100"}));
    EXPECT_EQ(app->answers.currentTool, BuildViewController::kSelectionTool);
    // The wall's "off" text waits in the banner, which is not shown again.
    EXPECT_EQ(bannerText(), text("TRACER_MUR_DESACTIVE"));
    EXPECT_EQ(bannerAlpha(), 0.0);
    // The alpha alone could be 0 at the start of a fade-in, so the absence of an animation on the
    // banner is checked as well.
    EXPECT_FALSE(environment().animator().isAnimating(ui().infoView));

    // The furniture's home level: its title over the two roots, by room selected.
    EXPECT_EQ(screen.state.cat, Category::object);
    EXPECT_EQ(screen.state.collectionType, CollectionType::category);
    EXPECT_EQ(screen.state.categories.size(), 2u);
    EXPECT_EQ(header(), (HeaderLook{text("OBJECT_BROWSER_MENU_HOME_TITLE"), true, false, false}));
    EXPECT_TRUE(ui().browserHeader->searchBar()->isHidden());
    EXPECT_EQ(ui().browserHeader->segmentedControl()->selectedIndex(), 0);
    // The header's height is not a fixed number: it is fitted to its stack, so showing or hiding
    // the category row changes the constraint too.
    EXPECT_EQ(screen.constraints().browserHeaderHeightConstraint.constant(),
              ui().browserHeader->stackView()->compressedFittingSize().height());
    EXPECT_EQ(screen.senderButton(), ui().toolBar->objectsButton());
    // 400 is the height for an upright phone without keyboard or detail, as the height table
    // further down also expects.
    EXPECT_EQ(browserConstant(), 400);
    EXPECT_TRUE(layoutAnimating());
    advance(1);
    EXPECT_EQ(ui().browserContainerView->height(), 400);
}

TEST_F(EditorBrowsers, EachCatalogueOpensAtItsRootWithItsHeader) {
    struct Case {
        const char* root;
        bool lookIntoCategory;
        Category cat;
        HeaderLook look;
        // A negative value means that the segment is not checked; it is used for the two
        // catalogues whose header has no category row.
        int segment;
    };
    const QString joinery = text("JOINERY_BROWSER_MENU_HOME_TITLE");
    const QString furniture = text("OBJECT_BROWSER_MENU_HOME_TITLE");
    const QString materials = text("TEXTURE_BROWSER_MENU_HOME_TITLE");
    for (const Case& c : {Case{"joineries", true, Category::architecture, {joinery, false, false, false}, -2},
                          Case{"objects", true, Category::object, {furniture, true, false, false}, 0},
                          Case{"furnishings", false, Category::object, {furniture, true, false, false}, 1},
                          Case{"materials", true, Category::texture, {materials, false, false, true}, -2}}) {
        SCOPED_TRACE(c.root);
        BuildViewController& screen = open(QSize(390, 844));
        ToolBarButton* button = ui().toolBar->objectsButton();
        // The browser functions are called directly here, without the tap that would select the
        // button. Layout opens the browser for a selected button and closes it otherwise, so it is
        // selected by hand.
        button->setSelected(true);
        const std::string root = c.root;
        // Joineries and materials have their own functions, while both furniture roots go through
        // openObjectsBrowser(), which takes the root's name.
        if (root == "joineries")
            screen.openJoineryBrowser(button);
        else if (root == "materials")
            screen.openTexturesBrowser(button);
        else
            screen.openObjectsBrowser(button, QString::fromLatin1(c.root));
        EXPECT_EQ(take({"getSubCategories"}),
                  Lines{"getSubCategories " + root + (c.lookIntoCategory ? " true" : " false")});
        // An assertion that ends the test on a mismatch: the sample lists are not empty, so equal
        // sizes guarantee that front() below has an element to read.
        ASSERT_EQ(screen.state.categories.size(), app->databaseManager.answers.subCategories[root].size());
        EXPECT_EQ(screen.state.categories.front().getId(),
                  app->databaseManager.answers.subCategories[root].front().getId());
        EXPECT_EQ(screen.state.cat, c.cat);
        EXPECT_EQ(header(), c.look);
        if (c.segment >= 0) {
            EXPECT_EQ(ui().browserHeader->segmentedControl()->selectedIndex(), c.segment);
        }
        EXPECT_GT(browserConstant(), 0);
    }
}

TEST_F(EditorBrowsers, ReopeningTheFurnitureShowsTheListLeftOpenButTheTutorialStartsAtHome) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial project" : "ordinary project");
        // Set before the editor opens. The two passes share one project object, so each has to
        // write the flag, false included.
        project->tutorial = tutorial;
        BuildViewController& screen = openClocked();
        ToolBarButton* objects = ui().toolBar->objectsButton();
        tapTool(objects);
        advance(1);
        // A category opened (the grid's part): its items listed under its title.
        screen.configureBrowserHeader(BrowserHeader::kTitleMode, QStringLiteral("Sofas (12)"), false, false);
        // Stands for the user having opened a category; together with the header configured above,
        // this is what a reopened browser has to restore or drop.
        screen.state.collectionType = CollectionType::object;
        callLog.clear();

        // Second tap: the browser closes. The categories are emptied and none are requested, but
        // the collection type and the header's title survive for the next opening.
        tapTool(objects);
        EXPECT_EQ(browserConstant(), 0);
        EXPECT_TRUE(layoutAnimating());
        EXPECT_TRUE(screen.state.categories.empty());
        EXPECT_TRUE(take({"getSubCategories"}).empty());
        advance(1);
        EXPECT_EQ(ui().browserContainerView->height(), 0);

        // Third tap: the browser reopens at the same height in both passes, and only its content
        // differs. The tutorial project goes back to the two roots, the ordinary one keeps the
        // list with its title and back button.
        tapTool(objects);
        EXPECT_EQ(browserConstant(), 400);
        if (tutorial) {
            EXPECT_EQ(screen.state.collectionType, CollectionType::category);
            EXPECT_EQ(header(), (HeaderLook{text("OBJECT_BROWSER_MENU_HOME_TITLE"), true, false, false}));
        } else {
            EXPECT_EQ(screen.state.collectionType, CollectionType::object);
            EXPECT_EQ(header(), (HeaderLook{QStringLiteral("Sofas (12)"), false, true, false}));
            EXPECT_EQ(screen.state.headerTitle, QStringLiteral("Sofas (12)"));
        }
    }
}

// The list is kept only when the same catalogue is reopened. Here the architecture's list is open
// when the furniture is tapped, and the collection type has to return to category, or the new
// catalogue would appear under the old one's level.
TEST_F(EditorBrowsers, AnotherCatalogueNeverKeepsTheListOfTheLastOne) {
    BuildViewController& screen = open(QSize(390, 844));
    tapTool(ui().toolBar->architectureButton());
    screen.state.collectionType = CollectionType::object;
    tapTool(ui().toolBar->objectsButton());
    EXPECT_EQ(screen.state.collectionType, CollectionType::category);
    EXPECT_EQ(header().title, text("OBJECT_BROWSER_MENU_HOME_TITLE"));
}

TEST_F(EditorBrowsers, OpeningACatalogueLeavesTheSearchAndTheDetail) {
    BuildViewController& screen = open(QSize(390, 844));
    ToolBarButton* objects = ui().toolBar->objectsButton();
    objects->setSelected(true);

    // Searching the furniture's home level.
    screen.state.cat = Category::object;
    screen.state.contentMode = ContentMode::search;
    // Two empty entries are enough: the test looks at whether the results are dropped, not at what
    // they hold.
    screen.state.filteredObjects = {std::nullopt, std::nullopt};
    screen.state.objIndex = 4;
    ui().browserHeader->setHeaderMode(BrowserHeader::kSearchMode);
    screen.openObjectsBrowser(objects, QStringLiteral("objects"));
    EXPECT_EQ(screen.state.contentMode, ContentMode::collection);
    EXPECT_TRUE(screen.state.filteredObjects.empty());
    // -1 stands for no object chosen; the 4 set above makes sure that the reset is what put it
    // there.
    EXPECT_EQ(screen.state.objIndex, -1);
    EXPECT_TRUE(ui().browserHeader->searchBar()->isHidden());
    EXPECT_FALSE(ui().browserHeader->categoryView()->isHidden());

    // An object's detail over its list.
    auto* detail = new editorpanels::DetailView(ui().browserView);
    screen.detailView = detail;
    screen.state.collectionType = CollectionType::object;
    screen.state.contentMode = ContentMode::detail;
    screen.openObjectsBrowser(objects, QStringLiteral("objects"));
    EXPECT_EQ(screen.state.contentMode, ContentMode::collection);
    // The detail is hidden at once but destroyed later, so the raw pointer can still be read here.
    // After settle() the test goes through screen.detailView, which has become null by then.
    EXPECT_TRUE(detail->isHidden());
    settle();
    EXPECT_TRUE(screen.detailView.isNull()) << "the detail left is gone";
}

// --- The browser's height ----------------------------------------------------------------

TEST_F(EditorBrowsers, TheBrowsersHeightFollowsTheDeviceTheSizeClassAndTheKeyboard) {
    const int portrait = DeviceProfile::kOrientationPortrait;
    const int landscape = DeviceProfile::kOrientationLandscapeLeft;
    // D (the detail) and L (the safe area's height, or its width while the view is about
    // to turn) are read from the screen; R is the reference height passed.
    enum class Expect { Fixed, Detail, HalfR, HalfRPlus250, SafeLessMargins, SafeLessHomeBarAndMargins };
    struct Case {
        const char* name;
        Idiom idiom;
        int nativeHeight;
        int orientation;
        QSize window;
        double keyboard;
        bool detail;
        bool turning; // R is not the view's height
        Expect expect;
        // Read for Expect::Fixed alone; the other rows leave it at 0.
        double fixed;
    };
    // The window sizes choose the size class: a pad 320 points wide or 400 points high is compact,
    // although its device is still a pad.
    const QSize phoneUp(390, 844), phoneSide(844, 390), smallPhone(320, 568), padUp(768, 1024),
        padSide(1024, 768), padNarrow(320, 768), padShort(1024, 400);
    // Rows in pairs show which condition wins. A detail comes before the keyboard in the first
    // row, which has both. An upright phone goes from 400 to 491 with a 291-point keyboard, and a
    // compact pad in landscape from 400 to 600.
    for (const Case& c : {
             Case{"portrait, detail", Idiom::Phone, 2532, portrait, phoneUp, 291, true, false, Expect::Detail,
                  0},
             Case{"portrait pad, keyboard", Idiom::Pad, 2048, portrait, padUp, 264, false, false,
                  Expect::Fixed, 528},
             Case{"portrait phone, keyboard", Idiom::Phone, 2532, portrait, phoneUp, 291, false, false,
                  Expect::Fixed, 491},
             Case{"portrait phone", Idiom::Phone, 2532, portrait, phoneUp, 0, false, false, Expect::Fixed,
                  400},
             Case{"portrait pad", Idiom::Pad, 2048, portrait, padUp, 0, false, false, Expect::Fixed, 400},
             Case{"portrait, 1136 pixels", Idiom::Phone, 1136, portrait, smallPhone, 0, false, false,
                  Expect::HalfR, 0},
             Case{"portrait pad of 1136 pixels, compact", Idiom::Pad, 1136, portrait, padNarrow, 0, false,
                  false, Expect::Fixed, 400},
             Case{"portrait pad of 1136 pixels, regular", Idiom::Pad, 1136, portrait, padUp, 0, false, false,
                  Expect::HalfR, 0},
             Case{"landscape regular, detail", Idiom::Pad, 2048, landscape, padSide, 0, true, false,
                  Expect::Detail, 0},
             Case{"landscape regular, keyboard", Idiom::Pad, 2048, landscape, padSide, 352, false, false,
                  Expect::HalfRPlus250, 0},
             Case{"landscape regular", Idiom::Pad, 2048, landscape, padSide, 0, false, false, Expect::HalfR,
                  0},
             Case{"landscape pad, compact, keyboard", Idiom::Pad, 2048, landscape, padShort, 352, false,
                  false, Expect::Fixed, 600},
             Case{"landscape pad, compact", Idiom::Pad, 2048, landscape, padShort, 0, false, false,
                  Expect::Fixed, 400},
             Case{"landscape phone, keyboard", Idiom::Phone, 2532, landscape, phoneSide, 209, false, false,
                  Expect::SafeLessMargins, 0},
             Case{"landscape phone", Idiom::Phone, 2532, landscape, phoneSide, 0, false, false,
                  Expect::SafeLessHomeBarAndMargins, 0},
             Case{"landscape phone, turning", Idiom::Phone, 2532, landscape, phoneSide, 0, false, true,
                  Expect::SafeLessHomeBarAndMargins, 0},
         }) {
        SCOPED_TRACE(c.name);
        std::optional<DeviceProfile::Values> values = DeviceProfile::device(c.idiom, 2048, c.orientation);
        // Pads are looked up by 2048 pixels whatever the row says, phones by their own height. The
        // native height is then overwritten, which is how a row can have a pad of 1136 pixels with
        // the other values of the 2048 one.
        if (c.idiom == Idiom::Phone) values = DeviceProfile::device(c.idiom, c.nativeHeight, c.orientation);
        ASSERT_TRUE(values.has_value());
        values->nativeHeight = c.nativeHeight;
        // The profile is set before open(), so that the editor is built and laid out for this
        // row's device.
        DeviceProfile::current().set(*values);
        BuildViewController& screen = open(c.window);
        ASSERT_EQ(screen.size(), c.window);

        if (c.detail) {
            screen.detailView = new editorpanels::DetailView(ui().browserView);
            screen.state.collectionType = CollectionType::object;
            screen.state.contentMode = ContentMode::detail;
        }
        screen.state.keyboardHeight = c.keyboard;
        ToolBarButton* button = ui().toolBar->objectsButton();
        button->setSelected(true);
        // In the turning row R is 320 while the view is 390 points high. That difference is what
        // makes the layout take the safe area's width for L instead of its height.
        const double R = c.turning ? 320 : screen.height();
        screen.layoutBrowser(button, R);

        const QMarginsF insets = DeviceProfile::current().safeAreaInsets();
        const QRectF safe = QRectF(screen.rect()).marginsRemoved(insets);
        const double L = c.turning ? safe.width() : safe.height();
        const double margins = 3 * screen.state.margin;
        double expected = 0;
        switch (c.expect) {
        case Expect::Fixed:
            expected = c.fixed;
            break;
        case Expect::Detail:
            expected = screen.detailContentHeight();
            // Without a detail to measure, the height would be the tool bar's alone and the
            // comparison below would still agree, so the content is checked separately.
            EXPECT_GT(expected, ui().toolBar->height()) << "the detail's content counts";
            break;
        case Expect::HalfR:
            expected = R * 0.5;
            break;
        case Expect::HalfRPlus250:
            expected = R * 0.5 + 250;
            break;
        case Expect::SafeLessMargins:
            expected = L - margins;
            break;
        case Expect::SafeLessHomeBarAndMargins:
            expected = L - ui().homeBar->height() - margins;
            break;
        }
        EXPECT_DOUBLE_EQ(browserConstant(), expected);

        // Not selected, the same layout closes it.
        button->setSelected(false);
        screen.layoutBrowser(button, R);
        EXPECT_EQ(browserConstant(), 0);
    }
}

// The collection type decides which detail is measured. The object's detail stays open throughout,
// yet with the type set to texture it adds nothing and only the tool bar's height remains.
TEST_F(EditorBrowsers, TheDetailsHeightIsItsContentsAndTheToolBars) {
    BuildViewController& screen = open(QSize(390, 844));
    auto* objectDetail = new editorpanels::DetailView(ui().browserView);
    screen.detailView = objectDetail;
    screen.state.collectionType = CollectionType::object;
    EXPECT_EQ(screen.detailContentHeight(),
              objectDetail->stackView()->compressedFittingSize().height() + ui().toolBar->height());
    // Materials read their own detail, which is not there.
    screen.state.collectionType = CollectionType::texture;
    EXPECT_EQ(screen.detailContentHeight(), ui().toolBar->height());
}

// --- Fading or animating -----------------------------------------------------------------

TEST_F(EditorBrowsers, AnOpenBrowserAtItsHeightFadesAndAClosedOneAnimatesForTheTutorial) {
    // Both the shared flag and the project's own are set before the editor opens, as this test
    // needs the completion to run.
    shell::AppGlobals::shared().shouldShowTutorialProject = true;
    project->tutorial = true;
    BuildViewController& screen = openClocked();
    ToolBarButton* objects = ui().toolBar->objectsButton();
    int completions = 0;
    const auto count = [&completions] { ++completions; };

    // Closed: the browser opens in an animated layout whose end runs the completion once.
    ui().toolBar->toggleButton(objects);
    screen.openObjectsBrowser(objects, QStringLiteral("furnishings"), count);
    EXPECT_TRUE(layoutAnimating());
    EXPECT_EQ(completions, 0);
    // Half the duration, then a full one: the completion has not run at 0.5 and has run exactly
    // once at 1.5 durations, so it belongs to the end of the animation and not to its start.
    advance(BuildViewController::kLayoutDuration / 2);
    EXPECT_EQ(completions, 0);
    advance(BuildViewController::kLayoutDuration);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ui().browserContainerView->height(), 400);
    EXPECT_EQ(ui().browserHeader->segmentedControl()->selectedIndex(), 1);

    // Open at the same height (the other root chosen): a fade over the container, no
    // layout animation, no completion.
    screen.openObjectsBrowser(objects, QStringLiteral("objects"), count);
    // The target is already 400, so there is no change of height to animate and no layout end that
    // could run the completion. The count stays at 1 after the fade as well.
    EXPECT_FALSE(layoutAnimating());
    // The count covers the whole animator, so 1 also shows that nothing else is moving.
    EXPECT_EQ(environment().animator().animationCount(), 1u) << "the container's fade";
    advance(1);
    EXPECT_EQ(environment().animator().animationCount(), 0u);
    EXPECT_EQ(completions, 1);
}

TEST_F(EditorBrowsers, TheCompletionWaitsForTheTutorialAndForTheAnimationToFinish) {
    BuildViewController& screen = openClocked();
    ToolBarButton* objects = ui().toolBar->objectsButton();
    int completions = 0;
    const auto count = [&completions] { ++completions; };

    // Outside the tutorial nothing waits for the browser.
    ui().toolBar->toggleButton(objects);
    screen.openObjectsBrowser(objects, QStringLiteral("objects"), count);
    advance(1);
    EXPECT_EQ(completions, 0);

    // An animation taken over by another does not finish.
    shell::AppGlobals::shared().shouldShowTutorialProject = true;
    ui().toolBar->toggleButton(objects);
    screen.closeBrowser();
    advance(1);
    ui().toolBar->toggleButton(objects);
    screen.openObjectsBrowser(objects, QStringLiteral("objects"), count);
    // Short enough to leave the opening unfinished. Closing now takes over the container's
    // animation, so the opening's end does not come and its completion is dropped, even after the
    // second that follows.
    advance(0.1);
    ui().toolBar->toggleButton(objects);
    screen.closeBrowser();
    advance(1);
    EXPECT_EQ(completions, 0);
}

// --- The home level and closing ----------------------------------------------------------

TEST_F(EditorBrowsers, BackFromAListShowsItsCataloguesHomeLevel) {
    struct Case {
        const char* name;
        Category cat;
        CollectionType list;
        HeaderLook look;
    };
    for (const Case& c : {Case{"joinery",
                               Category::architecture,
                               CollectionType::object,
                               {text("JOINERY_BROWSER_MENU_HOME_TITLE"), false, false, false}},
                          Case{"furniture",
                               Category::object,
                               CollectionType::object,
                               {text("OBJECT_BROWSER_MENU_HOME_TITLE"), true, false, false}},
                          Case{"materials",
                               Category::texture,
                               CollectionType::texture,
                               {text("TEXTURE_BROWSER_MENU_HOME_TITLE"), false, false, true}}}) {
        SCOPED_TRACE(c.name);
        BuildViewController& screen = open(QSize(390, 844));
        screen.state.cat = c.cat;
        screen.state.collectionType = c.list;
        // Neither index is -1 at the start, so finding -1 afterwards shows that going home reset
        // both.
        screen.state.objIndex = 2;
        screen.state.textureIndex = 3;
        // The last argument is the opposite of the pipette expected at home, so the reset has to
        // change the button in every row and cannot pass by leaving it alone.
        screen.configureBrowserHeader(BrowserHeader::kTitleMode, QStringLiteral("Doors (4)"), false,
                                      !c.look.pipette);

        screen.resetBrowserToHome();
        EXPECT_EQ(header(), c.look);
        EXPECT_EQ(screen.state.headerTitle, c.look.title);
        EXPECT_EQ(screen.state.collectionType, CollectionType::category);
        EXPECT_EQ(screen.state.objIndex, -1);
        EXPECT_EQ(screen.state.textureIndex, -1);
        EXPECT_EQ(ui().browserCollectionView->contentOffset(), QPointF(0, 0));
    }
}

TEST_F(EditorBrowsers, ClosingTheBrowserDimsTheToolBarAndForgetsTheSearch) {
    BuildViewController& screen = openClocked();
    ToolBarButton* objects = ui().toolBar->objectsButton();
    tapTool(objects);
    advance(1);
    ui().browserHeader->searchBar()->setText(QStringLiteral("sofa"));
    screen.state.objIndex = 5;
    screen.state.textureIndex = 1;
    // The bar is opaque while the browser is open, which makes the idle alpha below a change
    // caused by closing.
    ASSERT_EQ(toolkit::alphaOf(ui().toolBar), 1.0);

    // Deselected before closing, as a tap on the open browser's button would leave it, since the
    // layout reads the selection to choose between open and closed.
    objects->setSelected(false);
    screen.closeBrowser();
    EXPECT_EQ(browserConstant(), 0);
    EXPECT_TRUE(layoutAnimating());
    // The tool bar's alpha and the cleared search are read without advancing the clock: they hold
    // as soon as closeBrowser() returns, while the container is still shrinking.
    EXPECT_EQ(toolkit::alphaOf(ui().toolBar), BuildViewController::kToolBarIdleAlpha);
    EXPECT_EQ(ui().browserHeader->searchBar()->text(), QString());
    EXPECT_EQ(screen.state.objIndex, -1);
    EXPECT_EQ(screen.state.textureIndex, -1);
}

// The title argument may be a text key or finished text, such as a category's name with its count.
// The key is replaced by its text and the other passes through unchanged, so callers need not say
// which they give.
TEST_F(EditorBrowsers, ATitleThatIsNoKeyStandsAsItIs) {
    BuildViewController& screen = open(QSize(390, 844));
    screen.configureBrowserHeader(BrowserHeader::kTitleMode, QStringLiteral("Armchairs (3)"), false, false);
    EXPECT_EQ(screen.state.headerTitle, QStringLiteral("Armchairs (3)"));
    screen.configureBrowserHeader(BrowserHeader::kTitleMode,
                                  QStringLiteral("TEXTURE_BROWSER_MENU_HOME_TITLE"), true, true);
    EXPECT_EQ(screen.state.headerTitle, text("TEXTURE_BROWSER_MENU_HOME_TITLE"));
}

TEST_F(EditorBrowsers, TheInfoMessageShowsAKeysTextThenFades) {
    BuildViewController& screen = openClocked();
    screen.showInfoMessage(QStringLiteral("TRACER_PIECE_ACTIVE"));
    EXPECT_EQ(bannerText(), text("TRACER_PIECE_ACTIVE"));
    EXPECT_FALSE(ui().infoView->isHidden());
    EXPECT_EQ(bannerAlpha(), 1.0);
    // The delay plus half the fade lands inside the fade, where the alpha lies strictly between 0
    // and 1; a banner that vanished in one step would fail here. Another full fade duration then
    // takes it past the end.
    advance(BuildViewController::kInfoFadeDelay + BuildViewController::kInfoFadeDuration / 2);
    EXPECT_GT(bannerAlpha(), 0.0);
    EXPECT_LT(bannerAlpha(), 1.0);
    advance(BuildViewController::kInfoFadeDuration);
    EXPECT_EQ(bannerAlpha(), 0.0);
    EXPECT_FALSE(ui().infoView->isHidden());
}

} // namespace build_view_browsers_test

// The steps' actions on the editor and the core: what each one asks, the catalogue
// categories they open, and where the roof window's step scrolls the browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Tutorial/Tests/TutorialWalkthroughFixture.h"

namespace tutorial_actions_test {

using tutorial::GuidedTutorial;
using tutorial::TutorialBrowserFields;
using tutorial::TutorialControl;
using tutorial_walkthrough_fixture::TutorialWalkthroughFixture;

// Starts each test with the tutorial running and an empty log, so the expected call lists hold
// only what the test itself triggers.
class TutorialActions : public TutorialWalkthroughFixture {
protected:
    void SetUp() override {
        TutorialWalkthroughFixture::SetUp();
        setRunning(true);
        // Has to follow setRunning, so that nothing logged during the set-up is counted as an
        // action's call.
        log_.clear();
    }

    // The roof category (item 5) holding 13 objects, with "Velux_002" at `at`.
    void roofObjects(const std::vector<int>& at) {
        // Items are numbered 0 to 12. Those listed in `at` all share the name "Velux_002", and the
        // rest are "Roof_" plus their index, so {3, 9} gives two roof windows among eleven other
        // objects.
        std::vector<bindings::ObjectInformation> objects;
        for (int i = 0; i < 13; ++i) {
            const bool window = std::find(at.begin(), at.end(), i) != at.end();
            objects.push_back(
                records_.object({window ? "Velux_002" : "Roof_" + std::to_string(i), "Roof", "category5"}));
        }
        app_->databaseManager.answers.objectsByCategory["category5"] = objects;
    }
};

// Each row runs one action on the same tutorial and editor and compares the complete log, so an
// additional, missing or reordered call fails the row.
TEST_F(TutorialActions, EachActionAsksTheEditorAndTheCoreWhatItsStepNeeds) {
    const struct {
        const char* name;
        std::function<void(GuidedTutorial&)> action;
        // A null key means the action must leave both the user-action flag and the tutorial key
        // untouched. Otherwise it must set the flag and store exactly this key.
        const char* key; // the action marked, or none
        std::vector<std::string> calls;
    } cases[] = {
        {"2d",
         [](GuidedTutorial& t) { t.switchEditionModeForTutorial(GuidedTutorial::EditionMode::Plan); },
         nullptr,
         {"activateEditionMode2D", "editor requestRedraw"}},
        {"3d",
         [](GuidedTutorial& t) { t.switchEditionModeForTutorial(GuidedTutorial::EditionMode::ThreeD); },
         nullptr,
         {"activateEditionMode3D", "editor requestRedraw"}},
        {"draw room",
         [](GuidedTutorial& t) { t.performDrawRoomAction(QStringLiteral("scene3d_draw_room_floor")); },
         "scene3d_draw_room_floor",
         {"editor disableAllButtons true room", "editor toggleToolBarButton room",
          "editor deselectOtherToolBarButtons room",
          "editor switchTracerTool 3 room TRACER_PIECE_ACTIVE TRACER_PIECE_DESACTIVE"}},
        {"wall dimension",
         [](GuidedTutorial& t) {
             t.performContextualTutorialAction(QStringLiteral("scene3d_edit_room_dimensions"),
                                               TutorialControl::WallDimension,
                                               GuidedTutorial::ContextualMessage::WallDimensionChanging);
         },
         "scene3d_edit_room_dimensions",
         {"activateWallDimensionChanging true"}},
        {"scale sofa",
         [](GuidedTutorial& t) { t.performScaleSofaAction(); },
         "scene3d_scale_sofa",
         {"editor disableAllButtons true dimensions", "activateScaling true"}},
        {"scale roof",
         [](GuidedTutorial& t) { t.performScaleRoofAction(); },
         "scene3d_scale_roof",
         {"editor disableAllButtons true dimensions"}},
        {"create loft",
         [](GuidedTutorial& t) { t.performCreateLoftAction(); },
         "scene3d_create_loft",
         {"editor disableAllButtons true altitude", "setIsChangingObjectAltitude true",
          "editor refreshSliderValue"}},
        {"select sofa",
         [](GuidedTutorial& t) { t.performSelectSofaAction(); },
         "scene3d_select_sofa",
         {"editor disableAllButtons true none"}},
        {"retry sofa",
         [](GuidedTutorial& t) { t.retrySofaSelection(); },
         "scene3d_select_sofa",
         {"clearSelection", "update 100"}},
        {"up",
         [](GuidedTutorial& t) { t.goUpOneStoreyForTutorial(); },
         nullptr,
         {"changeCurrentStoreyUpper", "update 100"}},
        {"up to the roof",
         [](GuidedTutorial& t) { t.goUpToRoofForTutorial(); },
         nullptr,
         {"flag scene3d_open_architecture_roof=1", "changeCurrentStoreyUpper", "update 100"}},
        {"down",
         [](GuidedTutorial& t) { t.goDownOneStoreyForTutorial(); },
         nullptr,
         {"changeCurrentStoreyLower", "update 100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag and key are reset before each row. Without this, a row that expects no mark,
        // such as "up" after "retry sofa", would see the one left by the row before.
        tutorial_->isTutoUserAction = false;
        tutorial_->setTutorialKey(QString());
        log_.clear();
        c.action(*tutorial_);
        EXPECT_EQ(log_.lines(), c.calls);
        EXPECT_EQ(tutorial_->isTutoUserAction, c.key != nullptr);
        EXPECT_EQ(tutorial_->tutorialKey(), c.key ? QLatin1String(c.key) : QString());
    }
    // The loft's altitude button is selected and the slider shown.
    EXPECT_TRUE(button(TutorialControl::Altitude)->isSelected());
    // Checked after the loop, so the rows that run after "create loft" must also have left the
    // button selected and the slider visible.
    EXPECT_TRUE(editor_->control(TutorialControl::ContextualSlider)->isVisible());

    // A selected button turns its contextual message off.
    button(TutorialControl::Dimensions)->setSelected(true);
    // Cleared after the selection, so that only the action's own line remains to compare.
    log_.clear();
    // Called directly and not through performScaleSofaAction, whose row above also logs
    // disableAllButtons. Here the single activateScaling line is the whole log, and its argument
    // is the reverse of the button's selected state: true in the row above, false now.
    tutorial_->performContextualTutorialAction(QStringLiteral("scene3d_scale_sofa"),
                                               TutorialControl::Dimensions,
                                               GuidedTutorial::ContextualMessage::Scaling);
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"activateScaling false"});
}

TEST_F(TutorialActions, TheCellStepsOpenTheirHomeLevelCategory) {
    TutorialBrowserFields& fields = editor_->browserFields();
    // The same "category0" answers with one object by category and two by furnishing, so the
    // counts 1 and 2 in the door and sofa rows show which of the two queries filled the browser.
    app_->databaseManager.answers.objectsByCategory["category0"] = {
        records_.object({"Door_001", "Door", "category0"})};
    app_->databaseManager.answers.objectsByFurnishing["category0"] = {
        records_.object({"Sofa_001", "Sofa", "category0"}),
        records_.object({"Sofa_002", "Sofa", "category0"})};
    // No answer is set for "category5", so the roof row covers a category without objects: it
    // still configures the header, with a count of 0.
    app_->databaseManager.answers.materialsByCategory["category6"] = {
        bindings::testing::CatalogueRecords::material({"Paint_001", "category6"})};
    const struct {
        const char* name;
        std::function<void(GuidedTutorial&)> action;
        const char* key;
        // The number in brackets in the header line is the count of items found, and it has to
        // agree with `objects` or `materials` in the same row.
        std::vector<std::string> calls;
        TutorialBrowserFields::CollectionType type;
        size_t objects;
        size_t materials;
    } cases[] = {
        {"door",
         [](GuidedTutorial& t) {
             t.performTutorialCellAction(QStringLiteral("scene3d_open_door"), TutorialControl::Architecture,
                                         &GuidedTutorial::openJoineryCategoryForTutorial);
         },
         "scene3d_open_door",
         {"editor disableAllButtons true architecture", "getObjectsFromCategory category0",
          "editor configureBrowserHeader 0 Category 0 (1) false false"},
         TutorialBrowserFields::CollectionType::Objects,
         1,
         0},
        {"sofa",
         [](GuidedTutorial& t) {
             t.performTutorialCellAction(QStringLiteral("scene3d_open_sofa"), TutorialControl::Objects,
                                         &GuidedTutorial::openFurnishingCategoryForTutorial);
         },
         "scene3d_open_sofa",
         {"editor disableAllButtons true objects", "getObjectsFromFurnishing category0",
          "editor configureBrowserHeader 0 Category 0 (2) false false"},
         TutorialBrowserFields::CollectionType::Objects,
         2,
         0},
        {"texture",
         [](GuidedTutorial& t) { t.performSelectTextureAction(); },
         "scene3d_select_texture",
         {"editor disableAllButtons true textures", "getMaterialsFromCategory category6",
          "editor configureBrowserHeader 0 Category 6 (1) false true"},
         TutorialBrowserFields::CollectionType::Textures,
         0,
         1},
        {"roof",
         [](GuidedTutorial& t) { t.performRoofCategoryAction(QStringLiteral("scene3d_open_roof"), false); },
         "scene3d_open_roof",
         {"editor disableAllButtons true architecture", "getObjectsFromCategory category5",
          "editor configureBrowserHeader 0 Category 5 (0) false false"},
         TutorialBrowserFields::CollectionType::Objects,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one set of browser fields. Emptying both lists makes the counts below
        // belong to this action alone: the texture row expects no objects although the sofa row
        // just before it left two.
        fields.objects.clear();
        fields.materials.clear();
        log_.clear();
        c.action(*tutorial_);
        EXPECT_EQ(log_.lines(), c.calls);
        EXPECT_TRUE(tutorial_->isTutoUserAction);
        EXPECT_EQ(tutorial_->tutorialKey(), QLatin1String(c.key));
        EXPECT_EQ(fields.collectionType, c.type);
        EXPECT_EQ(fields.objects.size(), c.objects);
        EXPECT_EQ(fields.materials.size(), c.materials);
        // The title stored in the fields must also appear, between spaces, in the header call,
        // which is the last one logged. An empty title would fail as well, since it would search
        // for two spaces in a row.
        EXPECT_NE(c.calls.back().find(" " + fields.headerTitle.toStdString() + " "), std::string::npos);
    }

    // A browser whose home level lacks the item opens nothing.
    fields.categories.erase(fields.categories.begin() + 3, fields.categories.end());
    log_.clear();
    tutorial_->performSelectTextureAction();
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"editor disableAllButtons true textures"});
}

// The scroll target is found from the catalogue answer, so each case swaps the roof objects first
// and then compares the browser's offset.
TEST_F(TutorialActions, TheRoofWindowsStepScrollsToTheLastRoofWindowOrElseToItemTwelve) {
    toolkit::CollectionView* browser = editor_->browserCollectionView();
    // One row of three 100-point cells in view, so that each row has its own offset.
    browser->resize(300, 100);
    settle();
    const struct {
        std::vector<int> windows;
        // With no window, item 12 is in row 4, giving 400. With windows at 3 and 9 the last one
        // counts: 9 / 3 = 3, giving 300. Item 4 is in row 1, giving 100.
        double top;
    } cases[] = {{{}, 400}, {{3, 9}, 300}, {{4}, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windows.size() << " roof windows");
        roofObjects(c.windows);
        // Every case starts from the top, so the offset read below comes from this case's scroll
        // and not from the one before.
        browser->setContentOffset(QPointF(0, 0));
        tutorial_->performRoofCategoryAction(QStringLiteral("scene3d_drop_roof_window"), true);
        settle();
        // A second is advanced before the offset is read, so that a scroll that takes time is not
        // measured halfway.
        advance(1.0);
        EXPECT_EQ(browser->contentOffset(), QPointF(0, c.top));
    }
    // Without scrolling, the roof's step leaves the browser where it is.
    browser->setContentOffset(QPointF(0, 0));
    // The catalogue still has the last case's window at item 4, so there is something to scroll
    // to. Staying at the top is therefore due to the false argument and not to a missing target.
    tutorial_->performRoofCategoryAction(QStringLiteral("scene3d_open_roof"), false);
    // The same second passes as in the scrolling cases, so a delayed scroll would show up here
    // too.
    advance(1.0);
    EXPECT_EQ(browser->contentOffset(), QPointF(0, 0));
}

// Each browser is opened under all four combinations of the opening finishing and the tutorial
// running. The editor calls must be the same every time, while the following step may be presented
// only when both are true.
TEST_F(TutorialActions, TheBrowsersOpenFromTheirButtonsAndGoOnOnlyOnceOpenedInARunningTutorial) {
    const struct {
        const char* name;
        std::function<void(GuidedTutorial&)> open;
        std::vector<std::string> calls;
        // The key of the step expected to come next once the browser has opened.
        const char* presented;
    } cases[] = {
        {"architecture menu",
         [](GuidedTutorial& t) { t.openArchitectureMenuForTutorial(); },
         {"editor toggleToolBarButton architecture", "editor deselectOtherToolBarButtons architecture",
          "editor openJoineryBrowser architecture"},
         "scene3d_open_roof"},
        {"objects",
         [](GuidedTutorial& t) { t.openObjectsBrowserForTutorial(); },
         {"editor toggleToolBarButton objects", "editor deselectOtherToolBarButtons objects",
          "editor openObjectsBrowser furnishings objects"},
         "scene3d_open_sofa"},
        {"textures",
         [](GuidedTutorial& t) { t.openTexturesBrowserForTutorial(); },
         {"editor toggleToolBarButton textures", "editor deselectOtherToolBarButtons textures",
          "editor openTexturesBrowser textures"},
         "scene3d_select_texture"},
    };
    for (const auto& c : cases) {
        for (bool finishes : {false, true}) {
            for (bool running : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", finishes " << finishes << ", running " << running);
                setRunning(running);
                editor_->openingsFinish = finishes;
                armOnly({c.presented});
                // Emptied so that no completion kept from the previous combination carries over
                // into this one.
                manager_.targetCompletion = {};
                log_.clear();
                // The return value is not needed: the test reads the log and the presented keys
                // after the opening has run.
                routedLines([&] { c.open(*tutorial_); });
                std::vector<std::string> calls;
                // Keeps the lines that start with "editor ", so calls logged by other parts do not
                // matter to the comparison.
                for (const std::string& line : log_.lines())
                    if (line.rfind("editor ", 0) == 0) calls.push_back(line);
                // Only the first three editor calls are compared, since the step presented
                // afterwards may log more. The minimum stops resize from padding a shorter list
                // with empty strings.
                calls.resize(std::min(calls.size(), c.calls.size()));
                EXPECT_EQ(calls, c.calls);
                // Compared as a whole list, so a second presented step fails just as a missing one
                // does.
                EXPECT_EQ(presentedKeys_, finishes && running ? std::vector<std::string>{c.presented}
                                                              : std::vector<std::string>{});
            }
        }
    }
}

} // namespace tutorial_actions_test

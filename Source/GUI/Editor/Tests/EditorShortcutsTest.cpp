// The desktop's keys over the editor and the recording doubles, pressed as a user presses
// them: undo and redo through the edit bar's buttons and their gates, each row of Esc in
// its state, a sheet over the editor, and a focused text field's own editing keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Editor/EditorShortcuts.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace editor_shortcuts_test {

using bindings::testing::CatalogueRecords;
using editor::BuildViewController;
using editorpanels::ContentMode;
using toolkit::testing::key;

// Sends key presses to the editor screen and checks what they cause in three places: the call log
// of the recording doubles, the state of the editor's own buttons and panels, and the info view's
// text. The fixture loads a small catalogue and sets what the core answers about undo, redo,
// command groups and the current tool, then notifies the editor where it must hear of a change.
// The tests share that application double and its log, so each one sets its answers first and
// clears or filters the log before it judges a key. One flag in the standard defaults outlives a
// test and is put back in teardown.
class EditorShortcutsTest : public editor::testing::BuildViewFixture {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        useDevice(Idiom::Phone, 2532);
        app->answers.editionModeState = bindings::EditionModeState::e3D;
        auto& answers = app->databaseManager.answers;
        // One subcategory holding one object, joined by the key "Canapes". Cell {0, 0} is
        // therefore enough to walk from the objects to the sofa's detail.
        answers.subCategories["objects"] = {records.category({"Canapes", "Sofas", 0})};
        answers.objectsByCategory["Canapes"] = {records.object({"sofa_1", "Sofa", "Canapes"})};
    }

    void TearDown() override {
        // The standard defaults are shared by the whole process. Resetting the flag here, rather
        // than at the end of the test that raises it, also covers a run cut short by a failed
        // assertion.
        toolkit::Defaults::standard().setFlag(
            QString::fromLatin1(BuildViewController::kEditRoomDimensionsStep), false);
        BuildViewFixture::TearDown();
    }

    BuildViewController& openScreen() { return open(QSize(390, 844)); }

    // The key goes to the editor screen itself, whichever widget has the focus. A test of a
    // focused field must call key() on that field instead.
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        key(editorScreen, k, modifiers);
        settle();
    }
    // The core's undo history as the editor hears of it.
    void setHistory(bool undoable, bool redoable) {
        // The answers change before the two notifications, so a handler that asks the core finds
        // the new values. The log is emptied last, so calls made during the refresh are not taken
        // for the effect of a key.
        app->answers.undoable = undoable;
        app->answers.redoable = redoable;
        editorScreen->isUndoableChanged();
        editorScreen->isRedoableChanged();
        settle();
        callLog.clear();
    }
    QString banner() const { return ui().infoView->label()->text(); }
    void openObjects() { tapWidget(ui().toolBar->objectsButton()); }

    CatalogueRecords records;
};

// --- Undo and redo -------------------------------------------------------------------------

TEST_F(EditorShortcutsTest, CtrlZAndCtrlShiftZClickUndoAndRedoOnlyWhileTheyCanBeClicked) {
    openScreen();
    struct Case {
        Qt::KeyboardModifiers modifiers;
        const char* call;
        toolkit::TextKey text;
    };
    for (const Case& c :
         {Case{Qt::ControlModifier, "undo", BuildViewController::kUndoText},
          Case{Qt::ControlModifier | Qt::ShiftModifier, "redo", BuildViewController::kRedoText}}) {
        SCOPED_TRACE(c.call);
        setHistory(true, true);
        // Emptied so that the text read after the press comes from this press and not from an
        // earlier round.
        ui().infoView->label()->setText(QString());
        press(Qt::Key_Z, c.modifiers);
        // Both names are asked for, so a key that made the wrong call, or both calls, fails too.
        EXPECT_EQ(take({"undo", "redo"}), (Lines{c.call}));
        EXPECT_EQ(banner(), toolkit::Texts::get(c.text));

        // Nothing to take back or bring back.
        setHistory(false, false);
        press(Qt::Key_Z, c.modifiers);
        EXPECT_TRUE(take({"undo", "redo"}).empty());

        // A gesture holds a command group: every button is off.
        setHistory(true, true);
        // The history stays available both ways here, leaving the command group as the one thing
        // that can stop the key. It is released at the end of the round so the next case starts
        // with usable buttons.
        app->answers.commandGroup = true;
        editorScreen->hasCommandGroupChanged();
        press(Qt::Key_Z, c.modifiers);
        EXPECT_TRUE(take({"undo", "redo"}).empty());
        app->answers.commandGroup = false;
        editorScreen->hasCommandGroupChanged();
    }

    // The tutorial's step on room dimensions holds undo, not redo.
    toolkit::Defaults::standard().setFlag(QString::fromLatin1(BuildViewController::kEditRoomDimensionsStep),
                                          true);
    // Called after the flag is raised, so the editor's refresh happens with the tutorial step
    // already in force.
    setHistory(true, true);
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(take({"undo", "redo"}), (Lines{"redo"}));
}

TEST_F(EditorShortcutsTest, CtrlZInTheSearchFieldEditsTheTextOnly) {
    openScreen();
    // Undo is available, so an empty log at the end cannot be explained by a disabled button.
    setHistory(true, false);
    openObjects();
    tapWidget(ui().browserHeader->searchButton());
    toolkit::TextField* field = ui().browserHeader->searchBar()->field();
    ASSERT_TRUE(field->hasFocus());
    toolkit::testing::keyClicks(field, QStringLiteral("sofa"));
    settle();
    ASSERT_EQ(field->text(), QStringLiteral("sofa"));
    key(field, Qt::Key_Z, Qt::ControlModifier);
    settle();
    // Only a difference is required, since how many letters one undo takes back is the field's own
    // affair.
    EXPECT_NE(field->text(), QStringLiteral("sofa")) << "the field's own undo";
    EXPECT_TRUE(take({"undo"}).empty()) << "the project's history untouched";
}

// --- Esc ----------------------------------------------------------------------------------

TEST_F(EditorShortcutsTest, EscLeavesTheSearchThenTheDetailThenTheBrowser) {
    openScreen();
    openObjects();
    ASSERT_TRUE(editorScreen->isBrowserOpen());

    tapWidget(ui().browserHeader->searchButton());
    ASSERT_EQ(editorScreen->state.contentMode, ContentMode::search);
    press(Qt::Key_Escape);
    EXPECT_EQ(editorScreen->state.contentMode, ContentMode::collection);
    EXPECT_TRUE(editorScreen->isBrowserOpen()) << "one row at a time";

    // The sofas, then the sofa's detail.
    tapWidget(ui().browserCollectionView->visibleCell(toolkit::IndexPath{0, 0}));
    // The index path is the same but the content is not: the tap before replaced the subcategory
    // with its objects.
    tapWidget(ui().browserCollectionView->visibleCell(toolkit::IndexPath{0, 0}));
    ASSERT_TRUE(editorScreen->detailView);
    ASSERT_TRUE(editorScreen->detailView->isVisible());
    press(Qt::Key_Escape);
    // A detail view that is destroyed and one that is merely hidden both count as left.
    EXPECT_TRUE(!editorScreen->detailView || editorScreen->detailView->isHidden());
    EXPECT_TRUE(editorScreen->isBrowserOpen());

    press(Qt::Key_Escape);
    advance(1.0);
    EXPECT_FALSE(editorScreen->isBrowserOpen());
    EXPECT_FALSE(ui().toolBar->objectsButton()->isSelected());
}

TEST_F(EditorShortcutsTest, EscClosesTheHomeBarsMenuAndEndsATracer) {
    BuildViewController& screen = openScreen();
    screen.setHomeBarExpanded(true);
    settle();
    ASSERT_TRUE(ui().whiteView->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(ui().whiteView->isVisible());

    // The member function pointer lets one loop body fetch a different tool bar button for each
    // tool.
    struct Case {
        int tool;
        editorpanels::ToolBarButton* (editorpanels::ToolBar::*button)() const;
    };
    for (const Case& c : {Case{BuildViewController::kTerrainTool, &editorpanels::ToolBar::terrainButton},
                          Case{BuildViewController::kRoomTool, &editorpanels::ToolBar::roomButton},
                          Case{BuildViewController::kWallTool, &editorpanels::ToolBar::wallButton}}) {
        SCOPED_TRACE(c.tool);
        editorpanels::ToolBarButton* button = (ui().toolBar->*c.button)();
        tapWidget(button);
        ASSERT_TRUE(button->isSelected());
        // The tool is set by hand to stand for the core having accepted the tap. The log is then
        // cleared so that only the request made by Esc is counted.
        app->answers.currentTool = c.tool;
        callLog.clear();
        press(Qt::Key_Escape);
        EXPECT_FALSE(button->isSelected()) << "the second click";
        // The core turns a second request for its tool into the selection tool.
        EXPECT_EQ(take({"switchCurrentTool"}), (Lines{"switchCurrentTool " + std::to_string(c.tool)}));
        // Back to the selection tool, so the next round, and the last Esc below, start with no
        // tracer running.
        app->answers.currentTool = BuildViewController::kSelectionTool;
    }

    // Nothing open, no tracer: Esc does nothing.
    callLog.clear();
    press(Qt::Key_Escape);
    EXPECT_TRUE(take({"switchCurrentTool", "clearSelection"}).empty());
}

// --- Over a sheet ------------------------------------------------------------------------

TEST_F(EditorShortcutsTest, WithASheetOverTheEditorNoKeyReachesItAndEscClosesTheSheet) {
    BuildViewController& screen = openScreen();
    setHistory(true, true);
    // The open menu gives the editor something Esc would close, so a key that slipped past the
    // sheet would be noticed.
    screen.setHomeBarExpanded(true);
    settle();
    auto* sheet = new editor::testing::StandInScreen(QStringLiteral("Sheet"));
    screen.present(sheet, toolkit::PresentationStyle::Sheet, toolkit::Transition::None, false);
    settle();
    ASSERT_FALSE(screen.shortcuts()->isScreenOnTop());

    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(take({"undo", "redo"}).empty());

    press(Qt::Key_Escape);
    advance(1.0);
    EXPECT_EQ(screen.presentedViewController(), nullptr) << "the window's Esc closed the sheet";
    EXPECT_TRUE(ui().whiteView->isVisible()) << "the editor's menu stays open";

    // The same key now closes the menu, which shows that the sheet was what held it back.
    ASSERT_TRUE(screen.shortcuts()->isScreenOnTop());
    press(Qt::Key_Escape);
    EXPECT_FALSE(ui().whiteView->isVisible());
}

} // namespace editor_shortcuts_test

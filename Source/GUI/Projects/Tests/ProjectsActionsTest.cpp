// The projects screen's actions, driven by clicks on the header and in the alerts over the
// recording bridge: what reaches the core, what the user is shown and how selection mode
// ends; and which selection buttons each selection enables.
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Projects/NewProjectButton.h"
#include "GUI/Projects/ProjectHeader.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/FakeShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "Utilities/CSV.h"

namespace projects::testing {
namespace {

using Strings = std::vector<std::string>;
using toolkit::testing::key;
using toolkit::testing::keyClicks;
using toolkit::testing::tap;

// Lets the tests name text keys instead of wording, so they do not depend on the language in use.
QString text(const char* key) {
    return toolkit::Texts::get(QString::fromLatin1(key));
}

// The tree application whose import runs what the test says (the core adds a project at
// the root for a package it can read).
class ImportingApplication : public TreeApplication {
public:
    using TreeApplication::TreeApplication;
    void importProject(const std::string& path, bool addImportedSuffix, bool open) override {
        // The base call comes first so that the import is recorded before the test's hook changes
        // the tree. The hook still runs inside importProject, so whatever it adds is there when
        // the caller goes on.
        TreeApplication::importProject(path, addImportedSuffix, open);
        if (onImport) onImport(path);
    }
    std::function<void(const std::string& path)> onImport;
};

class ProjectsScreenActions : public ProjectsScreenTest {
protected:
    // Lets the base fixture build everything, then swaps its application for one with an import
    // hook. The new application gets the same call recorder, so the expectations on recorded calls
    // work unchanged.
    void SetUp() override {
        ProjectsScreenTest::SetUp();
        // The same tree, with an import the test can follow.
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects core;
        auto made = std::make_unique<ImportingApplication>(calls);
        // Both raw pointers are taken before the move below hands ownership to the globals. They
        // refer to one object: this one gives access to the hook, the other serves the helpers
        // written for the base type.
        importing = made.get();
        app = made.get();
        core.app = std::move(made);
        globals.adoptCore(std::move(core));
        // The manager is a member of the new application, so it can be set only after the swap.
        globals.projectManager = &app->tree;
    }

    ProjectsViewController& showWithDoubles() {
        show();
        // The doubles take the place of the system's dialogs, so a test can inspect each request
        // and answer it itself.
        screen->setFileDialog(&dialog);
        screen->setShareSheet(&sheet);
        return *screen;
    }

    ProjectHeader& header() {
        EXPECT_NE(screen->header(), nullptr);
        return *screen->header();
    }

    void press(QWidget* button) {
        tap(button);
        settle();
    }

    // Clicks the alert's button and lets it close.
    void pressAlert(const char* title) {
        advance(1); // shown
        ASSERT_TRUE(alerts().press(text(title)));
        // Gives the alert time to close, so that the next step does not meet it still on screen.
        advance(1);
    }

    // The same button enters and leaves selection mode, so what this does depends on the current
    // state.
    void tapEdit() {
        toolkit::BarButtonItem* item = screen->navigationItem().rightItem();
        ASSERT_TRUE(item && item->view());
        press(item->view());
    }

    void selectItems(const std::vector<int>& rows) {
        // Must be called while browsing, because in selection mode this tap would leave it. An
        // empty list of rows just enters the mode.
        tapEdit();
        ASSERT_TRUE(screen->isEditing());
        for (int row : rows) tapItem(row);
    }

    // Types into the prompt on screen and answers OK.
    void answerPrompt(const QString& typed, bool clearFirst = false) {
        advance(1); // shown
        toolkit::AlertController* alert = alerts().current();
        ASSERT_NE(alert, nullptr);
        ASSERT_EQ(alert->textFields().size(), 1);
        // Rename prompts open with the current name filled in. Selecting all and erasing makes the
        // typed text replace that name.
        if (clearFirst) {
            toolkit::TextField* field = alert->textFields().first();
            key(field, Qt::Key_A, Qt::ControlModifier);
            key(field, Qt::Key_Backspace);
        }
        // With nothing to type the field is left as it is, which is how the tests confirm an empty
        // name.
        if (!typed.isEmpty()) {
            ASSERT_TRUE(alerts().type(0, typed));
        }
        ASSERT_TRUE(alerts().press(text("ALERT_OK_BUTTON")));
        advance(1);
    }

    // share, rename, duplicate, new folder, remove from folder, delete.
    std::vector<bool> enabledButtons() {
        ProjectHeader& h = header();
        return {h.shareButton()->isEnabled(),
                h.renameButton()->isEnabled(),
                h.duplicateButton()->isEnabled(),
                h.repositoryButton()->isEnabled(),
                h.removeFromRepositoryButton()->isEnabled(),
                h.deleteButton()->isEnabled()};
    }

    // The stand-in editor, made and shown.
    bool editorPresented() const { return editorMade && editorMade->isVisible(); }

    // Not owned: the application belongs to the globals.
    ImportingApplication* importing = nullptr;
    // Declared before the share sheet, which is constructed from it.
    toolkit::FakeFileDialog dialog;
    toolkit::FakeShareSheet sheet{dialog};
};

// Six entries, to match the six buttons that enabledButtons reports.
const std::vector<bool> kAllDisabled(6, false);

// ---- New project

TEST_F(ProjectsScreenActions, ANewProjectIsMadeInTheFolderShownAndOpensTheCoresCurrentProject) {
    app->tree.folderPaths = {"Plans"};
    addProject("u1", "Shed", 1, "Plans");
    showWithDoubles();
    tapItem(0);
    ASSERT_EQ(screen->currentFolder(), "Plans");
    // A search that leaves the new project out; the core makes it current (here, before).
    tap(screen->searchController()->searchBar()->field());
    // The filter hides the new project from the list, so the screen has to get it from the core's
    // current project rather than by looking through its rows.
    keyClicks(screen->searchController()->searchBar()->field(), QStringLiteral("Shed"));
    settle();
    ASSERT_EQ(listed(), (Strings{"Shed"}));
    auto garden = bindings::testing::FakeProject::make("u9", "Garden");
    garden->folder = "Plans";
    app->tree.answers.currentProject = garden->project();
    // Forgets the calls made while setting up, so that the expectations below see only what the
    // new project causes.
    calls.clear();

    press(header().addButton());
    const auto* prompt = alerts().last();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->title, text("PROJECTS_MENU_NEW_PROJECT_LABEL"));
    EXPECT_EQ(prompt->message, text("PROJECTS_MENU_NEW_PROJECT_DESCRIPTION"));
    EXPECT_EQ(prompt->texts, QStringList{QString()});
    answerPrompt(QStringLiteral("Garden"));

    // The recorded line holds the name, then the folder being shown, then the flag.
    EXPECT_EQ(callsMatching("createNewProject"), (Strings{"createNewProject Garden Plans true"}));
    EXPECT_EQ(callsMatching("setCurrentProject"), (Strings{"setCurrentProject u9"}));
    // The folder's list is read again so that the new project can appear in it.
    EXPECT_FALSE(callsMatching("getProjects Plans").empty());
    advance(1);
    EXPECT_TRUE(editorPresented());
}

TEST_F(ProjectsScreenActions, ARefusedNewProjectOpensNothingAndAnEmptyNameIsAnError) {
    addProject("u1", "Shed", 1);
    showWithDoubles();
    // A negative index is how the core reports that it made nothing.
    app->tree.answers.newIndex = -1;
    // An existing project is current, so a screen that ignored the refusal would open Shed and
    // fail the checks below.
    app->tree.answers.currentProject = app->tree.answers.projects[0];
    calls.clear();
    press(header().addButton());
    answerPrompt(QStringLiteral("Garden"));
    // The two spaces surround an empty folder name, which stands for the root.
    EXPECT_EQ(callsMatching("createNewProject"), (Strings{"createNewProject Garden  true"}));
    EXPECT_TRUE(callsMatching("setCurrentProject").empty());
    EXPECT_TRUE(callsMatching("closeCurrentProject").empty());
    advance(1);
    EXPECT_FALSE(editorPresented());

    calls.clear();
    press(header().addButton());
    answerPrompt(QString());
    // An empty name is turned down by the screen itself and never reaches the core.
    EXPECT_TRUE(callsMatching("createNewProject").empty());
    ASSERT_NE(alerts().last(), nullptr);
    EXPECT_EQ(alerts().last()->title, text("TEXT_ERROR"));
    EXPECT_EQ(alerts().last()->message, text("EMPTY_PROJECT_NAME_ERROR"));
}

// ---- New folder

TEST_F(ProjectsScreenActions, ANewFolderTakesTheSelectedProjectsAndEndsSelectionMode) {
    app->tree.folderPaths = {"Old"};
    addProject("u1", "A", 3);
    addProject("u2", "B", 2);
    addProject("u3", "C", 1);
    showWithDoubles();
    // The folder Old takes row 0. The projects follow with the highest number first, so rows 1 to
    // 3 are A, B and C.
    selectItems({1, 2, 3});
    calls.clear();
    press(header().repositoryButton());
    EXPECT_EQ(alerts().last()->title, text("PROJECTS_MENU_NEW_DIRECTORY_DEFAULT_NAME"));
    answerPrompt(QStringLiteral("Box"));

    // The line ends in a space because the parent folder, the root, is written as an empty name.
    EXPECT_EQ(callsMatching("createNewDirectory"), (Strings{"createNewDirectory Box "}));
    // The folder is made before the projects are moved, and they move in the order they were
    // selected.
    EXPECT_EQ(callsMatching("moveProject"),
              (Strings{"moveProject u1 Box", "moveProject u2 Box", "moveProject u3 Box"}));
    EXPECT_FALSE(screen->isEditing());
    EXPECT_TRUE(screen->selectedItems().empty());
    EXPECT_TRUE(screen->selectedProjectsIndex().isEmpty());
    // Browsing again: the new-folder button makes empty folders; selecting again starts
    // with every selection button disabled.
    EXPECT_TRUE(header().repositoryButton()->isVisible());
    EXPECT_TRUE(header().repositoryButton()->isEnabled());
    // Enters selection mode without tapping a row, to show that nothing of the previous selection
    // still enables a button.
    selectItems({});
    EXPECT_EQ(enabledButtons(), kAllDisabled);
}

TEST_F(ProjectsScreenActions, ARefusedEmptyFolderListsAgainWithoutIt) {
    addProject("u1", "A", 3);
    showWithDoubles();
    app->tree.answers.succeeds = false;
    calls.clear();
    // Outside selection mode the new-folder button makes an empty folder.
    press(header().repositoryButton());
    answerPrompt(QStringLiteral("Bad/Name"));
    EXPECT_EQ(callsMatching("createNewDirectory"), (Strings{"createNewDirectory Bad/Name "}));
    // The list is read again even though the core refused, unlike after a failed rename.
    EXPECT_FALSE(callsMatching("getProjects").empty());
    EXPECT_EQ(listed(), (Strings{"A"}));
}

// ---- The selection buttons

struct SelectionCase {
    const char* name;
    std::vector<int> taps; // the rows clicked, in order
    std::vector<bool> enabled;
};

TEST_F(ProjectsScreenActions, TheSelectionButtonsFollowWhatIsSelected) {
    // Rows at the root: 0 the tutorial, 1 the folder, 2 and 3 ordinary projects.
    app->tree.folderPaths = {"Box"};
    // The last argument marks the tutorial, which is listed first although its number is the
    // lowest.
    addProject("t", "Tuto", 1, "", true);
    addProject("u1", "Plain", 5);
    addProject("u2", "Other", 4);
    addProject("u3", "Inside", 3, "Box");
    showWithDoubles();
    ASSERT_EQ(listed(), (Strings{"Tuto", "[Box]", "Plain", "Other"}));

    // The order of taps matters: with the tutorial tapped last, share and duplicate are off, and
    // with an ordinary project last they are on. Rename needs a single row. A folder in the
    // selection rules out sharing and moving into a new folder, but duplicate and delete stay
    // available.
    const SelectionCase cases[] = {
        {"one folder", {1}, {false, true, true, false, false, true}},
        {"one project at the root", {2}, {true, true, true, true, false, true}},
        {"ordinary then tutorial", {2, 0}, {false, false, false, true, false, true}},
        {"tutorial then ordinary", {0, 2}, {true, false, true, true, false, true}},
        {"a folder among projects", {2, 1}, {false, false, true, false, false, true}},
        {"selected then deselected", {2, 2}, kAllDisabled},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        selectItems(c.taps);
        EXPECT_EQ(enabledButtons(), c.enabled);
        // Leaving clears the selection and puts the screen back in browsing, which selectItems
        // needs for the next case.
        tapEdit(); // leaves
    }

    // One project inside a folder: remove-from-folder too.
    tapItem(1);
    ASSERT_EQ(screen->currentFolder(), "Box");
    // The folder was opened by a tap outside selection mode, so row 0 is now the project Inside.
    // Being within a folder is what enables the fifth button.
    selectItems({0});
    EXPECT_EQ(enabledButtons(), (std::vector<bool>{true, true, true, true, true, true}));
}

TEST_F(ProjectsScreenActions, TheSelectedRowsKeepTheOrderTheyWereFirstSelectedIn) {
    addProject("u1", "A", 3);
    addProject("u2", "B", 2);
    addProject("u3", "C", 1);
    showWithDoubles();
    selectItems({2, 0, 1});
    EXPECT_EQ(screen->selectedProjectsIndex(), (QList<toolkit::IndexPath>{{0, 2}, {0, 0}, {0, 1}}));
    tapItem(0); // deselected, and selected again: its place stays
    tapItem(0);
    EXPECT_EQ(screen->selectedProjectsIndex(), (QList<toolkit::IndexPath>{{0, 2}, {0, 0}, {0, 1}}));
    press(header().duplicateButton());
    // Copies follow the selection order and not the list: rows 2, 0, 1 are C, A and B, hence u3,
    // u1, u2.
    EXPECT_EQ(callsMatching("copyProject"), (Strings{"copyProject u3", "copyProject u1", "copyProject u2"}));
    EXPECT_FALSE(screen->isEditing());
}

// ---- Rename

TEST_F(ProjectsScreenActions, RenamingAClearedNameIsAnErrorAndNothingChanges) {
    app->tree.folderPaths = {"Box"};
    addProject("u1", "House", 3);
    showWithDoubles();
    // Row 1 is the project and row 0 the folder, since folders are listed first. Both go through
    // the same steps with their own texts.
    for (int row : {1, 0}) {
        const bool folder = row == 0;
        SCOPED_TRACE(folder ? "folder" : "project");
        selectItems({row});
        calls.clear();
        press(header().renameButton());
        ASSERT_NE(alerts().last(), nullptr);
        EXPECT_EQ(alerts().last()->texts, QStringList{QString::fromLatin1(folder ? "Box" : "House")});
        EXPECT_EQ(alerts().last()->title, text(folder ? "PROJECTS_MENU_RENAME_DIRECTORY_DEFAULT_NAME"
                                                      : "PROJECTS_MENU_RENAME_BUTTON"));
        answerPrompt(QString(), true);
        // This matches the renaming of projects and of folders alike, so one check covers both
        // rows.
        EXPECT_TRUE(callsMatching("rename").empty());
        EXPECT_EQ(alerts().last()->title, text("TEXT_ERROR"));
        EXPECT_EQ(alerts().last()->message,
                  text(folder ? "EMPTY_FOLDER_NAME_ERROR" : "EMPTY_PROJECT_NAME_ERROR"));
        pressAlert("PROJECT_MENU_DONE_BUTTON");
        // The error leaves selection mode on. It has to be left here, or the next round's first
        // tap would leave it instead of entering.
        tapEdit();
    }
}

TEST_F(ProjectsScreenActions, AFailedRenameLeavesSelectionModeWithoutReadingTheListAgain) {
    addProject("u1", "House", 3);
    showWithDoubles();
    app->tree.answers.succeeds = false;
    selectItems({0});
    calls.clear();
    press(header().renameButton());
    answerPrompt(QStringLiteral("Home"), true);
    EXPECT_EQ(callsMatching("renameProject"), (Strings{"renameProject u1 Home"}));
    // A failed rename changes nothing in the list, so it is not read again, yet selection mode
    // still ends.
    EXPECT_TRUE(callsMatching("getProjects").empty());
    EXPECT_FALSE(screen->isEditing());

    // The same steps with a core that accepts: now the list is read, which shows that the missing
    // read above comes from the failure.
    app->tree.answers.succeeds = true;
    selectItems({0});
    calls.clear();
    press(header().renameButton());
    answerPrompt(QStringLiteral("Home"), true);
    EXPECT_EQ(callsMatching("renameProject"), (Strings{"renameProject u1 Home"}));
    EXPECT_FALSE(callsMatching("getProjects").empty());
}

// Folders nest: a folder shown inside another is named by its path from the root, or
// the action would reach a root folder of the same title.
TEST_F(ProjectsScreenActions, ANestedFolderIsAddressedByItsPath) {
    // The second B, at the root, is the decoy: an action that passed only the title shown would
    // reach that one.
    app->tree.folderPaths = {"A", "A/B", "B"};
    showWithDoubles();
    tapItem(0);
    ASSERT_EQ(screen->currentFolder(), "A");
    ASSERT_EQ(listed(), (Strings{"[B]"}));

    selectItems({0});
    press(header().renameButton());
    answerPrompt(QStringLiteral("C"), true);
    // The folder is given by its full path, but the new name is a plain title without its parent.
    EXPECT_EQ(callsMatching("renameDirectory"), (Strings{"renameDirectory A/B C"}));

    // The fake only records the rename and keeps its folder paths, so row 0 is still A/B here and
    // in the deletion below.
    selectItems({0});
    press(header().duplicateButton());
    EXPECT_EQ(callsMatching("copyDirectory"), (Strings{"copyDirectory A/B"}));

    selectItems({0});
    calls.clear();
    press(header().deleteButton());
    pressAlert("ALERT_BUTTON_YES");
    EXPECT_EQ(callsMatching("deleteSubDirectory"), (Strings{"deleteSubDirectory A/B"}));
}

// ---- Share

TEST_F(ProjectsScreenActions, SharingOffersThePackagesOfTheSelectedProjectsAndClosingEndsSelection) {
    app->tree.folderPaths = {"Box"};
    addProject("u1", "House", 3);
    addProject("u2", "Flat", 2);
    showWithDoubles();
    // Row 2 is Flat and row 1 is House, so the packages are offered in the order of the taps,
    // against that of the list.
    selectItems({2, 1});
    press(header().shareButton());
    ASSERT_EQ(sheet.shown.size(), 1u);
    const toolkit::ShareRequest& request = sheet.shown[0].request;
    ASSERT_EQ(request.items.size(), 2);
    // In the order of the selection map.
    EXPECT_EQ(request.items[0].path, QStringLiteral("/projects/Flat.vmra"));
    EXPECT_EQ(request.items[1].path, QStringLiteral("/projects/House.vmra"));
    EXPECT_EQ(request.anchor.data(), screen->header());
    // Opening the sheet does not end selection mode; closing it does, and that also empties the
    // selection.
    EXPECT_TRUE(screen->isEditing());
    ASSERT_TRUE(sheet.dismiss());
    settle();
    EXPECT_FALSE(screen->isEditing());
    EXPECT_TRUE(screen->selectedItems().empty());
    EXPECT_TRUE(screen->dictionarySelectedIndexPath().isEmpty());
}

// ---- Delete

TEST_F(ProjectsScreenActions, DeletingAFolderAsksThenDeletesItsProjectsAndTheFolder) {
    app->tree.folderPaths = {"Box"};
    addProject("u1", "House", 3);
    addProject("u2", "In1", 2, "Box");
    addProject("u3", "In2", 1, "Box");
    showWithDoubles();
    selectItems({0, 1});
    calls.clear();
    press(header().deleteButton());
    const auto* confirm = alerts().last();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->title, text("ALERT_BUTTON_SUPPR"));
    EXPECT_EQ(confirm->message, text("PROJECTS_MENU_DELETE_PROJECTS_FOLDERS"));
    using Style = toolkit::AlertController::Action::Style;
    EXPECT_EQ(confirm->actions,
              (QList<toolkit::testing::AlertRecorder::Action>{{text("ALERT_BUTTON_YES"), Style::Destructive},
                                                              {text("ALERT_BUTTON_NO"), Style::Cancel}}));
    // Nothing may reach the core until the question has been answered.
    EXPECT_TRUE(calls.lines().empty());

    pressAlert("ALERT_BUTTON_NO");
    EXPECT_TRUE(callsMatching("delete").empty());

    // Pressed again without selecting anew, so answering no must have kept both rows selected.
    press(header().deleteButton());
    pressAlert("ALERT_BUTTON_YES");
    // The two projects inside Box go first, then the folder itself, and then House, which was
    // tapped after it.
    EXPECT_EQ(callsMatching("delete"), (Strings{"deleteProject u2 true", "deleteProject u3 true",
                                                "deleteSubDirectory Box", "deleteProject u1 true"}));
    EXPECT_FALSE(screen->isEditing());
}

// ---- Import

class ProjectsScreenImport : public ProjectsScreenActions {
protected:
    // Package files the core reads start with "VMRA"; others it refuses.
    QString file(const QString& name, const QByteArray& content) {
        // Lies in the temporary directory, which is removed together with the fixture.
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The file is flushed and closed when it goes out of scope at the return, so the import
        // finds it complete.
        out.write(content);
        return path;
    }

    void pickAndImport(const QStringList& picked) {
        // Plays the core's part while the staged copy still exists. Each path is noted, but a
        // project is added only if the first four bytes match. The number in the name counts the
        // files tried, so a good file after a bad one would be called Imported 2.
        importing->onImport = [this](const std::string& path) {
            QFile in(QString::fromStdString(path));
            staged.push_back(path);
            if (in.open(QIODevice::ReadOnly) && in.read(4) == "VMRA")
                addProject("imported" + std::to_string(staged.size()),
                           "Imported " + std::to_string(staged.size()));
        };
        press(header().importButton());
        // Exactly one request is expected, so a test that imports twice has to clear the dialog's
        // requests in between.
        ASSERT_EQ(dialog.requests.size(), 1u);
        EXPECT_EQ(dialog.requests[0].mode, toolkit::FileDialog::Mode::OpenFiles);
        EXPECT_EQ(dialog.requests[0].extensions, QStringList{QStringLiteral("vmra")});
        // Calls and alerts are cleared before the dialog is answered, so later counts cover this
        // import alone.
        calls.clear();
        alerts().clear();
        ASSERT_TRUE(dialog.answer(picked));
        settle();
    }

    // Counts by message, so other alerts shown during the import do not add to the result.
    int successAlerts() {
        int found = 0;
        for (const auto& record : alerts().alerts())
            if (record.message == text("PROJECTS_MENU_IMPORTED_PROJECT_SUCCESS_DESCRIPTION")) ++found;
        return found;
    }

    QTemporaryDir folder;
    // The paths handed to the core, in order and whether accepted or not; they add up over the
    // imports of one test.
    std::vector<std::string> staged;
};

TEST_F(ProjectsScreenImport, TwoFilesAreImportedAsCopiesWithOneSuccessAlert) {
    showWithDoubles();
    const QString first = file(QStringLiteral("one.vmra"), "VMRA one");
    const QString second = file(QStringLiteral("two.vmra"), "VMRA two");
    pickAndImport({first, second});
    ASSERT_EQ(staged.size(), 2u);
    // The flags ask for the suffix that marks an import and for the project not to be opened.
    EXPECT_EQ(callsMatching("importProject"), (Strings{"importProject " + staged[0] + " true false",
                                                       "importProject " + staged[1] + " true false"}));
    // Only the private copies reach the core, and they are gone after.
    for (const std::string& path : staged) {
        EXPECT_NE(QString::fromStdString(path), first);
        EXPECT_NE(QString::fromStdString(path), second);
        // The copies could be read during the import and are removed once it ends, while the
        // user's own files stay in place.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    }
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(successAlerts(), 1);
    EXPECT_EQ(alerts().last()->title, text("ALERT_TITLE"));
    EXPECT_EQ(listed(), (Strings{"Imported 1", "Imported 2"}));
}

TEST_F(ProjectsScreenImport, TheSuccessAlertNeedsOneFileImported) {
    showWithDoubles();
    pickAndImport({file(QStringLiteral("good.vmra"), "VMRA"), file(QStringLiteral("bad.vmra"), "junk")});
    // One readable file out of two is enough, and the success alert is shown once for the whole
    // batch.
    EXPECT_EQ(successAlerts(), 1);
    EXPECT_EQ(listed().size(), 1u);
    // Closes the alert so that the import button can be pressed again.
    pressAlert("OK");

    dialog.requests.clear();
    pickAndImport({file(QStringLiteral("bad2.vmra"), "junk"), file(QStringLiteral("bad3.vmra"), "junk")});
    // Both files were tried, so the missing success alert means that both were refused and not
    // that the import stopped early.
    EXPECT_EQ(callsMatching("importProject").size(), 2u);
    EXPECT_EQ(successAlerts(), 0);
}

// ---- Texts

// The keys the actions show, and those of the core's refusals, each with its English and
// French text in the shipped table.
TEST(ProjectsActionsTexts, EveryKeyHasItsEnglishAndFrenchText) {
    utilities::CSVTable table;
    ASSERT_TRUE(utilities::readCSV(std::string(VELMORA_DATA_DIR) + "/localization.csv", table));
    std::map<std::string, std::pair<std::string, std::string>> rows;
    // Rows with fewer than three cells are skipped, so a key without its French cell is reported
    // as missing. For a repeated key, emplace keeps the first row.
    for (const utilities::CSVRow& row : table)
        if (row.size() >= 3) rows.emplace(row[0], std::make_pair(row[1], row[2]));
    for (const char* key : {"PROJECTS_MENU_NEW_PROJECT_LABEL",
                            "PROJECTS_MENU_NEW_PROJECT_DESCRIPTION",
                            "EMPTY_PROJECT_NAME_ERROR",
                            "PROJECTS_MENU_NEW_DIRECTORY_DEFAULT_NAME",
                            "PROJECTS_MENU_NEW_DIRECTORY_DESCRIPTION",
                            "EMPTY_FOLDER_NAME_ERROR",
                            "PROJECTS_MENU_RENAME_BUTTON",
                            "PROJECTS_MENU_RENAME_PROJECT_DESCRIPTION",
                            "PROJECTS_MENU_RENAME_DIRECTORY_DEFAULT_NAME",
                            "PROJECTS_MENU_RENAME_DIRECTORY_DESCRIPTION",
                            "ALERT_BUTTON_SUPPR",
                            "PROJECTS_MENU_DELETE_PROJECTS_FOLDERS",
                            "ALERT_BUTTON_YES",
                            "ALERT_BUTTON_NO",
                            "ALERT_TITLE",
                            "PROJECTS_MENU_IMPORTED_PROJECT_SUCCESS_DESCRIPTION",
                            "OK",
                            "ALERT_OK_BUTTON",
                            "ALERT_BUTTON_CANCEL",
                            "TEXT_ERROR",
                            "PROJECT_MENU_DONE_BUTTON",
                            "PROJECTS_MENU_ERROR_NAME_TOO_LONG",
                            "PROJECTS_MENU_ERROR_WRONG_NAME",
                            "NEW_DIRECTORY_ERROR_WRONG_NAME",
                            "PROJECTS_MENU_CREATE_ERROR_ALREADY_EXIST",
                            "PROJECTS_MENU_RENAME_OR_MOVE_ERROR_ALREADY_EXIST",
                            "PROJECT_MENU_MOVE_ERROR_FOLDER_ALREADY_EXIST",
                            "DUPLICATE_PROJECT_NAME_SUFFIX"}) {
        SCOPED_TRACE(key);
        const auto found = rows.find(key);
        // Stops at the first missing key because the iterator is dereferenced next; the trace
        // tells which key it was.
        ASSERT_NE(found, rows.end());
        EXPECT_FALSE(found->second.first.empty());
        EXPECT_FALSE(found->second.second.empty());
    }
}

} // namespace
} // namespace projects::testing

// The screenshot library of a project: which files it lists and deletes, selection mode
// with its bar, sharing, the delete confirmation, the context menu and closing itself once
// the last screenshot is gone.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <algorithm>

#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/ScreenshotCell.h"
#include "GUI/Projects/ScreenshotViewerSetup.h"
#include "GUI/Projects/Tests/ScreenshotsScreenFixture.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace projects {
namespace {

using testing::ScreenshotsScreenTest;

// Reduces paths to bare file names in the same order, so expectations don't depend on the
// temporary folder.
QStringList namesOf(const std::vector<QString>& paths) {
    QStringList names;
    for (const QString& path : paths) names.append(QFileInfo(path).fileName());
    return names;
}

// Two projects of one name in different folders: each screen shows and deletes its own
// files. The folder's project is listed last, so taking the last entry of the same name
// would show (and delete) its files on the root project's screen.
TEST_F(ScreenshotsScreenTest, SameNamedProjectsInOtherFoldersListAndDeleteOnlyTheirOwnFiles) {
    const bindings::Project root = addProject("root-uuid", "Garden", "", 3);
    const bindings::Project plans = addProject("plans-uuid", "Garden", "Plans", 2);

    show(root);
    ASSERT_EQ(screen->screenshots().size(), 3u);
    // The "/x" stands for a file in the folder: absolutePath drops the last part of both paths,
    // leaving two directories to compare.
    for (const QString& path : screen->screenshots())
        EXPECT_EQ(QFileInfo(path).absolutePath(),
                  QFileInfo(app->library.folderOf(root) + "/x").absolutePath());
    select({0});
    ASSERT_EQ(screen->selectedScreenshotsIndex().size(), 1u);
    tapBarItem(screen->toolBar()->deleteButton());
    ASSERT_TRUE(answer(toolkit::Texts::get(ScreenshotsViewController::kYesTitle)));
    // The root project loses exactly its first file, and the one of the same name in Plans keeps
    // both of its own.
    EXPECT_EQ(filesOf(root), (QStringList{"Screenshot_000001.jpg", "Screenshot_000002.jpg"}));
    EXPECT_EQ(filesOf(plans).size(), 2);
    // The loop alone would pass with no calls logged; the file check above is what shows that a
    // deletion took place.
    for (const std::string& line : callsMatching("imageLibraryDeleteImage"))
        EXPECT_NE(line.find("root-uuid"), std::string::npos) << line;

    navigation->pop(false);
    settle();
    // Forgets the deletions made on the first screen, so that the count of one further down
    // concerns only the second.
    calls.clear();
    show(plans);
    EXPECT_EQ(namesOf(screen->screenshots()),
              (QStringList{"Screenshot_000000.jpg", "Screenshot_000001.jpg"}));
    // Item 1 this time, so the file left over is the first one, unlike on the root project's
    // screen.
    select({1});
    tapBarItem(screen->toolBar()->deleteButton());
    ASSERT_TRUE(answer(toolkit::Texts::get(ScreenshotsViewController::kYesTitle)));
    EXPECT_EQ(filesOf(plans), QStringList{"Screenshot_000000.jpg"});
    EXPECT_EQ(filesOf(root).size(), 2);
    ASSERT_EQ(callsMatching("imageLibraryDeleteImage").size(), 1u);
    EXPECT_NE(callsMatching("imageLibraryDeleteImage")[0].find("plans-uuid"), std::string::npos);
}

// Follows the bar through nothing selected, one selected and nothing again, then tries to share
// with an empty selection.
TEST_F(ScreenshotsScreenTest, ShareAndDeleteAreEnabledExactlyWhileSomethingIsSelected) {
    show(addProject("p", "Loft", "", 3));
    tapEdit();
    BottomToolBar* bar = screen->toolBar();
    // Entering selection mode alone enables nothing.
    EXPECT_FALSE(bar->shareButton()->isEnabled());
    EXPECT_FALSE(bar->deleteButton()->isEnabled());
    EXPECT_FALSE(bar->communityButton()->isEnabled());

    tapItem(1);
    EXPECT_TRUE(bar->shareButton()->isEnabled());
    EXPECT_TRUE(bar->deleteButton()->isEnabled());
    EXPECT_FALSE(bar->communityButton()->isEnabled()) << "the community item is never offered";

    tapItem(1); // deselected again
    // The second tap must empty the screen's own list of selected items too, since sharing and
    // deleting depend on it.
    EXPECT_TRUE(screen->selectedScreenshotsIndex().empty());
    EXPECT_FALSE(bar->shareButton()->isEnabled());
    EXPECT_FALSE(bar->deleteButton()->isEnabled());

    // Sharing with nothing selected shows no sheet, whether clicked or asked by code.
    tapBarItem(bar->shareButton());
    // A direct call bypasses the disabled button, so the method itself has to refuse an empty
    // selection.
    screen->shareButtonTouched();
    EXPECT_TRUE(sheet.shown.empty());
    // The trophy is tied to a sheet closing, and no sheet was shown.
    EXPECT_TRUE(callsMatching("incrementTrophy").empty());
}

// Goes through one sharing from start to end: the sheet opens with two files, the community entry
// is chosen, its placeholder alert appears, and the bar returns to its disabled state.
TEST_F(ScreenshotsScreenTest, SharingTwoSelectedOffersBothFilesAndTheCommunityPlaceholder) {
    show(addProject("p", "Loft", "", 3));
    // Items 0 and 2 leave a gap, so sharing a run of neighbours or the whole list would be
    // noticed.
    select({0, 2});
    tapBarItem(screen->toolBar()->shareButton());

    ASSERT_EQ(sheet.shown.size(), 1u);
    QStringList shared;
    for (const toolkit::ShareItem& item : sheet.shown[0].request.items)
        shared.append(QFileInfo(item.path).fileName());
    // Sorted because the order in which the files are offered is not what is being checked.
    shared.sort();
    EXPECT_EQ(shared, (QStringList{"Screenshot_000000.jpg", "Screenshot_000002.jpg"}));
    const QStringList offered = sheet.shown[0].offered;
    // Matched by its ending, so the test does not depend on what precedes it in the identifier.
    const auto community = std::find_if(offered.begin(), offered.end(), [](const QString& id) {
        return id.endsWith(QStringLiteral(".communityShare"));
    });
    ASSERT_NE(community, offered.end()) << offered.join(", ").toStdString();
    // The selection is handed over; the items stay enabled until the sheet closes.
    EXPECT_TRUE(screen->selectedScreenshotsIndex().empty());
    EXPECT_TRUE(screen->toolBar()->shareButton()->isEnabled());

    // Choosing the entry also closes the sheet, which is why the trophy count and the disabled
    // buttons are checked only after this.
    ASSERT_TRUE(sheet.select(*community));
    settle();
    ASSERT_NE(alerts().last(), nullptr);
    EXPECT_EQ(alerts().last()->title, QString::fromUtf8(ScreenshotsViewController::kCommunityAlertTitle));
    EXPECT_EQ(alerts().last()->message, QString::fromUtf8(ScreenshotsViewController::kCommunityAlertMessage));
    // The placeholder has nothing to decide, so OK is its one button.
    ASSERT_EQ(alerts().last()->actions.size(), 1);
    EXPECT_EQ(alerts().last()->actions[0].title, toolkit::Texts::get(ScreenshotsViewController::kOkTitle));
    // Choosing the community entry counts once, even though it leads only to an alert.
    EXPECT_EQ(callsMatching("incrementTrophy").size(), 1u);
    EXPECT_FALSE(screen->toolBar()->shareButton()->isEnabled());
    EXPECT_FALSE(screen->toolBar()->deleteButton()->isEnabled());
}

// Unlike the image library, this screen counts the trophy however the sheet closes.
TEST_F(ScreenshotsScreenTest, ClosingTheSheetWithoutSharingCountsTheTrophyOnce) {
    show(addProject("p", "Loft", "", 2));
    select({1});
    tapBarItem(screen->toolBar()->shareButton());
    // Closes the sheet without choosing anything offered in it.
    ASSERT_TRUE(sheet.dismiss());
    settle();
    // Comparing the whole list checks both the trophy's name and that it was counted no more than
    // once.
    EXPECT_EQ(callsMatching("incrementTrophy"), std::vector<std::string>{"incrementTrophy enfin_chez_soi"});
    EXPECT_FALSE(screen->toolBar()->shareButton()->isEnabled());
    // The community alert belongs to its own entry and must not follow a plain close.
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

// Answers No to the confirmation, checks that files, calls and selection show no deletion, then
// leaves selection mode and enters it again.
TEST_F(ScreenshotsScreenTest, DecliningTheDeletionRemovesNothingAndSelectionStartsEmptyAgain) {
    const bindings::Project project = addProject("p", "Loft", "", 3);
    show(project);
    select({0, 1});
    tapBarItem(screen->toolBar()->deleteButton());

    // Read while the alert is still up, before answer presses one of its buttons.
    const toolkit::testing::AlertRecorder::Record* asked = alerts().last();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title, toolkit::Texts::get(ScreenshotsViewController::kDeleteTitle));
    EXPECT_EQ(asked->message, toolkit::Texts::get(ScreenshotsViewController::kDeleteMessage));
    using Style = toolkit::AlertController::Action::Style;
    // Compares order and style as well as titles: Yes comes first as a default action, No second
    // as the cancel action.
    EXPECT_EQ(asked->actions,
              (QList<toolkit::testing::AlertRecorder::Action>{
                  {toolkit::Texts::get(ScreenshotsViewController::kYesTitle), Style::Default},
                  {toolkit::Texts::get(ScreenshotsViewController::kNoTitle), Style::Cancel}}));
    ASSERT_TRUE(answer(toolkit::Texts::get(ScreenshotsViewController::kNoTitle)));

    EXPECT_EQ(filesOf(project).size(), 3);
    // The files being there is not enough: the manager must not even have been asked to delete.
    EXPECT_TRUE(callsMatching("imageLibraryDeleteImage").empty());
    // Declining clears the selection as well, so a second attempt starts by picking items again.
    EXPECT_TRUE(screen->selectedScreenshotsIndex().empty());
    EXPECT_FALSE(screen->toolBar()->deleteButton()->isEnabled());

    // Out of selection mode and in again: nothing selected, nothing enabled.
    tapEdit();
    // Declining leaves the screen in selection mode, so the first tap leaves it and this one
    // enters it again. Had No ended the mode, two taps would finish outside it and the next check
    // would fail.
    tapEdit();
    EXPECT_TRUE(screen->isEditing());
    EXPECT_TRUE(screen->selectedScreenshotsIndex().empty());
    // The grid keeps a selection of its own beside the screen's list, and both have to be empty.
    EXPECT_TRUE(screen->collectionView()->selectedIndexPaths().isEmpty());
    EXPECT_FALSE(screen->toolBar()->shareButton()->isEnabled());
    EXPECT_FALSE(screen->toolBar()->deleteButton()->isEnabled());
}

// Deletes two of three screenshots and expects the screen to stay open, showing the one that
// remains.
TEST_F(ScreenshotsScreenTest, DeletingSomeKeepsTheScreenWithTheRest) {
    const bindings::Project project = addProject("p", "Loft", "", 3);
    show(project);
    // The picked items lie on both sides of the survivor. Deleting by position one after the other
    // would go wrong here, because removing item 0 moves item 2 to position 1.
    select({0, 2});
    tapBarItem(screen->toolBar()->deleteButton());
    ASSERT_TRUE(answer(toolkit::Texts::get(ScreenshotsViewController::kYesTitle)));
    EXPECT_EQ(filesOf(project), QStringList{"Screenshot_000001.jpg"});
    // The pointer would have turned null if the screen had closed and been destroyed.
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(navigation->topViewController(), screen.data());
    EXPECT_EQ(namesOf(screen->screenshots()), QStringList{"Screenshot_000001.jpg"});
    // The grid must have reloaded too, and not only the screen's list of paths.
    EXPECT_EQ(screen->collectionView()->numberOfItems(0), 1);
    EXPECT_FALSE(screen->toolBar()->deleteButton()->isEnabled());
}

// The ways in which the last screenshot can disappear; each value runs the test below once.
enum class LastDeletion { Selection, ContextMenu, Viewer };

// The screen fixture with the way of deleting as its parameter, read through GetParam.
class ScreenshotsLastDeletion : public ScreenshotsScreenTest,
                                public ::testing::WithParamInterface<LastDeletion> {};

// Starts with a single screenshot, removes it in the way given by the parameter, and expects the
// same end each time: no file, the library screen on top and no alert left open.
TEST_P(ScreenshotsLastDeletion, DeletingTheLastScreenshotClosesTheScreen) {
    const bindings::Project project = addProject("p", "Loft", "", 1);
    show(project);
    switch (GetParam()) {
    case LastDeletion::Selection:
        // The path through the bar: pick the item, press delete, confirm in the alert.
        select({0});
        tapBarItem(screen->toolBar()->deleteButton());
        ASSERT_TRUE(answer(toolkit::Texts::get(ScreenshotsViewController::kYesTitle)));
        break;
    case LastDeletion::ContextMenu: {
        toolkit::CollectionViewCell* cell = cellAt(0);
        ASSERT_NE(cell, nullptr);
        // A long press outside selection mode opens the context menu, whose delete action is
        // triggered below by its identifier.
        toolkit::testing::longPress(cell);
        settle();
        toolkit::ContextMenuInteraction* menus = screen->collectionView()->contextMenuInteraction();
        ASSERT_TRUE(menus->isOpen());
        // The sub-menu is the confirmation: no alert follows.
        ASSERT_TRUE(menus->trigger(QString::fromLatin1(ScreenshotsViewController::kDeleteAction)));
        break;
    }
    case LastDeletion::Viewer:
        // The viewer deleted the file through the bridge, then reports.
        ASSERT_TRUE(QFile::remove(QString(screen->screenshots()[0])));
        // The file vanished without the screen taking part, so this report is what makes it read
        // the listing again and find it empty.
        screen->screenshotDelegate()->reloadDataAfterDismissScreenshotsViewer();
        break;
    }
    settle();
    // Gives the closing of the screen time to finish before the navigation stack is examined.
    advance(1);
    EXPECT_TRUE(filesOf(project).isEmpty());
    EXPECT_EQ(navigation->topViewController(), library.data());
    EXPECT_TRUE(alerts().current() == nullptr);
}

// Runs the test three times, as Ways/ScreenshotsLastDeletion with the endings /0, /1 and /2 in the
// order of these values.
INSTANTIATE_TEST_SUITE_P(Ways, ScreenshotsLastDeletion,
                         ::testing::Values(LastDeletion::Selection, LastDeletion::ContextMenu,
                                           LastDeletion::Viewer));

// Compares the screen before, during and after selection mode: the two bars swap places, the edit
// button changes its title, and long presses stop opening the menu.
TEST_F(ScreenshotsScreenTest, SelectionModeShowsTheBarHidesTheTabBarAndOffersNoContextMenu) {
    show(addProject("p", "Loft", "", 2));
    // Outside selection mode the screen's own bar is hidden and the tab bar is shown; the checks
    // after the tap expect the reverse.
    EXPECT_FALSE(screen->toolBarContainer()->isVisible());
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_EQ(screen->editButtonItem()->title(),
              toolkit::Texts::get(ScreenshotsViewController::kSelectTitle));

    tapEdit();
    EXPECT_TRUE(screen->isEditing());
    EXPECT_TRUE(screen->toolBarContainer()->isVisible());
    EXPECT_TRUE(tabs->isTabBarHidden());
    // Several items can be picked only in this mode; outside it a tap opens the viewer instead.
    EXPECT_TRUE(screen->collectionView()->allowsMultipleSelection());
    EXPECT_EQ(screen->editButtonItem()->title(),
              toolkit::Texts::get(ScreenshotsViewController::kCancelTitle));

    // The same press opens the menu in the other tests, so here it is the mode alone that prevents
    // it.
    toolkit::testing::longPress(cellAt(0));
    settle();
    EXPECT_FALSE(screen->collectionView()->contextMenuInteraction()->isOpen());

    // Leaving the screen, even while selecting, brings the tab bar back.
    navigation->pop(false);
    settle();
    // The tab bar belongs to the controller around the stack, so it would stay hidden for the
    // screen underneath if leaving did not restore it.
    EXPECT_FALSE(tabs->isTabBarHidden());
}

// Checks the menu's actions in order, then triggers cancel, share and community one after another.
// The delete action itself is carried out in the test of the last deletion.
TEST_F(ScreenshotsScreenTest, TheContextMenuOffersShareCommunityAndAConfirmingDeleteSubMenu) {
    const bindings::Project project = addProject("p", "Loft", "", 2);
    show(project);
    toolkit::testing::longPress(cellAt(1));
    settle();
    toolkit::ContextMenuInteraction* menus = screen->collectionView()->contextMenuInteraction();
    ASSERT_TRUE(menus->isOpen());
    // The identifier is the item's number as text, so the second cell gives "1".
    EXPECT_EQ(menus->identifier(), QStringLiteral("1"));
    ASSERT_TRUE(screen->index().has_value());
    // The screen remembers the pressed item, which tells the menu's actions which file they
    // concern.
    EXPECT_EQ(screen->index()->item, 1);

    // Builds a menu directly to inspect it, separate from the one that is open. Its action list
    // includes the two in the delete sub-menu, which is why four identifiers are expected.
    const toolkit::ContextMenu menu = screen->makeContextMenu(QStringLiteral("Loft"));
    std::vector<QString> ids;
    std::vector<bool> destructive;
    for (const toolkit::ContextMenu::Action* action : menu.actions()) {
        ids.push_back(action->identifier);
        destructive.push_back(action->destructive);
    }
    EXPECT_EQ(ids, (std::vector<QString>{"share", "shareCommunity", "cancelDelete", "delete"}));
    // Only the final delete is marked destructive; the cancel beside it is not.
    EXPECT_EQ(destructive, (std::vector<bool>{false, false, false, true}));

    // Cancel in the sub-menu removes nothing.
    ASSERT_TRUE(menus->trigger(QString::fromLatin1(ScreenshotsViewController::kCancelDeleteAction)));
    settle();
    EXPECT_EQ(filesOf(project).size(), 2);

    // Share shares that one file.
    toolkit::testing::longPress(cellAt(1));
    settle();
    ASSERT_TRUE(menus->trigger(QString::fromLatin1(ScreenshotsViewController::kShareAction)));
    settle();
    ASSERT_EQ(sheet.shown.size(), 1u);
    // Nothing was selected, so the one file shared comes from the pressed item and not from a
    // selection.
    ASSERT_EQ(sheet.shown[0].request.items.size(), 1);
    EXPECT_EQ(QFileInfo(sheet.shown[0].request.items[0].path).fileName(),
              QStringLiteral("Screenshot_000001.jpg"));
    // Closes the sheet before the next long press, so that the community step starts from the
    // plain screen.
    sheet.dismiss();
    settle();

    // Community only shows the placeholder.
    toolkit::testing::longPress(cellAt(0));
    settle();
    ASSERT_TRUE(menus->trigger(QString::fromLatin1(ScreenshotsViewController::kShareCommunityAction)));
    settle();
    ASSERT_NE(alerts().last(), nullptr);
    EXPECT_EQ(alerts().last()->title, QString::fromUtf8(ScreenshotsViewController::kCommunityAlertTitle));
    EXPECT_EQ(filesOf(project).size(), 2);
}

// The viewer as the library sees it: what it was handed.
class StandInViewer : public toolkit::ViewController, public ScreenshotViewerSetup {
public:
    // Keeps copies of what the library passes in, so that the test can compare them after the
    // call.
    void setupViewer(const bindings::Project& project, const std::vector<QString>& screenshots,
                     const QString& title, const toolkit::IndexPath& indexPath,
                     ScreenshotDelegate* delegate) override {
        projectUuid = project.getProjectUUID();
        paths = screenshots;
        shownTitle = title;
        item = indexPath.item;
        // The parameter has the same name as the member, so this-> is needed to reach the member.
        this->delegate = delegate;
    }
    std::string projectUuid;
    std::vector<QString> paths;
    QString shownTitle;
    // Stays -1 until setupViewer is called, which keeps "never set up" apart from the first item,
    // 0.
    int item = -1;
    // Points into the library screen without owning it, so it may be used only while that screen
    // exists.
    ScreenshotDelegate* delegate = nullptr;
};

TEST_F(ScreenshotsScreenTest, AClickOpensTheViewerOnThatScreenshotAndItsReportsReachTheScreen) {
    // Without a viewer registered a click opens nothing.
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(ScreenshotsViewController::kViewerScreenName),
                                            {}, []() -> toolkit::ViewController* { return nullptr; });
    show(addProject("p", "Loft", "", 3));
    // The factory returns null here, so the screen must cope without a viewer and stay on top.
    tapItem(2);
    EXPECT_EQ(navigation->topViewController(), screen.data());

    QPointer<StandInViewer> viewer;
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(ScreenshotsViewController::kViewerScreenName),
                                            {}, [&viewer]() -> toolkit::ViewController* {
                                                // The factory runs when the click asks for a viewer.
                                                // Storing the new object in the captured pointer
                                                // gives the test access to the instance that gets
                                                // pushed.
                                                viewer = new StandInViewer();
                                                return viewer.data();
                                            });
    // The same item as before, which also shows that the failed attempt did not block a later
    // click.
    tapItem(2);
    advance(1);
    ASSERT_FALSE(viewer.isNull());
    EXPECT_EQ(navigation->topViewController(), viewer.data());
    EXPECT_EQ(viewer->projectUuid, "p");
    // The viewer gets all three paths together with the index 2, and not just the clicked file.
    EXPECT_EQ(viewer->paths.size(), 3u);
    EXPECT_EQ(viewer->item, 2);
    EXPECT_EQ(viewer->shownTitle, QStringLiteral("Loft"));
    ASSERT_EQ(viewer->delegate, screen->screenshotDelegate());
    // The click must not leave the item selected in the grid, since outside selection mode a tap
    // only opens the viewer.
    EXPECT_TRUE(screen->collectionView()->selectedIndexPaths().isEmpty());

    viewer->delegate->moveChildViewOverParentViewWithAlpha(0.4);
    // The report changes the opacity of the library screen's view. The small tolerance allows for
    // rounding on the way.
    EXPECT_NEAR(toolkit::alphaOf(screen->view()), 0.4, 1e-6);
}

// Checks what a cell shows, then reloads the grid and runs the queued decoding to look at the
// resulting image.
TEST_F(ScreenshotsScreenTest, CellsShowTheirFilesDecodedOffTheMainThreadAtTheCellsSize) {
    show(addProject("p", "Loft", "", 2));
    auto* cell = qobject_cast<ScreenshotCell*>(cellAt(1));
    // The cast yields null for a missing cell as well as for one of another type, so this covers
    // both.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(QFileInfo(cell->imagePath()).fileName(), QStringLiteral("Screenshot_000001.jpg"));
    // The cell has room for a title and an info text, but this screen leaves both empty.
    EXPECT_TRUE(cell->titleLabel()->text().isEmpty());
    EXPECT_TRUE(cell->infoLabel()->text().isEmpty());
    // Nothing is decoded until the work queue runs.
    screen->collectionView()->reloadData();
    toolkit::layoutIfNeeded(screen->collectionView());
    // Fetched again because the reload may have given the item a different cell.
    cell = qobject_cast<ScreenshotCell*>(cellAt(1));
    ASSERT_NE(cell, nullptr);
    // The drain inside show ran earlier jobs; this one runs those queued since the reload.
    queue.drain();
    settle();
    const QImage shown = cell->screenshotImageView()->image();
    ASSERT_FALSE(shown.isNull());
    // The file is 64 pixels wide, so the image may be scaled down for the cell but never up.
    EXPECT_LE(shown.width(), 64);
}

} // namespace
} // namespace projects

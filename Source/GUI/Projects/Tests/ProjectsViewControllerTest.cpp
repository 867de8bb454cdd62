// The projects screen's list, folders, selection mode and life cycle, driven through its
// window over the recording bridge.
#include "GUI/Projects/ProjectsViewController.h"

#include <QLabel>
#include <algorithm>
#include <string>
#include <vector>

#include "GUI/Projects/FolderCell.h"
#include "GUI/Projects/ProjectCell.h"
#include "GUI/Projects/ProjectHeader.h"
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"

namespace projects::testing {
namespace {

using Strings = std::vector<std::string>;
using toolkit::testing::keyClicks;
using toolkit::testing::tap;

// Adds the two ways these tests steer the list: the stored sort flag and the search field. The
// expectations compare listed(), where folders stand in square brackets and projects by their bare
// names.
class ProjectsScreenList : public ProjectsScreenTest {
protected:
    // Writes the same key that the header's sort control stores, so a test can choose the order
    // without touching the control.
    void setSortByName(bool byName) {
        defaults().setFlag(QString::fromLatin1(ProjectsViewController::kSortByNameKey), byName);
    }

    // The tap comes first so that the field is ready for the keys; settle then lets the search
    // reach the list before a test reads it.
    void typeSearch(const QString& text) {
        toolkit::SearchBar* bar = screen->searchController()->searchBar();
        tap(bar->field());
        keyClicks(bar->field(), text);
        settle();
    }
};

// The dates are added as 1000, 5000, 3000, so the expected order matches neither the order of
// adding nor the names' alphabetical order.
TEST_F(ProjectsScreenList, TheDateSortPutsTheProjectSavedLastFirst) {
    setSortByName(false);
    addProject("u1", "Older", 1000);
    addProject("u2", "Saved just now", 5000);
    addProject("u3", "Middle", 3000);
    show();
    EXPECT_EQ(listed(), (Strings{"Saved just now", "Middle", "Older"}));
}

// "alpha" must stay ahead of "Alpha" because it was added first. A byte comparison would put the
// capital first, and so would the dates, 8000 against 1000, so only a stable sort that ignores
// case passes.
TEST_F(ProjectsScreenList, TheNameSortIgnoresCaseAndKeepsEqualNamesInTheirOrder) {
    setSortByName(true);
    addProject("u1", "beta", 9000);
    addProject("u2", "alpha", 1000);
    addProject("u3", "Alpha", 8000);
    // The same name composed and decomposed: equal, so in the bridge's order.
    addProject("u4", "\xC3\xA9t\xC3\xA9", 1);
    // Compared byte by byte, this one would move ahead of u4, since it begins with a plain e; its
    // later date would move it ahead as well.
    addProject("u5", "e\xCC\x81t\xC3\xA9", 2);
    show();
    EXPECT_EQ(listed(), (Strings{"alpha", "Alpha", "beta", "\xC3\xA9t\xC3\xA9", "e\xCC\x81t\xC3\xA9"}));
}

TEST_F(ProjectsScreenList, TheSortControlStoresTheOrderAndListsAgain) {
    setSortByName(false);
    addProject("u1", "beta", 9000);
    addProject("u2", "alpha", 1000);
    show();
    ASSERT_NE(screen->header(), nullptr);
    toolkit::SegmentedControl* control = screen->header()->filterSegmentedControl();
    // The tap position is the centre of the segment's rectangle, so the test follows the control's
    // layout instead of fixed coordinates.
    tap(control, control->segmentRect(ProjectHeader::kNameSegment).center().toPoint());
    settle();
    EXPECT_TRUE(defaults().flag(QString::fromLatin1(ProjectsViewController::kSortByNameKey)));
    EXPECT_EQ(listed(), (Strings{"alpha", "beta"}));
    // Going back to the date segment shows that the control writes the flag both ways: "beta",
    // saved at 9000, leads "alpha" at 1000 again.
    tap(control, control->segmentRect(ProjectHeader::kDateSegment).center().toPoint());
    settle();
    EXPECT_FALSE(defaults().flag(QString::fromLatin1(ProjectsViewController::kSortByNameKey)));
    EXPECT_EQ(listed(), (Strings{"beta", "alpha"}));
}

// "Tuto" has the oldest date, 1, and a name between "aaa" and "zzz", so neither sort would put it
// first by itself. The folders are given as Zed, Attic and must come out alphabetically under both
// sorts.
TEST_F(ProjectsScreenList, TheTutorialProjectLeadsWhateverTheSortAndFoldersComeNext) {
    app->tree.folderPaths = {"Zed", "Attic"};
    addProject("u1", "aaa", 1000);
    addProject("t", "Tuto", 1, {}, true);
    addProject("u2", "zzz", 5000);
    // The projects are added once and show() runs again after each change of the flag. By date
    // "zzz" at 5000 leads "aaa" at 1000; by name it is the reverse.
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "by date");
        setSortByName(byName);
        show();
        const Strings projects = byName ? Strings{"aaa", "zzz"} : Strings{"zzz", "aaa"};
        EXPECT_EQ(listed(), (Strings{"Tuto", "[Attic]", "[Zed]", projects[0], projects[1]}));
    }
}

// The first place belongs to the tutorial only when it is listed. Here the search drops it, so
// item 0 has to be the folder; an index that still counted the tutorial would be off by one.
TEST_F(ProjectsScreenList, ASearchThatExcludesTheTutorialLeavesTheFirstCellToAFolder) {
    app->tree.folderPaths = {"Kitchens", "Bathroom"};
    addProject("t", "Tuto", 1, {}, true);
    addProject("u1", "Kitchen", 300);
    addProject("u2", "my kitchen", 200);
    addProject("u3", "Garden", 100);
    show();
    typeSearch(QStringLiteral("KIT"));
    // The text reaches the bridge as typed, in capitals; the latest call is the one for the
    // finished word.
    EXPECT_EQ(callsMatching("getProjects").back(), "getProjects  KIT");
    // The search narrows folders as well as projects: Bathroom goes along with Garden, and case
    // plays no part. "Kitchen" precedes "my kitchen" both by date, 300 against 200, and by name.
    EXPECT_EQ(listed(), (Strings{"[Kitchens]", "Kitchen", "my kitchen"}));
    // What the grid shows, not only the list.
    EXPECT_EQ(screen->collectionView()->numberOfItems(0), 3);
}

TEST_F(ProjectsScreenList, CancellingTheSearchListsEverythingAgain) {
    addProject("u1", "Kitchen", 300);
    addProject("u2", "Garden", 100);
    show();
    typeSearch(QStringLiteral("kit"));
    ASSERT_EQ(listed(), (Strings{"Kitchen"}));
    screen->searchController()->searchBar()->cancelButton()->click();
    settle();
    EXPECT_EQ(screen->searchController()->searchBar()->text(), QString());
    // The order is again that of the dates, 300 before 100; by name Garden would lead.
    EXPECT_EQ(listed(), (Strings{"Kitchen", "Garden"}));
}

// A second project flagged as tutorial (a copy, an import) is the user's: it used to vanish.
TEST_F(ProjectsScreenList, ASecondTutorialProjectIsListedWithTheOthers) {
    setSortByName(false);
    addProject("t1", "Tuto", 9000, {}, true);
    // Its date lies between those of the two tutorial projects, so the copy, at 1000, has to take
    // its ordinary place after it.
    addProject("u1", "House", 5000);
    addProject("t2", "Tuto copy", 1000, {}, true);
    show();
    EXPECT_EQ(listed(), (Strings{"Tuto", "House", "Tuto copy"}));
}

// Folders come before projects, so item 0 must be a FolderCell and item 1 a ProjectCell. The casts
// give null for the wrong kind of cell, hence the assertions before the cells are read.
TEST_F(ProjectsScreenList, CellsShowTheProjectsAndFoldersOfTheList) {
    app->tree.folderPaths = {"Attic"};
    addProject("u1", "House", 5000);
    show();
    auto* folder = qobject_cast<FolderCell*>(cellAt(0));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->titleLabel()->text(), QStringLiteral("Attic"));
    auto* project = qobject_cast<ProjectCell*>(cellAt(1));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->titleLabel()->text(), QStringLiteral("House"));
    EXPECT_EQ(project->path(), "/projects/House.vmra");
    EXPECT_FALSE(project->infoLabel()->text().isEmpty());
}

// ---- Folders

class ProjectsScreenFolders : public ProjectsScreenTest {};

// Folder paths are written in full from the root. At the root only A and C show, not A/B, and
// "Deep" appears only once A/B itself is open: each level lists just its direct contents.
TEST_F(ProjectsScreenFolders, EnteringAThenBGivesThePathAndBackReturnsToTheRoot) {
    app->tree.folderPaths = {"A", "A/B", "C"};
    addProject("u1", "Deep", 1, "A/B");
    addProject("u2", "Top", 2);
    show();
    ASSERT_EQ(listed(), (Strings{"[A]", "[C]", "Top"}));
    tapItem(0);
    EXPECT_EQ(screen->currentFolder(), "A");
    ASSERT_EQ(listed(), (Strings{"[B]"}));
    // Item 0 now belongs to the new list, so the second tap opens B inside A.
    tapItem(0);
    EXPECT_EQ(screen->currentFolder(), "A/B");
    // The title is the last part of the path, while currentFolder keeps the whole of it.
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("B"));
    EXPECT_EQ(listed(), (Strings{"Deep"}));
    ASSERT_NE(screen->header(), nullptr);
    EXPECT_EQ(screen->header()->collectionMode(), CollectionMode::folder);
    EXPECT_TRUE(screen->header()->backButton()->isVisible());

    // One tap leads from A/B straight to the root, not up one level to A.
    tap(screen->header()->backButton());
    settle();
    EXPECT_EQ(screen->currentFolder(), "");
    EXPECT_EQ(screen->navigationItem().title(), toolkit::Texts::get(ProjectsViewController::kHomeTitle));
    EXPECT_EQ(listed(), (Strings{"[A]", "[C]", "Top"}));
    EXPECT_EQ(screen->header()->collectionMode(), CollectionMode::project);
}

// ---- Selection mode

class ProjectsScreenSelection : public ProjectsScreenTest {
protected:
    // Asked for anew each time, so the tests keep working whether the screen renames its button or
    // replaces it.
    toolkit::BarButtonItem* editItem() { return screen->navigationItem().rightItem(); }
    // Both for entering and for leaving, since the same place in the bar holds Select and then
    // Cancel. The assertions end only this helper, not the calling test.
    void tapEdit() {
        ASSERT_NE(editItem(), nullptr);
        ASSERT_NE(editItem()->view(), nullptr);
        tap(editItem()->view());
        settle();
    }
};

// The items are Attic at 0, House at 1 and Flat at 2. The test follows the selection in the grid,
// in the screen's own records and in the cells, which must all agree while editing and all be
// empty afterwards.
TEST_F(ProjectsScreenSelection, TheEditButtonEntersAndLeavesWithEverySelectionUndone) {
    app->tree.folderPaths = {"Attic"};
    addProject("u1", "House", 3);
    addProject("u2", "Flat", 2);
    show();
    ASSERT_EQ(editItem()->title(), toolkit::Texts::get(ProjectsViewController::kSelectTitle));
    ASSERT_EQ(screen->navigationItem().searchController(), screen->searchController());

    tapEdit();
    EXPECT_TRUE(screen->isEditing());
    EXPECT_EQ(editItem()->title(), toolkit::Texts::get(ProjectsViewController::kCancelTitle));
    // Only the navigation item lets go of the search controller; the screen keeps it, so that
    // leaving can put the same one back.
    EXPECT_EQ(screen->navigationItem().searchController(), nullptr);
    EXPECT_FALSE(screen->searchController()->searchBar()->isVisible());
    EXPECT_TRUE(screen->collectionView()->allowsMultipleSelection());
    EXPECT_TRUE(screen->header()->isEditing());

    // Forgets the calls made while showing, so that the check below sees only what the taps cause.
    calls.clear();
    tapItem(0);
    tapItem(2);
    // Selecting opens nothing.
    EXPECT_TRUE(callsMatching("setCurrentProject").empty());
    EXPECT_EQ(screen->collectionView()->selectedIndexPaths().size(), 2);
    EXPECT_EQ(screen->selectedItems().size(), 2u);
    EXPECT_EQ(screen->selectedProjectsIndex(), (QList<toolkit::IndexPath>{{0, 0}, {0, 2}}));
    EXPECT_EQ(screen->index(), 2);
    // A second tap on a selected item takes it out again, leaving Flat alone.
    tapItem(0);
    EXPECT_EQ(screen->selectedItems().size(), 1u);
    // The fallback is true, so a missing entry would fail here: a deselected item must stay in the
    // dictionary, marked false.
    EXPECT_EQ(screen->dictionarySelectedIndexPath().value({0, 0}, true), false);
    // House joins Flat, so leaving the mode has two live selections to undo as well as the false
    // entry for item 0.
    tapItem(1);

    tapEdit();
    EXPECT_FALSE(screen->isEditing());
    EXPECT_EQ(editItem()->title(), toolkit::Texts::get(ProjectsViewController::kSelectTitle));
    EXPECT_EQ(screen->navigationItem().searchController(), screen->searchController());
    EXPECT_TRUE(screen->searchController()->searchBar()->isVisible());
    EXPECT_TRUE(screen->collectionView()->selectedIndexPaths().isEmpty());
    // The cells carry a selected state of their own, which could stay lit even with the grid's
    // selection empty.
    for (toolkit::CollectionViewCell* cell : screen->collectionView()->visibleCells())
        EXPECT_FALSE(cell->isSelected());
    EXPECT_TRUE(screen->selectedItems().empty());
    // Leaving removes the entries altogether, unlike a single deselection, which keeps one marked
    // false.
    EXPECT_TRUE(screen->dictionarySelectedIndexPath().isEmpty());
    EXPECT_TRUE(screen->selectedProjectsIndex().isEmpty());
    EXPECT_FALSE(screen->collectionView()->allowsMultipleSelection());
}

// ---- Life cycle

class ProjectsScreenLifeCycle : public ProjectsScreenTest {};

TEST_F(ProjectsScreenLifeCycle, AppearingRegistersListsAndMarksTheScreenVisible) {
    addProject("u1", "House", 3);
    show();
    EXPECT_EQ(app->tree.delegate(), screen.data());
    EXPECT_TRUE(shell::AppGlobals::shared().isProjectsScreenVisible);
    const Strings log = calls.lines();
    // Gives the position of the line's first occurrence, or the log's length when it does not
    // occur.
    const auto at = [&log](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    // Checks that the listing was logged at all before its place is compared. The cast keeps the
    // comparison signed, as the difference of iterators is.
    ASSERT_LT(at("getProjects  "), static_cast<long>(log.size()));
    EXPECT_LT(at("getProjects  "), at("syncTrophies"));
    // No handed-over file: the tips.
    EXPECT_LT(at("syncTrophies"), at("presentFirstTips"));
    EXPECT_EQ(screen->navigationItem().leftItem() != nullptr, true);

    // The manager's messages are only logged: the list is not read again.
    calls.clear();
    app->tree.raise([](bindings::ProjectManagerDelegate& d) {
        d.projectAdded();
        d.forceUpdateProjectList();
    });
    EXPECT_TRUE(callsMatching("getProjects").empty());

    // A screen that goes takes its registration along.
    delete navigation.data();
    // The project tree outlives the screen, so a registration left behind would point at a deleted
    // object and the next message would go there.
    EXPECT_EQ(app->tree.delegate(), nullptr);
}

TEST_F(ProjectsScreenLifeCycle, TheBarIsInTheMainColourWithTheHomeTitle) {
    show();
    toolkit::NavigationBar* bar = navigation->navigationBar();
    EXPECT_EQ(screen->navigationItem().title(), toolkit::Texts::get(ProjectsViewController::kHomeTitle));
    const QImage shot = toolkit::testing::picture(bar);
    // The sample lies 300 to the right of the bar's middle and 4 below its top, to read the
    // background and not the title's text.
    EXPECT_EQ(toolkit::testing::colorAt(shot, QPointF(bar->width() / 2 + 300, 4)).rgb(),
              toolkit::Palette::vmraMainColor().toQColor().rgb());
}

TEST_F(ProjectsScreenLifeCycle, MemoryWarningsAndLeavingEmptyTheThumbnails) {
    addProject("u1", "House", 3);
    show();
    screen->thumbnailCache().insertThumbnail("/projects/House.vmra",
                                             {QImage(8, 8, QImage::Format_ARGB32), true});
    // The cache keeps index paths apart from the images, so both are filled here and both must be
    // empty after the warning.
    screen->thumbnailCache().recordIndexPath("/projects/House.vmra", {0, 0});
    // Static, so it goes to no screen in particular: this one has to be listening for it.
    toolkit::ViewController::postMemoryWarning();
    EXPECT_EQ(screen->thumbnailCache().thumbnailCount(), 0);
    EXPECT_FALSE(screen->thumbnailCache().indexPath("/projects/House.vmra").has_value());

    // Covered by a full-screen screen: it disappears, and its lists go.
    screen->thumbnailCache().insertThumbnail("/projects/House.vmra",
                                             {QImage(8, 8, QImage::Format_ARGB32), true});
    navigation->present(new toolkit::ViewController(), toolkit::PresentationStyle::FullScreen,
                        toolkit::Transition::None, false);
    settle();
    EXPECT_FALSE(shell::AppGlobals::shared().isProjectsScreenVisible);
    EXPECT_EQ(screen->thumbnailCache().thumbnailCount(), 0);
    EXPECT_TRUE(screen->items().empty());
    // The grid must be emptied together with the list, or it would still ask for items that are
    // gone.
    EXPECT_EQ(screen->collectionView()->numberOfItems(0), 0);
}

} // namespace
} // namespace projects::testing

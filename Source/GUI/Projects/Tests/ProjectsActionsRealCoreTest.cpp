// The projects screen's actions over the real core (its temporary storage): what they
// leave on disk, and a name the core refuses.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Projects/ProjectHeader.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/Tests/ProjectsRealCoreFixture.h"
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/PlatformSpecifications.h"

namespace projects_actions_real_core_test {

// Runs the screen against real storage, so a test can follow an action from the click to the files
// it leaves.
class ProjectsActionsRealCore : public projects::testing::ProjectsRealCoreTest {
protected:
    void SetUp() override {
        ProjectsRealCoreTest::SetUp();
        // Comes after the base set-up; creating a project presents an editor, which the first test
        // expects to find on the navigation controller.
        registerEditor();
    }

    void click(QWidget* widget) {
        toolkit::testing::tap(widget);
        settle();
    }

    // Selection mode with these rows selected, by clicks on their cells.
    void select(const std::vector<int>& rows) {
        screen->setEditing(true, false);
        settle();
        toolkit::CollectionView* grid = screen->collectionView();
        for (int item : rows) {
            // Laid out again before each lookup, since the click before it may have changed the
            // grid and the cell has to exist to be clicked.
            toolkit::layoutIfNeeded(grid);
            toolkit::CollectionViewCell* cell = grid->visibleCell({0, item});
            ASSERT_NE(cell, nullptr) << item;
            click(cell);
        }
    }
};

TEST_F(ProjectsActionsRealCore, GardenIsMadeInPlansCopiedMovedOutAndPlansDeletedFromDisk) {
    show();
    screen->createFolder("Plans", true);
    const int plans = row("[Plans]");
    // A missing row is negative, and the value is cast to an unsigned index just below, so the
    // test has to stop here.
    ASSERT_GE(plans, 0);
    screen->openFolder(*projects::folderOf(screen->items()[static_cast<size_t>(plans)]));

    screen->createProject("Garden");
    advance(1);
    const std::optional<bindings::Project> garden = manager().getCurrentProject();
    ASSERT_TRUE(garden.has_value());
    EXPECT_EQ(garden->getName(), "Garden");
    EXPECT_EQ(garden->getVMRARelativeSubDirectories(), "Plans");
    const QString gardenPath = QString::fromStdString(garden->getVMRAPath());
    EXPECT_TRUE(QFile::exists(gardenPath));
    // Noted while the package exists, to check later that the directory itself has gone and not
    // just its contents.
    const QString plansDir = QFileInfo(gardenPath).absolutePath();
    ASSERT_TRUE(navigation->presentedViewController() != nullptr);
    // Making the project opened the editor over the list. It is dismissed and the project closed
    // before the list is used again.
    navigation->dismiss(false);
    settle();
    manager().closeCurrentProject();

    select({row("Garden")});
    click(screen->header()->duplicateButton());
    // With exactly two items, the one not called Garden must be the copy, which is how its name is
    // found.
    ASSERT_EQ(screen->items().size(), 2u);
    std::string copyName;
    for (const projects::ProjectsItem& item : screen->items())
        if (projects::projectOf(item)->getName() != "Garden") copyName = projects::projectOf(item)->getName();
    // Zero means the name begins with Garden; the suffix is left open because the core chooses it.
    EXPECT_EQ(copyName.rfind("Garden", 0), 0u) << copyName;

    select({row(copyName)});
    click(screen->header()->removeFromRepositoryButton());
    // Only the original is left in Plans. The copy turns up at the root further down, which shows
    // that it was moved and not deleted.
    EXPECT_EQ(screen->items().size(), 1u);

    screen->didTapBackButton(nullptr);
    settle();
    ASSERT_GE(row(copyName), 0);
    select({row("[Plans]")});
    click(screen->header()->deleteButton());
    advance(1);
    ASSERT_TRUE(alerts().press(toolkit::Texts::get(QStringLiteral("ALERT_BUTTON_YES"))));
    advance(1);
    EXPECT_LT(row("[Plans]"), 0);
    // Deleting the folder takes Garden and the directory with it, while the copy moved out earlier
    // stays listed.
    EXPECT_FALSE(QFile::exists(gardenPath));
    EXPECT_FALSE(QDir(plansDir).exists());
    EXPECT_GE(row(copyName), 0);
}

TEST_F(ProjectsActionsRealCore, ANameWithASlashIsRefusedByTheCoreAndNothingChanges) {
    show();
    const size_t before = manager().getProjects("", "").size();
    const std::vector<bindings::Folder> foldersBefore = manager().getFolders("", "");
    // The projects root, where the shipped tutorial lies.
    ASSERT_GT(before, 0u);
    // The storage root is worked out from a package that lies directly in it, hence the need for
    // at least one project.
    const QDir root =
        QFileInfo(QString::fromStdString(manager().getProjects("", "")[0].getVMRAPath())).absoluteDir();
    // Hidden entries are included so that a half-made package or folder left by a refusal would
    // show up as a difference.
    const QStringList entriesBefore = root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Cleared so that the count below covers just the two refusals, one popup each.
    ui().requests.clear();
    screen->createProject("a/b");
    screen->createFolder("c/d", true);
    advance(1);
    const auto popups = std::count_if(ui().requests.begin(), ui().requests.end(),
                                      [](const auto& request) { return request.operation == "showPopup"; });
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(manager().getProjects("", "").size(), before);
    EXPECT_EQ(manager().getFolders("", "").size(), foldersBefore.size());
    EXPECT_EQ(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entriesBefore);
    // A refused project must not open an editor either.
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

} // namespace projects_actions_real_core_test

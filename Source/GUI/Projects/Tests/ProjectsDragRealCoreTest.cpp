// The projects screen's drag and drop over the real core (its temporary storage): a project
// dragged onto a folder lies in that folder on disk, and a move the core refuses changes
// nothing.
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
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/Tests/ProjectsRealCoreFixture.h"
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/PlatformSpecifications.h"

namespace projects_drag_real_core_test {

// Projects are made and looked up through the core's manager, while the moves go through the
// screen by mouse. That lets a test compare what the grid lists with what the core has stored.
class ProjectsDragRealCore : public projects::testing::ProjectsRealCoreTest {
protected:
    // A project of that name made in `folder` by the core, closed again.
    void makeProject(const std::string& name, const std::string& folder) {
        // A negative result counts as a failure. The assertion only leaves this helper, so the
        // test itself would carry on.
        ASSERT_GE(manager().createNewProject(name, folder, true), 0) << name;
        manager().closeCurrentProject();
    }

    // The item is scrolled into view without animation, and the grid is laid out before and after,
    // so that frame and offset belong to the same final state. Their difference is the point in
    // the viewport.
    QPoint centre(int item) {
        toolkit::CollectionView* grid = screen->collectionView();
        toolkit::layoutIfNeeded(grid);
        grid->scrollToItem({0, item}, toolkit::CollectionView::ScrollPosition::None, false);
        toolkit::layoutIfNeeded(grid);
        return grid->frameOfItem({0, item})->center().toPoint() - grid->contentOffset().toPoint();
    }

    void dragOnto(const std::string& from, const std::string& to) {
        // Both rows are checked first, because -1 would be no place in the grid to aim at.
        const int source = row(from);
        const int target = row(to);
        ASSERT_GE(source, 0) << from;
        ASSERT_GE(target, 0) << to;
        toolkit::testing::drag(screen->collectionView()->viewport(), centre(source), centre(target), 12);
        settle();
    }

    // Gives the path of the first project with exactly that name in the folder, or an empty string
    // if there is none. The core is asked anew each time, so the answer follows a move.
    std::string pathOf(const std::string& name, const std::string& folder) {
        for (const bindings::Project& project : manager().getProjects(folder, ""))
            if (project.getName() == name) return project.getVMRAPath();
        return {};
    }
};

TEST_F(ProjectsDragRealCore, AProjectDraggedOntoAFolderLiesThereOnDiskUnlessTheNameIsTaken) {
    ASSERT_TRUE(manager().createNewDirectory("Plans", ""));
    makeProject("Garden", "");
    makeProject("Porch", "");
    // This second Porch sets up the name clash for the later drag; Garden has no namesake in the
    // folder. Everything is made before show(), so the first listing has it.
    makeProject("Porch", "Plans");
    show();
    // Kept before the drag, since afterwards the core no longer lists Garden here and the old path
    // couldn't be asked for.
    const QString before = QString::fromStdString(pathOf("Garden", ""));
    ASSERT_TRUE(QFile::exists(before));

    dragOnto("Garden", "[Plans]");
    EXPECT_LT(row("Garden"), 0);
    const QString after = QString::fromStdString(pathOf("Garden", "Plans"));
    ASSERT_FALSE(after.isEmpty());
    EXPECT_TRUE(QFile::exists(after));
    EXPECT_FALSE(QFile::exists(before));
    EXPECT_EQ(QFileInfo(after).absoluteDir().dirName(), QStringLiteral("Plans"));

    // A project of the same name already lies there: the core says so, nothing moves.
    const QString porch = QString::fromStdString(pathOf("Porch", ""));
    // Cleared so that only requests made by the refused move are counted.
    ui().requests.clear();
    dragOnto("Porch", "[Plans]");
    const auto popups = std::count_if(ui().requests.begin(), ui().requests.end(),
                                      [](const auto& request) { return request.operation == "showPopup"; });
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(QFile::exists(porch));
    EXPECT_GE(row("Porch"), 0);
    // Garden and the Porch made there at the start; a third would mean that the refused project
    // had been moved or copied after all.
    EXPECT_EQ(manager().getProjects("Plans", "").size(), 2u);
}

} // namespace projects_drag_real_core_test

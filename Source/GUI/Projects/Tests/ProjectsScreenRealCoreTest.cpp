// The projects screen over the real core (its temporary storage): projects and a folder
// made through the bridge are listed, and a click opens one in the core and presents the
// registered editor.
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
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace projects_screen_real_core_test {

class ProjectsScreenRealCore : public projects::testing::ProjectsRealCoreTest {
protected:
    void SetUp() override {
        ProjectsRealCoreTest::SetUp();
        registerEditor();
    }
};

TEST_F(ProjectsScreenRealCore, PackagesMadeThroughTheBridgeAreListedAndAClickOpensOne) {
    for (const char* name : {"Cottage", "Barn", "Loft"})
        ASSERT_GE(manager().createNewProject(name, "", false), 0) << name;
    ASSERT_TRUE(manager().createNewDirectory("Attic", ""));
    manager().closeCurrentProject();

    show();

    std::vector<std::string> names;
    for (const projects::ProjectsItem& item : screen->items()) {
        if (const bindings::Project* project = projects::projectOf(item))
            names.push_back(project->getName());
        else
            names.push_back("[" + projects::folderOf(item)->title() + "]");
    }
    // The shipped projects are there too: the tutorial first, the folder next, then the
    // projects newest first, those made here ahead of the shipped ones.
    ASSERT_GE(names.size(), 5u) << ::testing::PrintToString(names);
    ASSERT_TRUE(projects::projectOf(screen->items().front()) != nullptr);
    EXPECT_TRUE(projects::projectOf(screen->items().front())->getIsTutoProject());
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.begin() + 5),
              (std::vector<std::string>{"[Attic]", "Loft", "Barn", "Cottage"}));
    toolkit::CollectionView* grid = screen->collectionView();
    toolkit::layoutIfNeeded(grid);
    EXPECT_EQ(grid->numberOfItems(0), static_cast<int>(names.size()));

    const int barn = static_cast<int>(std::find(names.begin(), names.end(), "Barn") - names.begin());
    toolkit::CollectionViewCell* cell = grid->visibleCell({0, barn});
    ASSERT_NE(cell, nullptr);
    toolkit::testing::tap(cell);
    advance(1);

    const std::optional<bindings::Project> current = manager().getCurrentProject();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->getName(), "Barn");
    auto* stack = qobject_cast<toolkit::NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<editor::BuildViewController*>(stack->rootViewController()), nullptr);
}

} // namespace projects_screen_real_core_test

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
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace projects_screen_real_core_test {

// The bridge's real-core fixture, held by a UI test rather than run as one.
class CoreHolder : public bindings::testing::RealCoreTest {
public:
    void start() { SetUp(); }
    void stop() { TearDown(); }
    using RealCoreTest::app;
    using RealCoreTest::facade;

private:
    void TestBody() override {}
};

class ProjectsScreenRealCore : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        core_.start();
        if (!core_.app) return; // skipped, or failed, without GL
        shell::CoreObjects objects;
        objects.app = std::move(core_.app);
        objects.platformSpecifications = std::move(core_.facade);
        globals.adoptCore(std::move(objects));
        globals.projectManager = &globals.app()->getProjectManager();
        toolkit::ScreenRegistry::registerScreen(QStringLiteral("BuildViewController"), {},
                                                [] { return new editor::BuildViewController(); });
    }

    void TearDown() override {
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
        core_.stop();
    }

    toolkit::FakeWorkQueue queue_;

private:
    CoreHolder core_;
};

TEST_F(ProjectsScreenRealCore, PackagesMadeThroughTheBridgeAreListedAndAClickOpensOne) {
    bindings::ProjectManager& manager = *shell::AppGlobals::shared().projectManager;
    for (const char* name : {"Cottage", "Barn", "Loft"})
        ASSERT_GE(manager.createNewProject(name, "", false), 0) << name;
    ASSERT_TRUE(manager.createNewDirectory("Attic", ""));
    manager.closeCurrentProject();

    auto* screen = new projects::ProjectsViewController(&queue_);
    auto* navigation = new toolkit::NavigationController(screen);
    window(QSize(1280, 800), navigation);
    settle();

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

    const std::optional<bindings::Project> current = manager.getCurrentProject();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->getName(), "Barn");
    auto* stack = qobject_cast<toolkit::NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<editor::BuildViewController*>(stack->rootViewController()), nullptr);
}

} // namespace projects_screen_real_core_test

#include "GUI/AppShell/Screens/Tests/DeveloperMenuFixture.h"

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Screens/Developer/DeveloperCell.h"
#include "GUI/AppShell/Screens/Developer/DeveloperMenu.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"

namespace shell::testing {

// The call is recorded first; with failsToStart set, the empty answer then arrives before this
// method returns.
void UploadingApplication::uploadCurrentProjectToSketchfab() {
    RecordingApplication::uploadCurrentProjectToSketchfab();
    if (failsToStart) finishUpload("", "");
}

namespace {

template <typename Right> void registerTarget(const char* file, const char* identifier = "") {
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(file), QString::fromLatin1(identifier),
                                            []() -> toolkit::ViewController* {
                                                // Read when a screen is made, not when it is
                                                // registered, so a test can flip the flag although
                                                // registration happens once.
                                                if (registeredMakeOtherClass)
                                                    return new StandIn(QStringLiteral("Other"));
                                                return new Right;
                                            });
}

} // namespace

void DeveloperMenuTest::SetUp() {
    UiTestApp::SetUp();
    static const bool registered = [] {
        registerTarget<projects::LibraryViewController>("LibraryViewController", "Library");
        registerTarget<onboarding::TrophiesViewController>("TrophiesViewController");
        registerTarget<arexport::VrDescriptionViewController>("VrDescriptionViewController");
        registerTarget<projects::iCloudConflictAlertController>("iCloudConflictAlertController");
        registerTarget<projects::iCloudDeleteAlertController>("iCloudDeleteAlertController");
        return true;
    }();
    (void)registered;
    // A test may end with this set, as the cloud alerts test does.
    registeredMakeOtherClass = false;
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for an empty one; TearDown needs to tell them apart.
    hadDeveloperMode_ = qEnvironmentVariableIsSet(kDeveloperModeVariable);
    savedDeveloperMode_ = qgetenv(kDeveloperModeVariable);
    qputenv(kDeveloperModeVariable, "1");
    AppGlobals::shared().reset();
    tutorial::TutorialFlags::setProjectsMenuTutorialState(0);
    CoreObjects core;
    auto made = std::make_unique<UploadingApplication>(calls);
    // Taken before the move empties made; the core owns the application from then on.
    app = made.get();
    core.app = std::move(made);
    AppGlobals::shared().adoptCore(std::move(core));
}

void DeveloperMenuTest::TearDown() {
    // The screens go before the core they point at.
    UiTestApp::TearDown();
    AppGlobals::shared().reset();
    tutorial::TutorialFlags::setProjectsMenuTutorialState(0);
    if (hadDeveloperMode_)
        qputenv(kDeveloperModeVariable, savedDeveloperMode_);
    else
        qunsetenv(kDeveloperModeVariable);
}

DeveloperViewController& DeveloperMenuTest::openMenu() {
    home = new StandIn(QStringLiteral("Home"));
    window(QSize(375, 667), home);
    settle();
    presentDeveloperMenu(*home);
    finish();
    toolkit::NavigationController* stack = menuStack();
    menu = stack ? qobject_cast<DeveloperViewController*>(stack->rootViewController()) : nullptr;
    EXPECT_NE(menu, nullptr);
    // Opening the menu leaves its own traces, so both logs start empty for the test.
    clearLog();
    calls.clear();
    return *menu;
}

void DeveloperMenuTest::finish() {
    // Both durations pass in turn, so callers need not say whether a push or a presentation is
    // running.
    advance(toolkit::NavigationController::kSlideDuration);
    advance(toolkit::Presenter::kTransitionDuration);
}

toolkit::NavigationController* DeveloperMenuTest::menuStack() const {
    return home ? qobject_cast<toolkit::NavigationController*>(home->presentedViewController()) : nullptr;
}

DeveloperCell* DeveloperMenuTest::cellAt(const toolkit::IndexPath& path) {
    toolkit::TableView* table = menu->tableView();
    // A row out of view has no cell, so the table scrolls without animation and is laid out before
    // visibleCell is asked.
    table->scrollToItem(path, toolkit::CollectionView::ScrollPosition::CenteredVertically, false);
    toolkit::layoutIfNeeded(table);
    settle();
    return qobject_cast<DeveloperCell*>(table->visibleCell(path));
}

void DeveloperMenuTest::click(const toolkit::IndexPath& path) {
    DeveloperCell* cell = cellAt(path);
    ASSERT_NE(cell, nullptr) << path;
    toolkit::testing::tap(cell);
    settle();
}

} // namespace shell::testing

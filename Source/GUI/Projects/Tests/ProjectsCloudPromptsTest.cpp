// The projects screen's cloud prompts: one case at a time from the project manager's
// lists, settled only by a button, in the bridge's order; the screen takes the manager's
// messages back after the editor had them.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Projects/iCloudConflictAlertController.h"
#include "GUI/Projects/iCloudDeleteAlertController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/PresentationLog.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"

namespace projects::testing {
namespace projects_cloud_prompts_test {

// Puts scripted cases into the fake manager's answer lists and watches how the projects screen
// turns them into prompts. A case reaches the screen either through show(), which finds what is
// already listed, or through a delegate message raised afterwards, and settle() must run before
// the result is looked at. Results are read from three places: the alerts on the window's
// presenter, the bridge calls recorded in calls, and the presentation log. Those records
// accumulate, so a test clears them just before the step it wants to measure.
constexpr const char* kU1 = "u1";
constexpr const char* kU2 = "u2";
constexpr const char* kU3 = "u3";

class ProjectsCloudPrompts : public ProjectsScreenTest {
protected:
    void SetUp() override {
        ProjectsScreenTest::SetUp();
        addProject(kU1, "Attic", 1);
        addProject(kU2, "Barn", 2);
        // Keep this project third: the keep-cloud test reads fakes[2] and expects it to be u3, so
        // a project added ahead of it would shift that index.
        addProject(kU3, "Cellar", 3);
    }

    TreeProjectManager& manager() { return app->tree; }

    // One conflict is spread over four parallel lists, and the same index in each describes the
    // same case. Push to all four together, or a later conflict would be shown with another one's
    // device or dates. This just queues the case; a screen already on display also needs
    // cloudConflictProjectsUpdated raised.
    void queueConflict(const std::string& uuid) {
        manager().answers.conflictProjects.push_back(uuid);
        manager().answers.conflictDevices.push_back("Studio laptop");
        manager().answers.conflictLocalDates.push_back("12/17/26, 9:41 AM");
        manager().answers.conflictCloudDates.push_back("12/17/26, 10:05 AM");
    }

    // The cloud prompts the window shows now, bottom first.
    std::vector<CloudAlertController*> prompts() {
        std::vector<CloudAlertController*> found;
        if (!screen || !screen->hostWindow()) return found;
        // The cast is to the base class of both alerts, so deletion and conflict prompts are
        // collected while other presented screens, such as an editor or a sheet, are passed over.
        for (toolkit::ViewController* presented : screen->hostWindow()->presenter().presentedScreens())
            if (auto* alert = qobject_cast<CloudAlertController*>(presented)) found.push_back(alert);
        return found;
    }
    // Returns null, with a failure recorded, when there are no prompts, when there are several, or
    // when the one shown is of the other kind. The failures are non-fatal because a gtest ASSERT
    // cannot be used in a function that returns a value, so callers check for null before using
    // the result.
    template <typename Alert> Alert* onlyPrompt() {
        const std::vector<CloudAlertController*> shown = prompts();
        if (shown.size() != 1) {
            ADD_FAILURE() << shown.size() << " prompts on screen";
            return nullptr;
        }
        auto* alert = qobject_cast<Alert*>(shown.front());
        EXPECT_NE(alert, nullptr) << "a prompt of another kind";
        return alert;
    }

    // The bridge's calls since the last clear, the prompts' own reads left out: a reload
    // reads "reload".
    std::vector<std::string> bridgeCalls() {
        std::vector<std::string> out;
        // Taking the calls also empties the record, which is why successive comparisons in a test
        // each list the newest calls without a clear between them. Calling this twice for one step
        // would leave the second look with nothing.
        for (const std::string& line : calls.take()) {
            // rfind with position 0 is a starts-with test, needed because arguments can follow the
            // call's name. A line starting with getProjects becomes "reload", while
            // "uploadProjectToCloud u1" is kept whole so its uuid can be checked.
            if (line.rfind("getFolders", 0) == 0 || line.rfind("getCloudThumbnailForProjectUUID", 0) == 0)
                continue;
            out.push_back(line.rfind("getProjects", 0) == 0 ? "reload" : line);
        }
        return out;
    }

    // A button of a prompt tapped, and its dismissal played out.
    void press(toolkit::Button* button) {
        // A fatal failure here returns from press() alone; the calling test carries on with its
        // next line.
        ASSERT_NE(button, nullptr);
        toolkit::testing::tap(button);
        advance(1);
        settle();
    }
};

TEST_F(ProjectsCloudPrompts, TwoDeletionsAndAConflictArePromptedOneAfterAnotherInTheBridgesOrder) {
    // Everything is queued before show(), so no message is raised: the screen has to find the
    // cases by itself as it appears. The expected order is u1, u2, then the conflict on u3, as
    // deletions go ahead of conflicts.
    manager().answers.cloudDeleted = {kU1, kU2};
    queueConflict(kU3);
    show();
    auto* first = onlyPrompt<iCloudDeleteAlertController>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(screen->isICloudAlertPresent());
    // The log line names the presenting controller. With no tab bar in this window it is the
    // navigation controller; the tab bar test further down expects the same line with Tabs in its
    // place.
    EXPECT_TRUE(log(QStringLiteral("present iCloudDeleteAlertController"))
                    .contains(QStringLiteral("present iCloudDeleteAlertController on %1 overCurrentContext "
                                             "crossDissolve immediately")
                                  .arg(toolkit::PresentationLog::nameOf(navigation))))
        << log().join(QLatin1Char('\n')).toStdString();
    calls.clear();

    press(first->keepButton());
    // The whole list is compared, so order counts. Keeping a project deleted in the cloud uploads
    // it again, then shifts its case off the list, then reloads; by the time press() returns, the
    // case for u2 is on screen.
    EXPECT_EQ(bridgeCalls(), (std::vector<std::string>{"uploadProjectToCloud u1",
                                                       "shiftDeletedProjectCloudArrays", "reload"}));
    auto* second = onlyPrompt<iCloudDeleteAlertController>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    press(second->deleteButton());
    EXPECT_EQ(bridgeCalls(), (std::vector<std::string>{"deleteProject u2 false",
                                                       "shiftDeletedProjectCloudArrays", "reload"}));
    auto* conflict = onlyPrompt<iCloudConflictAlertController>();
    ASSERT_NE(conflict, nullptr);

    press(conflict->keepLocalButton());
    // Conflicts finish in a different order from deletions: here the reload comes before the
    // shift, whereas a deletion shifts first and reloads after.
    EXPECT_EQ(bridgeCalls(),
              (std::vector<std::string>{"uploadProjectToCloud u3", "reload", "shiftCloudArrays"}));
    EXPECT_TRUE(prompts().empty());
    EXPECT_FALSE(screen->isICloudAlertPresent());
    // With both lists used up, letting time pass must neither bring a prompt back nor cause
    // further bridge calls, apart from the folder and thumbnail reads that bridgeCalls() leaves
    // out.
    advance(30);
    EXPECT_TRUE(prompts().empty());
    EXPECT_TRUE(bridgeCalls().empty());
}

TEST_F(ProjectsCloudPrompts, KeepCloudTakesTheCloudCopyAndDropsTheCachedThumbnail) {
    show();
    const std::string package = fakes[2]->project().getVMRAPath();
    QImage stale(8, 8, QImage::Format_ARGB32);
    stale.fill(Qt::green);
    // The cache is keyed by package path, so a plain green picture planted under u3's path stands
    // for the local copy's thumbnail and is easy to recognise later.
    screen->thumbnailCache().insertThumbnail(package, {stale, true});
    queueConflict(kU3);
    // The screen was already showing when the conflict was queued, so it has to be told.
    manager().raise([](bindings::ProjectManagerDelegate& d) { d.cloudConflictProjectsUpdated(); });
    settle();
    auto* conflict = onlyPrompt<iCloudConflictAlertController>();
    ASSERT_NE(conflict, nullptr);
    calls.clear();

    press(conflict->keepCloudButton());
    EXPECT_EQ(bridgeCalls(), (std::vector<std::string>{"getCloudVersion u3", "reload", "shiftCloudArrays"}));
    const QImage shown = screen->thumbnailCache().thumbnail(package);
    // Two outcomes pass: the entry is gone, or it has been filled again with another picture. The
    // null test comes first because a null image has no pixel to read.
    EXPECT_TRUE(shown.isNull() || shown.pixelColor(0, 0) != QColor(Qt::green))
        << "the local copy's picture is still cached";
    EXPECT_TRUE(prompts().empty());
}

TEST_F(ProjectsCloudPrompts, AMessageWhilePromptingOnlyLogsAndTheCaseFollowsTheDismissal) {
    manager().answers.cloudDeleted = {kU1};
    show();
    auto* deletion = onlyPrompt<iCloudDeleteAlertController>();
    ASSERT_NE(deletion, nullptr);

    queueConflict(kU3);
    {
        // The capture covers just this block, so both messages are raised and settled inside it
        // and their debug lines are looked for before it ends.
        platform::ScopedLogCapture capture;
        manager().raise([](bindings::ProjectManagerDelegate& d) { d.cloudConflictProjectsUpdated(); });
        manager().raise([](bindings::ProjectManagerDelegate& d) { d.cloudDeleteProjectsUpdated(); });
        settle();
        EXPECT_TRUE(
            capture.contains(platform::kLogDebug, std::string(ProjectsViewController::kDelegateLogPrefix) +
                                                      "cloudConflictProjectsUpdated"));
        EXPECT_TRUE(
            capture.contains(platform::kLogDebug, std::string(ProjectsViewController::kDelegateLogPrefix) +
                                                      "cloudDeleteProjectsUpdated"));
    }
    // Comparing pointers shows that the prompt is still the same object, neither replaced nor
    // joined by a second one.
    EXPECT_EQ(onlyPrompt<iCloudDeleteAlertController>(), deletion) << "never two prompts";

    // The conflict is asked for while the deletion prompt goes; it shows once it has gone.
    clearLog();
    press(deletion->keepButton());
    const QStringList steps = log();
    // Gives the index of the first step that starts with the text, or -1. Matching at the start
    // keeps "queued present iCloudConflictAlertController" from being taken for the actual
    // "present iCloudConflictAlertController on" step.
    const auto at = [&steps](const QString& start) {
        for (int i = 0; i < steps.size(); ++i)
            if (steps[i].startsWith(start)) return i;
        return -1;
    };
    const int dismissed = at(QStringLiteral("dismiss iCloudDeleteAlertController"));
    const int presented = at(QStringLiteral("present iCloudConflictAlertController on"));
    // Both indexes must be checked before they are compared: a missing dismissal would give -1,
    // which is less than any found step and would pass the order check.
    ASSERT_GE(dismissed, 0) << steps.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(presented, 0) << steps.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(dismissed, presented);
    EXPECT_GE(at(QStringLiteral("queued present iCloudConflictAlertController")), 0);
    EXPECT_NE(onlyPrompt<iCloudConflictAlertController>(), nullptr);
}

TEST_F(ProjectsCloudPrompts, AnUnknownDeletedProjectIsNotDeletedButItsCaseIsSettled) {
    // This uuid matches none of the three projects added in SetUp().
    manager().answers.cloudDeleted = {"gone"};
    show();
    auto* deletion = onlyPrompt<iCloudDeleteAlertController>();
    ASSERT_NE(deletion, nullptr);
    calls.clear();
    press(deletion->deleteButton());
    // No deleteProject line appears, unlike the delete of u2 in the first test. The shift still
    // has to happen, since an entry left at the front of the list would be prompted for again.
    EXPECT_EQ(bridgeCalls(), (std::vector<std::string>{"shiftDeletedProjectCloudArrays", "reload"}));
    EXPECT_TRUE(manager().answers.cloudDeleted.empty());
    EXPECT_TRUE(prompts().empty());
}

TEST_F(ProjectsCloudPrompts, AChoiceOnAnEmptyListOnlyClearsTheFlag) {
    manager().answers.cloudDeleted = {kU1};
    show();
    ASSERT_TRUE(screen->isICloudAlertPresent());
    // The list is emptied while its prompt is still up, so the choices below find no case to act
    // on. No conflict was queued either, which leaves both kinds of list empty.
    manager().answers.cloudDeleted.clear();
    calls.clear();
    const struct {
        const char* what;
        void (ProjectsViewController::*choice)();
    } choices[] = {{"keep", &ProjectsViewController::keepDeletedProject},
                   {"delete", &ProjectsViewController::deleteProjectDeletedInCloud},
                   {"keep local", &ProjectsViewController::keepLocalVersion},
                   {"keep cloud", &ProjectsViewController::keepCloudVersion}};
    // The choices are called on the screen directly, because the deletion prompt has no buttons
    // for the two conflict choices. None of them may upload, delete, shift or reload.
    for (const auto& c : choices) {
        SCOPED_TRACE(c.what);
        (screen.data()->*c.choice)();
        EXPECT_FALSE(screen->isICloudAlertPresent());
        EXPECT_TRUE(bridgeCalls().empty());
    }
}

TEST_F(ProjectsCloudPrompts, ACaseQueuedWhileTheEditorHadTheMessagesIsPromptedWhenTheScreenAppearsAgain) {
    show();
    ASSERT_TRUE(prompts().empty());
    // The editor opens over the screen and takes the messages; a conflict arrives then.
    auto* editor = new editor::BuildViewController();
    navigation->present(editor, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    settle();
    // Overrides nothing, so the message raised below is swallowed and the screen hears nothing of
    // the conflict.
    struct EditorDelegate : bindings::ProjectManagerDelegate {
    } editorDelegate;
    // The registration has to be held for as long as the editor should receive messages. It is
    // declared after the delegate, so it is also destroyed first and does not outlive the object
    // it points to.
    bindings::DelegateRegistration editorRegistration = manager().setDelegate(&editorDelegate);
    queueConflict(kU3);
    manager().raise([](bindings::ProjectManagerDelegate& d) { d.cloudConflictProjectsUpdated(); });
    settle();
    EXPECT_TRUE(prompts().empty());

    // The editor closes (its registration ends with it) and the projects screen appears.
    editor->dismiss(false);
    // Released before settle(), so that the editor's claim is already gone when the screen's
    // return is played out.
    editorRegistration.reset();
    settle();
    EXPECT_EQ(manager().delegate(), static_cast<bindings::ProjectManagerDelegate*>(screen.data()));
    // No message was raised after the editor closed, so this prompt can come just from the screen
    // reading the lists as it appears.
    auto* conflict = onlyPrompt<iCloudConflictAlertController>();
    ASSERT_NE(conflict, nullptr);

    // Unanswered, the case stays as it is however long it waits.
    calls.clear();
    advance(3600);
    EXPECT_TRUE(bridgeCalls().empty());
    EXPECT_EQ(manager().answers.conflictProjects, std::vector<std::string>{kU3});
    EXPECT_EQ(onlyPrompt<iCloudConflictAlertController>(), conflict);
}

TEST_F(ProjectsCloudPrompts, TheTabBarPresentsThePromptAndARefusalLeavesTheCaseQueued) {
    auto* root = new toolkit::ViewController();
    root->setObjectName(QStringLiteral("Launch"));
    // The window is built by hand instead of through show(), to get the chain Launch, then Tabs,
    // then the navigation controller holding the screen. The object names matter, as the
    // presentation log prints them.
    window(QSize(1280, 800), root);
    settle();
    auto* tabs = new toolkit::TabBarController();
    tabs->setObjectName(QStringLiteral("Tabs"));
    screen = new NotingProjectsScreen(&queue, calls);
    navigation = new toolkit::NavigationController(screen);
    tabs->setViewControllers({navigation});
    root->present(tabs, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    settle();
    EXPECT_EQ(ProjectsViewController::cloudAlertPresenter(), tabs);

    // A sheet over the tab bar: the tab bar is still the one asked, and refuses while it
    // presents; the unseen prompt must not hold the case back.
    auto* sheet = new toolkit::ViewController();
    tabs->present(sheet, toolkit::PresentationStyle::Sheet, toolkit::Transition::None, false);
    settle();
    EXPECT_EQ(ProjectsViewController::cloudAlertPresenter(), tabs);
    manager().answers.cloudDeleted = {kU1};
    manager().raise([](bindings::ProjectManagerDelegate& d) { d.cloudDeleteProjectsUpdated(); });
    settle();
    EXPECT_TRUE(prompts().empty());
    // The flag must drop back after a refusal. Left set, it would make the screen treat later
    // messages as arriving during a prompt, and the case would stay hidden.
    EXPECT_FALSE(screen->isICloudAlertPresent());
    EXPECT_EQ(manager().answers.cloudDeleted, std::vector<std::string>{kU1});

    sheet->dismiss(false);
    settle();
    clearLog();
    // The case is still listed from before, so repeating the message is enough and nothing is
    // queued again.
    manager().raise([](bindings::ProjectManagerDelegate& d) { d.cloudDeleteProjectsUpdated(); });
    settle();
    EXPECT_TRUE(log(QStringLiteral("present iCloudDeleteAlertController"))
                    .contains(QStringLiteral("present iCloudDeleteAlertController on Tabs overCurrentContext "
                                             "crossDissolve immediately")))
        << log().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(onlyPrompt<iCloudDeleteAlertController>(), nullptr);
}

TEST_F(ProjectsCloudPrompts, TheChainStopsAtTheEditorAndEndsWithItsLastScreenOtherwise) {
    auto* root = new toolkit::ViewController();
    window(QSize(1280, 800), root);
    settle();
    // The presenter is found by following presented screens upwards: the root when it stands
    // alone, then whatever was presented last.
    EXPECT_EQ(ProjectsViewController::cloudAlertPresenter(), root);
    auto* plain = new toolkit::ViewController();
    root->present(plain, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    settle();
    EXPECT_EQ(ProjectsViewController::cloudAlertPresenter(), plain);
    auto* editor = new editor::BuildViewController();
    plain->present(editor, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    settle();
    auto* overEditor = new toolkit::ViewController();
    editor->present(overEditor, toolkit::PresentationStyle::Sheet, toolkit::Transition::None, false);
    settle();
    // The sheet is the last screen in the chain, yet the walk ends at the editor beneath it.
    EXPECT_EQ(ProjectsViewController::cloudAlertPresenter(), editor);
    // Another class under the editor's name is no editor.
    overEditor->dismiss(false);
    settle();
    auto* impostor = new NotTheEditor();
    editor->present(impostor, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, false);
    settle();
    EXPECT_EQ(ProjectsViewController::cloudAlertPresenter(), editor);
}

TEST_F(ProjectsCloudPrompts, WithoutAKeyWindowNothingIsPresentedAndTheCaseWaits) {
    show();
    // Without a key window there is no chain to look for a presenter in. The message must then
    // leave the flag clear and the list untouched, so that a later message can still show the
    // case.
    toolkit::setKeyWindow(nullptr);
    manager().answers.cloudDeleted = {kU1};
    manager().raise([](bindings::ProjectManagerDelegate& d) { d.cloudDeleteProjectsUpdated(); });
    settle();
    EXPECT_FALSE(screen->isICloudAlertPresent());
    EXPECT_TRUE(prompts().empty());
    EXPECT_EQ(manager().answers.cloudDeleted, std::vector<std::string>{kU1});

    // Once there is one, the next message brings the case.
    screen->hostWindow()->makeKey();
    manager().raise([](bindings::ProjectManagerDelegate& d) { d.cloudDeleteProjectsUpdated(); });
    settle();
    EXPECT_NE(onlyPrompt<iCloudDeleteAlertController>(), nullptr);
}

} // namespace projects_cloud_prompts_test
} // namespace projects::testing

// The projects screen's first-run tips: the welcome tip on the first tab, then the tip on
// the profile button, which opens the profile; the tip on the tutorial project, which
// opens it (or, skipped, is cleared for good); a review request for a user who has seen
// them all. Each tip's flag is a user-defaults boolean, true while the tip is still due.

#include <QColor>
#include <QLayout>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "GUI/AppShell/AppDelegate.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/ProfileButton.h"
#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/Projects/FolderCell.h"
#include "GUI/Projects/ProjectCell.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/TipShowcases.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/ReviewPrompt.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/DebugLine.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"

namespace projects {

namespace {

constexpr const char* kWelcomeTipKey = "projects_menu_welcome";
constexpr const char* kProfileTipKey = "projects_menu_to_profile";
constexpr const char* kTutorialProjectTipKey = "projects_menu_tutorial_project";
// How many turns of the main-thread queue the tutorial-project tip waits at most for its
// cell to be laid out.
constexpr int kTurnsForTheFirstLayout = 5;
// Past this many launches a user with no tip left is asked for a review.
constexpr qint64 kLaunchesBeforeReview = 5;
// The dim layer: black at 54 %.
constexpr int kDimAlpha = 138;

// The guided tutorial's state while the tutorial-project tip is up, and once skipped.
constexpr int kTutorialTipShown = 1;
constexpr int kTutorialTipSkipped = 2;

bool tipFlag(const char* key) {
    return toolkit::Defaults::standard().flag(QString::fromLatin1(key));
}

// The window the tips dim: the screen's own, else the key window.
toolkit::Window* tipsWindow(const ProjectsViewController& screen) {
    if (toolkit::Window* own = screen.hostWindow()) return own;
    return toolkit::keyWindow();
}

} // namespace

TipShowcases& ProjectsViewController::tipShowcases() const {
    return tipShowcases_ ? *tipShowcases_ : sharedTipShowcases();
}

void ProjectsViewController::postTipTask(std::function<void()> task) {
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!scheduler) return;
    std::erase_if(tipTasks_, [scheduler](std::uint64_t task) { return !scheduler->isScheduled(task); });
    tipTasks_.push_back(scheduler->after(this, 0, std::move(task)));
}

void ProjectsViewController::presentFirstTips() {
    if (tipFlag(shell::FirstLaunchData::kFirstLaunch)) {
        presentWelcomeTip();
    } else if (tipFlag(kTutorialProjectTipKey)) {
        presentTutorialProjectTip();
    } else if (toolkit::Defaults::standard().integer(
                   QString::fromLatin1(shell::AppDelegate::kNumberOfTimesLaunched)) > kLaunchesBeforeReview) {
        toolkit::ReviewPrompt::request();
    }
}

void ProjectsViewController::showTransparentBackground() {
    if (transparentBackground_) return;
    toolkit::Window* window = tipsWindow(*this);
    if (!window) return;
    auto* dim = new QWidget();
    dim->setObjectName(QStringLiteral("transparentBackground"));
    dim->setAutoFillBackground(true);
    QPalette palette = dim->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0, kDimAlpha));
    dim->setPalette(palette);
    if (window->overlays().show(QString::fromLatin1(toolkit::OverlayHost::kDim), dim))
        transparentBackground_ = dim;
}

void ProjectsViewController::removeTransparentBackground() {
    QWidget* dim = transparentBackground_.data();
    transparentBackground_.clear();
    if (!dim) return;
    if (toolkit::Window* window = qobject_cast<toolkit::Window*>(dim->window());
        window && window->overlays().contains(dim))
        window->overlays().remove(dim);
    else
        dim->deleteLater();
}

void ProjectsViewController::presentWelcomeTip() {
    if (!tipFlag(kWelcomeTipKey)) return;
    toolkit::TabBarController* tabs = tabBarController();
    // Without the tab bar there is nothing to point at: no dim layer either, or it would
    // cover the screen until the next rotation.
    if (!tabs || !tabs->tabBar()) return;
    showTransparentBackground();
    QPointer<ProjectsViewController> self(this);
    QPointer<toolkit::TabBarController> tabsGuard(tabs);
    postTipTask([self, tabsGuard] {
        if (!self || !tabsGuard) return;
        self->tipShowcases().presentOnTabBarItem(tabsGuard->tabBar(), 0, QString::fromLatin1(kWelcomeTipKey),
                                                 [self] {
                                                     if (!self) return;
                                                     self->removeTransparentBackground();
                                                     self->presentProfileTip();
                                                 });
    });
}

void ProjectsViewController::presentProfileTip() {
    if (!tipFlag(kProfileTipKey)) return;
    toolkit::BarButtonItem* profile = navigationItem().leftItem();
    // As for the welcome tip: no button, no dim layer.
    if (profile) showTransparentBackground();
    toolkit::Defaults::standard().setFlag(QString::fromLatin1(kWelcomeTipKey), false);
    if (!profile) return;
    QPointer<ProjectsViewController> self(this);
    QPointer<toolkit::BarButtonItem> item(profile);
    postTipTask([self, item] {
        if (!self || !item) return;
        self->tipShowcases().presentOnBarButtonItem(item.data(), QString::fromLatin1(kProfileTipKey),
                                                    self->traitCollection().toCase(), [self] {
                                                        if (!self) return;
                                                        self->removeTransparentBackground();
                                                        shell::profileButtonTouched(*self);
                                                    });
    });
}

void ProjectsViewController::presentTutorialProjectTip() {
    if (!tipFlag(kTutorialProjectTipKey)) return;
    tutorial::TutorialFlags::setProjectsMenuTutorialState(kTutorialTipShown);
    // The cells are made by the grid's layout: a tip asked for as the screen appears
    // would otherwise find none.
    if (collectionView_) toolkit::layoutIfNeeded(collectionView_);
    toolkit::CollectionViewCell* cell = collectionView_ ? collectionView_->visibleCell({0, 0}) : nullptr;
    if (qobject_cast<FolderCell*>(cell)) {
        tutorial::debugLine(QStringLiteral("It is a folder, nothing to do"));
        finishTutorialProjectTip();
        return;
    }
    if (!qobject_cast<ProjectCell*>(cell)) return;
    showTransparentBackground();
    QPointer<QWidget> target(cell);
    QPointer<ProjectsViewController> self(this);
    postTipTask([self, target] {
        if (self) self->presentTutorialProjectShowcase(target, kTurnsForTheFirstLayout);
    });
}

void ProjectsViewController::presentTutorialProjectShowcase(QPointer<QWidget> target, int turnsLeft) {
    if (!target) return;
    // On the screen's first appearance the window lays it out a turn or two later; the
    // showcase measures the cell where it is, so it waits for the cell to be shown.
    if (!target->isVisible() && turnsLeft > 0) {
        QPointer<ProjectsViewController> self(this);
        postTipTask([self, target, turnsLeft] {
            if (self) self->presentTutorialProjectShowcase(target, turnsLeft - 1);
        });
        return;
    }
    // Layouts still waiting are applied first, from the window down, so that the cell
    // stands where the user sees it.
    std::vector<QLayout*> pending;
    for (QWidget* widget = target; widget; widget = widget->parentWidget())
        if (QLayout* layout = widget->layout()) pending.push_back(layout);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)->activate();
    if (toolkit::Window* window = hostWindow()) toolkit::layoutIfNeeded(window);
    if (collectionView_) toolkit::layoutIfNeeded(collectionView_);
    QPointer<ProjectsViewController> self(this);
    tipShowcases().presentOnView(target.data(), QString::fromLatin1(kTutorialProjectTipKey),
                                 traitCollection().toCase(), [self] {
                                     if (self) self->finishTutorialProjectTip();
                                 });
}

void ProjectsViewController::finishTutorialProjectTip() {
    removeTransparentBackground();
    if (tipShowcases().skipButtonTouched()) {
        tutorial::TutorialFlags::setProjectsMenuTutorialState(kTutorialTipSkipped);
        toolkit::Defaults::standard().setFlag(QString::fromLatin1(kTutorialProjectTipKey), false);
        reloadProjects();
        return;
    }
    // The tutorial project fills the first cell when it is listed; past the folders
    // otherwise.
    for (const ProjectsItem& item : items_) {
        if (const bindings::Project* project = projectOf(item)) {
            const bindings::Project chosen = *project;
            openProject(chosen);
            return;
        }
    }
}

void ProjectsViewController::dismissTips() {
    shell::repositionTrophyBanner(*this);
    removeTransparentBackground();
    // A tip posted but not yet shown would come on top of the one resumed.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        for (std::uint64_t task : tipTasks_) scheduler->cancel(task);
    tipTasks_.clear();
    // The helper serves every screen: its completion goes first, so that taking the
    // showcase down opens nothing.
    TipShowcases& showcases = tipShowcases();
    showcases.dropPendingCompletion();
    showcases.completeShowcase(true, false);
}

void ProjectsViewController::resumeTips() {
    const toolkit::Defaults defaults = toolkit::Defaults::standard();
    for (const QString& key : tutorial::projectsMenuTutorialContents().keys())
        tutorial::debugLine(key + QLatin1Char(' ') +
                            (defaults.flag(key) ? QStringLiteral("true") : QStringLiteral("false")));
    if (tipFlag(kWelcomeTipKey))
        presentWelcomeTip();
    else if (tipFlag(kProfileTipKey))
        presentProfileTip();
    else if (tipFlag(kTutorialProjectTipKey))
        presentTutorialProjectTip();
}

void ProjectsViewController::viewWillTransitionToSize(const QSizeF&) {
    dismissTips();
    // The window lays the screens out at its new size first.
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!scheduler) return;
    QPointer<ProjectsViewController> self(this);
    scheduler->after(this, 0, [self] {
        if (self && shell::AppGlobals::shared().isProjectsScreenVisible) self->resumeTips();
    });
}

} // namespace projects

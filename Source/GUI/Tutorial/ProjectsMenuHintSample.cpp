// The projects menu's three hints, for the screenshot harness, over stand-ins of what the
// menu shows: a tab bar of three tabs, a navigation bar with a left item and a first
// project cell. The hints come one after the other, as the menu chains them: the welcome
// on the first tab, then the way to the profile on the left item, then the tutorial
// project on the cell with its "later" button. The picture shows the first.
#include <QLabel>
#include <QPalette>
#include <memory>

#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/TutorialHelper.h"

namespace tutorial {

namespace projects_menu_hint_sample {

constexpr int kCellMargin = 16;
constexpr int kCellTop = 140;
constexpr int kCellWidth = 160;
constexpr int kCellHeight = 120;

class ProjectsMenuStandIn : public toolkit::ViewController {
public:
    ProjectsMenuStandIn() { setObjectName(QStringLiteral("ProjectsMenuHintSample")); }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(p);
        navigationItem().setTitle(QStringLiteral("Velmora"));
        profileItem_ = toolkit::BarButtonItem::withImage(
            QStringLiteral("person.2"), [] {}, true, this);
        navigationItem().setLeftItem(profileItem_);

        cell_ = new QLabel(QStringLiteral("Tutorial"), this);
        cell_->setObjectName(QStringLiteral("firstProjectCell"));
        cell_->setAlignment(Qt::AlignCenter);
        cell_->setAutoFillBackground(true);
        QPalette cellPalette = cell_->palette();
        cellPalette.setColor(QPalette::Window, toolkit::Palette::vmraThirdColor().toQColor());
        cellPalette.setColor(QPalette::WindowText, toolkit::Palette::vmraMainColor().toQColor());
        cell_->setPalette(cellPalette);
        cell_->setGeometry(kCellMargin, kCellTop, kCellWidth, kCellHeight);
        cell_->show();
    }

    void viewDidAppear(bool) override {
        if (started_ || !window()) return;
        started_ = true;
        if (auto* window = qobject_cast<toolkit::Window*>(this->window())) window->makeKey();
        toolkit::TabBarController* tabs = tabBarController();
        if (!tabs) return;
        helper_.presentShowcaseOnTabBarItem(tabs->tabBar(), 0, QStringLiteral("projects_menu_welcome"), false,
                                            [this] { presentProfileHint(); });
    }

private:
    void presentProfileHint() {
        helper_.presentShowcaseOnBarButtonItem(profileItem_, QStringLiteral("projects_menu_to_profile"),
                                               false, toolkit::SizeClass::caseOf(this),
                                               [this] { presentTutorialProjectHint(); });
    }

    void presentTutorialProjectHint() {
        helper_.presentShowcaseOnView(cell_, QStringLiteral("projects_menu_tutorial_project"), false, true,
                                      toolkit::SizeClass::caseOf(this), {});
    }

    TutorialHelper helper_;
    toolkit::BarButtonItem* profileItem_ = nullptr;
    QLabel* cell_ = nullptr;
    bool started_ = false;
};

toolkit::ViewController* plainTab(const char* title, const char* symbol) {
    auto* screen = new toolkit::ViewController();
    screen->tabBarItem().setTitle(QString::fromLatin1(title));
    screen->tabBarItem().setSymbol(QString::fromLatin1(symbol));
    return screen;
}

const toolkit::ScreenRegistry::SampleRegistration kRegistered(
    QStringLiteral("ProjectsMenuHintSample"),
    [](toolkit::Window& window) {
        auto* menu = new ProjectsMenuStandIn();
        auto* navigation = new toolkit::NavigationController(menu);
        navigation->tabBarItem().setTitle(QStringLiteral("Projects"));
        navigation->tabBarItem().setSymbol(QStringLiteral("house"));
        auto* tabs = new toolkit::TabBarController();
        tabs->setViewControllers({navigation, plainTab("Catalog", "cube"), plainTab("News", "bell")});
        window.setRootViewController(tabs);
    },
    toolkit::ScreenRegistry::Phone | toolkit::ScreenRegistry::Desktop);

} // namespace projects_menu_hint_sample

} // namespace tutorial

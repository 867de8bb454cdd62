// The tab bar in the screenshot harness, over stand-in tabs: a plain home screen and,
// where no screen of those names is registered, plain navigation stacks for the
// community, what's-new and help tabs; the what's-new tab carries its badge.
#include <QPalette>

#include "GUI/AppShell/TabBarController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

toolkit::ViewController* plainTabScreen(const QColor& color) {
    auto* screen = new toolkit::ViewController();
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, color);
    screen->setPalette(palette);
    return screen;
}

void standInTabStack(const char* name, const QColor& color) {
    const QString file = QString::fromLatin1(name);
    if (toolkit::ScreenRegistry::contains(file, file)) return;
    toolkit::ScreenRegistry::registerScreen(
        file, file, [color] { return new toolkit::NavigationController(plainTabScreen(color)); });
}

const toolkit::ScreenRegistry::SampleRegistration
    kTabBarSample(QStringLiteral("TabBar"), [](toolkit::Window& window) {
        standInTabStack("CommunityHomeViewController", toolkit::Palette::lightBlue().toQColor());
        standInTabStack("WhatsNewViewController", toolkit::Palette::lightGreen().toQColor());
        standInTabStack("HelpViewController", toolkit::Palette::lightOrange().toQColor());
        auto* tabs = new TabBarController();
        toolkit::ViewController* home = plainTabScreen(Qt::white);
        home->tabBarItem().setSymbol(QString::fromLatin1(TabBarController::kHomeSymbol));
        tabs->setViewControllers({home});
        window.setRootViewController(tabs);
    });

} // namespace

} // namespace shell

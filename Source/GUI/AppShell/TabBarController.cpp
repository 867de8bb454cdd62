/*
 * Builds the tab bar in two steps. The registered factory makes the controller and puts the home
 * tab in while no view is loaded; viewDidLoad then titles that tab, colours the bar and has
 * setupTabs append the remaining stacks. Since setupTabs extends whatever list it finds, home has
 * to be in place before the view loads to come first. Each further tab is instantiated by name
 * through stackNamed, dressed with title and symbol, and appended, so a name that yields no stack
 * leaves no gap.
 */
#include "GUI/AppShell/TabBarController.h"

#include "GUI/AppShell/UserSettings.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TabBar.h"
#include "Platform/Logger.h"

namespace shell {

namespace {

constexpr const char* kHomeTabFile = "ProjectsViewController";

// Each tab's stack: its registered name, which is also its identifier there.
constexpr const char* kCommunityFile = "CommunityHomeViewController";
constexpr const char* kNewsFile = "WhatsNewViewController";
constexpr const char* kHelpFile = "HelpViewController";

// The home tab is the projects menu, whatever its class.
const toolkit::ScreenRegistry::Registration
    kTabBarScreen(QString::fromLatin1(TabBarController::kRegisteredName), {},
                  []() -> toolkit::ViewController* {
                      // Without a registered home screen the controller is still returned, with no
                      // tabs yet.
                      auto* tabs = new TabBarController();
                      if (toolkit::ViewController* home =
                              toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kHomeTabFile))) {
                          // Only the symbol is set here; the title follows in viewDidLoad.
                          home->tabBarItem().setSymbol(QString::fromLatin1(TabBarController::kHomeSymbol));
                          tabs->setViewControllers({home});
                      }
                      return tabs;
                  });

// The navigation stack registered under `file`, with the same identifier; null (and
// nothing kept) when there is none or it is not a stack.
toolkit::NavigationController* stackNamed(const char* file) {
    const QString name = QString::fromLatin1(file);
    toolkit::ViewController* made = toolkit::ScreenRegistry::instantiate(name, name);
    if (auto* stack = qobject_cast<toolkit::NavigationController*>(made)) return stack;
    // Reached with a screen of another class, which is freed here, or with null, where delete does
    // nothing.
    delete made;
    return nullptr;
}

void dress(toolkit::ViewController& tab, toolkit::TextKey title, const char* symbol) {
    tab.tabBarItem().setTitle(toolkit::Texts::get(title));
    tab.tabBarItem().setSymbol(QString::fromLatin1(symbol), QString::fromLatin1(symbol));
}

} // namespace

TabBarController::TabBarController(QWidget* parent) : toolkit::TabBarController(parent) {
    setObjectName(QString::fromLatin1(kRegisteredName));
}

void TabBarController::viewDidLoad() {
    toolkit::TabBarController::viewDidLoad();
    setShouldSelect(this, [](toolkit::ViewController*) { return true; });
    setTintColor(toolkit::Palette::vmraMainColor().toQColor());
    const QList<toolkit::ViewController*> tabs = viewControllers();
    // Runs before setupTabs on purpose: with no home tab the list is empty here, whereas
    // afterwards the first tab could be community and would get the home title.
    if (!tabs.isEmpty()) tabs.first()->tabBarItem().setTitle(toolkit::Texts::get(kHomeTitle));
    configureAppearance();
    setupTabs();
}

void TabBarController::configureAppearance() {
    QColor background = toolkit::Palette::vmraThirdColor().toQColor();
    // Forces full opacity, whatever alpha the palette colour has.
    background.setAlpha(255);
    setBarColor(background);
}

void TabBarController::setupTabs() {
    QList<toolkit::ViewController*> tabs = viewControllers();
    // The local list grows with each call and is handed over whole, so the tabs already there keep
    // their places.
    auto append = [this, &tabs](toolkit::ViewController* tab) {
        tabs.append(tab);
        setViewControllers(tabs);
    };
    if (toolkit::NavigationController* community = stackNamed(kCommunityFile)) {
        dress(*community, kCommunityTitle, kCommunitySymbol);
        append(community);
    }
    if (toolkit::NavigationController* news = stackNamed(kNewsFile)) {
        dress(*news, kNewsTitle, kNewsSymbol);
        const bool hidden = UserSettings::isBadgeHidden();
        VMR_LOG_INFO("UserSettings.isBadgeHidden: %s", hidden ? "true" : "false");
        // Until the what's-new screen has been seen: a badge without text.
        news->tabBarItem().setBadge(hidden ? std::nullopt : std::optional<QString>(QString()));
        append(news);
    }
    if (toolkit::NavigationController* help = stackNamed(kHelpFile)) {
        dress(*help, kHelpTitle, kHelpSymbol);
        append(help);
    }
}

} // namespace shell

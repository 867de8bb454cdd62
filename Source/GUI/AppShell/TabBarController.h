#pragma once
// The tabs of the screens outside the editor: home (the projects menu, put in place by
// the registration below), then community, what's new and help, each the navigation
// stack registered under its name. The bar takes the main colour for the selected item
// on an opaque background of the third colour; the what's-new item carries a badge
// until the user has seen that screen (the "isBadgeHidden" setting, read once, when the
// view loads). A registered entry that is not a navigation stack is left out; the
// others still come. Registered as "TabBarController". Main thread.

#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/Texts.h"

namespace shell {

class TabBarController : public toolkit::TabBarController {
    Q_OBJECT
public:
    static constexpr const char* kRegisteredName = "TabBarController";
    static constexpr const char* kHomeSymbol = "house";
    static constexpr const char* kCommunitySymbol = "person.2";
    static constexpr const char* kNewsSymbol = "bell";
    static constexpr const char* kHelpSymbol = "questionmark.circle";
    static constexpr toolkit::TextKey kHomeTitle{"HOME_BAR_HOME_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kCommunityTitle{"MENU_BAR_COMMUNITY_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kNewsTitle{"MENU_BAR_NEWS_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kHelpTitle{"MAIN_MENU_HELP_BUTTON"};

    explicit TabBarController(QWidget* parent = nullptr);

    // The bar's look: an opaque background of the third colour.
    void configureAppearance();
    // Appends the community, what's-new and help tabs, in this order, to the tabs there.
    void setupTabs();

protected:
    void viewDidLoad() override;
};

} // namespace shell

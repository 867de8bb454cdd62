#pragma once
// The menu bar of the larger screens: the same five buttons and destinations as MenuBar,
// wider, each with its localised title under its icon. Owned by its parent; main thread.

#include "GUI/AppShell/Screens/MenuBar/MenuBar.h"
#include "GUI/Toolkit/Texts.h"

namespace shell {

class iPadMenuBar : public MenuBar {
    Q_OBJECT
public:
    static constexpr double kButtonWidth = 90;
    static constexpr toolkit::TextKey kHomeTitle{"HOME_BAR_HOME_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kCommunityTitle{"MENU_BAR_COMMUNITY_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kLibraryTitle{"MENU_BAR_LIBRARY_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kNewsTitle{"MENU_BAR_NEWS_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kHelpTitle{"MAIN_MENU_HELP_BUTTON"};

    explicit iPadMenuBar(QWidget* parent = nullptr);

    // The five localised titles.
    void setTitles();

protected:
    QWidget* loadViewFromNib() override;
};

} // namespace shell

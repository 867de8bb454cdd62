/*
 * Lays out the menu bar row at its own button width and captions the five buttons.
 */
#include "GUI/AppShell/Screens/MenuBar/iPadMenuBar.h"

namespace shell {

// A base constructor's virtual calls cannot reach this class's loadViewFromNib, so setupView runs
// from here.
iPadMenuBar::iPadMenuBar(QWidget* parent) : MenuBar(Deferred{}, parent) {
    setObjectName(QStringLiteral("iPadMenuBar"));
    setupView();
    setTitles();
}

QWidget* iPadMenuBar::loadViewFromNib() {
    return buildRow(kButtonWidth, true);
}

void iPadMenuBar::setTitles() {
    homeButton()->setTitle(toolkit::Texts::get(kHomeTitle));
    communityButton()->setTitle(toolkit::Texts::get(kCommunityTitle));
    libraryButton()->setTitle(toolkit::Texts::get(kLibraryTitle));
    newsButton()->setTitle(toolkit::Texts::get(kNewsTitle));
    helpButton()->setTitle(toolkit::Texts::get(kHelpTitle));
}

} // namespace shell

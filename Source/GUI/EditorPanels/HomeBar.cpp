/*
 * Builds the editor's side menu and switches it between its closed, home and share presentations.
 * All twelve entries are created once and stay in one scrolling column; a mode change only hides
 * and shows them. The menu, close and back controls report to the bar itself, which changes mode
 * and then passes the tap on to its own delegate. Entry taps arrive through the closures given in
 * setupButtons. The delegate and the editor controller may both be absent, so each use checks them
 * first.
 */
#include "GUI/EditorPanels/HomeBar.h"

#include <QVBoxLayout>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/HomeBarButton.h"
#include "GUI/EditorPanels/HomeButtons.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace editorpanels {

namespace {

constexpr int kHomeBarRightCorners = toolkit::StyledView::TopRight | toolkit::StyledView::BottomRight;
constexpr int kHomeBarFooterHeight = 16;

} // namespace

HomeBar::HomeBar(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

// An entry named "arButton" gets inner controls named "arButton.button", "arButton.closeButton"
// and "arButton.backButton", which keeps the names distinct among the twelve entries.
HomeBarButton* HomeBar::makeEntry(QWidget* parent, const char* name) {
    auto* entry = new HomeBarButton(parent);
    const QString entryName = QString::fromLatin1(name);
    entry->setObjectName(entryName);
    // Each entry's controls are found, and reported, by the entry's name.
    entry->button()->setObjectName(entryName + QStringLiteral(".button"));
    entry->closeButton()->setObjectName(entryName + QStringLiteral(".closeButton"));
    entry->backButton()->setObjectName(entryName + QStringLiteral(".backButton"));
    return entry;
}

QWidget* HomeBar::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("homeBarContent"));

    menuView_ = new QWidget(content);
    menuView_->setObjectName(QStringLiteral("menuView"));
    menuView_->setFixedHeight(kMenuViewHeight);
    menuButton_ = new HomeButton(menuView_);
    menuButton_->setObjectName(QStringLiteral("menuButton"));
    menuButton_->setAccessibleName(toolkit::Texts::get(kHomeTitle));
    auto* menuRow = new QVBoxLayout(menuView_);
    menuRow->setContentsMargins(0, 0, 0, 0);
    menuRow->addWidget(menuButton_);

    scrollView_ = new QScrollArea(content);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    // The column follows the viewport's width, so it needs no sideways scrolling.
    scrollView_->setWidgetResizable(true);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area and its viewport each paint a background of their own; both are turned off so that
    // the content's main colour shows through.
    scrollView_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scrollView_->viewport()->setAutoFillBackground(false);
    // Closed, the bar is as high as its menu view: the empty column takes no room then.
    scrollView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Created without a parent: setWidget below hands it to the scroll area, which then owns it.
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setAutoFillBackground(false);
    homeButton_ = makeEntry(stackView_, "homeButton");
    importPlanButton_ = makeEntry(stackView_, "importPlanButton");
    importShareButton_ = makeEntry(stackView_, "importShareButton");
    arButton_ = makeEntry(stackView_, "arButton");
    settingsButton_ = makeEntry(stackView_, "settingsButton");
    helpButton_ = makeEntry(stackView_, "helpButton");
    communityButton_ = makeEntry(stackView_, "communityButton");
    shareProjectButton_ = makeEntry(stackView_, "shareProjectButton");
    shareScreenshotButton_ = makeEntry(stackView_, "shareScreenshotButton");
    printButton_ = makeEntry(stackView_, "printButton");
    export3dButton_ = makeEntry(stackView_, "export3dButton");
    vrButton_ = makeEntry(stackView_, "vrButton");
    // The order of the two group arrays is the order in the column. Both groups share it, so
    // whichever group is hidden must leave its place to the other.
    for (HomeBarButton* entry : homeGroup()) stackView_->addArrangedSubview(entry);
    for (HomeBarButton* entry : shareGroup()) stackView_->addArrangedSubview(entry);
    scrollView_->setWidget(stackView_);

    footerView_ = new QWidget(content);
    footerView_->setObjectName(QStringLiteral("footerView"));
    footerView_->setFixedHeight(kHomeBarFooterHeight);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(menuView_);
    // The stretch factor gives the scroll area all the height that the menu view and footer leave
    // over.
    column->addWidget(scrollView_, 1);
    column->addWidget(footerView_);
    return content;
}

void HomeBar::setupView() {
    // The content, the entries and the menu button are used from here on, so the base setup has to
    // come first.
    NibBacked<toolkit::StyledView>::setupView();
    auto* content = static_cast<toolkit::StyledView*>(view());
    content->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    setBackgroundColor(Qt::transparent);
    // The shadow follows the bar's shape: square on the left, rounded on the right.
    setCornerRadius(kContentCornerRadius, kHomeBarRightCorners);
    shell::addStandardShadow(*this);
    content->setCornerRadius(kContentCornerRadius, kHomeBarRightCorners);

    // The bar listens to these controls itself, so its mode has already changed by the time the
    // editor hears of the tap.
    menuButton_->setDelegate(this);
    homeButton_->closeButton()->setDelegate(this);
    communityButton_->backButton()->setDelegate(this);
    shareProjectButton_->backButton()->setDelegate(this);

    // The closed state is set up piece by piece here, with the same result as setMenuMode(small):
    // menu view shown, all entries hidden.
    menuMode_ = MenuMode::small;
    menuView_->show();
    hideAllButtons();
    setupButtons();
    // No mode brings the footer back; showing it is up to whoever uses footerView().
    footerView_->hide();
}

// Meant to run once per bar: configure adds a click connection each time, so a second run would
// make every tap call its handler twice.
void HomeBar::setupButtons() {
    using Accessory = HomeBarButtonAccessory;
    // Texts "Community" and "Share" would give "Community / Share". Passing both to one arg call
    // fills the markers in a single pass, so a percent marker inside the first text is left alone.
    const QString importShareTitle =
        QStringLiteral("%1 / %2").arg(toolkit::Texts::get(kCommunityTitle), toolkit::Texts::get(kShareTitle));
    // The home entry heads its group, so the control that closes the menu sits at the top of the
    // open column.
    homeButton_->configure(
        QStringLiteral("homebar_white_home_icon"), toolkit::Texts::get(kHomeTitle), this,
        [this] { homeButtonTouched(); }, Accessory::close);
    importPlanButton_->configure(
        QStringLiteral("homebar_white_importshare_icon"), toolkit::Texts::get(kImportPlanTitle), this,
        [this] { importPlanButtonTouched(); }, Accessory::none);
    importShareButton_->configure(
        QStringLiteral("homebar_white_share_icon"), importShareTitle, this,
        [this] { importShareButtonTouched(); }, Accessory::none);
    arButton_->configure(
        QStringLiteral("homebar_white_ar_icon"), toolkit::Texts::get(kArTitle), this,
        [this] { arButtonTouched(); }, Accessory::none);
    settingsButton_->configure(
        QStringLiteral("homebar_white_settings_icon"), toolkit::Texts::get(kSettingsTitle), this,
        [this] { settingsButtonTouched(); }, Accessory::none);
    helpButton_->configure(
        QStringLiteral("homebar_white_help_icon"), toolkit::Texts::get(kHelpTitle), this,
        [this] { helpButtonTouched(); }, Accessory::none);
    // First in the share group, this entry carries the way back to the home group.
    communityButton_->configure(
        QStringLiteral("homebar_white_community_icon"), toolkit::Texts::get(kShareInCommunityTitle), this,
        [this] { communityButtonTouched(); }, Accessory::back);
    shareProjectButton_->configure(
        QStringLiteral("homebar_white_file_icon"), toolkit::Texts::get(kShareProjectTitle), this,
        [this] { shareProjectButtonTouched(); }, Accessory::none);
    shareScreenshotButton_->configure(
        QStringLiteral("homebar_white_screenshot_icon"), toolkit::Texts::get(kShareScreenshotTitle), this,
        [this] { shareScreenshotButtonTouched(); }, Accessory::none);
    printButton_->configure(
        QStringLiteral("homebar_white_print_icon"), toolkit::Texts::get(kPrintTitle), this,
        [this] { printButtonTouched(); }, Accessory::none);
    export3dButton_->configure(
        QStringLiteral("homebar_white_obj_icon"), toolkit::Texts::get(kExport3dTitle), this,
        [this] { export3dButtonTouched(); }, Accessory::none);
    vrButton_->configure(
        QStringLiteral("homebar_white_vr_icon"), toolkit::Texts::get(kVrTitle), this,
        [this] { vrButtonTouched(); }, Accessory::none);
}

// The order here is the order on screen, and setMenuMode relies on each entry being in exactly one
// of the two groups.
std::array<HomeBarButton*, 6> HomeBar::homeGroup() const {
    return {homeButton_, importPlanButton_, importShareButton_, arButton_, settingsButton_, helpButton_};
}

std::array<HomeBarButton*, 6> HomeBar::shareGroup() const {
    return {communityButton_, shareProjectButton_, shareScreenshotButton_,
            printButton_,     export3dButton_,     vrButton_};
}

void HomeBar::setMenuMode(MenuMode mode) {
    // Stored before any view changes, so menuMode() already gives the new mode while the share
    // dissolve is still running.
    menuMode_ = mode;
    switch (mode) {
    case MenuMode::small:
        menuView_->show();
        hideAllButtons();
        break;
    // Serves both opening from small and returning from share, which is why it also hides the
    // share group.
    case MenuMode::home:
        menuView_->hide();
        for (HomeBarButton* entry : homeGroup()) entry->show();
        for (HomeBarButton* entry : shareGroup()) entry->hide();
        break;
    // The menu view is not touched here: share is meant to be entered from home, which has already
    // hidden it. Coming straight from small would leave it above the share entries.
    case MenuMode::share:
        for (HomeBarButton* entry : homeGroup()) entry->hide();
        // The snapshot that fades out takes no input, so the share group can be used at once.
        toolkit::Animator::shared().crossDissolve(this, kShareTransitionDuration,
                                                  [this] { showShareButtons(); });
        break;
    }
}

void HomeBar::showShareButtons() {
    for (HomeBarButton* entry : shareGroup()) entry->show();
}

void HomeBar::hideAllButtons() {
    for (HomeBarButton* entry : homeGroup()) entry->hide();
    for (HomeBarButton* entry : shareGroup()) entry->hide();
}

// The sender is ignored and the bar's own button is passed on. The mode changes first, so a
// delegate that reads menuMode() or measures the bar in its callback finds it open.
void HomeBar::didTapMenuButton(toolkit::Button*) {
    setMenuMode(MenuMode::home);
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapMenuButton(menuButton_);
}

void HomeBar::didTapMenuBackButton(toolkit::Button*) {
    setMenuMode(MenuMode::home);
    if (HomeBarDelegate* receiver = delegate())
        receiver->didTapMenuBackButton(communityButton_->backButton());
}

// The menu is already in its closed mode when the editor is told, so the editor can size the bar
// for it.
void HomeBar::didTapCloseButton(toolkit::Button*) {
    setMenuMode(MenuMode::small);
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapCloseButton(homeButton_->closeButton());
}

void HomeBar::logEvent(const char* name) {
    coreApp().analyticsLogEvent(name);
}

void HomeBar::homeButtonTouched() {
    // The delegate hears of it before the dismissal starts. The controller is held in a QPointer,
    // so if the callback destroys it, the check below skips the dismissal.
    if (HomeBarDelegate* receiver = delegate()) receiver->didBackToProjectsMenu(homeButton_->button());
    if (superViewController_) superViewController_->dismiss(true);
}

void HomeBar::importPlanButtonTouched() {
    // The event is logged even when no delegate is set; the other logging handlers do the same.
    logEvent(kImportPlanEvent);
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapImportPlanButton(importPlanButton_->button());
}

void HomeBar::importShareButtonTouched() {
    // Stays inside the menu: the share group replaces the home group before the editor is told,
    // and no event is logged.
    setMenuMode(MenuMode::share);
    if (HomeBarDelegate* receiver = delegate())
        receiver->didTapImportShareButton(importShareButton_->button());
}

void HomeBar::arButtonTouched() {
    logEvent(kArEvent);
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapArProjectButton(arButton_->button());
}

void HomeBar::settingsButtonTouched() {
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapSettingsButton(settingsButton_->button());
}

void HomeBar::helpButtonTouched() {
    // The bar presents the help itself; the delegate is told afterwards, whether or not a screen
    // could be shown.
    presentHelp();
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapHelpButton(helpButton_->button());
}

void HomeBar::presentHelp() {
    // Checked before the screen is created, so there is nothing to free on this path.
    if (!superViewController_) return;
    toolkit::ViewController* help = toolkit::ScreenRegistry::instantiate(kHelpFile, kHelpIdentifier);
    if (!help) return;
    // Only the help screen declares the property; anything else registered under its
    // names is not shown.
    if (help->metaObject()->indexOfProperty(kHelpInGameProperty) < 0) {
        // Nothing else has taken the screen yet, so it is freed here.
        delete help;
        return;
    }
    // Set before the presentation, so the screen has the value by the time it appears.
    help->setProperty(kHelpInGameProperty, true);
    auto* navigation = new toolkit::NavigationController(help);
    navigation->setModalInPresentation(false);
    superViewController_->present(navigation, toolkit::PresentationStyle::Sheet,
                                  navigation->modalTransitionStyle(), true);
}

void HomeBar::communityButtonTouched() {
    logEvent(kShareInCommunityEvent);
    if (HomeBarDelegate* receiver = delegate())
        receiver->didTapShareInCommunityButton(communityButton_->button());
}

void HomeBar::shareProjectButtonTouched() {
    logEvent(kShareProjectEvent);
    if (HomeBarDelegate* receiver = delegate())
        receiver->didTapShareProjectButton(shareProjectButton_->button());
}

void HomeBar::shareScreenshotButtonTouched() {
    logEvent(kShareScreenshotEvent);
    if (HomeBarDelegate* receiver = delegate())
        receiver->didTapShareScreenshotButton(shareScreenshotButton_->button());
}

void HomeBar::printButtonTouched() {
    logEvent(kPrintEvent);
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapPrintButton(printButton_->button());
}

// Like the home, import-and-share, settings and help entries, this one logs no event.
void HomeBar::export3dButtonTouched() {
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapExport3dButton(export3dButton_->button());
}

void HomeBar::vrButtonTouched() {
    logEvent(kVrEvent);
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapVrButton(vrButton_->button());
}

// The scroll area ignores its vertical hint and a hidden footer counts for nothing, so in the
// closed column's layout only the 64 of the menu view remains: 64 + 0 + 0. Opening the menu does
// not raise the hint by the entries' heights, so the open size has to be set from outside.
QSize HomeBar::sizeHint() const {
    return view() ? view()->sizeHint() : toolkit::StyledView::sizeHint();
}

} // namespace editorpanels

/*
 * Shows a fixed list of news rows under a search bar and keeps the tab's badge and the profile
 * button in step with the screen's appearances. viewDidLoad builds the views and sorts the keys
 * before the table gets its data source, so a row number can be used directly as an index into
 * keys_. cellForItem then turns that key into a configured NewsCell. The two registrations let the
 * registry create either the bare screen or a navigation stack around it.
 */
#include "GUI/Onboarding/WhatsNewViewController.h"

#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ProfileButton.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Onboarding/NewsCell.h"
#include "GUI/Onboarding/NewsContent.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Tutorial/Flags/DebugLine.h"

namespace onboarding {

namespace {

// Defined before the two registrations because both read it while static objects are being
// initialised, and within one source file that happens in order of definition.
const QString kWhatsNewFileName = QString::fromLatin1(WhatsNewViewController::kFile);

// The screen alone (the menu bar presents it), and the tab's navigation stack with the
// screen at its root (the tab bar asks for it by the same identifier).
const toolkit::ScreenRegistry::Registration kWhatsNewScreen(kWhatsNewFileName, {},
                                                            []() -> toolkit::ViewController* {
                                                                return new WhatsNewViewController;
                                                            });
const toolkit::ScreenRegistry::Registration
kWhatsNewStack(kWhatsNewFileName, kWhatsNewFileName, []() -> toolkit::ViewController* {
    auto* stack = new toolkit::NavigationController(new WhatsNewViewController);
    stack->setObjectName(kWhatsNewFileName);
    return stack;
});

} // namespace

WhatsNewViewController::WhatsNewViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kFile));
}

// Order matters at the end: the cell factory is registered and keys_ filled before setDataSource,
// since from then on the table may ask for rows. With keys_ still empty, cellForItem would hand
// back cells that were never configured.
void WhatsNewViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The Window colour is painted only because setAutoFillBackground is on; without it the
    // palette change would not show as a background.
    palette.setColor(QPalette::Window, toolkit::Palette::vmraMainColor().toQColor());
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    searchBar_ = new toolkit::SearchBar(this);
    searchBar_->setObjectName(QStringLiteral("searchBar"));
    searchBar_->setAccessibleName(QStringLiteral("searchBar"));
    searchBar_->setPlaceholder(toolkit::Texts::get(shell::kSearchPlaceholderText));
    searchBar_->setFieldColors(Qt::white, Qt::black, toolkit::Palette::mediumGrey().toQColor());
    searchBar_->setCancelButtonColor(Qt::white);
    auto* searchRow = new QVBoxLayout();
    const int margin = static_cast<int>(kSearchMargin);
    searchRow->setContentsMargins(margin, margin, margin, margin);
    searchRow->addWidget(searchBar_);
    column->addLayout(searchRow);
    tableView_ = new toolkit::TableView(this);
    tableView_->setObjectName(QStringLiteral("tableView"));
    tableView_->setRowHeight(kRowHeight);
    tableView_->setAllowsSelection(false);
    QPalette clear = tableView_->viewport()->palette();
    clear.setColor(QPalette::Window, toolkit::Palette::vmraMainColor().toQColor());
    // A scroll area's viewport fills with the Base role.
    clear.setColor(QPalette::Base, toolkit::Palette::vmraMainColor().toQColor());
    // The viewport is a widget of its own on top of the table, so it needs its own palette and its
    // own background fill to match the screen's colour.
    tableView_->viewport()->setPalette(clear);
    tableView_->viewport()->setAutoFillBackground(true);
    column->addWidget(tableView_, 1);

    tableView_->registerCell(QString::fromLatin1(NewsCell::kIdentifier), [] { return new NewsCell; });
    setupNavigationBar();
    loadKeys();
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);

    // The search filters nothing: Return hides the keyboard, cancel shows the rows again.
    connect(searchBar_, &toolkit::SearchBar::searchRequested, this,
            [this] { searchBar_->field()->clearFocus(); });
    // keys_ is not touched by a search, so the reload brings back the same rows in the same order.
    connect(searchBar_, &toolkit::SearchBar::cancelled, this, [this] { tableView_->reloadData(); });
}

void WhatsNewViewController::setupNavigationBar() {
    shell::configureNavigationBar(*this, toolkit::Texts::get(kTitle),
                                  toolkit::Palette::vmraMainColor().toQColor(), Qt::white, false);
}

// Runs once per screen, from viewDidLoad: the keys are appended without clearing keys_, so a
// second call would list each of them twice. The sort is needed because a QHash is walked in no
// defined order. It compares text, not numbers, so "news10" would come before "news2".
void WhatsNewViewController::loadKeys() {
    const QHash<QString, NewsContent>& table = newsContents();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) keys_.append(it.key());
    std::sort(keys_.begin(), keys_.end());
}

void WhatsNewViewController::viewWillAppear(bool animated) {
    toolkit::ViewController::viewWillAppear(animated);
    shell::addProfileBarButton(*this);
}

void WhatsNewViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    // Without an application object the trophy is not counted, but the badge is still hidden
    // below.
    if (bindings::Application* app = shell::AppGlobals::shared().app())
        app->getTrophies().incrementTrophy(kTrophy);
    hideBadge();
}

void WhatsNewViewController::viewWillTransitionToSize(const QSizeF& size) {
    // The queued call below has this screen as its context, so Qt drops it if the screen is
    // destroyed before the event loop reaches it.
    toolkit::ViewController::viewWillTransitionToSize(size);
    // The button's size follows the size class, which the window has once it resized.
    QMetaObject::invokeMethod(
        this, [this] { shell::addProfileBarButton(*this); }, Qt::QueuedConnection);
}

void WhatsNewViewController::hideBadge() {
    // Read before anything is stored, so the diagnostic line shows the value left by earlier
    // appearances: a first visit that finds false writes "false", and the next one inside the same
    // tab bar writes "true".
    const bool hidden = shell::UserSettings::isBadgeHidden();
    tutorial::debugLine(QString::fromLatin1(kBadgeLine) + QString::fromLatin1(hidden ? "true" : "false"));
    toolkit::TabBarController* tabs = tabBarController();
    if (!tabs || tabs->viewControllers().isEmpty()) return;
    // The tab is the ancestor the tab bar holds: its badge is this screen's, wherever the
    // bar puts it.
    toolkit::ViewController* tab = this;
    while (tab && !tabs->viewControllers().contains(tab)) tab = tab->parentViewController();
    // The climb ran past the topmost parent without meeting a controller of the tab bar, so there
    // is no badge to clear and the setting stays as it was. In the usual case the bar holds the
    // navigation stack: the first step tests this screen, the second finds its parent, the stack,
    // and the loop stops there.
    if (!tab) return;
    shell::UserSettings::setBadgeHidden(true);
    tab->tabBarItem().setBadge(std::nullopt);
}

int WhatsNewViewController::numberOfSections(toolkit::CollectionView&) {
    return 1;
}

// The count comes from the news table, not from keys_. The two agree as long as the table does not
// change after loadKeys; cellForItem checks the row against keys_ in case they differ.
int WhatsNewViewController::numberOfItems(toolkit::CollectionView&, int) {
    return static_cast<int>(newsContents().size());
}

toolkit::CollectionViewCell* WhatsNewViewController::cellForItem(toolkit::CollectionView& view,
                                                                 const toolkit::IndexPath& path) {
    toolkit::CollectionViewCell* cell = view.dequeueCell(QString::fromLatin1(NewsCell::kIdentifier), path);
    auto* news = qobject_cast<NewsCell*>(cell);
    // The table always receives a cell: one of another class is passed on as it is, and a null one
    // is replaced by a plain cell.
    if (!news) return cell ? cell : new toolkit::TableViewCell;
    news->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
    // A row outside keys_ skips configure, so the cell goes back as it was dequeued instead of
    // reading past the list.
    if (path.row() >= 0 && path.row() < keys_.size()) news->configure(keys_.at(path.row()));
    return news;
}

// Must stay equal to the height given to setRowHeight in viewDidLoad; both use kRowHeight.
double WhatsNewViewController::heightForRow(toolkit::TableView&, const toolkit::IndexPath&) {
    return kRowHeight;
}

} // namespace onboarding

/*
 * Shows a table of titled sections whose rows each carry their own operation, and runs the row
 * that is chosen. viewDidLoad makes the table, has configureMenu fill devSection_, and then
 * connects itself as data source and delegate, which answer from that list. A selection goes to
 * performEntry, which runs the operation and may follow it with an alert. Operations work on the
 * core when there is one, on user defaults and the globals, or open other screens and alerts by
 * registered name. switchEntry_ and indexPath_ let the identifier switch find its entry and its
 * row.
 */
#include "GUI/AppShell/Screens/Developer/DeveloperViewController.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/Screens/Developer/DeveloperCell.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/AppShell/VxAlertController.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/OnlineDatabase.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionReusableView.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "Platform/Logger.h"

namespace shell {

namespace {

constexpr toolkit::TextKey kOkButton{"OK"};
constexpr toolkit::TextKey kCancelButton{"ALERT_BUTTON_CANCEL"};

// The screens the menu opens, by registered name and required class.
constexpr ScreenTarget kLibraryScreen{"LibraryViewController", "projects::LibraryViewController"};
constexpr const char* kLibraryIdentifier = "Library";
constexpr ScreenTarget kTrophiesScreen{"TrophiesViewController", "onboarding::TrophiesViewController"};
constexpr ScreenTarget kVrDescriptionScreen{"VrDescriptionViewController",
                                            "arexport::VrDescriptionViewController"};
constexpr ScreenTarget kConflictAlert{"iCloudConflictAlertController",
                                      "projects::iCloudConflictAlertController"};
constexpr ScreenTarget kDeleteAlert{"iCloudDeleteAlertController", "projects::iCloudDeleteAlertController"};
// The cloud alerts show with no project concerned while this property is true.
constexpr const char* kDevModeProperty = "isDevMode";
constexpr const char* kTestAlertPicture = "avatar_fox";

// Null while the globals hold no core. The operations that need it check for this and do nothing,
// so the menu itself can open without one.
bindings::Application* core() {
    return AppGlobals::shared().app();
}

const char* text(bool flag) {
    return flag ? "true" : "false";
}

} // namespace

QString DeveloperViewController::menuTitle() {
    return QStringLiteral("Developer Menu \U0001F916");
}

QString DeveloperViewController::showIdsTitle() {
    return QStringLiteral("Show Objects and Textures Id");
}

QString DeveloperViewController::hideIdsTitle() {
    return QStringLiteral("Hide Objects and Textures Id");
}

// Used twice: as the upload entry's popup text, which performEntry holds back, and as the alert
// shown when the upload has really succeeded.
QString DeveloperViewController::uploadedText() {
    return QStringLiteral("Current project uploaded to Sketchfab");
}

QString DeveloperViewController::uploadFailedText() {
    return QStringLiteral("Upload to Sketchfab failed");
}

QString DeveloperViewController::testAlertDescription() {
    return QStringLiteral("Test description, the description could be as long as needed, but only text and "
                          "emoji atm");
}

DeveloperViewController::DeveloperViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QStringLiteral("DeveloperViewController"));
}

void DeveloperViewController::viewDidLoad() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    tableView_ = new toolkit::TableView(this);
    tableView_->setObjectName(QStringLiteral("tableView"));
    tableView_->setRowHeight(kRowHeight);
    tableView_->setSectionHeaderHeight(kSectionHeaderHeight);
    tableView_->setAutoFillBackground(true);
    // The rows are transparent around their cards, so the white between the cards has to come from
    // the viewport behind them.
    QPalette palette = tableView_->viewport()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    tableView_->viewport()->setPalette(palette);
    tableView_->viewport()->setAutoFillBackground(true);
    column->addWidget(tableView_);
    // Must come before the data source is set: from then on the table may ask for counts and rows,
    // and these need both the filled sections and the registered cell.
    configureMenu();
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
}

void DeveloperViewController::configureMenu() {
    configureNavigationBar(*this, menuTitle(), toolkit::Palette::vmraMainColor().toQColor(), Qt::white,
                           false);
    setDismissButton(*this, Qt::white, QString());
    tableView_->registerCell(identifier_, [] { return new DeveloperCell(); });
    // The title names what a tap will do, not the present state: with identifiers shown it reads
    // "Hide". It has to be set before buildSections, which copies it into the switch's entry.
    idTitle_ = AppGlobals::shared().showsCatalogueIds ? hideIdsTitle() : showIdsTitle();
    buildSections();
}

// Replaces the whole list. The entries are not translated, and an empty popup text means that no
// alert follows the operation.
void DeveloperViewController::buildSections() {
    // Wraps a member function as an entry's operation. The pointer is captured by value, since the
    // parameter is gone long before the row is tapped.
    auto run = [this](void (DeveloperViewController::*operation)()) {
        return [this, operation] { (this->*operation)(); };
    };
    // Binds the two flags for presentTestAlert; the four combinations make the four rows of
    // "Custom Alerts".
    auto testAlert = [this](bool withTitle, bool withAction) {
        return [this, withTitle, withAction] { presentTestAlert(withTitle, withAction); };
    };
    // Each entry lists title, popup text, symbol and operation in the order of DevCell's fields.
    // The upload row alone adds a fifth value, true for reportsItsOutcome, because its result is
    // known only later.
    devSection_ = {
        {QStringLiteral("3D"),
         {{QStringLiteral("Dump Textures"), QStringLiteral("Dump Textures"), QStringLiteral("spigot"),
           [] {
               // The core is looked up when the row is tapped, not when the list is built, so a
               // core adopted or dropped in between is respected.
               if (bindings::Application* app = core()) app->dumpTextures();
           }},
          {QStringLiteral("Dump Materials"), QStringLiteral("Dump Materials"), QStringLiteral("spigot.fill"),
           [] {
               if (bindings::Application* app = core()) app->dumpMaterials();
           }}}},
        {QStringLiteral("Online Database"),
         {{QStringLiteral("Online DB Simulate Update"), QStringLiteral("Simulate Database Update"),
           QStringLiteral("hourglass"),
           [] {
               if (bindings::Application* app = core()) app->getOnlineDatabase().simulateDatabaseUpdate();
           }},
          {QStringLiteral("Online DB Delete Locally"), QStringLiteral("Delete Local Database"),
           QStringLiteral("trash"),
           [] {
               if (bindings::Application* app = core()) app->getOnlineDatabase().deleteLocalDatabase();
           }}}},
        {QStringLiteral("Trophies"),
         {{QStringLiteral("Reset Trophies"),
           QStringLiteral("Reset Trophies Locally and Reset Rank\nDon't forget to reset the trophies and set "
                          "the current user's rank points to 0 on the community back end as well before "
                          "closing the developer menu."),
           QStringLiteral("externaldrive.badge.minus"),
           [] {
               if (bindings::Application* app = core()) app->getTrophies().resetTrophies();
           }},
          {QStringLiteral("Unlock All Trophies"), QStringLiteral("Unlock All Trophies Locally"),
           QStringLiteral("gamecontroller"),
           [] {
               if (bindings::Application* app = core()) app->getTrophies().unlockAllTrophies();
           }}}},
        {QStringLiteral("Sketchfab"),
         {{QStringLiteral("Upload on Sketchfab"), uploadedText(), QStringLiteral("cube"),
           run(&DeveloperViewController::uploadCurrentProject), true}}},
        {QStringLiteral("First Launch"),
         {{QStringLiteral("Reset First Launch"),
           QStringLiteral(
               "First launch reset for the core's settings and the user interface's user defaults."),
           QStringLiteral("1.circle"), run(&DeveloperViewController::resetFirstLaunch)}}},
        {QStringLiteral("Library"),
         {{QStringLiteral("Show Screenshots Library"), QString(), QStringLiteral("photo.on.rectangle.angled"),
           run(&DeveloperViewController::showScreenshotsLibrary)}}},
        {QStringLiteral("VR"),
         {{QStringLiteral("Export VR"), QString(), QStringLiteral("binoculars"),
           run(&DeveloperViewController::openVrDescription)}}},
        {QStringLiteral("Tutorial"),
         {{QStringLiteral("Test Tutorial Controller"), QString(), QStringLiteral("tram.fill.tunnel"),
           run(&DeveloperViewController::showTrophiesScreen)},
          {QStringLiteral("Reset Start Tutorial"),
           QStringLiteral("Start Tutorial Reset\nYou should quit Projects Menu to see reset works."),
           QStringLiteral("sportscourt"), run(&DeveloperViewController::resetStartTutorial)},
          {QStringLiteral("Reset Tutorial Project"),
           QStringLiteral(
               "Tutorial Project Reset\nYou should open Tutorial Project manually to see reset works."),
           QStringLiteral("wand.and.stars"), run(&DeveloperViewController::resetTutorialProject)}}},
        {QStringLiteral("Custom Alerts"),
         {{QStringLiteral("Present standard pop-up"), QString(), QStringLiteral("rectangle.inset.filled"),
           testAlert(true, true)},
          {QStringLiteral("Present no title pop-up"), QString(), QStringLiteral("dock.rectangle"),
           testAlert(false, true)},
          {QStringLiteral("Present no action pop-up"), QString(), QStringLiteral("menubar.rectangle"),
           testAlert(true, false)},
          {QStringLiteral("Present no title & no action pop-up"), QString(), QStringLiteral("rectangle"),
           testAlert(false, false)}}},
        {QStringLiteral("iCloud Alerts"),
         {{QStringLiteral("Present iCloud conflict pop-up"), QString(),
           QStringLiteral("exclamationmark.icloud"), run(&DeveloperViewController::presentTestConflictAlert)},
          {QStringLiteral("Present iCloud delete pop-up"), QString(), QStringLiteral("xmark.icloud"),
           run(&DeveloperViewController::presentTestDeleteAlert)}}},
        {QStringLiteral("Browser"),
         {{idTitle_, QString(), QStringLiteral("minus.plus.and.fluid.batteryblock"),
           run(&DeveloperViewController::toggleCatalogueIds)}}},
    };
    // The switch is found by position, as the first entry of the last section: with the 11
    // sections above that is section 10, item 0. A section added after "Browser" would make
    // toggleCatalogueIds rename the wrong entry unless this line changes too.
    switchEntry_ = toolkit::IndexPath{static_cast<int>(devSection_.size()) - 1, 0};
}

// Builds a new header on each call, without a parent; it is handed to the table through
// viewForHeader. Before the table exists the width is 0.
toolkit::CollectionReusableView* DeveloperViewController::makeSectionHeader(const QString& title) {
    auto* header = new toolkit::CollectionReusableView();
    header->setBackgroundColor(Qt::white);
    header->resize(tableView_ ? tableView_->viewport()->width() : 0, static_cast<int>(kSectionHeaderHeight));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(static_cast<int>(kSectionHeaderInset), 0, 0, 0);
    auto* label = new toolkit::AttributedLabel(title, header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setFont(toolkit::Fonts::bold(kSectionHeaderFontSize));
    label->setTextColor(Qt::black);
    label->setFixedHeight(static_cast<int>(kSectionHeaderHeight));
    row->addWidget(label);
    return header;
}

// Runs one entry by position. A path outside the list is ignored: with 11 sections, section 11 is
// already out of range.
void DeveloperViewController::performEntry(const toolkit::IndexPath& path) {
    if (path.section < 0 || path.section >= static_cast<int>(devSection_.size())) return;
    const std::vector<DevCell>& cells = devSection_[static_cast<size_t>(path.section)].cells;
    if (path.item < 0 || path.item >= static_cast<int>(cells.size())) return;
    // Stored before the operation runs, because toggleCatalogueIds uses it to find the row that
    // was tapped.
    indexPath_ = path;
    // A copy: the operation may rebuild the entries.
    const DevCell entry = cells[static_cast<size_t>(path.item)];
    // An empty std::function throws when called, hence the test.
    if (entry.operation) entry.operation();
    // Shown once the operation has returned. The upload entry has a text but reports its own
    // outcome, so it gets no alert here, where the upload may still be under way.
    if (!entry.textPopup.isEmpty() && !entry.reportsItsOutcome)
        showAlert(*this, menuTitle(), entry.textPopup, toolkit::Texts::get(kOkButton));
}

// Takes over the screen it is given. A null screen, when the registered one could not be made, is
// ignored; without a navigation stack the screen is deleted, since nothing else would own it.
void DeveloperViewController::pushScreen(toolkit::ViewController* screen, bool fullScreenCrossDissolve) {
    toolkit::NavigationController* stack = navigationController();
    if (!screen) return;
    if (!stack) {
        delete screen;
        return;
    }
    // The styles are set before the push, so they are in place when the screen appears.
    if (fullScreenCrossDissolve) {
        screen->setModalPresentationStyle(toolkit::PresentationStyle::FullScreen);
        screen->setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    }
    stack->push(screen, true);
}

void DeveloperViewController::showScreenshotsLibrary() {
    pushScreen(instantiateScreen(QString::fromLatin1(kLibraryScreen.file),
                                 QString::fromLatin1(kLibraryScreen.className),
                                 QString::fromLatin1(kLibraryIdentifier)),
               true);
}

void DeveloperViewController::showTrophiesScreen() {
    pushScreen(instantiateScreen(QString::fromLatin1(kTrophiesScreen.file),
                                 QString::fromLatin1(kTrophiesScreen.className)),
               true);
}

void DeveloperViewController::openVrDescription() {
    pushScreen(instantiateScreen(QString::fromLatin1(kVrDescriptionScreen.file),
                                 QString::fromLatin1(kVrDescriptionScreen.className)),
               false);
}

// Flips the switch in three places: the flag in the globals, the title kept in the entry, and the
// label of the row if it is on screen. If the flag was false, it becomes true and the title
// changes from "Show Objects and Textures Id" to "Hide Objects and Textures Id".
void DeveloperViewController::toggleCatalogueIds() {
    // A reference, so that the flip below reaches the globals and not a copy.
    bool& shown = AppGlobals::shared().showsCatalogueIds;
    shown = !shown;
    idTitle_ = shown ? hideIdsTitle() : showIdsTitle();
    // The entry keeps the new title, so the row reads it again when it comes back on screen.
    if (switchEntry_)
        devSection_[static_cast<size_t>(switchEntry_->section)]
            .cells[static_cast<size_t>(switchEntry_->item)]
            .title = idTitle_;
    // A row scrolled out of view gives no cell and is skipped; cellForItem reads the new title
    // from the entry when the row returns.
    if (indexPath_ && tableView_)
        if (auto* cell = qobject_cast<DeveloperCell*>(tableView_->visibleCell(*indexPath_)))
            cell->titleLabel()->setText(idTitle_);
}

// Resets the core's setting and the user defaults together. Without a core it returns before
// touching either, so the two do not drift apart.
void DeveloperViewController::resetFirstLaunch() {
    bindings::Application* app = core();
    if (!app) return;
    bindings::Settings& settings = app->getSettings();
    settings.setIsFirstLaunch(true);
    toolkit::Defaults defaults = toolkit::Defaults::standard();
    FirstLaunchData::prepareFirstLaunch(defaults);
    // Both values are read back from their stores, so the log shows what they now hold rather than
    // what was asked for.
    VMR_LOG_INFO("First launch, userDefaults: %s, core: %s",
                 text(defaults.flag(QString::fromLatin1(FirstLaunchData::kFirstLaunch))),
                 text(settings.isFirstLaunch()));
}

// Needs no core: it works on the user defaults, the tutorial state and the globals alone.
void DeveloperViewController::resetStartTutorial() {
    toolkit::Defaults defaults = toolkit::Defaults::standard();
    FirstLaunchData::prepareFirstLaunch(defaults);
    tutorial::TutorialFlags::setProjectsMenuTutorialState(0);
    AppGlobals::shared().isProjectsScreenVisible = true;
    // Comes after prepareFirstLaunch, so these flags stand whatever that call has written to the
    // same defaults.
    tutorial::TutorialFlags(defaults).setAllProjectsMenuTutorialFlags(true);
}

// Unlike resetStartTutorial, this sets the state to 1 rather than 0 and does not call
// prepareFirstLaunch, so the rest of the first-launch defaults are left as they are.
void DeveloperViewController::resetTutorialProject() {
    toolkit::Defaults defaults = toolkit::Defaults::standard();
    tutorial::TutorialFlags::setProjectsMenuTutorialState(1);
    defaults.setFlag(QString::fromLatin1(FirstLaunchData::kProjectsMenuTutorialProject), true);
    AppGlobals::shared().shouldShowTutorialProject = true;
    tutorial::TutorialFlags(defaults).setAllTutorialStepsShown(true);
}

void DeveloperViewController::uploadCurrentProject() {
    bindings::Application* app = core();
    if (!app) return;
    // The upload can outlast the menu. The callback holds a guarded pointer, which turns null when
    // the screen is destroyed, and then shows nothing.
    QPointer<DeveloperViewController> self(this);
    // The alert says how the upload ended: a uid is the model made on the service; none is
    // a failure, reported at once when the upload could not start.
    app->setSketchfabUploadCallback([self](const std::string& uid, const std::string&) {
        if (!self) return;
        showAlert(*self, menuTitle(), uid.empty() ? uploadFailedText() : uploadedText(),
                  toolkit::Texts::get(kOkButton));
    });
    // Started only after the callback is set: a start that fails reports at once, and the report
    // would otherwise reach no one.
    app->uploadCurrentProjectToSketchfab();
}

// Title and action are optional: std::nullopt leaves the part out, which is not the same as
// passing an empty text. With (false, true) the alert has no title but offers "Print test" beside
// the cancel button.
void DeveloperViewController::presentTestAlert(bool withTitle, bool withAction) {
    auto* alert = new VxAlertController();
    alert->show(QString::fromLatin1(kTestAlertPicture),
                withTitle ? std::optional<QString>(QStringLiteral("Test")) : std::nullopt,
                testAlertDescription(), toolkit::Texts::get(kCancelButton),
                withAction ? std::optional<QString>(QStringLiteral("Print test")) : std::nullopt,
                [] { VMR_LOG_INFO("Pop-up action callback"); });
}

// Presents a registered alert over the top-most screen of the key window, which need not be this
// menu. Without a window or a root screen nothing is made.
void DeveloperViewController::presentCloudAlert(const char* file, const char* className) {
    toolkit::Window* window = toolkit::keyWindow();
    if (!window || !window->rootViewController()) return;
    toolkit::ViewController* top = window->presenter().topMost();
    toolkit::ViewController* alert =
        instantiateScreen(QString::fromLatin1(file), QString::fromLatin1(className));
    // Either one may be missing. If the alert was made but there is no screen to show it on, it is
    // deleted here; deleting a null pointer does nothing.
    if (!alert || !top) {
        delete alert;
        return;
    }
    // Set before presenting, so that the alert already has it when it comes on screen.
    alert->setProperty(kDevModeProperty, true);
    top->present(alert, toolkit::PresentationStyle::OverCurrentContext, toolkit::Transition::CrossDissolve,
                 false);
}

void DeveloperViewController::presentTestConflictAlert() {
    presentCloudAlert(kConflictAlert.file, kConflictAlert.className);
}

void DeveloperViewController::presentTestDeleteAlert() {
    presentCloudAlert(kDeleteAlert.file, kDeleteAlert.className);
}

int DeveloperViewController::numberOfSections(toolkit::CollectionView&) {
    return static_cast<int>(devSection_.size());
}

// A section outside the list has no rows, so the table never gets a count for an entry that is not
// there.
int DeveloperViewController::numberOfItems(toolkit::CollectionView&, int section) {
    if (section < 0 || section >= static_cast<int>(devSection_.size())) return 0;
    return static_cast<int>(devSection_[static_cast<size_t>(section)].cells.size());
}

// Expects a path within the counts given above, as it indexes the list without a check. The
// identifier must have been registered by configureMenu.
toolkit::CollectionViewCell* DeveloperViewController::cellForItem(toolkit::CollectionView& view,
                                                                  const toolkit::IndexPath& path) {
    toolkit::CollectionViewCell* cell = view.dequeueCell(identifier_, path);
    auto* row = qobject_cast<DeveloperCell*>(cell);
    // A cell of another class is handed back unconfigured rather than dropped.
    if (!row) return cell;
    // The entry is read afresh each time, since a reused row still carries the symbol and title of
    // its former entry.
    row->configureEntry(devSection_[static_cast<size_t>(path.section)].cells[static_cast<size_t>(path.item)]);
    // No selection look from the table: the row answers a press with its own spring.
    row->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
    return row;
}

// The same constant is given to the table in viewDidLoad; the two must agree if rows are ever to
// differ in height.
double DeveloperViewController::heightForRow(toolkit::TableView&, const toolkit::IndexPath&) {
    return kRowHeight;
}

double DeveloperViewController::heightForHeader(toolkit::TableView&, int) {
    return kSectionHeaderHeight;
}

// Returns null for a section outside the list, and otherwise a new header with that section's
// title.
toolkit::CollectionReusableView* DeveloperViewController::viewForHeader(toolkit::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(devSection_.size())) return nullptr;
    return makeSectionHeader(devSection_[static_cast<size_t>(section)].title);
}

void DeveloperViewController::didSelectItem(toolkit::CollectionView&, const toolkit::IndexPath& path) {
    performEntry(path);
}

} // namespace shell

/*
 * Fills the about table with its fixed rows and turns a tap on one into a pushed screen or a
 * support mail. The table asks for rows through the data source methods; cellForItem records each
 * cell, and the title and chevron passes work on the recorded cells. A tap goes through
 * didSelectItem to one of the open methods, which get a screen from the registry and end in
 * pushFullScreen, or to sendSupportMail. The row number ties this together: the Row enum,
 * kRowTitles and cells_ must keep the same order.
 */
#include "GUI/AppShell/AboutTableViewController.h"

#include <QVBoxLayout>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/LegalPages.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/SupportMail.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/AppShell/WebViewController.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/MailComposer.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "Platform/Logger.h"
#include "Platform/MailMessage.h"

namespace shell {

AboutTableViewController::AboutTableViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QStringLiteral("AboutTableViewController"));
}

AboutTableViewController::~AboutTableViewController() = default;

void AboutTableViewController::viewDidLoad() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tableView_ = new toolkit::TableView(this);
    tableView_->setObjectName(QStringLiteral("aboutTable"));
    // The factory is registered before the data source is set, so it exists by the time the table
    // can call cellForItem, which asks for the same identifier.
    tableView_->registerCell(QString::fromLatin1(kCellIdentifier), [] { return new toolkit::TableViewCell; });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    layout->addWidget(tableView_);
}

void AboutTableViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    tintDisclosureIndicators();
}

int AboutTableViewController::numberOfItems(toolkit::CollectionView&, int) {
    return RowCount;
}

toolkit::CollectionViewCell* AboutTableViewController::cellForItem(toolkit::CollectionView& view,
                                                                   const toolkit::IndexPath& path) {
    auto* cell = view.dequeueCell<toolkit::TableViewCell>(QString::fromLatin1(kCellIdentifier), path);
    // An index outside the five rows gets its cell back without a title or chevron, since it has
    // no place in cells_ or kRowTitles.
    if (!cell || path.item < 0 || path.item >= RowCount) return cell;
    cell->setObjectName(QStringLiteral("aboutRow%1").arg(path.item));
    cell->setAccessory(toolkit::TableViewCell::Accessory::DisclosureIndicator);
    cells_[static_cast<size_t>(path.item)] = cell;
    setupCellTitles();
    return cell;
}

// Runs for each row the table asks for, so titles already set are set again and rows without a
// cell yet are skipped. Both arrays have RowCount entries, so one index serves them.
void AboutTableViewController::setupCellTitles() {
    for (size_t row = 0; row < cells_.size(); ++row) {
        if (!cells_[row]) continue;
        const QString title = toolkit::Texts::get(kRowTitles[row]);
        cells_[row]->setText(title);
        cells_[row]->setAccessibleName(title);
    }
}

// Colours only the cells recorded so far; viewDidAppear repeats it on each appearance.
void AboutTableViewController::tintDisclosureIndicators() {
    for (const QPointer<toolkit::TableViewCell>& cell : cells_)
        if (cell) setDisclosureIndicatorColor(*cell, toolkit::StandardColors::black.toQColor());
}

QString AboutTableViewController::titleForHeader(toolkit::TableView&, int) {
    return toolkit::Texts::get(kSectionTitle);
}

void AboutTableViewController::didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) {
    view.deselectItem(path, true);
    // Licences and credits share one screen and differ only in the type string: row 2 passes
    // "licenses", row 3 "credits". An index outside the enum does nothing.
    switch (path.item) {
    case PrivacyPolicyRow:
        openPrivacyPolicy();
        break;
    case TermsRow:
        openLegalTerms();
        break;
    case LicensesRow:
        openCredits(kLicensesType);
        break;
    case CreditsRow:
        openCredits(kCreditsType);
        break;
    case SupportRow:
        sendSupportMail();
        break;
    default:
        break;
    }
}

void AboutTableViewController::openPrivacyPolicy() {
    openPage(LegalPage::PrivacyPolicy);
}

void AboutTableViewController::openLegalTerms() {
    openPage(LegalPage::LegalTerms);
}

void AboutTableViewController::openPage(LegalPage page) {
    auto* web = toolkit::ScreenRegistry::instantiateAs<WebViewController>(
        QString::fromLatin1(WebViewController::kFile));
    if (!web) return;
    const QUrl address = legalPageUrl(page, toolkit::Texts::get(kLanguageKey));
    web->setUrlString(address.toString(QUrl::FullyEncoded));
    pushFullScreen(web);
}

void AboutTableViewController::openCredits(const char* type) {
    toolkit::ViewController* credits =
        toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kCreditsFile));
    if (!credits) return;
    // The registry hands back a plain view controller, so its class is checked by name before the
    // property is set. A screen of another class has no owner yet and is deleted here.
    if (!isOfClass(credits, kCreditsClass)) {
        delete credits;
        return;
    }
    credits->setProperty(kCreditsTypeProperty, QString::fromLatin1(type));
    pushFullScreen(credits);
}

// Takes over the screen: it is pushed or, without a navigation controller, deleted, so a caller
// must not touch it afterwards. The screen must not be null.
void AboutTableViewController::pushFullScreen(toolkit::ViewController* screen) {
    screen->setModalPresentationStyle(toolkit::PresentationStyle::FullScreen);
    screen->setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    toolkit::NavigationController* stack = navigationController();
    if (!stack) {
        delete screen;
        return;
    }
    stack->push(screen, true);
}

// A composer set from outside wins. Otherwise the desktop's is made on first need and kept as a
// member, so the reference outlives this call and later mails reuse it.
toolkit::MailComposer& AboutTableViewController::mailComposer() {
    if (composer_) return *composer_;
    if (!ownComposer_) ownComposer_ = std::make_unique<toolkit::DesktopMailComposer>();
    return *ownComposer_;
}

void AboutTableViewController::sendSupportMail() {
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTimeUtc();
    const QString body = supportMailBody(SupportMailVariant::About, currentSupportMailFacts(now));
    toolkit::MailComposer& composer = mailComposer();
    if (!composer.canSendMail()) {
        VMR_LOG_INFO("%s", kNoMailLog);
        showAlert(*this, toolkit::Texts::get(kErrorTitle), toolkit::Texts::get(kNoMailMessage),
                  toolkit::Texts::get(kDoneButton));
        return;
    }
    platform::MailMessage message;
    message.recipients = supportMailRecipients();
    message.subject = kSupportMailSubject;
    message.body = body.toStdString();
    // The composer may answer after this screen is gone, so the callback holds a weak pointer.
    // Only a failure raises an alert; any other result passes silently.
    QPointer<AboutTableViewController> self(this);
    composer.compose(message, this, [self](toolkit::MailComposer::Result result, const QString& error) {
        if (!self || result != toolkit::MailComposer::Result::Failed) return;
        showAlert(*self, toolkit::Texts::get(kComposerErrorTitle), error, toolkit::Texts::get(kDoneButton));
    });
}

} // namespace shell

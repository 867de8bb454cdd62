/*
 * Runs the profile table from two arrays of row text, labels_ and details_, both indexed by Row;
 * applyRow copies a row's entries to its cell whenever the text changes or the table makes the
 * cell. Loading sets up the labels and the newsletter switch before the table gets its data
 * source, and each appearance reads the stored member again. A tap goes from index path to Row and
 * on to an editor, another screen or a confirmation. Replies from the service come back in
 * callbacks holding a QPointer to the screen: confirmed results reach the stored settings even if
 * the screen has gone, while widgets are touched only if it remains.
 */
#include "GUI/CommunityClient/Screens/EditTableViewController.h"

#include <QUrl>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <variant>

#include "GUI/Account/EditView.h"
#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/CommunityAlerts.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ProfileButton.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/ActivityLabel.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/SignOut.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/TableView.h"
#include "Platform/Logger.h"

namespace community {

namespace edit_table_detail {

// Registers the factory during static initialisation, under the same name the constructor uses as
// object name. The factory makes the screen without a parent, so whoever instantiates it has to
// give it an owner.
const toolkit::ScreenRegistry::Registration kRegistration(QString::fromLatin1(EditTableViewController::kFile),
                                                          {}, [] { return new EditTableViewController; });

// The kinds of profile signed in outside the community service, and the social network's.
constexpr int64_t kPlatformAccountProfile = 2;
// Both kinds hide the password row in heightForRow, but only this one has permissions to revoke
// before the session ends.
constexpr int64_t kSocialNetworkProfile = 3;

// Registration and dequeuing must build the same identifier, so both go through here. Having the
// row number in it is what gives each row its own pool: row 10 uses "EditTableRow10".
QString cellIdentifier(int row) {
    return QStringLiteral("EditTableRow%1").arg(row);
}

// An absent value and an empty one look the same to the member: both come out as kNoValue.
QString textOrNone(const std::optional<std::string>& value) {
    if (!value || value->empty()) return QString::fromLatin1(EditTableViewController::kNoValue);
    return QString::fromStdString(*value);
}

// Relies on the enum order: the nine rows from UsernameRow (0) to ActivityRow (8) are the ones
// with an editor. A row inserted before ActivityRow becomes editable here and then also needs a
// case in profileInfo(Row) and an entry in kOrder.
bool hasValueEditor(EditTableViewController::Row row) {
    return row <= EditTableViewController::ActivityRow;
}

} // namespace edit_table_detail

using namespace edit_table_detail;

// ---- The row with a control

EditTableCell::EditTableCell(QWidget* parent) : toolkit::TableViewCell(parent) {}

// Swaps the control shown at the right. Passing the view already held returns early, so applyRow
// can call this on every refresh.
void EditTableCell::setAccessoryView(QWidget* view) {
    if (accessoryView_ == view) return;
    // The view may have been given to another cell since, as happens to the newsletter switch when
    // the table makes a new cell for its row. Only a view that is still this cell's child is
    // hidden and released; otherwise the new cell would lose it.
    if (accessoryView_ && accessoryView_->parent() == this) {
        accessoryView_->hide();
        accessoryView_->setParent(nullptr);
    }
    accessoryView_ = view;
    if (!view) return;
    view->setParent(this);
    // Qt hides a widget when its parent changes, so it has to be shown again explicitly.
    view->show();
    placeAccessoryView();
}

// The control is positioned by hand, not by a layout, so each change of the cell's size has to
// place it again.
void EditTableCell::resizeEvent(QResizeEvent* event) {
    toolkit::TableViewCell::resizeEvent(event);
    placeAccessoryView();
}

// Gives the control its size hint, keeps it kHorizontalInset from the right edge and centres it
// vertically: a 30-high control in a 44-high cell sits at y = 7.
void EditTableCell::placeAccessoryView() {
    if (!accessoryView_) return;
    const QSize size = accessoryView_->sizeHint();
    accessoryView_->resize(size);
    accessoryView_->move(width() - static_cast<int>(kHorizontalInset) - size.width(),
                         (height() - size.height()) / 2);
}

// ---- The table

EditTableViewController::EditTableViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kFile));
}

EditTableViewController::~EditTableViewController() = default;

// Walks the sections, adding up their sizes until the row falls inside one. NewsletterRow (10)
// passes section 0 (rows 0 to 2) and section 1 (3 to 8), then lands in section 2, which starts at
// 9, giving {2, 1}.
toolkit::IndexPath EditTableViewController::indexPath(Row row) {
    int first = 0;
    for (int section = 0; section < static_cast<int>(kSectionRows.size()); ++section) {
        const int count = kSectionRows[static_cast<size_t>(section)];
        if (row < first + count) return toolkit::IndexPath{section, row - first};
        first += count;
    }
    // Reached when the number lies past the last section, as RowCount (14) does.
    return toolkit::IndexPath{-1, -1};
}

// The inverse of indexPath: the sizes of the earlier sections plus the item, so {2, 1} gives 3 + 6
// + 1 = 10, NewsletterRow. A path outside the table gives an empty optional, and the checks come
// first because the section is used as an array index.
std::optional<EditTableViewController::Row> EditTableViewController::row(const toolkit::IndexPath& path) {
    if (path.section < 0 || path.section >= static_cast<int>(kSectionRows.size()) || path.item < 0) return {};
    if (path.item >= kSectionRows[static_cast<size_t>(path.section)]) return {};
    int first = 0;
    for (int section = 0; section < path.section; ++section)
        first += kSectionRows[static_cast<size_t>(section)];
    return static_cast<Row>(first + path.item);
}

EditTableViewController::ProfileInfo EditTableViewController::profileInfo(Row row) {
    switch (row) {
    case UsernameRow:
        return ProfileInfo::username;
    case EmailRow:
        return ProfileInfo::email;
    case PasswordRow:
        return ProfileInfo::password;
    case FirstnameRow:
        return ProfileInfo::firstname;
    case LastnameRow:
        return ProfileInfo::lastname;
    case CountryRow:
        return ProfileInfo::country;
    case BirthdateRow:
        return ProfileInfo::birthdate;
    case GenderRow:
        return ProfileInfo::gender;
    case ActivityRow:
        return ProfileInfo::activity;
    default:
        return ProfileInfo::notInfo;
    }
}

void EditTableViewController::viewDidLoad() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new account::EditView(this);
    header_->setFixedHeight(static_cast<int>(kHeaderHeight));
    layout->addWidget(header_);
    tableView_ = new toolkit::TableView(this);
    tableView_->setObjectName(QStringLiteral("editTable"));
    // The cell types have to be known before the data source is set below, since cellForItem
    // dequeues by these identifiers.
    for (int row = 0; row < RowCount; ++row)
        tableView_->registerCell(cellIdentifier(row), [] { return new EditTableCell; });
    layout->addWidget(tableView_, 1);
    // Comes before the data source is set, so labels_ and the switch are ready when the table asks
    // for its first cell.
    setupView();
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
}

void EditTableViewController::setupView() {
    header_->setDelegate(this);
    // Taken once at load and not refreshed here. signOutAndPresentSignIn only checks that it is
    // present; the values shown come from a new read in fillUserValues.
    currentUser_ = shell::UserSettings::currentUser();
    setupLabels();
    setupNewsletterSwitch();
}

void EditTableViewController::setupLabels() {
    for (int row = 0; row < RowCount; ++row) {
        labels_[static_cast<size_t>(row)] = toolkit::Texts::get(kRowLabels[static_cast<size_t>(row)]);
        // At load there are no cells yet and this does nothing; the label waits in labels_ until
        // cellForItem applies it. Calling setupLabels again later updates the cells that exist.
        applyRow(static_cast<Row>(row));
    }
}

// Has to follow setupLabels, because the switch takes its accessible name from labels_.
void EditTableViewController::setupNewsletterSwitch() {
    auto* control = new toolkit::Switch(this);
    control->setObjectName(QStringLiteral("newsletterSwitch"));
    control->setAccessibleName(labels_[NewsletterRow]);
    control->setOnTint(toolkit::Palette::vmraMainColor().toQColor());
    control->setOffBackground(toolkit::Palette::vmraThirdColor().toQColor());
    // The switch starts as a child of the screen itself. It stays hidden until a cell takes it, or
    // it would appear on top of the other content.
    control->hide();
    newsletterSwitch_ = control;
    // Set before the signal is connected, so that showing the stored choice cannot send a request
    // to the service.
    newsletterSwitch_->setOn(shell::UserSettings::shouldSendNewsletter(), true);
    connect(control, &toolkit::Switch::valueChanged, this, [this](bool) { newsletterSwitchChanged(); });
    // During loading the cell does not exist yet, and applyRow attaches the switch once the table
    // makes it.
    if (EditTableCell* newsletter = cell(NewsletterRow)) newsletter->setAccessoryView(control);
}

void EditTableViewController::viewWillAppear(bool animated) {
    toolkit::ViewController::viewWillAppear(animated);
    // Reading on each appearance is what makes a value changed in a pushed editor show when the
    // member comes back.
    fillUserValues();
}

void EditTableViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    colorAccessories();
}

void EditTableViewController::fillUserValues() {
    const CommunityUser user = shell::UserSettings::currentUser();
    details_[UsernameRow] = textOrNone(user.login);
    details_[EmailRow] = textOrNone(user.email);
    details_[CountryRow] = textOrNone(user.country);
    details_[BirthdateRow] = textOrNone(user.birthDate);
    details_[FirstnameRow] = textOrNone(user.firstName);
    details_[LastnameRow] = textOrNone(user.lastName);
    // Only the length of the remembered password leaves the secure store.
    const qsizetype length = QString::fromStdString(shell::UserSettings::rememberedPassword()).size();
    // The length counts UTF-16 units: "abc" gives three bullets, and a character outside the basic
    // plane gives two. With no remembered password the text is empty, not kNoValue.
    details_[PasswordRow] = QString::fromUtf8(kPasswordBullet).repeated(length);
    // A missing gender shows the default text, whereas a stored code that genderLabel does not
    // know leaves the value blank.
    details_[GenderRow] = user.gender && !user.gender->empty() ? genderLabel(*user.gender)
                                                               : toolkit::Texts::get(kDefaultGender);
    // Zero counts as no activity chosen, the same as an absent value, and never reaches
    // activityLabel.
    details_[ActivityRow] = !user.activity || *user.activity == 0
                                ? QString::fromLatin1(kNoValue)
                                : QString::fromStdString(activityLabel(*user.activity));
    for (int row = 0; row < RowCount; ++row) applyRow(static_cast<Row>(row));
}

void EditTableViewController::colorAccessories() {
    // Stays set from the first appearance on, so that cells made later get their colour through
    // applyRow.
    accessoriesTinted_ = true;
    for (int row = 0; row < RowCount; ++row) tint(static_cast<Row>(row));
}

void EditTableViewController::tint(Row row) {
    EditTableCell* target = cell(row);
    // The newsletter row has no indicator to colour, and the library row's indicator is left as
    // applyRow set it.
    if (!target || !accessoriesTinted_ || row == NewsletterRow || row == LibraryRow) return;
    const bool destructive = row == SignOutRow || row == DeleteRow;
    shell::setDisclosureIndicatorColor(
        *target, (destructive ? toolkit::StandardColors::red : toolkit::StandardColors::black).toQColor());
}

// The one place where a row's stored text reaches its cell. It may run at any time and as often as
// needed: without a cell it returns, and cellForItem calls it again when there is one.
void EditTableViewController::applyRow(Row row) {
    EditTableCell* target = cell(row);
    if (!target) return;
    const auto index = static_cast<size_t>(row);
    target->setText(labels_[index]);
    target->setAccessibleName(labels_[index]);
    target->setDetailText(details_[index]);
    if (row == NewsletterRow) {
        target->setAccessory(toolkit::TableViewCell::Accessory::None);
        target->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
        // A newly made newsletter cell takes the one shared switch over from the cell that held it
        // before, so the switch keeps its state and its connection.
        if (newsletterSwitch_) target->setAccessoryView(newsletterSwitch_);
    } else {
        target->setAccessory(toolkit::TableViewCell::Accessory::DisclosureIndicator);
    }
    // Comes last because the indicator must have been set before it can be coloured.
    tint(row);
}

// ---- Table

int EditTableViewController::numberOfSections(toolkit::CollectionView&) {
    return static_cast<int>(kSectionRows.size());
}

int EditTableViewController::numberOfItems(toolkit::CollectionView&, int section) {
    if (section < 0 || section >= static_cast<int>(kSectionRows.size())) return 0;
    return kSectionRows[static_cast<size_t>(section)];
}

toolkit::CollectionViewCell* EditTableViewController::cellForItem(toolkit::CollectionView& view,
                                                                  const toolkit::IndexPath& path) {
    const std::optional<Row> shown = row(path);
    if (!shown) return nullptr;
    auto* made = view.dequeueCell<EditTableCell>(cellIdentifier(*shown), path);
    if (!made) return nullptr;
    made->setObjectName(QStringLiteral("editRow%1").arg(static_cast<int>(*shown)));
    // Kept as a QPointer, so the entry turns null by itself if the table destroys the cell. It
    // must be stored before applyRow, which finds the cell through this array.
    cells_[static_cast<size_t>(*shown)] = made;
    applyRow(*shown);
    return made;
}

// For members signed in through a platform account or the social network, the password row gets
// height 0 instead of being left out. The section sizes and the mapping between Row and path
// therefore stay the same for everyone.
double EditTableViewController::heightForRow(toolkit::TableView& view, const toolkit::IndexPath& path) {
    const int64_t type = shell::UserSettings::profileType();
    if (type == kPlatformAccountProfile || type == kSocialNetworkProfile) {
        // Runs on every height query for such a profile, not once per load.
        if (header_) header_->setupThirdPartyLogo();
        // An invalid path gives an empty optional, which never equals PasswordRow, so it gets the
        // normal height.
        if (row(path) == PasswordRow) return 0;
    }
    return view.rowHeight();
}

double EditTableViewController::heightForHeader(toolkit::TableView&, int section) {
    return section == 0 ? 0 : kSectionGap;
}

// The section and item numbers here are tied to kSectionRows and the Row order; moving a row means
// changing both.
void EditTableViewController::didSelectItem(toolkit::CollectionView&, const toolkit::IndexPath& path) {
    switch (path.section) {
    case 0:
        didSelectAccountRow(path.item);
        break;
    case 1:
        didSelectPersonalRow(path.item);
        break;
    // Item 1 is the newsletter row: a tap on the row does nothing, as its switch reports changes
    // itself.
    case 2:
        if (path.item == 0) openAbout();
        if (path.item == 2) openLibrary();
        break;
    case 3:
        if (path.item == 0) confirmSignOut();
        if (path.item == 1) confirmDeleteAccount();
        break;
    default:
        break;
    }
}

// The argument is the position within section 0, not a Row value.
void EditTableViewController::didSelectAccountRow(int item) {
    const std::optional<Row> tapped = row(toolkit::IndexPath{0, item});
    if (tapped && hasValueEditor(*tapped)) openEditor(profileInfo(*tapped));
}

// Here the position counts within section 1, which starts at row 3: item 2 is 3 + 2 = 5,
// CountryRow.
void EditTableViewController::didSelectPersonalRow(int item) {
    const std::optional<Row> tapped = row(toolkit::IndexPath{1, item});
    if (tapped && hasValueEditor(*tapped)) openEditor(profileInfo(*tapped));
}

// ---- Opening screens

QString EditTableViewController::genderLabel(const std::string& gender) {
    // The comparison is exact and case-sensitive, so "M" is not recognised and gives an empty
    // string.
    if (gender == "Mal" || gender == "m") return toolkit::Texts::get(kMaleLabel);
    if (gender == "Fem" || gender == "f" || gender == "mme") return toolkit::Texts::get(kFemaleLabel);
    return QString();
}

EditTableViewController::ProfileInfo EditTableViewController::profileInfo(const QString& title) {
    // The order settles ties: if the e-mail and login labels read the same in some language, the
    // title gives email although UsernameRow comes first in the table.
    static constexpr std::array<Row, 9> kOrder{EmailRow,     PasswordRow, UsernameRow,
                                               FirstnameRow, LastnameRow, CountryRow,
                                               BirthdateRow, GenderRow,   ActivityRow};
    for (Row candidate : kOrder)
        if (toolkit::Texts::get(kRowLabels[static_cast<size_t>(candidate)]) == title)
            return profileInfo(candidate);
    return ProfileInfo::notInfo;
}

void EditTableViewController::openEditProfile(const QString& title) {
    openEditor(profileInfo(title));
}

void EditTableViewController::openEditor(ProfileInfo info) {
    toolkit::ViewController* editor =
        shell::instantiateScreen(QString::fromLatin1(kEditorFile), QString::fromLatin1(kEditorClass));
    if (!editor) return;
    // The value crosses as a plain int, so the ProfileInfo numbers are a contract with the editor:
    // country is sent as 6. It is set before the push, so it is in place when the editor goes on
    // the stack.
    editor->setProperty(kEditorProperty, static_cast<int>(info));
    push(editor);
}

void EditTableViewController::openAbout() {
    push(toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kAboutFile)));
}

void EditTableViewController::openLibrary() {
    push(toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kLibraryFile),
                                              QString::fromLatin1(kLibraryIdentifier)));
}

// Takes ownership of the screen: the stack receives it, or it is deleted when there is no stack.
// Null is accepted, so callers can pass on a failed instantiation unchecked.
void EditTableViewController::push(toolkit::ViewController* screen) {
    if (!screen) return;
    toolkit::NavigationController* stack = navigationController();
    if (!stack) {
        delete screen;
        return;
    }
    stack->push(screen, true);
}

// ---- Newsletter

void EditTableViewController::newsletterSwitchChanged() {
    if (!newsletterSwitch_) return;
    Newsletter choice;
    choice.actif = newsletterSwitch_->isOn() ? 1 : 0;
    // The reply may arrive after the screen has been destroyed, so the callback holds a guarded
    // pointer instead of this.
    QPointer<EditTableViewController> self(this);
    sendNewsletter(choice, [self](AccountResult<int64_t> result) {
        if (const auto* actif = std::get_if<int64_t>(&result)) {
            const bool receives = *actif == 1;
            // Stored before the screen is checked, so the confirmed choice is kept even if the
            // member has already left.
            shell::UserSettings::setShouldSendNewsletter(receives);
            // The switch shows what the service confirmed, not what was asked.
            if (self && self->newsletterSwitch_) self->newsletterSwitch_->setOn(receives, true);
            return;
        }
        // On failure the switch goes back to the last stored choice, undoing the member's change,
        // and the error is shown. Without a screen there is nothing to restore or show.
        if (!self) return;
        if (self->newsletterSwitch_)
            self->newsletterSwitch_->setOn(shell::UserSettings::shouldSendNewsletter(), true);
        const CommunityError& error = std::get<CommunityError>(result);
        shell::showAlert(*self, toolkit::Texts::get(kErrorTitle),
                         QString::fromStdString(handleNetworkError(error.errorText())),
                         toolkit::Texts::get(kDoneButton));
    });
}

// ---- Sign-out and deletion

void EditTableViewController::confirmSignOut() {
    QPointer<EditTableViewController> self(this);
    shell::showAlert(*this, toolkit::Texts::get(kSignOutTitle), labels_[SignOutRow],
                     toolkit::Texts::get(kCancelButton), toolkit::Texts::get(kSignOutMessage),
                     toolkit::AlertController::Action::Style::Destructive, [self] {
                         if (self) self->signOutAndPresentSignIn(account::SignType::logIn, false);
                     });
}

// First of two confirmations. Agreeing here only opens the second alert, and it is that one which
// calls deleteAccount.
void EditTableViewController::confirmDeleteAccount() {
    QPointer<EditTableViewController> self(this);
    shell::showAlert(*this, toolkit::Texts::get(kDeleteTitle), toolkit::Texts::get(kDeleteButton),
                     toolkit::Texts::get(kCancelButton), toolkit::Texts::get(kDeleteMessage),
                     toolkit::AlertController::Action::Style::Destructive, [self] {
                         if (self) self->confirmDeleteAccountAgain();
                     });
}

void EditTableViewController::confirmDeleteAccountAgain() {
    QPointer<EditTableViewController> self(this);
    shell::showAlert(*this, toolkit::Texts::get(kDeleteAgainTitle), toolkit::Texts::get(kDeleteButton),
                     toolkit::Texts::get(kCancelButton), toolkit::Texts::get(kDeleteAgainMessage),
                     toolkit::AlertController::Action::Style::Destructive, [self] {
                         if (self) self->deleteAccount();
                     });
}

void EditTableViewController::deleteAccount() {
    QPointer<EditTableViewController> self(this);
    deleteUserAccount([self](AccountResult<CommunityUser> result) {
        if (std::holds_alternative<CommunityUser>(result)) {
            if (self) {
                self->signOutAndPresentSignIn(account::SignType::signUp, true);
            } else {
                // The account is gone whether or not the screen still is.
                const int64_t kind = shell::UserSettings::profileType();
                // Without the screen, this repeats what signOutAndPresentSignIn does to the
                // session, but opens no sign-in screen. The sign-out waits for the revocation to
                // call back, and the profile kind is passed along by value.
                if (kind == kSocialNetworkProfile)
                    revokeSocialNetworkPermissions([kind] { signOut(kind); });
                else
                    signOut(kind);
            }
            return;
        }
        if (!self) return;
        // The first callback leads to the sign-in screen, the second only stops the header's
        // activity indicator. Each checks the screen again, since it may have closed while the
        // alert was up.
        shell::showCommunityError(
            *self, std::get<CommunityError>(result),
            [self] {
                if (self) self->signInAfterError();
            },
            [self] {
                if (self) self->stopHeaderLoading();
            });
    });
}

// Makes the sign-in screen, revokes the social network's permissions if asked to, ends the session
// and only then swaps the screens. A plain sign-out passes false and skips the revocation; a
// deletion passes true.
void EditTableViewController::signOutAndPresentSignIn(account::SignType signType, bool revokeSocialNetwork) {
    QPointer<toolkit::ViewController> sign = shell::instantiateScreen(
        QString::fromLatin1(shell::kSignScreen.file), QString::fromLatin1(shell::kSignScreen.className));
    if (sign) sign->setProperty("signType", static_cast<int>(signType));
    // Read while the session still exists, because signOut needs the kind and may run only after
    // the revocation has answered.
    const int64_t kind = shell::UserSettings::profileType();
    QPointer<EditTableViewController> self(this);
    // The session ends whether or not the sign-in screen could be made: after a deletion
    // the service no longer knows the account, and a sign-out was asked for.
    auto finish = [self, sign, kind] {
        signOut(kind);
        if (!sign) return;
        // The profile screen can close while the revocation is pending. The sign-in screen has no
        // parent at this point, so it must be deleted here or it would leak.
        if (!self) {
            delete sign.data();
            return;
        }
        self->replaceWithSignIn(sign);
    };
    // With a revocation, finish runs as its callback, so signing out comes after it; in all other
    // cases finish runs at once.
    if (currentUser_ && revokeSocialNetwork && kind == kSocialNetworkProfile)
        revokeSocialNetworkPermissions(finish);
    else
        finish();
}

void EditTableViewController::replaceWithSignIn(toolkit::ViewController* sign) {
    // The profile screen is the root of its own stack (or this screen when it stands
    // alone); whoever presented that goes on to present the sign-in screen.
    toolkit::ViewController* profile = navigationController();
    if (!profile) profile = this;
    // Looked up before the dismissal, since the profile may no longer exist when the completion
    // runs. For the same reason the completion captures guarded pointers and not this.
    QPointer<toolkit::ViewController> presenter = profile->presentingViewController();
    QPointer<toolkit::ViewController> guarded(sign);
    auto present = [presenter, guarded] {
        if (!guarded) return;
        // With the presenter gone nobody can show the sign-in screen or take ownership of it, so
        // it is deleted.
        if (!presenter) {
            delete guarded.data();
            return;
        }
        presenter->present(new toolkit::NavigationController(guarded), toolkit::PresentationStyle::FullScreen,
                           toolkit::Transition::CrossDissolve, true);
    };
    if (presenter) {
        // Presenting waits for the dismissal to complete, so the presenter is free of the profile
        // screen before it shows the next one.
        profile->dismiss(true, present);
        return;
    }
    // Pushed on the window's own stack: the sign-in screen goes over it.
    profile->present(new toolkit::NavigationController(sign), toolkit::PresentationStyle::FullScreen,
                     toolkit::Transition::CrossDissolve, true);
}

void EditTableViewController::signInAfterError() {
    shell::presentSignViewControllerAfterSignOut(*this);
    stopHeaderLoading();
}

void EditTableViewController::stopHeaderLoading() {
    if (!header_ || !header_->loading()) return;
    // Set before stopping, so that the indicator disappears when it stops.
    header_->loading()->setHidesWhenStopped(true);
    header_->loading()->stopAnimating();
}

// ---- Avatar

void EditTableViewController::didTapChangeAvatarButton(QWidget*) {
    presentAvatarPicker();
}

void EditTableViewController::presentAvatarPicker() {
    auto* picker = toolkit::ScreenRegistry::instantiateAs<account::AvatarPickerViewController>(
        QString::fromLatin1(kPickerFile));
    if (!picker) return;
    // The choice comes back through didChooseAvatar, which hands it to didSelectAvatar.
    picker->setDelegate(this);
    auto* stack = new toolkit::NavigationController(picker);
    stack->setModalInPresentation(false);
    present(stack, toolkit::PresentationStyle::Sheet, toolkit::Transition::None, true);
}

void EditTableViewController::didChooseAvatar(const Avatar& avatar) {
    didSelectAvatar(avatar);
}

// Sends the choice first and changes the stored data and the header only once the service has
// accepted it, so a failure leaves the old avatar in place.
void EditTableViewController::didSelectAvatar(const Avatar& avatar) {
    const std::string userId = std::to_string(shell::UserSettings::currentUser().id);
    QPointer<EditTableViewController> self(this);
    updateUserData(ProfileUser::withAvatar(avatar.id), userId,
                   [self, avatar](AccountResult<CommunityUser> result) {
                       if (std::holds_alternative<CommunityUser>(result)) {
                           shell::UserSettings::setAvatar(avatar.id);
                           // The member is read again at this point, not before the request, so
                           // that changes stored in the meantime are not overwritten. The avatar
                           // id is kept both on its own and in the member record, and both have to
                           // be updated to agree.
                           CommunityUser stored = shell::UserSettings::currentUser();
                           stored.avatar = avatar.id;
                           shell::UserSettings::setCurrentUser(stored);
                           // The stored data is already up to date here; only the header needs the
                           // screen.
                           if (!self) return;
                           self->showAvatar(avatar);
                           self->stopHeaderLoading();
                           return;
                       }
                       if (!self) return;
                       shell::showCommunityError(
                           *self, std::get<CommunityError>(result),
                           [self] {
                               if (self) self->signInAfterError();
                           },
                           [self] {
                               if (self) self->stopHeaderLoading();
                           });
                   });
}

// Shows the picture in the header's button: the default image when the avatar has no address,
// otherwise the one loaded through the cache at the button's side length and the screen's scale.
void EditTableViewController::showAvatar(const Avatar& avatar) {
    if (!header_ || !header_->avatarButton()) return;
    toolkit::Button* button = header_->avatarButton();
    if (!avatar.imageUrl) {
        button->setImage(QString::fromLatin1(kDefaultAvatarImage));
        return;
    }
    toolkit::ImageCache* cache = shell::avatarImageCache();
    if (!cache) return;
    // The callback works on the button alone, so guarding the button is enough and the screen is
    // not needed.
    QPointer<toolkit::Button> target(button);
    const double side = account::EditView::kAvatarSide;
    cache->load(QUrl(QString::fromStdString(avatar.imageUrl->text())), QSizeF(side, side),
                toolkit::DeviceProfile::current().scale(), {}, button,
                [target](const QImage& image, const QString& error) {
                    if (!target) return;
                    // A failed load is only logged, and the button keeps the picture it had.
                    if (image.isNull()) {
                        VMR_LOG_INFO("the chosen avatar did not load: %s", qPrintable(error));
                        return;
                    }
                    target->setPicture(image);
                });
}

} // namespace community

#pragma once
// The body of the signed-in member's profile screen: the profile header (the avatar and
// its change button) above a fixed table of four sections and fourteen rows: the
// account's values (login, e-mail, password), the personal values (first and last name,
// country, birth date, gender, activity), the about row, the newsletter switch and the
// library row, then sign-out and account deletion. A value row opens the profile editor
// for that value; the about and library rows push their screens; the last two rows ask
// for confirmation, end the session and leave the sign-in screen in the profile screen's
// place. The header's change button opens the avatar picker as a sheet, and the chosen
// avatar is sent to the service and stored.
//
// Every appearance fills the rows from the stored member read then; the password row
// shows one bullet per character of the remembered password, never the password. Rows
// are made by the table from pools of their own (one per row, so that a cell only ever
// shows its own row); the values live here and reach a cell when the table makes it.
//
// Registered as "EditTableViewController", which the profile screen embeds. The screens
// it opens are made by their registered names; a missing one makes its tap do nothing.
// Owned by the profile screen, as its child. Main thread.

#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "GUI/Account/AvatarPickerViewController.h"
#include "GUI/Account/EditView.h"
#include "GUI/Account/ProfileDelegate.h"
#include "GUI/Account/SignType.h"
#include "GUI/CommunityClient/Avatar.h"
#include "GUI/CommunityClient/CommunityError.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class TableView;
}

namespace community {

// A row of the profile table that can carry a control at its right in place of the
// accessory (the newsletter switch).
class EditTableCell : public toolkit::TableViewCell {
    Q_OBJECT
public:
    explicit EditTableCell(QWidget* parent = nullptr);
    // Takes `view` into the cell (null removes the one shown, leaving it to its owner).
    void setAccessoryView(QWidget* view);
    QWidget* accessoryView() const { return accessoryView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAccessoryView();
    QPointer<QWidget> accessoryView_;
};

class EditTableViewController : public toolkit::ViewController,
                                public toolkit::TableViewDataSource,
                                public toolkit::TableViewDelegate,
                                public account::ProfileDelegate,
                                public account::AvatarPickerViewControllerDelegate {
    Q_OBJECT
public:
    // The rows, in table order; sections hold 3, 6, 3 and 2 of them.
    enum Row {
        UsernameRow = 0,
        EmailRow,
        PasswordRow,
        FirstnameRow,
        LastnameRow,
        CountryRow,
        BirthdateRow,
        GenderRow,
        ActivityRow,
        AboutRow,
        NewsletterRow,
        LibraryRow,
        SignOutRow,
        DeleteRow,
        RowCount
    };
    // The value an editor edits, by the numbers the profile editor takes.
    enum class ProfileInfo : int {
        notInfo = 0,
        username,
        email,
        password,
        firstname,
        lastname,
        country,
        birthdate,
        gender,
        activity,
        avatar,
        reset
    };

    static constexpr const char* kFile = "EditTableViewController";
    static constexpr std::array<int, 4> kSectionRows{3, 6, 3, 2};
    static constexpr std::array<toolkit::TextKey, RowCount> kRowLabels{
        toolkit::TextKey{"PROFILE_EDIT_USERNAME_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_SIGNUP_EMAIL_TEXTFIELD_PLACEHOLDER"},
        toolkit::TextKey{"GALLERY_CONNECT_PASSWORD"},
        toolkit::TextKey{"PROFILE_EDIT_FIRSTNAME_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_LASTNAME_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_COUNTRY_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_BIRTHDATE_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_GENDER_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_ACTIVITY_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_ABOUT_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_NEWSLETTER_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_LIBRARY_LABEL_TEXT"},
        toolkit::TextKey{"PROFILE_EDIT_SIGNOUT_BUTTON_TITLE"},
        toolkit::TextKey{"PROFILE_EDIT_DELETE_ACCOUNT_BUTTON_TITLE"}};
    static constexpr toolkit::TextKey kMaleLabel{"PROFILE_EDIT_MALE_LABEL_TEXT"};
    static constexpr toolkit::TextKey kFemaleLabel{"PROFILE_EDIT_FEMALE_LABEL_TEXT"};
    static constexpr toolkit::TextKey kDefaultGender{"PROFILE_DEFAULT_GENDER_TYPE_TEXT"};
    static constexpr toolkit::TextKey kSignOutTitle{"PROFILE_EDIT_CONFIRM_SIGNOUT_ALERT_TITLE"};
    static constexpr toolkit::TextKey kSignOutMessage{"PROFILE_EDIT_CONFIRM_SIGNOUT_ALERT_DESCRIPTION"};
    static constexpr toolkit::TextKey kDeleteTitle{"PROFILE_EDIT_DELETE_ALERT_TITLE"};
    static constexpr toolkit::TextKey kDeleteMessage{"PROFILE_EDIT_DELETE_ALERT_DESCRIPTION"};
    static constexpr toolkit::TextKey kDeleteAgainTitle{"PROFILE_EDIT_CONFIRM_DELETE_ALERT_TITLE"};
    static constexpr toolkit::TextKey kDeleteAgainMessage{"PROFILE_EDIT_CONFIRM_DELETE_ALERT_DESCRIPTION"};
    static constexpr toolkit::TextKey kDeleteButton{"ALERT_BUTTON_SUPPR"};
    static constexpr toolkit::TextKey kCancelButton{"ALERT_BUTTON_CANCEL"};
    static constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
    static constexpr toolkit::TextKey kDoneButton{"PROJECT_MENU_DONE_BUTTON"};
    // What an absent or empty value shows, and what stands for each password character.
    static constexpr const char* kNoValue = "-";
    static constexpr const char* kPasswordBullet = "\u2022";
    // The screens opened by name, with their classes where they are checked.
    static constexpr const char* kEditorFile = "EditProfileViewController";
    static constexpr const char* kEditorClass = "account::EditProfileViewController";
    static constexpr const char* kEditorProperty = "profileInfo";
    static constexpr const char* kAboutFile = "AboutViewController";
    static constexpr const char* kLibraryFile = "LibraryViewController";
    static constexpr const char* kLibraryIdentifier = "Library";
    static constexpr const char* kPickerFile = "AvatarPickerViewController";
    static constexpr const char* kDefaultAvatarImage = "avatar_default";
    // The header's height, in points.
    static constexpr double kHeaderHeight = 150;
    static constexpr double kSectionGap = 24;

    explicit EditTableViewController(QWidget* parent = nullptr);
    ~EditTableViewController() override;

    account::EditView* header() const { return header_; }
    toolkit::TableView* tableView() const { return tableView_; }
    toolkit::Switch* newsletterSwitch() const { return newsletterSwitch_; }
    const std::optional<CommunityUser>& currentUser() const { return currentUser_; }
    // The cell showing `row`, null while the table has none for it.
    EditTableCell* cell(Row row) const { return cells_[static_cast<size_t>(row)]; }
    // What `row` shows: its label and its value.
    QString label(Row row) const { return labels_[static_cast<size_t>(row)]; }
    QString detail(Row row) const { return details_[static_cast<size_t>(row)]; }
    static toolkit::IndexPath indexPath(Row row);
    static std::optional<Row> row(const toolkit::IndexPath& path);
    // The value a row's editor edits (notInfo for the rows without one).
    static ProfileInfo profileInfo(Row row);

    // The screen's own steps, in the order the screen's layout gave them.
    virtual void setupView();
    virtual void setupLabels();
    virtual void fillUserValues();
    virtual void colorAccessories();
    virtual void setupNewsletterSwitch();
    // The editor for the value whose localised label is `title` (profileInfo(forTitle:)).
    virtual void openEditProfile(const QString& title);
    virtual void openAbout();
    virtual void openLibrary();
    virtual void confirmSignOut();
    virtual void signOutAndPresentSignIn(account::SignType signType, bool revokeSocialNetwork);
    virtual void confirmDeleteAccount();
    virtual void confirmDeleteAccountAgain();
    virtual void signInAfterError();
    virtual void didSelectAvatar(const Avatar& avatar);
    virtual void didSelectAccountRow(int row);
    virtual void didSelectPersonalRow(int row);

    // The editor for `info` (what a value row opens: chosen by the row, so that two
    // values whose labels read the same in a language still open their own editors).
    void openEditor(ProfileInfo info);
    void presentAvatarPicker();
    void deleteAccount();
    void stopHeaderLoading();
    // The gender row's text for a stored gender: the male or female label for the
    // service's codes, "" for any other value.
    static QString genderLabel(const std::string& gender);
    // The first value, in the order e-mail, password, login, first name, last name,
    // country, birth date, gender, activity, whose localised label is `title`.
    static ProfileInfo profileInfo(const QString& title);

    // The switch's value-changed target.
    void newsletterSwitchChanged();

    // TableViewDataSource / TableViewDelegate.
    int numberOfSections(toolkit::CollectionView& view) override;
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    double heightForRow(toolkit::TableView& view, const toolkit::IndexPath& path) override;
    // A blank band between the sections, none above the first.
    double heightForHeader(toolkit::TableView& view, int section) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;

    // The header's change button.
    void didTapChangeAvatarButton(QWidget* sender) override;
    // The picker's choice.
    void didChooseAvatar(const Avatar& avatar) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void applyRow(Row row);
    void tint(Row row);
    void push(toolkit::ViewController* screen);
    void showAvatar(const Avatar& avatar);
    // The end of a sign-out: the profile screen goes and the sign-in screen takes its place.
    void replaceWithSignIn(toolkit::ViewController* sign);

    QPointer<account::EditView> header_;
    QPointer<toolkit::TableView> tableView_;
    QPointer<toolkit::Switch> newsletterSwitch_;
    std::optional<CommunityUser> currentUser_;
    std::array<QPointer<EditTableCell>, RowCount> cells_;
    std::array<QString, RowCount> labels_;
    std::array<QString, RowCount> details_;
    bool accessoriesTinted_ = false;
};

} // namespace community

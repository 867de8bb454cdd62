#pragma once
// The screen on which the signed-in member changes one field of the community profile at
// a time (user name, e-mail, password, first name, last name, country, birth date,
// gender, activity), and which, in its reset kind, asks the service to mail a new
// password. A save sends a merge-patch of the account that holds only the edited field;
// the stored member keeps the value once the service has returned the member. A change of
// user name, e-mail or password signs the member out five seconds later, so that the new
// credentials are used from a fresh sign-in. The password change first proves the current
// password by signing in with it (encrypted as the service asks), then sends only the
// digest of the new one.
//
// Opened by name ("EditProfileViewController") with the Qt properties "profileInfo" (a
// ProfileInfo, set by its number or by its name, e.g. "reset") and "shouldDisplayVRTheme",
// both set before the screen loads, then pushed on the opener's navigation stack.
//
// Country, gender and activity are picked in a list under the field, the birth date in a
// date picker that goes up to today; the picker's Done fills the field. The country names
// are the device language's (installed with the community client's services; "en" when
// there is none); the clock and the language can be replaced for tests.
//
// Owned by whoever pushes it. No field text, password or token is ever logged. Main
// thread.

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Account/ProfileDelegate.h"
#include "GUI/CommunityClient/CommunityActivity.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

class QLabel;
class QLineEdit;

namespace community {
struct CommunityError;
struct ProfileUser;
} // namespace community

namespace toolkit {
class Button;
class TextField;
} // namespace toolkit

namespace account {

class EditProfileViewController : public toolkit::ViewController, public ProfileDelegate {
    Q_OBJECT
    Q_PROPERTY(ProfileInfo profileInfo READ profileInfo WRITE setProfileInfo)
    Q_PROPERTY(bool shouldDisplayVRTheme READ shouldDisplayVRTheme WRITE setShouldDisplayVRTheme)
public:
    // The field edited; the numbers are those the openers set.
    enum class ProfileInfo : int {
        notInfo = 0,
        username = 1,
        email = 2,
        password = 3,
        firstname = 4,
        lastname = 5,
        country = 6,
        birthdate = 7,
        gender = 8,
        activity = 9,
        avatar = 10,
        reset = 11,
    };
    Q_ENUM(ProfileInfo)

    struct Country {
        QString name;
        QString flag;
    };

    static constexpr const char* kScreenName = "EditProfileViewController";
    static constexpr double kCornerRadius = 5;
    static constexpr double kFieldHeight = 44;
    static constexpr double kButtonHeight = 50;
    // How long after a change of credentials the member is asked to sign in again.
    static constexpr double kTokenRenewalDelay = 5.0;
    static constexpr const char* kBirthdateFormat = "yyyy-MM-dd";
    static constexpr const char* kCountryNotFound = "Country not found for code: ";
    // The stored genders as the service writes them, and as older accounts hold them.
    static constexpr const char* kMale = "m";
    static constexpr const char* kFemale = "f";
    // The stand-in of the format argument in the confirmation text.
    static constexpr const char* kFormatToken = "%@";
    // An activity that the service no longer offers.
    static constexpr const char* kWithdrawnActivity = "2";

    using Clock = std::function<QDateTime()>;
    using Language = std::function<QString()>;
    // Replace the clock and the device language of the screens made from now on (empty:
    // the system's clock; the community client's language).
    static void setClock(Clock clock);
    static void setLanguage(Language language);

    explicit EditProfileViewController(QWidget* parent = nullptr);
    ~EditProfileViewController() override;

    ProfileInfo profileInfo() const { return profileInfo_; }
    void setProfileInfo(ProfileInfo info) { profileInfo_ = info; }
    bool shouldDisplayVRTheme() const { return shouldDisplayVRTheme_; }
    void setShouldDisplayVRTheme(bool shown) { shouldDisplayVRTheme_ = shown; }

    // The countries of ICU's region list in its order, named in `language` (a language
    // code; "en" when empty), each with its flag, then sorted by name with the current
    // locale's collation.
    static std::vector<Country> loadCountries(const QString& language);
    // The rows whose item begins with the first character of `text` and contains `text`,
    // in order (none for an empty text): the rows selected in turn as the user types.
    static std::vector<int> matchingRows(const QStringList& items, const QString& text);

    // The views, for tests and the screenshot harness.
    QWidget* currentPasswordView() const { return currentPasswordView_; }
    QLabel* currentPasswordLabel() const { return currentPasswordLabel_; }
    toolkit::TextField* currentPasswordTextField() const { return currentPasswordTextField_; }
    QLabel* label() const { return label_; }
    toolkit::TextField* textField() const { return textField_; }
    QWidget* confirmNewPasswordView() const { return confirmNewPasswordView_; }
    QLabel* confirmNewPasswordLabel() const { return confirmNewPasswordLabel_; }
    toolkit::TextField* confirmNewPasswordTextField() const { return confirmNewPasswordTextField_; }
    toolkit::Button* doneButton() const { return doneButton_; }
    // The picker shown under the field while it edits, or null.
    toolkit::PickerPopover* picker() const { return picker_; }

    const std::vector<Country>& countries() const { return countries_; }
    const QStringList& genders() const { return genders_; }
    const std::vector<community::CommunityActivity>& activities() const { return activities_; }
    int selectedRow() const { return selectedRow_; }
    const std::optional<QString>& selectedData() const { return selectedData_; }
    const std::optional<community::CommunityActivity>& selectedActivity() const { return selectedActivity_; }
    bool isPicker() const { return isPicker_; }
    bool isLoading() const;

    // The actions of the screen's controls.
    void doneButtonTouched();
    void toolbarButtonTouched();
    void stopLoading();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building and filling the view.
    void buildView();
    void applyTheme();
    void setupLabels();
    void fillCurrentValue();
    bool usesList() const;

    // The pickers.
    QStringList rowTitles() const;
    QStringList rowItems() const;
    int rowCount() const;
    void textFieldDidBeginEditing();
    void textFieldDidChangeSelection();
    void showPicker();
    void pickRow(int row);
    void endEditing();

    // The requests and their replies.
    void requestActivities();
    void activitiesReceived(std::vector<community::CommunityActivity> list);
    void activitiesFailed(const community::CommunityError& error);
    void saveField();
    void sendUpdate(const community::ProfileUser& changes, const QString& value);
    void updateSucceeded(const QString& value);
    void updateFailed(const community::CommunityError& error);
    void scheduleTokenRenewal();
    void tokenRenewalDue();
    void changePassword();
    void passwordTokenReceived(const std::optional<std::string>& token, const QString& newPassword,
                               const QString& confirmation);
    void resetPassword();
    void showFailure(const QString& message);

    ProfileInfo profileInfo_ = ProfileInfo::notInfo;
    bool shouldDisplayVRTheme_ = false;

    QWidget* currentPasswordView_ = nullptr;
    QLabel* currentPasswordLabel_ = nullptr;
    toolkit::TextField* currentPasswordTextField_ = nullptr;
    QLabel* label_ = nullptr;
    toolkit::TextField* textField_ = nullptr;
    QWidget* confirmNewPasswordView_ = nullptr;
    QLabel* confirmNewPasswordLabel_ = nullptr;
    toolkit::TextField* confirmNewPasswordTextField_ = nullptr;
    toolkit::Button* doneButton_ = nullptr;
    QPointer<toolkit::PickerPopover> picker_;

    std::optional<QString> titleString_;
    std::vector<Country> countries_;
    int selectedRow_ = -1;
    QStringList genders_;
    std::vector<community::CommunityActivity> activities_;
    std::optional<QString> selectedData_;
    std::optional<community::CommunityActivity> selectedActivity_;
    bool isPicker_ = false;
    toolkit::Scheduler::TimerId renewalTimer_ = 0;
    Clock clock_;
    Language language_;
};

using ProfileInfo = EditProfileViewController::ProfileInfo;

} // namespace account

// The profile editor's view: its rows, captions and current value, its theme, and the
// pickers under the field. The requests are in EditProfileViewControllerRequests.cpp, the
// country list in EditProfileViewControllerCountries.cpp.
#include "GUI/Account/EditProfileViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>

#include "GUI/AppShell/UserSettings.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/CommunityClient/ActivityLabel.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TextField.h"

namespace account {

namespace edit_profile_detail {

constexpr toolkit::TextKey kEditorTitle{"PROFILE_EDIT_TITLE"};
constexpr toolkit::TextKey kEditorUsernameLabel{"PROFILE_EDIT_USERNAME_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorEmailLabel{"PROFILE_SIGNUP_EMAIL_TEXTFIELD_PLACEHOLDER"};
constexpr toolkit::TextKey kEditorFirstnameLabel{"PROFILE_EDIT_FIRSTNAME_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorLastnameLabel{"PROFILE_EDIT_LASTNAME_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorCountryLabel{"PROFILE_EDIT_COUNTRY_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorBirthdateLabel{"PROFILE_EDIT_BIRTHDATE_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorGenderLabel{"PROFILE_EDIT_GENDER_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorActivityLabel{"PROFILE_EDIT_ACTIVITY_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorMaleText{"PROFILE_EDIT_MALE_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorFemaleText{"PROFILE_EDIT_FEMALE_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorCurrentPasswordLabel{"PROFILE_EDIT_CURRENT_PASSWORD_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorNewPasswordLabel{"PROFILE_EDIT_NEW_PASSWORD_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorConfirmPasswordLabel{"PROFILE_EDIT_CONFIRM_NEW_PASSWORD_LABEL_TEXT"};
constexpr toolkit::TextKey kEditorResetLabel{"PROFILE_RESET_PASSWORD_LABEL_TITLE"};
constexpr toolkit::TextKey kEditorResetButton{"PROFILE_RESET_PASSWORD_BUTTON_TITLE"};
constexpr toolkit::TextKey kEditorForgotPasswordTitle{"GALLERY_CONNECT_FORGOT_PASSWORD"};
constexpr toolkit::TextKey kEditorOkButton{"ALERT_OK_BUTTON"};
constexpr toolkit::TextKey kEditorDoneButton{"PROJECT_MENU_DONE_BUTTON"};

constexpr double kEditorMargin = 20;
constexpr double kEditorFontSize = 16;
constexpr double kEditorCaptionSize = 14;
constexpr int kEditorSpacing = 8;
constexpr int kEditorRowSpacing = 20;
constexpr double kEditorMaximumWidth = 500;
const QDate kEditorEarliestBirthdate(1900, 1, 1);

// Holds the clock that setClock() installs. Each controller copies it when constructed, so a
// change reaches only controllers made afterwards. Being a local static, it exists from its first
// use. Left empty, it makes showPicker() use the system time.
EditProfileViewController::Clock& editorClock() {
    static EditProfileViewController::Clock clock;
    return clock;
}

// Same arrangement as editorClock(); left empty, it makes viewDidLoad() ask the community client
// for the language.
EditProfileViewController::Language& editorLanguage() {
    static EditProfileViewController::Language language;
    return language;
}

// The device language as the community client knows it.
QString editorClientLanguage() {
    // Both the installed services and their deviceLanguage function may be missing; the result is
    // then an empty string, which loadCountries() receives as it is.
    const community::InstalledClientServices* installed = community::installedClientServices();
    if (installed && installed->services.deviceLanguage)
        return QString::fromStdString(installed->services.deviceLanguage());
    return QString();
}

// The sign button's purple of the virtual-reality theme.
QColor editorVrButtonColor() {
    return toolkit::Color::fromRgb8(149, 29, 107, 1.0, toolkit::Color::Space::DisplayP3).toQColor();
}

QLabel* makeEditorCaption(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(toolkit::Fonts::system(kEditorCaptionSize, toolkit::Fonts::Weight::Semibold));
    // The reset's caption is a sentence.
    label->setWordWrap(true);
    return label;
}

toolkit::TextField* makeEditorField(QWidget* parent, const char* name) {
    auto* field = new toolkit::TextField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(QString::fromLatin1(name));
    field->setFont(toolkit::Fonts::system(kEditorFontSize));
    field->setMinimumHeight(static_cast<int>(EditProfileViewController::kFieldHeight));
    shell::applyBottomShadow(*field, toolkit::NamedColors::named(toolkit::NamedColors::kSeparator));
    return field;
}

// A caption over its field, in a row of its own.
QWidget* makeEditorRow(QWidget* parent, const char* name, QLabel* caption, toolkit::TextField* field) {
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kEditorSpacing);
    // The caption and field arrive as children of the content widget. Moving them under the row
    // lets one hide() or show() of the row act on both, as the password rows need.
    caption->setParent(row);
    field->setParent(row);
    column->addWidget(caption);
    column->addWidget(field);
    return row;
}

} // namespace edit_profile_detail

using namespace edit_profile_detail;

static const toolkit::ScreenRegistry::Registration
    kEditProfileRegistration(QString::fromLatin1(EditProfileViewController::kScreenName), {},
                             [] { return new EditProfileViewController; });

void EditProfileViewController::setClock(Clock clock) {
    editorClock() = std::move(clock);
}

void EditProfileViewController::setLanguage(Language language) {
    editorLanguage() = std::move(language);
}

EditProfileViewController::EditProfileViewController(QWidget* parent)
    : toolkit::ViewController(parent), clock_(editorClock()), language_(editorLanguage()) {
    setObjectName(QString::fromLatin1(kScreenName));
}

EditProfileViewController::~EditProfileViewController() {
    // A renewal still waiting is cancelled so that it cannot run for a destroyed controller. The
    // scheduler is looked up here and may be null.
    if (renewalTimer_)
        if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance()) scheduler->cancel(renewalTimer_);
}

bool EditProfileViewController::isLoading() const {
    // The button's activity display is itself the loading state, with no separate flag to keep in
    // step. Before buildView() there is no button and the answer is false.
    return doneButton_ && doneButton_->showsActivity();
}

// Tells the kinds chosen from rows. The birth date has a picker too but no rows, so it is left out
// and textFieldDidBeginEditing() handles it first.
bool EditProfileViewController::usesList() const {
    return profileInfo_ == ProfileInfo::country || profileInfo_ == ProfileInfo::gender ||
           profileInfo_ == ProfileInfo::activity;
}

// ---- Loading and appearing

void EditProfileViewController::viewDidLoad() {
    // profileInfo_ must be set before the view loads, as only the list of that kind is prepared
    // below. Genders and countries are in place on return; activities come by request, and
    // textFieldDidBeginEditing() copes with their absence.
    buildView();
    switch (profileInfo_) {
    case ProfileInfo::activity:
        requestActivities();
        break;
    case ProfileInfo::gender:
        // The rows hold translated texts, the same ones fillCurrentValue() puts in the field, so
        // the stored gender can be found again by comparing strings.
        genders_ = QStringList{toolkit::Texts::get(kEditorMaleText), toolkit::Texts::get(kEditorFemaleText)};
        break;
    case ProfileInfo::country: {
        QString language = language_ ? language_() : editorClientLanguage();
        countries_ = loadCountries(language);
        break;
    }
    default:
        break;
    }
    // A click outside the fields ends their editing; the click still reaches its target.
    installEventFilter(this);
    setTitle(toolkit::Texts::get(kEditorTitle));
}

// Builds the same rows whatever the kind, so the later methods can use the widget pointers without
// checking them. setupLabels() then adapts captions, echo mode and visibility.
void EditProfileViewController::buildView() {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    setPalette(colors);
    setAutoFillBackground(true);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(static_cast<int>(kEditorMargin), static_cast<int>(kEditorMargin),
                              static_cast<int>(kEditorMargin), static_cast<int>(kEditorMargin));
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setMaximumWidth(static_cast<int>(kEditorMaximumWidth));
    outer->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kEditorRowSpacing);

    currentPasswordLabel_ = makeEditorCaption(content, "currentPasswordLabel");
    currentPasswordTextField_ = makeEditorField(content, "currentPasswordTextField");
    currentPasswordTextField_->setEchoMode(QLineEdit::Password);
    currentPasswordView_ =
        makeEditorRow(content, "currentPasswordView", currentPasswordLabel_, currentPasswordTextField_);
    label_ = makeEditorCaption(content, "label");
    textField_ = makeEditorField(content, "textField");
    QWidget* fieldRow = makeEditorRow(content, "fieldView", label_, textField_);
    confirmNewPasswordLabel_ = makeEditorCaption(content, "confirmNewPasswordLabel");
    confirmNewPasswordTextField_ = makeEditorField(content, "confirmNewPasswordTextField");
    confirmNewPasswordTextField_->setEchoMode(QLineEdit::Password);
    confirmNewPasswordView_ = makeEditorRow(content, "confirmNewPasswordView", confirmNewPasswordLabel_,
                                            confirmNewPasswordTextField_);
    currentPasswordView_->hide();
    confirmNewPasswordView_->hide();

    doneButton_ = new toolkit::Button(content);
    doneButton_->setObjectName(QStringLiteral("doneButton"));
    doneButton_->setFont(toolkit::Fonts::system(kEditorFontSize, toolkit::Fonts::Weight::Semibold));
    doneButton_->setMinimumHeight(static_cast<int>(kButtonHeight));
    doneButton_->setTitleColor(Qt::white);
    doneButton_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());

    column->addWidget(currentPasswordView_);
    column->addWidget(fieldRow);
    column->addWidget(confirmNewPasswordView_);
    column->addWidget(doneButton_);
    column->addStretch(1);

    // First link of the chain between fields; setupLabels() adds the one from the new password to
    // its confirmation, for the password kind alone.
    currentPasswordTextField_->setNextField(textField_);
    connect(doneButton_, &QAbstractButton::clicked, this, &EditProfileViewController::doneButtonTouched);
    connect(textField_, &toolkit::TextField::editingBegan, this,
            &EditProfileViewController::textFieldDidBeginEditing);
    // textChanged also fires when the program sets the text, so in a list kind the value put in by
    // fillCurrentValue() can already select its row. pickRow() has to block the signal for the
    // same reason.
    connect(textField_, &QLineEdit::textChanged, this,
            &EditProfileViewController::textFieldDidChangeSelection);
}

void EditProfileViewController::viewWillAppear(bool animated) {
    toolkit::ViewController::viewWillAppear(animated);
    doneButton_->setCornerRadius(kCornerRadius);
    // Set before setupLabels(), which replaces it with another title for the reset kind.
    doneButton_->setTitle(toolkit::Texts::get(kEditorOkButton));
    applyTheme();
    setupLabels();
    // Comes last and reads the stored profile each time the view appears, so text typed but not
    // yet stored is replaced for the kinds it fills.
    fillCurrentValue();
}

void EditProfileViewController::applyTheme() {
    if (!shouldDisplayVRTheme_) return;
    // White on the purple, as the sign-in form's button: the tertiary grey would not read.
    doneButton_->setTitleColor(Qt::white);
    doneButton_->setBackgroundColor(editorVrButtonColor());
}

void EditProfileViewController::setupLabels() {
    auto caption = [this](const toolkit::TextKey& key) {
        const QString text = toolkit::Texts::get(key);
        label_->setText(text);
        textField_->setPlaceholder(text);
    };
    switch (profileInfo_) {
    case ProfileInfo::username:
        caption(kEditorUsernameLabel);
        break;
    case ProfileInfo::email:
        caption(kEditorEmailLabel);
        break;
    case ProfileInfo::firstname:
        caption(kEditorFirstnameLabel);
        break;
    case ProfileInfo::lastname:
        caption(kEditorLastnameLabel);
        break;
    case ProfileInfo::country:
        caption(kEditorCountryLabel);
        break;
    case ProfileInfo::birthdate:
        caption(kEditorBirthdateLabel);
        break;
    case ProfileInfo::gender:
        caption(kEditorGenderLabel);
        break;
    case ProfileInfo::activity:
        caption(kEditorActivityLabel);
        break;
    // The shared field takes the new password here, between the current one above and the
    // confirmation below, so it has to hide its text as the other two do.
    case ProfileInfo::password:
        currentPasswordLabel_->setText(toolkit::Texts::get(kEditorCurrentPasswordLabel));
        currentPasswordTextField_->setPlaceholder(toolkit::Texts::get(kEditorCurrentPasswordLabel));
        caption(kEditorNewPasswordLabel);
        confirmNewPasswordLabel_->setText(toolkit::Texts::get(kEditorConfirmPasswordLabel));
        confirmNewPasswordTextField_->setPlaceholder(toolkit::Texts::get(kEditorConfirmPasswordLabel));
        currentPasswordView_->show();
        confirmNewPasswordView_->show();
        textField_->setEchoMode(QLineEdit::Password);
        textField_->setNextField(confirmNewPasswordTextField_);
        break;
    case ProfileInfo::reset:
        setTitle(toolkit::Texts::get(kEditorForgotPasswordTitle));
        label_->setText(toolkit::Texts::get(kEditorResetLabel));
        textField_->setPlaceholder(toolkit::Texts::get(kEditorEmailLabel));
        // Offers the stored email, or nothing when there is none. fillCurrentValue() has no case
        // for this kind and leaves the text alone.
        textField_->setText(QString::fromStdString(shell::UserSettings::currentUser().email.value_or("")));
        doneButton_->setTitle(toolkit::Texts::get(kEditorResetButton));
        break;
    case ProfileInfo::notInfo:
    case ProfileInfo::avatar:
        break;
    }
}

void EditProfileViewController::fillCurrentValue() {
    const community::CommunityUser user = shell::UserSettings::currentUser();
    auto show = [this](const std::optional<std::string>& value) {
        textField_->setText(QString::fromStdString(value.value_or(std::string())));
    };
    switch (profileInfo_) {
    case ProfileInfo::username:
        show(user.login);
        break;
    case ProfileInfo::email:
        show(user.email);
        break;
    case ProfileInfo::firstname:
        show(user.firstName);
        break;
    case ProfileInfo::lastname:
        show(user.lastName);
        break;
    case ProfileInfo::country:
        show(user.country);
        break;
    case ProfileInfo::birthdate:
        show(user.birthDate);
        break;
    case ProfileInfo::gender: {
        // Older accounts hold the words the service wrote before it kept one letter.
        const QString stored = QString::fromStdString(user.gender.value_or(std::string()));
        // For example, a stored "Fem" shows the translated word for female, as kFemale does. A
        // value that is absent or not listed clears the field instead of showing the raw word.
        if (stored == QLatin1String(kMale) || stored == QLatin1String("Mal"))
            textField_->setText(toolkit::Texts::get(kEditorMaleText));
        else if (stored == QLatin1String(kFemale) || stored == QLatin1String("Fem") ||
                 stored == QLatin1String("mme"))
            textField_->setText(toolkit::Texts::get(kEditorFemaleText));
        else
            textField_->clear();
        break;
    }
    case ProfileInfo::activity:
        // Absent and 0 both count as no activity and leave the field as it was. The label comes
        // from activityLabel(), so it does not depend on activities_, which may not have arrived
        // yet.
        if (user.activity && *user.activity != 0)
            textField_->setText(QString::fromStdString(community::activityLabel(*user.activity)));
        break;
    default:
        break;
    }
}

bool EditProfileViewController::eventFilter(QObject* watched, QEvent* event) {
    // The controller filters its own events, so this sees presses on its background and those a
    // child widget ignores and passes up; a press that a child accepts stays with the child.
    if (watched == this && event->type() == QEvent::MouseButtonPress) endEditing();
    return toolkit::ViewController::eventFilter(watched, event);
}

void EditProfileViewController::endEditing() {
    // Both parts are optional: there may be a picker without focus in the view, or a focused field
    // without a picker. Dismissing also lets the handler set in showPicker() clear the field's
    // focus.
    if (picker_) picker_->dismiss(true);
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

// ---- Pickers

int EditProfileViewController::rowCount() const {
    // The 0 for kinds without a list puts any row index out of range for them, so pickRow() turns
    // it away just as it does for an empty list.
    switch (profileInfo_) {
    case ProfileInfo::country:
        return static_cast<int>(countries_.size());
    case ProfileInfo::gender:
        return static_cast<int>(genders_.size());
    case ProfileInfo::activity:
        return static_cast<int>(activities_.size());
    default:
        return 0;
    }
}

// What the picker displays: a country reads as flag, space, name. Row numbers pass freely between
// this list, rowItems() and the vectors behind them, so all must keep the same order and length.
QStringList EditProfileViewController::rowTitles() const {
    QStringList titles;
    if (profileInfo_ == ProfileInfo::country)
        for (const Country& country : countries_) titles << country.flag + QLatin1Char(' ') + country.name;
    else if (profileInfo_ == ProfileInfo::gender)
        titles = genders_;
    else if (profileInfo_ == ProfileInfo::activity)
        for (const community::CommunityActivity& activity : activities_)
            titles << QString::fromStdString(activity.translation);
    return titles;
}

// What typed text is matched against: the country without its flag, and the activity's name, not
// the translation that rowTitles() shows.
QStringList EditProfileViewController::rowItems() const {
    QStringList items;
    if (profileInfo_ == ProfileInfo::country)
        for (const Country& country : countries_) items << country.name;
    else if (profileInfo_ == ProfileInfo::gender)
        items = genders_;
    else if (profileInfo_ == ProfileInfo::activity)
        for (const community::CommunityActivity& activity : activities_)
            items << QString::fromStdString(activity.name);
    return items;
}

void EditProfileViewController::textFieldDidBeginEditing() {
    if (profileInfo_ == ProfileInfo::birthdate) {
        showPicker();
        return;
    }
    if (!usesList()) return;
    if (profileInfo_ == ProfileInfo::activity && activities_.empty()) {
        // isPicker_ marks a request started from here; while it is set, focusing the field again
        // does not send a second one.
        if (isPicker_) return;
        // The list failed to come at opening: ask again, and say so if it fails again.
        endEditing();
        isPicker_ = true;
        requestActivities();
        return;
    }
    // The row showing the field's value, when one does.
    const QString text = textField_->text();
    QStringList equalTo;
    if (profileInfo_ == ProfileInfo::activity)
        for (const community::CommunityActivity& activity : activities_)
            equalTo << QString::fromStdString(activity.translation);
    else
        equalTo = rowItems();
    // Only an exact match counts, letter case included, and of equal rows the last wins. Without a
    // match selectedRow_ keeps its old value, which showPicker() brings into range.
    for (int row = 0; row < equalTo.size(); ++row)
        if (equalTo[row] == text) selectedRow_ = row;
    showPicker();
}

void EditProfileViewController::showPicker() {
    // One picker at a time. Handing focus back to the field at the end may begin editing again,
    // and this return keeps that from opening another.
    if (picker_) return;
    const QString done = toolkit::Texts::get(kEditorDoneButton);
    if (profileInfo_ == ProfileInfo::birthdate) {
        // The clock is read once, so both uses of today in the picker agree even around midnight.
        const QDate today = (clock_ ? clock_() : QDateTime::currentDateTime()).date();
        picker_ = toolkit::PickerPopover::makeDate(today, kEditorEarliestBirthdate, today, done);
    } else {
        // An empty list opens nothing; past this point row 0 exists, so the correction below gives
        // a valid row.
        if (rowCount() == 0) return;
        // A wheel always shows a row: the first until another is chosen.
        if (selectedRow_ < 0 || selectedRow_ >= rowCount()) selectedRow_ = 0;
        // The picker starts at the row found from the field's text. Only a list reports each
        // choice through rowSelected; the date is read when Done is pressed.
        picker_ = toolkit::PickerPopover::makeList(rowTitles(), selectedRow_, done);
        connect(picker_, &toolkit::PickerPopover::rowSelected, this, &EditProfileViewController::pickRow);
    }
    picker_->setObjectName(QStringLiteral("pickerView"));
    picker_->doneButton()->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());
    picker_->setSourceView(textField_);
    picker_->setKeepsPopoverOnPhone(true);
    connect(picker_->doneButton(), &QAbstractButton::clicked, this,
            &EditProfileViewController::toolbarButtonTouched);
    // However the picker goes (Done, a click beside it, Esc), editing ends with it, so that
    // the next click in the field opens it again.
    connect(picker_, &toolkit::Popover::dismissed, textField_, [this] {
        if (textField_->hasFocus()) textField_->clearFocus();
    });
    present(picker_, true);
    // The field keeps the keyboard, so that typing still moves the list.
    textField_->setFocus();
}

void EditProfileViewController::pickRow(int row) {
    // Checked against the list as it is now, since the indexing below has no check of its own.
    if (row < 0 || row >= rowCount()) return;
    selectedRow_ = row;
    if (profileInfo_ == ProfileInfo::country) {
        selectedData_ = countries_[static_cast<size_t>(row)].name;
    } else if (profileInfo_ == ProfileInfo::gender) {
        selectedData_ = genders_[row];
    } else if (profileInfo_ == ProfileInfo::activity) {
        selectedActivity_ = activities_[static_cast<size_t>(row)];
        selectedData_ = QString::fromStdString(selectedActivity_->translation);
    } else {
        return;
    }
    // Without the blocker, textFieldDidChangeSelection() would search for this text and could move
    // selectedRow_ off the row just chosen. It covers all of the field's signals until the method
    // returns.
    const QSignalBlocker quiet(textField_);
    textField_->setText(*selectedData_);
}

void EditProfileViewController::toolbarButtonTouched() {
    // Done may be pressed without moving the wheel, so the row is taken from the picker itself. A
    // date picker has no rows and is skipped.
    if (picker_ && picker_->kind() == toolkit::PickerPopover::Kind::List)
        selectedRow_ = picker_->selectedRow();
    const bool inList = selectedRow_ >= 0 && selectedRow_ < rowCount();
    switch (profileInfo_) {
    case ProfileInfo::country:
        // If pickRow() has already run, the field was given the choice then and is not written
        // again; otherwise the row on display counts as chosen. With row 0 showing and nothing
        // picked, Done writes the first country.
        if (!selectedData_ && inList) textField_->setText(countries_[static_cast<size_t>(selectedRow_)].name);
        break;
    case ProfileInfo::gender:
        if (!selectedData_ && inList) textField_->setText(genders_[selectedRow_]);
        break;
    // Picking a date writes nothing until Done, so closing the picker another way keeps the
    // field's former text.
    case ProfileInfo::birthdate:
        // Written in the Gregorian calendar with ASCII digits whatever the device's
        // calendar, as the service reads it.
        if (picker_) textField_->setText(picker_->date().toString(QString::fromLatin1(kBirthdateFormat)));
        break;
    case ProfileInfo::activity:
        // Tests selectedActivity_ rather than selectedData_ and fills it, since the field's text
        // alone is only a translation.
        if (!selectedActivity_ && inList) {
            selectedActivity_ = activities_[static_cast<size_t>(selectedRow_)];
            textField_->setText(QString::fromStdString(selectedActivity_->translation));
        }
        break;
    default:
        break;
    }
    // Must stay last: it dismisses the picker, whose row and date are read above.
    endEditing();
}

void EditProfileViewController::textFieldDidChangeSelection() {
    if (!usesList()) return;
    // Each match is applied in turn, so the last one stands: rows 3 and 7 leave 7 selected.
    // Without a match the selection does not change.
    for (int row : matchingRows(rowItems(), textField_->text())) {
        selectedRow_ = row;
        if (picker_) picker_->setSelectedRow(row);
    }
}

} // namespace account

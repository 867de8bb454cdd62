/*
 * Builds one form that serves both log-in and sign-up, and turns its fields into user records. The
 * constructor creates all the fields and links; setSignType() then shows, hides, fills and
 * re-chains them for a mode, reading the theme flag as it goes. A tap on the sign button starts
 * the busy state and tells the delegate, and stopLoading() ends that state. The record makers read
 * the fields, the clock and the locale, and keep the latest record. Pages and the date picker need
 * the hosting screen; without it they do not open.
 */
#include "GUI/Account/SignView.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/LegalPages.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/AppShell/WebViewController.h"
#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/SocialLoginSdk.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Symbols.h"
#include "GUI/Toolkit/TextField.h"

namespace account {

namespace sign_view_detail {

constexpr double kFieldHeight = 44;
constexpr double kButtonHeight = 50;
constexpr double kCornerRadius = 5;
constexpr int kSpacing = 12;
// Used by updateSpacing() in place of kSpacing when the window is regular in both directions: 20
// in landscape, where height is short, and 30 in portrait.
constexpr int kRegularLandscapeSpacing = 20;
constexpr int kRegularPortraitSpacing = 30;
constexpr double kMargin = 20;
constexpr double kFontSize = 16;
constexpr double kSmallFontSize = 13;
constexpr double kSymbolPoints = 20;
constexpr const char* kHiddenSymbol = "eye.slash";
constexpr const char* kShownSymbol = "eye";
constexpr const char* kAccountLogo = "account_provider_logo";
constexpr const char* kSocialLogo = "social_provider_logo";
const QChar kStar = QLatin1Char('*');

// The links' colour in the virtual-reality theme.
QColor vrLinkColor() {
    return toolkit::Color::fromRgb8(142, 85, 155, 1.0, toolkit::Color::Space::DisplayP3).toQColor();
}
// The sign button's purple in that theme.
QColor vrButtonColor() {
    return toolkit::Color::fromRgb8(149, 29, 107, 1.0, toolkit::Color::Space::DisplayP3).toQColor();
}

// The function's static is created on first use, so setClock() can run before a form exists. It
// stays empty until then, which the constructor reads as a wish for the system clock.
SignView::Clock& installedClock() {
    static SignView::Clock clock;
    return clock;
}

toolkit::TextField* makeField(QWidget* parent, const char* name) {
    auto* field = new toolkit::TextField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFont(toolkit::Fonts::system(kFontSize));
    field->setMinimumHeight(static_cast<int>(kFieldHeight));
    // A line under each field shows where to type.
    shell::applyBottomShadow(*field, toolkit::NamedColors::named(toolkit::NamedColors::kSeparator));
    return field;
}

toolkit::Button* makeLink(QWidget* parent, const char* name) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(toolkit::Fonts::system(kSmallFontSize));
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(toolkit::Fonts::system(kSmallFontSize));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The language of the default locale: its code, else the locale's name.
QString languageId() {
    // A French locale gives "fr". The C locale has no language of its own, so its code is left
    // empty and the locale's name is returned.
    const QLocale locale;
    const QString code =
        locale.language() == QLocale::C ? QString() : QLocale::languageToCode(locale.language());
    return code.isEmpty() ? locale.name() : code;
}

// Strips stars from both ends only: "*Name**" becomes "Name", while a star between letters stays.
// A text of nothing but stars becomes empty, which ends both loops.
QString withoutStars(QString text) {
    while (text.startsWith(kStar)) text.remove(0, 1);
    while (text.endsWith(kStar)) text.chop(1);
    return text;
}

} // namespace sign_view_detail

using namespace sign_view_detail;

// The three lookaheads each scan from the start for a digit, a lower-case and an upper-case
// letter; the class then limits the characters and asks for at least eight. "Abcdefg1" passes,
// "abcdefg1" lacks a capital, "Abcdef1" has only seven characters, and a space or an accented
// letter fails wherever it stands.
bool isValidCommunityPassword(const QString& password) {
    // \A and \z: the whole text, so a trailing line break does not slip through. QString
    // is UTF-16, so the right single quotation mark is one character of the class.
    static const QRegularExpression rule(
        QStringLiteral(u"\\A(?=.*\\d)(?=.*[a-z])(?=.*[A-Z])"
                       u"[0-9a-zA-Z!@#$%^&*()\\-_=+{}|?>.<,:;~`\u2019/]{8,}\\z"));
    return rule.match(password).hasMatch();
}

// The title is chosen once from the type, which is why setSignType() makes a new button for each
// mode instead of changing this one.
PlatformAccountButton::PlatformAccountButton(SignType type, QWidget* parent)
    : toolkit::Button(parent), type_(type) {
    setObjectName(QStringLiteral("signInAppleButton"));
    setTitle(toolkit::Texts::get(type == SignType::signUp ? kPlatformSignUpText : kPlatformSignInText));
    setTitleColor(Qt::white);
    setBackgroundColor(Qt::black);
    setImage(QString::fromLatin1(kAccountLogo));
    setImageSize(QSizeF(18, 18));
    setImageSpacing(8);
    setFont(toolkit::Fonts::system(kFontSize));
    setFixedHeight(static_cast<int>(kHeight));
}

// Affects forms built afterwards, since each form picks its clock in its constructor. Installing
// an empty clock brings the system time back.
void SignView::setClock(Clock clock) {
    installedClock() = std::move(clock);
}

SignView::SignView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SignView"));
    clock_ = installedClock() ? installedClock() : Clock([] { return QDateTime::currentDateTime(); });
    // Read once, so the build time and the picker's first date come from the same instant, even
    // around midnight.
    builtAt_ = clock_();
    pickerDate_ = builtAt_.date();

    stackView_ = new QVBoxLayout(this);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    stackView_->setSpacing(kSpacing);
    nibSpacing_ = kSpacing;

    starLabel_ = makeLabel(this, "starLabel");
    starLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameTextField_ = makeField(this, "nameTextField");
    emailTextField_ = makeField(this, "emailTextField");
    passwordTextField_ = makeField(this, "passwordTextField");
    confirmPasswordTextField_ = makeField(this, "confirmPasswordTextField");
    birthdateTextField_ = makeField(this, "birthdateTextField");
    // Both password fields hide their text (which also keeps it from the clipboard).
    passwordTextField_->setEchoMode(QLineEdit::Password);
    confirmPasswordTextField_->setEchoMode(QLineEdit::Password);
    // The birth date is entered through the picker only.
    birthdateTextField_->setReadOnly(true);
    // A read-only field still receives mouse events; the filter turns a release on it into opening
    // the picker.
    birthdateTextField_->installEventFilter(this);

    forgottenPasswordButton_ = makeLink(this, "forgottenPasswordButton");
    signButton_ = new toolkit::Button(this);
    signButton_->setObjectName(QStringLiteral("signButton"));
    signButton_->setFont(toolkit::Fonts::bold(kFontSize));
    signButton_->setMinimumHeight(static_cast<int>(kButtonHeight));
    signButton_->setCornerRadius(kCornerRadius);
    signButton_->setTitleColor(Qt::white);
    whiteView_ = new QWidget(this);
    whiteView_->setObjectName(QStringLiteral("whiteView"));
    whiteView_->setFixedHeight(static_cast<int>(kMargin));
    orLabel_ = makeLabel(this, "orLabel");

    // The outside sign-ins share one container so that setSignType() can hide the whole group at
    // once. The platform button is not made here, because its title depends on the mode.
    thirdPartyStackView_ = new QWidget(this);
    thirdPartyStackView_->setObjectName(QStringLiteral("thirdPartyStackView"));
    auto* thirdParty = new QVBoxLayout(thirdPartyStackView_);
    thirdParty->setContentsMargins(0, 0, 0, 0);
    thirdParty->setSpacing(kSpacing);
    facebookButton_ = new toolkit::Button(thirdPartyStackView_);
    facebookButton_->setObjectName(QStringLiteral("facebookButton"));
    facebookButton_->setFont(toolkit::Fonts::system(kFontSize));
    facebookButton_->setMinimumHeight(static_cast<int>(kButtonHeight));
    facebookButton_->setCornerRadius(kCornerRadius);
    facebookButton_->setTitleColor(Qt::white);
    facebookButton_->setBackgroundColor(toolkit::Palette::darkBlue().toQColor());
    facebookButton_->setImage(QString::fromLatin1(kSocialLogo));
    facebookButton_->setImageSize(QSizeF(18, 18));
    facebookButton_->setImageSpacing(8);
    thirdParty->addWidget(facebookButton_);

    auto* links = new QHBoxLayout;
    links->setSpacing(4);
    termsButton_ = makeLink(this, "termsButton");
    andLabel_ = makeLabel(this, "andLabel");
    privacyPolicyButton_ = makeLink(this, "privacyPolicyButton");
    links->addStretch(1);
    links->addWidget(termsButton_);
    links->addWidget(andLabel_);
    links->addWidget(privacyPolicyButton_);
    links->addStretch(1);

    // The order of this list is the order on screen from top to bottom. Both modes use the same
    // column: setSignType() hides rows and does not move them.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             starLabel_, nameTextField_, emailTextField_, passwordTextField_, confirmPasswordTextField_,
             birthdateTextField_, forgottenPasswordButton_, signButton_, whiteView_, orLabel_,
             thirdPartyStackView_})
        stackView_->addWidget(widget);
    stackView_->addLayout(links);

    forgottenPasswordButton_->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());
    termsButton_->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());
    privacyPolicyButton_->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());
    signButton_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());

    // The mode is log-in until the host applies one.
    nameTextField_->setText(QString::fromStdString(shell::UserSettings::loginName().value_or(std::string())));
    passwordTextField_->setText(QString::fromStdString(shell::UserSettings::rememberedPassword()));
    // Needs every label, field and button above to exist, and reads signType_ to title the sign
    // button. It stars the name and password placeholders in either mode; applyPlaceholderMarks()
    // later settles them by mode.
    applyTexts();

    connect(forgottenPasswordButton_, &toolkit::Button::clicked, this,
            &SignView::forgottenPasswordButtonTouched);
    connect(signButton_, &toolkit::Button::clicked, this, &SignView::signButtonTouched);
    connect(facebookButton_, &toolkit::Button::clicked, this, [this] {
        if (ProfileDelegate* delegate = delegate_.get()) delegate->didTapFacebookButton(facebookButton_);
    });
    connect(termsButton_, &toolkit::Button::clicked, this, &SignView::termsButtonTouched);
    connect(privacyPolicyButton_, &toolkit::Button::clicked, this, &SignView::privacyPolicyButtonTouched);

    // The password's show/hide control; the confirmation has none.
    showPasswordButton_ = passwordTextField_->addTrailingAction(QString::fromLatin1(kHiddenSymbol));
    // Starts with the crossed-out eye because the field starts hidden; showPasswordButtonTouched()
    // keeps the symbol and the echo mode in step from here on.
    showPasswordButton_->setIcon(
        toolkit::Symbols::icon(QString::fromLatin1(kHiddenSymbol), kSymbolPoints, Qt::black));
    connect(showPasswordButton_, &QAction::triggered, this, &SignView::showPasswordButtonTouched);

    // Return: log-in name → password → done; sign-up name → e-mail → password →
    // confirmation → birth date (the picker).
    emailTextField_->setNextField(passwordTextField_);
    connect(passwordTextField_, &toolkit::TextField::returnTyped, this,
            [this] { passwordTextField_->clearFocus(); });
    connect(confirmPasswordTextField_, &toolkit::TextField::returnTyped, this, [this] {
        // Focus given in code brings no mouse release, so the event filter would not open the
        // picker; it is opened by hand on the next line.
        birthdateTextField_->setFocus(Qt::TabFocusReason);
        showDatePicker();
    });
    nameTextField_->setNextField(passwordTextField_);
    // Without a usable social kit the button is hidden; setSignType() asks again each time it
    // runs.
    facebookButton_->setVisible(community::socialLoginSdk().isAvailable());
}

SignView::~SignView() {
    // The picker is made without this form as its parent, so it is deleted here and cannot outlive
    // the form it reports to. With no picker up the pointer is null, and deleting null does
    // nothing.
    delete datePicker_.data();
}

void SignView::applyTexts() {
    using toolkit::Texts;
    starLabel_->setText(Texts::get(kStarLabelText));
    nameTextField_->setPlaceholder(Texts::get(kNamePlaceholder) + kStar);
    emailTextField_->setPlaceholder(Texts::get(kEmailPlaceholder) + kStar);
    passwordTextField_->setPlaceholder(Texts::get(kPasswordPlaceholder) + kStar);
    confirmPasswordTextField_->setPlaceholder(Texts::get(kConfirmPlaceholder) + kStar);
    birthdateTextField_->setPlaceholder(Texts::get(kBirthdatePlaceholder));
    forgottenPasswordButton_->setTitle(Texts::get(kForgottenPasswordText));
    // Sets the title whether or not the form is busy, unlike setSignType(), which leaves it alone
    // during loading.
    signButton_->setTitle(Texts::get(signType_ == SignType::logIn ? kLogInButtonText : kSignUpButtonText));
    orLabel_->setText(Texts::get(kOrLabelText));
    facebookButton_->setTitle(Texts::get(kSocialButtonText));
    termsButton_->setTitle(Texts::get(kTermsButtonText));
    andLabel_->setText(Texts::get(kAndLabelText));
    privacyPolicyButton_->setTitle(Texts::get(kPrivacyPolicyButtonText));
}

// Brings the whole form into one mode and may be called again to switch. The theme flag must be
// set before the call, as it decides here whether the platform button is offered and whether the
// theme's colours are applied. Whatever was typed as name and password is replaced, even when the
// mode is the same as before.
void SignView::setSignType(SignType type) {
    signType_ = type;
    const bool logIn = type == SignType::logIn;

    // The platform-account button of the mode replaces the previous one; the theme of the
    // virtual-reality flow has none.
    auto* thirdParty = static_cast<QVBoxLayout*>(thirdPartyStackView_->layout());
    // The old button leaves the layout before it is deleted; on the first call there is none yet.
    if (signInAppleButton_) {
        thirdParty->removeWidget(signInAppleButton_);
        delete signInAppleButton_.data();
    }
    signInAppleButton_ = new PlatformAccountButton(type, thirdPartyStackView_);
    connect(signInAppleButton_, &toolkit::Button::clicked, this, &SignView::appleButtonTouched);
    if (shouldDisplayVRTheme_) {
        // In this theme the button still exists, so later code can use the pointer, but it is
        // never put in the layout and takes no room.
        signInAppleButton_->hide();
    } else {
        // Index 0 keeps the platform button above the social one, which was added in the
        // constructor.
        thirdParty->insertWidget(0, signInAppleButton_);
        signInAppleButton_->setVisible(community::accountSignInProvider().isAvailable());
    }
    facebookButton_->setVisible(community::socialLoginSdk().isAvailable());
    // "or" separates the form from the other sign-ins: without any, it has nothing to
    // separate.
    const bool thirdPartyShown =
        facebookButton_->isVisibleTo(this) || (signInAppleButton_ && signInAppleButton_->isVisibleTo(this));
    // The test above uses isVisibleTo(this) and not isVisible(), since the latter is false for
    // every child as long as the form itself is not on screen.
    orLabel_->setVisible(thirdPartyShown);
    thirdPartyStackView_->setVisible(thirdPartyShown);

    applyTheme();

    // Log-in brings back the stored name and the remembered password. Sign-up empties both, so
    // that those of an existing account are not carried into a new one.
    if (logIn) {
        nameTextField_->setText(
            QString::fromStdString(shell::UserSettings::loginName().value_or(std::string())));
        passwordTextField_->setText(QString::fromStdString(shell::UserSettings::rememberedPassword()));
    } else {
        nameTextField_->clear();
        passwordTextField_->clear();
    }

    // Sign-up adds the star note, e-mail, confirmation and birth date; log-in has the
    // forgotten-password link and the spacer instead.
    starLabel_->setVisible(!logIn);
    emailTextField_->setVisible(!logIn);
    confirmPasswordTextField_->setVisible(!logIn);
    birthdateTextField_->setVisible(!logIn);
    forgottenPasswordButton_->setVisible(logIn);
    whiteView_->setVisible(logIn);
    // A busy button keeps its title; stopLoading() sets the one that fits the mode when the work
    // ends.
    if (!isLoading())
        signButton_->setTitle(toolkit::Texts::get(logIn ? kLogInButtonText : kSignUpButtonText));
    applyPlaceholderMarks();
    // In sign-up the chain must pass through the e-mail field, which log-in hides.
    nameTextField_->setNextField(logIn ? passwordTextField_ : emailTextField_);
    // Log-in: Return in the password ends editing; sign-up: on to the confirmation.
    passwordTextField_->setNextField(logIn ? nullptr : confirmPasswordTextField_);
}

void SignView::applyPlaceholderMarks() {
    for (toolkit::TextField* field : {nameTextField_, passwordTextField_}) {
        // Old stars are stripped before one is added, so repeated calls do not pile them up:
        // "Name*" becomes "Name", then "Name*" again in sign-up or plain "Name" in log-in.
        const QString bare = withoutStars(field->placeholderText());
        field->setPlaceholder(signType_ == SignType::logIn ? bare : bare + kStar);
    }
}

void SignView::applyTheme() {
    // Only puts the theme on: without the flag the colours stay as they are, and nothing here
    // takes the theme off again.
    if (!shouldDisplayVRTheme_) return;
    // White on the purple: the grey of the tertiary text would not read on it.
    signButton_->setTitleColor(Qt::white);
    signButton_->setBackgroundColor(vrButtonColor());
    for (toolkit::Button* link : {forgottenPasswordButton_, termsButton_, privacyPolicyButton_})
        link->setTitleColor(vrLinkColor());
}

void SignView::signButtonTouched() {
    // The busy state starts before the delegate is told. Were it the other way round, a host that
    // calls stopLoading() straight from its answer would be left with a spinner that starts
    // afterwards.
    signButton_->setShowsActivity(true);
    if (toolkit::ActivityIndicator* spinner = signButton_->activityIndicator()) spinner->setColor(Qt::white);
    ProfileDelegate* delegate = delegate_.get();
    if (!delegate) return;
    if (signType_ == SignType::signUp)
        delegate->didTapSignUpButton(signButton_);
    else
        delegate->didTapSignInButton(signButton_);
}

void SignView::appleButtonTouched() {
    if (ProfileDelegate* delegate = delegate_.get()) delegate->didTapAppleButton(signInAppleButton_);
}

void SignView::stopLoading() {
    signButton_->setShowsActivity(false);
    // The title is set again from the current mode, because setSignType() may have changed the
    // mode while the button was busy.
    signButton_->setTitle(
        toolkit::Texts::get(signType_ == SignType::logIn ? kLogInButtonText : kSignUpButtonText));
}

// The button's own activity flag is the only record of the busy state, so the two cannot disagree.
bool SignView::isLoading() const {
    return signButton_->showsActivity();
}

void SignView::showPasswordButtonTouched() {
    // The echo mode itself is the state. A first tap finds Password, switches to Normal and shows
    // the open eye; the next tap reverses both. The symbol tells how the text is shown now, not
    // what a tap will do.
    const bool hidden = passwordTextField_->echoMode() == QLineEdit::Password;
    passwordTextField_->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
    const QString symbol = QString::fromLatin1(hidden ? kShownSymbol : kHiddenSymbol);
    // The action's object name follows the symbol, so the current state can also be read by name.
    showPasswordButton_->setObjectName(symbol);
    showPasswordButton_->setIcon(toolkit::Symbols::icon(symbol, kSymbolPoints, Qt::black));
}

// ---- Pages

void SignView::pushLegalPage(bool terms) {
    toolkit::NavigationController* navigation =
        superViewController_ ? superViewController_->navigationController() : nullptr;
    // Without a navigation stack, or a registered web screen further down, no page opens; the
    // callers still tell the delegate.
    if (!navigation) return;
    auto* page =
        toolkit::ScreenRegistry::instantiateAs<shell::WebViewController>(QString::fromLatin1(kWebScreen));
    if (!page) return;
    // The maker's site over https, else the page shipped with the program.
    const QUrl url = shell::legalPageUrl(
        terms ? shell::LegalPage::LegalTerms : shell::LegalPage::PrivacyPolicy, languageId());
    // The address is given before the push, so the page already has it when it comes on screen.
    page->setUrlString(url.toString());
    navigation->push(page, true);
}

void SignView::termsButtonTouched() {
    pushLegalPage(true);
    if (ProfileDelegate* delegate = delegate_.get()) delegate->didTapTermsButton(termsButton_);
}

void SignView::privacyPolicyButtonTouched() {
    pushLegalPage(false);
    if (ProfileDelegate* delegate = delegate_.get())
        delegate->didTapPrivacyPolicyButton(privacyPolicyButton_);
}

void SignView::forgottenPasswordButtonTouched() {
    if (ProfileDelegate* delegate = delegate_.get())
        delegate->didTapForgottenPasswordButton(forgottenPasswordButton_);
    toolkit::NavigationController* navigation =
        superViewController_ ? superViewController_->navigationController() : nullptr;
    // The delegate has been told by now, so a host without a navigation stack still learns of the
    // tap.
    if (!navigation) return;
    toolkit::ViewController* editor =
        toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kEditProfileScreen));
    if (!editor) return;
    // Passed as named properties, so this form does not need the editor's class. Both are set
    // before the push, so they are in place when the screen appears.
    editor->setProperty("profileInfo", QString::fromLatin1(kResetProfileInfo));
    editor->setProperty("shouldDisplayVRTheme", shouldDisplayVRTheme_);
    navigation->push(editor, true);
}

// ---- Birth date

void SignView::showDatePicker() {
    // One picker at a time: a second tap or Return while one exists changes nothing. A screen is
    // needed to present it.
    if (datePicker_ || !superViewController_) return;
    // Opens on the last date picked, or on the day the form was built if none was, and offers
    // nothing before 1 January 1900.
    datePicker_ = toolkit::PickerPopover::makeDate(pickerDate_, QDate(1900, 1, 1), maximumDate(),
                                                   toolkit::Texts::get(kDoneButtonText));
    datePicker_->setObjectName(QStringLiteral("datePicker"));
    datePicker_->doneButton()->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());
    datePicker_->setSourceView(birthdateTextField_);
    connect(datePicker_, &toolkit::PickerPopover::datePicked, this, &SignView::dateDonePressed);
    superViewController_->present(datePicker_, true);
}

void SignView::dateDonePressed(const QDate& date) {
    // Kept so that the next picker opens on this date.
    pickerDate_ = date;
    // Gregorian with ASCII digits whatever the device's calendar: the service reads it so.
    birthdateTextField_->setText(date.toString(QString::fromLatin1(kBirthdateFormat)));
    birthdateTextField_->clearFocus();
}

QString SignView::birthdateString() const {
    // The field is optional, as its placeholder without a star shows. Left empty, it yields the
    // clock's date at the time of the call, so the result is never an empty text.
    const QString typed = birthdateTextField_->text();
    if (!typed.isEmpty()) return typed;
    return clock_().date().toString(QString::fromLatin1(kBirthdateFormat));
}

bool SignView::eventFilter(QObject* watched, QEvent* event) {
    // Opens the picker without swallowing the event: the base class's answer is returned, so the
    // field still handles the click.
    if (watched == birthdateTextField_ && event->type() == QEvent::MouseButtonRelease) showDatePicker();
    return QWidget::eventFilter(watched, event);
}

// ---- Layout

void SignView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateSpacing();
}

void SignView::updateSpacing() {
    if (!window() || !window()->isWindow()) return;
    // In other size classes the method returns before setting anything, so the spacing already in
    // use stays.
    if (toolkit::SizeClass::caseOf(this) != toolkit::SizeClass::Case::RR) return;
    const bool landscape = toolkit::DeviceProfile::current().isLandscape(window());
    stackView_->setSpacing(landscape ? kRegularLandscapeSpacing : kRegularPortraitSpacing);
}

// ---- Checks and records

void SignView::showCheckAlert(toolkit::TextKey message) {
    // Without a presenting screen no alert is shown, and the host ends the busy state.
    if (!superViewController_) return;
    // The alert belongs to the screen and may be closed after the form is gone; the guard makes
    // its button harmless then. Otherwise closing the alert is what ends the busy state.
    QPointer<SignView> guard(this);
    shell::showAlert(*superViewController_, toolkit::Texts::get(kErrorTitle), toolkit::Texts::get(message),
                     toolkit::Texts::get(kDoneButtonText), [guard] {
                         if (guard) guard->stopLoading();
                     });
}

// Checks in a fixed order and stops at the first failure, so one alert is shown at most. Each
// failure returns nullopt and leaves user_ as it was. A caller must treat nullopt as a refusal
// already reported where a screen is there to show it.
std::optional<community::ProfileUser> SignView::makeSignUpUser() {
    const QString name = nameTextField_->text();
    const QString email = emailTextField_->text();
    const QString password = passwordTextField_->text();
    const QString confirmation = confirmPasswordTextField_->text();
    // Nothing is trimmed: a text of blanks counts as filled.
    if (name.isEmpty() || email.isEmpty() || password.isEmpty() || confirmation.isEmpty()) {
        showCheckAlert(kEmptyFieldError);
        return std::nullopt;
    }
    // The rule is tested before the comparison, so "abc" with "abd" as confirmation is reported as
    // an invalid password, not as two that differ.
    if (!isValidCommunityPassword(password)) {
        showCheckAlert(kInvalidPasswordError);
        return std::nullopt;
    }
    if (password != confirmation) {
        showCheckAlert(kPasswordsDifferError);
        return std::nullopt;
    }
    community::ProfileUser::AccountFields fields = deviceFields();
    fields.login = name.toStdString();
    fields.email = email.toStdString();
    // The password and salt travel as separate arguments; the record's own pass field stays empty
    // from deviceFields().
    user_ = community::ProfileUser::account(fields, password.toStdString(), passwordSalt());
    return user_;
}

// Runs no checks: the name, e-mail and password are deliberately blank, and only the birth date
// and the device's details are taken from this side. It replaces a record kept from an earlier
// sign-up.
community::ProfileUser SignView::makeThirdPartyUser() {
    community::ProfileUser::AccountFields fields = deviceFields();
    fields.login = "";
    fields.email = "";
    user_ = community::ProfileUser::account(fields, "", passwordSalt());
    return *user_;
}

// The common start of both records, with the login and e-mail left for the caller to fill. A
// device set to German in Germany gives "Deutschland" as country, in the locale's own language,
// and "de" as the app's language.
community::ProfileUser::AccountFields SignView::deviceFields() const {
    community::ProfileUser::AccountFields fields;
    fields.nom = "";
    fields.prenom = "";
    fields.gender = "";
    fields.ddn = birthdateString().toStdString();
    const QLocale locale;
    // No region (or no name for it): empty.
    fields.country = locale.territory() == QLocale::AnyTerritory ? std::string()
                                                                 : locale.nativeTerritoryName().toStdString();
    fields.appLang = languageId().toStdString();
    fields.activity = 0;
    fields.points = 0;
    fields.pass = "";
    fields.actif = 1;
    return fields;
}

std::string SignView::passwordSalt() {
    const community::InstalledClientServices* installed = community::installedClientServices();
    // The services may not be installed, or may have no settings; each link is tested before the
    // next is followed, and an empty salt is returned if one is absent.
    if (!installed || !installed->services.settings.settings) return std::string();
    return installed->services.settings.settings->passcrypteSalt;
}

} // namespace account

#include "GUI/Account/SignView.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/ViewController.h"

namespace account {

namespace sign_view_detail {

constexpr double kFieldHeight = 44;
constexpr double kButtonHeight = 50;
constexpr double kCornerRadius = 5;
constexpr double kSpacing = 12;
constexpr double kMargin = 20;
constexpr double kFontSize = 16;

// The links' colour and the sign button's background in the virtual-reality theme.
toolkit::Color vrLinkColor() {
    return toolkit::Color::fromRgb8(142, 85, 155, 1.0, toolkit::Color::Space::DisplayP3);
}
toolkit::Color vrButtonColor() {
    return toolkit::Color::fromRgb8(149, 29, 107, 1.0, toolkit::Color::Space::DisplayP3);
}

toolkit::TextField* makeField(QWidget* parent, const char* name, bool secure) {
    auto* field = new toolkit::TextField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFont(toolkit::Fonts::system(kFontSize));
    field->setMinimumHeight(static_cast<int>(kFieldHeight));
    field->setSecureEntry(secure);
    // A line under each field shows where to type.
    shell::applyBottomShadow(*field, toolkit::NamedColors::named(toolkit::NamedColors::kSeparator));
    return field;
}

toolkit::Button* makeButton(QWidget* parent, const char* name) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace sign_view_detail

using namespace sign_view_detail;

SignView::SignView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SignView"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    stack->setSpacing(kSpacing);

    starLabel_ = new QLabel(this);
    starLabel_->setObjectName(QStringLiteral("starLabel"));
    nameTextField_ = makeField(this, "nameTextField", false);
    emailTextField_ = makeField(this, "emailTextField", false);
    passwordTextField_ = makeField(this, "passwordTextField", true);
    confirmPasswordTextField_ = makeField(this, "confirmPasswordTextField", true);
    birthdateTextField_ = makeField(this, "birthdateTextField", false);
    forgottenPasswordButton_ = makeButton(this, "forgottenPasswordButton");
    signButton_ = makeButton(this, "signButton");
    signButton_->setMinimumHeight(static_cast<int>(kButtonHeight));
    signButton_->setCornerRadius(kCornerRadius);
    signButton_->setTitleColor(Qt::white);
    appleButton_ = makeButton(this, "appleButton");
    facebookButton_ = makeButton(this, "facebookButton");
    facebookButton_->setCornerRadius(kCornerRadius);
    // Neither provider exists on this desktop: their paths stay hidden.
    appleButton_->hide();
    facebookButton_->hide();

    nameTextField_->setNextField(emailTextField_);
    emailTextField_->setNextField(passwordTextField_);
    passwordTextField_->setNextField(confirmPasswordTextField_);
    confirmPasswordTextField_->setNextField(birthdateTextField_);

    for (QWidget* widget : std::initializer_list<QWidget*>{
             starLabel_, nameTextField_, emailTextField_, passwordTextField_, confirmPasswordTextField_,
             birthdateTextField_, forgottenPasswordButton_, signButton_, appleButton_, facebookButton_})
        stack->addWidget(widget);

    connect(signButton_, &toolkit::Button::clicked, this, &SignView::signButtonTouched);
    connect(forgottenPasswordButton_, &toolkit::Button::clicked, this, [this] {
        if (ProfileDelegate* delegate = delegate_.get())
            delegate->didTapForgottenPasswordButton(forgottenPasswordButton_);
    });
    connect(appleButton_, &toolkit::Button::clicked, this, [this] {
        if (ProfileDelegate* delegate = delegate_.get()) delegate->didTapAppleButton(appleButton_);
    });
    connect(facebookButton_, &toolkit::Button::clicked, this, [this] {
        if (ProfileDelegate* delegate = delegate_.get()) delegate->didTapFacebookButton(facebookButton_);
    });
    setSignType(SignType::logIn);
}

void SignView::setSignType(SignType type) {
    signType_ = type;
    const bool logIn = type == SignType::logIn;
    applyTheme();
    if (logIn) {
        nameTextField_->setText(
            QString::fromStdString(shell::UserSettings::loginName().value_or(std::string())));
        passwordTextField_->setText(QString::fromStdString(shell::UserSettings::rememberedPassword()));
    } else {
        nameTextField_->clear();
        passwordTextField_->clear();
    }
    starLabel_->setVisible(!logIn);
    emailTextField_->setVisible(!logIn);
    confirmPasswordTextField_->setVisible(!logIn);
    birthdateTextField_->setVisible(!logIn);
    forgottenPasswordButton_->setVisible(logIn);
    // In log-in mode the password field ends the form; in sign-up the confirmation follows.
    passwordTextField_->setNextField(logIn ? nullptr : confirmPasswordTextField_);
    nameTextField_->setNextField(logIn ? passwordTextField_ : emailTextField_);
    if (!isLoading())
        signButton_->setTitle(toolkit::Texts::get(logIn ? kLogInButtonText : kSignUpButtonText));
}

void SignView::applyTheme() {
    const QColor link =
        shouldDisplayVRTheme_ ? vrLinkColor().toQColor() : toolkit::Palette::vmraMainColor().toQColor();
    forgottenPasswordButton_->setTitleColor(link);
    signButton_->setBackgroundColor(shouldDisplayVRTheme_ ? vrButtonColor().toQColor()
                                                          : toolkit::Palette::vmraMainColor().toQColor());
}

void SignView::signButtonTouched() {
    signButton_->setShowsActivity(true);
    if (toolkit::ActivityIndicator* spinner = signButton_->activityIndicator()) spinner->setColor(Qt::white);
    ProfileDelegate* delegate = delegate_.get();
    if (!delegate) return;
    if (signType_ == SignType::signUp)
        delegate->didTapSignUpButton(signButton_);
    else
        delegate->didTapSignInButton(signButton_);
}

void SignView::stopLoading() {
    signButton_->setShowsActivity(false);
    signButton_->setTitle(
        toolkit::Texts::get(signType_ == SignType::logIn ? kLogInButtonText : kSignUpButtonText));
}

bool SignView::isLoading() const {
    return signButton_->showsActivity();
}

bool SignView::isValidPassword(const QString& password) {
    // \A and \z: the whole text, so a trailing line break does not slip through.
    static const QRegularExpression rule(
        QStringLiteral(u"\\A(?=.*\\d)(?=.*[a-z])(?=.*[A-Z])"
                       u"[0-9a-zA-Z!@#$%^&*()\\-_=+{}|?>.<,:;~`\u2019/]{8,}\\z"));
    return rule.match(password).hasMatch();
}

void SignView::showCheckAlert(toolkit::TextKey message) {
    QPointer<SignView> guard(this);
    auto stop = [guard] {
        if (guard) guard->stopLoading();
    };
    if (!superViewController_) {
        stop();
        return;
    }
    shell::showAlert(*superViewController_, toolkit::Texts::get(kErrorTitle), toolkit::Texts::get(message),
                     toolkit::Texts::get(kDoneButtonText), stop);
}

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
    if (!isValidPassword(password)) {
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
    user_ = community::ProfileUser::account(fields, password.toStdString(), passwordSalt());
    return user_;
}

community::ProfileUser SignView::makeThirdPartyUser() {
    community::ProfileUser::AccountFields fields = deviceFields();
    fields.login = "";
    fields.email = "";
    user_ = community::ProfileUser::account(fields, "", passwordSalt());
    return *user_;
}

community::ProfileUser::AccountFields SignView::deviceFields() const {
    community::ProfileUser::AccountFields fields;
    fields.nom = "";
    fields.prenom = "";
    fields.gender = "";
    const QString birthdate = birthdateTextField_->text();
    fields.ddn =
        (birthdate.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : birthdate)
            .toStdString();
    const QLocale device = QLocale::system();
    fields.country = device.nativeTerritoryName().toStdString();
    const QString language = device.name().section(QLatin1Char('_'), 0, 0);
    fields.appLang = (language.isEmpty() ? device.name() : language).toStdString();
    fields.activity = 0;
    fields.points = 0;
    fields.pass = "";
    fields.actif = 1;
    return fields;
}

std::string SignView::passwordSalt() {
    const community::InstalledClientServices* installed = community::installedClientServices();
    if (!installed || !installed->services.settings.settings) return std::string();
    return installed->services.settings.settings->passcrypteSalt;
}

} // namespace account

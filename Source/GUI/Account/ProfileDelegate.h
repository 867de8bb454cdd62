#pragma once
// What the account views report to the screen that hosts them: each tap, with the
// control that was tapped. Every operation does nothing unless the host overrides it, so
// a host answers only the taps it handles. Held by the views without being owned.

class QWidget;

namespace account {

class ProfileDelegate {
public:
    virtual ~ProfileDelegate() = default;

    // The description view's switch between log-in and sign-up.
    virtual void didTapSignButton(QWidget* /*sender*/) {}
    // The form's forgotten-password link (sent before the reset page is pushed).
    virtual void didTapForgottenPasswordButton(QWidget* /*sender*/) {}
    // The form's sign button, in sign-up mode and in log-in mode.
    virtual void didTapSignUpButton(QWidget* /*sender*/) {}
    virtual void didTapSignInButton(QWidget* /*sender*/) {}
    // The form's platform-account and social-network buttons.
    virtual void didTapAppleButton(QWidget* /*sender*/) {}
    virtual void didTapFacebookButton(QWidget* /*sender*/) {}
    // The form's legal links (sent after the form has pushed the page).
    virtual void didTapTermsButton(QWidget* /*sender*/) {}
    virtual void didTapPrivacyPolicyButton(QWidget* /*sender*/) {}
    // The profile header's change-avatar button.
    virtual void didTapChangeAvatarButton(QWidget* /*sender*/) {}

protected:
    ProfileDelegate() = default;
    ProfileDelegate(const ProfileDelegate&) = default;
    ProfileDelegate& operator=(const ProfileDelegate&) = default;
};

} // namespace account

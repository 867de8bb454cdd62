#pragma once
// The community side of the shell's alerts: a failed community request told to the user
// (with the way back to the sign-in screen when the service refused the login token), the
// expired-login alert, the sign-in screen shown after the session is ended, and the
// refresh of the signed-in user from the service. The screen passed first is the one
// that presents. The session is read and written through UserSettings alone. Main
// thread.

#include <functional>

#include "GUI/AppShell/Navigation.h"
#include "GUI/Toolkit/Texts.h"

namespace community {
struct CommunityError;
}

namespace toolkit {
class ViewController;
}

namespace shell {

inline constexpr toolkit::TextKey kLoginButtonText{"PROFILE_LOGIN_BUTTON_TITLE"};
inline constexpr toolkit::TextKey kTokenExpiredText{"PROFILE_TOKEN_EXPIRED_ERROR"};
// The service's answers to a login token it no longer accepts, compared whole and with
// their case.
inline constexpr const char* kExpiredTokenMessage = "Expired JWT Token";
inline constexpr const char* kInvalidTokenMessage = "Invalid JWT Token";
// The user page of the community.
inline constexpr ScreenTarget kUserScreen{"UserViewController", "community::UserViewController"};
// The sign-in screen's Qt property that hides its close button.
inline constexpr const char* kHideCloseButtonProperty = "shouldHideCloseButton";

// The error's text (its errorText()) through handleNetworkError, in an alert titled
// Error. A refused login token offers sign-in (running `signInHandler`) beside Cancel
// (`cancelHandler`); anything else has one Done button running `cancelHandler`.
void showCommunityError(toolkit::ViewController& screen, const community::CommunityError& error,
                        std::function<void()> signInHandler = {}, std::function<void()> cancelHandler = {});

// "Your session has expired" with OK, which pushes the sign-in screen.
void showTokenExpiredAlert(toolkit::ViewController& screen);

// Ends the session and presents the sign-in screen without its close button, as the root
// of a new navigation stack, full screen with a cross-dissolve. Once it shows, the
// screen's own navigation stack goes back to its first user page, when it holds one.
// Nothing at all (the session kept) when no sign-in screen of the right class is
// registered.
void presentSignViewControllerAfterSignOut(toolkit::ViewController& screen);

// Asks the service for the signed-in user and stores the answer, keeping the stored
// token and the answer's rank; a failure goes to showCommunityError, whose sign-in path
// is presentSignViewControllerAfterSignOut. Nothing when nobody is signed in.
void refreshCurrentUser(toolkit::ViewController& screen);

} // namespace shell

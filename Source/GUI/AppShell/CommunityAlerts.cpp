/*
 * Joins community results to alerts, navigation and the stored session. A failed refresh goes
 * through showCommunityError(), which offers sign-in only for a refused token; accepting it there
 * ends the session and presents the sign-in screen. Work that runs later holds its screen through
 * a QPointer, since the screen may be gone by then.
 */
#include "GUI/AppShell/CommunityAlerts.h"

#include <QPointer>
#include <string>
#include <utility>
#include <variant>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/CommunityError.h"
#include "GUI/CommunityClient/CommunityLog.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/SignOut.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ViewController.h"

namespace shell {

namespace community_alerts_detail {

constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
constexpr toolkit::TextKey kCancelButton{"ALERT_BUTTON_CANCEL"};
constexpr toolkit::TextKey kDoneButton{"PROJECT_MENU_DONE_BUTTON"};
constexpr toolkit::TextKey kOkButton{"ALERT_OK_BUTTON"};

bool isRefusedToken(const community::CommunityError& error) {
    // An error without a message is not taken for a refused token.
    return error.message &&
           (*error.message == kExpiredTokenMessage || *error.message == kInvalidTokenMessage);
}

// The stack holding `screen` goes back to its first user page; unchanged without one.
void popToUserPage(toolkit::ViewController* screen) {
    // The caller passes a guarded pointer, which is null once the screen has been deleted.
    if (!screen) return;
    toolkit::NavigationController* navigation = screen->navigationController();
    if (!navigation) return;
    for (toolkit::ViewController* held : navigation->viewControllers()) {
        if (isOfClass(held, kUserScreen.className)) {
            navigation->popTo(held, false);
            // Leaving at once keeps the loop from going on over a stack that the pop has just
            // changed.
            return;
        }
    }
}

// The user as the log may show it: without its token.
std::string userForLog(community::CommunityUser user) {
    // The parameter is a copy, so the caller's user keeps its token.
    user.token.reset();
    return community::textForLog(community::encodeJson(user).value_or(std::string("nil")));
}

} // namespace community_alerts_detail

using namespace community_alerts_detail;

void showCommunityError(toolkit::ViewController& screen, const community::CommunityError& error,
                        std::function<void()> signInHandler, std::function<void()> cancelHandler) {
    // Only the text shown is passed through handleNetworkError(); the token check below compares
    // the error's raw message.
    const QString shown = QString::fromStdString(community::handleNetworkError(error.errorText()));
    const QString title = toolkit::Texts::get(kErrorTitle);
    if (isRefusedToken(error)) {
        showAlert(screen, title, toolkit::Texts::get(kLoginButtonText), toolkit::Texts::get(kCancelButton),
                  shown, toolkit::AlertController::Action::Style::Default, std::move(signInHandler),
                  std::move(cancelHandler));
        return;
    }
    // The sign-in handler is dropped here, and the single button runs the cancel handler.
    showAlert(screen, title, shown, toolkit::Texts::get(kDoneButton), std::move(cancelHandler));
}

void showTokenExpiredAlert(toolkit::ViewController& screen) {
    QPointer<toolkit::ViewController> guard(&screen);
    showAlert(screen, toolkit::Texts::get(kErrorTitle), toolkit::Texts::get(kTokenExpiredText),
              toolkit::Texts::get(kOkButton), [guard] {
                  if (guard) pushSignViewController(*guard);
              });
}

void presentSignViewControllerAfterSignOut(toolkit::ViewController& screen) {
    // The sign-in screen is made before the session ends, so a failure here leaves the user signed
    // in.
    toolkit::ViewController* sign =
        instantiateScreen(QString::fromLatin1(kSignScreen.file), QString::fromLatin1(kSignScreen.className));
    if (!sign) return;
    sign->setProperty(kHideCloseButtonProperty, true);
    community::signOut(UserSettings::profileType());
    QPointer<toolkit::ViewController> guard(&screen);
    // The presenting screen's stack is popped in the completion handler, without animation. The
    // guard covers a screen deleted before that.
    screen.present(new toolkit::NavigationController(sign), toolkit::PresentationStyle::FullScreen,
                   toolkit::Transition::CrossDissolve, true, [guard] { popToUserPage(guard.data()); });
}

void refreshCurrentUser(toolkit::ViewController& screen) {
    const std::string token = UserSettings::currentUser().token.value_or(std::string());
    // A missing token and an empty one are treated alike: no request is sent.
    if (token.empty()) return;
    QPointer<toolkit::ViewController> guard(&screen);
    // The token is captured by value because the answer is handled later and needs the one that
    // was sent.
    community::getUserData(token, [guard, token](community::AccountResult<community::CommunityUser> result) {
        if (auto* error = std::get_if<community::CommunityError>(&result)) {
            // Without its screen a failure is dropped, as nothing could present the alert. A
            // successful answer is stored even when the screen has gone.
            if (!guard) return;
            // The alert can outlast the screen as well, so its button checks a guard of its own.
            // No cancel handler is given, so cancelling leaves the session as it is.
            QPointer<toolkit::ViewController> signInFrom = guard;
            showCommunityError(*guard, *error, [signInFrom] {
                if (signInFrom) presentSignViewControllerAfterSignOut(*signInFrom);
            });
            return;
        }
        community::CommunityUser user = std::get<community::CommunityUser>(std::move(result));
        community::logLine("User data return by api/me: " + userForLog(user));
        UserSettings::setCurrentUser(user);
        // The answer carries no token: the one sent stays the session's.
        user.token = token;
        UserSettings::setCurrentUser(user);
        // An answer without a rank makes no call to setRank().
        if (user.rank) UserSettings::setRank(*user.rank);
    });
}

} // namespace shell

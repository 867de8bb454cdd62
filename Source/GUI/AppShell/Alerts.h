#pragma once
// The alerts every screen shows, and the loading banner that covers a screen while
// something long runs. The screen passed first is the one that presents: each alert is a
// toolkit::AlertController, modal for its window, presented animated; an action's handler
// runs once the alert has closed. The alerts are tinted with the main colour, and their
// fixed texts are read from the texts table when the alert is built (showAlert shows the
// texts it is given as they are).
//
// Two process-wide slots are kept here because any screen may show and hide them: the
// loading banner's overlay (at most one on screen, in its window's banner slot) and the
// last skip-tutorial alert. Main thread.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "GUI/Toolkit/AlertController.h"

class QWidget;

namespace toolkit {
class ViewController;
class Window;
} // namespace toolkit

namespace shell {

// What the text-field alert hands back: the text typed (at least one character, not
// trimmed) and no error, or no text and the error text given.
using TextFieldCompletion = std::function<void(std::optional<QString> text, std::optional<QString> error)>;

// One button of the cancel style titled `buttonTitle`; `handler` runs when it is chosen.
void showAlert(toolkit::ViewController& screen, const QString& title, const QString& message,
               const QString& buttonTitle, std::function<void()> handler = {});
// Two buttons, in this order: `actionTitle` of `actionStyle` running `actionHandler`, then
// `cancelTitle` of the cancel style running `cancelHandler`.
void showAlert(toolkit::ViewController& screen, const QString& title, const QString& actionTitle,
               const QString& cancelTitle, const QString& message,
               toolkit::AlertController::Action::Style actionStyle, std::function<void()> actionHandler = {},
               std::function<void()> cancelHandler = {});

// One field (placeholder `title`, holding `text`, with a clear button), OK (the default
// action) and Cancel. OK hands the field's text to `completion`, or `emptyTextError` when
// the field is empty; Cancel runs `cancelHandler`.
void showTextFieldAlert(toolkit::ViewController& screen, const QString& title, const QString& message,
                        const QString& text, const QString& emptyTextError, TextFieldCompletion completion,
                        std::function<void()> cancelHandler = {});

// "Error", the message and a Done button.
void showErrorAlert(toolkit::ViewController& screen, const QString& message);

// Offers to leave the guided tutorial: the destructive "skip" button presents the
// projects menu from `screen`; "continue" goes on. The alert is kept in
// skipTutorialAlert() until the next one.
void showSkipTutorialAlert(toolkit::ViewController& screen);
toolkit::AlertController* skipTutorialAlert();

// `picture` with a title, a message and one Done button, through the shared alert
// collection with `host` as its host.
void presentPictureAlert(toolkit::ViewController& host, const QString& title, const QString& message,
                         const QImage& picture);

// The loading banner's size and how long it stays at most.
inline constexpr double kLoadingBannerWidth = 260;
inline constexpr double kLoadingBannerHeight = 30;
inline constexpr double kLoadingBannerLifetime = 20;

// Covers the screen's view with an overlay of `backgroundColor` holding a loading banner
// (the loading text, the spinner running) centred horizontally, its centre `bottomOffset`
// points above the bottom safe-area inset. The overlay goes into the window's banner slot
// and removes itself after kLoadingBannerLifetime seconds. An overlay already shown (in
// any window) goes with its timer, so one banner is on screen at a time and a timer only
// ever removes its own overlay. Nothing happens for a screen in no window.
void showLoadingBanner(toolkit::ViewController& screen, const QColor& backgroundColor, double bottomOffset);
// The same with `text` in place of the loading text.
void showLoadingBanner(toolkit::ViewController& screen, const QColor& backgroundColor, double bottomOffset,
                       const QString& text);
// Removes the banner's overlay now; nothing when none is shown.
void hideLoadingBanner();
// The overlay of the banner on screen, or null.
QWidget* loadingOverlay();

// The application's main window (the key window), or null when there is none.
toolkit::Window* topWindow();

// The names other parts of the application know these by.
inline void showTextInputAlert(toolkit::ViewController& screen, const QString& title, const QString& message,
                               const QString& text, const QString& emptyError, TextFieldCompletion okHandler,
                               std::function<void()> cancelHandler = {}) {
    showTextFieldAlert(screen, title, message, text, emptyError, std::move(okHandler),
                       std::move(cancelHandler));
}
inline void showTutorialSkipPopUp(toolkit::ViewController& screen) {
    showSkipTutorialAlert(screen);
}
inline void presentSkipTutorialAlert(toolkit::ViewController& screen) {
    showSkipTutorialAlert(screen);
}
inline void showImageAlert(toolkit::ViewController& host, const QString& title, const QString& message,
                           const QImage& image) {
    presentPictureAlert(host, title, message, image);
}

} // namespace shell

#include "GUI/AppShell/QtUiServices.h"

#include <QDesktopServices>
#include <utility>

#include "GUI/AppShell/Alerts.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Logger.h"

namespace shell {

namespace ui_services_detail {

constexpr toolkit::TextKey kPopupButton{"ALERT_OK_BUTTON"};

// The screen on top of the main window: the last one presented, else its root.
toolkit::ViewController* topScreen() {
    toolkit::Window* window = topWindow();
    return window ? window->presenter().topMost() : nullptr;
}

} // namespace ui_services_detail

using namespace ui_services_detail;

QtUiServices::QtUiServices() : opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}
QtUiServices::~QtUiServices() = default;

void QtUiServices::showPopup(const std::string& title, const std::string& message) {
    toolkit::ViewController* screen = topScreen();
    if (!screen) {
        // Before the window shows (or after it went) the message still reaches the log.
        headless_.showPopup(title, message);
        return;
    }
    showAlert(*screen, QString::fromStdString(title), QString::fromStdString(message),
              toolkit::Texts::get(kPopupButton));
}

void QtUiServices::showLoadingPopup(const std::string& text) {
    toolkit::ViewController* screen = topScreen();
    if (!screen) {
        headless_.showLoadingPopup(text);
        return;
    }
    // A second call replaces the banner shown (and its timer).
    showLoadingBanner(*screen, Qt::transparent, kLoadingPopupOffset, QString::fromStdString(text));
}

void QtUiServices::hideLoadingPopup() {
    hideLoadingBanner();
    headless_.loadingText.clear();
}

bool QtUiServices::isOpenable(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void QtUiServices::openURL(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!isOpenable(address)) {
        // The address itself may carry a token: only its scheme is written.
        VMR_LOG_WARNING("refused to open an address of scheme \"%s\": only http, https and mailto are opened",
                        qPrintable(address.scheme()));
        return;
    }
    if (!opener_(address))
        VMR_LOG_WARNING("the desktop could not open an address of scheme \"%s\"",
                        qPrintable(address.scheme()));
}

void QtUiServices::setOpener(Opener opener) {
    opener_ = std::move(opener);
}

void QtUiServices::pickImage() {
    headless_.pickImage();
}

void QtUiServices::shareFiles(const std::vector<std::string>& entries, int kind) {
    headless_.shareFiles(entries, kind);
}

bool QtUiServices::canSendMail() {
    return headless_.canSendMail();
}

void QtUiServices::composeMail(const std::string& emlPath) {
    headless_.composeMail(emlPath);
}

std::vector<std::string> QtUiServices::pickDocuments() {
    return headless_.pickDocuments();
}

void QtUiServices::pickContact() {
    headless_.pickContact();
}

} // namespace shell

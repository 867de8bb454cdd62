#pragma once
// What the platform facade asks of the user interface, answered with the application's
// own screens: an alert on the top-most screen of the main window, the loading banner,
// and links handed to the desktop. The pickers, sharing and mail are not on screen yet and
// go to the headless services (logged and recorded).
//
// Links: only http, https and mailto addresses reach the desktop. An address from the
// core with another scheme (a local file, a launcher, a script) is refused with a
// WARNING, so that it can never open a file or start a program.
//
// Registered with the facade by the core factory as soon as the facade exists, and
// unregistered before it goes; owned by the factory. Main thread.

#include <QString>
#include <QUrl>
#include <functional>

#include "Platform/HeadlessUiServices.h"
#include "Platform/UiServices.h"

namespace shell {

class QtUiServices : public platform::UiServices {
public:
    // The loading popup's banner: over a clear overlay, this far above the bottom inset.
    static constexpr double kLoadingPopupOffset = 25;

    // What hands an address to the desktop (QDesktopServices::openUrl unless replaced,
    // which tests do to see what would have been opened).
    using Opener = std::function<bool(const QUrl& url)>;

    QtUiServices();
    ~QtUiServices() override;
    QtUiServices(const QtUiServices&) = delete;
    QtUiServices& operator=(const QtUiServices&) = delete;

    void showPopup(const std::string& title, const std::string& message) override;
    void showLoadingPopup(const std::string& text) override;
    void hideLoadingPopup() override;
    void openURL(const std::string& url) override;

    void pickImage() override;
    void shareFiles(const std::vector<std::string>& entries, int kind) override;
    bool canSendMail() override;
    void composeMail(const std::string& emlPath) override;
    std::vector<std::string> pickDocuments() override;
    void pickContact() override;

    // Whether the desktop may be handed `url`: a well-formed http or https address with a
    // host, or a mailto address.
    static bool isOpenable(const QUrl& url);

    void setOpener(Opener opener);

    // Where the requests that are not on screen yet went.
    platform::HeadlessUiServices& headless() { return headless_; }

private:
    platform::HeadlessUiServices headless_;
    Opener opener_;
};

} // namespace shell

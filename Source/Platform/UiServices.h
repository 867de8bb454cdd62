#pragma once
// What the platform facade asks of the user interface: alerts, the loading label, the
// image, document and contact pickers, opening links, sharing files and handing a mail
// draft to the desktop mail client. The user interface implements it and
// registers it with the facade at start-up; until then (and in headless runs) the
// facade uses HeadlessUiServices. Main thread.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class UiServices {
public:
    virtual ~UiServices() = default;

    // An alert with the title, the message and one "OK" button; never blocks the caller.
    virtual void showPopup(const std::string& title, const std::string& message) = 0;
    // The full-screen loading label; a second call replaces the first.
    virtual void showLoadingPopup(const std::string& text) = 0;
    // Removes the loading label; harmless when none is shown.
    virtual void hideLoadingPopup() = 0;
    // Lets the user pick an image; the choice reaches the application core as a path.
    virtual void pickImage() = 0;
    virtual void openURL(const std::string& url) = 0;
    // Kind 0: the entries are web links; any other kind: they are file paths.
    virtual void shareFiles(const std::vector<std::string>& entries, int kind) = 0;

    // Whether a desktop mail client can take a draft.
    virtual bool canSendMail() = 0;
    // Opens the draft message at `emlPath` (an .eml file) in the desktop mail client.
    virtual void composeMail(const std::string& emlPath) = 0;
    // Lets the user pick project documents without blocking: `picked` runs once, later or
    // at once, with their paths in the order picked (none when the user cancelled).
    using DocumentsPicked = std::function<void(std::vector<std::string> paths)>;
    virtual void pickDocuments(DocumentsPicked picked) = 0;
    // Lets the user pick a contact; the choice reaches DeviceServices::contactPicked.
    virtual void pickContact() = 0;
};

} // namespace platform

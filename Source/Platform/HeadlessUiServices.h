#pragma once
// The user-interface services of a run without a user interface: every request is
// recorded (tests read `requests`) and written to the log at INFO. Owned by the platform
// facade. Main thread.

#include <string>
#include <vector>

#include "Platform/UiServices.h"

namespace platform {

class HeadlessUiServices : public UiServices {
public:
    struct Request {
        std::string operation; // "showPopup", "showLoadingPopup", "hideLoadingPopup", ...
        std::vector<std::string> arguments;
    };

    void showPopup(const std::string& title, const std::string& message) override;
    void showLoadingPopup(const std::string& text) override;
    void hideLoadingPopup() override;
    void pickImage() override;
    void openURL(const std::string& url) override;
    void shareFiles(const std::vector<std::string>& entries, int kind) override;
    // False: there is no mail client to hand a draft to.
    bool canSendMail() override;
    void composeMail(const std::string& emlPath) override;
    // None, at once: the user cannot pick anything.
    void pickDocuments(DocumentsPicked picked) override;
    void pickContact() override;

    std::vector<Request> requests;
    // The loading label's text while one is shown, else empty.
    std::string loadingText;
};

} // namespace platform

/*
 * Stands in for a user interface by appending a Request with the operation's name and its
 * arguments as strings, so `requests` keeps the order of the calls. Beyond that, only the loading
 * label has state, and only the document picker calls back.
 */
#include "Platform/HeadlessUiServices.h"

#include "Platform/Logger.h"

namespace platform {

void HeadlessUiServices::showPopup(const std::string& title, const std::string& message) {
    requests.push_back({"showPopup", {title, message}});
    VMR_LOG_INFO("popup: %s: %s", title.c_str(), message.c_str());
}

void HeadlessUiServices::showLoadingPopup(const std::string& text) {
    requests.push_back({"showLoadingPopup", {text}});
    // There is no nesting: a second call replaces the text, and a single hideLoadingPopup clears
    // it.
    loadingText = text;
    VMR_LOG_INFO("loading label: %s", text.c_str());
}

void HeadlessUiServices::hideLoadingPopup() {
    requests.push_back({"hideLoadingPopup", {}});
    loadingText.clear();
}

void HeadlessUiServices::pickImage() {
    requests.push_back({"pickImage", {}});
    VMR_LOG_INFO("no image picker in a headless run");
}

void HeadlessUiServices::openURL(const std::string& url) {
    requests.push_back({"openURL", {url}});
    VMR_LOG_INFO("open URL: %s", url.c_str());
}

void HeadlessUiServices::shareFiles(const std::vector<std::string>& entries, int kind) {
    Request request{"shareFiles", entries};
    // The kind goes last, after a variable number of entries: {"a", "b"} with kind 2 is recorded
    // as {"a", "b", "2"}.
    request.arguments.push_back(std::to_string(kind));
    requests.push_back(std::move(request));
    VMR_LOG_INFO("share %d entries (kind %d)", static_cast<int>(entries.size()), kind);
}

bool HeadlessUiServices::canSendMail() {
    requests.push_back({"canSendMail", {}});
    return false;
}

void HeadlessUiServices::composeMail(const std::string& emlPath) {
    requests.push_back({"composeMail", {emlPath}});
    VMR_LOG_INFO("mail draft: %s", emlPath.c_str());
}

void HeadlessUiServices::pickDocuments(DocumentsPicked picked) {
    requests.push_back({"pickDocuments", {}});
    VMR_LOG_INFO("no document picker in a headless run");
    // Runs before pickDocuments returns, after the request is recorded, so requests made by the
    // callback follow it in the list.
    if (picked) picked({});
}

void HeadlessUiServices::pickContact() {
    requests.push_back({"pickContact", {}});
    VMR_LOG_INFO("no contact picker in a headless run");
}

} // namespace platform

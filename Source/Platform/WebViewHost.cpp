/*
 * Translates the events of a web view into calls of its owner and switches the loading label
 * around them. The start of a navigation shows the label; finishing or failing hides it, before
 * the owner hears of it where it is told at all. A script message passes two gates, the sender's
 * origin and then the parser, before its entries reach the owner one by one.
 */
#include "Platform/WebViewHost.h"

#include <optional>
#include <utility>

#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ScriptMessage.h"
#include "Platform/WebViewListener.h"

namespace platform {

namespace {

// Outside text made safe for one log line: control characters become '?', and long
// text is cut.
std::string printable(std::string_view text) {
    // The limit counts bytes of the input: a text of 250 bytes yields its first 200 and the dots.
    constexpr std::size_t kMaxLength = 200;
    std::string out;
    for (char c : text.substr(0, kMaxLength)) {
        // Where char is signed, bytes from 0x80 up would be negative and compare below 0x20,
        // turning all non-ASCII text into '?'.
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
    }
    if (text.size() > kMaxLength) out += "...";
    return out;
}

void showLoadingLabel(const std::string& text) {
    if (PlatformSpecifications* facade = PlatformSpecifications::getInstance())
        facade->showLoadingPopup(text);
}

// Hides are not paired with shows: a blank page never shows the label, yet its finish still comes
// here.
void hideLoadingLabel() {
    if (PlatformSpecifications* facade = PlatformSpecifications::getInstance()) facade->hideLoadingPopup();
}

} // namespace

WebViewHost::WebViewHost(WebViewListener& owner, std::string loadingText, UrlPolicy scriptSenders)
    : owner_(owner), loadingText_(std::move(loadingText)), scriptSenders_(std::move(scriptSenders)) {}

WebViewHost::~WebViewHost() = default;

void WebViewHost::provisionalNavigationStarted(const std::string& viewUrl) {
    if (viewUrl.empty() || viewUrl == "about:blank") return;
    showLoadingLabel(loadingText_);
}

void WebViewHost::provisionalNavigationFailed() {
    hideLoadingLabel();
    // Stays the last statement, so nothing of the host is used after the owner has taken over.
    owner_.onPageFailed();
}

void WebViewHost::navigationCommitted() {
    owner_.onPageCommitted();
}

void WebViewHost::navigationFinished(const std::string& viewUrl) {
    hideLoadingLabel();
    owner_.onPageFinished(viewUrl);
}

void WebViewHost::navigationFailed() {
    // The owner gets no call here; its onPageFailed() stands for failures before the commit.
    hideLoadingLabel();
}

WebViewHost::NavigationPolicy WebViewHost::policyForNavigationAction(const std::string& url) {
    return owner_.shouldLoadUrl(url) ? NavigationPolicy::Allow : NavigationPolicy::Cancel;
}

bool WebViewHost::acceptsInvalidCertificate(std::string_view url, std::string_view reason) const {
    VMR_LOG_WARNING("WebViewHost: refused the certificate of %s: %s", printable(url).c_str(),
                    printable(reason).c_str());
    return false;
}

void WebViewHost::scriptMessageReceived(std::string_view senderOrigin, std::string_view body) {
    // Comes before parsing, so the body of a refused sender is never read.
    if (!scriptSenders_.allowsOrigin(senderOrigin)) {
        VMR_LOG_WARNING("WebViewHost: dropped a script message from %s, an origin the policy refuses",
                        printable(senderOrigin).c_str());
        return;
    }
    std::string error;
    const std::optional<ScriptMessage> message = ScriptMessage::parse(body, error);
    if (!message) {
        VMR_LOG_WARNING("WebViewHost: dropped a script message from %s: %s", printable(senderOrigin).c_str(),
                        error.c_str());
        return;
    }
    // The owner may destroy this host from a call; only locals are used from here on.
    WebViewListener& owner = owner_;
    // With two entries, the first call may already have destroyed the host; reading owner_ again
    // for the second would touch freed memory. The entries live in the local `message`.
    for (const ScriptMessage::Entry& entry : message->entries()) owner.onScriptCall(entry.name, entry.value);
}

void WebViewHost::cacheCleared() {
    VMR_LOG_INFO("Done");
}

} // namespace platform

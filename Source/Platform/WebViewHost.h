#pragma once
// Hosts one web view for a core-side owner and turns the view's events into calls of the
// owner's WebViewListener: navigations starting, committing, finishing and failing, the
// decision whether a URL may load, and the messages the page's scripts post under
// kScriptHandlerName. While a page loads it shows the facade's loading label with the
// text the owner gave.
//
// The view itself belongs to the user-interface toolkit: a subclass creates it
// (createWebView), clears its caches (clearCacheWebView) and calls the event entry points
// below. This base keeps what needs no view, so tests drive it through a fake view.
//
// Script messages reach native code, so the host passes one on only when the origin of
// the frame that sent it is allowed by the owner's UrlPolicy. Invalid certificates are
// never accepted.
//
// The owner is not owned and outlives the host. Main thread: the view delivers every
// event there.

#include <string>
#include <string_view>

#include "Platform/UrlPolicy.h"

namespace platform {

class WebViewListener;

class WebViewHost {
public:
    // The name under which the page posts: window.webkit.messageHandlers.<name>.postMessage.
    static constexpr const char* kScriptHandlerName = "javascript_native_call";

    enum class NavigationPolicy { Allow, Cancel };

    // `loadingText` is the owner's localised "LOADING_TEXT"; `scriptSenders` decides
    // which frames may post script messages.
    WebViewHost(WebViewListener& owner, std::string loadingText, UrlPolicy scriptSenders);
    virtual ~WebViewHost();
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;

    WebViewListener& getOwner() const { return owner_; }
    const std::string& getLoadingText() const { return loadingText_; }
    const UrlPolicy& getScriptSenders() const { return scriptSenders_; }

    // ---- The view (the toolkit's) ----
    // Makes the view over the root view with the host as the handler of
    // kScriptHandlerName's messages, zoom fixed and dragging out of the page off. The
    // view starts hidden; the owner lays it out and shows it.
    virtual void createWebView() = 0;
    // Removes all of the view's cached website data (disk and memory); calls
    // cacheCleared() when done.
    virtual void clearCacheWebView() = 0;

    // ---- Events of the view ----
    // A navigation started; `viewUrl` is the view's URL, empty when it has none. Shows
    // the loading label unless that URL is empty or "about:blank".
    void provisionalNavigationStarted(const std::string& viewUrl);
    // Hides the loading label, then tells the owner the page failed.
    void provisionalNavigationFailed();
    void navigationCommitted();
    // Hides the loading label, then tells the owner, with the view's URL.
    void navigationFinished(const std::string& viewUrl);
    // A committed navigation failed: hides the loading label.
    void navigationFailed();
    // Whether a navigation to `url` may start: the owner decides.
    NavigationPolicy policyForNavigationAction(const std::string& url);
    // Responses to allowed navigations are always taken.
    NavigationPolicy policyForNavigationResponse() const { return NavigationPolicy::Allow; }
    // Link previews and zooming are refused.
    bool allowsLinkPreview() const { return false; }
    bool allowsZoom() const { return false; }
    // The view met a certificate it could not verify for `url`: refused, with a WARNING.
    // Always false; no subclass can accept one.
    bool acceptsInvalidCertificate(std::string_view url, std::string_view reason) const;
    // A script message: `senderOrigin` is the origin (or URL) of the frame that posted it,
    // `body` its JSON text. Each entry of the body (ScriptMessage) reaches the owner's
    // onScriptCall in order. A sender the policy refuses, or a body that is not a JSON
    // object or breaks the reader's limits, is dropped with a WARNING.
    void scriptMessageReceived(std::string_view senderOrigin, std::string_view body);
    // The view finished clearing its caches: logs "Done".
    void cacheCleared();

private:
    WebViewListener& owner_;
    std::string loadingText_;
    UrlPolicy scriptSenders_;
};

} // namespace platform

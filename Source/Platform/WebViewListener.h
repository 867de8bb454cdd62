#pragma once
// What the owner of a web view host (WebViewHost) hears from the page it shows: commits,
// finishes and failures of navigations, the question whether a URL may be loaded, and the
// entries of the messages the page's scripts post to the native side. The owner is not
// owned by the host and outlives it. Main thread.
//
// The five operations keep this order in the virtual table; the destructor comes last.

#include <string>

namespace platform {

class WebViewListener {
public:
    // The view committed a navigation: the new page's content has started to arrive.
    virtual void onPageCommitted() = 0;
    // A navigation finished; `url` is the view's current URL.
    virtual void onPageFinished(const std::string& url) = 0;
    // A navigation to `url` is about to start; false cancels it. UrlPolicy is the
    // allow-list meant for answering this.
    virtual bool shouldLoadUrl(const std::string& url) = 0;
    // One entry of a script message: its key and its value as text (see ScriptMessage).
    virtual void onScriptCall(const std::string& name, const std::string& value) = 0;
    // A navigation failed before it committed.
    virtual void onPageFailed() = 0;

    virtual ~WebViewListener() = default;
};

} // namespace platform

#pragma once
// The in-app web page: a browser-engine view (QWebEngineView) behind WebPage, with the
// rules every page keeps (WebPage.h). The engine asks this host before every navigation,
// of the page and of its frames; a link the user clicks to a site the owner refuses, or
// one that asks for a new window, opens in the system browser. Sub-resources from files
// outside the data folder are blocked as well. The profile is off the record (nothing on
// disk), invalid certificates are refused, a load gets kTimeout. The view has no context
// menu, takes no drops and does not zoom.
//
// Pages post script messages with window.webkit.messageHandlers.<kScriptHandlerName>
// .postMessage(body): a script that the host adds to every page forwards them over a web
// channel, and WebViewHost checks their sender (the page's origin) against the owner's
// policy.
//
// The engine runs its renderers in a sandbox, which it cannot make as root: call
// prepareProcess() before the application object is made. Main thread.

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "GUI/Toolkit/WebPage.h"

class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace toolkit {

class QtWebViewHost : public WebPage {
    Q_OBJECT

public:
    // As root (only), turns the engine's sandbox off, with a WARNING, unless the
    // environment already chose (QTWEBENGINE_DISABLE_SANDBOX). Before the application object.
    static void prepareProcess();
    // Puts QtWebViewHost behind WebPage::create.
    static void install();

    explicit QtWebViewHost(const WebPageSetup& setup);
    ~QtWebViewHost() override;

    void createWebView() override;
    void clearCacheWebView() override;

    QWidget* view() override;
    void load(const QUrl& url) override;
    void setHtml(const QString& html, const QUrl& baseUrl) override;
    void stop() override;
    void goBack() override;
    void goForward() override;
    bool canGoBack() const override;
    bool canGoForward() const override;

    // The time a load may take; kTimeout unless a test shortens it.
    void setTimeout(std::chrono::milliseconds timeout) { timeout_.setInterval(timeout); }

private:
    class Page;
    class Bridge;
    class FileGuard;
    class ZoomGuard;
    friend class Page;
    friend class Bridge;

    // The engine's question before a navigation; `linkClicked`: the user followed a link.
    bool acceptNavigation(const QUrl& url, bool linkClicked, bool mainFrame);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void timedOut();
    void scriptPosted(const QString& body);

    QWebEngineProfile* profile_ = nullptr;
    FileGuard* fileGuard_ = nullptr;
    Page* page_ = nullptr;
    QWebChannel* channel_ = nullptr;
    QPointer<QWebEngineView> view_;
    QTimer timeout_;
    // setHtml's own navigation (the engine shows the text as a data URL) and its base,
    // the page's origin while it shows.
    bool expectingHtml_ = false;
    QUrl htmlBase_;
    // A link that asked for a new window, followed in this view.
    QUrl newWindowLink_;
    bool loading_ = false;
};

} // namespace toolkit

#pragma once
// A web page inside a screen: the platform's WebViewHost (its owner decides which sites
// load and hears commits, finishes, failures and script messages) with what a screen
// shows of it: a view to lay out, the load progress, the page title, back and forward.
//
// What may load, for every backend:
//   - http(s) and "about:blank" when the owner allows them (WebViewListener::shouldLoadUrl,
//     answered with a UrlPolicy);
//   - our own pages: files inside the data folder, by their canonical path (symbolic
//     links and ".." resolved), whatever the owner says;
//   - nothing else: no data or javascript URL, no file outside the data folder, no other
//     scheme. Refused navigations emit refused() and never start.
// A link the user clicks to a site the owner refuses opens in the system browser
// (http(s) only). Pages keep nothing on disk (an off-the-record profile); invalid
// certificates are refused; a load that has not finished after kTimeout fails.
//
// The backend is chosen at start-up (setFactory): the application installs the in-app
// view when the browser engine is there; without one, create() gives the system-browser
// page, which hands allowed pages to the system browser. Tests install FakeWebPage.
// Main thread.

#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Platform/UrlPolicy.h"
#include "Platform/WebViewHost.h"

class QWidget;

namespace platform {
class WebViewListener;
}

namespace toolkit {

// What a screen gives to make a page: the owner (not owned, outlives the page), the
// owner's loading text, who may post script messages, and where our own pages live.
struct WebPageSetup {
    platform::WebViewListener* owner = nullptr;
    std::string loadingText;
    platform::UrlPolicy scriptSenders;
    // Empty: Resources::root().
    QString dataFolder;
};

class WebPage : public QObject, public platform::WebViewHost {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kTimeout{60};

    // How a navigation target is treated before the owner is asked.
    enum class Target {
        Web,            // http(s) or about:blank: the owner decides
        DataFolderPage, // a file inside the data folder: always loads
        Refused,        // anything else: never loads
    };
    static Target classify(const QUrl& url, const QString& dataFolder);

    using Factory = std::function<std::unique_ptr<WebPage>(const WebPageSetup& setup)>;
    // Installs the backend create() uses; an empty factory returns to the system browser.
    static void setFactory(Factory factory);
    // A page of the installed backend; null (an ASSERT line) without `setup.owner`.
    static std::unique_ptr<WebPage> create(const WebPageSetup& setup);

    explicit WebPage(const WebPageSetup& setup);
    ~WebPage() override;

    // The widget that shows the page, or null when the page is shown outside the program.
    // The caller lays it out (and so reparents it), but the page owns it: it goes with
    // the page.
    virtual QWidget* view() = 0;
    // Loads `url` when it may load (above); otherwise emits refused().
    virtual void load(const QUrl& url) = 0;
    // Shows `html` as the page at `baseUrl` (which must itself be allowed: its site is
    // the page's origin for links and script messages).
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void stop() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;

    QUrl url() const { return url_; }
    QString title() const { return title_; }
    // 0 to 1.
    double progress() const { return progress_; }
    const QString& dataFolder() const { return dataFolder_; }

    // Whether `url` may load as the target of a navigation (the owner is asked for web
    // targets). A refusal is logged and emitted.
    bool mayLoad(const QUrl& url);
    // A link the user followed to `url`, which the owner refused: opened in the system
    // browser when it is http(s). Whether it was.
    bool openOffSite(const QUrl& url);
    // Hands an http(s) URL to the system browser (QDesktopServices); false for any other.
    static bool openInSystemBrowser(const QUrl& url);

signals:
    void loadStarted(const QUrl& url);
    void progressChanged(double progress);
    void titleChanged(const QString& title);
    // ok false: the load failed, was stopped or timed out.
    void loadFinished(bool ok);
    void refused(const QUrl& url);
    void openedInBrowser(const QUrl& url);

protected:
    // For backends: keep the shown state and emit its change.
    void setUrl(const QUrl& url) { url_ = url; }
    void setTitle(const QString& title);
    void setProgress(double progress);

private:
    QString dataFolder_;
    QUrl url_;
    QString title_;
    double progress_ = 0;
};

// The backend without an in-app view: a page that may load opens in the system browser
// (which then is what shows it); nothing is shown in the program.
class SystemBrowserPage : public WebPage {
    Q_OBJECT

public:
    using WebPage::WebPage;

    void createWebView() override {}
    void clearCacheWebView() override { cacheCleared(); }

    QWidget* view() override { return nullptr; }
    void load(const QUrl& url) override;
    // The system browser takes no text: refused.
    void setHtml(const QString& html, const QUrl& baseUrl) override;
    void stop() override {}
    void goBack() override {}
    void goForward() override {}
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
};

} // namespace toolkit

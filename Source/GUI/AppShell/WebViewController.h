#pragma once
// The in-app browser: one page (legal terms, privacy policy, a help or store page) in a
// toolkit::WebPage, with a white spinner in the navigation bar's title position while it
// loads, a thin progress bar along the bar's lower edge, and the page's title once it has
// loaded. Back and forward go through the pages visited inside it (Alt+Left and
// Alt+Right, or the mouse's back and forward buttons).
//
// Callers make it by name (kFile), set urlString and, when they present it in a
// navigation stack of its own, isFromDetailView (the bar in the main colour over a
// gradient, with a white close button), before its view loads.
//
// Before the page loads, its address is checked: one that is not a URL, or that the web
// page would refuse (only https, and our own pages inside Data/GUI/), gives the "not a
// URL" alert; then the page is read once, off the main thread and bounded, to see that it
// can be reached (any HTTP answer counts; a local page must be readable): when it cannot,
// the "cannot be reached" alert. Either way nothing loads and the spinner stops. Only the
// address's "Url loaded: " line is logged.
//
// Owned by whoever presents or pushes it; owns its page. Main thread.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "GUI/AppShell/FadingProgressView.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "Platform/WebViewListener.h"

namespace platform {
class NetworkManager;
}

namespace toolkit {
class WebPage;
} // namespace toolkit

namespace shell {

class WebViewController : public toolkit::ViewController, private platform::WebViewListener {
    Q_OBJECT
    Q_PROPERTY(QString urlString READ urlString WRITE setUrlString)
    Q_PROPERTY(bool isFromHelp READ isFromHelp WRITE setFromHelp)
    Q_PROPERTY(bool isFromDetailView READ isFromDetailView WRITE setFromDetailView)

public:
    static constexpr const char* kFile = "WebViewController";
    static constexpr const char* kLoadedLogPrefix = "Url loaded: ";
    static constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
    static constexpr toolkit::TextKey kNotAUrlMessage{"GALLERY_CONNECT_TIMEOUT"};
    static constexpr toolkit::TextKey kUnreachableMessage{"PRESS_VERSION_POPUP_UNLOCKED"};
    static constexpr toolkit::TextKey kDoneButton{"PROJECT_MENU_DONE_BUTTON"};
    // The bar's gradient when the screen has a stack of its own.
    static constexpr toolkit::Color kGradientFrom{149.0 / 255, 29.0 / 255, 107.0 / 255, 1,
                                                  toolkit::Color::Space::DisplayP3};
    static constexpr toolkit::Color kGradientTo{42.0 / 255, 3.0 / 255, 116.0 / 255, 1,
                                                toolkit::Color::Space::DisplayP3};
    // The progress bar's height: a line along the bar (a taller one would cover the page).
    static constexpr double kProgressHeight = 2;
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kFadeDelay = 0.1;
    // The reachability read keeps at most this much of the page.
    static constexpr uint64_t kReachabilityBytes = uint64_t(64) << 10;

    // Makes the managers of the reachability read (NetworkManagerCurl::create unless
    // replaced, which tests do); an empty factory returns to the default.
    using NetworkFactory = std::function<std::unique_ptr<platform::NetworkManager>()>;
    static void setNetworkFactory(NetworkFactory factory);

    explicit WebViewController(QWidget* parent = nullptr);
    ~WebViewController() override;

    // The page; null before the view loads.
    toolkit::WebPage* webView() const { return webView_.get(); }
    // The bar along the navigation bar; null without a navigation stack.
    FadingProgressView* progressView() const { return progressView_; }
    toolkit::ActivityIndicator* loading() const { return loading_; }
    QString urlString() const { return urlString_; }
    void setUrlString(const QString& address) { urlString_ = address; }
    bool isFromHelp() const { return isFromHelp_; }
    void setFromHelp(bool fromHelp) { isFromHelp_ = fromHelp; }
    bool isFromDetailView() const { return isFromDetailView_; }
    void setFromDetailView(bool fromDetailView) { isFromDetailView_ = fromDetailView; }

    void setupWebView();
    void setupProgressView();
    void loadUrlString(const QString& address);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // WebViewListener: only https (and about:blank) load from the web.
    void onPageCommitted() override {}
    void onPageFinished(const std::string& url) override {}
    bool shouldLoadUrl(const std::string& url) override;
    void onScriptCall(const std::string& name, const std::string& value) override {}
    void onPageFailed() override {}

    void showLoadAlert(toolkit::TextKey message);
    void reachabilityAnswered(const QUrl& url, bool reached);
    void progressChanged(double progress);
    void loadFinished(bool ok);
    void removeProgressView();
    // Back (-1) or forward (1) through the page's history.
    bool navigateHistory(int step);

    std::unique_ptr<toolkit::WebPage> webView_;
    QPointer<FadingProgressView> progressView_;
    QPointer<toolkit::ActivityIndicator> loading_;
    QString urlString_;
    bool isFromHelp_ = false;
    bool isFromDetailView_ = false;
    std::unique_ptr<platform::NetworkManager> network_;
    QMetaObject::Connection progressConnection_;
};

} // namespace shell

#pragma once
// The web page of tests and samples: no browser engine. It keeps the same rules as every
// backend (WebPage::mayLoad), records what it was asked to load, and lets the test play
// the engine's part for the page in progress: progress, commit and finish with a title,
// failure, a script message from a frame, a link the user follows. Its view is a label
// that shows the page's title and address.
//
// An Installation puts it behind WebPage::create for as long as it lives and keeps the
// pages it made. Main thread.

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <vector>

#include "GUI/Toolkit/FakeInstallation.h"
#include "GUI/Toolkit/WebPage.h"

class QLabel;

namespace toolkit {

class FakeWebPage : public WebPage {
    Q_OBJECT

public:
    explicit FakeWebPage(const WebPageSetup& setup);
    ~FakeWebPage() override;

    void createWebView() override {}
    void clearCacheWebView() override;

    QWidget* view() override;
    void load(const QUrl& url) override;
    void setHtml(const QString& html, const QUrl& baseUrl) override;
    void stop() override;
    void goBack() override;
    void goForward() override;
    bool canGoBack() const override { return current_ > 0; }
    bool canGoForward() const override { return current_ + 1 < static_cast<int>(history_.size()); }

    // Every URL asked of load() or setHtml(), allowed or not, in order.
    const QList<QUrl>& requested() const { return requested_; }
    // The URLs that started loading, in order.
    const QList<QUrl>& started() const { return started_; }
    // The text of the last setHtml() that loaded.
    const QString& html() const { return html_; }
    bool isLoading() const { return loading_; }
    int cacheClears() const { return cacheClears_; }

    // ---- The engine's part, for the page in progress (ignored when none loads) ----
    void reportProgress(double progress);
    // Commit, then the title, full progress and the finish.
    void finish(const QString& title = {});
    // The load failed before it committed.
    void fail();
    // A frame at `senderOrigin` posted `body` (JSON text).
    void post(const QString& senderOrigin, const QString& body);
    // The user followed a link on the page: it loads when allowed, an off-site http(s)
    // link opens in the system browser.
    void followLink(const QUrl& url);

    // FakeWebPage behind WebPage::create while it lives.
    using Installation = FakeInstallation<FakeWebPage, WebPage, const WebPageSetup&>;

private:
    void start(const QUrl& url, bool addToHistory);
    void updateLabel();

    QPointer<QLabel> label_;
    QList<QUrl> requested_;
    QList<QUrl> started_;
    std::vector<QUrl> history_;
    int current_ = -1;
    QString html_;
    bool loading_ = false;
    bool committed_ = false;
    int cacheClears_ = 0;
};

} // namespace toolkit

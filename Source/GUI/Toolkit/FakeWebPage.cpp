/*
 * Plays a page load step by step without an engine. load(), setHtml(), the history moves and
 * followLink() all end in start(), which opens a load; finish(), fail() or stop() closes it, and
 * loading_ and committed_ decide which notifications go out. A load replaced by a new start() gets
 * no finish of its own.
 */
#include "GUI/Toolkit/FakeWebPage.h"

#include <QLabel>

namespace toolkit {

namespace {

std::string text(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded).toStdString();
}

} // namespace

FakeWebPage::FakeWebPage(const WebPageSetup& setup) : WebPage(setup) {}

FakeWebPage::~FakeWebPage() {
    delete label_.data();
}

void FakeWebPage::clearCacheWebView() {
    ++cacheClears_;
    cacheCleared();
}

QWidget* FakeWebPage::view() {
    if (!label_) {
        label_ = new QLabel;
        label_->setObjectName(QStringLiteral("fakeWebPageView"));
        label_->setAlignment(Qt::AlignCenter);
        label_->setWordWrap(true);
        updateLabel();
    }
    return label_;
}

void FakeWebPage::load(const QUrl& url) {
    requested_.append(url);
    if (mayLoad(url)) start(url, true);
}

void FakeWebPage::setHtml(const QString& html, const QUrl& baseUrl) {
    requested_.append(baseUrl);
    if (!mayLoad(baseUrl)) return;
    html_ = html;
    start(baseUrl, true);
}

void FakeWebPage::stop() {
    if (!loading_) return;
    loading_ = false;
    emit loadFinished(false);
    // Listeners are told of a different failure before the commit than after it, so committed_ has
    // to survive until here.
    if (committed_)
        navigationFailed();
    else
        provisionalNavigationFailed();
}

void FakeWebPage::goBack() {
    if (!canGoBack()) return;
    // Only the index moves; the entries after it stay, so goForward() can return to them.
    --current_;
    start(history_[current_], false);
}

void FakeWebPage::goForward() {
    if (!canGoForward()) return;
    ++current_;
    start(history_[current_], false);
}

void FakeWebPage::start(const QUrl& url, bool addToHistory) {
    if (addToHistory) {
        // A new page drops the forward entries: with three in the list and current_ at 0, one is
        // kept, the new one follows and current_ becomes 1. On the first load current_ is -1 and
        // the list starts empty.
        history_.resize(current_ + 1);
        history_.push_back(url);
        current_ = static_cast<int>(history_.size()) - 1;
    }
    started_.append(url);
    setUrl(url);
    loading_ = true;
    committed_ = false;
    setProgress(0);
    updateLabel();
    emit loadStarted(url);
    provisionalNavigationStarted(text(url));
}

void FakeWebPage::reportProgress(double progress) {
    if (loading_) setProgress(progress);
}

void FakeWebPage::finish(const QString& title) {
    if (!loading_) return;
    // Handlers called below may delete the page, so the guard is checked before its members are
    // touched again.
    const QPointer<FakeWebPage> alive(this);
    if (!committed_) {
        committed_ = true;
        navigationCommitted();
        if (!alive) return;
    }
    loading_ = false;
    setTitle(title);
    setProgress(1);
    updateLabel();
    emit loadFinished(true);
    if (alive) navigationFinished(text(url()));
}

void FakeWebPage::fail() {
    if (!loading_) return;
    loading_ = false;
    emit loadFinished(false);
    if (committed_)
        navigationFailed();
    else
        provisionalNavigationFailed();
}

void FakeWebPage::post(const QString& senderOrigin, const QString& body) {
    scriptMessageReceived(senderOrigin.toStdString(), body.toStdString());
}

void FakeWebPage::followLink(const QUrl& url) {
    requested_.append(url);
    if (classify(url, dataFolder()) != Target::Web) {
        if (mayLoad(url)) start(url, true);
        return;
    }
    // A web link the policy turns down is offered to openOffSite(), and refused is emitted only
    // when that declines it too.
    if (policyForNavigationAction(text(url)) == NavigationPolicy::Allow)
        start(url, true);
    else if (!openOffSite(url))
        emit refused(url);
}

void FakeWebPage::updateLabel() {
    if (!label_) return;
    label_->setText(title().isEmpty() ? url().toString() : title() + QLatin1Char('\n') + url().toString());
}

} // namespace toolkit

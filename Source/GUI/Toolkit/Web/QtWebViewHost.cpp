/*
 * Shows a web page on Qt's browser engine and puts every navigation past the owner's rules. load
 * and setHtml ask mayLoad first and then start the page; the engine comes back through Page to
 * acceptNavigation for the verdict, and loadingChanged reports the start and end of the load.
 * expectingHtml_ and htmlBase_ carry the state of a setHtml text through those calls, so they are
 * set before the page is told to load. loading_ lets a load end only once, by the engine or by the
 * timer. Script messages take their own path: injected script, web channel, Bridge, scriptPosted.
 */
#include "GUI/Toolkit/Web/QtWebViewHost.h"

#include <QFile>
#include <QNativeGestureEvent>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWheelEvent>
#include <unistd.h>

#include "Platform/Logger.h"

namespace toolkit {

namespace {

// Percent-encodes whatever needs it, so the policy and the owner get plain ASCII: a space in a
// path arrives as %20.
std::string text(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// Defines window.webkit.messageHandlers.<name>.postMessage in the page's own world and
// hands each body (objects as JSON text) to the native bridge once the channel is up.
QString messageHandlerScript() {
    // Qt's channel library has to stand ahead of the code below, which calls its QWebChannel
    // constructor as soon as it runs.
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (channelScript.open(QIODevice::ReadOnly)) source = QString::fromUtf8(channelScript.readAll());
    // A body posted before the channel is up waits in the queue and goes out in order once the
    // bridge is there. A string is sent as it is, anything else as JSON: {action: 'open', count:
    // 2} becomes {"action":"open","count":2}.
    source += QStringLiteral(R"JS(
(function() {
    var queue = [], bridge = null;
    function send(body) {
        var text = typeof body === 'string' ? body : JSON.stringify(body);
        if (bridge) bridge.post(text); else queue.push(text);
    }
    window.webkit = window.webkit || {};
    window.webkit.messageHandlers = window.webkit.messageHandlers || {};
    window.webkit.messageHandlers['%1'] = { postMessage: send };
    if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
    new QWebChannel(qt.webChannelTransport, function(channel) {
        bridge = channel.objects.native;
        var pending = queue;
        queue = [];
        pending.forEach(function(text) { bridge.post(text); });
    });
})();
)JS")
                  .arg(QLatin1String(platform::WebViewHost::kScriptHandlerName));
    return source;
}

} // namespace

// The engine's page, asking the host before each navigation.
class QtWebViewHost::Page : public QWebEnginePage {
public:
    // The page gets a profile but no parent, so nothing deletes it except the host's destructor.
    Page(QWebEngineProfile* profile, QtWebViewHost& host) : QWebEnginePage(profile), host_(host) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // A new-window link is reloaded by the host's own load call, which the engine does not
        // report as a click; the match with newWindowLink_ gives it back its standing as one.
        const bool newWindowLink = isMainFrame && url == host_.newWindowLink_;
        // Good for one main-frame navigation: a later jump by script to the same address does not
        // pass for a click. Navigations of frames leave it alone.
        if (isMainFrame) host_.newWindowLink_.clear();
        return host_.acceptNavigation(url, type == NavigationTypeLinkClicked || newWindowLink, isMainFrame);
    }

private:
    QtWebViewHost& host_;
};

// The object the pages' scripts reach over the web channel.
class QtWebViewHost::Bridge : public QObject {
    Q_OBJECT

public:
    // The channel does not own the objects registered with it, so the bridge is a child of the
    // host. It outlives the page, which the host's destructor deletes first.
    Bridge(QtWebViewHost& host) : QObject(&host), host_(host) {}

public slots:
    // Has to be a slot: the channel offers scripts only the slots and invokable methods of an
    // object.
    void post(const QString& body) { host_.scriptPosted(body); }

private:
    QtWebViewHost& host_;
};

// Blocks every request for a file outside the data folder: pages (our own ones too) read
// no other file.
class QtWebViewHost::FileGuard : public QWebEngineUrlRequestInterceptor {
public:
    FileGuard(QString dataFolder, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), dataFolder_(std::move(dataFolder)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        // Other schemes pass here; where the page and its frames may go is settled in
        // acceptNavigation.
        if (url.scheme() != QLatin1String("file")) return;
        if (classify(url, dataFolder_) == Target::DataFolderPage) return;
        VMR_LOG_WARNING("WebPage: blocked a file outside the data folder");
        info.block(true);
    }

private:
    QString dataFolder_;
};

// Keeps the page at its own scale: the engine zooms on Ctrl + wheel and on pinches, which
// reach the widget it adds inside the view.
class QtWebViewHost::ZoomGuard : public QObject {
public:
    using QObject::QObject;

    // An event filter sees only the events of the object it sits on, so each widget below gets it
    // too. Watching a widget twice does no harm, as Qt keeps one installation per filter.
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        // The engine may add its widget after the view is made; it is picked up here with all its
        // descendants. The event itself goes on to the watched widget.
        case QEvent::ChildAdded:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watch(child);
            return false;
        case QEvent::Wheel:
            // True swallows the event. A wheel turn without Ctrl returns false and scrolls the
            // page as usual.
            return static_cast<QWheelEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
        case QEvent::NativeGesture:
            return static_cast<QNativeGestureEvent*>(event)->gestureType() == Qt::ZoomNativeGesture;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

void QtWebViewHost::prepareProcess() {
    // The variable only has to be set, whatever its value: an environment that sets it to 0 keeps
    // 0.
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) return;
    VMR_LOG_WARNING("QtWebViewHost: running as root, where the browser engine cannot make its sandbox: "
                    "web pages run without it");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void QtWebViewHost::install() {
    // Each host makes a profile of its own, so two pages share neither cookies nor cache.
    WebPage::setFactory([](const WebPageSetup& setup) { return std::make_unique<QtWebViewHost>(setup); });
}

QtWebViewHost::QtWebViewHost(const WebPageSetup& setup) : WebPage(setup) {
    // A profile without a storage name keeps everything in memory.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The profile does not own its interceptor. As a child of the host the guard is destroyed
    // after the destructor body, which has by then deleted the profile that calls it.
    fileGuard_ = new FileGuard(dataFolder(), this);
    profile_->setUrlRequestInterceptor(fileGuard_);
    QWebEngineSettings* settings = profile_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    QWebEngineScript handler;
    handler.setName(QStringLiteral("velmora-message-handler"));
    handler.setSourceCode(messageHandlerScript());
    // Runs before the page's own scripts, so even an inline script in the head finds the handler.
    handler.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Scripts of the page see only objects of their own world. The channel below is set in the
    // same world, or the handler would find no transport there.
    handler.setWorldId(QWebEngineScript::MainWorld);
    // scriptPosted relies on this: it takes the main frame's origin as the sender, which would be
    // wrong for a message from a frame.
    handler.setRunsOnSubFrames(false);
    profile_->scripts()->insert(handler);

    page_ = new Page(profile_, *this);
    channel_ = new QWebChannel(this);
    // The name must match channel.objects.native in the injected script.
    channel_->registerObject(QStringLiteral("native"), new Bridge(*this));
    page_->setWebChannel(channel_, QWebEngineScript::MainWorld);

    connect(page_, &QWebEnginePage::loadingChanged, this, &QtWebViewHost::loadingChanged);
    connect(page_, &QWebEnginePage::loadProgress, this,
            [this](int percent) { setProgress(percent / 100.0); });
    connect(page_, &QWebEnginePage::titleChanged, this, [this](const QString& title) { setTitle(title); });
    connect(page_, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& error) {
        // The signal hands out a const object and rejecting needs a mutable one, hence the copy.
        // The certificate is rejected whatever acceptsInvalidCertificate returns.
        QWebEngineCertificateError refusal = error;
        acceptsInvalidCertificate(text(error.url()), error.description().toStdString());
        refusal.rejectCertificate();
    });
    connect(page_, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        // No second window: the link is followed here, as one the user clicked (so an
        // off-site one opens in the system browser).
        newWindowLink_ = request.requestedUrl();
        page_->load(newWindowLink_);
    });

    timeout_.setSingleShot(true);
    timeout_.setInterval(kTimeout);
    connect(&timeout_, &QTimer::timeout, this, &QtWebViewHost::timedOut);
}

QtWebViewHost::~QtWebViewHost() {
    // The view and the page before the profile they use.
    delete view_.data();
    delete page_;
    page_ = nullptr;
    // The profile is also a child of the host; deleting it here takes it off that list, so it is
    // not deleted again.
    delete profile_;
}

void QtWebViewHost::createWebView() {
    // One view at a time. If a parent widget destroyed the last one, the pointer is null and a new
    // view takes over the same page.
    if (view_) return;
    view_ = new QWebEngineView;
    view_->setObjectName(QStringLiteral("webPageView"));
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAcceptDrops(false);
    (new ZoomGuard(view_))->watch(view_);
    // An explicit hide also holds when a parent is shown later, so the caller has to show the view
    // itself.
    view_->hide();
}

void QtWebViewHost::clearCacheWebView() {
    profile_->clearHttpCache();
    profile_->clearAllVisitedLinks();
    profile_->cookieStore()->deleteAllCookies();
    cacheCleared();
}

QWidget* QtWebViewHost::view() {
    createWebView();
    return view_;
}

void QtWebViewHost::load(const QUrl& url) {
    // Asked here too, so a refused URL never reaches the engine.
    if (!mayLoad(url)) return;
    // Forgets an earlier setHtml before the engine asks about this URL. A refused URL returns
    // above and leaves the state of the page on show untouched.
    expectingHtml_ = false;
    htmlBase_.clear();
    page_->load(url);
}

void QtWebViewHost::setHtml(const QString& html, const QUrl& baseUrl) {
    if (!mayLoad(baseUrl)) return;
    // Set before the call, because the engine asks acceptNavigation about the data URL it makes
    // from the text, and data URLs are otherwise refused.
    expectingHtml_ = true;
    htmlBase_ = baseUrl;
    page_->setHtml(html, baseUrl);
}

void QtWebViewHost::stop() {
    page_->triggerAction(QWebEnginePage::Stop);
}

void QtWebViewHost::goBack() {
    page_->triggerAction(QWebEnginePage::Back);
}

void QtWebViewHost::goForward() {
    page_->triggerAction(QWebEnginePage::Forward);
}

bool QtWebViewHost::canGoBack() const {
    return page_->history()->canGoBack();
}

bool QtWebViewHost::canGoForward() const {
    return page_->history()->canGoForward();
}

bool QtWebViewHost::acceptNavigation(const QUrl& url, bool linkClicked, bool mainFrame) {
    // Uses up the pass that setHtml left: a second data URL, one the page goes to by itself, takes
    // the ordinary way below.
    if (mainFrame && expectingHtml_ && url.scheme() == QLatin1String("data")) {
        expectingHtml_ = false;
        return true;
    }
    bool allowed = false;
    // Targets other than the web are for mayLoad, web addresses for the owner's policy. With a
    // policy that refuses shop.example, a clicked main-frame link there goes to openOffSite and,
    // if that takes it, no refusal is emitted; a script's jump to the same address emits refused.
    // Both return false, so the page stays.
    if (classify(url, dataFolder()) != Target::Web)
        allowed = mayLoad(url);
    else if (policyForNavigationAction(text(url)) == NavigationPolicy::Allow)
        allowed = true;
    else if (!(linkClicked && mainFrame && openOffSite(url)))
        emit refused(url);
    // A page of ours that goes elsewhere is no longer the text setHtml gave.
    if (allowed && mainFrame) {
        expectingHtml_ = false;
        htmlBase_.clear();
    }
    return allowed;
}

void QtWebViewHost::loadingChanged(const QWebEngineLoadingInfo& info) {
    const QUrl shown = htmlBase_.isValid() ? htmlBase_ : info.url();
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        loading_ = true;
        setUrl(shown);
        // Starting a running timer restarts it, so a load that begins during another gets the full
        // time.
        timeout_.start();
        emit loadStarted(shown);
        provisionalNavigationStarted(text(shown));
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus: {
        // A load that timedOut has already reported ends here without a second report.
        if (!loading_) return;
        loading_ = false;
        timeout_.stop();
        setUrl(shown);
        setProgress(1);
        emit loadFinished(true);
        // The host may be deleted during navigationCommitted; the pointer is then null and the
        // last call is left out.
        const QPointer<QtWebViewHost> alive(this);
        navigationCommitted();
        if (alive) navigationFinished(text(shown));
        return;
    }
    case QWebEngineLoadingInfo::LoadStoppedStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (!loading_) return;
        loading_ = false;
        timeout_.stop();
        emit loadFinished(false);
        provisionalNavigationFailed();
        return;
    }
}

void QtWebViewHost::timedOut() {
    if (!loading_) return;
    VMR_LOG_WARNING("QtWebViewHost: the page took longer than %lld ms and was stopped",
                    static_cast<long long>(timeout_.intervalAsDuration().count()));
    // Reported here, whatever the engine makes of the stop (its report is then ignored).
    loading_ = false;
    page_->triggerAction(QWebEnginePage::Stop);
    emit loadFinished(false);
    provisionalNavigationFailed();
}

void QtWebViewHost::scriptPosted(const QString& body) {
    // The sender is the page's main frame (the script runs there only): its origin.
    const QUrl origin = htmlBase_.isValid() ? htmlBase_ : page_->url();
    scriptMessageReceived(
        origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
            .toString(QUrl::FullyEncoded)
            .toStdString(),
        body.toStdString());
}

} // namespace toolkit

#include "QtWebViewHost.moc"

/*
 * Shows one web page and checks its address before anything loads. viewDidLoad makes the page,
 * connects its signals and calls setupWebView, which dresses the navigation bar and hands the
 * address to loadUrlString. From there the result of the reachability check goes through
 * reachabilityAnswered, which either loads the page or shows an alert. The page's signals then
 * drive the progress bar, the title and the spinner. The progress bar lives in the navigation bar
 * and not in this screen, so it is rebuilt on each layout pass and taken away when the screen
 * disappears.
 */
#include "GUI/AppShell/WebViewController.h"

#include <QFile>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/FadingProgressView.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/WebPage.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/Logger.h"
#include "Platform/NetworkManager.h"

namespace shell {

namespace web_view_detail {

// Puts the screen in the registry under kFile, so that callers can make it by name without knowing
// the class.
const toolkit::ScreenRegistry::Registration
    kWebViewRegistration(QString::fromLatin1(WebViewController::kFile), {},
                         [] { return new WebViewController(); });

// The static is inside the function, so it is constructed at first use whatever the order of the
// program's other statics. Empty means the curl manager.
WebViewController::NetworkFactory& installedNetworkFactory() {
    static WebViewController::NetworkFactory factory;
    return factory;
}

// Our own pages: only those shipped under Data/GUI/.
QString pagesFolder() {
    // An empty root must stay empty: with the suffix added it would become "/GUI", a real absolute
    // path.
    const QString root = toolkit::Resources::root();
    return root.isEmpty() ? QString() : root + QStringLiteral("/GUI");
}

// Whether the web page would load `url` as the screen's page: https, or one of our own
// pages. Plain http, "about:" and every other scheme are not pages this screen shows.
bool isLoadable(const QUrl& url) {
    // classify only sorts the address; one it counts as Web must still be https and name a host.
    // There is no default case, so compilers that check enum switches can report a new target.
    switch (toolkit::WebPage::classify(url, pagesFolder())) {
    case toolkit::WebPage::Target::Web:
        return url.scheme() == QLatin1String("https") && !url.host().isEmpty();
    case toolkit::WebPage::Target::DataFolderPage:
        return true;
    case toolkit::WebPage::Target::Refused:
        return false;
    }
    return false;
}

// Whether the shipped page at `url` can be read.
bool localPageReadable(const QUrl& url) {
    // Opening can succeed where reading fails, so up to 65,536 bytes are read and the file's error
    // state decides. An empty file gives no error and counts as readable.
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.read(static_cast<qint64>(WebViewController::kReachabilityBytes));
    return file.error() == QFileDevice::NoError;
}

} // namespace web_view_detail

using namespace web_view_detail;

void WebViewController::setNetworkFactory(NetworkFactory factory) {
    // Takes effect for screens that have not made their manager yet; one that has keeps it in
    // network_.
    installedNetworkFactory() = std::move(factory);
}

WebViewController::WebViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kFile));
    // Made here so that loading() has a spinner before the view loads; it stays hidden until
    // setupWebView makes it the title view.
    loading_ = new toolkit::ActivityIndicator(this);
    loading_->hide();
}

WebViewController::~WebViewController() {
    // The page's signals reach this screen: it goes first.
    webView_.reset();
}

void WebViewController::viewDidLoad() {
    toolkit::WebPageSetup setup;
    setup.owner = this;
    setup.dataFolder = pagesFolder();
    webView_ = toolkit::WebPage::create(setup);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A page may have no widget. The stretch then fills the layout in its place.
    if (QWidget* page = webView_->view()) {
        page->setObjectName(QStringLiteral("webView"));
        // A click on the page goes to its widget and not to this screen, so the history buttons
        // are caught by the filter as well as in mousePressEvent.
        page->installEventFilter(this);
        layout->addWidget(page, 1);
        page->show();
    } else {
        layout->addStretch(1);
    }

    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    // Window-wide, so the keys work while the focus is inside the page's widget.
    back->setContext(Qt::WindowShortcut);
    connect(back, &QShortcut::activated, this, [this] { navigateHistory(-1); });
    auto* forward = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    forward->setContext(Qt::WindowShortcut);
    connect(forward, &QShortcut::activated, this, [this] { navigateHistory(1); });

    connect(webView_.get(), &toolkit::WebPage::loadFinished, this, &WebViewController::loadFinished);
    connect(webView_.get(), &toolkit::WebPage::refused, this,
            [this](const QUrl&) { showLoadAlert(kNotAUrlMessage); });
    // Comes after the connections because it can start the load, whose signals would otherwise
    // find no one listening.
    setupWebView();
    // A pass once the view is there, which builds the progress bar.
    toolkit::setNeedsLayout(this);
}

void WebViewController::setupWebView() {
    if (isFromDetailView_) {
        const QColor white = toolkit::StandardColors::white.toQColor();
        configureNavigationBar(*this, QString(), toolkit::Palette::vmraMainColor().toQColor(), white, false);
        setDismissButton(*this, white, QString());
        if (toolkit::NavigationController* stack = navigationController())
            applyGradientBackground(*stack->navigationBar(), kGradientFrom.toQColor(),
                                    kGradientTo.toQColor());
    }
    // loadFinished lets the navigation item delete the spinner, which clears this QPointer; a
    // later call then makes a new one.
    if (!loading_) loading_ = new toolkit::ActivityIndicator(this);
    loading_->setObjectName(QStringLiteral("loading"));
    loading_->setColor(toolkit::StandardColors::white.toQColor());
    // Kept visible when stopped, so after a load alert a still spinner remains in the title
    // position. loadFinished switches this round.
    loading_->setHidesWhenStopped(false);
    loading_->startAnimating();
    navigationItem().setTitleView(loading_);
    // Null and empty differ: an address never set loads nothing and gives no alert, while an empty
    // string goes on and gets the "not a URL" alert.
    if (!urlString_.isNull()) loadUrlString(urlString_);
}

void WebViewController::loadUrlString(const QString& address) {
    VMR_LOG_INFO("%s%s", kLoadedLogPrefix, qPrintable(address));
    // Strict parsing refuses a malformed address instead of repairing it: one with a bare space is
    // invalid here, where the tolerant mode would encode the space. A relative address such as
    // "terms.html" is valid even so, hence the separate test for a scheme.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || !isLoadable(url)) {
        showLoadAlert(kNotAUrlMessage);
        return;
    }
    // A shipped page is checked on the spot, without the network, and takes the same way on as a
    // server's answer.
    if (url.isLocalFile()) {
        reachabilityAnswered(url, localPageReadable(url));
        return;
    }
    // Made for the first web address and kept as a member, since the request goes on after this
    // method has returned.
    if (!network_) {
        const NetworkFactory& factory = installedNetworkFactory();
        network_ = factory ? factory() : platform::NetworkManagerCurl::create();
        // Bounds the read: a page of 200,000 bytes ends as tooLarge, which the handler below
        // counts as reached.
        if (network_) network_->setMaxBodyBytes(kReachabilityBytes);
    }
    // The reply can come after the screen has been closed; the weak pointer is null by then and
    // the answer is dropped.
    QPointer<WebViewController> self(this);
    const bool started =
        network_ && network_->send({"GET", url.toString(QUrl::FullyEncoded).toStdString(), {}, {}, {}},
                                   [self, url](platform::NetworkReply reply) {
                                       // Any answer of the server counts, a long page too.
                                       const bool reached =
                                           reply.failure == platform::NetworkFailure::none ||
                                           reply.failure == platform::NetworkFailure::tooLarge;
                                       if (self) self->reachabilityAnswered(url, reached);
                                   });
    // A request that could not be started, or a factory that gave no manager, is treated as an
    // unreachable page, so the user still gets an alert.
    if (!started) reachabilityAnswered(url, false);
}

void WebViewController::reachabilityAnswered(const QUrl& url, bool reached) {
    // Both the local and the network check end here, and this is the one place that starts a load.
    // It uses webView_ without a test, so the view must have loaded.
    if (!reached) {
        showLoadAlert(kUnreachableMessage);
        return;
    }
    // The page's own time-out (toolkit::WebPage::kTimeout, 60 s) ends a load that hangs.
    webView_->load(url);
}

void WebViewController::showLoadAlert(toolkit::TextKey message) {
    // Nothing will load: the spinner stops rather than turn for ever.
    if (loading_) loading_->stopAnimating();
    showAlert(*this, toolkit::Texts::get(kErrorTitle), toolkit::Texts::get(message),
              toolkit::Texts::get(kDoneButton));
}

bool WebViewController::shouldLoadUrl(const std::string& url) {
    const QUrl target(QString::fromStdString(url), QUrl::StrictMode);
    // "about:" addresses have no host and would fail the https test, so they are settled first:
    // "about:blank" passes, "about:config" does not.
    if (target.scheme() == QLatin1String("about")) return target.path() == QLatin1String("blank");
    return target.isValid() && target.scheme() == QLatin1String("https") && !target.host().isEmpty();
}

void WebViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    // The test on the connection keeps a repeated appearance from connecting twice, which would
    // deliver each progress value twice.
    if (webView_ && !progressConnection_)
        progressConnection_ = connect(webView_.get(), &toolkit::WebPage::progressChanged, this,
                                      &WebViewController::progressChanged);
}

void WebViewController::viewWillDisappear(bool animated) {
    toolkit::ViewController::viewWillDisappear(animated);
    // The bar is a child of the navigation bar, which the stack's other screens share; left there
    // it would lie over the next one.
    removeProgressView();
    disconnect(progressConnection_);
    progressConnection_ = {};
}

void WebViewController::viewDidLayoutSubviews() {
    toolkit::ViewController::viewDidLayoutSubviews();
    // The bar's geometry is computed once, when it is made, so a new size needs a new bar. It
    // starts at 0 until the next progress value arrives.
    removeProgressView();
    setupProgressView();
}

void WebViewController::removeProgressView() {
    if (!progressView_) return;
    // The fade is stopped before its target goes. The deletion is deferred because a layout pass
    // or an animation may still be using the bar, so the pointer is cleared by hand and
    // progressChanged ignores the old one.
    toolkit::Animator::shared().stop(progressView_);
    progressView_->hide();
    progressView_->setParent(nullptr);
    progressView_->deleteLater();
    progressView_ = nullptr;
}

void WebViewController::setupProgressView() {
    toolkit::NavigationController* stack = navigationController();
    if (!stack || !stack->navigationBar()) return;
    toolkit::NavigationBar* bar = stack->navigationBar();
    auto* progress = new FadingProgressView(bar);
    progress->setObjectName(QStringLiteral("progressView"));
    // Along the lower edge: in a navigation bar 44 high the line starts at 42 and is 2 high.
    progress->setGeometry(0, bar->height() - static_cast<int>(kProgressHeight), width(),
                          static_cast<int>(kProgressHeight));
    progress->setProgress(0);
    progress->setProgressColor(toolkit::Palette::vmraMainColor().toQColor());
    progress->show();
    progress->raise();
    progressView_ = progress;
}

void WebViewController::progressChanged(double progress) {
    if (!progressView_) return;
    // An earlier load that reached 1.0 has faded the bar out, so it is made opaque again before it
    // moves.
    progressView_->setAlpha(1);
    progressView_->setProgress(progress, true);
    if (progress < 1.0) return;
    // The callback holds this bar and not the member: a layout pass may have put a new bar in
    // progressView_ before the fade ends. With the delay of 0.1 s and the fade of 0.3 s the bar is
    // gone 0.4 s after the load completes, and is then set back to 0 without animation.
    QPointer<FadingProgressView> bar = progressView_;
    toolkit::Animator::Timing timing;
    timing.duration = kFadeDuration;
    timing.delay = kFadeDelay;
    toolkit::Animator::shared().animate(bar, "alpha", 0.0, timing, [bar](bool) {
        if (bar) bar->setProgress(0, false);
    });
}

void WebViewController::loadFinished(bool ok) {
    if (!ok) return;
    navigationItem().setTitle(webView_->title());
    if (loading_) {
        loading_->setHidesWhenStopped(true);
        loading_->stopAnimating();
    }
    // The title view goes (the item deletes it), so that the title shows.
    navigationItem().setTitleView(nullptr);
}

bool WebViewController::navigateHistory(int step) {
    if (!webView_) return false;
    // Only the sign of step counts: any negative value goes back one page. The result is false
    // when there is no page in that direction.
    if (step < 0 && webView_->canGoBack()) {
        webView_->goBack();
        return true;
    }
    if (step > 0 && webView_->canGoForward()) {
        webView_->goForward();
        return true;
    }
    return false;
}

void WebViewController::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        navigateHistory(event->button() == Qt::BackButton ? -1 : 1);
        // Accepted even when the history had nowhere to go, so the press does not travel on to the
        // parent widget.
        event->accept();
        return;
    }
    toolkit::ViewController::mousePressEvent(event);
}

bool WebViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // The history step is taken first, and the filter then answers true whatever its result,
        // so the page never handles these two buttons itself. Other presses pass through.
        if (press->button() == Qt::BackButton || press->button() == Qt::ForwardButton)
            return navigateHistory(press->button() == Qt::BackButton ? -1 : 1) || true;
    }
    return toolkit::ViewController::eventFilter(watched, event);
}

} // namespace shell

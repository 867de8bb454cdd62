/*
 * Decides where a navigation may go and, when no other backend is installed, opens allowed pages
 * outside the program. A load goes through mayLoad(), which sorts the URL with classify() and asks
 * the owner only about web targets. SystemBrowserPage::load() then updates the shown state and
 * emits its signals before it tells the owner how the navigation ended. The installed factory is
 * one value for the whole process, so setFactory() affects only later create() calls.
 */
#include "GUI/Toolkit/WebPage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <utility>

#include "GUI/Toolkit/Resources.h"
#include "Platform/Assert.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {

// Built on first use, so it is ready whenever setFactory() or create() first runs. It starts
// empty, which create() takes as the system browser.
WebPage::Factory& installedFactory() {
    static WebPage::Factory factory;
    return factory;
}

bool isWebScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}

// An outside URL for one log line: percent-encoded (no control characters), without what
// may carry a secret (user info, query, fragment), cut short.
std::string forLog(const QUrl& url) {
    constexpr int kMaxLength = 200;
    QByteArray text =
        url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded();
    if (text.size() > kMaxLength) text = text.left(kMaxLength) + "...";
    return text.toStdString();
}

} // namespace

WebPage::Target WebPage::classify(const QUrl& url, const QString& dataFolder) {
    if (!url.isValid() || url.isRelative()) return Target::Refused;
    if (isWebScheme(url)) return Target::Web;
    // Only the query is checked: "about:blank#top" passes, "about:blank?x" is refused.
    if (url.scheme() == QLatin1String("about"))
        return url.path() == QLatin1String("blank") && !url.hasQuery() ? Target::Web : Target::Refused;
    if (url.scheme() != QLatin1String("file") || !url.host().isEmpty() || dataFolder.isEmpty())
        return Target::Refused;
    // Both paths canonical, so neither ".." nor a symbolic link leads out of the folder.
    const QString root = QFileInfo(dataFolder).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so a missing page is refused
    // below.
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (root.isEmpty() || file.isEmpty() || !QFileInfo(file).isFile()) return Target::Refused;
    // The added slash keeps out siblings with the same prefix: root "/data/web" must not admit
    // "/data/web2/a.html".
    return file.startsWith(root + QLatin1Char('/')) ? Target::DataFolderPage : Target::Refused;
}

void WebPage::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<WebPage> WebPage::create(const WebPageSetup& setup) {
    // Must come before any constructor, since WebPage's dereferences the owner.
    VMR_ASSERT(setup.owner != nullptr, nullptr, "WebPage: a page needs an owner");
    if (const Factory& factory = installedFactory()) return factory(setup);
    return std::make_unique<SystemBrowserPage>(setup);
}

WebPage::WebPage(const WebPageSetup& setup)
    : platform::WebViewHost(*setup.owner, setup.loadingText, setup.scriptSenders),
      dataFolder_(setup.dataFolder.isEmpty() ? Resources::root() : setup.dataFolder) {}

WebPage::~WebPage() = default;

bool WebPage::mayLoad(const QUrl& url) {
    switch (classify(url, dataFolder_)) {
    case Target::DataFolderPage:
        return true;
    case Target::Web:
        if (policyForNavigationAction(url.toString(QUrl::FullyEncoded).toStdString()) ==
            NavigationPolicy::Allow)
            return true;
        break;
    case Target::Refused:
        VMR_LOG_WARNING("WebPage: refused to load %s", forLog(url).c_str());
        break;
    }
    // Reached by the owner's refusals as well, though only the Refused class is logged here.
    emit refused(url);
    return false;
}

bool WebPage::openOffSite(const QUrl& url) {
    if (!openInSystemBrowser(url)) return false;
    emit openedInBrowser(url);
    return true;
}

bool WebPage::openInSystemBrowser(const QUrl& url) {
    // openUrl() passes other schemes to whatever program handles them, so they stop here; load()
    // opens our own file pages without this function.
    if (!url.isValid() || !isWebScheme(url)) return false;
    return QDesktopServices::openUrl(url);
}

void WebPage::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit titleChanged(title_);
}

void WebPage::setProgress(double progress) {
    // Clamped before the comparison, so 1.2 after 1 emits nothing.
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == progress_) return;
    progress_ = progress;
    emit progressChanged(progress_);
}

void SystemBrowserPage::load(const QUrl& url) {
    if (!mayLoad(url)) return;
    setUrl(url);
    // Emits only when an earlier load left progress above 0.
    setProgress(0);
    emit loadStarted(url);
    provisionalNavigationStarted(url.toString(QUrl::FullyEncoded).toStdString());
    // "about:blank" has nothing to show; our own pages open as files, the rest as links.
    const bool blank = url.scheme() == QLatin1String("about");
    const bool opened =
        blank || (url.isLocalFile() ? QDesktopServices::openUrl(url) : openInSystemBrowser(url));
    // The owner hears last: it may end the page from its call.
    if (!opened) {
        // On failure url() already names the new page and progress stays at 0.
        emit loadFinished(false);
        provisionalNavigationFailed();
        return;
    }
    if (!blank) emit openedInBrowser(url);
    setProgress(1);
    emit loadFinished(true);
    // The owner may delete the page inside navigationCommitted(); the guarded pointer then turns
    // null and navigationFinished() is not called on a dead object.
    const QPointer<WebPage> alive(this);
    navigationCommitted();
    if (alive) navigationFinished(url.toString(QUrl::FullyEncoded).toStdString());
}

// Refuses even a base URL that load() would accept; url() and progress stay as they were, and no
// loadFinished() follows.
void SystemBrowserPage::setHtml(const QString&, const QUrl& baseUrl) {
    VMR_LOG_WARNING("WebPage: the system browser shows no page text (base %s)", forLog(baseUrl).c_str());
    emit refused(baseUrl);
}

} // namespace toolkit

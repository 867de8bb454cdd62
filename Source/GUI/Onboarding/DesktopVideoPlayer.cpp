/*
 * Resolves a help video's id to a web or local-file address and passes that address to an opener
 * outside the application. load() must come before play(): it stores the address and reports
 * ready, and play() does nothing on a player that is not ready. Outcomes travel back through the
 * base class's state reports. The widget from view() is a plain black surface.
 */
#include "GUI/Onboarding/DesktopVideoPlayer.h"

#include <QDesktopServices>
#include <QPalette>
#include <QWidget>
#include <utility>

#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/Logger.h"

namespace onboarding {

namespace {

constexpr const char* kFrenchLanguage = "fr";

QString localVideoPageName() {
    const bool french = toolkit::Texts::get(QString::fromLatin1(DesktopVideoPlayer::kLanguageKey)) ==
                        QLatin1String(kFrenchLanguage);
    return french ? QStringLiteral("GUI/Help/videos_fr.html") : QStringLiteral("GUI/Help/videos_en.html");
}

} // namespace

DesktopVideoPlayer::DesktopVideoPlayer(Opener opener) : opener_(std::move(opener)) {
    // Calling an empty std::function throws, so the default is filled in here and play() can call
    // opener_ unchecked.
    if (!opener_) opener_ = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
}

DesktopVideoPlayer::~DesktopVideoPlayer() {
    // The QPointer is null once a parent widget has destroyed the view, which makes this delete a
    // no-op; otherwise the view goes with its player, whatever its parent.
    delete view_.data();
}

void DesktopVideoPlayer::install() {
    toolkit::VideoPlayer::setFactory([] { return std::make_unique<DesktopVideoPlayer>(); });
}

QUrl DesktopVideoPlayer::addressFromPattern(const QString& pattern, const QString& id, QString* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = QString::fromLatin1(reason);
        return QUrl();
    };
    const QString placeholder = QString::fromLatin1(kIdPlaceholder);
    if (pattern.count(placeholder) != 1) return refuse("it must hold {id} exactly once");
    QString filled = pattern;
    // Encoding keeps the id inside its place in the address: "a/b?c" becomes "a%2Fb%3Fc" and adds
    // neither a path segment nor a query.
    filled.replace(placeholder, QString::fromLatin1(QUrl::toPercentEncoding(id)));
    const QUrl address(filled, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty())
        return refuse("it must be an https address");
    return address;
}

QUrl DesktopVideoPlayer::addressFor(const QString& id) {
    if (id.isEmpty()) return {};
    const QString pattern = qEnvironmentVariable(kUrlVariable).trimmed();
    if (!pattern.isEmpty()) {
        QString why;
        const QUrl address = addressFromPattern(pattern, id, &why);
        if (address.isValid()) return address;
        VMR_LOG_WARNING("DesktopVideoPlayer: %s is refused (%s); the local page is used", kUrlVariable,
                        why.toStdString().c_str());
    }
    const QString page = toolkit::Resources::path(localVideoPageName());
    if (page.isEmpty()) return {};
    QUrl address = QUrl::fromLocalFile(page);
    // The id is encoded already; QUrl::DecodedMode would take each "%" as a literal character and
    // encode it again.
    address.setFragment(QString::fromLatin1(QUrl::toPercentEncoding(id)), QUrl::StrictMode);
    return address;
}

QWidget* DesktopVideoPlayer::view() {
    if (!view_) {
        view_ = new QWidget;
        view_->setObjectName(QStringLiteral("desktopVideoPlayerView"));
        view_->setAutoFillBackground(true);
        QPalette palette = view_->palette();
        palette.setColor(QPalette::Window, Qt::black);
        view_->setPalette(palette);
    }
    return view_;
}

void DesktopVideoPlayer::load(const QString& id) {
    resetForLoad();
    address_ = addressFor(id);
    if (address_.isEmpty()) {
        // An empty id also ends here, but without a warning: only a non-empty id points to a page
        // that could not be found.
        if (!id.isEmpty())
            VMR_LOG_WARNING("DesktopVideoPlayer: no page for the help videos in the data folder");
        setState(State::Unknown);
        return;
    }
    reportReady();
}

void DesktopVideoPlayer::play() {
    if (!isReady()) return;
    if (!opener_(address_)) {
        VMR_LOG_WARNING("DesktopVideoPlayer: the browser could not open the video's address");
        setState(State::Unknown);
        return;
    }
    setState(State::Ended);
}

// Nothing plays inside the application.
void DesktopVideoPlayer::pause() {}

void DesktopVideoPlayer::stop() {
    if (isReady()) setState(State::Cued);
}

} // namespace onboarding

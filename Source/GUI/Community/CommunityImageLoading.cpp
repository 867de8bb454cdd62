/*
 * Keeps one process-wide pointer to the image cache and runs one cancellable load at a time
 * through it. load() first calls cancel(), which advances generation_, then gives the cache a
 * callback that remembers the generation it started under. Only a callback whose generation is
 * still current reaches finished(), which stops the spinner and shows the image; a later load() or
 * cancel() turns older callbacks into no-ops.
 */
#include "GUI/Community/CommunityImageLoading.h"

#include <QString>
#include <QUrl>

#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/ImageView.h"

namespace community {

namespace {
toolkit::ImageCache* installedCache = nullptr;
} // namespace

void setCommunityImageCache(toolkit::ImageCache* cache) {
    installedCache = cache;
}

toolkit::ImageCache* communityImageCache() {
    return installedCache;
}

RemoteImageLoad::RemoteImageLoad(toolkit::ImageView* view, toolkit::ActivityIndicator* spinner)
    : view_(view), spinner_(spinner) {
    spinner_->setHidesWhenStopped(true);
    spinner_->stopAnimating();
}

RemoteImageLoad::~RemoteImageLoad() {
    cancel();
}

void RemoteImageLoad::cancel() {
    ++generation_;
    if (token_ != 0 && installedCache) installedCache->cancel(token_);
    token_ = 0;
    loading_ = false;
    spinner_->stopAnimating();
}

void RemoteImageLoad::load(const std::optional<Address>& address, QObject* owner) {
    cancel();
    view_->setImage(QImage());
    toolkit::ImageCache* cache = installedCache;
    if (!address || !cache) return;
    const uint64_t generation = generation_;
    loading_ = true;
    spinner_->startAnimating();
    const QUrl url(QString::fromStdString(address->text()), QUrl::StrictMode);
    // A refused address answers at once, before load() returns: the generation tells.
    const toolkit::ImageCache::Token token =
        cache->load(url, view_->size(), view_->devicePixelRatioF(), {}, owner,
                    [this, generation](const QImage& image, const QString&) {
                        if (generation == generation_) finished(image);
                    });
    // A callback that has already run cleared loading_, so its spent token is not stored and a
    // later cancel() has nothing to withdraw.
    if (loading_ && generation == generation_) token_ = token;
}

void RemoteImageLoad::finished(const QImage& image) {
    token_ = 0;
    loading_ = false;
    spinner_->stopAnimating();
    view_->setImage(image);
}

} // namespace community

#pragma once
// Remote images of the community views (posters, screenshots) go through one image cache,
// which the application installs at start-up and removes before it destroys the cache;
// without one, nothing loads and the views stay empty.
//
// RemoteImageLoad puts one remote image into an image view: the image scaled to the
// view's size × its device pixel ratio (the cache keeps the original for other sizes),
// a spinner over the view while it loads, no placeholder. A new load or cancel() drops the
// one in progress, so a reused cell never shows the image of its previous item. Only
// https addresses load (the cache refuses the others); a failure leaves the view empty.
// Main thread.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <optional>

#include "GUI/CommunityClient/Address.h"
#include "GUI/Toolkit/ImageCache.h"

namespace toolkit {
class ActivityIndicator;
class ImageView;
} // namespace toolkit

namespace community {

// Not owned; null removes it.
void setCommunityImageCache(toolkit::ImageCache* cache);
toolkit::ImageCache* communityImageCache();

class RemoteImageLoad {
public:
    // Both views belong to the caller and outlive this object.
    RemoteImageLoad(toolkit::ImageView* view, toolkit::ActivityIndicator* spinner);
    ~RemoteImageLoad();
    RemoteImageLoad(const RemoteImageLoad&) = delete;
    RemoteImageLoad& operator=(const RemoteImageLoad&) = delete;

    // Empties the view and loads `address` into it (none: it stays empty). `owner` ends
    // the load with it.
    void load(const std::optional<Address>& address, QObject* owner);
    // Drops the load in progress; the view keeps what it shows.
    void cancel();
    bool isLoading() const { return loading_; }

private:
    void finished(const QImage& image);

    toolkit::ImageView* view_;
    toolkit::ActivityIndicator* spinner_;
    toolkit::ImageCache::Token token_ = 0;
    uint64_t generation_ = 0; // the load a callback belongs to
    bool loading_ = false;
};

} // namespace community

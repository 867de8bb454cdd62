#pragma once
// Where the image cache gets the bytes of an image it has neither in memory nor on disk.
// NetworkImageFetcher asks the platform's network manager (certificate checks always on,
// bodies capped); tests give the cache a fake that answers when told. Main thread: the
// answer comes on the main thread, once.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
class NetworkManager;
}

namespace toolkit {

class ImageFetcher {
public:
    // `error` is empty on success.
    using Reply = std::function<void(const QByteArray& body, const QString& error)>;

    virtual ~ImageFetcher() = default;
    // Fetches `url`; a body above `maxBytes` is an error. False when no request was made
    // (the reply then never runs).
    virtual bool fetch(const QUrl& url, int64_t maxBytes, Reply reply) = 0;
};

class NetworkImageFetcher : public ImageFetcher {
public:
    explicit NetworkImageFetcher(std::unique_ptr<platform::NetworkManager> network);
    ~NetworkImageFetcher() override;

    bool fetch(const QUrl& url, int64_t maxBytes, Reply reply) override;

private:
    std::unique_ptr<platform::NetworkManager> network_;
};

} // namespace toolkit

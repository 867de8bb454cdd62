/*
 * Runs one image request as a GET on the network manager it owns and folds the outcome into a
 * two-part reply: the bytes with an empty error, or no bytes with a reason.
 */
#include "GUI/Toolkit/ImageFetcher.h"

#include "Platform/NetworkManager.h"

namespace toolkit {

NetworkImageFetcher::NetworkImageFetcher(std::unique_ptr<platform::NetworkManager> network)
    : network_(std::move(network)) {}

// Defined here, where NetworkManager is a complete type, because destroying the unique_ptr needs
// its destructor.
NetworkImageFetcher::~NetworkImageFetcher() = default;

bool NetworkImageFetcher::fetch(const QUrl& url, int64_t maxBytes, Reply reply) {
    // The cap is the manager's own: a larger answer ends the transfer, so it is never
    // held in memory whole.
    network_->setMaxBodyBytes(uint64_t(maxBytes));
    return network_->get(url.toString(QUrl::FullyEncoded).toStdString(),
                         [reply = std::move(reply)](platform::NetworkStatusCode status,
                                                    const std::string& statusText, int32_t httpCode,
                                                    const std::string&, const std::string& body) {
                             // A finished transfer still has to carry a code from 200 to 299, so
                             // the page behind a 404 becomes the error "HTTP 404" and not image
                             // bytes.
                             if (status != platform::NetworkStatusCode::Finished)
                                 reply({}, QString::fromStdString(statusText));
                             else if (httpCode < 200 || httpCode > 299)
                                 reply({}, QStringLiteral("HTTP %1").arg(httpCode));
                             else
                                 reply(QByteArray::fromStdString(body), {});
                         });
}

} // namespace toolkit

/*
 * Builds the description of a transport failure from a fixed prefix and a text chosen by the
 * failure's kind.
 */
#include "GUI/CommunityClient/Reply.h"

#include "GUI/CommunityClient/TransportFailureTexts.h"

namespace community {

std::string transportFailureDescription(platform::NetworkFailure kind, std::string_view languageCode) {
    const TransportFailureTexts& row = transportFailureTextsFor(languageCode);
    // Only borrows the row's text or a literal; the return copies it into an owned string.
    std::string_view text;
    switch (kind) {
    case platform::NetworkFailure::offline:
        text = row.noConnection;
        break;
    case platform::NetworkFailure::timedOut:
        text = row.timedOut;
        break;
    case platform::NetworkFailure::cannotConnect:
        text = row.cannotConnect;
        break;
    case platform::NetworkFailure::tooLarge:
        text = "The server's answer is larger than the client accepts.";
        break;
    case platform::NetworkFailure::tls:
        text = "A secure connection to the server could not be made.";
        break;
    // A kind of none shares the general text, so the prefix is never left without a sentence after
    // it.
    case platform::NetworkFailure::none:
    case platform::NetworkFailure::other:
        text = "The request could not be completed.";
        break;
    }
    return std::string(kTransportFailurePrefix) + std::string(text);
}

} // namespace community

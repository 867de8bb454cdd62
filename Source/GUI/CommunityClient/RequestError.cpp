/*
 * Translates the network layer's failure kinds into those of the loader's error, keeping the
 * description as given.
 */
#include "GUI/CommunityClient/RequestError.h"

namespace community {

RequestError RequestError::transport(platform::NetworkFailure failure, std::string description) {
    Kind kind = Kind::other;
    switch (failure) {
    case platform::NetworkFailure::offline:
        kind = Kind::offline;
        break;
    case platform::NetworkFailure::timedOut:
        kind = Kind::timedOut;
        break;
    case platform::NetworkFailure::cannotConnect:
        kind = Kind::cannotConnect;
        break;
    case platform::NetworkFailure::tooLarge:
        kind = Kind::tooLarge;
        break;
    case platform::NetworkFailure::tls:
        kind = Kind::tls;
        break;
    // Both keep the initial Kind::other. No case yields badReply or cancelled, which have
    // factories of their own.
    case platform::NetworkFailure::none:
    case platform::NetworkFailure::other:
        break;
    }
    return {kind, std::move(description)};
}

} // namespace community

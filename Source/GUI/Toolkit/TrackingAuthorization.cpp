/*
 * Answers an authorization request synchronously, inside the call, tolerating an empty handler,
 * and keeps no state.
 */
#include "GUI/Toolkit/TrackingAuthorization.h"

namespace toolkit {

void TrackingAuthorization::requestAuthorization(Handler handler) {
    if (handler) handler(kRestricted);
}

QString TrackingAuthorization::advertisingIdentifier() const {
    return QString::fromLatin1(kZeroIdentifier);
}

} // namespace toolkit

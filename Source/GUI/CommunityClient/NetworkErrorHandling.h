#pragma once
// The alert texts of a failed community exchange. A screen passes the failure text (the
// error text of the CommunityError it received, or the HTTP client's description of a
// failure) and shows what comes back. Both functions compare the whole text with a fixed
// list (the service's own messages and the transport failure texts of sixteen languages)
// after putting both sides in NFC, with no trimming and no case folding; the first equal
// text picks a localisation key, and the key's localized text is returned. Stateless;
// main thread (the localised look-up).

#include <string>

namespace community {

// The key of the alert message for `failure`: "ALERT_ERROR_OCCURED_DESCRITPION" for a
// text in no row. Exposed for the tests and the request layer; screens call
// handleNetworkError.
std::string networkErrorMessageKey(const std::string& failure);
// The key of the alert title: "TEXT_ERROR" for the recognised texts,
// "ERROR_POPUP_NO_INTERNET_TITLE" for every other text.
std::string networkErrorTitleKey(const std::string& failure);

// Logs "handleNetworkError: " + `failure` (each call, the empty text included), then
// returns the localized text of networkErrorMessageKey(failure).
std::string handleNetworkError(const std::string& failure);
// The localized text of networkErrorTitleKey(failure); logs nothing.
std::string handleNetworkErrorTitle(const std::string& failure);

} // namespace community

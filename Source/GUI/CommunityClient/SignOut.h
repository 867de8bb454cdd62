#pragma once
// Ending a community session, and withdrawing the social network's permissions after an
// account of that kind was deleted. Both work on the installed stored session
// (StoredSession::installed()) and the client's services (the trophies hook, the social
// network's login kit, the graph service's address). Main thread.

#include <cstdint>
#include <functional>

namespace community {

// Clears the session for a profile of kind `profileType`, in this order:
//   1. kind 2: "appleToken" emptied;
//   2. logOutSocialNetwork(kind);
//   3. kinds 2 and 3: "loginName" emptied and the "pass" item removed;
//   4. "vmraToken" and "avatar" emptied;
//   5. the signed-out user stored;
//   6. "profileType" set to 0;
//   7. the core's trophies reset (ClientServices::resetTrophies);
//   8. the shared loader's favourite and like lists emptied, so that the next account
//      never shows this one's marks.
// "fbUserId" and "rank" stay whatever the kind. True when every write worked; the steps
// go on after a failed one.
bool signOut(int64_t profileType);

// For kind 3 only: the social network's login kit logs out, then "fbToken" is emptied.
void logOutSocialNetwork(int64_t profileType);

// Asks the graph service to withdraw every permission that the user granted to the app:
// DELETE <graph base>/<user id>/permissions?access_token=<token>, the id and the token
// percent-encoded. The id is "fbUserId", else the kit's current profile's (loaded first);
// the token the kit's current one when it has not expired, else "fbToken". The outcome
// goes to the log only ("Révocation Facebook réussie" for a 2xx answer, "Échec de la
// révocation Facebook : " with the status or the failure otherwise); neither the token
// nor the address is logged. `ready` runs once, when the request has been handed to the
// network or given up (no user id), so that the caller signs out only then: a log-out of
// the kit before the profile came would lose the id.
void revokeSocialNetworkPermissions(std::function<void()> ready = {});

} // namespace community

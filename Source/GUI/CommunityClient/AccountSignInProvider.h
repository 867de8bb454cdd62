#pragma once
// The platform's account sign-in service as the community client uses it: an
// authorisation request with the scopes it asks for, which ends in a platform-account
// credential, a credential of another kind or an error; and the state of an earlier
// credential, asked by user identifier. No such service exists on Linux, so none is
// installed by default: accountSignInProvider() then gives a stand-in whose request ends
// in kAccountSignInUnavailable and whose state query ends in kCredentialStateUnavailable.
// Tests install a recording fake. Completions run once, on the main queue of the
// client's services (at once without one). Main thread.
//
// The user identifier opens the community account alone (it is sent with a placeholder
// password), so it is a credential: log lines carry it masked (withIdentifierMasked).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace community {

enum class AccountSignInScope { fullName, email };

struct AccountSignInRequest {
    std::vector<AccountSignInScope> requestedScopes;
};

// The request the sign-in screen makes: the full name, then the e-mail.
AccountSignInRequest platformAccountRequest();

// The platform account's identity; each part the service may leave out.
struct PlatformAccountCredential {
    std::string userId;
    std::optional<std::string> givenName;
    std::optional<std::string> familyName;
    std::optional<std::string> email;
};

// A credential of another kind (a stored password, say), known by its description only.
struct OtherAccountCredential {
    std::string description;
};

// A failed or cancelled request, with its localised description.
struct AccountSignInError {
    std::string localizedDescription;
};

using AccountAuthorization =
    std::variant<PlatformAccountCredential, OtherAccountCredential, AccountSignInError>;

enum class AccountCredentialState { authorized, revoked, notFound };
using AccountCredentialStateResult = std::variant<AccountCredentialState, AccountSignInError>;

class AccountSignInProvider {
public:
    using AuthorizationCompletion = std::function<void(const AccountAuthorization&)>;
    using StateCompletion = std::function<void(const AccountCredentialStateResult&)>;

    virtual ~AccountSignInProvider() = default;

    // Whether the platform offers this sign-in here; the sign-in form shows its button
    // only then. An installed provider is; the stand-in of a system without one is not.
    virtual bool isAvailable() const { return true; }

    // Shows the platform's own sheet and ends with what the user chose.
    virtual void performRequest(const AccountSignInRequest& request, AuthorizationCompletion completion) = 0;
    virtual void credentialState(const std::string& userId, StateCompletion completion) = 0;
};

inline constexpr const char* kAccountSignInUnavailable =
    "Sign in with a platform account is not available on this system.";
inline constexpr const char* kCredentialStateUnavailable = "provider unavailable";

// Installs `provider` (null: none) and returns the one installed before.
std::shared_ptr<AccountSignInProvider>
installAccountSignInProvider(std::shared_ptr<AccountSignInProvider> provider);
// The installed provider, else the stand-in above.
AccountSignInProvider& accountSignInProvider();
// The state of the credential of `userId`, through accountSignInProvider().
void credentialState(const std::string& userId, AccountSignInProvider::StateCompletion completion);

// A credential's text for a log line: the kind, and the identifier masked.
std::string credentialDescription(const AccountAuthorization& authorization);
// `line` with every occurrence of `identifier` replaced by kLogMask (an empty identifier
// changes nothing).
std::string withIdentifierMasked(std::string line, std::string_view identifier);

} // namespace community

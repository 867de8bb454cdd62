#pragma once
// The account routes of the community service's stand-in, on members and session tokens
// kept in memory, installed as responders of a FakeCommunityServer:
//   POST  authentication_token   "pass" read back (Base64, then AES-256-CBC with the
//                                test's key and vector) and checked against the member's
//                                digest: 200 {"token":…}, else 401 "Invalid credentials."
//   GET   api/me                 Bearer check: 200 {"me":{…}} (dates in the wire form),
//                                else 401 "Expired JWT Token"
//   POST  api/register           "passcrypte" a digest and "pass" "": 201 with the new
//                                member; a login in use: 400 "login: This value is
//                                already used."; anything else 400
//   POST  api/oauth              the member of that external id (200), else a new one (201),
//                                with a session token in the record
//   PATCH api/users/{id}         Bearer check for that member; merge-patch of the keys
//                                present ("passcrypte" replaces the digest): 200
//   POST  api/password_reset     a known "email": 200 {"error":false,…}; else 400
//                                {"error":true,…}; the message in "Accept-Language"'s words
//   GET   api/me/delete          Bearer check; the member and its tokens removed: 200
//   GET   api/activities         200, the list set (two entries at first)
//   POST  api/user/newsletter    Bearer check; "actif" kept: 200 {"actif":n}
//   GET   api/trophies/fulllist/{id}  200, the member's trophies ("[]" unless set); 404
//                                for an unknown member
// A member's password is known here only as its digest, md5(salt + password), as the
// service keeps it. Thread-safe (the server answers on threads of its own).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"

namespace community::testing {

struct AccountSecrets {
    std::string passwordKey;    // 32 characters
    std::string passwordVector; // 16 characters
    std::string salt;           // 20 characters
};

// Values of the test's own, in the shape the settings ask for.
AccountSecrets testAccountSecrets();

class FakeAccountService {
public:
    // Installs the routes on `server`, which must outlive this object's use by it (the
    // responders hold this object through a shared state, so either may go first).
    FakeAccountService(FakeCommunityServer& server, AccountSecrets secrets);

    // Adds a member who signs in with `password`; its id is `user.id` (0: the next free).
    int64_t addMember(CommunityUser user, const std::string& password);
    // A session token of the member, as a sign-in gives one.
    std::string signIn(int64_t id);
    // Every token ends: later Bearer checks fail.
    void expireTokens();

    std::optional<CommunityUser> member(int64_t id) const;
    std::optional<int64_t> newsletterOf(int64_t id) const;
    void setTrophies(int64_t id, std::string jsonArray);
    void setActivities(std::string jsonArray);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace community::testing

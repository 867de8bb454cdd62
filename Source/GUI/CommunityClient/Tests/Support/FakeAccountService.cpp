/*
 * Answers the account requests of tests from members, session tokens and an activity list held in
 * one State. The constructor registers a State method per route; each handler locks the mutex,
 * finds the member by login, external id or Bearer token, and answers with that member's record as
 * JSON. Sign-in by password or external id creates the tokens that the profile, newsletter and
 * deletion routes look up. The public methods work on the same State under the same lock, so a
 * test can prepare members before a request and inspect them after it.
 */
#include "GUI/CommunityClient/Tests/Support/FakeAccountService.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "GUI/CommunityClient/JsonObjectWriter.h"
#include "GUI/CommunityClient/Md5.h"

namespace community::testing {

namespace {

using Json = nlohmann::json;
using Answer = FakeCommunityServer::Answer;
using Request = FakeCommunityServer::Request;

// The status is repeated as "code" in the body, so a client may read either one.
Answer error(int status, const std::string& message) {
    return Answer::json(status, Json{{"code", status}, {"message", message}}.dump());
}

// Takes padded Base64 only: an empty text, or a length that is not a multiple of 4, gives nullopt
// before OpenSSL is called.
std::optional<std::string> fromBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    size_t size = static_cast<size_t>(decoded);
    // EVP_DecodeBlock counts padding as zero bytes, so one byte is dropped for each trailing '='.
    // For example "TWE=" decodes to 3 bytes, and one '=' leaves the 2 real ones.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    bytes.resize(size);
    return bytes;
}

// Gives nullopt when the key or vector has the wrong length, or when OpenSSL refuses the data, as
// it does when the length is not whole blocks or the padding is wrong. token() turns that into a
// 401.
std::optional<std::string> decrypted(const std::string& cipher, const AccountSecrets& secrets) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context) return std::nullopt;
    // One block of 16 bytes more than the input, the room that OpenSSL asks for when it writes
    // decrypted output.
    std::string plain(cipher.size() + 16, '\0');
    int written = 0, finalWritten = 0;
    // The lengths are tested first because OpenSSL reads 32 and 16 bytes through bare pointers.
    // The chain stops at the first failure but still reaches the single free below, so the context
    // is released on either outcome.
    const bool ok =
        secrets.passwordKey.size() == 32 && secrets.passwordVector.size() == 16 &&
        EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(secrets.passwordKey.data()),
                           reinterpret_cast<const unsigned char*>(secrets.passwordVector.data())) == 1 &&
        EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(plain.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) == 1 &&
        EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char*>(plain.data()) + written,
                            &finalWritten) == 1;
    EVP_CIPHER_CTX_free(context);
    if (!ok) return std::nullopt;
    // Cuts off the spare room and the padding. For a 5-character password in one 16-byte block,
    // the update holds the block back and writes 0, the final step writes 5, and 5 bytes remain.
    plain.resize(static_cast<size_t>(written + finalWritten));
    return plain;
}

// Accepts 32 lower-case hexadecimal characters; upper-case letters are refused.
bool isDigest(const Json& value) {
    if (!value.is_string()) return false;
    const std::string text = value.get<std::string>();
    if (text.size() != 32) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Parsing is told not to throw, so a malformed body, or one that is not an object, becomes a null
// value. Callers test is_object(), or go through text(), which finds no key in a null value.
Json bodyOf(const Request& request) {
    Json body = Json::parse(request.body, nullptr, false);
    return body.is_object() ? body : Json();
}

// The lookup is by exact name, and the callers here pass names in lower case. A missing header
// reads as an empty string.
std::string header(const Request& request, const std::string& name) {
    const auto found = request.headers.find(name);
    return found == request.headers.end() ? std::string() : found->second;
}

// A missing key and a value that is not a string both read as empty, so callers need only one test
// for "not given".
std::string text(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

struct FakeAccountService::State {
    struct Member {
        CommunityUser user;
        // Compared with md5(salt + password) at sign-in. It is empty for a member made by oauth(),
        // and no MD5 digest is empty, so such a member cannot sign in with a password until
        // patch() sets one.
        std::string digest;
        // Empty until the newsletter route has stored a value.
        std::optional<int64_t> newsletter;
        // JSON text sent as it stands, so it must be a valid array.
        std::string trophies = "[]";
    };

    AccountSecrets secrets;
    // Guards the members, tokens, counters and activities. It is not recursive: a method that has
    // locked it must not call another one that locks.
    mutable std::mutex mutex;
    std::map<int64_t, Member> members;
    // Token to member id. Several tokens may name one member, since each sign-in adds one and
    // leaves the earlier ones valid.
    std::map<std::string, int64_t> tokens;
    int64_t nextId = 1;
    int64_t nextToken = 1;
    std::string activities =
        R"([{"membre_activite_id":"1","membre_activite_name":"architect","membre_activite_valid":"1","content":"Architect"},)"
        R"({"membre_activite_id":"2","membre_activite_name":"student","membre_activite_valid":"1","content":"Student"}])";

    // Under the lock.
    std::string newToken(int64_t id) {
        // The counter makes each token different even for the same member: the first two for
        // member 7 end in "member7.1" and "member7.2".
        const std::string token =
            "eyJ0eXAiOiJKV1QifQ.member" + std::to_string(id) + "." + std::to_string(nextToken++);
        tokens[token] = id;
        return token;
    }
    // Called under the lock. An id already in use has its member replaced, digest, newsletter and
    // trophies included.
    int64_t add(CommunityUser user, std::string digest) {
        if (user.id == 0) user.id = nextId;
        // A fixed date rather than the clock's, so that test results stay the same from run to
        // run.
        if (!user.inscriptionDate) user.inscriptionDate = CommunityDate::fromUnixSeconds(1709287200);
        // Keeps nextId above the ids added so far: after a member with id 10, the next one added
        // with id 0 gets 11.
        nextId = std::max(nextId, user.id + 1);
        // Read before the record is moved into the map on the next line.
        const int64_t id = user.id;
        members[id] = Member{std::move(user), std::move(digest), std::nullopt, "[]"};
        return id;
    }
    // The member that the request's Bearer token names.
    Member* bearer(const Request& request) {
        // The pointer returned leads into the members map, so it may be used only while the caller
        // holds the lock and until that member is erased. A missing header, another scheme, an
        // unknown token and a token without a member all give null.
        const std::string value = header(request, "authorization");
        const std::string prefix = "Bearer ";
        if (value.rfind(prefix, 0) != 0) return nullptr;
        const auto token = tokens.find(value.substr(prefix.size()));
        if (token == tokens.end()) return nullptr;
        const auto member = members.find(token->second);
        return member == members.end() ? nullptr : &member->second;
    }
    // A linear search in id order; like bearer(), it returns a pointer to be used under the lock.
    Member* byLogin(const std::string& login) {
        for (auto& [id, member] : members)
            if (member.user.login == login) return &member;
        return nullptr;
    }

    static std::string userJson(const CommunityUser& user) { return encodeJson(user).value_or("{}"); }

    Answer token(const Request& request) {
        const Json body = bodyOf(request);
        std::lock_guard<std::mutex> lock(mutex);
        // Unknown login, unreadable cipher and wrong password all end in the same 401, so the
        // client cannot tell which it was.
        Member* member = byLogin(text(body, "login"));
        const std::optional<std::string> cipher = fromBase64(text(body, "pass"));
        const std::optional<std::string> password = cipher ? decrypted(*cipher, secrets) : std::nullopt;
        if (!member || !password || md5Hex(secrets.salt + *password) != member->digest)
            return error(401, "Invalid credentials.");
        return Answer::json(200, Json{{"token", newToken(member->user.id)}}.dump());
    }

    Answer me(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        const Member* member = bearer(request);
        if (!member) return error(401, "Expired JWT Token");
        return Answer::json(200, R"({"me":)" + userJson(member->user) + "}");
    }

    Answer registration(const Request& request) {
        const Json body = bodyOf(request);
        // For a body that is not an object both iterators are set to end(), and the test below
        // rejects it before either is read.
        const auto pass = body.is_object() ? body.find("pass") : body.end();
        const auto digest = body.is_object() ? body.find("passcrypte") : body.end();
        // "pass" must be present and empty: the password arrives only as its digest, and a request
        // that also carries it in clear text is refused.
        if (!body.is_object() || digest == body.end() || !isDigest(*digest) || pass == body.end() ||
            *pass != "" || text(body, "login").empty())
            return error(400, "Invalid registration.");
        // Held from the login check to the insertion, so two requests with the same login at the
        // same time cannot both succeed.
        std::lock_guard<std::mutex> lock(mutex);
        if (byLogin(text(body, "login"))) return error(400, "login: This value is already used.");
        // The member as the body describes it, without its password.
        Json fields = body;
        // Erased from a copy, which leaves the digest iterator into body valid for its use below.
        fields.erase("pass");
        fields.erase("passcrypte");
        // Overrides an id sent by the client. nextId itself moves on only in add(), so a record
        // that fails to decode uses up no id.
        fields["id"] = nextId;
        std::optional<CommunityUser> made = decodeJson<CommunityUser>(fields.dump());
        if (!made) return error(400, "Invalid registration.");
        const int64_t id = add(*made, digest->get<std::string>());
        // Read back from the map so that the answer includes what add() filled in, such as the
        // inscription date.
        return Answer::json(201, userJson(members[id].user));
    }

    Answer oauth(const Request& request) {
        const Json body = bodyOf(request);
        const std::string facebook = text(body, "facebookId");
        const std::string apple = text(body, "appleSigninSubject");
        // At least one external id is needed. With both given, a member that matches either one is
        // taken.
        if (facebook.empty() && apple.empty()) return error(400, "Provided username is not valid");
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& [id, member] : members)
            if ((!facebook.empty() && member.user.facebookID == facebook) ||
                (!apple.empty() && member.user.appleSignInSubject == apple)) {
                // The token goes on a copy: the stored member never receives it, so /api/me does
                // not return it from here.
                CommunityUser user = member.user;
                user.token = newToken(id);
                return Answer::json(200, userJson(user));
            }
        CommunityUser made;
        made.login = text(body, "login");
        made.email = text(body, "email");
        if (!facebook.empty()) made.facebookID = facebook;
        if (!apple.empty()) made.appleSignInSubject = apple;
        // No password comes with an external sign-in, hence the empty digest.
        const int64_t id = add(made, std::string());
        CommunityUser user = members[id].user;
        user.token = newToken(id);
        return Answer::json(201, userJson(user));
    }

    Answer patch(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        Member* member = bearer(request);
        if (!member) return error(401, "Expired JWT Token");
        // A valid token opens only its own member: the token of member 7 gets 403 on /api/users/8.
        if (request.path != "/api/users/" + std::to_string(member->user.id))
            return error(403, "Access Denied.");
        const Json changes = bodyOf(request);
        if (!changes.is_object()) return error(400, "Invalid body.");
        // The merge is done on JSON: the present record is encoded, the top-level keys sent
        // replace theirs whole, and the result is decoded again. Keys that were not sent keep
        // their values.
        Json user = Json::parse(userJson(member->user));
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            // The two password keys are kept out of the record. "passcrypte" goes to the digest if
            // it is a string, and "pass" is dropped.
            if (it.key() == "passcrypte")
                member->digest = it->is_string() ? it->get<std::string>() : member->digest;
            else if (it.key() != "pass")
                user[it.key()] = *it;
        }
        // Decoding checks the types of the merged record; if it fails, the stored user is left as
        // it was.
        std::optional<CommunityUser> changed = decodeJson<CommunityUser>(user.dump());
        if (!changed) return error(400, "Invalid value.");
        member->user = *changed;
        return Answer::json(200, userJson(member->user));
    }

    Answer passwordReset(const Request& request) {
        const std::string email = text(bodyOf(request), "email");
        // Only the exact value "fr" gives French; "fr-FR" or a list of languages gets the English
        // message.
        const bool french = header(request, "accept-language") == "fr";
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [id, member] : members)
            if (!email.empty() && member.user.email == email)
                return Answer::json(200, Json{{"error", false},
                                              {"code", "200"},
                                              {"message", french ? "Un e-mail vous a été envoyé."
                                                                 : "An e-mail has been sent."}}
                                             .dump());
        // The "code" in the body is a string and differs from the HTTP status: 400 outside, "404"
        // inside.
        return Answer::json(400, Json{{"error", true},
                                      {"code", "404"},
                                      {"message", french ? "Adresse inconnue." : "Unknown address."}}
                                     .dump());
    }

    Answer remove(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        Member* member = bearer(request);
        if (!member) return error(401, "Expired JWT Token");
        // A copy, because erasing the member below leaves the pointer dangling while the answer
        // still needs the record.
        const CommunityUser user = member->user;
        // Every token of the member goes, not just the one presented; a token left behind would
        // work again if a member were later added under the same id.
        for (auto it = tokens.begin(); it != tokens.end();)
            it = it->second == user.id ? tokens.erase(it) : std::next(it);
        members.erase(user.id);
        return Answer::json(200, userJson(user));
    }

    Answer newsletter(const Request& request) {
        const Json body = bodyOf(request);
        std::lock_guard<std::mutex> lock(mutex);
        Member* member = bearer(request);
        if (!member) return error(401, "Expired JWT Token");
        const auto actif = body.is_object() ? body.find("actif") : body.end();
        // Only a JSON integer passes: true, "1" and 1.0 are answered with 400.
        if (actif == body.end() || !actif->is_number_integer()) return error(400, "Invalid body.");
        member->newsletter = actif->get<int64_t>();
        return Answer::json(200, Json{{"actif", *member->newsletter}}.dump());
    }

    Answer trophies(const Request& request) {
        // Needs no token. The whole path is compared with each member's, so "/07" does not find
        // member 7.
        const std::string prefix = "/api/trophies/fulllist/";
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [id, member] : members)
            if (request.path == prefix + std::to_string(id)) return Answer::json(200, member.trophies);
        return error(404, "Not Found");
    }
};

// The key must stay 32 bytes and the vector 16, or decrypted() refuses every password.
AccountSecrets testAccountSecrets() {
    return {"k3y-of-the-tests-0123456789abcde", "vector-of-tests!", "salt-of-the-tests-20"};
}

FakeAccountService::FakeAccountService(FakeCommunityServer& server, AccountSecrets secrets)
    : state_(std::make_shared<State>()) {
    state_->secrets = std::move(secrets);
    // Each responder captures its own copy of the shared pointer, so State lives on while the
    // server still holds the responder, even after this object is gone. The server reference is
    // used only during construction.
    const auto route = [&server, state = state_](const char* method, const char* path,
                                                 Answer (State::*answer)(const Request&)) {
        server.respond(method, path,
                       [state, answer](const Request& request) { return ((*state).*answer)(request); });
    };
    route("POST", "/authentication_token", &State::token);
    route("GET", "/api/me", &State::me);
    route("POST", "/api/register", &State::registration);
    route("POST", "/api/oauth", &State::oauth);
    // Paths that end in a slash belong to handlers that read the id from the request's own path.
    route("PATCH", "/api/users/", &State::patch);
    route("POST", "/api/password_reset", &State::passwordReset);
    route("GET", "/api/me/delete", &State::remove);
    route("POST", "/api/user/newsletter", &State::newsletter);
    route("GET", "/api/trophies/fulllist/", &State::trophies);
    server.respond("GET", "/api/activities", [state = state_](const Request&) {
        std::lock_guard<std::mutex> lock(state->mutex);
        return Answer::json(200, state->activities);
    });
}

// The digest must be built just as token() builds it, salt first, or the member could not sign in.
int64_t FakeAccountService::addMember(CommunityUser user, const std::string& password) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->add(std::move(user), md5Hex(state_->secrets.salt + password));
}

// The id is not checked here; bearer() refuses a token whose id has no member.
std::string FakeAccountService::signIn(int64_t id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->newToken(id);
}

// The members stay and the token counter goes on, so a later token never equals an ended one.
void FakeAccountService::expireTokens() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->tokens.clear();
}

// Returns a copy, which the caller can read without the lock and which later requests do not
// change.
std::optional<CommunityUser> FakeAccountService::member(int64_t id) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->members.find(id);
    if (found == state_->members.end()) return std::nullopt;
    return found->second.user;
}

// Empty both for an unknown member and for one whose newsletter value was never set; member()
// tells the two apart.
std::optional<int64_t> FakeAccountService::newsletterOf(int64_t id) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->members.find(id);
    if (found == state_->members.end()) return std::nullopt;
    return found->second.newsletter;
}

// Does nothing for an unknown id, so the member has to be added first.
void FakeAccountService::setTrophies(int64_t id, std::string jsonArray) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->members.find(id);
    if (found != state_->members.end()) found->second.trophies = std::move(jsonArray);
}

// Replaces the whole list, the two initial entries included. The text is sent unchecked, so it
// must be valid JSON.
void FakeAccountService::setActivities(std::string jsonArray) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->activities = std::move(jsonArray);
}

} // namespace community::testing

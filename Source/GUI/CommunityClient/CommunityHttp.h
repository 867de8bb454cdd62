#pragma once
// The request layer of the community client: every exchange with the community service is
// one HTTPS request made here and one reply delivered to the call's handler on the main
// queue, exactly once, never inside the call that made the request. Four operations:
//   - a request without a body, its query pairs percent-encoded (a blank as %20);
//   - a request with a body record, encoded by a fresh writer per request; a
//     "Content-Type" that the call set is kept, else "application/json" is added;
//   - a multipart upload of a form, from memory or, when large, from a private file;
//   - the delivery: each reply, answer or failure, reaches the handler on the main queue.
// An answer of any status is delivered as an answer; only transport failures are
// failures. Missing settings deliver the settings' failure, an address that is not an
// https address "URL is not valid: " + the address, a request that the network manager
// refuses a failure of kind other. JSON answers are capped at kMaxJsonReplyBytes. No
// retry, no cache, no cancellation.
//
// Headers are built by requestHeaders: "Authorization" is "Bearer " + the token ("Bearer "
// alone without one); "Content-Type" goes on every request, GET included; "Accept" and
// "Accept-Language" (the interface language's code) only where the call asks.
//
// Main thread; the services are those installed (ClientServices.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/JsonObjectWriter.h"
#include "GUI/CommunityClient/MultipartForm.h"
#include "GUI/CommunityClient/PercentEncoding.h"
#include "GUI/CommunityClient/Reply.h"
#include "Platform/NetworkManager.h"

namespace community {

enum class HttpMethod { get, post, patch, del };

const char* methodText(HttpMethod method);

// Where the "Authorization" header's token comes from.
class Authorization {
public:
    // No "Authorization" header.
    static Authorization none() { return Authorization(Kind::none, {}); }
    // The token that the caller passes.
    static Authorization caller(std::string token) { return Authorization(Kind::caller, std::move(token)); }
    // The stored session token, read when the headers are built.
    static Authorization stored() { return Authorization(Kind::stored, {}); }

    // The header's value, or none for no header.
    std::optional<std::string> headerValue() const;

private:
    enum class Kind { none, caller, stored };
    Authorization(Kind kind, std::string token) : kind_(kind), token_(std::move(token)) {}
    Kind kind_;
    std::string token_;
};

// The headers other than "Authorization", as flags.
enum RequestHeader : unsigned {
    kJsonContent = 1,       // "Content-Type: application/json"
    kMergePatchContent = 2, // "Content-Type: application/merge-patch+json"
    kMultipartContent = 4,  // "Content-Type: multipart/form-data" (the upload adds its boundary)
    kAcceptJson = 8,        // "Accept: application/json"
    kAcceptLanguage = 16,   // "Accept-Language: " + interfaceLanguageCode()
};

platform::NetworkHeaders requestHeaders(const Authorization& authorization, unsigned headers);

using ReplyHandler = std::function<void(const Reply&)>;

class CommunityHttp {
public:
    static constexpr uint64_t kMaxJsonReplyBytes = uint64_t(8) << 20;

    static void request(const std::string& address, HttpMethod method, const QueryPairs& query,
                        const platform::NetworkHeaders& headers, ReplyHandler handler,
                        uint64_t maxReplyBytes = kMaxJsonReplyBytes);

    template <class R>
    static void requestWithBody(const std::string& address, HttpMethod method, const R& record,
                                const platform::NetworkHeaders& headers, ReplyHandler handler,
                                DateForm dates = DateForm::internet) {
        JsonObjectWriter writer(dates);
        record.write(writer);
        requestWithJson(address, method, writer, headers, std::move(handler));
    }
    // The same with the body already written; a writer that failed (a number JSON cannot
    // carry) is delivered as a failure and nothing is sent.
    static void requestWithJson(const std::string& address, HttpMethod method, const JsonObjectWriter& body,
                                const platform::NetworkHeaders& headers, ReplyHandler handler);

    // Bodies of this size or more are not held in memory: they are written to a private
    // file (SpooledBody) that the network manager reads, removed as soon as the manager
    // has opened it, and on every path that ends before.
    static constexpr uint64_t kSpooledBodyBytes = 10000000;

    // POST of `form`, its "Content-Type" the form's with the boundary (replacing the
    // caller's). A body file that cannot be written is delivered as a failure of kind
    // other, and nothing is sent.
    static void upload(const std::string& address, MultipartForm& form,
                       const platform::NetworkHeaders& headers, ReplyHandler handler);
};

} // namespace community

/*
 * Builds community requests and sends them through a network manager made for each call. Every
 * call wraps its handler so that it runs at most once, then passes the shared checks in prepare,
 * and only then fills in and sends a request. Failures found on the way are posted to the main
 * queue as replies, so a caller handles them like a failed transfer. Plain and JSON requests share
 * one send path; uploads have their own, because a large form travels as a temporary file.
 */
#include "GUI/CommunityClient/CommunityHttp.h"

#include <cctype>
#include <memory>
#include <utility>

#include "GUI/CommunityClient/Address.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/SpooledBody.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/PlatformSpecifications.h"

namespace community {

namespace {

constexpr const char* kContentType = "Content-Type";

// The handler of one call, called at most once whatever reaches it.
class OnceHandler {
public:
    explicit OnceHandler(ReplyHandler handler) : handler_(std::move(handler)) {}
    void operator()(const Reply& reply) {
        if (!handler_) return;
        // The handler is taken out and cleared before it runs, so a second call, even one made
        // from inside the handler, finds nothing. The explicit null is needed because a moved-from
        // std::function may still hold something.
        ReplyHandler handler = std::move(handler_);
        handler_ = nullptr;
        handler(reply);
    }

private:
    ReplyHandler handler_;
};

using SharedHandler = std::shared_ptr<OnceHandler>;

// The device's language: the services', else the platform facade's, else English.
std::string deviceLanguageOf(const std::function<std::string()>& deviceLanguage) {
    // The injected function goes first, so the platform facade is not touched when the services
    // supply a language.
    if (deviceLanguage) return deviceLanguage();
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade ? facade->getLanguage() : std::string("en");
}

std::string deviceLanguage(const ClientServices& services) {
    return deviceLanguageOf(services.deviceLanguage);
}

// Delivers a failure that never reached the network, later, on the main queue.
void deliverFailure(const ClientServices& services, const SharedHandler& handler, SentRequest request,
                    platform::NetworkFailure kind, std::string description) {
    Reply reply;
    reply.request = std::move(request);
    reply.failure = ReplyFailure{kind, std::move(description)};
    // The closure owns the reply and shares the handler, so both outlast the call that failed. The
    // main queue must not be null here; prepare has tested it before any path leads to this
    // function.
    services.mainQueue->post([handler, reply = std::move(reply)] { (*handler)(reply); });
}

// A reply holds either a status with a body or a failure, never both, which is why handlers can
// test the failure first. Any HTTP status, 404 or 500 included, counts as an answer and not as a
// failure.
Reply replyOf(const SentRequest& request, platform::NetworkReply answer, const std::string& language) {
    Reply reply;
    reply.request = request;
    if (answer.failure == platform::NetworkFailure::none) {
        reply.status = answer.httpCode;
        reply.body = std::move(answer.body);
    } else {
        reply.failure = ReplyFailure{answer.failure, transportFailureDescription(answer.failure, language)};
    }
    return reply;
}

// Header names are compared without regard to case, as HTTP treats them: "content-type" matches
// "Content-Type".
bool hasHeader(const platform::NetworkHeaders& headers, const std::string& name) {
    for (const auto& [key, value] : headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return true;
    }
    return false;
}

// The checks that every call makes before it reaches the network: installed services,
// settings, a usable address and a manager. Null when the call ended here (its failure
// then is on its way to the handler).
struct Prepared {
    // Stays null until every check has passed; callers test this pointer, not the manager.
    const ClientServices* services = nullptr;
    std::unique_ptr<platform::NetworkManager> manager;
};

Prepared prepare(const std::string& address, const SentRequest& sent, const SharedHandler& handler) {
    Prepared prepared;
    const InstalledClientServices* installed = installedClientServices();
    // This has to be the first check, as the later ones deliver their failure through the main
    // queue. Without it the handler is never called and the log line is the only trace.
    if (!installed || !installed->services.mainQueue) {
        VMR_LOG_ERROR("Community request to %s not made: the client's services are not installed",
                      sent.method.c_str());
        return prepared;
    }
    const ClientServices& services = installed->services;
    if (!services.settings.settings) {
        // The text kept from the failed settings load becomes the reply's description, so the
        // caller learns the real cause.
        deliverFailure(services, handler, sent, platform::NetworkFailure::other, services.settings.failure);
        return prepared;
    }
    const std::optional<Address> parsed = Address::fromText(address);
    // Only https addresses pass; an http address ends here with the invalid-address text, before a
    // manager is made.
    if (!parsed || parsed->scheme() != "https") {
        deliverFailure(services, handler, sent, platform::NetworkFailure::other,
                       std::string(kInvalidAddressPrefix) + address);
        return prepared;
    }
    prepared.manager = services.makeNetworkManager ? services.makeNetworkManager() : nullptr;
    if (!prepared.manager) {
        deliverFailure(
            services, handler, sent, platform::NetworkFailure::other,
            transportFailureDescription(platform::NetworkFailure::other, deviceLanguage(services)));
        return prepared;
    }
    // Set last, as the sign that the call may go on.
    prepared.services = &services;
    return prepared;
}

// The common path of request and requestWithJson. The body may be empty.
void send(const std::string& address, HttpMethod method, platform::NetworkHeaders headers, std::string body,
          ReplyHandler handler, uint64_t maxReplyBytes) {
    auto once = std::make_shared<OnceHandler>(std::move(handler));
    SentRequest sent{methodText(method), address};
    Prepared prepared = prepare(address, sent, once);
    if (!prepared.services) return;
    const ClientServices& services = *prepared.services;
    // The limit has to be set before the send, as it applies to the answer of this request.
    prepared.manager->setMaxBodyBytes(maxReplyBytes);
    platform::NetworkRequest request;
    request.method = sent.method;
    request.url = address;
    request.headers = std::move(headers);
    request.body = std::move(body);
    // A copy of the function goes into the reply's closure, so that closure does not refer to the
    // services. The language itself is asked for when the answer arrives.
    const auto language = services.deviceLanguage;
    const bool started =
        prepared.manager->send(std::move(request), [once, sent, language](platform::NetworkReply answer) {
            (*once)(replyOf(sent, std::move(answer), deviceLanguageOf(language)));
        });
    // A manager that refuses to start gives no answer of its own, so the failure is delivered
    // here. Should both happen, OnceHandler lets only the first through.
    if (!started)
        deliverFailure(
            services, once, sent, platform::NetworkFailure::other,
            transportFailureDescription(platform::NetworkFailure::other, deviceLanguage(services)));
}

} // namespace

const char* methodText(HttpMethod method) {
    switch (method) {
    case HttpMethod::get:
        return "GET";
    case HttpMethod::post:
        return "POST";
    case HttpMethod::patch:
        return "PATCH";
    case HttpMethod::del:
        // Deletion leaves the switch for the final return, so every path returns a text.
        break;
    }
    return "DELETE";
}

// Kind none gives no value, and requestHeaders then leaves the Authorization header out
// altogether.
std::optional<std::string> Authorization::headerValue() const {
    switch (kind_) {
    case Kind::none:
        return std::nullopt;
    case Kind::caller:
        return "Bearer " + token_;
    case Kind::stored:
        break;
    }
    // The stored token is asked for each time a header is built and not kept, so a changed token
    // is used from the next request on.
    const InstalledClientServices* installed = installedClientServices();
    std::optional<std::string> token;
    if (installed && installed->services.storedToken) token = installed->services.storedToken();
    return "Bearer " + token.value_or(std::string());
}

platform::NetworkHeaders requestHeaders(const Authorization& authorization, unsigned headers) {
    platform::NetworkHeaders out;
    if (const std::optional<std::string> value = authorization.headerValue()) out["Authorization"] = *value;
    // The flags are bits and can be combined. The three content types write the same key, so the
    // last one set wins: JSON with multipart gives multipart. The accept flags are independent of
    // them.
    if (headers & kJsonContent) out[kContentType] = "application/json";
    if (headers & kMergePatchContent) out[kContentType] = "application/merge-patch+json";
    if (headers & kMultipartContent) out[kContentType] = "multipart/form-data";
    if (headers & kAcceptJson) out["Accept"] = "application/json";
    if (headers & kAcceptLanguage) out["Accept-Language"] = interfaceLanguageCode();
    return out;
}

void CommunityHttp::request(const std::string& address, HttpMethod method, const QueryPairs& query,
                            const platform::NetworkHeaders& headers, ReplyHandler handler,
                            uint64_t maxReplyBytes) {
    std::string full = address;
    // An address that already has a query is continued with "&": "a?x=1" with y=2 becomes
    // "a?x=1&y=2", while "a" becomes "a?y=2".
    if (!query.empty()) full += (full.find('?') == std::string::npos ? "?" : "&") + queryText(query);
    send(full, method, headers, std::string(), std::move(handler), maxReplyBytes);
}

void CommunityHttp::requestWithJson(const std::string& address, HttpMethod method,
                                    const JsonObjectWriter& body, const platform::NetworkHeaders& headers,
                                    ReplyHandler handler) {
    // A body that failed to write is never sent. The call still passes through prepare, so a
    // missing setting or a bad address is reported in preference to the body, and the handler
    // hears of one failure only.
    if (!body.ok()) {
        auto once = std::make_shared<OnceHandler>(std::move(handler));
        const SentRequest sent{methodText(method), address};
        Prepared prepared = prepare(address, sent, once);
        if (prepared.services)
            deliverFailure(*prepared.services, once, sent, platform::NetworkFailure::other,
                           "The request's body could not be written as JSON.");
        return;
    }
    platform::NetworkHeaders withType = headers;
    // JSON is the default only: a content type set by the caller, such as the merge-patch one, is
    // kept.
    if (!hasHeader(withType, kContentType)) withType[kContentType] = "application/json";
    send(address, method, std::move(withType), body.text(), std::move(handler), kMaxJsonReplyBytes);
}

// The form is turned into a body or a file before this returns, so it and the data it views need
// to last only for the call.
void CommunityHttp::upload(const std::string& address, MultipartForm& form,
                           const platform::NetworkHeaders& headers, ReplyHandler handler) {
    auto once = std::make_shared<OnceHandler>(std::move(handler));
    const SentRequest sent{methodText(HttpMethod::post), address};
    Prepared prepared = prepare(address, sent, once);
    if (!prepared.services) return;
    const ClientServices& services = *prepared.services;
    platform::NetworkRequest request;
    request.method = sent.method;
    request.url = address;
    request.headers = headers;
    // Each content type from the caller is dropped, whatever its case, because the plain
    // "multipart/form-data" of requestHeaders lacks the boundary without which the parts cannot be
    // told apart. erase returns the next entry, which keeps the loop valid.
    for (auto it = request.headers.begin(); it != request.headers.end();)
        it = hasHeader({*it}, kContentType) ? request.headers.erase(it) : std::next(it);
    std::unique_ptr<SpooledBody> spooled;
    // From this size on the form goes to a temporary file and the request carries its path and
    // size in place of the body.
    if (form.size() >= kSpooledBodyBytes) {
        spooled = SpooledBody::write(SpooledBody::folderOf(services), form);
        // Nothing has been sent yet, so the call can end here with a failure of its own.
        if (!spooled)
            return deliverFailure(services, once, sent, platform::NetworkFailure::other,
                                  "The request's body could not be written to a temporary file.");
        request.bodyFile = platform::NetworkBodyFile{spooled->path(), spooled->size()};
    } else {
        request.body = form.body();
    }
    // The boundary is final once the body is made.
    request.headers[kContentType] = form.contentType();
    // The size limit concerns the service's JSON answer, not the upload.
    prepared.manager->setMaxBodyBytes(kMaxJsonReplyBytes);
    const auto language = services.deviceLanguage;
    const bool started =
        prepared.manager->send(std::move(request), [once, sent, language](platform::NetworkReply answer) {
            (*once)(replyOf(sent, std::move(answer), deviceLanguageOf(language)));
        });
    // The manager has opened the file, or will never: it goes now either way.
    spooled.reset();
    // Tested after the file is released, so a send that did not start leaves no temporary file
    // waiting for the failure to be delivered.
    if (!started)
        deliverFailure(
            services, once, sent, platform::NetworkFailure::other,
            transportFailureDescription(platform::NetworkFailure::other, deviceLanguage(services)));
}

} // namespace community

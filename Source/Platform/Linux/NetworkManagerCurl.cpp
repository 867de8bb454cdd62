/*
 * Turns GET, POST and general requests into transfers for the process-wide curl worker. get() and
 * post() wrap the older callback and go through send(), which checks method and headers, opens a
 * body file if there is one and hands the worker a self-contained request. Replies come back
 * through the main-thread queue. When send() returns false the callback is never called, so the
 * caller has to handle the refusal itself.
 */
#include "Platform/Linux/NetworkManagerCurl.h"

#include <cctype>

#include "Platform/Linux/NetworkManagerCurlWorker.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/PlatformSpecifications.h"

namespace platform {

namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool needsEscape(std::string_view url, size_t i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c <= 0x20 || c >= 0x7f) return true;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
        return true;
    case '%':
        // In "50% off" the '%' is followed by a blank and becomes "%25", while the one in "%20" is
        // kept. The bounds test comes first, so a '%' among the last two bytes is escaped without
        // reading past the end.
        return !(i + 2 < url.size() && isHex(url[i + 1]) && isHex(url[i + 2]));
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<NetworkManager> NetworkManagerCurl::create() {
    PlatformSpecifications* facade = PlatformSpecifications::getInstance();
    if (!facade) {
        VMR_LOG_ERROR("NetworkManagerCurl::create: no platform facade, no main-thread queue");
        return nullptr;
    }
    // The manager keeps a reference to this queue and send() uses it, so the queue must exist for
    // as long as requests are sent.
    return std::make_unique<NetworkManagerCurl>(facade->getMainThreadQueue());
}

NetworkManagerCurl::NetworkManagerCurl(MainThreadQueue& queue, NetworkManagerCurlOptions options)
    : queue_(queue), options_(std::move(options)) {
    setMaxBodyBytes(options_.maxBodyBytes);
}

NetworkManagerCurl::~NetworkManagerCurl() = default;

std::string NetworkManagerCurl::escapeUrl(std::string_view url) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        if (!needsEscape(url, i)) {
            escaped.push_back(url[i]);
            continue;
        }
        // The high and low four bits give one hex digit each: "é" is 0xC3 0xA9 in UTF-8 and
        // becomes "%C3%A9". Unsigned, so that the shift below cannot give a negative index.
        const unsigned char c = static_cast<unsigned char>(url[i]);
        escaped.push_back('%');
        escaped.push_back(kHex[c >> 4]);
        escaped.push_back(kHex[c & 15]);
    }
    return escaped;
}

NetworkReplyCallback NetworkManagerCurl::adapt(NetworkCallback callback) {
    // Wrapping an empty callback would make a non-empty one that throws when called. Left empty,
    // it makes the worker's start() refuse the request.
    if (!callback) return {};
    return [callback = std::move(callback)](NetworkReply reply) {
        // The status describes the transfer, not the answer: a 404 arrives as Finished with
        // httpCode 404, because the worker reports it with failure none.
        const NetworkStatusCode status = reply.failure == NetworkFailure::none ? NetworkStatusCode::Finished
                                         : reply.failure == NetworkFailure::offline
                                             ? NetworkStatusCode::Timeout
                                             : NetworkStatusCode::OtherError;
        callback(status, statusText(status), reply.httpCode, httpStatusText(reply.httpCode), reply.body);
    };
}

bool NetworkManagerCurl::get(const std::string& url, const NetworkHeaders& headers,
                             NetworkCallback callback) {
    NetworkRequest request;
    // send() passes URLs on as they are, so the escaping has to happen here.
    request.url = escapeUrl(url);
    request.headers = headers;
    return send(std::move(request), adapt(std::move(callback)));
}

bool NetworkManagerCurl::post(const std::string& url, const NetworkHeaders& headers, const std::string& body,
                              NetworkCallback callback) {
    NetworkRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = headers;
    request.body = body;
    return send(std::move(request), adapt(std::move(callback)));
}

bool NetworkManagerCurl::send(NetworkRequest request, NetworkReplyCallback callback) {
    if (!isSupportedMethod(request.method)) {
        VMR_LOG_ERROR("HTTP request not sent: method \"%s\" is not one of GET, POST, PATCH and DELETE",
                      request.method.size() <= 16 && isSafeHeaderText(request.method) ? request.method.c_str()
                                                                                      : "?");
        return false;
    }
    // A line break would end the header early and begin another one, so a single bad header stops
    // the whole request.
    for (const auto& header : request.headers) {
        if (isSafeHeaderText(header.first) && isSafeHeaderText(header.second)) continue;
        // The name is shown with its control characters masked; the value is never logged.
        std::string name = header.first;
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        VMR_LOG_ERROR("HTTP request not sent: header \"%s\" holds CR, LF or NUL in its name or value",
                      name.c_str());
        return false;
    }
    NetworkManagerCurlWorker::Request transfer;
    if (request.bodyFile) {
        // Opened now, so that the caller may remove the file once send() returned; the
        // worker reads it in place and closes it with the transfer.
        transfer.bodyFile = NetworkManagerCurlWorker::BodyFile::open(*request.bodyFile);
        if (!transfer.bodyFile) {
            VMR_LOG_ERROR("HTTP request not sent: its body file cannot be read at its announced size");
            return false;
        }
    }
    transfer.url = std::move(request.url);
    transfer.headers = std::move(request.headers);
    transfer.method = std::move(request.method);
    transfer.body = std::move(request.body);
    transfer.callback = std::move(callback);
    transfer.queue = &queue_;
    transfer.options = options_;
    // The limit in force now replaces the starting value in options_. The worker copies it into
    // the transfer, so a later change does not affect requests already started.
    transfer.options.maxBodyBytes = maxBodyBytes();
    return NetworkManagerCurlWorker::instance().start(std::move(transfer));
}

} // namespace platform

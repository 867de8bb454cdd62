/*
 * Gives transports a basic send(): it wraps the one-argument reply callback in the longer one that
 * get() and post() take, then picks one of the two by method. A POST body given as a file is read
 * into memory first, and a file of the wrong size stops the request. A false return means that the
 * callback does not run. The remaining functions keep no state: they check texts and methods or
 * turn codes into fixed names.
 */
#include "Platform/NetworkManager.h"

#include <fstream>

#include "Platform/Logger.h"

namespace platform {

namespace {

// The whole of a body file, which must hold exactly its announced size.
bool readBodyFile(const NetworkBodyFile& file, std::string& out) {
    std::ifstream in(file.path, std::ios::binary);
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        // tellg() answers -1 on failure, so the sign is checked before the cast, which would turn
        // -1 into a huge size. An empty file announced as 0 bytes passes.
        if (size >= 0 && static_cast<uint64_t>(size) == file.size) {
            out.resize(static_cast<size_t>(size));
            in.seekg(0);
            if (in.read(out.data(), size)) return true;
        }
    }
    // Reached when the file does not open, has another size or cannot be read to its end; `out`
    // may already be resized then, so its content must not be used.
    VMR_LOG_ERROR("HTTP request not sent: its body file cannot be read at its announced size");
    return false;
}

// One row of the table below. The lookup reads from the top and stops at the first match, so a
// code belongs there once; the order does not change the result.
struct ReasonPhrase {
    int32_t code;
    const char* text;
};

// The registered reason phrases, by code.
const ReasonPhrase kReasonPhrases[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {102, "Processing"},
    {103, "Early Hints"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {207, "Multi-Status"},
    {208, "Already Reported"},
    {226, "IM Used"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {418, "I'm a teapot"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Content"},
    {423, "Locked"},
    {424, "Failed Dependency"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {506, "Variant Also Negotiates"},
    {507, "Insufficient Storage"},
    {508, "Loop Detected"},
    {510, "Not Extended"},
    {511, "Network Authentication Required"},
};

} // namespace

NetworkManager::~NetworkManager() = default;

bool NetworkManager::get(const std::string& url, NetworkCallback callback) {
    return get(url, NetworkHeaders(), std::move(callback));
}

bool NetworkManager::send(NetworkRequest request, NetworkReplyCallback callback) {
    // Calling an empty std::function throws, so it is refused here, before a request starts.
    if (!callback) return false;
    NetworkCallback adapted = [callback = std::move(callback)](NetworkStatusCode status, const std::string&,
                                                               int32_t code, const std::string&,
                                                               const std::string& body) {
        NetworkReply reply;
        reply.httpCode = code;
        reply.body = body;
        // The status has three values, so a time-out, a refused connection, a body too large and a
        // TLS failure all arrive as `other`. A 404 answer is Finished: failure is none and
        // httpCode is 404.
        reply.failure = status == NetworkStatusCode::Finished  ? NetworkFailure::none
                        : status == NetworkStatusCode::Timeout ? NetworkFailure::offline
                                                               : NetworkFailure::other;
        callback(std::move(reply));
    };
    if (request.method == "GET") return get(request.url, request.headers, std::move(adapted));
    if (request.method == "POST" && request.bodyFile) {
        // This manager posts bytes it holds: the file is read whole, now.
        std::string body;
        if (!readBodyFile(*request.bodyFile, body)) return false;
        return post(request.url, request.headers, body, std::move(adapted));
    }
    if (request.method == "POST") return post(request.url, request.headers, request.body, std::move(adapted));
    // PATCH and DELETE end here too. Their names are logged, but an unknown method shows as "?",
    // which keeps arbitrary text from a caller out of the log.
    VMR_LOG_ERROR("HTTP request not sent: this network manager does not send method \"%s\"",
                  isSupportedMethod(request.method) ? request.method.c_str() : "?");
    return false;
}

bool NetworkManager::isSupportedMethod(const std::string& method) {
    // The comparison is exact, so "get" in lower case is not accepted.
    return method == "GET" || method == "POST" || method == "PATCH" || method == "DELETE";
}

const char* NetworkManager::failureName(NetworkFailure failure) {
    switch (failure) {
    case NetworkFailure::none:
        return "none";
    case NetworkFailure::offline:
        return "offline";
    case NetworkFailure::timedOut:
        return "timedOut";
    case NetworkFailure::cannotConnect:
        return "cannotConnect";
    case NetworkFailure::tooLarge:
        return "tooLarge";
    case NetworkFailure::tls:
        return "tls";
    case NetworkFailure::other:
        break;
    }
    return "other";
}

bool NetworkManager::isSafeHeaderText(const std::string& text) {
    // The length 3 is needed because the set holds a NUL: a plain C string would end there and NUL
    // would go unchecked.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

const char* NetworkManager::statusText(NetworkStatusCode status) {
    switch (status) {
    case NetworkStatusCode::Finished:
        return "Finished";
    case NetworkStatusCode::Timeout:
        return "Timeout";
    default:
        return "OtherError";
    }
}

// Returns pointers to string literals, which stay valid for the whole run and are not null, so
// callers need no check.
const char* NetworkManager::httpStatusText(int32_t code) {
    for (const ReasonPhrase& phrase : kReasonPhrases)
        if (phrase.code == code) return phrase.text;
    return "";
}

} // namespace platform

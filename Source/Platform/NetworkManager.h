#pragma once
// The core's HTTP requests: GET and POST with headers, answered once through a reply
// callback that always runs on the main thread (through the main-thread queue), so
// that callers may touch the core from it.
//
// Abstract: the platform supplies the transport (NetworkManagerCurl on Linux). Each
// core object that talks to the network creates and owns its own manager; a manager
// keeps no state between requests and may be destroyed while its requests run: their
// replies are still delivered, once.
//
// Requests are started from the main thread.
//
// Answers are bounded: a body larger than maxBodyBytes() (counted after content decoding,
// so a small compressed answer cannot unpack into gigabytes) ends its request with
// OtherError and an ERROR line. Header names and values holding CR, LF or NUL are refused
// before anything is sent (an ERROR line; the request is not made).
//
// Implemented in NetworkManager.cpp and NetworkMultipart.cpp (the multipart form body).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The outcome of a request.
enum class NetworkStatusCode : int {
    Finished = 0,   // the server answered, whatever its HTTP status
    Timeout = 1,    // the machine is not connected to any network
    OtherError = 2, // any other transport error, time-outs included
};

// Header name to value, sent with the request.
using NetworkHeaders = std::map<std::string, std::string>;

// Why a request got no answer.
enum class NetworkFailure {
    none,          // the server answered, whatever its HTTP status
    offline,       // the machine has no network at all
    timedOut,      // a time-out ran out before the answer was complete
    cannotConnect, // the host was refused, unresolved or unreachable
    tooLarge,      // the answer's body passed the manager's maxBodyBytes()
    tls,           // the secure connection failed (an untrusted certificate among others)
    other,         // any other transport failure, a refused redirect included
};

// A request body read from a file in place of memory, for bodies too large to hold: the
// file's path and its size in bytes, which is sent as the Content-Length. The file is
// opened (or read) before send() returns, so the caller may delete it from then on; a
// file that cannot be opened, or whose size is not `size`, makes send() refuse.
struct NetworkBodyFile {
    std::string path;
    uint64_t size = 0;
};

// A request of any method: "GET", "POST", "PATCH" or "DELETE". The URL is sent as it is
// given; the body, when not empty, is sent with every method but GET. With a bodyFile
// the body comes from that file instead (and `body` is ignored).
struct NetworkRequest {
    std::string method = "GET";
    std::string url;
    NetworkHeaders headers;
    std::string body;
    std::optional<NetworkBodyFile> bodyFile;
};

// The answer to a request: the HTTP status (0 when no answer came), the received body
// (empty without an answer) and why no answer came.
struct NetworkReply {
    int32_t httpCode = 0;
    std::string body;
    NetworkFailure failure = NetworkFailure::none;
};

using NetworkReplyCallback = std::function<void(NetworkReply reply)>;

// The reply: status, its text ("Finished", "Timeout", "OtherError"), the HTTP status
// code (0 when there was no answer), that code's standard reason phrase ("" for 0 or
// an unknown code), and the body (the received bytes; empty on a transport error).
using NetworkCallback =
    std::function<void(NetworkStatusCode status, const std::string& statusText, int32_t httpCode,
                       const std::string& httpText, const std::string& body)>;

class NetworkManager {
public:
    // One field of a multipart/form-data body: its name, further parameters written on its
    // Content-Disposition line in ascending byte order of their keys, and its bytes.
    struct FormPart {
        std::string name;
        std::map<std::string, std::string> attributes;
        std::string data;
    };

    // POST of a multipart/form-data form built from `parts`, in list order, through this
    // manager's own post(). The headers are copied with "Content-Type" set to the
    // multipart type and its boundary (replacing the caller's). Names and parameters are
    // written as they are, so a list whose names, keys or values hold CR or LF, whose
    // names hold a double quote, or whose data holds the form's boundary, is refused: an
    // ERROR line, false, no request.
    bool postMultipart(const std::string& url, const NetworkHeaders& headers,
                       const std::vector<FormPart>& parts, NetworkCallback callback);

    virtual ~NetworkManager();

    // Sends `request`; true once it started, and the callback then runs exactly once on
    // the main thread. False, with an ERROR line and no callback, for a method other than
    // the four, or when the request could not be made. This base sends GET and POST
    // through get() and post() (their failures arrive as offline or other); a transport
    // overrides it with every method and failure kind.
    virtual bool send(NetworkRequest request, NetworkReplyCallback callback);

    // Each answers true once the request has started; the callback then runs exactly
    // once. False means that the request could not be made and the callback never runs.

    // GET with no extra headers.
    virtual bool get(const std::string& url, NetworkCallback callback);
    // GET; characters that may not appear in a URL are percent-escaped first (the URL's
    // own delimiters and existing escapes stay).
    virtual bool get(const std::string& url, const NetworkHeaders& headers, NetworkCallback callback) = 0;
    // POST of `body` (bytes) to the URL as it is given; the content type, if any, comes
    // from the headers.
    virtual bool post(const std::string& url, const NetworkHeaders& headers, const std::string& body,
                      NetworkCallback callback) = 0;

    // 256 MiB: far above any answer the core expects, low enough to keep memory bounded.
    static constexpr uint64_t kDefaultMaxBodyBytes = uint64_t(256) << 20;

    // The largest answer body, in bytes after content decoding, that requests started from
    // now on accept; a request takes the value current when it starts.
    void setMaxBodyBytes(uint64_t bytes) { maxBodyBytes_ = bytes; }
    uint64_t maxBodyBytes() const { return maxBodyBytes_; }

    // Whether a header name or value may be sent: no CR, LF or NUL, which would end the
    // header line early and let the rest pass as headers or a body of its own.
    static bool isSafeHeaderText(const std::string& text);

    static const char* statusText(NetworkStatusCode status);
    // "none", "offline", "timedOut", "cannotConnect", "tooLarge", "tls" or "other".
    static const char* failureName(NetworkFailure failure);
    // Whether `method` is one that send() takes.
    static bool isSupportedMethod(const std::string& method);
    // The standard reason phrase of an HTTP status code ("Not Found" for 404); "" for 0
    // and for codes without one.
    static const char* httpStatusText(int32_t code);

private:
    uint64_t maxBodyBytes_ = kDefaultMaxBodyBytes;
};

} // namespace platform

#pragma once
// A stand-in of the community service for tests: an HTTPS server on 127.0.0.1 whose
// certificate a throw-away authority signed (made at start in the server's temporary
// folder; the client is told to trust that authority alone). It records each request
// (method, path, decoded query pairs, headers, body, multipart parts) and answers with
// what the test scripted for the method and path, byte for byte: a status and body,
// malformed JSON, a Content-Length that lies, a body cut short, an answer far past the
// client's limit (streamed, never held), an answer later than the client waits, an answer
// held until the test opens a gate, or a close without an answer. Unscripted requests get 404 with "{}". Each
// connection is served on a thread of its own, so one delayed answer holds no other. It stops with the test
// (at destruction).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/CommunityClient/PercentEncoding.h"

namespace community::testing {

class FakeCommunityServer {
public:
    struct Part {
        std::string name;
        std::map<std::string, std::string> attributes; // the Content-Disposition's other parameters
        std::string contentType;
        std::string data;
    };
    struct Request {
        std::string method;
        std::string target;                         // as sent: path and query, still encoded
        std::string path;                           // decoded
        QueryPairs query;                           // decoded, in order
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        std::vector<Part> parts; // for a multipart/form-data body
    };

    // Holds the answers given it until the test opens it, so that one answer comes after
    // another for certain rather than by a guessed delay. Copies share one state: the
    // server's thread may hold it past the test's own scope.
    class Gate {
    public:
        void open() { open_->store(true); }
        bool isOpen() const { return open_->load(); }

    private:
        std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(false);
    };

    class Answer {
    public:
        // The status with a JSON body and an honest Content-Length.
        static Answer json(int status, std::string body);
        // These bytes and nothing else, then the connection closes.
        static Answer raw(std::string bytes);
        // A 200 whose body is no JSON.
        static Answer malformedJson();
        // A 200 announcing `claimed` bytes and sending `body` (fewer), then closing.
        static Answer lyingContentLength(std::string body, uint64_t claimed);
        // A 200 of `bytes` bytes of JSON text, sent piece by piece as they are made.
        static Answer oversized(uint64_t bytes);
        // The connection closes once the request is read, with no answer.
        static Answer closeWithoutAnswer();
        // `answer`, sent after `delay` (or when the server stops).
        Answer after(std::chrono::milliseconds delay) const;
        // `answer`, sent once `gate` is open (or when the server stops).
        Answer heldBy(Gate gate) const;

    private:
        friend class FakeCommunityServer;
        std::string bytes_;
        uint64_t streamedBytes_ = 0;
        std::chrono::milliseconds delay_{0};
        std::optional<Gate> gate_;
    };

    // `folder`: where the authority's file is written (a test's temporary folder).
    explicit FakeCommunityServer(const std::string& folder);
    ~FakeCommunityServer();
    FakeCommunityServer(const FakeCommunityServer&) = delete;
    FakeCommunityServer& operator=(const FakeCommunityServer&) = delete;

    bool running() const;
    // "https://127.0.0.1:<port>/": the service's base address.
    std::string baseAddress() const;
    // The PEM file of the authority that signed the server's certificate.
    const std::string& authorityFile() const;

    // Answers `method` requests for `path` (decoded, without the query) with `answer`,
    // from now on.
    void script(const std::string& method, const std::string& path, Answer answer);
    std::vector<Request> requests() const;

    // Answers `method` requests whose decoded path starts with `pathPrefix` with what
    // `responder` makes of each, from now on (the longest prefix wins; a scripted answer
    // for the exact path comes first). Called on the server's threads, one per
    // connection: a responder guards its own state.
    using Responder = std::function<Answer(const Request&)>;
    void respond(const std::string& method, const std::string& pathPrefix, Responder responder);

    // The body's parts when `contentType` is multipart/form-data with a boundary.
    static std::vector<Part> multipartParts(const std::string& contentType, const std::string& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A base address on 127.0.0.1 where connections are refused.
class RefusingAddress {
public:
    RefusingAddress();
    ~RefusingAddress();
    RefusingAddress(const RefusingAddress&) = delete;
    RefusingAddress& operator=(const RefusingAddress&) = delete;
    std::string baseAddress() const;

private:
    int port_ = 0;
    int fd_ = -1;
};

} // namespace community::testing

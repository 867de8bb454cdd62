/*
 * Runs a scripted HTTPS server on the loopback interface and turns the raw requests it receives
 * into decoded ones for tests. A request reaches Impl::serve, which looks up a scripted answer by
 * method and exact path, then a responder by longest path prefix, and falls back to a 404. The
 * chosen answer carries its own bytes, delay, gate and streamed length, and serve works through
 * these in the order delay, gate, bytes, stream. Scripts and responders are shared between the
 * test and the server's threads under one mutex, held for lookups and changes but not while an
 * answer waits or is sent. Destruction must raise the stopping flag before the server goes, so
 * that waiting answers let go.
 */
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"

#include <unistd.h>

#include <atomic>
#include <thread>

#include "Platform/NetworkManager.h"
#include "Platform/Tests/LoopbackTlsServer.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"

namespace community::testing {

namespace {

using velmora_test::LoopbackHttpServer;

// Gives 0 to 15 for a hex digit of either case and -1 for other characters, which is how
// percentDecoded tells a real escape from a stray percent sign.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An incomplete or invalid escape is copied through unchanged, so "%4" stays "%4" while "%41"
// becomes "A" (4 * 16 + 1 = 65). A plus sign stays a plus sign; it is not read as a space.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            // Skips the two digits just used; the loop's own increment steps over the percent
            // sign.
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Splits on the separators first and decodes afterwards, so an escaped "%26" or "%3D" inside a
// value does not break the pair apart. "a=1&b" gives ("a", "1") and ("b", ""). Order and repeated
// keys are kept.
QueryPairs decodedQuery(std::string_view query) {
    QueryPairs pairs;
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        const size_t equals = pair.find('=');
        pairs.emplace_back(percentDecoded(pair.substr(0, equals)),
                           equals == std::string_view::npos ? std::string()
                                                            : percentDecoded(pair.substr(equals + 1)));
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return pairs;
}

std::string head(int status, const std::string& reason, uint64_t length) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: close\r\n\r\n";
}

// The value of a header parameter (`name`="value" or name=value) in `line`.
std::map<std::string, std::string> parameters(const std::string& line) {
    // Text before the first semicolon is skipped, so `form-data; name="file"` yields only name =
    // file. A repeated key keeps its last value, and a piece without an equals sign ends the scan.
    std::map<std::string, std::string> out;
    size_t at = line.find(';');
    while (at != std::string::npos) {
        size_t start = line.find_first_not_of(' ', at + 1);
        if (start == std::string::npos) break;
        const size_t equals = line.find('=', start);
        if (equals == std::string::npos) break;
        const std::string key = line.substr(start, equals - start);
        std::string value;
        size_t next;
        if (equals + 1 < line.size() && line[equals + 1] == '"') {
            const size_t close = line.find('"', equals + 2);
            value = line.substr(equals + 2, close - equals - 2);
            // The search for the next semicolon starts at the closing quote, so a quoted value
            // such as "a;b.png" may hold semicolons itself.
            next = line.find(';', close);
        } else {
            next = line.find(';', equals);
            value =
                line.substr(equals + 1, next == std::string::npos ? std::string::npos : next - equals - 1);
        }
        out[key] = value;
        at = next;
    }
    return out;
}

// Used both for responders and for requests(), so the two see a request decoded in the same way.
// The path is cut at the question mark before decoding, so an escaped "%3F" stays part of the
// path.
FakeCommunityServer::Request requestOf(const LoopbackHttpServer::Request& raw) {
    FakeCommunityServer::Request request;
    request.method = raw.method;
    request.target = raw.target;
    const size_t question = raw.target.find('?');
    request.path = percentDecoded(raw.target.substr(0, question));
    if (question != std::string::npos)
        request.query = decodedQuery(std::string_view(raw.target).substr(question + 1));
    request.headers = raw.headers;
    request.body = raw.body;
    const auto type = raw.headers.find("content-type");
    if (type != raw.headers.end())
        request.parts = FakeCommunityServer::multipartParts(type->second, raw.body);
    return request;
}

} // namespace

FakeCommunityServer::Answer FakeCommunityServer::Answer::json(int status, std::string body) {
    Answer answer;
    answer.bytes_ = head(status, platform::NetworkManager::httpStatusText(status), body.size()) + body;
    return answer;
}

FakeCommunityServer::Answer FakeCommunityServer::Answer::raw(std::string bytes) {
    Answer answer;
    answer.bytes_ = std::move(bytes);
    return answer;
}

FakeCommunityServer::Answer FakeCommunityServer::Answer::malformedJson() {
    return json(200, "{\"id\": 1,");
}

FakeCommunityServer::Answer FakeCommunityServer::Answer::lyingContentLength(std::string body,
                                                                            uint64_t claimed) {
    return raw(head(200, "OK", claimed) + body);
}

FakeCommunityServer::Answer FakeCommunityServer::Answer::oversized(uint64_t bytes) {
    Answer answer;
    // Only the head is stored here. The body exists as a count that serve turns into pieces while
    // sending, so a huge answer costs little memory.
    answer.bytes_ = head(200, "OK", bytes);
    answer.streamedBytes_ = bytes;
    return answer;
}

FakeCommunityServer::Answer FakeCommunityServer::Answer::closeWithoutAnswer() {
    return raw(std::string());
}

FakeCommunityServer::Answer FakeCommunityServer::Answer::after(std::chrono::milliseconds delay) const {
    // Works on a copy, so the original answer can be used again, and calls can be chained: an
    // answer given both a delay and a gate waits for the delay first, then for the gate.
    Answer answer = *this;
    answer.delay_ = delay;
    return answer;
}

FakeCommunityServer::Answer FakeCommunityServer::Answer::heldBy(Gate gate) const {
    Answer answer = *this;
    answer.gate_ = std::move(gate);
    return answer;
}

struct FakeCommunityServer::Impl {
    explicit Impl(const std::string& folder) : identity(folder) {
        // Without a usable identity the server pointer stays null. The accessors allow for that:
        // running() is false, the port reads as 0 and requests() is empty.
        if (!identity.ok()) return;
        server = std::make_unique<LoopbackHttpServer>(
            LoopbackHttpServer::Streaming{},
            [this](const LoopbackHttpServer::Request& request, const LoopbackHttpServer::Sender& sender) {
                serve(request, sender);
            },
            velmora_test::tlsChannels(identity.server()));
    }

    void serve(const LoopbackHttpServer::Request& raw, const LoopbackHttpServer::Sender& sender) {
        // Must be decoded just as requestOf does it, since scripts and responders are keyed by the
        // decoded path without its query.
        const std::string path = percentDecoded(raw.target.substr(0, raw.target.find('?')));
        Answer answer = Answer::json(404, "{}");
        {
            // The answer is copied out under the lock and the lock is released at the end of this
            // block. The waits below therefore hold up neither other connections nor a test that
            // calls script(), and responderFor can take the same non-recursive mutex.
            std::lock_guard<std::mutex> lock(mutex);
            const auto found = scripts.find({raw.method, path});
            if (found != scripts.end()) answer = found->second;
        }
        // The responder runs outside the lock, so it may itself take time or call script() and
        // respond().
        if (const Responder responder = responderFor(raw.method, path)) answer = responder(requestOf(raw));
        const auto until = std::chrono::steady_clock::now() + answer.delay_;
        // Sleeps in short steps rather than once for the whole delay, so that stopping is noticed
        // within a few milliseconds.
        while (std::chrono::steady_clock::now() < until && !stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        while (answer.gate_ && !answer.gate_->isOpen() && !stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Empty bytes mean a close without an answer: nothing is sent here, and the loop below has
        // nothing to stream. A sender that returns false ends the answer early.
        if (!answer.bytes_.empty() && !sender(answer.bytes_)) return;
        // Streamed in pieces of one JSON text, so only a piece is ever held.
        const std::string piece(64 * 1024, ' ');
        for (uint64_t sent = 0; sent < answer.streamedBytes_;) {
            // The last piece is cut to what remains: 100000 bytes go out as 65536 and then 34464.
            const uint64_t size = std::min<uint64_t>(piece.size(), answer.streamedBytes_ - sent);
            if (!sender(std::string_view(piece.data(), size))) return;
            sent += size;
        }
    }

    // The responder of the longest prefix of `path`, when no answer is scripted for it.
    Responder responderFor(const std::string& method, const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        // A null responder leaves serve with the scripted answer, which is how an exact script
        // wins over a prefix.
        if (scripts.count({method, path})) return nullptr;
        Responder chosen;
        size_t longest = 0;
        // With "/api/" and "/api/images/" both registered, "/api/images/add" goes to the second.
        // The comparison accepts equal length so that an empty prefix can match too, since longest
        // starts at 0.
        for (const auto& [key, responder] : responders)
            if (key.first == method && path.rfind(key.second, 0) == 0 && key.second.size() >= longest) {
                chosen = responder;
                longest = key.second.size();
            }
        return chosen;
    }

    velmora_test::TlsTestIdentity identity;
    std::map<std::pair<std::string, std::string>, Responder> responders;
    std::atomic<bool> stopping{false}; // ends the delays before the server is stopped
    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Answer> scripts;
    std::unique_ptr<LoopbackHttpServer> server; // last: stops before what it uses goes
};

FakeCommunityServer::FakeCommunityServer(const std::string& folder) : impl_(std::make_unique<Impl>(folder)) {}

FakeCommunityServer::~FakeCommunityServer() {
    // The order matters: a gate the test never opens has no time limit, so without the flag a
    // thread in serve would keep looping while the server is being stopped.
    impl_->stopping = true;
    impl_->server.reset();
}

bool FakeCommunityServer::running() const {
    return impl_->server && impl_->server->running();
}

std::string FakeCommunityServer::baseAddress() const {
    return "https://127.0.0.1:" + std::to_string(impl_->server ? impl_->server->port() : 0) + "/";
}

const std::string& FakeCommunityServer::authorityFile() const {
    return impl_->identity.authorityFile();
}

void FakeCommunityServer::script(const std::string& method, const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A later script for the same method and path replaces the earlier one; requests already past
    // their lookup keep the copy they took.
    impl_->scripts[{method, path}] = std::move(answer);
}

void FakeCommunityServer::respond(const std::string& method, const std::string& pathPrefix,
                                  Responder responder) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->responders[{method, pathPrefix}] = std::move(responder);
}

std::vector<FakeCommunityServer::Request> FakeCommunityServer::requests() const {
    // Decodes the server's raw record afresh on each call, so the result is a snapshot that later
    // requests do not change.
    std::vector<Request> out;
    if (!impl_->server) return out;
    for (const LoopbackHttpServer::Request& raw : impl_->server->requests()) out.push_back(requestOf(raw));
    return out;
}

std::vector<FakeCommunityServer::Part> FakeCommunityServer::multipartParts(const std::string& contentType,
                                                                           const std::string& body) {
    std::vector<Part> parts;
    if (contentType.rfind("multipart/form-data", 0) != 0) return parts;
    const std::map<std::string, std::string> typeParameters = parameters(contentType);
    const auto boundary = typeParameters.find("boundary");
    if (boundary == typeParameters.end() || boundary->second.empty()) return parts;
    // In the body each boundary is preceded by two dashes, and the one that closes the form is
    // also followed by two.
    const std::string delimiter = "--" + boundary->second;
    size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        at += delimiter.size();
        if (body.compare(at, 2, "--") == 0) break;
        const size_t headersStart = at + 2; // past CRLF
        const size_t headersEnd = body.find("\r\n\r\n", headersStart);
        if (headersEnd == std::string::npos) break;
        // The line break before a delimiter belongs to the delimiter and not to the data.
        // Searching for both together keeps line breaks that end the data itself, and finds an
        // empty part's end at once.
        const size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
        // A part with no delimiter after it is cut short and is left out; the parts before it are
        // still returned.
        if (next == std::string::npos) break;
        Part part;
        size_t line = headersStart;
        while (line < headersEnd) {
            size_t end = body.find("\r\n", line);
            if (end == std::string::npos || end > headersEnd) end = headersEnd;
            const std::string text = body.substr(line, end - line);
            const size_t colon = text.find(':');
            std::string name = text.substr(0, colon);
            // Header names are compared without regard to case. The cast to unsigned char is
            // needed because tolower is undefined for negative values.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string value = colon == std::string::npos ? std::string() : text.substr(colon + 2);
            if (name == "content-disposition") {
                part.attributes = parameters(value);
                // The name gets its own field and leaves the attributes, so these hold only the
                // rest, such as filename. A missing name ends as an empty string.
                part.name = part.attributes["name"];
                part.attributes.erase("name");
            } else if (name == "content-type") {
                part.contentType = value;
            }
            line = end + 2;
        }
        part.data = body.substr(headersEnd + 4, next - headersEnd - 4);
        parts.push_back(std::move(part));
        // Steps over the line break only, so the next search finds the delimiter that ended this
        // part and treats it as the start of the following one.
        at = next + 2;
        at = body.find(delimiter, at);
    }
    return parts;
}

// port_ has to stay declared before fd_: members are initialised in declaration order, so its
// default of 0 is set before bindLoopback receives it. The descriptor is kept open for the
// object's life so that the port stays taken.
RefusingAddress::RefusingAddress() : fd_(velmora_test::bindLoopback(port_)) {}

RefusingAddress::~RefusingAddress() {
    if (fd_ >= 0) ::close(fd_);
}

std::string RefusingAddress::baseAddress() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

} // namespace community::testing

#pragma once
// A tiny HTTP/1.1 server for the network tests, on 127.0.0.1 only, on a port the system
// picks. Each connection is served on a thread of its own, at most 16 at once, so that an
// answer held back blocks no other: it reads a request (headers, then a body of
// Content-Length bytes), records it and answers with what the handler returns, or holds
// the connection open without answering when the handler returns nothing. It stops when
// destroyed, and by itself after 30 seconds. A streaming server writes its answers piece
// by piece instead, for bodies too large to hold. Given a channel maker, the server speaks
// through the channels it makes (TLS: LoopbackTlsServer.h's tlsChannels).
//
// Also: a port on 127.0.0.1 that refuses connections, a gzip stream of zeros made piece
// by piece, the process's peak memory, and a helper that pumps a main-thread queue until
// a condition holds.

#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Platform/MainThreadQueue.h"

namespace velmora_test {

// A socket bound to 127.0.0.1 on a free port; -1 on failure.
inline int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// A port that is bound but never listens, so connecting to it is refused.
class RefusingPort {
public:
    RefusingPort() : fd_(bindLoopback(port_)) {}
    ~RefusingPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int port_ = 0;
    int fd_;
};

// One accepted connection's bytes: the plain socket, or a secure layer over it.
class ServerChannel {
public:
    virtual ~ServerChannel() = default;
    // Bytes received into `buffer`; 0 once the peer has gone, -1 on an error, -2 while
    // nothing came within 50 ms.
    virtual ssize_t receive(char* buffer, size_t size) = 0;
    // Bytes written; <= 0 on failure.
    virtual ssize_t send(const char* data, size_t size) = 0;
};

// Makes the channel of an accepted socket (which the server closes itself); null when
// the connection could not be set up (a failed handshake).
using ServerChannelMaker = std::function<std::unique_ptr<ServerChannel>(int socket)>;

class PlainChannel : public ServerChannel {
public:
    explicit PlainChannel(int fd) : fd_(fd) {}
    ssize_t receive(char* buffer, size_t size) override {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) return -2;
        return ::recv(fd_, buffer, size, 0);
    }
    ssize_t send(const char* data, size_t size) override { return ::send(fd_, data, size, MSG_NOSIGNAL); }

private:
    int fd_;
};

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };
    // The whole response to send, or nothing to keep the client waiting.
    using Handler = std::function<std::optional<std::string>(const Request&)>;
    // Writes bytes of the response; false once the client has gone or the server stops.
    using Sender = std::function<bool(std::string_view)>;
    // Writes a whole response through the sender, piece by piece.
    using Streamer = std::function<void(const Request&, const Sender&)>;
    struct Streaming {};

    static constexpr size_t kMaxConnections = 16;

    explicit LoopbackHttpServer(Handler handler, ServerChannelMaker channels = {})
        : handler_(std::move(handler)), channels_(std::move(channels)) {
        start();
    }
    LoopbackHttpServer(Streaming, Streamer streamer, ServerChannelMaker channels = {})
        : streamer_(std::move(streamer)), channels_(std::move(channels)) {
        start();
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        // Wakes the accepting thread from its wait at once: a shut listening socket reads
        // as ready, and accept() then fails.
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        for (std::thread& connection : connections_) connection.join();
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool running() const { return thread_.joinable(); }
    // Whether the server was told to stop (by its destructor) or has run its 30 seconds:
    // a handler that waits on purpose gives up then.
    bool stopping() const { return expired(); }
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return std::string(channels_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    static std::string response(int code, const std::string& reason, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(code) + " " + reason +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    using Clock = std::chrono::steady_clock;

    void start() {
        // A backlog that holds a burst of clients while every connection thread is busy,
        // so that none of them waits on a dropped connection attempt.
        fd_ = bindLoopback(port_);
        if (fd_ >= 0 && ::listen(fd_, 64) == 0) thread_ = std::thread([this] { serve(); });
    }

    bool sendAll(ServerChannel& client, std::string_view bytes) const {
        for (size_t sent = 0; sent < bytes.size();) {
            if (expired()) return false;
            const ssize_t n = client.send(bytes.data() + sent, bytes.size() - sent);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    bool expired() const { return stop_ || Clock::now() - started_ > std::chrono::seconds(30); }

    // Waits up to 50 ms for the descriptor to be readable.
    static bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 50) > 0;
    }

    void serve() {
        while (!expired()) {
            reapFinished();
            {
                // At most kMaxConnections served at once; the others wait in the backlog.
                std::unique_lock<std::mutex> lock(mutex_);
                if (!slotFree_.wait_for(lock, std::chrono::milliseconds(50),
                                        [this] { return active_ < kMaxConnections; }))
                    continue;
            }
            if (!readable(fd_)) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++active_;
            }
            connections_.emplace_back([this, client] {
                serveConnection(client);
                ::close(client);
                std::lock_guard<std::mutex> lock(mutex_);
                --active_;
                finished_.push_back(std::this_thread::get_id());
                slotFree_.notify_one();
            });
        }
    }

    // Joins the connection threads that have ended, so that a long run holds no more
    // threads than it serves at once.
    void reapFinished() {
        std::vector<std::thread::id> finished;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished.swap(finished_);
        }
        for (const std::thread::id id : finished)
            for (auto it = connections_.begin(); it != connections_.end(); ++it)
                if (it->get_id() == id) {
                    it->join();
                    connections_.erase(it);
                    break;
                }
    }

    void serveConnection(int client) {
        if (!channels_) {
            PlainChannel channel(client);
            handle(channel);
            return;
        }
        // A client that stops talking cannot hold the handshake past the test.
        timeval limit{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        std::unique_ptr<ServerChannel> channel = channels_(client);
        if (channel) handle(*channel);
    }

    void handle(ServerChannel& client) {
        std::string data;
        std::optional<Request> request;
        while (!expired() && !request) {
            char buffer[4096];
            const ssize_t n = client.receive(buffer, sizeof(buffer));
            if (n == -2) continue;
            if (n <= 0) return;
            data.append(buffer, static_cast<size_t>(n));
            request = parse(data);
        }
        if (!request) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(*request);
        }
        if (streamer_) {
            streamer_(*request, [&](std::string_view bytes) { return sendAll(client, bytes); });
            return;
        }
        const std::optional<std::string> answer = handler_(*request);
        if (!answer) {
            while (!expired()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        }
        sendAll(client, *answer);
    }

    // A complete request, or nothing while more bytes are needed.
    static std::optional<Request> parse(const std::string& data) {
        const size_t end = data.find("\r\n\r\n");
        if (end == std::string::npos) return std::nullopt;
        Request request;
        size_t lineEnd = data.find("\r\n");
        const std::string first = data.substr(0, lineEnd);
        const size_t space1 = first.find(' ');
        const size_t space2 = first.find(' ', space1 + 1);
        request.method = first.substr(0, space1);
        request.target = first.substr(space1 + 1, space2 - space1 - 1);
        while (lineEnd < end) {
            const size_t next = data.find("\r\n", lineEnd + 2);
            const std::string line = data.substr(lineEnd + 2, next - lineEnd - 2);
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const size_t value = line.find_first_not_of(' ', colon + 1);
                request.headers[name] = value == std::string::npos ? std::string() : line.substr(value);
            }
            lineEnd = next;
        }
        const auto length = request.headers.find("content-length");
        const size_t bodySize = length == request.headers.end() ? 0 : std::stoul(length->second);
        if (data.size() < end + 4 + bodySize) return std::nullopt;
        request.body = data.substr(end + 4, bodySize);
        return request;
    }

    Handler handler_;
    Streamer streamer_;
    ServerChannelMaker channels_;
    std::condition_variable slotFree_;
    size_t active_ = 0;
    std::list<std::thread> connections_; // touched by the accepting thread only
    std::vector<std::thread::id> finished_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    const Clock::time_point started_ = Clock::now();
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

// A gzip stream of `mebibytes` MiB of zeros, made piece by piece so that only about a
// kilobyte per mebibyte is ever held: each MiB is compressed on its own after a full
// flush, which makes every piece after the first the same bytes.
class ZeroGzip {
public:
    static constexpr size_t kMiB = size_t(1) << 20;

    explicit ZeroGzip(uint64_t mebibytes) : mebibytes_(mebibytes) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        const std::string zeros(kMiB, '\0');
        first_ = deflatePiece(z, zeros, Z_FULL_FLUSH);
        repeated_ = deflatePiece(z, zeros, Z_FULL_FLUSH);
        std::string last = deflatePiece(z, std::string(), Z_FINISH);
        deflateEnd(&z);
        // The stream's end with the trailer rewritten for the whole length.
        end_ = last.substr(0, last.size() - 8);
        uLong crc = crc32(0, nullptr, 0);
        const uLong crcOfOne = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), kMiB);
        for (uint64_t i = 0; i < mebibytes; ++i) crc = crc32_combine(crc, crcOfOne, kMiB);
        const uint32_t size = static_cast<uint32_t>(mebibytes * kMiB);
        for (int i = 0; i < 4; ++i) end_.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
        for (int i = 0; i < 4; ++i) end_.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
    }

    // Sends the whole stream; false once the receiver has gone.
    bool send(const LoopbackHttpServer::Sender& sender) const {
        if (mebibytes_ > 0 && !sender(first_)) return false;
        for (uint64_t i = 1; i < mebibytes_; ++i)
            if (!sender(repeated_)) return false;
        return sender(end_);
    }
    // The compressed size.
    uint64_t size() const {
        return (mebibytes_ > 0 ? first_.size() + (mebibytes_ - 1) * repeated_.size() : 0) + end_.size();
    }

    static std::string head() {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Encoding: gzip\r\n"
               "Connection: close\r\n\r\n";
    }

private:
    static std::string deflatePiece(z_stream& z, const std::string& input, int flush) {
        std::string out;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        z.avail_in = static_cast<uInt>(input.size());
        char buffer[16384];
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
        return out;
    }

    uint64_t mebibytes_;
    std::string first_;
    std::string repeated_;
    std::string end_;
};

// The process's peak resident memory since the last reset, in bytes; 0 when unknown.
inline uint64_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// Starts a new peak at the current resident size; false when the kernel does not allow it.
inline bool resetPeakResidentBytes() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Pumps the queue until `done` holds or `limit` has passed; true when it holds.
inline bool pumpUntil(platform::MainThreadQueue& queue, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (queue.waitForWork(std::chrono::milliseconds(20))) queue.pump();
    }
    return true;
}

} // namespace velmora_test

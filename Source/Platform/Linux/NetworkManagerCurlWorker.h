#pragma once
// The one thread that runs every libcurl transfer of the process, on a curl multi
// handle, and posts each transfer's reply to the main-thread queue it was started with.
// Transfers outlive the managers that started them, and the queues too: a reply whose
// queue is gone is dropped. At process exit the worker stops; transfers still running
// then are dropped without a reply.
//
// start() may be called from any thread; the rest runs on the worker's thread.

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Linux/NetworkManagerCurl.h"

namespace platform {

class NetworkManagerCurlWorker {
public:
    // An open body file, read in place by offset (so a redirect can send it again);
    // closed when destroyed.
    class BodyFile {
    public:
        // The file at `file.path` opened for reading, when its size is `file.size`.
        static std::shared_ptr<BodyFile> open(const NetworkBodyFile& file);
        ~BodyFile();
        BodyFile(const BodyFile&) = delete;
        BodyFile& operator=(const BodyFile&) = delete;
        int descriptor() const { return fd_; }
        uint64_t size() const { return size_; }

    private:
        BodyFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
        int fd_;
        uint64_t size_;
    };

    // What a transfer needs; `body` (or `bodyFile` when set) is sent with every method but GET.
    struct Request {
        std::string url;
        NetworkHeaders headers;
        std::string method = "GET";
        std::string body;
        std::shared_ptr<BodyFile> bodyFile;
        NetworkReplyCallback callback;
        MainThreadQueue* queue = nullptr;
        NetworkManagerCurlOptions options;
    };

    // The process's worker, started on first use.
    static NetworkManagerCurlWorker& instance();

    // Prepares the transfer and hands it to the worker thread; false (and no reply) when
    // libcurl could not make a handle for it.
    bool start(Request request);

    ~NetworkManagerCurlWorker();
    NetworkManagerCurlWorker(const NetworkManagerCurlWorker&) = delete;
    NetworkManagerCurlWorker& operator=(const NetworkManagerCurlWorker&) = delete;

    struct Transfer; // a running transfer (NetworkManagerCurlWorker.cpp)

private:
    NetworkManagerCurlWorker();
    void run();
    void begin(std::unique_ptr<Transfer> transfer);
    void finishDone();
    // The transfer's answer was a redirect to `location`: refuses it with a reply, or
    // re-aims the transfer at it and puts it back on the multi handle.
    void follow(std::unique_ptr<Transfer> transfer, long code, const char* location);

    void* multi_ = nullptr; // CURLM
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Transfer>> running_;
    std::thread thread_;
};

} // namespace platform

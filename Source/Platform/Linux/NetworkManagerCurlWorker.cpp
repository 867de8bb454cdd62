// The transfer loop. Each transfer is an easy handle on the worker's multi handle; the
// loop adds new transfers, drives the multi handle and waits in curl_multi_poll, which
// start() interrupts with curl_multi_wakeup.
//
// libcurl does not follow redirects here: a finished hop whose answer is a redirect is
// judged (NetworkRedirect), re-aimed and put back on the multi handle, so that the
// caller's headers can be dropped when the origin changes and an https request is never
// continued over http. Error texts for the log are made here and logged with the reply on
// the main thread, where the logger lives.

#include "Platform/Linux/NetworkManagerCurlWorker.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <utility>

#include "Platform/Linux/Connectivity.h"
#include "Platform/Linux/NetworkManagerCurlRedirect.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0"
#endif

namespace platform {

struct NetworkManagerCurlWorker::Transfer {
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string url;        // of the current hop
    NetworkHeaders headers; // the caller's; dropped once a redirect leaves their origin
    std::string method;
    std::string body; // bytes sent with every method but GET; libcurl reads them in place
    // In place of `body` when set: read through readBody from `bodyOffset` on.
    std::shared_ptr<NetworkManagerCurlWorker::BodyFile> bodyFile;
    uint64_t bodyOffset = 0;
    bool startedOnHttps = false;
    int redirects = 0;
    // The total time-out covers every hop of the request.
    std::chrono::steady_clock::time_point deadline;
    uint64_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    std::string received;
    NetworkReplyCallback callback;
    std::shared_ptr<MainThreadQueue::Poster> queue; // the reply is dropped once the queue is gone
    std::function<bool()> hasNetwork;
};

namespace {

CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}

constexpr int kMaxRedirects = 10;

// libcurl hands over the body after content decoding, so the limit counts the bytes that
// would be kept. Returning less than was given ends the transfer (CURLE_WRITE_ERROR).
size_t receive(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<NetworkManagerCurlWorker::Transfer*>(user);
    const size_t bytes = size * count;
    if (bytes > transfer.maxBodyBytes - transfer.received.size()) {
        transfer.bodyTooLarge = true;
        return 0;
    }
    transfer.received.append(data, bytes);
    return bytes;
}

// The next bytes of a body file, for libcurl; 0 at its end. A file that ends early
// aborts the transfer rather than sending a short body under a longer Content-Length.
size_t readBody(char* buffer, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<NetworkManagerCurlWorker::Transfer*>(user);
    const uint64_t left = transfer.bodyFile->size() - transfer.bodyOffset;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(left, size * count));
    if (wanted == 0) return 0;
    const ssize_t got =
        ::pread(transfer.bodyFile->descriptor(), buffer, wanted, static_cast<off_t>(transfer.bodyOffset));
    if (got <= 0) return CURL_READFUNC_ABORT;
    transfer.bodyOffset += static_cast<uint64_t>(got);
    return static_cast<size_t>(got);
}

// libcurl rewinds a body it must send again.
int seekBody(void* user, curl_off_t offset, int origin) {
    auto& transfer = *static_cast<NetworkManagerCurlWorker::Transfer*>(user);
    if (origin != SEEK_SET || offset < 0 || static_cast<uint64_t>(offset) > transfer.bodyFile->size())
        return CURL_SEEKFUNC_CANTSEEK;
    transfer.bodyOffset = static_cast<uint64_t>(offset);
    return CURL_SEEKFUNC_OK;
}

// Posts the reply to the transfer's queue; the callback moves into the posted task, so
// it is released on the main thread once it ran (here, when the queue is already gone).
// A non-empty `error` is logged there first.
void deliver(NetworkManagerCurlWorker::Transfer& transfer, NetworkFailure failure, int32_t code,
             std::string body, std::string error = {}) {
    transfer.queue->post([callback = std::move(transfer.callback), failure, code, body = std::move(body),
                          error = std::move(error)]() mutable {
        if (!error.empty()) VMR_LOG_ERROR("%s", error.c_str());
        NetworkReply reply;
        reply.httpCode = code;
        reply.body = std::move(body);
        reply.failure = failure;
        callback(std::move(reply));
    });
}

// What a libcurl error says about the way the transfer failed.
NetworkFailure failureOf(CURLcode result) {
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
        return NetworkFailure::timedOut;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return NetworkFailure::cannotConnect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
        return NetworkFailure::tls;
    default:
        return NetworkFailure::other;
    }
}

// A failed transfer: offline when the machine has no network at all, else the kind that
// libcurl's error tells.
void deliverFailure(NetworkManagerCurlWorker::Transfer& transfer, CURLcode result) {
    const bool online = transfer.hasNetwork();
    deliver(transfer, online ? failureOf(result) : NetworkFailure::offline, 0, std::string());
}

// A transfer ended on purpose, with the reason for the log.
void deliverRefusal(NetworkManagerCurlWorker::Transfer& transfer, NetworkFailure failure, std::string error) {
    deliver(transfer, failure, 0, std::string(), std::move(error));
}

curl_slist* headerList(const NetworkHeaders& headers, bool post) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    if (post) list = curl_slist_append(list, "Expect:");
    // Only the caller's "Accept", if any: not libcurl's own "*/*".
    const bool accepts = std::any_of(headers.begin(), headers.end(), [](const auto& header) {
        static const char kAccept[] = "accept";
        if (header.first.size() != sizeof(kAccept) - 1) return false;
        for (size_t i = 0; i < header.first.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(header.first[i])) != kAccept[i]) return false;
        return true;
    });
    if (!accepts) list = curl_slist_append(list, "Accept:");
    return list;
}

// Points the handle at the transfer's current hop: URL, method, headers and the time left.
void aim(NetworkManagerCurlWorker::Transfer& transfer) {
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline -
                                                                            std::chrono::steady_clock::now());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(left.count(), 1)));
    // POST and PATCH always carry a body, DELETE only when it has one, GET never.
    const bool sendsBody = transfer.method == "POST" || transfer.method == "PATCH" ||
                           (transfer.method == "DELETE" && (!transfer.body.empty() || transfer.bodyFile));
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = headerList(transfer.headers, sendsBody);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    if (sendsBody && transfer.bodyFile) {
        // Read piece by piece from the file, with its size as the Content-Length.
        transfer.bodyOffset = 0;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt(easy, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, seekBody);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer.bodyFile->size()));
    } else if (sendsBody) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // The verb on the request line where it is neither GET nor POST.
    const bool plainVerb = transfer.method == "GET" || transfer.method == "POST";
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, plainVerb ? nullptr : transfer.method.c_str());
}

void configure(NetworkManagerCurlWorker::Transfer& transfer,
               const NetworkManagerCurlWorker::Request& request) {
    CURL* easy = transfer.easy;
    const NetworkManagerCurlOptions& options = request.options;
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by the worker, hop by hop (see finishDone).
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.certificateAuthorityFile.empty()) {
        // Only the given authorities: none of the system's folder of certificates.
        curl_easy_setopt(easy, CURLOPT_CAINFO, options.certificateAuthorityFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl can decode
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Velmora/" VELMORA_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    aim(transfer);
}

bool startsWithHttps(const std::string& url) {
    static const char kHttps[] = "https://";
    if (url.size() < sizeof(kHttps) - 1) return false;
    for (size_t i = 0; i + 1 < sizeof(kHttps); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kHttps[i]) return false;
    return true;
}

} // namespace

std::shared_ptr<NetworkManagerCurlWorker::BodyFile>
NetworkManagerCurlWorker::BodyFile::open(const NetworkBodyFile& file) {
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) != file.size) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<BodyFile>(new BodyFile(fd, file.size));
}

NetworkManagerCurlWorker::BodyFile::~BodyFile() {
    ::close(fd_);
}

NetworkManagerCurlWorker& NetworkManagerCurlWorker::instance() {
    static NetworkManagerCurlWorker worker;
    return worker;
}

NetworkManagerCurlWorker::NetworkManagerCurlWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { run(); });
}

NetworkManagerCurlWorker::~NetworkManagerCurlWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(multiOf(multi_));
    if (thread_.joinable()) thread_.join();
    for (const auto& transfer : running_) curl_multi_remove_handle(multiOf(multi_), transfer->easy);
    running_.clear();
    incoming_.clear();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
}

bool NetworkManagerCurlWorker::start(Request request) {
    if (!multi_ || !request.queue || !request.callback) return false;
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) return false;
    transfer->url = request.url;
    transfer->headers = request.headers;
    transfer->method = request.method;
    transfer->startedOnHttps = startsWithHttps(request.url);
    transfer->maxBodyBytes = request.options.maxBodyBytes;
    transfer->deadline = std::chrono::steady_clock::now() + request.options.totalTimeout;
    transfer->body = std::move(request.body);
    transfer->bodyFile = std::move(request.bodyFile);
    transfer->callback = std::move(request.callback);
    transfer->queue = request.queue->poster();
    transfer->hasNetwork = request.options.hasNetwork
                               ? request.options.hasNetwork
                               : std::function<bool()>([] { return Connectivity::hasNetwork(); });
    configure(*transfer, request);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multiOf(multi_));
    return true;
}

void NetworkManagerCurlWorker::begin(std::unique_ptr<Transfer> transfer) {
    // Without any network the transfer is not tried: it could only fail, maybe slowly.
    if (!transfer->hasNetwork()) {
        deliver(*transfer, NetworkFailure::offline, 0, std::string());
        return;
    }
    if (curl_multi_add_handle(multiOf(multi_), transfer->easy) != CURLM_OK) {
        deliverFailure(*transfer, CURLE_FAILED_INIT);
        return;
    }
    running_.push_back(std::move(transfer));
}

void NetworkManagerCurlWorker::finishDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = std::find_if(running_.begin(), running_.end(), [&](const auto& transfer) {
            return transfer->easy == message->easy_handle;
        });
        if (found == running_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(*found);
        running_.erase(found);
        const CURLcode result = message->data.result; // read before the message is invalidated
        curl_multi_remove_handle(multiOf(multi_), transfer->easy);
        if (transfer->bodyTooLarge) {
            deliverRefusal(*transfer, NetworkFailure::tooLarge,
                           "HTTP answer refused: its body is larger than the limit of " +
                               std::to_string(transfer->maxBodyBytes) + " bytes");
        } else if (result != CURLE_OK) {
            deliverFailure(*transfer, result);
        } else {
            long code = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &code);
            char* location = nullptr;
            if (NetworkRedirect::isRedirect(code))
                curl_easy_getinfo(transfer->easy, CURLINFO_REDIRECT_URL, &location);
            if (location)
                follow(std::move(transfer), code, location);
            else
                deliver(*transfer, NetworkFailure::none, static_cast<int32_t>(code),
                        std::move(transfer->received));
        }
    }
}

void NetworkManagerCurlWorker::follow(std::unique_ptr<Transfer> transfer, long code, const char* location) {
    // The location belongs to the handle; copy it before the handle is re-aimed.
    const std::string next = location;
    if (++transfer->redirects > kMaxRedirects) {
        deliverRefusal(*transfer, NetworkFailure::other,
                       "HTTP request stopped after " + std::to_string(kMaxRedirects) + " redirects");
        return;
    }
    switch (NetworkRedirect::judge(transfer->url, next, transfer->startedOnHttps)) {
    case NetworkRedirect::Verdict::kRefuseDowngrade:
        deliverRefusal(*transfer, NetworkFailure::other,
                       "HTTP redirect refused: an https request does not go on over another scheme");
        return;
    case NetworkRedirect::Verdict::kRefuseScheme:
        deliverRefusal(*transfer, NetworkFailure::other,
                       "HTTP redirect refused: only http and https locations are followed");
        return;
    case NetworkRedirect::Verdict::kFollowWithoutCustomHeaders:
        transfer->headers.clear();
        break;
    case NetworkRedirect::Verdict::kFollow:
        break;
    }
    if (NetworkRedirect::becomesGet(code, transfer->method == "POST")) {
        transfer->method = "GET";
        transfer->body.clear();
        transfer->bodyFile.reset();
    }
    transfer->url = next;
    transfer->received.clear();
    aim(*transfer);
    if (curl_multi_add_handle(multiOf(multi_), transfer->easy) != CURLM_OK) {
        deliverFailure(*transfer, CURLE_FAILED_INIT);
        return;
    }
    running_.push_back(std::move(transfer));
}

void NetworkManagerCurlWorker::run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            arrived.swap(incoming_);
        }
        for (auto& transfer : arrived) begin(std::move(transfer));
        int active = 0;
        curl_multi_perform(multiOf(multi_), &active);
        finishDone();
        curl_multi_poll(multiOf(multi_), nullptr, 0, 1000, nullptr);
    }
}

} // namespace platform

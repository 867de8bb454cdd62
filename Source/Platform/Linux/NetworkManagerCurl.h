#pragma once
// The network manager on Linux: GET, POST, PATCH and DELETE requests. libcurl transfers
// run on one worker thread for the whole process (NetworkManagerCurlWorker) and their
// replies are posted to the main-thread queue. Certificates are always verified; only
// http and https are spoken; no cookies and no cache are kept. Only the caller's headers
// and the transport's own (Host, User-Agent, Content-Length, Accept-Encoding) are sent:
// no default "Accept". Redirects (at most 10) are followed by the manager itself, so
// that each hop is judged first (NetworkManagerCurlRedirect): an https request never goes
// on over http, and the caller's headers never reach another origin.
//
// Time-outs: connecting gives up after 15 s, a transfer that receives nothing for 60 s
// or lasts 5 minutes in all ends with status OtherError, failure timedOut (tests shorten
// them). get() and post() are send() with their replies in the older callback's form.
//
// Created and used on the main thread and owned by the object that talks to the
// network. Neither the manager nor its queue need outlive the requests made through it:
// a reply whose queue is gone is dropped.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/NetworkManager.h"

namespace platform {

class MainThreadQueue;

struct NetworkManagerCurlOptions {
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(15);
    std::chrono::milliseconds totalTimeout = std::chrono::minutes(5);
    // A transfer that receives no byte for this long is ended.
    std::chrono::seconds stallTimeout = std::chrono::seconds(60);
    // Whether the machine has a network at all; asked on the worker thread before each
    // transfer and after a failed one. Null: Connectivity::hasNetwork.
    std::function<bool()> hasNetwork;
    // The manager's starting maxBodyBytes().
    uint64_t maxBodyBytes = NetworkManager::kDefaultMaxBodyBytes;
    // A file of PEM certificates whose authorities are trusted in place of the system's;
    // empty: the system's. Lets a test trust a local server's authority of its own; the
    // certificate and host name checks stay on either way.
    std::string certificateAuthorityFile;
};

class NetworkManagerCurl : public NetworkManager {
public:
    // A manager on the facade's main-thread queue; null (logged) before the facade exists.
    static std::unique_ptr<NetworkManager> create();

    explicit NetworkManagerCurl(MainThreadQueue& queue, NetworkManagerCurlOptions options = {});
    ~NetworkManagerCurl() override;

    using NetworkManager::get;
    bool send(NetworkRequest request, NetworkReplyCallback callback) override;
    bool get(const std::string& url, const NetworkHeaders& headers, NetworkCallback callback) override;
    bool post(const std::string& url, const NetworkHeaders& headers, const std::string& body,
              NetworkCallback callback) override;

    // The URL with every byte that may not appear in a URL percent-escaped as UTF-8
    // (controls, blank, non-ASCII, " < > \ ^ ` { | } and a '%' that does not start an
    // escape); delimiters and existing escapes stay.
    static std::string escapeUrl(std::string_view url);

private:
    // The older callback fed from a reply: none is Finished, offline Timeout, the rest
    // OtherError.
    static NetworkReplyCallback adapt(NetworkCallback callback);

    MainThreadQueue& queue_;
    NetworkManagerCurlOptions options_;
};

} // namespace platform

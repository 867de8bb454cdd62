#pragma once
// Tells a test when nothing more can reach the main thread, so that "no second reply",
// "no retry" or "the late answer is ignored" is checked as soon as it is certain instead
// of after a fixed wait.
//
// RequestsInFlight counts the requests of the managers it tracks that are still under
// way: from send() until the transport has let go of every copy of the request's callback
// (it ran and was dropped, or it was dropped unrun). While one is counted a reply may
// still come; once none is and the queue holds no task and no timer, nothing can. A
// transport posts the callback with the reply it carries, so a reply posted but not yet
// pumped still counts. It is a handle: copies share one count, and a tracked manager (or
// a callback it handed out) may outlive the test object that made it.
//
// Main thread, but for the count itself, which a transport's thread may lower.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "Platform/MainThreadQueue.h"
#include "Platform/NetworkManager.h"

namespace velmora_test {

class RequestsInFlight {
public:
    // `inner` behind a manager that counts each request it starts here; null stays null.
    std::unique_ptr<platform::NetworkManager> track(std::unique_ptr<platform::NetworkManager> inner) const;

    // `callback` with a mark that counts it here for as long as any copy of it lives, for a
    // test that hands callbacks to a manager (or jobs to a worker) itself; an empty one
    // stays empty, so that a transport refuses it as it would unmarked.
    template <class Callback> Callback counted(Callback callback) const {
        if (!callback) return callback;
        return [callback = std::move(callback), mark = std::make_shared<Mark>(count_)](auto&&... args) {
            callback(std::forward<decltype(args)>(args)...);
        };
    }

    // The requests (or marked callbacks) whose callback is still held.
    int count() const { return count_->load(); }

private:
    // Counts one request while any copy of its callback lives.
    class Mark {
    public:
        explicit Mark(std::shared_ptr<std::atomic<int>> count) : count_(std::move(count)) { ++*count_; }
        ~Mark() { --*count_; }
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;

    private:
        std::shared_ptr<std::atomic<int>> count_;
    };

    std::shared_ptr<std::atomic<int>> count_ = std::make_shared<std::atomic<int>>(0);
};

// A manager that sends through another and counts its requests (RequestsInFlight::track).
class TrackedNetworkManager : public platform::NetworkManager {
public:
    TrackedNetworkManager(std::unique_ptr<platform::NetworkManager> inner, RequestsInFlight requests)
        : inner_(std::move(inner)), requests_(std::move(requests)) {
        setMaxBodyBytes(inner_->maxBodyBytes());
    }

    bool send(platform::NetworkRequest request, platform::NetworkReplyCallback callback) override {
        inner_->setMaxBodyBytes(maxBodyBytes());
        return inner_->send(std::move(request), requests_.counted(std::move(callback)));
    }
    using platform::NetworkManager::get;
    bool get(const std::string& url, const platform::NetworkHeaders& headers,
             platform::NetworkCallback callback) override {
        inner_->setMaxBodyBytes(maxBodyBytes());
        return inner_->get(url, headers, requests_.counted(std::move(callback)));
    }
    bool post(const std::string& url, const platform::NetworkHeaders& headers, const std::string& body,
              platform::NetworkCallback callback) override {
        inner_->setMaxBodyBytes(maxBodyBytes());
        return inner_->post(url, headers, body, requests_.counted(std::move(callback)));
    }

private:
    std::unique_ptr<platform::NetworkManager> inner_;
    RequestsInFlight requests_;
};

inline std::unique_ptr<platform::NetworkManager>
RequestsInFlight::track(std::unique_ptr<platform::NetworkManager> inner) const {
    if (!inner) return nullptr;
    return std::make_unique<TrackedNetworkManager>(std::move(inner), *this);
}

// Pumps the queue until nothing more can come: no request counted in `requests`, no task
// and no timer left on the queue. False when that has not happened within `limit`.
inline bool pumpUntilIdle(platform::MainThreadQueue& queue, const RequestsInFlight& requests,
                          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The count first: a callback is released only after the task that carried it ran,
        // so whatever that task posted is on the queue by then.
        if (requests.count() == 0 && !queue.waitForWork(platform::Clock::Duration::zero()) &&
            !queue.timeUntilNextTimer())
            return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (queue.waitForWork(std::chrono::milliseconds(20))) queue.pump();
    }
}

} // namespace velmora_test

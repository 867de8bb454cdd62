// The network tests' idle check: a request counts from send() until the transport lets go
// of its callback, and the queue is idle only once no request counts and no task or timer
// is left, so that a reply coming late (a second one included) is still seen.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/RefusingNetworkManager.h"
#include "Platform/Tests/RequestsInFlight.h"

namespace {

using namespace std::chrono_literals;
using platform::NetworkReply;
using platform::NetworkReplyCallback;
using platform::NetworkRequest;

// A transport that keeps the callbacks sent to it until the test lets them go, or refuses
// every request.
class HoldingManager : public velmora_test::RefusingNetworkManager {
public:
    bool send(NetworkRequest request, NetworkReplyCallback callback) override {
        if (refuse || !callback) return false;
        held.push_back(std::move(callback));
        return true;
    }

    bool refuse = false;
    std::vector<NetworkReplyCallback> held;
};

class RequestsInFlight : public ::testing::Test {
protected:
    void SetUp() override {
        auto holding = std::make_unique<HoldingManager>();
        transport_ = holding.get();
        manager_ = requests_.track(std::move(holding));
    }

    // Sends one request whose replies are noted in `replies_`.
    bool send() {
        return manager_->send(NetworkRequest{},
                              [this](NetworkReply reply) { replies_.push_back(reply.body); });
    }

    platform::MainThreadQueue queue_;
    velmora_test::RequestsInFlight requests_;
    HoldingManager* transport_ = nullptr;
    std::unique_ptr<platform::NetworkManager> manager_;
    std::vector<std::string> replies_;
};

} // namespace

TEST_F(RequestsInFlight, ARequestCountsUntilTheTransportLetsGoOfItsCallback) {
    ASSERT_TRUE(send());
    EXPECT_EQ(requests_.count(), 1);
    EXPECT_FALSE(velmora_test::pumpUntilIdle(queue_, requests_, 30ms)) << "idle while a request runs";
    ASSERT_TRUE(send());
    EXPECT_EQ(requests_.count(), 2);

    // Copies of a callback count once, until the last of them goes.
    NetworkReplyCallback copy = transport_->held[0];
    transport_->held.erase(transport_->held.begin());
    EXPECT_EQ(requests_.count(), 2);
    copy = nullptr;
    EXPECT_EQ(requests_.count(), 1);
    // Dropped unrun: no reply, no longer counted.
    transport_->held.clear();
    EXPECT_EQ(requests_.count(), 0);
    EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_, 30ms));
    EXPECT_TRUE(replies_.empty());
}

TEST_F(RequestsInFlight, RefusedRequestsAndMissingManagersCountNothing) {
    transport_->refuse = true;
    EXPECT_FALSE(send());
    EXPECT_EQ(requests_.count(), 0);
    transport_->refuse = false;
    // An empty callback stays empty, so that the transport refuses it as it would unmarked.
    EXPECT_FALSE(manager_->send(NetworkRequest{}, NetworkReplyCallback()));
    EXPECT_EQ(requests_.count(), 0);
    EXPECT_EQ(requests_.track(nullptr), nullptr);
    EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_, 30ms));
}

TEST_F(RequestsInFlight, TheLimitOfTheManagerReachesTheTransport) {
    manager_->setMaxBodyBytes(1234);
    ASSERT_TRUE(send());
    EXPECT_EQ(transport_->maxBodyBytes(), 1234u);
}

// A transport that wrongly answers twice, the second time a moment later on its own
// thread: the queue is not idle before both answers ran, so "exactly once" sees two.
TEST_F(RequestsInFlight, AReplyPostedLateIsPumpedBeforeTheQueueIsIdle) {
    ASSERT_TRUE(send());
    NetworkReplyCallback callback = std::move(transport_->held[0]);
    transport_->held.clear();
    std::thread late([&queue = queue_, callback = std::move(callback)]() mutable {
        queue.post([callback] { callback(NetworkReply{200, "first"}); });
        std::this_thread::sleep_for(50ms);
        queue.post([callback] { callback(NetworkReply{200, "second"}); });
    });
    EXPECT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !replies_.empty(); }));
    EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_));
    late.join();
    EXPECT_EQ(replies_, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RequestsInFlight, WorkAReplyLeavesOnTheQueueIsDoneBeforeItIsIdle) {
    std::vector<std::string> done;
    ASSERT_TRUE(manager_->send(NetworkRequest{}, [&](NetworkReply) {
        queue_.post([&] { done.push_back("task"); });
        queue_.postAfter(20ms, [&] { done.push_back("timer"); });
    }));
    NetworkReplyCallback callback = std::move(transport_->held[0]);
    transport_->held.clear();
    queue_.post([callback = std::move(callback)] { callback(NetworkReply{}); });
    EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_));
    EXPECT_EQ(done, (std::vector<std::string>{"task", "timer"}));
    EXPECT_EQ(requests_.count(), 0);
}

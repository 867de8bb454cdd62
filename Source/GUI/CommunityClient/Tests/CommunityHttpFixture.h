#pragma once
// A test's queue, fake community service and installed client services (their requests
// counted), with a helper that makes one call and collects what its handler received: on
// which thread, and how many times (watched until nothing more can arrive: no request
// under way and nothing left on the queue).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "GUI/CommunityClient/CommunityHttp.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"
#include "Platform/Tests/RequestsInFlight.h"
#include "Platform/Tests/TempFolder.h"

namespace community::testing {

class CommunityHttpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.running());
        install({});
    }

    // Installs services for the fake server, with `test`'s other choices.
    void install(TestServices test) {
        if (test.baseAddress.empty() && !notConfigured_) test.baseAddress = server_.baseAddress();
        if (test.authorityFile.empty()) test.authorityFile = server_.authorityFile();
        if (!test.requests) test.requests = requests_;
        services_.reset();
        services_ = std::make_unique<ScopedClientServices>(queue_, std::move(test));
    }
    void installNotConfigured() {
        notConfigured_ = true;
        install({});
    }

    struct Delivered {
        std::vector<Reply> replies;
        std::vector<std::thread::id> threads;
    };

    // A handler that records into `delivered`.
    static ReplyHandler recorder(Delivered& delivered) {
        return [&delivered](const Reply& reply) {
            delivered.replies.push_back(reply);
            delivered.threads.push_back(std::this_thread::get_id());
        };
    }

    // Pumps until nothing more can arrive: no request under way, nothing on the queue.
    void settle() { EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_)) << "still busy"; }

    // Pumps until `count` replies came, then until nothing more can come, to see that no
    // more did.
    void await(const Delivered& delivered, size_t count = 1) {
        EXPECT_TRUE(velmora_test::pumpUntil(queue_, [&] { return delivered.replies.size() >= count; }));
        settle();
        EXPECT_EQ(delivered.replies.size(), count);
        for (const std::thread::id thread : delivered.threads) EXPECT_EQ(thread, std::this_thread::get_id());
    }

    // Makes the call that `start` makes with the handler it is given; the one reply.
    template <class Start> Reply call(Start start) {
        Delivered delivered;
        start(recorder(delivered));
        EXPECT_TRUE(delivered.replies.empty()) << "delivered inside the call";
        await(delivered);
        return delivered.replies.empty() ? Reply{} : delivered.replies.front();
    }

    Reply get(const std::string& address, const platform::NetworkHeaders& headers = {},
              const QueryPairs& query = {}) {
        return call([&](ReplyHandler handler) {
            CommunityHttp::request(address, HttpMethod::get, query, headers, std::move(handler));
        });
    }

    std::string base() const { return server_.baseAddress(); }

    platform::MainThreadQueue queue_;
    velmora_test::RequestsInFlight requests_;
    velmora_test::TempFolder folder_;
    FakeCommunityServer server_{folder_.path()};
    bool notConfigured_ = false;
    std::unique_ptr<ScopedClientServices> services_;
};

} // namespace community::testing

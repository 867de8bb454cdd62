#pragma once
// A test's queue, fake community service and installed client services, with a helper
// that makes one call and collects what its handler received: on which thread, and how
// many times (watched a little past the first reply).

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

    // Pumps until `count` replies came, then 100 ms more to see that no more come.
    void await(const Delivered& delivered, size_t count = 1) {
        EXPECT_TRUE(velmora_test::pumpUntil(queue_, [&] { return delivered.replies.size() >= count; }));
        velmora_test::pumpUntil(
            queue_, [] { return false; }, std::chrono::milliseconds(100));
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
    velmora_test::TempFolder folder_;
    FakeCommunityServer server_{folder_.path()};
    bool notConfigured_ = false;
    std::unique_ptr<ScopedClientServices> services_;
};

} // namespace community::testing

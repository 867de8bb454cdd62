// The community client's request layer against the HTTPS stand-in of the service on
// 127.0.0.1: 20 requests started at once, each answered with a small JSON body on a
// connection of its own. One iteration is the 20 requests until the last reply was
// delivered. "main_us_per_reply" is the main thread's time per reply: the pumping of
// the main queue that turns each answer into a reply and calls its handler (which only
// keeps it; no decoding). "s_per_reply" is the wall time per reply.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityHttp.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/TempFolder.h"

namespace community_request_bench {

namespace {

constexpr int kConcurrent = 20;

void BM_CommunityRequests(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    platform::MainThreadQueue queue;
    velmora_test::TempFolder folder;
    community::testing::FakeCommunityServer server(folder.path());
    server.script(
        "GET", "/api/slider",
        community::testing::FakeCommunityServer::Answer::json(200, R"([{"id":1,"title":"slide"}])"));
    community::testing::TestServices test;
    test.baseAddress = server.baseAddress();
    test.authorityFile = server.authorityFile();
    community::testing::ScopedClientServices services(queue, test);
    const std::string address =
        community::installedClientServices()->routes->address(community::Route::slider);
    const platform::NetworkHeaders headers =
        community::requestHeaders(community::Authorization::none(), community::kJsonContent);

    Clock::duration mainThread{};
    int64_t replies = 0;
    int64_t failures = 0;
    for (auto _ : state) {
        int delivered = 0;
        for (int i = 0; i < kConcurrent; ++i)
            community::CommunityHttp::request(address, community::HttpMethod::get, {}, headers,
                                              [&](const community::Reply& reply) {
                                                  ++delivered;
                                                  if (reply.failure) ++failures;
                                              });
        while (delivered < kConcurrent) {
            if (!queue.waitForWork(std::chrono::seconds(5))) break;
            const Clock::time_point start = Clock::now();
            queue.pump();
            mainThread += Clock::now() - start;
        }
        replies += delivered;
    }
    if (failures > 0) state.SkipWithError("some requests failed");
    state.counters["main_us_per_reply"] =
        replies ? std::chrono::duration<double, std::micro>(mainThread).count() / static_cast<double>(replies)
                : 0;
    state.counters["s_per_reply"] = benchmark::Counter(
        static_cast<double>(replies), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// A fixed count keeps the run within the stand-in's 30 seconds of life.
BENCHMARK(BM_CommunityRequests)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace community_request_bench

// The sign-in round trip of the account calls against the HTTPS stand-in of the service
// on 127.0.0.1: the token request with the encoded password, then "api/me" with the
// token, each reply judged and decoded, until the user is in hand. One iteration is one
// whole sign-in. "main_us_per_signin" is the main thread's share (pumping the queue: the
// replies' judging, decoding and completions).
#include <benchmark/benchmark.h>

#include <chrono>

#include "DroppedLogLines.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/Encryption.h"
#include "GUI/CommunityClient/Tests/Support/FakeAccountService.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/TempFolder.h"

namespace account_calls_bench {

namespace {

void BM_AccountSignIn(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    using namespace community;
    bench::DroppedLogLines dropped;
    platform::MainThreadQueue queue;
    velmora_test::TempFolder folder;
    testing::FakeCommunityServer server(folder.path());
    const testing::AccountSecrets secrets = testing::testAccountSecrets();
    testing::FakeAccountService service(server, secrets);
    CommunityUser ada;
    ada.login = "ada";
    ada.email = "ada@example.com";
    ada.firstName = "Ada";
    ada.points = 1200;
    service.addMember(ada, "s3cret pass");
    testing::TestServices test;
    test.baseAddress = server.baseAddress();
    test.authorityFile = server.authorityFile();
    testing::ScopedClientServices services(queue, test);
    const std::string encoded =
        Encryption::encryptPassword("s3cret pass", secrets.passwordKey, secrets.passwordVector).value_or("");

    Clock::duration mainThread{};
    int64_t signIns = 0;
    int64_t failures = 0;
    for (auto _ : state) {
        bool done = false;
        getAuthenticationUserToken("ada", encoded, [&](AccountResult<CommunityToken> token) {
            if (!std::holds_alternative<CommunityToken>(token)) {
                ++failures;
                done = true;
                return;
            }
            getUserData(std::get<CommunityToken>(token).token.value_or(""),
                        [&](AccountResult<CommunityUser> user) {
                            if (!std::holds_alternative<CommunityUser>(user)) ++failures;
                            done = true;
                        });
        });
        while (!done) {
            if (!queue.waitForWork(std::chrono::seconds(5))) break;
            const Clock::time_point start = Clock::now();
            queue.pump();
            mainThread += Clock::now() - start;
        }
        signIns += done ? 1 : 0;
    }
    if (failures > 0) state.SkipWithError("some sign-ins failed");
    state.counters["main_us_per_signin"] =
        signIns ? std::chrono::duration<double, std::micro>(mainThread).count() / static_cast<double>(signIns)
                : 0;
}
// A fixed count keeps each run within the stand-in's life; the median of five runs.
BENCHMARK(BM_AccountSignIn)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

} // namespace account_calls_bench

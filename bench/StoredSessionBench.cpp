// Whether an avatar grid can ask each avatar whether it is the signed-in user's choice,
// as it draws, or needs a cache: 200 isCurrentUserAvatar() calls, each of which reads the
// stored user anew (its JSON from the user defaults, its token from the secure store).
// Arg 0: the secure store in memory; arg 1: the encrypted file that stands in for the
// desktop's Secret Service, which reads and decrypts its file at each read. The user
// defaults are a file in both (their reads come from memory). "us_per_call" is the time
// of one call; compare the two rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GUI/CommunityClient/Avatar.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "Platform/SecureStore.h"
#include "Platform/Tests/TempFolder.h"
#include "Platform/UserDefaults.h"

namespace stored_session_bench {

namespace {

constexpr int kAvatars = 200;

void BM_IsCurrentUserAvatar(benchmark::State& state) {
    velmora_test::TempFolder folder;
    platform::UserDefaults defaults(folder / platform::UserDefaults::kFileName);
    const std::unique_ptr<platform::SecureStore> store =
        state.range(0) == 0 ? platform::SecureStore::inMemory()
                            : platform::SecureStore::encryptedFile(folder / "secrets");
    auto session = std::make_shared<community::StoredSession>(defaults, *store);
    const std::shared_ptr<community::StoredSession> previous = community::StoredSession::install(session);

    community::CommunityUser user = community::CommunityUser::emptyUser();
    user.id = 7;
    user.login = "mira";
    user.avatar = "robot_Blue_100";
    user.token = std::string(400, 't'); // a session token's size
    if (!session->setCurrentUser(user)) state.SkipWithError("the user could not be stored");

    std::vector<community::Avatar> avatars(kAvatars);
    for (int i = 0; i < kAvatars; ++i) avatars[static_cast<size_t>(i)].id = "robot_Blue_" + std::to_string(i);

    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    int64_t matches = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const community::Avatar& avatar : avatars) matches += avatar.isCurrentUserAvatar() ? 1 : 0;
        spent += Clock::now() - start;
    }
    if (matches != static_cast<int64_t>(state.iterations())) state.SkipWithError("not one match per grid");
    const double calls = static_cast<double>(state.iterations()) * kAvatars;
    state.counters["us_per_call"] = std::chrono::duration<double, std::micro>(spent).count() / calls;
    community::StoredSession::install(previous);
}
BENCHMARK(BM_IsCurrentUserAvatar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace stored_session_bench

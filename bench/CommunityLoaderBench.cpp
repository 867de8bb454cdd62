// The community loader's project pages against the HTTPS stand-in of the service on
// 127.0.0.1: 20 page requests started at once, each answered with a page of 100
// projects (with owners, tags, screenshots and dates). One iteration is the 20 pages
// until the last completion ran. "main_ms_per_reply" is the main thread's time per
// reply: pumping the queue, which judges the reply, decodes its 100 projects and runs
// the completion; a frame lasts 16 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "DroppedLogLines.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityContent.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/TempFolder.h"

namespace community_loader_bench {

namespace {

constexpr int kConcurrent = 20;
constexpr int kProjectsPerPage = 100;

community::CommunityProject sampleProject(int64_t id) {
    using namespace community;
    CommunityProject project;
    project.id = id;
    project.title = "Project " + std::to_string(id);
    project.description = "A house with a garden, three bedrooms and a workshop under the roof.";
    project.surface = 142.5f;
    project.roomsNumber = 7;
    project.tags = {"wood", "loft", "garden"};
    project.publicationDate = CommunityDate::fromUnixSeconds(1700000000 + id);
    project.downloadsCount = id % 97;
    project.favoritesCount = id % 31;
    project.likesCount = id % 53;
    project.hasVMRAFile = 1;
    CommunityUser creator;
    creator.id = 40 + id % 5;
    creator.login = "member" + std::to_string(creator.id);
    creator.avatar = "robot_Blue_03";
    project.creator = creator;
    for (int i = 0; i < 3; ++i) {
        CommunityImage image;
        image.id = id * 10 + i;
        project.screenshots.push_back(image);
    }
    return project;
}

void BM_CommunityLoaderPages(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    using namespace community;
    bench::DroppedLogLines dropped;
    platform::MainThreadQueue queue;
    velmora_test::TempFolder folder;
    testing::FakeCommunityServer server(folder.path());
    testing::FakeCommunityContent content(server);
    content.setPageSize(kProjectsPerPage);
    for (int64_t id = 1; id <= kConcurrent * kProjectsPerPage; ++id) content.addProject(sampleProject(id), 3);
    testing::TestServices test;
    test.baseAddress = server.baseAddress();
    test.authorityFile = server.authorityFile();
    testing::ScopedClientServices services(queue, test);
    CommunityDatasLoader loader;

    Clock::duration mainThread{};
    int64_t replies = 0;
    int64_t failures = 0;
    for (auto _ : state) {
        int delivered = 0;
        for (int page = 1; page <= kConcurrent; ++page)
            loader.getProjects(
                static_cast<uint64_t>(page), ProjectSorting::parutionDate, true, std::nullopt, false,
                [&](std::optional<CommunityDatasLoader::Projects> list, std::optional<RequestError>) {
                    ++delivered;
                    if (!list || list->size() != kProjectsPerPage) ++failures;
                });
        while (delivered < kConcurrent) {
            if (!queue.waitForWork(std::chrono::seconds(5))) break;
            const Clock::time_point start = Clock::now();
            queue.pump();
            mainThread += Clock::now() - start;
        }
        replies += delivered;
    }
    if (failures > 0) state.SkipWithError("some pages failed");
    state.counters["main_ms_per_reply"] =
        replies ? std::chrono::duration<double, std::milli>(mainThread).count() / static_cast<double>(replies)
                : 0;
}
// A fixed count keeps each run within the stand-in's life; the median of five runs.
BENCHMARK(BM_CommunityLoaderPages)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

} // namespace community_loader_bench

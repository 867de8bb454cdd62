// Decoding the community service's project replies on the main thread, where they are
// delivered: one page of the project list (100 projects, each with its poster, 10
// screenshots with their three addresses, its owner and creator, its category, content
// addresses and hosts) and the home slider (20 such projects). One iteration decodes the
// whole reply text, from parsing to the last record. "allocations" is the operator new
// calls per reply (bench::allocationCount); "kB" the reply's size. The goal: well under
// one 16 ms frame.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GUI/CommunityClient/Records/CommunityProject.h"
#include "GUI/CommunityClient/Records/CommunitySlider.h"
#include "GUI/CommunityClient/Records/DecodeList.h"

namespace community_decode_bench {

namespace {

// The id goes into the number, the login and the email, so users differ there while the rest is
// constant: userText(2) gives the login member2.
std::string userText(int id) {
    const std::string n = std::to_string(id);
    return R"({"id":)" + n + R"(,"login":"member)" + n + R"(","email":"member)" + n +
           R"(@example.org","prenom":"Mira","nom":"Lenoir","gender":"f","country":"France","activity":3,)"
           R"("ddn":"1990-05-04","dateinscription":"2020-01-02T03:04:05Z","appLang":"fr",)"
           R"("avatar":"robot_Blue_03","points":1200,"rank":4,"nbrprojectsIncPrivate":9,"nbrprojects":7,)"
           R"("nbrVRprojects":2,"nbrfavorites":11,"actif":1})";
}

std::string imageText(int id) {
    const std::string n = std::to_string(id);
    return R"({"id":)" + n + R"(,"urls":{"original":"https://cdn.example.org/images/)" + n +
           R"(/original.jpg","slider_big":"https://cdn.example.org/images/)" + n +
           R"(/slider_big.jpg","full_hd":"https://cdn.example.org/images/)" + n + R"(/full_hd.jpg"}})";
}

// Derives the nested user and image ids from the project's own, so that none repeats between
// projects. Project 3 has screenshots 300 to 309, poster 399, owner 6 and creator 7.
std::string projectText(int id) {
    const std::string n = std::to_string(id);
    std::string screenshots;
    // The comma goes before each element but the first, because JSON allows none after the last.
    for (int i = 0; i < 10; ++i) screenshots += (i ? "," : "") + imageText(id * 100 + i);
    return R"({"id":)" + n + R"(,"title":"Project )" + n +
           R"(","description":"A house on two floors with a garden and a terrace.","surface":142.5,)"
           R"("rooms":6,"public":1,"tagsOfficial":"wood","tags":["wood","loft","garden","modern"],)"
           R"("datepublication":"2021-05-04T10:00:00Z","dateupdate":"2021-06-01T08:30:00+02:00","vmra":1,)"
           R"("hasExport3d":0,"liked":52,"favorited":17,"downloads":340,"owner":)" +
           userText(id * 2) + R"(,"creator":)" + userText(id * 2 + 1) +
           R"(,"category":{"id":"house","name":"House","taxonomy":"cat.type","date":"2020-01-01T00:00:00Z",)"
           R"("valid":1},"valid":1,"poster":)" +
           imageText(id * 100 + 99) + R"(,"screenshots":[)" + screenshots +
           R"(],"contentUrls":{"vmra":"https://cdn.example.org/files/)" + n +
           R"(.vmra","shareUrl":"https://share.example.org/p/)" + n +
           R"(","local_files_exists":{"vmra":true,"vmravr":false}},)"
           R"("config":{"cdn_host":"cdn.example.org","sharing_host":"share.example.org"}})";
}

// Ids run from 1 to count; a count of 0 would give the empty list [].
std::string projectsText(int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + projectText(i + 1);
    return text + "]";
}

// decode takes no arguments and returns whether the reply became the expected records. reply
// serves only for the size counter, so pass the same text that decode reads.
template <class Decode>
void measure(benchmark::State& state, const std::string& reply, const Decode& decode) {
    // This untimed call turns a reply that does not match the records into a reported error, since
    // the loop ignores the result. It also keeps allocations made just once, on first use, out of
    // the count.
    if (!decode()) {
        state.SkipWithError("the reply did not decode");
        return;
    }
    const std::size_t before = bench::allocationCount();
    // DoNotOptimize keeps the compiler from dropping a decode whose result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(decode());
    // kAvgIterations divides the total by the iterations: 50,000 calls over 10 iterations show as
    // 5,000.
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["kB"] = static_cast<double>(reply.size()) / 1024.0;
}

void BM_DecodeProjectPage(benchmark::State& state) {
    const std::string reply = projectsText(100);
    measure(state, reply, [&reply] {
        const std::optional<std::vector<community::CommunityProject>> page =
            community::decodeList<community::CommunityProject>(reply);
        // The size is tested before back(), which needs a non-empty list. The page dies when the
        // lambda returns, so freeing its records is part of the timed iteration.
        return page && page->size() == 100 && page->back().screenshots.size() == 10;
    });
}
BENCHMARK(BM_DecodeProjectPage)->Unit(benchmark::kMillisecond);

void BM_DecodeSlider(benchmark::State& state) {
    // The metadata's projects are two ids as strings and a null; the outer projects are the 20
    // full records, and the check for 20 below tells the two lists apart.
    const std::string reply = R"({"metadata":{"title":"Best of the week","isActive":true,)"
                              R"("eventStart":"2024-03-01T00:00:00Z","eventEnd":"2024-03-08T00:00:00Z",)"
                              R"("tags":["wood",null],"projects":["1","2",null]},"projects":)" +
                              projectsText(20) + "}";
    measure(state, reply, [&reply] {
        const std::optional<community::CommunitySlider> slider =
            community::decodeJson<community::CommunitySlider>(reply);
        return slider && slider->projects.size() == 20;
    });
}
BENCHMARK(BM_DecodeSlider)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace community_decode_bench

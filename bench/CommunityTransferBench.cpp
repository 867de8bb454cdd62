// The community loader's large transfers over TLS on 127.0.0.1.
//
// BM_CommunityUpload/<MB>: uploadProjectFile of a package of that many megabytes (10^6
// bytes) to a sink that reads and drops the body, so that the process's memory is the
// client's. Below ten million bytes the form is built in memory; above, it is written to
// a private file and read from there. "alloc_beyond_input_MB" is the highest bytes held
// by operator new during one upload beyond what was held before it (the package itself
// is made before): flat from 12 to 50 MB when the body streams. "peak_rss_growth_MB" is
// the resident peak's growth over the run; "s_per_upload" the wall time per upload.
//
// BM_CommunityDownload: downloadProject of a 50 MB package from the service's stand-in,
// which streams it piece by piece: "MB_per_s", "peak_rss_growth_MB" and
// "alloc_peak_MB" (the held bytes' peak during one download, over what was held before).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/LoopbackTlsServer.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace community_transfer_bench {

constexpr double kMB = 1e6;

// The loader's debug lines, dropped: the console would time the terminal.
class DroppedLines final : public platform::LogSink {
public:
    DroppedLines() : previous_(platform::Logger::setSink(this)) {}
    ~DroppedLines() override { platform::Logger::setSink(previous_); }
    DroppedLines(const DroppedLines&) = delete;
    DroppedLines& operator=(const DroppedLines&) = delete;
    void write(int, std::string_view, int, std::string_view) override {}

private:
    platform::LogSink* previous_;
};

// An HTTPS server that reads each request's body in pieces and drops it, then answers
// 200 {}: one connection at a time, which is all one upload needs.
class SinkServer {
public:
    explicit SinkServer(const std::string& folder) : identity_(folder) {
        channels_ = velmora_test::tlsChannels(identity_.server());
        fd_ = velmora_test::bindLoopback(port_);
        if (fd_ >= 0 && ::listen(fd_, 16) == 0) thread_ = std::thread([this] { serve(); });
    }
    ~SinkServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    std::string baseAddress() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::string& authorityFile() const { return identity_.authorityFile(); }
    uint64_t received() const { return received_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            if (std::unique_ptr<velmora_test::ServerChannel> channel = channels_(client)) drain(*channel);
            ::close(client);
        }
    }

    void drain(velmora_test::ServerChannel& channel) {
        std::string head;
        std::vector<char> buffer(64 * 1024);
        uint64_t bodyLeft = 0;
        bool inBody = false;
        while (!stop_) {
            const ssize_t n = channel.receive(buffer.data(), buffer.size());
            if (n == -2) continue;
            if (n <= 0) return;
            size_t used = 0;
            if (!inBody) {
                head.append(buffer.data(), static_cast<size_t>(n));
                const size_t end = head.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                const size_t length = head.find("ontent-Length: ");
                bodyLeft = length == std::string::npos ? 0 : std::stoull(head.substr(length + 15));
                used = static_cast<size_t>(n) - (head.size() - end - 4);
                inBody = true;
            }
            const uint64_t here = std::min<uint64_t>(bodyLeft, static_cast<size_t>(n) - used);
            bodyLeft -= here;
            received_ += here;
            if (bodyLeft == 0) break;
        }
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
            "Connection: close\r\n\r\n{}";
        channel.send(answer.data(), answer.size());
    }

    velmora_test::TlsTestIdentity identity_;
    velmora_test::ServerChannelMaker channels_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> received_{0};
    std::thread thread_;
};

double megabytes(uint64_t bytes) {
    return static_cast<double>(bytes) / kMB;
}

void BM_CommunityUpload(benchmark::State& state) {
    DroppedLines dropped;
    platform::MainThreadQueue queue;
    velmora_test::TempFolder folder;
    SinkServer server(folder.path());
    community::testing::TestServices test;
    test.baseAddress = server.baseAddress();
    test.authorityFile = server.authorityFile();
    test.totalTimeout = std::chrono::seconds(60);
    test.transferFolder = folder.path() + "/transfers";
    community::testing::ScopedClientServices services(queue, test);
    community::CommunityDatasLoader loader;
    const std::string package(static_cast<size_t>(state.range(0) * 1'000'000), 'v');

    velmora_test::resetPeakResidentBytes();
    const uint64_t residentBefore = velmora_test::peakResidentBytes();
    size_t beyondInput = 0;
    int failures = 0;
    for (auto _ : state) {
        bool done = false;
        const size_t heldBefore = bench::liveBytes();
        bench::resetPeakBytes();
        loader.uploadProjectFile("bench-token", 42, package, false,
                                 [&](bool success, std::optional<std::string>) {
                                     done = true;
                                     failures += !success;
                                 });
        velmora_test::pumpUntil(
            queue, [&] { return done; }, std::chrono::seconds(60));
        beyondInput = std::max(beyondInput, bench::peakBytes() - heldBefore);
    }
    if (failures > 0) state.SkipWithError("an upload failed");
    state.counters["alloc_beyond_input_MB"] = megabytes(beyondInput);
    state.counters["peak_rss_growth_MB"] = megabytes(velmora_test::peakResidentBytes() - residentBefore);
    state.counters["s_per_upload"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CommunityUpload)
    ->Arg(9)
    ->Arg(12)
    ->Arg(50)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CommunityDownload(benchmark::State& state) {
    constexpr uint64_t kPackageBytes = 50'000'000;
    DroppedLines dropped;
    platform::MainThreadQueue queue;
    velmora_test::TempFolder folder;
    community::testing::FakeCommunityServer server(folder.path());
    server.script("GET", "/api/projects/42/download/vmra",
                  community::testing::FakeCommunityServer::Answer::oversized(kPackageBytes));
    community::testing::TestServices test;
    test.baseAddress = server.baseAddress();
    test.authorityFile = server.authorityFile();
    test.totalTimeout = std::chrono::seconds(60);
    community::testing::ScopedClientServices services(queue, test);
    community::CommunityDatasLoader loader;

    velmora_test::resetPeakResidentBytes();
    const uint64_t residentBefore = velmora_test::peakResidentBytes();
    size_t allocationPeak = 0;
    uint64_t bytes = 0;
    int failures = 0;
    for (auto _ : state) {
        bool done = false;
        const size_t heldBefore = bench::liveBytes();
        bench::resetPeakBytes();
        loader.downloadProject(
            42, "bench-token",
            [&](bool success, std::optional<std::string>, std::optional<std::string> data) {
                done = true;
                failures += !success;
                bytes += data ? data->size() : 0;
            });
        velmora_test::pumpUntil(
            queue, [&] { return done; }, std::chrono::seconds(60));
        allocationPeak = std::max(allocationPeak, bench::peakBytes() - heldBefore);
    }
    if (failures > 0) state.SkipWithError("a download failed");
    state.counters["MB_per_s"] = benchmark::Counter(megabytes(bytes), benchmark::Counter::kIsRate);
    state.counters["peak_rss_growth_MB"] = megabytes(velmora_test::peakResidentBytes() - residentBefore);
    state.counters["alloc_peak_MB"] = megabytes(allocationPeak);
}
// A fixed count keeps the run within the stand-in's 30 seconds of life.
BENCHMARK(BM_CommunityDownload)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace community_transfer_bench

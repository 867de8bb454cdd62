// The sequential download queue: driven by a fake network manager that answers from a
// table only when the test delivers (as the main-thread queue would), and once by the
// libcurl manager against a server of our own on 127.0.0.1.
#include "Utilities/DownloadManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"

using platform::NetworkStatusCode;
using Code = utilities::DownloadManager::DownloadEndStatusCode;
using EndCode = utilities::DownloadManager::DownloadsEndStatusCode;
using namespace std::string_literals;

namespace {

// One scripted reply. The tests below treat only Finished together with HTTP 200 as a success; a
// reply that never got an HTTP answer, such as a timeout, uses code 0.
struct Answer {
    NetworkStatusCode status;
    int32_t httpCode;
    std::string body;
};

// What the fake network saw and still owes. Kept outside the fake, which the download
// manager owns and deletes, so replies can still be delivered after it is gone.
struct FakeNetwork {
    std::map<std::string, Answer> answers; // by URL; a URL not listed answers 200 with its own text
    bool refuse = false;                   // get() answers false
    std::vector<std::string> requested;
    // Oldest request first. The stored callbacks stay here after the fake manager is destroyed,
    // for as long as a test holds the shared FakeNetwork.
    std::deque<std::pair<std::string, platform::NetworkCallback>> inFlight;
    // High-water mark of inFlight, raised by get() and never lowered. A value of 1 after a run of
    // several downloads shows that no request was sent before the previous one was answered.
    size_t mostInFlight = 0;
    bool sentHeaders = false;

    // Answers the oldest request in flight; false when there is none.
    bool deliverOne() {
        if (inFlight.empty()) return false;
        // The entry is moved out and popped before its callback runs, because the callback may
        // start the next download, whose get() appends to this same deque.
        auto [url, callback] = std::move(inFlight.front());
        inFlight.pop_front();
        const auto found = answers.find(url);
        const Answer answer =
            found != answers.end() ? found->second : Answer{NetworkStatusCode::Finished, 200, url};
        // The texts come from the real NetworkManager helpers, so messages the tests expect, such
        // as "Finished Not Found", are built from the same wording a real reply would carry.
        callback(answer.status, platform::NetworkManager::statusText(answer.status), answer.httpCode,
                 platform::NetworkManager::httpStatusText(answer.httpCode), answer.body);
        return true;
    }
    // Also answers requests that are made by the callbacks it runs, so a single call drives a
    // whole sequential run to its end.
    void deliverAll() {
        while (deliverOne()) {
        }
    }
};

// Sends nothing: get() files the request in the shared FakeNetwork, and the reply comes only when
// a test calls deliverOne() or deliverAll().
class FakeNetworkManager : public platform::NetworkManager {
public:
    explicit FakeNetworkManager(std::shared_ptr<FakeNetwork> network) : network_(std::move(network)) {}

    using NetworkManager::get;
    bool get(const std::string& url, const platform::NetworkHeaders& headers,
             platform::NetworkCallback callback) override {
        // Checked before anything is recorded, so a refused request shows up in neither requested
        // nor inFlight, and its callback is dropped without being run.
        if (network_->refuse) return false;
        network_->sentHeaders = network_->sentHeaders || !headers.empty();
        network_->requested.push_back(url);
        network_->inFlight.emplace_back(url, std::move(callback));
        network_->mostInFlight = std::max(network_->mostInFlight, network_->inFlight.size());
        return true;
    }
    bool post(const std::string&, const platform::NetworkHeaders&, const std::string&,
              platform::NetworkCallback) override {
        ADD_FAILURE() << "the download queue only sends GET";
        return false;
    }

private:
    std::shared_ptr<FakeNetwork> network_;
};

// A download manager on the given network. Without a facade the constructor logs that it
// has no queue for its own manager; that line is not this test's business.
std::unique_ptr<utilities::DownloadManager> makeManager(std::unique_ptr<platform::NetworkManager> network) {
    platform::ScopedLogCapture quiet;
    auto manager = std::make_unique<utilities::DownloadManager>();
    // Must be in place before start(): with no network manager each download fails with
    // OtherError, as the "no network manager" case below shows.
    manager->networkManager = std::move(network);
    return manager;
}

struct Ended {
    std::string url;
    Code code;
    std::string message;
};

// A download manager on the fake network, writing into a fresh folder, and what its
// callbacks received.
class DownloadManager : public ::testing::Test {
protected:
    DownloadManager() {
        manager_ = makeManager(std::make_unique<FakeNetworkManager>(network_));
        manager_->destinationFolder = folder_.path();
    }

    // The callback holds a pointer to the fixture and must not run after it is gone. Tests that
    // replace an entry's callback wrap this one, so that ended_ still receives the entry.
    utilities::DownloadManager::DownloadCallback recordEnd() {
        return [this](const std::string& url, Code code, const std::string& message) {
            ended_.push_back({url, code, message});
        };
    }
    void add(const std::string& url) { manager_->addDownload(url, recordEnd()); }
    // The run's end may be reported before this returns: an empty queue, or one whose requests all
    // fail to be made, needs no reply from the network.
    void start() {
        manager_->start(
            [this](EndCode code, const std::string& message) { runEnds_.emplace_back(code, message); },
            [this](float progress) { progress_.push_back(progress); });
    }

    std::vector<Code> codes() const {
        std::vector<Code> out;
        for (const Ended& e : ended_) out.push_back(e.code);
        return out;
    }

    // Members are destroyed in reverse order, so the folder and the network state declared here
    // outlive manager_. Both are also ready when the constructor body uses them.
    velmora_test::TempFolder folder_;
    std::shared_ptr<FakeNetwork> network_ = std::make_shared<FakeNetwork>();
    std::unique_ptr<utilities::DownloadManager> manager_;
    std::vector<Ended> ended_;
    std::vector<float> progress_;
    std::vector<std::pair<EndCode, std::string>> runEnds_;
};

} // namespace

TEST_F(DownloadManager, DownloadsOneAtATimeAndReportsEveryEnd) {
    // The first body holds a NUL and a line end to show that files are written byte for byte. It
    // needs the s suffix, since a plain literal would be cut at the NUL.
    network_->answers = {
        {"http://h/a.png", {NetworkStatusCode::Finished, 200, "alpha\0\r\n"s}},
        {"http://h/b.png", {NetworkStatusCode::Finished, 404, "not here"}},
        {"http://h/c.png", {NetworkStatusCode::Timeout, 0, ""}},
        {"http://h/d.png", {NetworkStatusCode::Finished, 200, "delta"}},
    };
    for (const char* url : {"http://h/a.png", "http://h/b.png", "http://h/c.png", "http://h/d.png"}) add(url);
    // The counters as the first download's callback sees them.
    std::optional<std::pair<int32_t, int32_t>> countersAtFirstEnd;
    // The callback is replaced inside the queued entry, so this has to come after add() and before
    // start().
    manager_->queue.front().callback = [&, record = recordEnd()](const std::string& url, Code code,
                                                                 const std::string& message) {
        countersAtFirstEnd.emplace(manager_->succeededCount, manager_->finishedCount);
        record(url, code, message);
    };
    platform::ScopedLogCapture log;

    start();
    // Before any reply is delivered only the first URL may have been requested; the other three
    // still wait in the queue.
    ASSERT_EQ(network_->requested, std::vector<std::string>{"http://h/a.png"});
    network_->deliverAll();

    EXPECT_EQ(network_->requested, (std::vector<std::string>{"http://h/a.png", "http://h/b.png",
                                                             "http://h/c.png", "http://h/d.png"}));
    EXPECT_EQ(network_->mostInFlight, 1u);
    EXPECT_FALSE(network_->sentHeaders);
    ASSERT_EQ(codes(), (std::vector<Code>{Code::Success, Code::Failure, Code::Failure, Code::Success}));
    // A failure message is the URL, the status text and the HTTP reason. The timeout has HTTP code
    // 0, whose reason is empty, so a space is left before the line end.
    const std::string failed404 = "Failed: http://h/b.png Finished Not Found\n";
    const std::string failedTimeout = "Failed: http://h/c.png Timeout \n";
    EXPECT_EQ(ended_[0].message, "Finished");
    EXPECT_EQ(ended_[1].message, failed404);
    EXPECT_EQ(ended_[2].message, failedTimeout);
    EXPECT_EQ(ended_[3].message, "Finished");
    // Both counters are raised before the download's own callback runs, so the first callback
    // already sees one success out of one finished.
    EXPECT_EQ(countersAtFirstEnd, std::make_pair(1, 1));
    // Each download reports the share finished so far: 0, 1, 2 and 3 of 4 give 0, 25, 50 and 75.
    // The value 100 is not reported; the end callback marks the end instead.
    EXPECT_EQ(progress_, (std::vector<float>{0.0f, 25.0f, 50.0f, 75.0f}));
    ASSERT_EQ(runEnds_.size(), 1u);
    // One failed download is enough to make the whole run a Failure. The messages are joined with
    // ", " in queue order, and each keeps its own line end.
    EXPECT_EQ(runEnds_[0], std::make_pair(EndCode::Failure, failed404 + ", " + failedTimeout));
    EXPECT_TRUE(log.contains(platform::kLogError, failed404));
    EXPECT_TRUE(log.contains(platform::kLogError, failedTimeout));

    EXPECT_EQ(velmora_test::readFile(folder_ / "a.png"), "alpha\0\r\n"s);
    EXPECT_EQ(velmora_test::readFile(folder_ / "d.png"), "delta");
    // The 404 came with a body, but the body of a failed download is not saved.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "b.png"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "c.png"));
    // Ready for the next run.
    EXPECT_EQ(manager_->succeededCount, 0);
    EXPECT_EQ(manager_->finishedCount, 0);
    EXPECT_EQ(manager_->totalCount, 0);
    EXPECT_EQ(manager_->errors, "");
}

TEST_F(DownloadManager, OnlyHttp200IsASuccess) {
    // These replies all arrive with status Finished, so the HTTP code alone has to reject them,
    // even 201 and 204, which HTTP itself counts as successful.
    const std::pair<int32_t, const char*> cases[] = {
        {201, "Created"}, {204, "No Content"}, {304, "Not Modified"}};
    for (const auto& [httpCode, reason] : cases) {
        network_->answers["http://h/x" + std::to_string(httpCode)] = {NetworkStatusCode::Finished, httpCode,
                                                                      "body"};
        add("http://h/x" + std::to_string(httpCode));
    }
    start();
    network_->deliverAll();

    ASSERT_EQ(ended_.size(), 3u);
    // Downloads end in the order they were added, so entry i belongs to cases[i]. The size was
    // asserted above because the loop indexes ended_ directly.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].first);
        const std::string url = "http://h/x" + std::to_string(cases[i].first);
        EXPECT_EQ(ended_[i].code, Code::Failure);
        EXPECT_EQ(ended_[i].message, "Failed: " + url + " Finished " + cases[i].second + "\n");
        EXPECT_FALSE(std::filesystem::exists(folder_ / ("x" + std::to_string(cases[i].first))));
    }
    ASSERT_EQ(runEnds_.size(), 1u);
    EXPECT_EQ(runEnds_[0].first, EndCode::Failure);
}

TEST_F(DownloadManager, EmptyQueueEndsTheRunAtOnce) {
    start();
    // Nothing was delivered, so the end was reported from inside start(). A run without downloads
    // counts as a Success and reports no progress.
    EXPECT_EQ(runEnds_, (std::vector<std::pair<EndCode, std::string>>{{EndCode::Success, "Finished"}}));
    EXPECT_TRUE(network_->requested.empty());
    EXPECT_TRUE(progress_.empty());
}

TEST_F(DownloadManager, SingleDownloadReportsProgressStartOnce) {
    manager_->progressStart = 10.0f;
    manager_->progressEnd = 20.0f;
    add("http://h/only.png");
    start();
    network_->deliverAll();
    // Progress is mapped onto the range from progressStart to progressEnd: with 0 of 1 finished it
    // is 10 + 0/1 * 10 = 10. The upper bound 20 is never reported.
    EXPECT_EQ(progress_, std::vector<float>{10.0f});
    EXPECT_EQ(runEnds_, (std::vector<std::pair<EndCode, std::string>>{{EndCode::Success, "Finished"}}));
}

TEST_F(DownloadManager, EntryAddedDuringARunJoinsIt) {
    // The second entry is added while the first one's callback runs, when the queue has nothing
    // else left. The run must therefore look for more work after that callback before it decides
    // to end.
    manager_->addDownload("http://h/first.png",
                          [&](const std::string&, Code, const std::string&) { add("http://h/second.png"); });
    start();
    // Just one reply, to stop between the two downloads: the second is in flight by now, so the
    // run may not have ended.
    network_->deliverOne();
    EXPECT_TRUE(runEnds_.empty());
    network_->deliverAll();

    EXPECT_EQ(network_->requested, (std::vector<std::string>{"http://h/first.png", "http://h/second.png"}));
    EXPECT_EQ(network_->mostInFlight, 1u);
    // The second entry raised the count: it reports half way.
    EXPECT_EQ(progress_, (std::vector<float>{0.0f, 50.0f}));
    // This URL is not in the answer table, so the body it received is the URL itself.
    EXPECT_EQ(velmora_test::readFile(folder_ / "second.png"), "http://h/second.png");
    EXPECT_EQ(runEnds_, (std::vector<std::pair<EndCode, std::string>>{{EndCode::Success, "Finished"}}));
}

TEST_F(DownloadManager, BodyThatCannotBeWrittenFailsItsDownload) {
    // A folder where the file should go: the write fails whoever runs the test.
    std::filesystem::create_directory(folder_ / "blocked.png");
    add("http://h/blocked.png");
    add("http://h/fine.png");
    // Starts at -1, so that the 0 expected below can only come from the callback having run.
    // Although the network answered 200, the failed write must not have been counted as a success
    // by then.
    int32_t succeededAtFailure = -1;
    manager_->queue.front().callback = [&, record = recordEnd()](const std::string& url, Code code,
                                                                 const std::string& message) {
        succeededAtFailure = manager_->succeededCount;
        record(url, code, message);
    };
    platform::ScopedLogCapture log;
    start();
    network_->deliverAll();

    const std::string message =
        "Error saving file '" + (folder_ / "blocked.png") + "' for download 'http://h/blocked.png'\n";
    ASSERT_EQ(ended_.size(), 2u);
    EXPECT_EQ(ended_[0].code, Code::Failure);
    EXPECT_EQ(ended_[0].message, message);
    EXPECT_EQ(succeededAtFailure, 0);
    // A failed write ends only its own download; the next entry is still fetched and saved.
    EXPECT_EQ(ended_[1].code, Code::Success);
    EXPECT_TRUE(log.contains(platform::kLogError, message));
    EXPECT_EQ(runEnds_, (std::vector<std::pair<EndCode, std::string>>{{EndCode::Failure, message}}));
}

TEST_F(DownloadManager, NameLeavingTheFolderFailsBeforeAnyRequest) {
    struct Case {
        std::string url;
        std::string message; // the URL as far as it can be printed
    };
    const Case cases[] = {
        {"http://h/a/..", "Refused file name for download 'http://h/a/..'\n"},
        {"http://h/a/x\0y"s, "Refused file name for download 'http://h/a/x'\n"},
    };
    for (const Case& c : cases) add(c.url);
    add("http://h/fine.png");
    platform::ScopedLogCapture log;
    start();
    network_->deliverAll();

    // The name is checked before the request is sent, so the two refused URLs never reach the
    // network.
    EXPECT_EQ(network_->requested, std::vector<std::string>{"http://h/fine.png"});
    ASSERT_EQ(ended_.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].message);
        // The callback gets the whole URL, including the NUL and what follows it, while the
        // message shows it only up to the NUL.
        EXPECT_EQ(ended_[i].url, cases[i].url);
        EXPECT_EQ(ended_[i].code, Code::Failure);
        EXPECT_EQ(ended_[i].message, cases[i].message);
        EXPECT_TRUE(log.contains(platform::kLogError, cases[i].message));
    }
    EXPECT_EQ(ended_[2].code, Code::Success);
    // Refused downloads count as finished too: 0, 1 and 2 of 3 give 0, 33.3 and 66.7.
    EXPECT_EQ(progress_, (std::vector<float>{0.0f, 100.0f / 3, 200.0f / 3}));
    EXPECT_EQ(runEnds_, (std::vector<std::pair<EndCode, std::string>>{
                            {EndCode::Failure, cases[0].message + ", " + cases[1].message}}));
    // Only the good download wrote anything.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(DownloadManager, RequestThatCannotBeMadeFailsAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::function<void(utilities::DownloadManager&)> breakNetwork;
    };
    const Case cases[] = {
        {"no network manager", [](utilities::DownloadManager& m) { m.networkManager.reset(); }},
        {"request refused", [this](utilities::DownloadManager&) { network_->refuse = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended_.clear();
        runEnds_.clear();
        network_->refuse = false;
        // The previous case may have removed the network manager, so each round gets a new one.
        // This and the reset of refuse have to come before breakNetwork.
        manager_->networkManager = std::make_unique<FakeNetworkManager>(network_);
        c.breakNetwork(*manager_);
        add("http://h/one.png");
        add("http://h/two.png");
        // No reply is delivered, because no request was made: both downloads fail inside start().
        // The second case reuses the manager, so errors left over from the first would show up in
        // its end message.
        start();

        const std::string one = "Failed: http://h/one.png OtherError \n";
        const std::string two = "Failed: http://h/two.png OtherError \n";
        ASSERT_EQ(ended_.size(), 2u);
        EXPECT_EQ(ended_[0].message, one);
        EXPECT_EQ(ended_[1].message, two);
        EXPECT_EQ(runEnds_,
                  (std::vector<std::pair<EndCode, std::string>>{{EndCode::Failure, one + ", " + two}}));
    }
}

TEST_F(DownloadManager, SameNameTwiceOverwritesOrTakesTheNextFreeName) {
    struct Case {
        bool overwrite;
        std::map<std::string, std::string> files;
    };
    // With overwriting, the last of the three bodies remains. Without it, the first keeps the
    // plain name and the later ones get .0 and .1 appended after the extension.
    const Case cases[] = {
        {true, {{"b.png", "3"}}},
        {false, {{"b.png", "1"}, {"b.png.0", "2"}, {"b.png.1", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overwrite);
        // A new folder for each case, since files left by the first would already occupy the names
        // that the second expects to be free.
        velmora_test::TempFolder folder;
        manager_->destinationFolder = folder.path();
        manager_->overwriteExisting = c.overwrite;
        for (const char* server : {"1", "2", "3"}) {
            const std::string url = "http://" + std::string(server) + "/b.png";
            network_->answers[url] = {NetworkStatusCode::Finished, 200, server};
            add(url);
        }
        start();
        network_->deliverAll();

        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files[entry.path().filename().string()] = velmora_test::readFile(entry.path().string());
        // Comparing the whole folder as a map also catches files that should not be there.
        EXPECT_EQ(files, c.files);
    }
}

TEST_F(DownloadManager, DestroyedDuringARunRunsNoCallbackAndStartsNothing) {
    // When the owner lets go of the manager: between replies, or from its own callbacks.
    enum When { BeforeTheReply, InTheProgressCallback, InTheDownloadCallback };
    for (When when : {BeforeTheReply, InTheProgressCallback, InTheDownloadCallback}) {
        SCOPED_TRACE(when);
        // The test keeps its own reference to the network state, so the pending reply can still be
        // delivered once the manager and its fake are gone.
        auto network = std::make_shared<FakeNetwork>();
        auto manager = makeManager(std::make_unique<FakeNetworkManager>(network));
        manager->destinationFolder = folder_.path();
        int callbacks = 0;
        manager->addDownload("http://h/one.png", [&](const std::string&, Code, const std::string&) {
            ++callbacks;
            // Destroys the manager while it is calling this function. The reset comes last, so the
            // lambda uses none of its captures after the manager's own state has gone.
            if (when == InTheDownloadCallback) manager.reset();
        });
        manager->addDownload("http://h/two.png",
                             [&](const std::string&, Code, const std::string&) { ++callbacks; });
        manager->start([&](EndCode, const std::string&) { ++callbacks; },
                       [&](float) {
                           if (when == InTheProgressCallback) manager.reset();
                       });
        if (when == BeforeTheReply) manager.reset();
        // When the manager is already gone, the late reply must find that out by itself, without
        // touching the destroyed object.
        network->deliverAll();

        EXPECT_EQ(manager, nullptr);
        // Only a manager destroyed in the first download's callback has run one, namely that
        // callback. Neither the second download's nor the run's end callback may follow.
        EXPECT_EQ(callbacks, when == InTheDownloadCallback ? 1 : 0);
        EXPECT_EQ(network->requested, std::vector<std::string>{"http://h/one.png"});
        // The file is saved before the download's callback runs, so it exists in that case alone.
        EXPECT_EQ(std::filesystem::exists(folder_ / "one.png"), when == InTheDownloadCallback);
        // The rounds share one folder, so the file must go before the next round checks for it.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(folder_ / "one.png");
    }
}

TEST_F(DownloadManager, MakeDestinationPathKeepsTheNameInsideTheFolder) {
    const std::string root = folder_.path();
    struct Case {
        std::string folder;
        std::string url;
        // No value means that the name is refused: ".." would lead out of the folder, and a NUL
        // cannot be part of a file name.
        std::optional<std::string> path;
    };
    // The name is what follows the last slash, or the whole URL if it has none. An empty name
    // becomes "download", a folder that ends in a slash gets no second one, and an empty folder
    // gives a bare relative name.
    const Case cases[] = {
        {root, "http://h/a/b.png", root + "/b.png"},
        {root + "/", "http://h/a/b.png", root + "/b.png"},
        {"", "http://h/a/b.png", "b.png"},
        {root, "http://h/a/", root + "/download"},
        {root, "b.png", root + "/b.png"},
        {root, "http://h/a/..", std::nullopt},
        {root, "..", std::nullopt},
        {root, "http://h/a/b\0.png"s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.url);
        manager_->destinationFolder = c.folder;
        EXPECT_EQ(manager_->makeDestinationPath(c.url), c.path);
    }
}

TEST_F(DownloadManager, MakeDestinationPathFindsAFreeNameWhenNotOverwriting) {
    velmora_test::writeFile(folder_ / "b.png", "taken");
    // Overwriting is the default, so a name already taken is returned unchanged.
    EXPECT_EQ(manager_->makeDestinationPath("http://h/b.png"), folder_ / "b.png");

    manager_->overwriteExisting = false;
    EXPECT_EQ(manager_->makeDestinationPath("http://h/b.png"), folder_ / "b.png.0");
    std::filesystem::create_directory(folder_ / "b.png.0"); // a folder counts as taken too
    // The suffix counts up from 0 until a name is free: b.png and b.png.0 are taken, so .1 is
    // next. A free name such as c.png gets no suffix.
    EXPECT_EQ(manager_->makeDestinationPath("http://h/b.png"), folder_ / "b.png.1");
    EXPECT_EQ(manager_->makeDestinationPath("http://h/c.png"), folder_ / "c.png");
}

TEST_F(DownloadManager, CreatesTheCurlManagerOnTheFacadesQueue) {
    {
        platform::ScopedLogCapture log;
        // This has to run before the facade below exists: without one the constructor logs an
        // error and leaves networkManager null.
        EXPECT_EQ(utilities::DownloadManager().networkManager, nullptr);
        EXPECT_FALSE(log.at(platform::kLogError).empty());
    }
    velmora_test::IsolatedEnvironment environment;
    velmora_test::RecordingFacade facade;
    utilities::DownloadManager manager;
    // The cast also gives null when there is no network manager at all, so this check covers both
    // a missing and a wrong one.
    EXPECT_NE(dynamic_cast<platform::NetworkManagerCurl*>(manager.networkManager.get()), nullptr);
}

TEST_F(DownloadManager, CurlRunWritesBodiesAndReportsA404WhenTheQueueIsPumped) {
    // Holds a NUL, a line end and a byte that is not valid UTF-8, to show that the body reaches
    // the file without any text conversion.
    const std::string one = "first\0\r\n\xff"s;
    // Larger than the 16 KB that libcurl hands over at a time by default, so the body has to be
    // put together from several pieces.
    const std::string two(100000, 'z');
    // The handler refers to one and two, which are declared before the server and so outlive it.
    velmora_test::LoopbackHttpServer server([&](const velmora_test::LoopbackHttpServer::Request& request) {
        using Server = velmora_test::LoopbackHttpServer;
        if (request.target == "/files/one.bin")
            return std::optional<std::string>(Server::response(200, "OK", one));
        if (request.target == "/files/two.bin")
            return std::optional<std::string>(Server::response(200, "OK", two));
        return std::optional<std::string>(Server::response(404, "Not Found", "missing"));
    });
    ASSERT_TRUE(server.running());
    // Declared before the manager, so the queue still exists while the manager and its curl
    // requests are torn down.
    platform::MainThreadQueue queue;
    platform::NetworkManagerCurlOptions options;
    // Answers for the machine's own connectivity, so the test also runs where there is only the
    // loopback interface.
    options.hasNetwork = [] { return true; };

    const auto manager = makeManager(std::make_unique<platform::NetworkManagerCurl>(queue, options));
    manager->destinationFolder = folder_.path();
    std::vector<std::pair<std::string, Code>> ended;
    for (const char* path : {"/files/one.bin", "/files/gone.bin", "/files/two.bin"})
        manager->addDownload(server.url(path), [&](const std::string& url, Code code, const std::string&) {
            ended.emplace_back(url, code);
        });
    std::optional<std::pair<EndCode, std::string>> runEnd;
    // A null progress callback is allowed; the run then goes on without reporting progress.
    manager->start([&](EndCode code, const std::string& message) { runEnd.emplace(code, message); }, nullptr);

    // The first reply waits on the queue until the test pumps it.
    ASSERT_TRUE(queue.waitForWork(std::chrono::seconds(10)));
    EXPECT_TRUE(ended.empty());
    // One round of pumping is not enough: handling each reply is what sends the next request, so
    // the queue is pumped until the end callback has set runEnd.
    ASSERT_TRUE(velmora_test::pumpUntil(queue, [&] { return runEnd.has_value(); }));

    EXPECT_EQ(velmora_test::readFile(folder_ / "one.bin"), one);
    EXPECT_EQ(velmora_test::readFile(folder_ / "two.bin"), two);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "gone.bin"));
    EXPECT_EQ(ended,
              (std::vector<std::pair<std::string, Code>>{{server.url("/files/one.bin"), Code::Success},
                                                         {server.url("/files/gone.bin"), Code::Failure},
                                                         {server.url("/files/two.bin"), Code::Success}}));
    EXPECT_EQ(*runEnd, std::make_pair(EndCode::Failure,
                                      "Failed: " + server.url("/files/gone.bin") + " Finished Not Found\n"));
    // Exactly one request for each download, so the 404 was not tried again.
    EXPECT_EQ(server.requests().size(), 3u);
}

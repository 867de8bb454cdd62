#pragma once
// A platform facade whose cloud storage answers as the real one does: an upload runs on
// the platform's side and its completion reaches the application through the main-thread
// queue. The queue is the fake's own, on a manual clock; each poll of isSavingToCloud lets
// `pollInterval` pass on that clock (as the real wait between two polls would), so a wait
// on the fake takes no real time and its length can be read off the clock.
//
// It keeps the cloud calls and the analytics events in `calls`, in order ("upload <uuid>",
// "upload done", "refresh", "event <name>"), and counts the polls.
//
// Making one makes it the facade (getInstance()); a test that already has a facade keeps
// the old one alive until the fake is gone (adoptAsFacade).

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CrashReporter.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"
#include "Platform/Tests/JsonLines.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace velmora_test {

class CloudFacadeFake : public RecordingFacade {
public:
    // A cloud mirror made on the fake's queue goes while the queue is still there.
    ~CloudFacadeFake() override { releaseCloudMirror(); }
    platform::MainThreadQueue& getMainThreadQueue() override { return queue; }

    void iCloudUploadProject(const std::string& uuid, bool /*testConflict*/) override {
        calls.push_back("upload " + uuid);
        saving = true;
        if (uploadTakes)
            queue.postAfter(*uploadTakes, [this] {
                saving = false;
                calls.push_back("upload done");
            });
    }
    void iCloudUpdateProjects() override { calls.push_back("refresh"); }
    // A poll that finds an upload running stands for the wait that follows it.
    bool isSavingToCloud() override {
        ++polls;
        if (saving) queue.post([this] { clock.advance(pollInterval); });
        return saving;
    }
    // The two-argument form comes here too.
    using RecordingFacade::analyticsLogEvent;
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters& parameters,
                           bool timed) override {
        calls.push_back("event " + name);
        eventParameters[name] = parameters;
        RecordingFacade::analyticsLogEvent(name, parameters, timed);
    }

    // The crash reporter's log lines that begin with `prefix`, oldest first.
    std::vector<std::string> crashLogLines(const std::string& prefix) {
        std::vector<std::string> lines;
        if (getCrashReporter() == nullptr) return lines;
        for (const auto& record : readJsonLines(getCrashReporter()->path())) {
            const std::string text = record.get<std::string>("text", "");
            if (record.get<std::string>("kind", "") == "log" && text.rfind(prefix, 0) == 0)
                lines.push_back(text);
        }
        return lines;
    }

    // Time on the queue's clock since the fake was made.
    std::chrono::milliseconds elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch());
    }

    // How long an upload runs before its completion is posted; none: it never completes.
    std::optional<std::chrono::milliseconds> uploadTakes = std::chrono::milliseconds(250);
    std::chrono::milliseconds pollInterval{100};
    bool saving = false;
    // The parameters of each event's latest occurrence.
    std::map<std::string, platform::AnalyticsParameters> eventParameters;
    int polls = 0;
    std::vector<std::string> calls;
    platform::ManualClock clock;
    platform::MainThreadQueue queue{clock};
};

// Puts a new fake in place of `facade` as the process's facade; the replaced facade is
// handed back, to be kept until the fake is gone.
inline std::unique_ptr<RecordingFacade> adoptAsFacade(std::unique_ptr<RecordingFacade>& facade,
                                                      std::unique_ptr<CloudFacadeFake> fake) {
    std::unique_ptr<RecordingFacade> previous = std::move(facade);
    facade = std::move(fake);
    return previous;
}

} // namespace velmora_test

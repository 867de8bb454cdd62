#pragma once
// Downloads a list of files over HTTP, strictly one after another, into a destination
// folder. Each download reports its end to its own callback, the run may report a running
// progress value, and the end of the whole run goes to one end callback.
//
// A plain object: its owner sets the public members between runs, queues URLs with
// addDownload and calls start. Exactly one request is in flight during a run; each reply
// starts the next entry, and entries added during a run join it. The destination folder
// is not created here; the owner creates it before the run.
//
// A URL's last segment becomes the file name, always through platform::containedPath, so
// a ".." segment can never write outside the destination folder: such a download fails
// before any request. A body that cannot be written fails its download.
//
// Main thread only: the network manager delivers its replies on the main thread. The
// manager may be destroyed during a run (also from one of its callbacks): the reply still
// on its way is then dropped, no callback runs and no further request starts.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/NetworkManager.h"

namespace utilities {

class DownloadManager {
public:
    // The end of one download.
    enum class DownloadEndStatusCode : int32_t {
        Success = 0,
        Failure = 1,
    };
    // The end of a whole run.
    enum class DownloadsEndStatusCode : int32_t {
        Success = 0,
        Failure = 1,
    };

    // (URL, code, message): "Finished" on success, otherwise the failure's text.
    using DownloadCallback =
        std::function<void(const std::string& url, DownloadEndStatusCode code, const std::string& message)>;
    // (code, message): "Finished", or the failure messages of the run joined by ", ".
    using DownloadsEndCallback = std::function<void(DownloadsEndStatusCode code, const std::string& message)>;
    using ProgressCallback = std::function<void(float progress)>;

    struct QueuedDownload {
        std::string url;
        DownloadCallback callback;
    };

    // Creates the platform's network manager on the facade's main-thread queue (null,
    // logged, before the facade exists; the owner or a test may put another in place).
    DownloadManager();
    // Deletes the network manager first; a reply still on its way is dropped.
    ~DownloadManager();
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

    // Appends the URL and its callback to the queue and counts it; starts nothing.
    void addDownload(const std::string& url, DownloadCallback callback);
    // Resets the counters, keeps both callbacks (the progress one may be empty) and starts
    // the first download, or ends the run at once when the queue is empty.
    void start(DownloadsEndCallback endCallback, ProgressCallback progress);
    // Starts the first queued download, or ends the run when the queue is empty: the
    // counters go back to 0, `errors` is emptied, and the end callback gets 0 "Finished"
    // or 1 with the run's failure messages.
    void startNextDownload();
    // Where the URL's body is written: the part after its last "/" ("download" when that
    // part is empty) inside `destinationFolder`, or the bare name for an empty folder.
    // With `overwriteExisting` false, an existing path gets ".0", ".1", … until a free one
    // is found. Nothing when the name would leave the folder (".." or a NUL).
    std::optional<std::string> makeDestinationPath(const std::string& url) const;

    // The owner may set these between runs.
    std::unique_ptr<platform::NetworkManager> networkManager;
    std::deque<QueuedDownload> queue;
    std::string destinationFolder;
    bool overwriteExisting = true;
    int32_t succeededCount = 0;
    int32_t finishedCount = 0;
    int32_t totalCount = 0;
    float progressEnd = 100.0f;
    float progressStart = 0.0f;
    DownloadsEndCallback downloadsEndCallback;
    ProgressCallback progressCallback;
    // Failure messages of the current run, joined by ", ".
    std::string errors;

private:
    // Hands the entry's GET to the network manager; false when the download already ended
    // (refused file name, no manager, request not made).
    bool request(const QueuedDownload& entry);
    void onReply(const QueuedDownload& entry, const std::string& path, platform::NetworkStatusCode status,
                 const std::string& statusText, int32_t httpCode, const std::string& httpText,
                 const std::string& body);
    // Reports the progress before this completion and counts it; false when the progress
    // callback destroyed the manager.
    bool countCompletion();
    // Logs the message, joins it to `errors` and tells the entry.
    void fail(const QueuedDownload& entry, const std::string& message);
    void endRun();

    // Expires with the manager; completions and the loop over refused entries hold a weak
    // reference to know whether the manager still exists.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

} // namespace utilities

#include "Utilities/DownloadManager.h"

#include <utility>

#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace utilities {

DownloadManager::DownloadManager() : networkManager(platform::NetworkManagerCurl::create()) {}

DownloadManager::~DownloadManager() {
    alive_.reset();
    networkManager.reset();
}

void DownloadManager::addDownload(const std::string& url, DownloadCallback callback) {
    queue.push_back({url, std::move(callback)});
    ++totalCount;
}

void DownloadManager::start(DownloadsEndCallback endCallback, ProgressCallback progress) {
    finishedCount = 0;
    totalCount = static_cast<int32_t>(queue.size());
    succeededCount = 0;
    downloadsEndCallback = std::move(endCallback);
    progressCallback = std::move(progress);
    startNextDownload();
}

void DownloadManager::startNextDownload() {
    // A loop, not recursion: entries that end before any request (a refused name) move
    // straight on to the next one, however many there are.
    const std::weak_ptr<char> alive = alive_;
    while (!queue.empty()) {
        const QueuedDownload entry = std::move(queue.front());
        queue.pop_front();
        if (request(entry)) return;
        if (alive.expired()) return;
    }
    endRun();
}

bool DownloadManager::request(const QueuedDownload& entry) {
    const std::optional<std::string> path = makeDestinationPath(entry.url);
    if (!path) {
        if (countCompletion())
            fail(entry, StringHelper::format("Refused file name for download '%s'\n", entry.url.c_str()));
        return false;
    }

    const std::weak_ptr<char> alive = alive_;
    auto completion = [this, alive, entry,
                       path = *path](platform::NetworkStatusCode status, const std::string& statusText,
                                     int32_t httpCode, const std::string& httpText, const std::string& body) {
        // The manager may be gone: its replies are still delivered.
        if (alive.expired()) return;
        onReply(entry, path, status, statusText, httpCode, httpText, body);
    };
    if (networkManager && networkManager->get(entry.url, std::move(completion))) return true;

    // No request was made, so no reply will come: the download fails as a transport error
    // would, and the run goes on.
    if (countCompletion())
        fail(entry, StringHelper::format(
                        "Failed: %s %s %s\n", entry.url.c_str(),
                        platform::NetworkManager::statusText(platform::NetworkStatusCode::OtherError), ""));
    return false;
}

void DownloadManager::onReply(const QueuedDownload& entry, const std::string& path,
                              platform::NetworkStatusCode status, const std::string& statusText,
                              int32_t httpCode, const std::string& httpText, const std::string& body) {
    const std::weak_ptr<char> alive = alive_;
    if (!countCompletion()) return;

    if (status == platform::NetworkStatusCode::Finished && httpCode == 200) {
        if (platform::FileHelper::saveFile(path, body)) {
            ++succeededCount;
            const DownloadCallback callback = entry.callback;
            if (callback) callback(entry.url, DownloadEndStatusCode::Success, "Finished");
        } else {
            // A body that is not on disk is not a download the owner can use.
            fail(entry, StringHelper::format("Error saving file '%s' for download '%s'\n", path.c_str(),
                                             entry.url.c_str()));
        }
    } else {
        fail(entry, StringHelper::format("Failed: %s %s %s\n", entry.url.c_str(), statusText.c_str(),
                                         httpText.c_str()));
    }

    if (!alive.expired()) startNextDownload();
}

bool DownloadManager::countCompletion() {
    if (progressCallback) {
        const std::weak_ptr<char> alive = alive_;
        const float done = static_cast<float>(finishedCount);
        const float total = static_cast<float>(totalCount);
        const float progress =
            totalCount > 0 ? progressStart + (progressEnd - progressStart) * done / total : progressStart;
        // A copy: the callback may replace the member or destroy the manager.
        const ProgressCallback callback = progressCallback;
        callback(progress);
        if (alive.expired()) return false;
    }
    ++finishedCount;
    return true;
}

void DownloadManager::fail(const QueuedDownload& entry, const std::string& message) {
    VMR_LOG_ERROR("%s", message.c_str());
    if (!errors.empty()) errors += ", ";
    errors += message;
    const DownloadCallback callback = entry.callback;
    if (callback) callback(entry.url, DownloadEndStatusCode::Failure, message);
}

void DownloadManager::endRun() {
    finishedCount = 0;
    totalCount = 0;
    succeededCount = 0;
    std::string taken;
    taken.swap(errors);
    // A copy: the owner may start the next run, or destroy the manager, from it.
    const DownloadsEndCallback callback = downloadsEndCallback;
    if (!callback) return;
    if (taken.empty())
        callback(DownloadsEndStatusCode::Success, "Finished");
    else
        callback(DownloadsEndStatusCode::Failure, taken);
}

std::optional<std::string> DownloadManager::makeDestinationPath(const std::string& url) const {
    const size_t slash = url.rfind('/');
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    if (name.empty()) name = "download";

    // The name comes from outside: it may only ever name a file inside the folder.
    std::optional<std::string> path = platform::containedPath(destinationFolder, name);
    if (!path || overwriteExisting || !platform::FileHelper::exists(*path)) return path;
    for (uint64_t number = 0;; ++number) {
        std::optional<std::string> candidate =
            platform::containedPath(destinationFolder, name + "." + std::to_string(number));
        if (!candidate || !platform::FileHelper::exists(*candidate)) return candidate;
    }
}

} // namespace utilities

#pragma once
// The loader's sharing calls against the stand-in service with its sharing routes: a
// member with a token, a private folder for large bodies, and network managers that note
// how each request's body went out (from memory, or from a file: its size, its mode and
// whether it was still there when the manager took it) before the libcurl manager sends
// it. Main thread.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommunityLoaderFixture.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunitySharing.h"
#include "Platform/Linux/NetworkManagerCurl.h"

namespace community::testing {

struct SentBody {
    bool fromFile = false;
    uint64_t size = 0;
    unsigned mode = 0; // the file's permission bits
};

// A libcurl manager that records the bodies it is given.
class BodyNotingManager : public platform::NetworkManager {
public:
    BodyNotingManager(platform::MainThreadQueue& queue, platform::NetworkManagerCurlOptions options,
                      std::shared_ptr<std::vector<SentBody>> sent)
        : inner_(queue, std::move(options)), sent_(std::move(sent)) {}

    bool send(platform::NetworkRequest request, platform::NetworkReplyCallback callback) override {
        SentBody body;
        if (request.bodyFile) {
            struct stat info {};
            body.fromFile = true;
            body.size = request.bodyFile->size;
            if (::stat(request.bodyFile->path.c_str(), &info) == 0) body.mode = info.st_mode & 07777;
        } else {
            body.size = request.body.size();
        }
        sent_->push_back(body);
        inner_.setMaxBodyBytes(maxBodyBytes());
        return inner_.send(std::move(request), std::move(callback));
    }
    using platform::NetworkManager::get;
    bool get(const std::string& url, const platform::NetworkHeaders& headers,
             platform::NetworkCallback callback) override {
        return inner_.get(url, headers, std::move(callback));
    }
    bool post(const std::string& url, const platform::NetworkHeaders& headers, const std::string& body,
              platform::NetworkCallback callback) override {
        return inner_.post(url, headers, body, std::move(callback));
    }

private:
    platform::NetworkManagerCurl inner_;
    std::shared_ptr<std::vector<SentBody>> sent_;
};

class ProjectSharingFixture : public CommunityLoaderFixture {
protected:
    void SetUp() override {
        CommunityLoaderFixture::SetUp();
        installSharing(server_.baseAddress());
    }

    // Services aimed at `baseAddress`, with the noting managers and the transfer folder.
    void installSharing(const std::string& baseAddress) {
        TestServices test;
        test.baseAddress = baseAddress;
        test.transferFolder = transfers();
        platform::NetworkManagerCurlOptions options;
        options.connectTimeout = std::chrono::seconds(5);
        options.totalTimeout = std::chrono::seconds(20);
        options.hasNetwork = [] { return true; };
        options.certificateAuthorityFile = server_.authorityFile();
        test.makeNetworkManager = [this, options]() -> std::unique_ptr<platform::NetworkManager> {
            return std::make_unique<BodyNotingManager>(queue_, options, sent_);
        };
        install(std::move(test));
    }

    std::string transfers() const { return folder_.path() + "/transfers"; }
    // The files in the transfer folder now.
    size_t filesInTransfers() const {
        std::error_code ec;
        size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(transfers(), ec);
             !ec && it != std::filesystem::directory_iterator(); ++it)
            ++count;
        return count;
    }

    static CommunityDatasLoader::ProjectCompletion projectRecorder(Outcome& outcome) {
        return [&outcome](std::optional<CommunityProject> project, std::optional<RequestError> error) {
            outcome.threads.push_back(std::this_thread::get_id());
            outcome.received.push_back((project ? std::to_string(project->id) : std::string("none")) + " | " +
                                       errorSummary(error));
        };
    }
    // "yes | - | <bytes' size>" or "no | text | none"; the bytes kept in `bytes`.
    static CommunityDatasLoader::DownloadCompletion downloadRecorder(Outcome& outcome, std::string& bytes) {
        return [&outcome, &bytes](bool success, std::optional<std::string> text,
                                  std::optional<std::string> data) {
            outcome.threads.push_back(std::this_thread::get_id());
            outcome.received.push_back(std::string(success ? "yes" : "no") + " | " + text.value_or("-") +
                                       " | " + (data ? std::to_string(data->size()) : std::string("none")));
            if (data) bytes = std::move(*data);
        };
    }
    // "yes | - | <image id>" or "no | text | none".
    static CommunityDatasLoader::ImageCompletion imageRecorder(Outcome& outcome) {
        return
            [&outcome](bool success, std::optional<std::string> text, std::optional<CommunityImage> image) {
                outcome.threads.push_back(std::this_thread::get_id());
                outcome.received.push_back(std::string(success ? "yes" : "no") + " | " + text.value_or("-") +
                                           " | " + (image ? std::to_string(image->id) : std::string("none")));
            };
    }

    // A package of `size` bytes holding every byte value and CR LF pairs.
    static std::string package(size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
        return bytes;
    }

    FakeCommunitySharing sharing_{server_};
    const int64_t member_ = 7;
    const std::string token_ = sharing_.tokenFor(member_);
    std::shared_ptr<std::vector<SentBody>> sent_ = std::make_shared<std::vector<SentBody>>();
};

} // namespace community::testing

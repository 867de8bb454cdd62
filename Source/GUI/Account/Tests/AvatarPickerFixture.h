#pragma once
// What the avatar picker's tests share: the community service's stand-in (HTTPS on the
// loopback) answering the avatar list as the test scripts it and serving small PNG
// pictures under "/avatars/", the client's services and a stored session in a temporary
// folder, the community image cache over the real fetcher and a worker thread, and a
// window whose root screen "Home" presents the picker in a navigation stack of its own,
// as its openers do. The delegate records every choice. The requests and the worker's
// jobs are counted, so that a test knows when nothing more can come.

#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Account/AvatarPickerAvatarCell.h"
#include "GUI/Account/AvatarPickerViewController.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientServices.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/RequestsInFlight.h"
#include "Platform/Tests/TempFolder.h"

namespace account::testing {

// The choices the picker handed over, by avatar id.
class RecordingPickerDelegate : public AvatarPickerViewControllerDelegate {
public:
    void didChooseAvatar(const community::Avatar& avatar) override { chosen.push_back(avatar); }
    std::vector<community::Avatar> chosen;
};

class AvatarPickerTest : public toolkit::testing::UiTestApp {
protected:
    using Answer = community::testing::FakeCommunityServer::Answer;
    static constexpr const char* kToken = "session-token-1";
    static constexpr const char* kAvatarsPath = "/api/user/avatars";

    void SetUp() override;
    void TearDown() override;

    // Stores a signed-in member with `token` (none: signed out) and `avatar`.
    void signIn(std::optional<std::string> token, std::optional<std::string> avatar = std::nullopt);
    // The avatar list answers `json` with a 200.
    void serveAvatars(const std::string& json);
    // An entry's JSON with a picture under this server's "/avatars/".
    std::string entry(const std::string& id, const std::string& extra) const;
    std::string pictureAddress(const std::string& id) const;

    // Home in a window of `size`, presenting a new picker in a navigation stack; returns
    // it loaded and shown, after its list answered (when it asked for one).
    AvatarPickerViewController* openPicker(QSize size = QSize(414, 1100));
    // Runs the test's queue until `done` holds, moving the screens' clock meanwhile.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Runs the test's queue and the screens' events until nothing more can come: no
    // request and no worker job under way, nothing left on the queue.
    void drain();
    // Waits until every shown tile has its picture.
    bool waitForPictures();

    // The rows' avatars, by id, row by row; the rows' titles.
    std::vector<std::vector<std::string>> rowIds() const;
    std::vector<QString> rowTitles() const;
    // The shown row `row`, and its shown tile `item`.
    AvatarSerieTableViewCell* row(int row) const;
    AvatarCell* tile(int row, int item) const;
    // Clicks a tile as a user does.
    void click(AvatarCell* tile);
    size_t avatarRequests() const;

    static QString text(const char* key);
    static QString text(toolkit::TextKey key) { return toolkit::Texts::get(key); }

    platform::MainThreadQueue queue;
    velmora_test::RequestsInFlight inFlight; // the requests and the worker's jobs
    velmora_test::TempFolder folder;
    std::unique_ptr<community::testing::FakeCommunityServer> server;
    std::unique_ptr<community::testing::TestSession> session;
    std::unique_ptr<community::testing::ScopedClientServices> services;
    community::LocalizedTextLookup previousLookup;
    std::unique_ptr<toolkit::ImageFetcher> fetcher;
    std::unique_ptr<toolkit::ThreadWorkQueue> work;
    std::unique_ptr<toolkit::WorkQueue> countedWork; // `work`, its jobs counted in `inFlight`
    std::unique_ptr<toolkit::ImageCache> cache;
    RecordingPickerDelegate delegate;
    toolkit::ViewController* home = nullptr;
    QPointer<AvatarPickerViewController> picker;
};

} // namespace account::testing

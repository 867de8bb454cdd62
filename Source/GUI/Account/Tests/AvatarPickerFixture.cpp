/*
 * Runs the avatar picker against a local fake server through a real image fetcher and cache, so a
 * test sees pictures arrive over HTTP. SetUp() builds the chain from server to cache and
 * TearDown() takes it apart. The list is scripted with serveAvatars() before openPicker(), which
 * waits for the picker's loading to end. Client requests and image jobs share one counter,
 * inFlight, which drain() watches to learn that nothing is under way. The remaining helpers read
 * rows and tiles from the open picker, or requests from the server.
 */
#include "GUI/Account/Tests/AvatarPickerFixture.h"

#include <QBuffer>
#include <QImage>

#include "GUI/AppShell/UserSettings.h"
#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/NetworkManager.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"

namespace account::testing {

namespace {

// A 32 × 32 PNG of one opaque colour, taken from the picture's name.
std::string pictureBytes(const std::string& path) {
    QImage image(32, 32, QImage::Format_RGB32);
    // The remainder keeps the hue in 0 to 359, the range QColor accepts. Two paths can share a
    // colour: hashes 10 and 370 both give hue 10.
    image.fill(QColor::fromHsv(int(qHash(QString::fromStdString(path)) % 360), 200, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A work queue whose jobs count in `inFlight` until both the work and its completion
// are done with.
class CountedWorkQueue : public toolkit::WorkQueue {
public:
    CountedWorkQueue(toolkit::WorkQueue& inner, velmora_test::RequestsInFlight inFlight)
        : inner_(inner), inFlight_(std::move(inFlight)) {}
    void submit(Work work, Completion completion) override {
        // Both halves are wrapped before the inner queue sees the job, so the count can't touch
        // zero between the end of the work and its completion.
        inner_.submit(inFlight_.counted(std::move(work)), inFlight_.counted(std::move(completion)));
    }

private:
    // Held by reference, so the inner queue must outlive this one; TearDown() resets countedWork
    // before work.
    toolkit::WorkQueue& inner_;
    velmora_test::RequestsInFlight inFlight_;
};

} // namespace

void AvatarPickerTest::SetUp() {
    UiTestApp::SetUp();
    server = std::make_unique<community::testing::FakeCommunityServer>(folder.path());
    // A failure here leaves SetUp() at once and skips the test body, but TearDown() still runs,
    // with the later pointers empty.
    ASSERT_TRUE(server->running());
    session = std::make_unique<community::testing::TestSession>();
    shell::UserSettings::resetMigration();
    community::testing::TestServices test;
    test.baseAddress = server->baseAddress();
    test.authorityFile = server->authorityFile();
    test.requests = inFlight;
    services = std::make_unique<community::testing::ScopedClientServices>(queue, std::move(test));
    // The lookup in place before is kept, because it is process-wide and TearDown() has to put it
    // back.
    previousLookup = community::installLocalizedTextLookup([](const std::string& key) {
        return toolkit::Texts::get(QString::fromStdString(key)).toStdString();
    });
    server->respond("GET", "/avatars/", [](const community::testing::FakeCommunityServer::Request& request) {
        const std::string body = pictureBytes(request.path);
        // The length comes from the string's size, not from a terminator, so zero bytes inside the
        // PNG are sent intact.
        return Answer::raw("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    });
    // Needs the client services installed above, since the network manager is made from them.
    fetcher = std::make_unique<toolkit::NetworkImageFetcher>(
        community::installedClientServices()->services.makeNetworkManager());
    work = std::make_unique<toolkit::ThreadWorkQueue>(queue);
    countedWork = std::make_unique<CountedWorkQueue>(*work, inFlight);
    cache = std::make_unique<toolkit::ImageCache>(*fetcher, *countedWork,
                                                  QString::fromStdString(folder.path() + "/images"));
    community::setCommunityImageCache(cache.get());
}

void AvatarPickerTest::TearDown() {
    UiTestApp::TearDown();
    // The shared pointer is cleared before the cache dies. The rest then goes in reverse order of
    // building, each object before those it was built on.
    community::setCommunityImageCache(nullptr);
    cache.reset();
    countedWork.reset();
    work.reset();
    fetcher.reset();
    community::installLocalizedTextLookup(std::move(previousLookup));
    services.reset();
    session.reset();
    server.reset();
    shell::UserSettings::resetMigration();
}

// An empty token or avatar stays absent in the stored user, so a test can sign in a member without
// either.
void AvatarPickerTest::signIn(std::optional<std::string> token, std::optional<std::string> avatar) {
    community::CommunityUser user;
    user.id = 7;
    user.login = "member";
    user.token = std::move(token);
    user.avatar = std::move(avatar);
    ASSERT_TRUE(shell::UserSettings::setCurrentUser(user));
}

void AvatarPickerTest::serveAvatars(const std::string& json) {
    server->script("GET", kAvatarsPath, Answer::json(200, json));
}

std::string AvatarPickerTest::pictureAddress(const std::string& id) const {
    return server->baseAddress() + "avatars/" + id + ".png";
}

// `extra` is raw JSON without a leading comma: id a1 with extra "x":1 ends in ,"x":1}. Nothing is
// escaped, so a quote in either argument would break the list.
std::string AvatarPickerTest::entry(const std::string& id, const std::string& extra) const {
    return "{\"id\":\"" + id + "\",\"url\":\"" + pictureAddress(id) + "\"" +
           (extra.empty() ? "" : "," + extra) + "}";
}

AvatarPickerViewController* AvatarPickerTest::openPicker(QSize size) {
    home = new toolkit::ViewController;
    home->setObjectName(QStringLiteral("Home"));
    window(size, home);
    settle();
    picker = new AvatarPickerViewController;
    picker->setDelegate(&delegate);
    auto* navigation = new toolkit::NavigationController(picker);
    picker->setModalInPresentation(false);
    home->present(navigation, toolkit::PresentationStyle::FullScreen, toolkit::Transition::None, true);
    settle();
    advance(1);
    // A picker that has gone null also ends the wait, so the result can be null.
    pumpUntil([this] { return !picker || !picker->isLoading(); });
    drain();
    return picker;
}

bool AvatarPickerTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const bool held = velmora_test::pumpUntil(
        queue,
        [&] {
            // Time moves on before each check, so animations and timers progress while polling.
            advance(0.1);
            return done();
        },
        limit);
    // Runs after a timeout too; the returned value is the condition's state before this settling.
    settle();
    advance(1);
    return held;
}

void AvatarPickerTest::drain() {
    // The screens' events may start more (a shown tile asks for its picture): until a
    // round of them leaves nothing under way.
    for (int round = 0; round < 100; ++round) {
        EXPECT_TRUE(velmora_test::pumpUntilIdle(queue, inFlight)) << "still busy";
        settle();
        // Both tests are needed: settle() may have started a request, raising the count, or left
        // queued work that isn't counted.
        if (inFlight.count() == 0 && !queue.waitForWork(platform::Clock::Duration::zero())) break;
    }
    advance(1);
}

bool AvatarPickerTest::waitForPictures() {
    return pumpUntil([this] {
        if (!picker) return true;
        for (int r = 0; r < int(picker->avatarDatabase().size()); ++r) {
            AvatarSerieTableViewCell* shown = row(r);
            // A row without a visible cell has no tiles to wait for, so only pictures on screen
            // are awaited.
            if (!shown) continue;
            for (toolkit::CollectionViewCell* cell : shown->avatarCollectionView()->visibleCells())
                if (auto* avatarTile = qobject_cast<AvatarCell*>(cell); avatarTile && avatarTile->isLoading())
                    return false;
        }
        return true;
    });
}

std::vector<std::vector<std::string>> AvatarPickerTest::rowIds() const {
    std::vector<std::vector<std::string>> rows;
    if (!picker) return rows;
    // Read from the picker's data, not its cells, so rows scrolled out of view are included.
    for (const AvatarSeries& serie : picker->avatarDatabase()) {
        std::vector<std::string> ids;
        for (const community::Avatar& avatar : serie.avatarList) ids.push_back(avatar.id);
        rows.push_back(ids);
    }
    return rows;
}

std::vector<QString> AvatarPickerTest::rowTitles() const {
    std::vector<QString> titles;
    if (!picker) return titles;
    for (const AvatarSeries& serie : picker->avatarDatabase()) titles.push_back(serie.title);
    return titles;
}

// Null when the picker is gone, the row is off screen or its cell is of another type.
AvatarSerieTableViewCell* AvatarPickerTest::row(int index) const {
    if (!picker) return nullptr;
    return qobject_cast<AvatarSerieTableViewCell*>(picker->tableView()->visibleCell({0, index}));
}

AvatarCell* AvatarPickerTest::tile(int rowIndex, int item) const {
    AvatarSerieTableViewCell* shown = row(rowIndex);
    if (!shown) return nullptr;
    return qobject_cast<AvatarCell*>(shown->avatarCollectionView()->visibleCell({0, item}));
}

void AvatarPickerTest::click(AvatarCell* avatarTile) {
    // Ends only click(); the calling test goes on.
    ASSERT_NE(avatarTile, nullptr);
    toolkit::testing::tap(avatarTile);
    settle();
    advance(1);
}

size_t AvatarPickerTest::avatarRequests() const {
    size_t count = 0;
    // The whole path must match, so picture downloads don't count: one list request and three
    // pictures give 1.
    for (const auto& request : server->requests()) count += request.path == kAvatarsPath;
    return count;
}

QString AvatarPickerTest::text(const char* key) {
    return toolkit::Texts::get(QString::fromLatin1(key));
}

} // namespace account::testing

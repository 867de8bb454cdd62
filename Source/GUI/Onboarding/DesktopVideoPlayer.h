#pragma once
// The help videos on the desktop: no video ships with the application, so a video is
// shown by the browser. load() takes the video's id from the help tables and turns it
// into an address:
//   - with the setting VELMORA_HELP_VIDEO_URL (an https address holding "{id}" once), that
//     address with the id, percent-encoded, in place of "{id}";
//   - otherwise, or when the setting is refused (logged), our page about the help videos
//     in the data folder (GUI/Help/videos_fr.html when the texts' "lang_id" is "fr",
//     videos_en.html otherwise), at the id's section.
// It then reports ready. play() opens the address in the desktop's browser and reports
// ended at once: the video plays outside the application, so the screen that asked is
// free again. An empty id, or a page that the data folder lacks, reports unknown and
// opens nothing; an address that the desktop cannot open reports unknown with a warning.
//
// install() puts it behind VideoPlayer::create for the application's help screens.
// Main thread.

#include <QPointer>
#include <QUrl>
#include <functional>

#include "GUI/Toolkit/VideoPlayer.h"

namespace onboarding {

class DesktopVideoPlayer : public toolkit::VideoPlayer {
    Q_OBJECT

public:
    static constexpr const char* kUrlVariable = "VELMORA_HELP_VIDEO_URL";
    static constexpr const char* kIdPlaceholder = "{id}";
    static constexpr const char* kLanguageKey = "lang_id";

    // Opens an address outside the application; false when it could not.
    using Opener = std::function<bool(const QUrl& address)>;

    // `opener` defaults to the desktop's (QDesktopServices::openUrl).
    explicit DesktopVideoPlayer(Opener opener = {});
    ~DesktopVideoPlayer() override;

    static void install();

    // The address of a video, as load() resolves it: empty for an empty id or when no
    // local page exists.
    static QUrl addressFor(const QString& id);
    // The setting's address with `id` in it, or empty when `pattern` is not an https
    // address holding "{id}" exactly once (`why` then says what is wrong).
    static QUrl addressFromPattern(const QString& pattern, const QString& id, QString* why = nullptr);

    QWidget* view() override;
    // `id` is a video id of the help tables.
    void load(const QString& id) override;
    void play() override;
    void pause() override;
    void stop() override;

    // The address the last load() resolved.
    QUrl address() const { return address_; }

private:
    Opener opener_;
    QUrl address_;
    QPointer<QWidget> view_;
};

} // namespace onboarding

/*
 * Gives a test its own process-wide surroundings for as long as the object lives: folders, default
 * settings, device profile, texts and key window. The constructor puts them in place and the
 * destructor puts back or clears them, so two environments whose lives overlap would disturb each
 * other. settle and advance then drive the test, alternating the scheduler with Qt's events; only
 * advance moves the fake clock.
 */
#include "GUI/Toolkit/Testing/UiEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <memory>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/PresentationLog.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/SecureStore.h"
#include "Platform/UserDefaults.h"
#include "Utilities/CSV.h"

namespace toolkit::testing {

namespace {
// Each name serves both as the variable and as the subfolder it is pointed at.
constexpr const char* kFolders[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
// Bounds the loops below, so work that keeps queueing more work cannot hang a test.
constexpr int kMaxRounds = 100;

// The English texts of the shipped table, as the shell's translator gives them.
Texts::Translator englishTexts() {
    auto table = std::make_shared<QHash<QString, QString>>();
    const QString path = Resources::path(QStringLiteral("localization.csv"));
    utilities::CSVTable rows;
    if (!path.isEmpty() && utilities::readCSV(path.toStdString(), rows))
        for (size_t i = 1; i < rows.size(); ++i)
            if (rows[i].size() >= 2)
                table->insert(QString::fromStdString(rows[i][0]), QString::fromStdString(rows[i][1]));
    // The lambda shares ownership of the table, which therefore lives as long as the translator. A
    // key that is not in it gives a null string.
    return [table](const QString& key) { return table->value(key); };
}
} // namespace

DeviceProfile::Values UiEnvironment::desktop() {
    DeviceProfile::Values values;
    values.idiom = DeviceProfile::Idiom::Pad;
    values.nativeHeight = DeviceProfile::kDesktopNativeHeight;
    values.scale = 1.0;
    values.screenSize = QSizeF(1280, 800);
    return values;
}

// 1334 is in pixels: 667 points at 2 pixels per point.
DeviceProfile::Values UiEnvironment::phone() {
    return *DeviceProfile::device(DeviceProfile::Idiom::Phone, 1334, DeviceProfile::kOrientationPortrait);
}

// Found by its longer side, 2048 pixels, which is 1024 points at 2 and the width in this landscape
// orientation.
DeviceProfile::Values UiEnvironment::tablet() {
    return *DeviceProfile::device(DeviceProfile::Idiom::Pad, 2048, DeviceProfile::kOrientationLandscapeRight);
}

UiEnvironment::UiEnvironment(const DeviceProfile::Values& profile)
    : scheduler_(std::make_unique<Scheduler>(queue_, clock_)),
      animator_(std::make_unique<Animator>(Animator::Mode::Immediate)),
      userDefaults_(std::make_unique<platform::UserDefaults>(std::string())),
      secureStore_(platform::SecureStore::inMemory()) {
    folderPath_ = folder_.path();
    for (const char* name : kFolders) {
        // Saved before it is overwritten. Whether it was set is kept apart, as qgetenv gives an
        // empty value both for an unset variable and for an empty one.
        saved_.push_back(SavedVariable{name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        const QString path = folderPath_ + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
    Defaults::setStandardStore(userDefaults_.get());
    // Read before the new profile is set, so the destructor can bring it back.
    previousProfile_ = DeviceProfile::current().values();
    DeviceProfile::current().set(profile);
    PresentationLog::shared().clear();
    setKeyWindow(nullptr);
    Texts::setTranslator(englishTexts());
}

UiEnvironment::~UiEnvironment() {
    // First, so that queued work and deferred deletions still find this environment's stores,
    // texts and profile.
    settle();
    setKeyWindow(nullptr);
    Texts::setTranslator({});
    Defaults::setStandardStore(nullptr);
    DeviceProfile::current().set(previousProfile_);
    for (const SavedVariable& variable : saved_) {
        if (variable.wasSet)
            qputenv(variable.name.constData(), variable.value);
        else
            qunsetenv(variable.name.constData());
    }
    animator_.reset();
    scheduler_.reset();
}

const QString& UiEnvironment::folder() const {
    return folderPath_;
}

Defaults UiEnvironment::defaults() {
    return Defaults(*userDefaults_);
}

// Runs what is due without moving the clock, until a round in which the scheduler ran nothing.
void UiEnvironment::settle() {
    for (int round = 0; round < kMaxRounds; ++round) {
        QCoreApplication::sendPostedEvents();
        // Needs its own call: outside an event loop, the plain sendPostedEvents leaves deferred
        // deletions waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (scheduler_->pump() == 0) break;
    }
}

void UiEnvironment::advance(double seconds) {
    // The clock jumps the whole way at once: after advance(0.3), work due at 0.1 runs with the
    // clock already at 0.3.
    clock_.advance(Scheduler::toDuration(seconds));
    for (int round = 0; round < kMaxRounds; ++round) {
        const size_t ran = scheduler_->pump();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Tested after the events are delivered, so even a round that ran nothing handles what was
        // posted.
        if (ran == 0) break;
    }
    // Once, after the rounds, so objects marked with deleteLater during them normally last until
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace toolkit::testing

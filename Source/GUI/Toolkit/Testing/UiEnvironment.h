#pragma once
// What a user-interface test (or a sample of the screenshot harness) runs in: a
// ManualClock with its main-thread queue and Scheduler (so timers are due only when the
// clock is moved), Immediate animations, a fixed device profile, a cleared presentation
// log, temporary XDG folders, user defaults in memory that take writes (in place of the
// facade's for Defaults::standard()) and a secret store in memory, the English texts of
// Data/localization.csv for Texts, and no key window.
// Everything is put back when it ends. Needs the QApplication; one at a time; main
// thread.

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"

namespace platform {
class SecureStore;
class UserDefaults;
} // namespace platform

namespace toolkit {

class Animator;
class Scheduler;

namespace testing {

class UiEnvironment {
public:
    // A desktop of 1280 × 800 points at ratio 1, without insets.
    static DeviceProfile::Values desktop();
    // 375 × 667 at 2, upright, with the status bar's inset.
    static DeviceProfile::Values phone();
    // 1024 × 768 at 2, on its side.
    static DeviceProfile::Values tablet();

    explicit UiEnvironment(const DeviceProfile::Values& profile = desktop());
    ~UiEnvironment();
    UiEnvironment(const UiEnvironment&) = delete;
    UiEnvironment& operator=(const UiEnvironment&) = delete;

    // Moves the clock, then runs the timers due and the events posted, until nothing more
    // is due.
    void advance(double seconds);
    // Runs the events posted (and the deletions asked for) without moving the clock.
    void settle();

    platform::ManualClock& clock() { return clock_; }
    Scheduler& scheduler() { return *scheduler_; }
    Animator& animator() { return *animator_; }
    Defaults defaults();
    platform::UserDefaults& userDefaults() { return *userDefaults_; }
    platform::SecureStore& secureStore() { return *secureStore_; }
    const QString& folder() const;

private:
    struct SavedVariable {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };

    platform::ManualClock clock_;
    platform::MainThreadQueue queue_{clock_};
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<platform::UserDefaults> userDefaults_;
    std::unique_ptr<platform::SecureStore> secureStore_;
    QTemporaryDir folder_;
    QString folderPath_;
    std::vector<SavedVariable> saved_;
    DeviceProfile::Values previousProfile_;
};

} // namespace testing
} // namespace toolkit

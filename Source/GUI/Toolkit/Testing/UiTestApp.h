#pragma once
// The fixture of the user-interface tests: one application on Qt's offscreen platform
// (made by the tests' main), and per test a UiEnvironment (ManualClock, Immediate
// animations, a desktop device profile, temporary XDG folders, defaults and secrets in
// memory, a cleared presentation log) and an AlertRecorder. advance() moves the clock
// and runs what becomes due. window() makes a window of the size asked for, shown and
// key; the fixture deletes its windows at the end. Main thread.

#include <gtest/gtest.h>

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

#include "GUI/Toolkit/Testing/AlertRecorder.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"

// Texts in test messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace toolkit {
class ViewController;
class Window;
} // namespace toolkit

namespace toolkit::testing {

class UiTestApp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void advance(double seconds);
    void settle();

    // A shown key window of `size` points holding `root` (taken over) when given.
    Window& window(QSize size = QSize(375, 667), ViewController* root = nullptr);

    UiEnvironment& environment() { return *environment_; }
    AlertRecorder& alerts() { return *alerts_; }
    Defaults defaults() { return environment_->defaults(); }
    // The presentation log's lines (optionally only those that begin with `prefix`).
    QStringList log(const QString& prefix = {}) const;
    void clearLog();

private:
    std::unique_ptr<UiEnvironment> environment_;
    std::unique_ptr<AlertRecorder> alerts_;
    std::vector<QPointer<Window>> windows_;
};

} // namespace toolkit::testing

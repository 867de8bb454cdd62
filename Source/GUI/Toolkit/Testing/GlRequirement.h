#pragma once
// What the user-interface suites that draw with GL share: the check that GL views can draw
// here (a suite fails where they cannot and VELMORA_REQUIRE_GL=1, as in CI, else skips),
// and running Qt's events while the paints of a render view come. Main thread.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GUI/Toolkit/RenderView.h"

namespace toolkit::testing {

// Empty when GL views can draw here; else why not.
inline std::string missingGl() {
    if (RenderView::isGlAvailable()) return {};
    return "no GL on " + QGuiApplication::platformName().toStdString();
}

// Whether a missing GL fails the suite (VELMORA_REQUIRE_GL=1) rather than skipping it.
inline bool glRequired() {
    const char* required = std::getenv("VELMORA_REQUIRE_GL");
    return required && std::strcmp(required, "1") == 0;
}

// Processes events until `done` or ten seconds passed; whether `done` came.
template <typename Done> bool processUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

inline void processFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace toolkit::testing

// In a fixture's SetUp, after the base's: fails where GL is required, else skips.
#define TOOLKIT_REQUIRE_GL()                                                                                 \
    do {                                                                                                     \
        const std::string whyNot = ::toolkit::testing::missingGl();                                          \
        if (!whyNot.empty()) {                                                                               \
            if (::toolkit::testing::glRequired()) GTEST_FAIL() << whyNot;                                    \
            GTEST_SKIP() << whyNot;                                                                          \
        }                                                                                                    \
    } while (false)

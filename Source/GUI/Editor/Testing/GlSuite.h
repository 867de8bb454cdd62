#pragma once
// What the editor's GL suites share: the check that GL is there (they fail where it is
// not and VELMORA_REQUIRE_GL=1, as in CI, else skip), and running Qt's events while the
// paints of the render view come.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "GUI/Toolkit/RenderView.h"

namespace editor::testing {

// Empty when GL is there; else why not.
inline std::string missingGl() {
    if (toolkit::RenderView::isGlAvailable()) return {};
    return "no GL on " + QGuiApplication::platformName().toStdString();
}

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

} // namespace editor::testing

// In a fixture's SetUp, after the base's.
#define EDITOR_REQUIRE_GL()                                                                                  \
    do {                                                                                                     \
        const std::string whyNot = ::editor::testing::missingGl();                                           \
        if (!whyNot.empty()) {                                                                               \
            if (::editor::testing::glRequired()) GTEST_FAIL() << whyNot;                                     \
            GTEST_SKIP() << whyNot;                                                                          \
        }                                                                                                    \
    } while (false)

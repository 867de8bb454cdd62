// The web page smoke test's main: as root the browser engine cannot make its sandbox,
// so the tests run without it; the shared GL context is configured before the
// application object, as the application does.
#include <gtest/gtest.h>

#include <QApplication>

#include "GUI/Toolkit/GlContext.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    toolkit::GlContext::configure();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

// The toolkit tests' main: the shared GL context is configured before the application
// object, as the application does; the platform is offscreen unless the test command
// chose another (the GL suites run on X11).
#include <gtest/gtest.h>

#include <QApplication>

#include "GUI/Toolkit/GlContext.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::GlContext::configure();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

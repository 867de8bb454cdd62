// The tutorial's tests run in one QApplication on Qt's offscreen platform; its GL suites
// under a virtual X server, with the application's shared GL context.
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

// The editor panels' tests run in one QApplication on Qt's offscreen platform; the GL
// suites under a virtual X server, on the application's shared context.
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

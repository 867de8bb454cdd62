// The video player smoke test's main: the media backend is chosen, and the shared GL
// context configured, before the application object, as the application does.
#include <gtest/gtest.h>

#include <QApplication>

#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/Media/QtVideoPlayer.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::QtVideoPlayer::prepareProcess();
    toolkit::GlContext::configure();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

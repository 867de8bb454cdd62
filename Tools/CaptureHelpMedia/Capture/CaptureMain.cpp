// Captures the help's pictures and the tutorial's animations from the editor: each case
// of this program makes the files of one help topic or one tutorial step. It runs under
// a virtual X server with GL (scripts/capture-help-media.sh), one QApplication for all.
#include <gtest/gtest.h>

#include <QApplication>

#include "GUI/Toolkit/GlContext.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    toolkit::GlContext::configure();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

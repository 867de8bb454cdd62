// The real core the GL samples draw over, on GL: made as the launch screen makes it, in
// globals reset first, and made anew for each shot.
#include <gtest/gtest.h>

#include <QOpenGLContext>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/SampleCore.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Toolkit/Testing/GlRequirement.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace {

class SampleCore : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        TOOLKIT_REQUIRE_GL();
        shell::AppGlobals::shared().reset();
    }
    void TearDown() override {
        shell::AppGlobals::shared().reset();
        UiTestApp::TearDown();
    }
};

TEST_F(SampleCore, MakesTheCoreInResetGlobalsEachTime) {
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        // What a previous shot left in the globals is gone.
        globals.hasPendingOpenedFile = true;
        globals.isProjectsScreenVisible = true;
        ASSERT_NO_THROW(shell::makeSampleCore());
        EXPECT_FALSE(globals.hasPendingOpenedFile);
        EXPECT_FALSE(globals.isProjectsScreenVisible);

        ASSERT_NE(globals.app(), nullptr);
        EXPECT_NE(globals.platformSpecifications(), nullptr);
        EXPECT_NE(globals.objectPreviewScene(), nullptr);
        ASSERT_NE(globals.glContext, nullptr);
        EXPECT_EQ(globals.glContext, QOpenGLContext::currentContext());
        // Initialised: the catalogue answers.
        EXPECT_FALSE(globals.app()->getDatabaseManager().getSubCategories("objects", true).empty());
    }
}

} // namespace

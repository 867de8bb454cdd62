/*
 * Runs a freshly built application, one that the fixture has constructed but not initialized,
 * through calls that can arrive early: the tracking answer, a window size, scenes coming and
 * going, and the writing of the empty project template. The first tests look at the application's
 * own state and at the lines its listener left in the shared log. The template tests go through
 * the project manager instead and read the result back from disk, once after a good write and once
 * with package writes made to fail. Every log check starts from a remembered position, so lines
 * from the fixture's set-up don't count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/core.pb.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"

namespace {

using application_test::ApplicationFixture;

class ApplicationStartup : public ApplicationFixture {
protected:
    // One site whose storeys hold no wall, room or object.
    void expectAnEmptySite(const std::string& path) {
        // The ASSERT checks return from this helper only; the calling test carries on after a
        // failure here.
        std::string bytes;
        ASSERT_TRUE(platform::FileHelper::readFileFromArchive(path, core::Project::kSceneEntry, bytes, true));
        proto::core::SceneManager state;
        ASSERT_TRUE(state.ParseFromString(bytes));
        // The count is asserted first because the loop below reads site 0. A site without storeys
        // passes as well, since the loop then has nothing to check.
        ASSERT_EQ(state.architecture_site_manager().architecture_sites_size(), 1);
        for (const auto& storey :
             state.architecture_site_manager().architecture_sites(0).architecture().storeys()) {
            EXPECT_EQ(storey.node_lists_size(), 0);
            EXPECT_EQ(storey.rooms_size(), 0);
            EXPECT_EQ(storey.objects_size(), 0);
        }
    }
};

TEST_F(ApplicationStartup, TrackingAnswerIsSentOnceWithARepaintAndLaterCallsOnlyLog) {
    platform::ScopedLogCapture capture;
    const std::size_t from = log.size();
    app->setAppTrackingTransparencyResponded();
    EXPECT_TRUE(app->appTrackingTransparencyResponded);
    // The whole vector is compared, so the order counts too: the repaint request comes before the
    // answer itself.
    EXPECT_EQ(logSince(from), (std::vector<std::string>{"listener repaint 0", "listener 3 true"}));

    const std::size_t second = log.size();
    app->setAppTrackingTransparencyResponded();
    EXPECT_TRUE(logSince(second).empty());
    int lines = 0;
    for (const platform::LogEntry& entry : capture.at(platform::kLogInfo))
        if (entry.text == "Application::setAppTrackingTransparencyResponded") ++lines;
    // One line per call: the second call is logged although the listener heard nothing of it.
    EXPECT_EQ(lines, 2);
}

TEST_F(ApplicationStartup, RenderWindowSizeChangesNothingBeforeInitialize) {
    EXPECT_EQ(app->getRenderTarget(), nullptr);
    app->setRenderWindowSize(640, 480);
    EXPECT_EQ(app->getRenderTarget(), nullptr);
}

TEST_F(ApplicationStartup, ScenesRegisterAsRenderSettingsReceiversAndLeaveByTheirFirstEntry) {
    // Both addresses serve as identities only. No scene lives there, so adding and removing must
    // never look behind the pointer.
    auto* first = reinterpret_cast<engine3D::ArchitectureScene*>(0x10);
    auto* second = reinterpret_cast<engine3D::ArchitectureScene*>(0x20);
    // The application may already hold receivers of its own, so positions are counted from here.
    const std::size_t before = app->renderSettingsReceivers().size();
    app->addScene(first);
    app->addScene(second);
    app->addScene(first);
    // The list goes from first, second, first to second, first: one removal takes out one entry,
    // the earliest, and leaves the later duplicate in place.
    app->removeScene(first);
    const auto& receivers = app->renderSettingsReceivers();
    ASSERT_EQ(receivers.size(), before + 2);
    EXPECT_EQ(receivers[before], second);
    EXPECT_EQ(receivers[before + 1], first);
    app->removeScene(first);
    app->removeScene(second);
    EXPECT_EQ(app->renderSettingsReceivers().size(), before);
}

TEST_F(ApplicationStartup, TemplateReplacesAnOlderOneWithAnEmptySiteAndSetsReady) {
    const std::string path = core::Application::emptyProjectTemplatePath();
    // The template lies next to the projects folder, not inside it.
    EXPECT_EQ(path.substr(0, path.rfind('/')) + "/projects", projects->getProjectsPath());
    // Plain text is no package, so reading the scene entry later succeeds only if the file was
    // really replaced.
    ASSERT_TRUE(platform::FileHelper::saveFile(path, std::string("an older template")));
    // Gives the open scene some content, which must show up neither in the template nor in the
    // scene afterwards.
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});

    EXPECT_TRUE(projects->createEmptyProjectTemplate());
    EXPECT_TRUE(projects->isReady);
    expectAnEmptySite(path);
    core::ArchitectureSite* current = scene().architectureSiteManager()->site.get();
    ASSERT_NE(current, nullptr);
    arch::Storey* storey = current->architecture()->currentStorey();
    // Having no current storey counts as empty too.
    EXPECT_TRUE(storey == nullptr || storey->nodeLists().empty());
    EXPECT_FALSE(platform::FileHelper::exists(path.substr(0, path.rfind('/')) + "/.empty_project_new.vmra"));
}

TEST_F(ApplicationStartup, FailedTemplateWriteKeepsTheOldTemplateLogsAnErrorAndReportsFailure) {
    const std::string path = core::Application::emptyProjectTemplatePath();
    ASSERT_TRUE(platform::FileHelper::saveFile(path, std::string("the previous template")));
    // From here on the fixture's package hook fails the steps that begin a write.
    failWrites = true;
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(projects->createEmptyProjectTemplate());
    // Ready is set after a failure too, so it doesn't tell whether the template was written; the
    // return value does.
    EXPECT_TRUE(projects->isReady);
    EXPECT_FALSE(capture.at(platform::kLogError).empty());
    std::string kept;
    ASSERT_TRUE(platform::FileHelper::loadFile(path, kept));
    EXPECT_EQ(kept, "the previous template");
}

} // namespace

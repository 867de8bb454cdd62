// The upload to the online 3D-model service, through the uploader the start makes from
// the registered factory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeModelUploadService.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

// Each test calls start(), which registers the factory if asked and then launches the application.
// The factory's lambda captures the fixture, so it must not stay registered after the test.
class ApplicationUpload : public application_test::LaunchedApplication<> {
protected:
    ApplicationUpload() : LaunchedApplication(320, 240) {}
    void TearDown() override {
        // The application goes first, while the fixture is still whole; then the static factory is
        // emptied, so that the next test does not start with this one's uploader.
        app.reset();
        core::Application::setUploaderFactory({});
        LaunchedApplication::TearDown();
    }

    // The whole start, with the stand-in uploader registered unless `withUploader` is false.
    void start(bool withUploader) {
        if (withUploader)
            core::Application::setUploaderFactory([this] {
                auto made = std::make_unique<velmora_test::FakeModelUploadService>();
                // The address is taken before ownership leaves with the return. The fixture never
                // deletes through it, and it must not be used once the application has been reset.
                uploader = made.get();
                return made;
            });
        launch();
    }

    velmora_test::FakeModelUploadService* uploader = nullptr;
};

TEST_F(ApplicationUpload, ForwardsToTheUploaderAndItsCallbackIsCalledOnceWhenTheUploadEnds) {
    start(true);
    ASSERT_NE(uploader, nullptr);
    ASSERT_EQ(app->modelUploadService(), uploader);
    std::vector<std::string> ends;
    app->setSketchfabUploadCallback(
        [&ends](const std::string& uid, const std::string& uri) { ends.push_back(uid + " " + uri); });

    EXPECT_TRUE(app->uploadCurrentProjectToSketchfab());
    // A refusal by the uploader comes back as the application's own answer. The refused call still
    // reached the uploader, so the count is 2.
    uploader->answer = false;
    EXPECT_FALSE(app->uploadCurrentProjectToSketchfab());
    EXPECT_EQ(uploader->uploads, 2);

    uploader->finish("abc", "https://models.example/abc");
    // The second end must not reach the callback: one entry is expected although finish() ran
    // twice.
    uploader->finish("again", "ignored");
    EXPECT_EQ(ends, (std::vector<std::string>{"abc https://models.example/abc"}));
}

TEST_F(ApplicationUpload, WithoutAFactoryThereIsNoUploaderAndTheUploadAnswersFalse) {
    start(false);
    EXPECT_EQ(app->modelUploadService(), nullptr);
    bool called = false;
    app->setSketchfabUploadCallback([&called](const std::string&, const std::string&) { called = true; });
    // Having no uploader is an ordinary refusal: false is returned, and the callback stays silent
    // because no upload began.
    EXPECT_FALSE(app->uploadCurrentProjectToSketchfab());
    EXPECT_FALSE(called);
}

} // namespace

// The model-service uploader made by the start-up once its factory is registered, and the
// application's two relays reaching it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Export/ModelServiceSettings.h"
#include "Core/Export/SketchFabUploadService.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace {

class ApplicationModelUploader : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        isolated.env.set("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
        isolated.env.set("VELMORA_TEMP_PATH", isolated.root / "tmp");
        for (const char* name : {utilities::ModelServiceSettings::kApiUrlVariable,
                                 utilities::ModelServiceSettings::kTokenVariable,
                                 utilities::ModelServiceSettings::kPrintableTexturesVariable})
            isolated.env.clear(name);
        facade = std::make_unique<velmora_test::RecordingFacade>();
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            return std::make_unique<velmora_test::FakeEditorCamera>(camera, 320, 240);
        });
        utilities::SketchFabUploadService::registerFactory();
        app = std::make_unique<core::Application>();
        app->preInitialize();
        app->renderEngineInitialize();
        app->initialize(320, 240);
    }
    void TearDown() override {
        app.reset();
        core::Application::setUploaderFactory({});
        core::EditorCameraFactory::set({});
        facade.reset();
        GLTest::TearDown();
    }

    velmora_test::IsolatedEnvironment isolated;
    engine3D::Camera camera;
    std::unique_ptr<velmora_test::RecordingFacade> facade;
    std::unique_ptr<core::Application> app;
};

TEST_F(ApplicationModelUploader, TheStartMakesTheUploaderAndTheRelaysReachIt) {
    auto* service = dynamic_cast<utilities::SketchFabUploadService*>(app->modelUploadService());
    ASSERT_NE(service, nullptr);
    utilities::SketchFabUploader& uploader = service->uploader();
    EXPECT_EQ(uploader.settings.apiBaseUrl, "");

    std::vector<std::string> ends;
    app->setSketchfabUploadCallback(
        [&ends](const std::string& uid, const std::string& uri) { ends.push_back(uid + "|" + uri); });
    ASSERT_TRUE(uploader.uploadCallback);
    uploader.uploadCallback("u1", "https://m.example/u1");
    EXPECT_EQ(ends, (std::vector<std::string>{"u1|https://m.example/u1"}));

    // Without a configured service nothing is exported and the callback is not called.
    platform::ScopedLogCapture log;
    EXPECT_FALSE(app->uploadCurrentProjectToSketchfab());
    EXPECT_TRUE(log.contains(platform::kLogError, "model service not configured"));
    EXPECT_EQ(ends.size(), 1u);
}

} // namespace

#pragma once
// The application as it runs, for tests that need its render target and the scene
// manager's picking: started on the headless context with the facade's roots in a temporary
// folder and the shipped data, its camera looking straight down on the plan from (0, 0, 50),
// 20 m high on an 800 × 600 target (30 px a metre, (400, 300) over the origin).

#include <gtest/gtest.h>

#include <memory>

#include "Core/Application/Application.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Math/Transform3.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace application_test {

class RunningApplication : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        isolated.env.set("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
        facade = std::make_unique<velmora_test::RecordingFacade>();
        camera.setFrustum(engine3D::Frustum::orthographic(800.0f / 600.0f, 20.0f, 1.0f, 0.1f, 150.0f));
        cameraNode.attachMovableObject(&camera);
        math::Transform3<float> placement;
        placement.position = {0.0f, 0.0f, 50.0f};
        cameraNode.transform.set(placement);
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            auto made = std::make_unique<velmora_test::FakeEditorCamera>(camera, 800, 600);
            made->cameraNode = &cameraNode;
            return made;
        });
        app = std::make_unique<core::Application>();
        app->preInitialize();
        app->renderEngineInitialize();
        app->initialize(800, 600);
        ASSERT_TRUE(app->isInitialized());
    }
    // What a test put into the scene goes first (its override, before calling this one).
    void TearDown() override {
        app.reset();
        core::EditorCameraFactory::set({});
        cameraNode.setParent(nullptr);
        cameraNode.detachMovableObject(&camera);
        facade.reset();
        GLTest::TearDown();
    }

    velmora_test::IsolatedEnvironment isolated;
    engine3D::Camera camera;
    engine3D::SceneNode cameraNode{"Camera"};
    std::unique_ptr<velmora_test::RecordingFacade> facade;
    std::unique_ptr<core::Application> app;
};

} // namespace application_test

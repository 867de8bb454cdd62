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

// The application as launched, for tests that start it themselves: the headless context,
// the facade's roots in a temporary folder with the shipped data, a facade of type `Facade`
// and the editor camera's stand-in on a `targetWidth` × `targetHeight` target (or, with
// `CameraKind::kManager`, the application's own camera manager). A test
// setting up its environment before the facade exists does so before calling SetUp; one
// letting go of something before the application does so before calling TearDown.
template <class Facade = velmora_test::RecordingFacade>
class LaunchedApplication : public engine3D::testing::GLTest {
protected:
    enum class CameraKind { kStandIn, kManager };

    explicit LaunchedApplication(int width = 800, int height = 600,
                                 CameraKind editorCamera = CameraKind::kStandIn)
        : targetWidth(width), targetHeight(height), cameraKind(editorCamera) {}

    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        isolated.env.set("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
        facade = std::make_unique<Facade>();
        if (cameraKind == CameraKind::kStandIn)
            core::EditorCameraFactory::set([this] { return makeEditorCamera(); });
        else
            core::EditorCameraFactory::set({});
    }
    void TearDown() override {
        app.reset();
        core::EditorCameraFactory::set({});
        facade.reset();
        GLTest::TearDown();
    }

    // What the application's camera manager is made as.
    virtual std::unique_ptr<core::EditorCamera> makeEditorCamera() {
        return std::make_unique<velmora_test::FakeEditorCamera>(camera, targetWidth, targetHeight);
    }

    // The application started as at launch.
    void launch() {
        app = std::make_unique<core::Application>();
        app->preInitialize();
        app->renderEngineInitialize();
        app->initialize(targetWidth, targetHeight);
    }

    const int targetWidth;
    const int targetHeight;
    const CameraKind cameraKind;
    velmora_test::IsolatedEnvironment isolated;
    engine3D::Camera camera;
    std::unique_ptr<Facade> facade;
    std::unique_ptr<core::Application> app;
};

// Launched, with the camera looking straight down on the plan from (0, 0, 50).
class RunningApplication : public LaunchedApplication<> {
protected:
    void SetUp() override {
        camera.setFrustum(engine3D::Frustum::orthographic(800.0f / 600.0f, 20.0f, 1.0f, 0.1f, 150.0f));
        cameraNode.attachMovableObject(&camera);
        math::Transform3<float> placement;
        placement.position = {0.0f, 0.0f, 50.0f};
        cameraNode.transform.set(placement);
        LaunchedApplication::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        launch();
        ASSERT_TRUE(app->isInitialized());
    }
    // What a test put into the scene goes first (its override, before calling this one).
    void TearDown() override {
        app.reset();
        core::EditorCameraFactory::set({});
        cameraNode.setParent(nullptr);
        cameraNode.detachMovableObject(&camera);
        LaunchedApplication::TearDown();
    }
    std::unique_ptr<core::EditorCamera> makeEditorCamera() override {
        auto made = std::make_unique<velmora_test::FakeEditorCamera>(camera, 800, 600);
        made->cameraNode = &cameraNode;
        return made;
    }

    engine3D::SceneNode cameraNode{"Camera"};
};

} // namespace application_test

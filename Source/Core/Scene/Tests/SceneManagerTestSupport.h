/*
 * Builds a whole scene around each test and takes it down again. SetUp creates the parts one after
 * another and registers a factory that will hand out the camera fake. The scene manager is built
 * by the first scene() call, so a test can still adjust the fakes before it. TearDown then works
 * backwards from the manager to the resources.
 */
#pragma once
// The world of the scene manager tests: the headless GL context, the render engine over the
// shipped data, the application, camera-manager and tool fakes, the shipped localisation
// table in English, and a Linux facade that records its pop-ups. The scene manager itself
// is made by each test (scene()), with the camera fake from the factory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Localization.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace scene_test {

// The defaulted equality lets a test compare the whole recorded list in one expectation.
struct Popup {
    std::string title;
    std::string message;
    bool operator==(const Popup&) const = default;
};

class PopupFacade : public velmora_test::RecordingFacade {
public:
    // Keeps title and message in call order and does not pass the call on to the base class; the
    // first two arguments are dropped.
    void showErrorPopup(const std::string&, int32_t, const std::string& title,
                        const std::string& message) override {
        popups.push_back({title, message});
    }
    std::vector<Popup> popups;
};

class SceneWorld : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure in the base only leaves that function, so it is checked again
        // here. GoogleTest still calls TearDown afterwards, with the members below null.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<engine3D::RenderEngine>();
        engine->initialize();
        engine->setFeatureFlags(0);
        facade = std::make_unique<PopupFacade>();
        localization = std::make_unique<core::Localization>();
        localization->load(VELMORA_DATA_DIR, "en");
        host = std::make_unique<velmora_test::FakeEditorHost>();
        tools = std::make_unique<velmora_test::FakeEntityTools>();
        camera = std::make_unique<engine3D::Camera>();
        cameraNode = std::make_unique<engine3D::SceneNode>("Camera");
        cameraNode->attachMovableObject(camera.get());
        // The lambda borrows this fixture, its camera and its node, so it must be unregistered
        // before they go.
        core::EditorCameraFactory::set([this]() -> std::unique_ptr<core::EditorCamera> {
            auto made = std::make_unique<velmora_test::FakeEditorCamera>(*camera, 1000, 1000);
            made->cameraNode = cameraNode.get();
            cameraFake = made.get();
            // Records which manager is registered at the moment the camera is requested, null if
            // none is yet.
            instanceWhenCameraMade = core::SceneManager::instance();
            return made;
        });
    }

    void TearDown() override {
        // The application forgets the building before the site goes.
        if (host) host->setArchitecture(nullptr);
        // The manager goes first, while everything it may still refer to is alive.
        manager.reset();
        core::EditorCameraFactory::set({});
        // Detached before either is destroyed, so the node never holds a dead camera.
        if (cameraNode) cameraNode->detachMovableObject(camera.get());
        cameraNode.reset();
        camera.reset();
        tools.reset();
        host.reset();
        localization.reset();
        facade.reset();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    core::SceneManager& scene() {
        if (!manager) manager = std::make_unique<core::SceneManager>();
        return *manager;
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<engine3D::RenderEngine> engine;
    std::unique_ptr<PopupFacade> facade;
    std::unique_ptr<core::Localization> localization;
    std::unique_ptr<velmora_test::FakeEditorHost> host;
    std::unique_ptr<velmora_test::FakeEntityTools> tools;
    std::unique_ptr<engine3D::Camera> camera;
    std::unique_ptr<engine3D::SceneNode> cameraNode;
    // Not owned: it points into the camera handed out by the factory and is valid only as long as
    // that camera lives.
    velmora_test::FakeEditorCamera* cameraFake = nullptr;
    core::SceneManager* instanceWhenCameraMade = nullptr;
    std::unique_ptr<core::SceneManager> manager;
};

} // namespace scene_test

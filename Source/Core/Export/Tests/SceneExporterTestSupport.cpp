/*
 * Ties the application, the scene as its listener and a camera manager together for each test,
 * undoes this before the base fixture goes, and reads exported files back as text or through
 * Assimp.
 */
#include "Core/Export/Tests/SceneExporterTestSupport.h"

#include <fstream>
#include <sstream>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Tests/Support/FakeEditorCamera.h"

namespace export_test {

void ExporterFixture::SetUp() {
    ApplicationFixture::SetUp();
    // A skip or fatal failure in the base only returns from the base, so it is checked before
    // `app` is used.
    if (IsSkipped() || HasFatalFailure()) return;
    app->addListener(static_cast<core::ApplicationListener*>(&scene()));
    cameras = std::make_unique<core::CameraManager>();
}

void ExporterFixture::TearDown() {
    // Runs even when SetUp returned early, hence the test of `app`.
    if (app) app->removeListener(static_cast<core::ApplicationListener*>(&scene()));
    cameras.reset();
    // The scene manager's camera fake is the registered camera again.
    core::EditorCamera::setInstance(cameraManager);
    ApplicationFixture::TearDown();
}

std::string ExporterFixture::path(const std::string& name) const {
    return folder / name;
}

std::string ExporterFixture::readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A failed import gives a null `scene`, which callers check before use.
Reopened::Reopened(const std::string& path) : scene(aiImportFile(path.c_str(), 0)) {}

Reopened::~Reopened() {
    if (scene != nullptr) aiReleaseImport(scene);
}

} // namespace export_test

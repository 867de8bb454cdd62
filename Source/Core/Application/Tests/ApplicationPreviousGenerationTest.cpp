// The start converts the previous generation's projects and user textures through the
// core's importer, which it registers with the facade for those two calls only.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Core/Application/Application.h"
#include "Core/Application/Tests/RunningApplication.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/Tests/PreviousGenerationTestSupport.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/projectV2.pb.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Engine3D/Tests/TextureTestSupport.h"
#include "Platform/DefaultsValue.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/UserDefaults.h"

namespace {

// The previous generation's user-defaults array holding one old project named `name`.
platform::DefaultsValue::Array oldCollection(const std::string& name) {
    // The project is wrapped in a backup message, serialised and deflated. The result is the third
    // item of the array, after the label "version" and the number 3.
    archi_pb::VelmoraBackup backup;
    archi_pb::Project* project = backup.add_saved_projects_collection();
    project->mutable_camera_2d()->mutable_position()->set_x(0.0f);
    project->mutable_camera_2d()->mutable_position()->set_y(0.0f);
    project->mutable_camera_2d()->set_zoom(10.0f);
    // Asking for the mutable sub-message is enough to mark it as present, even with no field set.
    project->mutable_camera_3d();
    project->set_name(name);
    const std::string data = previous_generation_test::deflated(backup.SerializeAsString());
    return {platform::DefaultsValue("version"), platform::DefaultsValue(int64_t{3}),
            platform::DefaultsValue(platform::DefaultsValue::Bytes(data.begin(), data.end()))};
}

class ApplicationPreviousGeneration : public application_test::LaunchedApplication<> {
protected:
    // The launch is left to the test, because the old data has to be in place before the
    // application starts.
    void start() { launch(); }
};

TEST_F(ApplicationPreviousGeneration, TheStartConvertsTheOldProjectsAndTexturesThroughTheCoresImporter) {
    facade->getUserDefaults().set("project_mgr", oldCollection("Old house"));
    const std::string oldTexture = facade->getCachesPath() + "/DatabaseCache/usertexture_1.png";
    velmora_test::writeFile(oldTexture, engine3D::testing::solidPng(2, 2, {1, 2, 3, 255}));

    start();
    ASSERT_TRUE(app->isInitialized());
    core::ProjectManager* manager = core::ProjectManager::getInstance();
    ASSERT_NE(manager, nullptr);
    // The new package takes its file name from the old project's name.
    EXPECT_NE(manager->getProjectByPath(manager->getProjectsPath() + "/Old house.vmra"), nullptr);
    // The old entry is removed after conversion, so a later start finds nothing to convert again.
    EXPECT_FALSE(facade->getUserDefaults().contains("project_mgr"));
    // One old texture gives two files with the same stem, the image and a material for it, and the
    // old file is gone afterwards.
    EXPECT_TRUE(std::filesystem::exists(manager->getImportedTexturesPath() + "/usertexture_1.png"));
    EXPECT_TRUE(std::filesystem::exists(manager->getImportedMaterialsPath() + "/usertexture_1.mat"));
    EXPECT_FALSE(std::filesystem::exists(oldTexture));

    // The importer went with the start: a later call finds none.
    platform::ScopedLogCapture log;
    // The capture begins only after the start, so the single warning counted here comes from this
    // call.
    facade->importV2Projects();
    EXPECT_EQ(log.at(platform::kLogWarning).size(), 1u);
}

} // namespace

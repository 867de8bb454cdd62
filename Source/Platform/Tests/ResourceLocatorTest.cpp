// The resource locator on the Linux facade: paths joined on the facade's resource
// folder, and model and material loading handed to the engine's loader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"
#include "PlatformTestSupport.h"

namespace {

// Records what the locator asks of the engine and answers `result`.
class FakeLoader : public platform::ResourceLoader {
public:
    // Adds its mesh whatever `result` says, so a test can count the meshes separately from the
    // answer.
    bool loadModel(const std::string& group, const std::string& modelPath,
                   std::vector<engine3D::Mesh*>& meshes) override {
        calls.push_back("model " + group + " " + modelPath);
        // The address of an int stands for a mesh: it gives a pointer that is not null and may be
        // counted or compared, but never dereferenced.
        meshes.push_back(reinterpret_cast<engine3D::Mesh*>(&meshTag));
        return result;
    }
    bool getMaterial(const std::string& fileName,
                     const std::shared_ptr<engine3D::Material>& material) override {
        // The suffix records whether a handler was passed, so the call list alone tells an empty
        // pointer from a real one.
        calls.push_back("material " + fileName + (material ? " with handler" : ""));
        return result;
    }

    std::vector<std::string> calls;
    bool result = true;
    int meshTag = 0;
};

// The suite's fixture: an isolated environment, the Linux facade and the locator.
class ResourceLocator : public ::testing::Test {
protected:
    void SetUp() override {
        // The variables and files are set up before the facade and the locator exist, so neither
        // can be built on the paths of the real environment.
        isolated_.env.set("VELMORA_DATA_PATH", isolated_.root / "Data");
        isolated_.env.set("VELMORA_BACKUP_PATH", isolated_.root / "backup");
        velmora_test::writeFile(isolated_.root / "Data/Database/objects.csv", "id\n");
        // A downloaded copy that must be ignored while downloadable content is disabled.
        velmora_test::writeFile(isolated_.root / "backup/DLC/Database/objects.csv", "id\n");
        facade_ = std::make_unique<velmora_test::RecordingFacade>();
        locator_ = std::make_unique<platform::ResourceLocator>();
    }

    // The order matters for teardown: members are destroyed in reverse, so the locator goes first,
    // then the facade, and the isolated environment outlives both.
    velmora_test::IsolatedEnvironment isolated_;
    std::unique_ptr<velmora_test::RecordingFacade> facade_;
    std::unique_ptr<platform::ResourceLocator> locator_;
};

TEST_F(ResourceLocator, JoinsTheRelativePathAsItIs) {
    const std::string data = isolated_.root / "Data";
    EXPECT_EQ(locator_->getResourceFolder(), data);
    // The locator built by the fixture is the one getInstance() hands out, with no separate
    // registration.
    EXPECT_EQ(platform::ResourceLocator::getInstance(), locator_.get());
    struct Case {
        std::string relative;
        std::string expected;
    };
    // The folder, one slash and the relative path are put together without any clean-up: a leading
    // slash ends up doubled and an empty path gives the folder with a slash at its end.
    const Case cases[] = {
        {"Database/objects.csv", data + "/Database/objects.csv"},
        {"/localization.csv", data + "//localization.csv"},
        {"", data + "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locator_->getPath(c.relative, false), c.expected) << c.relative;
        // Both values of the flag must give the same path, although the backup folder holds a
        // Database/objects.csv of its own.
        EXPECT_EQ(locator_->getPath(c.relative, true), c.expected) << c.relative;
        std::string out = c.relative;
        // Input and output are the same string here, so the path must be read in full before the
        // result overwrites it.
        locator_->getPath(out, true, out);
        EXPECT_EQ(out, c.expected) << c.relative;
    }
}

TEST_F(ResourceLocator, EachThreadGetsItsOwnResult) {
    const std::string data = isolated_.root / "Data";
    std::vector<std::thread> threads;
    // One slot for each thread, so the counters need no lock; they are read only after every
    // thread has been joined.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const std::string name = "Textures/" + std::to_string(t) + ".webp";
            // Each thread asks for a name with its own number. If the returned text lived in a
            // buffer shared between threads, one of the 2000 rounds would likely see the number of
            // another thread.
            for (int i = 0; i < 2000; ++i)
                if (locator_->getPath(name, true) != data + "/" + name) ++wrong[t];
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(ResourceLocator, LoadsModelsAndMaterialsThroughTheEngine) {
    FakeLoader loader;
    locator_->setResourceLoader(&loader);
    std::vector<engine3D::Mesh*> meshes;
    EXPECT_TRUE(locator_->loadMesh("default", "/x/chair.mod", meshes));
    EXPECT_EQ(meshes.size(), 1u);
    loader.result = false;
    EXPECT_FALSE(locator_->loadMaterial("oak", std::shared_ptr<engine3D::Material>()));
    // The model path reaches the engine unchanged, without the resource folder in front, while the
    // material name "oak" gains its ".mat" ending. The empty handler leaves no suffix.
    EXPECT_EQ(loader.calls, (std::vector<std::string>{"model default /x/chair.mod", "material oak.mat"}));
}

TEST_F(ResourceLocator, WithoutAnEngineLoaderNothingLoads) {
    platform::ScopedLogCapture log;
    std::vector<engine3D::Mesh*> meshes;
    EXPECT_FALSE(locator_->loadMesh("default", "chair.mod", meshes));
    EXPECT_FALSE(locator_->loadMaterial("oak", nullptr));
    // No loader was set, so each of the two calls fails with one error of its own, and the mesh
    // list stays untouched.
    EXPECT_EQ(log.at(platform::kLogError).size(), 2u);
    EXPECT_TRUE(meshes.empty());
}

} // namespace

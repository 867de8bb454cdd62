// A loaded site as the editor draws it, on the headless context: the generated house of
// about 1,000 wall pieces, furnished with the shipped door, window and sofa models, loads
// into a site whose object entities draw their models and whose other entities show
// nothing yet: with the objects' parts hidden, the frame is the clear colour in the plan
// and in 3D, with no GL error.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "Architecture/Objects/Object.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/Tests/Support/GeneratedHouse.h"
#include "Core/Tests/Support/SiteFrameDriver.h"
#include "Core/core.pb.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::testing::classify;
using engine3D::testing::Picture;
using engine3D::testing::Seen;

class SiteFrame : public velmora_test::EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources->locator->setResourceLoader(&loader);
    }

    static int notClear(const Picture& picture) {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) count += classify(picture.at(x, y)) != Seen::eClear ? 1 : 0;
        return count;
    }

    engine3D::EngineResourceLoader loader;
};

// Every part of the site's object entities hidden.
void hideObjects(const std::vector<core::ObjectEntity*>& objects) {
    for (core::ObjectEntity* entity : objects)
        for (const auto& part : entity->subEntities()) part.second->setVisible(false);
}

TEST_F(SiteFrame, ALoadedHouseDrawsItsObjectsAndIn3DItsRooms) {
    velmora_test::FakeEntityScene entityScene;
    velmora_test::FakeEntityTools tools;
    velmora_test::GeneratedHouse house(velmora_test::GeneratedHouse::kAbout1000Walls);
    platform::ScopedLogCapture capture;
    {
        core::StoreyNode furnisher(house.storey, nullptr);
        house.furnish(furnisher);
    }
    ASSERT_EQ(house.furniture.size(), 3 * house.rooms.size());
    // Each piece is boxed by its shipped model.
    for (arch::Object* piece : house.furniture) {
        SCOPED_TRACE(piece->typeName());
        EXPECT_FALSE(piece->modelBox().isEmpty());
        EXPECT_GT(piece->modelBox().size().x, 0.5f);
    }
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());

    core::ArchitectureSite site(scene->getRootNode());
    host->setArchitecture(site.architecture());
    entityScene.site.set(&site);
    site.load(message, arch::Architecture::kCurrentProtoVersion);
    EXPECT_TRUE(capture.at(platform::kLogError).empty()) << capture.at(platform::kLogError)[0].text;
    velmora_test::SiteFrameDriver frames(site);
    frames.frame(arch::eEditionModePlan);
    EXPECT_EQ(site.currentStoreyNode()->wallEntities.get().size(), house.walls);
    std::vector<core::ObjectEntity*> objects;
    site.currentStoreyObjectEntities(objects);
    EXPECT_EQ(objects.size(), house.furniture.size());

    // The house spans 36 m: 6 pixels per metre around its middle.
    usePlanCamera(6.0f, 18.0f, 18.0f);
    EXPECT_GT(notClear(draw()), 0);
    hideObjects(objects);
    EXPECT_EQ(notClear(draw()), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    host->mode.set(arch::eEditionMode3D);
    frames.frame(arch::eEditionMode3D);
    usePerspectiveCamera({-10.0f, -10.0f, 20.0f}, {18.0f, 18.0f, 0.0f});
    hideObjects(objects);
    EXPECT_GT(notClear(draw()), 0) << "the rooms' surfaces";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    host->setArchitecture(nullptr);
    entityScene.site.set(nullptr);
}

} // namespace

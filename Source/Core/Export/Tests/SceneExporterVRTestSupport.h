#pragma once
// The virtual-reality description written from the real application and scene: rooms and
// walls built through the application's groups, shipped furniture models, and the written
// text read back. Golden files live in Source/Core/Export/Tests/Golden/; with
// VELMORA_WRITE_GOLDEN set the tests write them instead of comparing (review the diff).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Export/SceneExporter.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace vr_export_test {

class SceneExporterVRFrame : public application_test::ApplicationFixture {
protected:
    // Writes the description (true expected) and returns its text.
    std::string exportText(const std::vector<core::ObjectEntity*>& skipped = {}) {
        core::SceneExporter exporter;
        exporter.skippedObjects = skipped;
        const std::string path = folder / "exportVR.xml";
        platform::FileHelper::deleteFile(path);
        EXPECT_TRUE(exporter.exportVR(path));
        return velmora_test::readFile(path);
    }

    // An object of the current storey at `position`, then a frame so that its entity shows.
    arch::Object* place(const std::string& typeName, const math::Vector3<float>& position,
                        int constraintType = 0,
                        const math::AABB3<float>& modelBox = {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.8f}}) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform.position = position;
        snapshot.modelBox = modelBox;
        arch::Object* made = site().currentStoreyNode()->createObject(snapshot, false);
        frame();
        return made;
    }
    static core::ObjectEntity* entityOf(arch::Object* object) {
        core::ElementEntity* entity = core::ElementEntity::of(object);
        return entity != nullptr ? entity->asObjectEntity() : nullptr;
    }

    static void expectGolden(const std::string& actual, const std::string& name) {
        const std::string path = std::string(VELMORA_SOURCE_DIR) + "/Source/Core/Export/Tests/Golden/" + name;
        if (std::getenv("VELMORA_WRITE_GOLDEN") != nullptr) {
            velmora_test::writeFile(path, actual);
            return;
        }
        ASSERT_TRUE(platform::FileHelper::exists(path)) << path;
        EXPECT_EQ(actual, velmora_test::readFile(path)) << name;
    }

    velmora_test::TempFolder folder;
};

} // namespace vr_export_test

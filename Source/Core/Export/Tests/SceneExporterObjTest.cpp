// The OBJ export of the current storey on the real application: the file Assimp reads back
// against the scene the exporter built, in each configuration the system uses; the cases
// that pick what is exported and how; and the failures, after which the view is as before.
#include "Core/Export/Tests/SceneExporterObjSupport.h"

#include <gtest/gtest.h>

namespace export_test {
namespace {

// ---- The file against the scene ----

TEST_F(SceneExporterObj, ReopenedFileHoldsTheBuiltSceneInEachConfiguration) {
    buildHouse();
    // Each setup function switches on only what its use needs; the settings it leaves alone keep
    // the exporter's defaults, so the defaults are tested along with it.
    struct Configuration {
        const char* name;
        std::function<void(core::SceneExporter&)> setUp;
    };
    const std::vector<Configuration> configurations = {
        {"augmented reality",
         [](core::SceneExporter& e) {
             e.exportObjects = true;
             e.flipTextureV = true;
         }},
        {"bricks",
         [](core::SceneExporter& e) {
             // This leaves out the east room, whose ceiling buildHouse() hides, and the free wall,
             // so this file holds less than the others. The comparison still works because it is
             // made with what the exporter built, not with the whole house.
             e.exportHiddenCeilingRooms = false;
             // Minus a quarter turn in radians, set on the root node. builtSummary() multiplies
             // the root's transform in, so both sides are compared in turned coordinates.
             e.setRootRotationX(-1.5707964f);
         }},
        {"printing",
         [](core::SceneExporter& e) {
             e.exportObjects = true;
             e.excludedFurnishings = {"Vegetations"};
             // The file's coordinates grow tenfold while the tolerance below stays at 1e-4, so
             // this case is the strictest relative to the size of the house.
             e.setRootScale(10.0f);
         }},
        {"model service",
         [](core::SceneExporter& e) {
             e.exportObjects = true;
             e.tagWallMaterials = true;
             e.tagRoomMaterials = true;
             e.setRootRotationX(-1.5707964f);
         }},
    };
    for (const Configuration& configuration : configurations) {
        SCOPED_TRACE(configuration.name);
        // A new exporter for each configuration: flags, meshes and materials of one pass must not
        // reach the next.
        core::SceneExporter exporter;
        configuration.setUp(exporter);
        const std::string file = path(std::string(configuration.name) + ".obj");
        ASSERT_TRUE(exporter.exportObj(file));
        EXPECT_EQ(exporter.outputFolder, folder.path());
        // The scene is read after the export, so the exporter has to stay alive until the
        // comparison is done.
        const Summary built = builtSummary(*exporter.scene);
        // Without this an export of nothing could pass, since two empty summaries are equal: no
        // faces, no positions and the same starting bounds.
        ASSERT_GT(built.faces, 0u);

        const Reopened reopened(file);
        ASSERT_NE(reopened.scene, nullptr);
        const Summary read = fileSummary(*reopened.scene);
        // Faces are counted as they are, positions only once each after rounding. A rectangle of
        // two triangles adds six corners but four positions, so the result does not depend on how
        // vertices are split or merged in the file.
        EXPECT_EQ(read.faces, built.faces);
        EXPECT_EQ(read.positions.size(), built.positions.size());
        for (int axis = 0; axis < 3; ++axis) {
            // Equal counts would not notice a moved, turned or scaled model; the bounds on each
            // axis do.
            EXPECT_NEAR(read.min[axis], built.min[axis], 1e-4f) << axis;
            EXPECT_NEAR(read.max[axis], built.max[axis], 1e-4f) << axis;
        }
    }
}

// The same comparison at a larger size, on a house that enters the site through its saved message
// instead of being drawn wall by wall.
TEST_F(SceneExporterObj, TheGridHouseOf440WallsReopensAsBuilt) {
    velmora_test::GridHouse house(10, 2);
    // The face threshold below is computed from 440 walls, so the count is pinned before anything
    // is built on it.
    ASSERT_EQ(house.walls, 440u);
    proto::core::ArchitectureSite message;
    house.architecture.save(message.mutable_architecture());
    site().load(message, arch::Architecture::kCurrentProtoVersion);
    app->update(0.0f);

    core::SceneExporter exporter;
    exporter.exportObjects = true;
    ASSERT_TRUE(exporter.exportObj(path("grid.obj")));
    const Summary built = builtSummary(*exporter.scene);
    // 440 × 8 is 3520, so the walls must average more than eight triangles each. An export that
    // skips many of them fails here, although its file would still agree with its scene.
    EXPECT_GT(built.faces, 440u * 8u) << "every wall's faces";
    const Reopened reopened(path("grid.obj"));
    ASSERT_NE(reopened.scene, nullptr);
    const Summary read = fileSummary(*reopened.scene);
    EXPECT_EQ(read.faces, built.faces);
    EXPECT_EQ(read.positions.size(), built.positions.size());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(read.min[axis], built.min[axis], 1e-4f) << axis;
        EXPECT_NEAR(read.max[axis], built.max[axis], 1e-4f) << axis;
    }
}

// ---- What is exported, and how ----

TEST_F(SceneExporterObj, AnEntityWithNothingVisibleIsANodeWithoutMeshes) {
    buildHouse();
    core::ElementEntity* sofa = entityOf(mirrored);
    ASSERT_NE(sofa, nullptr);
    // Only the parts are hidden and the entity stays, so the exporter meets an object that has
    // nothing to turn into a mesh.
    for (core::SubEntity* part : sofa->visibleSubEntities()) part->setVisible(false);
    core::SceneExporter exporter;
    exporter.exportObjects = true;
    // Called directly, exportEntity() fills the exporter's scene without writing a file, which is
    // enough to look at nodes and meshes.
    exporter.exportEntity(sofa, "");
    // The node is added even without a mesh, so the number of root children tells that an entity
    // was taken, not that it has geometry.
    ASSERT_EQ(exporter.rootNode->mNumChildren, 1u);
    EXPECT_EQ(exporter.rootNode->mChildren[0]->mNumMeshes, 0u);
    EXPECT_EQ(exporter.scene->mNumMeshes, 0u);
}

TEST_F(SceneExporterObj, MeshesAreNamedAndNumberedInSceneOrder) {
    buildHouse();
    core::SceneExporter exporter;
    exporter.exportObjects = true;
    exporter.exportEntity(entityOf(mirrored), "");
    const std::vector<std::string> names = meshNames(*exporter.scene);
    // Stops the test before the two look-ups below could read past the end of the list.
    ASSERT_GE(names.size(), 2u);
    // A mesh name is the part's name, a dash and the mesh's index in the scene, padded to five
    // digits and counted from zero.
    EXPECT_EQ(names[0], "canape_001_pieds - 00000");
    EXPECT_EQ(names[1], "canape_001_structure - 00001");
}

// A negative scale on one axis mirrors the object and turns its triangles inside out; a second one
// undoes that. The scales (-1, 1, 1) multiply to -1 and need reversing, while (-1, -1, 1) multiply
// to 1 and do not.
TEST_F(SceneExporterObj, TrianglesAreReversedOnlyWhenExactlyOneScaleIsNegative) {
    buildHouse();
    for (const auto& [object, reversed] :
         std::vector<std::pair<arch::Object*, bool>>{{mirrored, true}, {doublyMirrored, false}}) {
        SCOPED_TRACE(reversed ? "one negative scale" : "two negative scales");
        core::ElementEntity* sofa = entityOf(object);
        core::SubEntity* legs = partNamed(*sofa, "canape_001_pieds");
        ASSERT_NE(legs, nullptr);
        // The engine's own index list is the reference. The mirroring lies in the object's
        // transform, so the expected order is worked out from these indices.
        const std::vector<std::uint16_t>& indices = legs->renderable(0)->getVertexData()->getIndices();
        core::SceneExporter exporter;
        exporter.exportObjects = true;
        exporter.exportEntity(sofa, "");
        // The legs are the sofa's first part, as the naming test shows, so mesh 0 is the one to
        // hold against their indices.
        const aiMesh& mesh = *exporter.scene->mMeshes[0];
        // Also keeps the loop in range: with one face for each three indices, 3 * f + 2 stays
        // inside the list.
        ASSERT_EQ(mesh.mNumFaces, indices.size() / 3);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const unsigned a = indices[3 * f], b = indices[3 * f + 1], c = indices[3 * f + 2];
            // Reversing swaps the first and last corner and keeps the middle one: 0, 1, 2 becomes
            // 2, 1, 0.
            const std::array<unsigned, 3> expected =
                reversed ? std::array<unsigned, 3>{c, b, a} : std::array<unsigned, 3>{a, b, c};
            const std::array<unsigned, 3> written{mesh.mFaces[f].mIndices[0], mesh.mFaces[f].mIndices[1],
                                                  mesh.mFaces[f].mIndices[2]};
            ASSERT_EQ(written, expected) << "face " << f;
        }
    }
}

TEST_F(SceneExporterObj, MaterialsAreSharedByNameAndTheTagsKeepWallsAndRoomsApart) {
    buildHouse();
    // The west room's floor on the material of the walls.
    west->setFloorMaterialWithoutCommand("beige_006");
    app->update(0.0f);
    // One house is exported twice, so the difference in materials can come only from the tags.
    for (bool tags : {false, true}) {
        SCOPED_TRACE(tags ? "tags on" : "tags off");
        core::SceneExporter exporter;
        exporter.exportObjects = true;
        exporter.tagWallMaterials = tags;
        exporter.tagRoomMaterials = tags;
        const std::string file = path(tags ? "tagged.obj" : "plain.obj");
        ASSERT_TRUE(exporter.exportObj(file));
        const std::string mtl = readText(path(tags ? "tagged.mtl" : "plain.mtl"));

        // The sofa's cushions share the one material of their engine material.
        std::set<unsigned> cushions;
        // Collects the distinct material indices of the cushion meshes. A size of one proves both
        // that cushions were exported and that they share a material.
        for (unsigned m = 0; m < exporter.scene->mNumMeshes; ++m)
            if (std::string(exporter.scene->mMeshes[m]->mName.C_Str()).find("tissu_coussin") !=
                std::string::npos)
                cushions.insert(exporter.scene->mMeshes[m]->mMaterialIndex);
        EXPECT_EQ(cushions.size(), 1u);

        std::vector<std::string> beige;
        // Matching by prefix finds the plain name as well as the tagged ones, which only add to
        // its end.
        for (unsigned i = 0; i < exporter.scene->mNumMaterials; ++i)
            if (materialName(*exporter.scene->mMaterials[i]).rfind("beige_006", 0) == 0)
                beige.push_back(materialName(*exporter.scene->mMaterials[i]));
        // Counts the definitions in the written file, because a material that is single in the
        // scene could still be written twice. Each search starts one character after the last hit,
        // or it would find the same one for ever.
        std::size_t written = 0;
        for (std::size_t at = mtl.find("newmtl beige_006"); at != std::string::npos;
             at = mtl.find("newmtl beige_006", at + 1))
            ++written;
        if (tags) {
            // The vectors are compared in order, so this also fixes that the room's material is
            // created before the wall's.
            EXPECT_EQ(beige, (std::vector<std::string>{"beige_006_Room_Entity_Material",
                                                       "beige_006_Wall_Entity_Material"}));
            // The line break at the end makes the whole name match, not just its beginning.
            EXPECT_NE(mtl.find("newmtl beige_006_Wall_Entity_Material\n"), std::string::npos);
            EXPECT_NE(mtl.find("newmtl beige_006_Room_Entity_Material\n"), std::string::npos);
            EXPECT_EQ(written, 2u);
        } else {
            EXPECT_EQ(beige, (std::vector<std::string>{"beige_006"}));
            EXPECT_EQ(written, 1u);
        }
        // When the first and the last match are at the same place, the name is defined no more
        // than once.
        EXPECT_EQ(mtl.find("newmtl canape_001___tissu_lin\n"), mtl.rfind("newmtl canape_001___tissu_lin\n"));
    }
}

// With the flag off, a wall stays only if at least one of its rooms is exported. The middle wall
// stays because of the west room, the hidden east room goes, and the free wall has no room to keep
// it.
TEST_F(SceneExporterObj, HiddenCeilingRoomsGoWithTheWallsThatOnlyBoundThem) {
    buildHouse();
    ASSERT_NE(middleWall, nullptr);
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "left out");
        core::SceneExporter exporter;
        exporter.exportHiddenCeilingRooms = keep;
        ASSERT_TRUE(exporter.exportObj(path("rooms.obj")));
        std::size_t nodes = exporter.rootNode->mNumChildren;
        // Re-export the entities one by one to see which add a node.
        auto adds = [&](arch::Element* element) {
            // A fresh exporter starts without children, so a count of one means that this element,
            // and nothing else, was taken.
            core::SceneExporter single;
            single.exportHiddenCeilingRooms = keep;
            single.exportEntity(entityOf(element), "");
            return single.rootNode->mNumChildren == 1;
        };
        EXPECT_TRUE(adds(west));
        EXPECT_EQ(adds(east), keep);
        EXPECT_TRUE(adds(middleWall)) << "between a shown and a hidden ceiling";
        arch::Wall* free = nullptr;
        // The free wall is recognised by its empty room list, since buildHouse() keeps its nodes
        // and not the wall itself.
        for (arch::Wall* wall : storey().walls())
            if (wall->rooms().empty()) free = wall;
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(adds(free), keep) << "a wall that bounds no room";
        EXPECT_GT(nodes, 0u);
    }
}

TEST_F(SceneExporterObj, ExcludedFurnishingsDropKnownObjectsAndKeepUnknownOnesWithAWarning) {
    buildHouse();
    core::DatabaseManager catalogue;
    catalogue.init(platform::PlatformSpecifications::getInstance()->getResourcePath() + "/Database", "en");
    // Puts an object at y = 6, between the rooms, which end at y = 4, and the free wall at y = 8,
    // so it stands in no room.
    auto place = [this](const char* type, float x) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = type;
        snapshot.transform.position = {x, 6.0f, 0.0f};
        site().currentStoreyNode()->createObject(snapshot, false);
    };
    place("olivier_001", 1.0f);
    place("plante_monstera_001", 2.0f);
    place("unknown_object_001", 3.0f);
    app->update(0.0f);

    core::SceneExporter exporter;
    exporter.exportObjects = true;
    exporter.excludedFurnishings = {"Vegetations"};
    // Opened before the export, because the warning is logged while the objects are being
    // filtered.
    platform::ScopedLogCapture capture;
    ASSERT_TRUE(exporter.exportObj(path("print.obj")));
    EXPECT_FALSE(anyMeshStartsWith(*exporter.scene, "olivier_001"));
    EXPECT_FALSE(anyMeshStartsWith(*exporter.scene, "plante_monstera_001"));
    EXPECT_TRUE(anyMeshStartsWith(*exporter.scene, "canape_001"));
    // The quotes belong to the searched text, so the warning has to give the type name in full.
    EXPECT_TRUE(logged(capture, platform::kLogWarning, "\"unknown_object_001\""));

    // Without the filter the plants are there.
    core::SceneExporter everything;
    // The counter-check: the olive tree's absence above is due to the filter and not to an object
    // that never had a mesh.
    everything.exportObjects = true;
    ASSERT_TRUE(everything.exportObj(path("all.obj")));
    EXPECT_TRUE(anyMeshStartsWith(*everything.scene, "olivier_001"));
}

// ---- Failures ----

TEST_F(SceneExporterObj, AFailedWriteIsReportedAndLeavesTheViewAsItWas) {
    buildHouse();
    // The starting view differs from the 3D visit view in both the visitor flag and the camera, so
    // a setting that is not put back shows in the comparison.
    app->isInVisitorModeProperty.set(false);
    cameras->setPerspectiveCameraState(static_cast<std::int32_t>(PerspectiveCameraState::Aerial));
    app->update(0.0f);
    const View before = view();
    // Marks the end of the log, so that the updates made while preparing the view are not counted
    // as the export's.
    const std::size_t from = log.size();

    core::SceneExporter exporter;
    platform::ScopedLogCapture capture;
    // The folder does not exist, so the scene is built and only the writing fails.
    EXPECT_FALSE(exporter.exportObj(path("missing/folder/export.obj")));
    EXPECT_TRUE(logged(capture, platform::kLogInfo, "Assimp error : '")) << exporter.outputFolder;
    EXPECT_EQ(view(), before);
    // Exported in the 3D view, then back, each update without time passing.
    std::vector<std::string> updates;
    for (const std::string& line : logSince(from))
        if (line.find(" update ") != std::string::npos) updates.push_back(line);
    // The whole list is compared: a missing return to the old view fails, and so does a third
    // update.
    EXPECT_EQ(updates, (std::vector<std::string>{"listener update 1 0", "listener update 0 0"}));
}

TEST_F(SceneExporterObj, RefusalsWriteNothingAndChangeNothing) {
    buildHouse();
    const View before = view();
    velmora_test::FakeEntityScene fake;
    struct Case {
        const char* name;
        bool lowMemory;
        bool withSite;
        bool objects;
        bool written;
    };
    // Low memory refuses an export only when objects are asked for; the second case shows that the
    // same state lets a house without objects through.
    const std::vector<Case> cases = {
        {"low memory with objects", true, true, true, false},
        {"low memory without objects", true, true, false, true},
        {"no current site", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.lowMemory = c.lowMemory;
        fake.site.set(c.withSite ? &site() : nullptr);
        // The fake replaces the global scene for the export alone. It is put back before the
        // checks, so that neither they nor the next pass run on it.
        core::EntityScene* previous = core::EntityScene::getInstance();
        core::EntityScene::setInstance(&fake);
        const std::size_t from = log.size();
        core::SceneExporter exporter;
        exporter.exportObjects = c.objects;
        const std::string file = path(std::string(c.name) + ".obj");
        const bool result = exporter.exportObj(file);
        core::EntityScene::setInstance(previous);
        EXPECT_EQ(result, c.written);
        // Each case has its own file name, so a file written by one cannot hide a wrong result in
        // another.
        EXPECT_EQ(std::filesystem::exists(file), c.written);
        // Limited to refusals, since an export that goes ahead updates the application on its way
        // to the 3D view and back.
        if (!c.written) {
            EXPECT_EQ(logSince(from), std::vector<std::string>{}) << "no update, no notification";
        }
        EXPECT_EQ(view(), before);
    }
}

} // namespace
} // namespace export_test

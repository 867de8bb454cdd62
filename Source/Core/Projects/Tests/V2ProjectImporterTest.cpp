// Converting previous-generation projects: the skeleton and the package, the numbering
// and the chaining of room walls, hostile identifiers, and the answer to the caller. The
// openings, materials, furniture, wall sides and room meta data are in
// V2ProjectImporterElementsTest.cpp.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Architecture/Loading/ArchitectureValidation.h"
#include "Architecture/architecture.pb.h"
#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Core/Projects/Tests/V2ProjectImporterTestSupport.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/projectV2.pb.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Platform/LogCapture.h"

namespace v2_import_test {
namespace {

using project_test::ProjectsWorld;

// The number sits two levels down, in the element's base message. Callers unwrap their own type
// first: one `super()` for a control point, node or node list, two for a room.
std::uint32_t number(const proto::arch::Element& element) {
    return element.super().id().value();
}

// Keeps the list order, which the tests compare as the order of nodes round a contour or of
// arrivals at a control point.
std::vector<std::uint32_t> ids(const google::protobuf::RepeatedPtrField<proto::arch::Id>& list) {
    std::vector<std::uint32_t> out;
    for (const proto::arch::Id& id : list) out.push_back(id.value());
    return out;
}

// Collects the numbers of control points, rooms, node lists and nodes, the four kinds that draw on
// the conversion's counter, and sorts them. A repeated number shows up twice and a skipped one as
// a gap, so one comparison against a full run checks both. Objects are left out because they carry
// an empty identifier.
std::vector<std::uint32_t> numbers(const proto::arch::Storey& storey) {
    std::vector<std::uint32_t> out;
    for (const auto& point : storey.control_points()) out.push_back(number(point.super()));
    for (const auto& room : storey.rooms()) out.push_back(number(room.super().super()));
    for (const auto& list : storey.node_lists()) out.push_back(number(list.super()));
    for (const auto& node : storey.nodes()) out.push_back(number(node.super()));
    std::sort(out.begin(), out.end());
    return out;
}

// The texture of a side's material entries, "" when none.
std::string sideTexture(const proto::arch::NodeAnchorSide& side) {
    // Only the first entry is read, which is enough when a wall has at most one material for each
    // side key.
    return side.meta_data().custom_data_size() == 0 ? "" : side.meta_data().custom_data(0).value_string();
}

// ---- The skeleton and the package ----

TEST(V2ProjectImporter, AnEmptyProjectGivesTheSkeletonAndAFreshlyIdentifiedPackage) {
    ProjectsWorld world;
    core::Project* record = world.registerPackage("Converted.vmra", project_test::minimalMeta("Given name"));
    ASSERT_NE(record, nullptr);
    const std::string path = world.at("Converted.vmra");
    // Puts a thumbnail in the package beforehand, so the test can tell an entry left alone from
    // one rewritten by the import.
    ASSERT_TRUE(platform::FileHelper::writeFileInArchive(path, "project.proto.bmp", std::string("before"),
                                                         true, false));
    // Both values are copied before the import, because the import changes the record itself.
    const std::string oldUuid = record->getUuid();
    const std::string givenName = record->name.get();
    world.listener.calls.clear();

    // The old project is called "Old name" and the record "Given name", so the checks below can
    // tell which of the two survives.
    ASSERT_TRUE(V2ProjectImporter::import(emptyOld(), record));

    std::string bytes;
    ASSERT_TRUE(platform::FileHelper::readFileFromArchive(path, "project.proto", bytes, false));
    proto::core::SceneManager scene;
    ASSERT_TRUE(scene.ParseFromString(bytes));
    EXPECT_EQ(scene.protoversion(), 2u);
    EXPECT_FALSE(scene.has_day_time_manager());
    EXPECT_FALSE(scene.has_versioncode());
    // The zoom is the only value carried over from the old 2D camera. Its position (3, 4) is
    // dropped, as the missing position below confirms.
    EXPECT_FLOAT_EQ(scene.camera_manager().ortho_zoom(), 17.5f);
    // No camera is registered: the perspective state is the first one.
    EXPECT_EQ(scene.camera_manager().perspective_camera_state(), 1);
    EXPECT_FALSE(scene.camera_manager().has_position());
    ASSERT_EQ(scene.architecture_site_manager().architecture_sites_size(), 1);
    EXPECT_EQ(scene.architecture_site_manager().active_architecture_site_index(), 0u);
    const proto::arch::Architecture& architecture =
        scene.architecture_site_manager().architecture_sites(0).architecture();
    EXPECT_FLOAT_EQ(architecture.default_height(), 2.7f);
    EXPECT_FLOAT_EQ(architecture.default_wall_thickness(), 0.2f);
    EXPECT_TRUE(architecture.v2project());
    EXPECT_EQ(architecture.storeydescs_size(), 0);
    // The environment takes number 1, which is why control points start at 2 in the numbering
    // tests.
    EXPECT_EQ(architecture.environment().super().id().value(), 1u);
    EXPECT_FALSE(architecture.environment().super().has_deprecated_id());
    // The material entry is written even without a ground material, with an empty texture as its
    // value.
    ASSERT_EQ(architecture.environment().meta_data().custom_data_size(), 1);
    EXPECT_EQ(architecture.environment().meta_data().custom_data(0).key(), "material");
    EXPECT_EQ(architecture.environment().meta_data().custom_data(0).value_string(), "");
    ASSERT_EQ(architecture.storeys_size(), 1);
    // The storey exists but holds nothing: with no points, walls, rooms or furniture in the
    // message, the conversion sets no field on it.
    EXPECT_EQ(architecture.storeys(0).ByteSizeLong(), 0u);

    const proto::core::ProjectMetaData meta = project_test::storedMeta(path);
    EXPECT_TRUE(meta.IsInitialized());
    EXPECT_EQ(meta.uuid(), record->getUuid());
    // The import gives the record a new identifier, and the stored meta data has to carry that
    // same one, so it must be serialised after the change.
    EXPECT_NE(record->getUuid(), oldUuid);
    EXPECT_EQ(meta.name(), givenName);
    EXPECT_EQ(record->name.get(), givenName);
    std::string thumbnail;
    ASSERT_TRUE(platform::FileHelper::readFileFromArchive(path, "project.proto.bmp", thumbnail, false));
    // An old project without a thumbnail leaves the entry already in the package as it was.
    EXPECT_EQ(thumbnail, "before");
    // The refreshed project list is the visible effect of the notification sent at the end of a
    // successful import.
    EXPECT_NE(std::find(world.listener.calls.begin(), world.listener.calls.end(), "forceUpdateProjectList"),
              world.listener.calls.end());

    archi_pb::Project withThumbnail = emptyOld();
    // The explicit length of 4 keeps the zero byte and what follows it. Built from the literal
    // alone, the string would stop after "BM".
    withThumbnail.set_thumbnail(std::string("BM\0\x01", 4));
    ASSERT_TRUE(V2ProjectImporter::import(withThumbnail, record));
    thumbnail.clear();
    ASSERT_TRUE(platform::FileHelper::readFileFromArchive(path, "project.proto.bmp", thumbnail, false));
    EXPECT_EQ(thumbnail, std::string("BM\0\x01", 4));
}

TEST(V2ProjectImporter, ThePerspectiveStateIsTheCamerasAndAerialWithoutOne) {
    engine3D::Camera lens;
    velmora_test::FakeEditorCamera camera(lens, 800, 600);
    // State 2 differs from the fallback 1, so the result proves that the camera was asked.
    camera.perspectiveCameraState.set(2);
    core::EditorCamera::setInstance(&camera);
    const std::int32_t withCamera = convert(emptyOld()).camera_manager().perspective_camera_state();
    // The instance points at a local camera, so it is cleared before that camera goes out of
    // scope. The second conversion then runs with no camera registered.
    core::EditorCamera::setInstance(nullptr);
    EXPECT_EQ(withCamera, 2);
    EXPECT_EQ(convert(emptyOld()).camera_manager().perspective_camera_state(), 1);
}

TEST(V2ProjectImporter, TheGroundMaterialBecomesTheEnvironmentsMaterial) {
    archi_pb::Project project = emptyOld();
    // The ".jpg" ending is removed on the way, so "grass.jpg" arrives as "grass".
    project.mutable_ground_material()->set_diffuse_map("grass.jpg");
    const proto::core::SceneManager scene = convert(project);
    const proto::arch::Environment& environment =
        scene.architecture_site_manager().architecture_sites(0).architecture().environment();
    ASSERT_EQ(environment.meta_data().custom_data_size(), 1);
    EXPECT_EQ(environment.meta_data().custom_data(0).key(), "material");
    EXPECT_EQ(environment.meta_data().custom_data(0).value_string(), "grass");
}

TEST(V2ProjectImporter, AFailedPackageWriteIsReportedAndSoIsTheReadOfTheOldFile) {
    ProjectsWorld world;
    // A record the manager does not hold has no package.
    core::Project loose;
    // Holds the log while the expected failures below run.
    platform::ScopedLogCapture quiet;
    EXPECT_FALSE(V2ProjectImporter::import(emptyOld(), &loose));
    EXPECT_FALSE(V2ProjectImporter::import(emptyOld(), nullptr));

    // A package that became a folder cannot be written.
    core::Project* record = world.registerPackage("Gone.vmra", project_test::minimalMeta("Gone"));
    ASSERT_NE(record, nullptr);
    const std::string path = world.at("Gone.vmra");
    // With the file replaced by a folder of the same name, the record still has a path but the
    // scene entry cannot be written there.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    EXPECT_FALSE(V2ProjectImporter::import(emptyOld(), record));

    // The old file read through the scene's entry: the manager's importer answers.
    const std::string oldFile = world.folder.path() + "/old.vmr";
    const std::string message = square().SerializeAsString();
    std::string framed(4, '\0');
    // The old file starts with the message length in four bytes, lowest byte first. A length of
    // 300 (0x12C) would be written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) framed[i] = static_cast<char>(message.size() >> (8 * i));
    std::ofstream(oldFile, std::ios::binary) << framed + message;
    // The file itself is readable, as the second read shows, so this failure comes from writing
    // the package that is now a folder.
    EXPECT_FALSE(core::ArchitectureSiteManager::readOldProject(oldFile, record));
    core::Project* good = world.registerPackage("Good.vmra", project_test::minimalMeta("Good"));
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(core::ArchitectureSiteManager::readOldProject(oldFile, good));
    std::string bytes;
    proto::core::SceneManager scene;
    ASSERT_TRUE(
        platform::FileHelper::readFileFromArchive(world.at("Good.vmra"), "project.proto", bytes, false));
    ASSERT_TRUE(scene.ParseFromString(bytes));
    // Four control points prove that the square from the file reached the stored scene.
    EXPECT_EQ(storeyOf(scene).control_points_size(), 4);
}

// ---- Numbering and chaining ----

TEST(V2ProjectImporter, NumbersControlPointsThenRoomsThenFreeWallsFromOneCounter) {
    // The counter runs like this: points 2 to 5, the room 6, its contour 7, the contour's nodes 8
    // to 11, then the free wall's list 12 and its nodes 13 and 14. The fifth wall lies on the same
    // points as the first, but the room does not list it, so it stays free.
    archi_pb::Project project = square();
    addWall(project, 0, 1);
    addWall(project, 1, 2);
    addWall(project, 2, 3);
    addWall(project, 3, 0);
    addWall(project, 0, 1); // free
    addRoom(project, {0, 1, 2, 3});
    const proto::core::SceneManager scene = convert(project);
    const proto::arch::Storey& storey = storeyOf(scene);
    ASSERT_EQ(storey.control_points_size(), 4);
    // Control point i gets number 2 + i, following the order of the records in the message.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(number(storey.control_points(i).super()), 2u + i);
    ASSERT_EQ(storey.rooms_size(), 1);
    EXPECT_EQ(number(storey.rooms(0).super().super()), 6u);
    EXPECT_EQ(storey.rooms(0).contour_id().value(), 7u);
    ASSERT_EQ(storey.node_lists_size(), 2);
    EXPECT_EQ(number(storey.node_lists(0).super()), 7u);
    // Room contours are closed lists, while a free wall gives an open one with a node at each end.
    EXPECT_TRUE(storey.node_lists(0).closed());
    EXPECT_EQ(ids(storey.node_lists(0).node_ids()), (std::vector<std::uint32_t>{8, 9, 10, 11}));
    EXPECT_EQ(number(storey.node_lists(1).super()), 12u);
    EXPECT_FALSE(storey.node_lists(1).closed());
    EXPECT_EQ(ids(storey.node_lists(1).node_ids()), (std::vector<std::uint32_t>{13, 14}));
    // A holds the contour node 8 and the free wall's first node 13. B holds 9 and 14, and C, which
    // the free wall does not touch, holds only 10.
    EXPECT_EQ(ids(storey.control_points(0).node_ids()), (std::vector<std::uint32_t>{8, 13}));
    EXPECT_EQ(ids(storey.control_points(1).node_ids()), (std::vector<std::uint32_t>{9, 14}));
    EXPECT_EQ(ids(storey.control_points(2).node_ids()), (std::vector<std::uint32_t>{10}));
    // Node 8 sits at A, between D-A and A-B; nodes carry converted positions.
    EXPECT_FLOAT_EQ(storey.nodes(2).position().x(), 4.0f);
    // C is at (4, 3) in the old project; the conversion negates y, which gives (4, -3).
    EXPECT_FLOAT_EQ(storey.nodes(2).position().y(), -3.0f);
    EXPECT_EQ(storey.nodes(0).flags(), 0);
    EXPECT_TRUE(scene.IsInitialized());
}

TEST(V2ProjectImporter, ChainsTheWallsOfARoomWhateverTheirOrderAndDirection) {
    struct Case {
        const char* label;
        std::vector<std::pair<int, int>> walls; // start, end
        std::vector<int> room;
        bool converted;
        const char* log;   // INFO line, or null
        int freeLists = 0; // walls no room claimed
    };
    // A room that finds too few usable walls, or cannot link them, is dropped whole with an INFO
    // line; a room that lists no walls is dropped silently. Walls found by their position in the
    // list stay claimed even then. In the negative id row only wall 0 is found, so wall 1 remains
    // free and gives one list, and in the last row nothing is claimed at all.
    const std::vector<Case> cases = {
        {"in order", {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {0, 1, 2, 3}, true, nullptr},
        {"listed out of order", {{0, 1}, {2, 3}, {1, 2}, {3, 0}}, {0, 1, 2, 3}, true, nullptr},
        {"one wall stored reversed", {{0, 1}, {2, 1}, {2, 3}, {3, 0}}, {0, 1, 2, 3}, true, nullptr},
        {"walls that do not connect", {{0, 1}, {2, 3}}, {0, 1}, false, "Can't sort all walls for room"},
        {"a missing wall", {{0, 1}, {1, 2}}, {0, 1, 7}, false, "Can't find all walls for room"},
        {"a negative wall id", {{0, 1}, {1, 2}}, {0, -1}, false, "Can't find all walls for room", 1},
        {"a wall end past the points", {{0, 1}, {1, 9}}, {0, 1}, false, "Can't find all walls for room"},
        {"a negative wall end", {{0, 1}, {-1, 0}}, {0, 1}, false, "Can't find all walls for room"},
        {"no walls", {{0, 1}}, {}, false, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        archi_pb::Project project = square();
        for (const auto& [start, end] : c.walls) {
            archi_pb::Wall* wall = addWall(project, start, end);
            // Different textures on the two sides make an exchange of sides visible in the result.
            // They arrive under "sa.material" and "sb.material", with ".jpg" removed.
            addMaterial(wall->mutable_materials(), "sa", "left.jpg");
            addMaterial(wall->mutable_materials(), "sb", "right.jpg");
        }
        archi_pb::Room* room = project.add_rooms();
        room->set_id(0);
        for (const int id : c.room) room->add_walls(id);
        platform::ScopedLogCapture capture;
        // The storey is copied, not bound to a reference: `storeyOf` returns a reference into the
        // scene, and this scene is a temporary that ends with the statement.
        const proto::arch::Storey storey = storeyOf(convert(project));
        if (c.log != nullptr) {
            EXPECT_TRUE(capture.contains(platform::kLogInfo, c.log));
        }
        if (!c.converted) {
            EXPECT_EQ(storey.rooms_size(), 0);
            // The walls the room found are claimed: they are not written as free walls.
            EXPECT_EQ(storey.node_lists_size(), c.freeLists);
            continue;
        }
        ASSERT_EQ(storey.rooms_size(), 1);
        ASSERT_EQ(storey.nodes_size(), 4);
        // With four points, the room is 6 and its contour 7, so the nodes start at 8 in each
        // converted row, however the walls were listed.
        EXPECT_EQ(ids(storey.node_lists(0).node_ids()), (std::vector<std::uint32_t>{8, 9, 10, 11}));
        // Nodes at A, B, C, D; each control point holds its node.
        const float expected[4][2] = {{0, 0}, {4, 0}, {4, -3}, {0, -3}};
        // The same positions are expected for all converted rows. For "listed out of order", the
        // chain starts with wall 0 (A-B), skips wall 1 (C-D) because it does not start at B, takes
        // wall 2 (B-C), and then walls 1 and 3.
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(storey.nodes(i).position().x(), expected[i][0]);
            EXPECT_FLOAT_EQ(storey.nodes(i).position().y(), expected[i][1]);
            EXPECT_EQ(ids(storey.control_points(i).node_ids()), (std::vector<std::uint32_t>{8u + i}));
        }
        // Node at B: its next wall is B-C; stored C-B it is traversed reversed and its sides change hands.
        const bool reversed =
            std::find(c.walls.begin(), c.walls.end(), std::pair<int, int>{2, 1}) != c.walls.end();
        const proto::arch::NodeAnchor& bc = storey.nodes(1).next_anchor();
        // A wall followed in its stored direction takes its left side from "sb", here "right".
        // Followed backwards, it takes it from "sa", here "left".
        EXPECT_EQ(sideTexture(bc.left_side()), reversed ? "left" : "right");
        EXPECT_EQ(sideTexture(bc.right_side()), reversed ? "right" : "left");
        // The wall before C is again B-C, so this side has to agree with the next anchor of the
        // node at B.
        EXPECT_EQ(sideTexture(storey.nodes(2).prev_anchor().left_side()), reversed ? "left" : "right");
        // Node 8's anchors: D-A before, A-B after; the same wall gives the same side everywhere else.
        EXPECT_EQ(sideTexture(storey.nodes(0).prev_anchor().left_side()), "right");
        EXPECT_EQ(sideTexture(storey.nodes(0).next_anchor().right_side()), "left");
    }
}

TEST(V2ProjectImporter, ARoomOfOneWallAndAWallSharedByTwoRooms) {
    // A single wall is its own predecessor and successor: the contour has one node, at the wall's
    // start, and both anchors describe the same wall.
    archi_pb::Project single = square();
    archi_pb::Wall* wall = addWall(single, 0, 1);
    wall->set_thickness(0.3f);
    addRoom(single, {0});
    const proto::arch::Storey one = storeyOf(convert(single));
    ASSERT_EQ(one.nodes_size(), 1);
    EXPECT_TRUE(one.node_lists(0).closed());
    // Each side carries half the wall's thickness, so 0.3 gives 0.15.
    EXPECT_FLOAT_EQ(one.nodes(0).prev_anchor().left_side().thickness(), 0.15f);
    EXPECT_FLOAT_EQ(one.nodes(0).next_anchor().right_side().thickness(), 0.15f);

    // Two rooms A-B-C and A-C-D share the wall A-C, which holds one window.
    archi_pb::Project shared = square();
    addWall(shared, 0, 1);
    addWall(shared, 1, 2);
    archi_pb::Wall* diagonal = addWall(shared, 2, 0);
    addOpening(diagonal, "window", 2, 1.5f);
    addWall(shared, 2, 3);
    addWall(shared, 3, 0);
    addRoom(shared, {0, 1, 2});
    // The second room starts with the shared wall C-A. No remaining wall starts at A, so D-A is
    // turned to A-D, and then C-D to D-C. Its nodes 13, 14 and 15 therefore stand at C, A and D.
    addRoom(shared, {2, 3, 4});
    const proto::arch::Storey two = storeyOf(convert(shared));
    ASSERT_EQ(two.rooms_size(), 2);
    EXPECT_EQ(ids(two.node_lists(0).node_ids()), (std::vector<std::uint32_t>{8, 9, 10}));
    // Room 2 takes number 11 and its contour 12, which follow directly on the first room's last
    // node 10.
    EXPECT_EQ(ids(two.node_lists(1).node_ids()), (std::vector<std::uint32_t>{13, 14, 15}));
    // Both rooms pass the shared wall, but the window has the same type and position each time, so
    // the second pass skips it.
    EXPECT_EQ(two.objects_size(), 1);
    // C belongs to both rooms: node 10 comes from the first contour and 13 from the second.
    EXPECT_EQ(ids(two.control_points(2).node_ids()), (std::vector<std::uint32_t>{10, 13}));
}

// ---- Hostile identifiers ----

TEST(V2ProjectImporter, IdentifiersThatNameNothingAreSkippedAndTheRestConverted) {
    archi_pb::Project project = square();
    // Owned points follow the listed ones: id 4 is the fifth record.
    archi_pb::CtrlPoint* owned = project.add_owned_ctrl_points();
    owned->set_id(4);
    owned->mutable_point()->set_x(9);
    owned->mutable_point()->set_y(9);
    addWall(project, 0, 1);                               // 0: room
    addWall(project, 1, 0);                               // 1: room
    addWall(project, 2, 4);                               // 2: free, to the owned point
    addWall(project, -5, 2);                              // 3: free, start names nothing
    addWall(project, 3, 2147483647);                      // 4: free, end names nothing
    addOpening(addWall(project, 1000, -1), "door", 0, 0); // 5: free, neither end names anything
    // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
    // int, so it cannot simply be negated as a literal.
    addRoom(project, {-2147483647 - 1});                  // names nothing
    addRoom(project, {0, 1});
    // This room claims wall 5 before finding its ends unusable, so the pass over free walls leaves
    // that wall out too and its door produces no object.
    addRoom(project, {5}); // a wall whose ends name nothing
    platform::ScopedLogCapture capture;
    const proto::core::SceneManager scene = convert(project);
    const proto::arch::Storey& storey = storeyOf(scene);
    EXPECT_TRUE(scene.IsInitialized());
    EXPECT_EQ(storey.control_points_size(), 5);
    ASSERT_EQ(storey.rooms_size(), 1);
    // The five points take 2 to 6. The first room is rejected before it uses a number, so the
    // second one gets 7.
    EXPECT_EQ(number(storey.rooms(0).super().super()), 7u);
    // The room's contour, then the one free wall with two known ends.
    ASSERT_EQ(storey.node_lists_size(), 2);
    EXPECT_EQ(number(storey.node_lists(1).super()), 11u);
    // Wall 2 becomes list 11 with nodes 12 and 13, and its end is point id 4, the owned point at
    // index 4.
    EXPECT_EQ(ids(storey.control_points(4).node_ids()), (std::vector<std::uint32_t>{13}));
    EXPECT_EQ(storey.objects_size(), 0);
    // An unbroken run from 2 to 13 shows that rejected rooms and walls use up no numbers.
    EXPECT_EQ(numbers(storey), (std::vector<std::uint32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Can't find all walls for room"));
}

// ---- Hostile sizes ----

// Sizes are refused before anything is converted or written: an old project over the
// element cap, a room listing too many walls, and a conversion whose junction the model
// would refuse. One row under each cap beside each row over it.
TEST(V2ProjectImporter, ProjectsTooLargeToOpenAreRefusedWithNothingWritten) {
    // The limits are taken from the code under test, so the rows follow them when they change. The
    // casts match the int counts that the helpers take.
    constexpr int kElements = static_cast<int>(V2ProjectImporter::kMaxElements);
    constexpr int kRoomWalls = static_cast<int>(V2ProjectImporter::kMaxRoomWalls);
    constexpr int kEnds = static_cast<int>(arch::ArchitectureValidation::kMaxNodesPerControlPoint);
    // Two points and `walls` walls from the first to the second.
    const auto between = [](int walls) {
        // All walls run between the same two points and no room claims them, so each puts one node
        // on the first point and one on the second. The number of walls is thus the number of wall
        // ends at each point.
        archi_pb::Project project = emptyOld();
        addPoint(project, 0, 0, 0);
        addPoint(project, 1, 4, 0);
        for (int i = 0; i < walls; ++i) addWall(project, 0, 1);
        return project;
    };
    // One room listing `walls` walls, from a project of no other element.
    const auto roomOf = [](int walls) {
        archi_pb::Project project = emptyOld();
        archi_pb::Room* room = project.add_rooms();
        room->set_id(0);
        // The ids name a wall that does not exist, as only the length of the list matters here. At
        // the cap, the conversion simply drops the room and the import succeeds.
        for (int i = 0; i < walls; ++i) room->add_walls(0);
        return project;
    };
    struct Case {
        const char* name;
        archi_pb::Project project;
        std::string refusal;   // what refusal() says, before any conversion
        std::string converted; // what the import says of the conversion; empty: it imports
    };
    // The first row has two points and `kElements - 1` walls, which makes `kElements + 1`
    // elements. The junction rows pass `refusal()` and are judged only after conversion; there the
    // first point carries number 2, the one named in the message.
    const Case cases[] = {
        {"one element over the cap", between(kElements - 1),
         "it holds " + std::to_string(kElements + 1) + " elements, more than the " +
             std::to_string(kElements) + " a project may hold",
         ""},
        {"a room listing one wall too many", roomOf(kRoomWalls + 1),
         "a room lists " + std::to_string(kRoomWalls + 1) + " walls, more than the " +
             std::to_string(kRoomWalls) + " a room may have",
         ""},
        {"a room listing as many walls as a room may have", roomOf(kRoomWalls), "", ""},
        {"one wall end too many at a point", between(kEnds + 1), "",
         "control point 2 holds " + std::to_string(kEnds + 1) + " nodes, more than the " +
             std::to_string(kEnds) + " wall ends one point may hold"},
        {"as many wall ends at a point as it may hold", between(kEnds), "", ""},
    };
    ProjectsWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(V2ProjectImporter::refusal(c.project), c.refusal);
        // Each row gets its own new package, so a scene entry written by one row cannot hide a
        // missing refusal in the next.
        core::Project* record =
            world.registerPackage(std::string(c.name) + ".vmra", project_test::minimalMeta("Old"));
        ASSERT_NE(record, nullptr);
        platform::ScopedLogCapture capture;
        const bool imported = V2ProjectImporter::import(c.project, record);
        // The early refusal wins where there is one, since nothing is converted after it. Two
        // empty texts mean that the import has to succeed.
        const std::string why = c.refusal.empty() ? c.converted : c.refusal;
        EXPECT_EQ(imported, why.empty());
        if (why.empty()) continue;
        EXPECT_TRUE(capture.contains(platform::kLogError, "Can't convert project \"Old name\": " + why));
        // The package started without a scene entry, so its absence shows that the refusal came
        // before the write.
        EXPECT_FALSE(platform::FileHelper::fileExistInArchive(record->getPath(), "project.proto"));
    }
}

} // namespace
} // namespace v2_import_test

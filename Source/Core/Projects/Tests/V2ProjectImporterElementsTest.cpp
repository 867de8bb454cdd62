// Converting previous-generation projects: openings beside their walls, textures,
// furniture with its turn and scale, wall sides and room meta data.
#include <gtest/gtest.h>

#include <string>

#include "Architecture/architecture.pb.h"
#include "Core/Projects/Tests/V2ProjectImporterTestSupport.h"
#include "Core/projectV2.pb.h"
#include "Platform/LogCapture.h"

namespace v2_import_test {
namespace {

// Builds small previous-generation projects in memory, converts them and checks the new-format
// storey that comes out. Each test fills an archi_pb::Project, passes it through convert and
// storeyOf, then reads the storey's objects, nodes or rooms. Conversion flips the y axis and
// exchanges the x and y scales, which explains most differences between the values put in and
// those expected. Tables of cases vary one or two flags at a time, and presence checks tell a
// field left unset from one holding zero.
struct Position {
    float x, y, z;
};
Position positionOf(const proto::arch::Object& object) {
    const auto& p = object.transform().position();
    return {p.x(), p.y(), p.z()};
}

// ---- Openings ----

TEST(V2ProjectImporter, PlacesOpeningsBesideTheirWallAtOneOrientation) {
    struct Case {
        const char* label;
        std::pair<float, float> from, to; // old control point positions
        bool listedReversed;              // a room chains the wall from its end
        bool orientationChanged;
        bool mirrored;
        // The opening keeps its own stored place (1, 0) and is shifted 0.05 to one side of the
        // wall; changing the orientation switches the side, mirroring does not. The last row shows
        // that the place is not relative to the wall: its ends both lie at (2, 2), yet x stays 1,
        // and with no wall direction there is no shift.
        Position expected;
        // Negative when exactly one of orientationChanged and mirrored is set; with both set the
        // two signs cancel and it is 2 again.
        float scaleY;
    };
    // Scale (2, 1, 3) reads as (1, 2, 3).
    const std::vector<Case> cases = {
        {"along x", {0, 0}, {4, 0}, false, false, false, {1, -0.05f, 0}, 2},
        {"orientation changed", {0, 0}, {4, 0}, false, true, false, {1, 0.05f, 0}, -2},
        {"wall traversed reversed", {0, 0}, {4, 0}, true, false, false, {1, -0.05f, 0}, 2},
        {"mirrored and orientation changed", {0, 0}, {4, 0}, false, true, true, {1, 0.05f, 0}, 2},
        {"mirrored", {0, 0}, {4, 0}, false, false, true, {1, -0.05f, 0}, -2},
        {"coincident ends", {2, 2}, {2, 2}, false, false, false, {1, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        archi_pb::Project project = emptyOld();
        // Old y is flipped: store -y so that converted positions are the table's.
        addPoint(project, 0, c.from.first, -c.from.second);
        addPoint(project, 1, c.to.first, -c.to.second);
        archi_pb::Wall* wall = addWall(project, 0, 1);
        archi_pb::JoineryWork* opening = addOpening(wall, "door", 1, 0);
        opening->mutable_scale()->set_x(2);
        opening->mutable_scale()->set_y(1);
        opening->mutable_scale()->set_z(3);
        opening->set_is_orientation_changed(c.orientationChanged);
        opening->set_is_mirrored(c.mirrored);
        // A second wall of the same direction listed first makes the room chain the
        // opening's wall from its end.
        if (c.listedReversed) {
            addWall(project, 0, 1);
            // Wall 1 comes first and runs from point 0 to point 1, so the chain returns along wall
            // 0 from 1 to 0. The expected row equals the one for "along x": the direction of
            // travel must not move or turn the opening.
            addRoom(project, {1, 0});
        }
        const proto::arch::Storey storey = storeyOf(convert(project));
        ASSERT_EQ(storey.objects_size(), 1);
        const proto::arch::Object& object = storey.objects(0);
        const Position at = positionOf(object);
        EXPECT_NEAR(at.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-6f);
        EXPECT_EQ(at.z, 0.0f);
        EXPECT_FLOAT_EQ(object.transform().scale().x(), 1.0f);
        EXPECT_FLOAT_EQ(object.transform().scale().y(), c.scaleY);
        EXPECT_FLOAT_EQ(object.transform().scale().z(), 3.0f);
        const auto& q = object.transform().orientation();
        EXPECT_EQ(q.x(), 0.0f);
        // Negative zero compares equal to 0, so the check above accepts either sign; this one pins
        // the sign bit.
        EXPECT_TRUE(std::signbit(q.x()));
        // A turn of -90 degrees about z, with z = sin(-45°) and w = cos(-45°). It is the same in
        // each case, because flags and wall direction act only on the position and the scale.
        EXPECT_EQ(q.z(), -0.70710677f);
        EXPECT_EQ(q.w(), 0.70710677f);
        EXPECT_EQ(object.type_name(), "door");
        EXPECT_FALSE(object.super().super().has_id());
    }
}

TEST(V2ProjectImporter, WritesOneOpeningPerPositionAcrossRoomsButEveryOneOnFreeWalls) {
    for (const bool inRoom : {true, false}) {
        SCOPED_TRACE(inRoom ? "room walls" : "free walls");
        archi_pb::Project project = square();
        addOpening(addWall(project, 0, 1), "window", 1, 0);
        // -0.0f equals 0.0f as a number but has different bits, so this window stands at the first
        // one's place by value though not bit for bit.
        addOpening(addWall(project, 1, 0), "window", 1, -0.0f);
        addOpening(project.mutable_walls(1), "door", 1, 0);
        if (inRoom) addRoom(project, {0, 1});
        // The same three openings give two objects when a room lists both walls and three when no
        // room does, so openings are only merged on walls reached through a room.
        EXPECT_EQ(storeyOf(convert(project)).objects_size(), inRoom ? 2 : 3);
    }
}

// ---- Materials, furniture ----

TEST(V2ProjectImporter, TexturesLoseTheirFirstJpg) {
    // Only the first lower-case ".jpg" is cut, wherever it stands: "oak.jpg.jpg" keeps its second
    // one and "oak.jpgx" becomes "oakx". Upper case, other extensions and a bare "jpg" without the
    // dot stay as they are.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"oak.jpg", "oak"},   {"oak.jpg.jpg", "oak.jpg"},   {"oak.JPG", "oak.JPG"},
        {"oak.jpgx", "oakx"}, {"marble.png", "marble.png"}, {"jpg", "jpg"},
    };
    for (const auto& [map, texture] : cases) {
        archi_pb::Material material;
        material.set_diffuse_map(map);
        EXPECT_EQ(V2ProjectImporter::readMaterial(material).texture, texture) << map;
    }
    archi_pb::Project project = emptyOld();
    archi_pb::Furniture* chair = project.add_furnitures();
    chair->set_id(0);
    chair->set_database_id("chair");
    chair->mutable_position();
    chair->mutable_position()->set_x(0);
    chair->mutable_position()->set_y(0);
    chair->set_rotation(0);
    // A material given neither key nor map still yields an entry, whose key is then the bare
    // suffix ".material".
    addMaterial(chair->mutable_materials(), nullptr, nullptr);
    archi_pb::Material* scaled = chair->add_materials();
    scaled->set_key("seat");
    scaled->set_diffuse_map("red.jpg");
    scaled->mutable_uv_scale()->set_x(2);
    scaled->mutable_uv_scale()->set_y(0.5f);
    platform::ScopedLogCapture capture;
    const proto::arch::Storey storey = storeyOf(convert(project));
    // The texture scale is reported in the log with two decimals; the seat's entry below carries
    // the texture name and no float value.
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Material has uv_scale: 2.00 x 0.50"));
    ASSERT_EQ(storey.objects_size(), 1);
    const proto::arch::MetaData& meta = storey.objects(0).meta_data();
    ASSERT_EQ(meta.custom_data_size(), 2);
    EXPECT_EQ(meta.custom_data(0).key(), ".material");
    EXPECT_EQ(meta.custom_data(0).value_string(), "");
    EXPECT_EQ(meta.custom_data(1).key(), "seat.material");
    EXPECT_EQ(meta.custom_data(1).value_string(), "red");
    EXPECT_FALSE(meta.custom_data(1).has_value_float());
}

TEST(V2ProjectImporter, PlacesFurnitureWithItsTurnAndExchangedScale) {
    struct Case {
        const char* label;
        // In radians. The converted turn is the negated rotation less a quarter turn: 0 gives -90
        // degrees, and -1.5707964 gives 90 - 90 = 0, the identity.
        float rotation;
        bool scaled;
        bool mirrored;
        float z, w;
        // The stored (1, 2, 3) comes out as (2, 1, 3), and mirroring negates the new y. Furniture
        // without a scale reads as zeros, mirrored or not.
        float scale[3];
    };
    const std::vector<Case> cases = {
        {"plain", 0.0f, true, false, -0.70710677f, 0.70710677f, {2, 1, 3}},
        {"mirrored", 0.0f, true, true, -0.70710677f, 0.70710677f, {2, -1, 3}},
        {"turned a quarter", -1.5707964f, true, false, 0.0f, 1.0f, {2, 1, 3}},
        {"no scale", 0.0f, false, false, -0.70710677f, 0.70710677f, {0, 0, 0}},
        {"no scale, mirrored", 0.0f, false, true, -0.70710677f, 0.70710677f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        archi_pb::Project project = emptyOld();
        archi_pb::Furniture* furniture = project.add_furnitures();
        furniture->set_id(5);
        furniture->set_database_id("sofa");
        furniture->mutable_position()->set_x(1);
        furniture->mutable_position()->set_y(2);
        furniture->set_rotation(c.rotation);
        furniture->set_is_mirrored(c.mirrored);
        if (c.scaled) {
            furniture->mutable_scale()->set_x(1);
            furniture->mutable_scale()->set_y(2);
            furniture->mutable_scale()->set_z(3);
        }
        const proto::arch::Storey storey = storeyOf(convert(project));
        ASSERT_EQ(storey.objects_size(), 1);
        const proto::arch::Object& object = storey.objects(0);
        EXPECT_EQ(object.type_name(), "sofa");
        const Position at = positionOf(object);
        EXPECT_EQ(at.x, 1.0f);
        EXPECT_EQ(at.y, -2.0f);
        EXPECT_EQ(at.z, 0.0f);
        const auto& q = object.transform().orientation();
        EXPECT_EQ(q.x(), 0.0f);
        EXPECT_EQ(q.y(), 0.0f);
        EXPECT_FLOAT_EQ(q.z(), c.z);
        EXPECT_FLOAT_EQ(q.w(), c.w);
        EXPECT_EQ(object.transform().scale().x(), c.scale[0]);
        EXPECT_EQ(object.transform().scale().y(), c.scale[1]);
        EXPECT_EQ(object.transform().scale().z(), c.scale[2]);
        // Catches a mirrored, unscaled piece whose y became -0.0f, which the equality check above
        // would accept as 0.
        EXPECT_FALSE(std::signbit(object.transform().scale().y()) && !c.scaled);
        const proto::arch::ObjectConstraint& constraint = object.constraint();
        EXPECT_EQ(constraint.node_anchor_side(), 0u);
        // All six ids of the constraint must hold 4294967295, the largest 32-bit unsigned value.
        for (const proto::arch::Id* id :
             {&constraint.nodelist_id(), &constraint.prev_node_id(), &constraint.object_id(),
              &constraint.secondary_nodelist_id(), &constraint.secondary_prev_node_id(),
              &constraint.secondary_object_id()})
            EXPECT_EQ(id->value(), 4294967295u);
        EXPECT_FALSE(constraint.has_altitude());
        EXPECT_FALSE(constraint.has_this_side());
    }
}

// ---- Walls and rooms ----

TEST(V2ProjectImporter, WallSidesTakeTheirDefaultsAndRoomsTheirMetaData) {
    archi_pb::Project project = square();
    addWall(project, 0, 1)->set_visibility(false);
    archi_pb::Wall* tall = addWall(project, 2, 3);
    tall->set_height(3.0f);
    tall->set_thickness(0.4f);
    // Differs from each height expected below, so a wall that took the project-wide height would
    // be noticed: the first wall must come out at 2.55 and the tall one at its own 3.
    project.set_global_wall_height(4.0f);
    archi_pb::Project kitchen = square();
    addWall(kitchen, 0, 1);
    archi_pb::Room* room = addRoom(kitchen, {0});
    room->set_caption("Kitchen");
    addMaterial(room->mutable_materials(), "ceiling_bottom", "white.jpg");
    addMaterial(room->mutable_materials(), "floor", "tiles.jpg");

    const proto::arch::Storey walls = storeyOf(convert(project));
    ASSERT_EQ(walls.nodes_size(), 4);
    // Both sides belong to the hidden wall between points 0 and 1, reached once from each of its
    // end nodes. The pointers refer into walls, which outlives the loop.
    for (const proto::arch::NodeAnchorSide* side :
         {&walls.nodes(0).prev_anchor().left_side(), &walls.nodes(1).next_anchor().right_side()}) {
        EXPECT_FLOAT_EQ(side->thickness(), 0.1f);
        EXPECT_FLOAT_EQ(side->height(), 2.55f);
        EXPECT_FALSE(side->visible());
        EXPECT_EQ(side->meta_data().custom_data_size(), 0);
    }
    // Each side takes half of the wall's thickness, so 0.4 becomes 0.2, while the height is
    // carried over whole.
    EXPECT_FLOAT_EQ(walls.nodes(2).next_anchor().left_side().thickness(), 0.2f);
    EXPECT_FLOAT_EQ(walls.nodes(2).next_anchor().left_side().height(), 3.0f);
    EXPECT_TRUE(walls.nodes(2).next_anchor().left_side().visible());

    const proto::arch::Storey rooms = storeyOf(convert(kitchen));
    ASSERT_EQ(rooms.rooms_size(), 1);
    const proto::arch::Room& out = rooms.rooms(0);
    EXPECT_FLOAT_EQ(out.bottom_slab_thickness(), 0.25f);
    EXPECT_EQ(out.floor_thickness(), 0.0f);
    // The top slab must be absent, not zero, whereas the floor thickness above is only compared by
    // value.
    EXPECT_FALSE(out.has_top_slab_thickness());
    const proto::arch::MetaData& meta = out.meta_data();
    // Two materials, then the terrain flag and the name; the checks below also fix this order. The
    // old key "ceiling_bottom" becomes "ceiling", while "floor" keeps its name.
    ASSERT_EQ(meta.custom_data_size(), 4);
    EXPECT_EQ(meta.custom_data(0).key(), "ceiling.material");
    EXPECT_EQ(meta.custom_data(0).value_string(), "white");
    EXPECT_EQ(meta.custom_data(1).key(), "floor.material");
    EXPECT_EQ(meta.custom_data(2).key(), "isTerrain");
    // The flag's value is 0, so its presence is checked separately from the number.
    EXPECT_TRUE(meta.custom_data(2).has_value_int());
    EXPECT_EQ(meta.custom_data(2).value_int(), 0);
    EXPECT_EQ(meta.custom_data(3).key(), "name");
    EXPECT_EQ(meta.custom_data(3).value_string(), "Kitchen");
}

} // namespace
} // namespace v2_import_test

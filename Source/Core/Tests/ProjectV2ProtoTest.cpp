/*
 * Compares the compiled schema of the project format with a table written out by hand, so that a
 * change to the .proto file fails a test until the table is changed too. The table gives each
 * message's fields with number, name, label and type, and where needed the name of the type or an
 * explicit default. A helper supplies the two messages that have the same fields, and one call at
 * the end compares the whole file. No project is built or parsed: the check works on descriptors
 * alone.
 */
#include <gtest/gtest.h>

#include "Core/projectV2.pb.h"
#include "Math/Tests/ProtoDescriptorTable.h"

namespace {

using namespace schema_table;

// Fences and the old line tool share their fields.
Message segmentMessage(const char* name) {
    // Only the name differs between the two uses, so an edit to a row here changes what is
    // expected of both Fence and LineTest. If one of them gains a field of its own, it needs its
    // own entry in the table. The width row stops after its type because a scalar has no type name
    // to give, while the Vector2 and Material rows must name theirs.
    return {name,
            {
                {1, "pt1", kRequired, kMessage, "Vector2"},
                {2, "pt2", kRequired, kMessage, "Vector2"},
                {3, "width", kOptional, kFloat},
                {4, "materials", kRepeated, kMessage, "Material"},
            }};
}

// Protobuf's binary form identifies a field by its number and wire type, not by its name.
// Renumbering a field, or giving it a type with another encoding, therefore makes stored bytes
// read as something else or land among the unknown fields. Labels matter as well: a message
// without one of its required fields is refused by a normal parse, so making an optional field
// required shuts out data written without it.
TEST(ProjectV2Proto, SchemaMatchesStoredContract) {
    // Rows don't always run in number order, and numbers may be skipped: Wall lists 7 after 11,
    // Material goes from 1 to 5, and Camera3D starts at 7. Defaults are part of the contract
    // because they decide what an absent field reads as: a wall without visibility is visible. The
    // version field has no explicit default, so when absent it reads as the first enum value,
    // VERSION_1_3. Project requires camera_3d, yet all of Camera3D's own fields are optional, so
    // an empty camera satisfies it.
    const File expected{
        "Core/projectV2.proto",
        "archi_pb",
        {},
        {
            {"Vector3",
             {{1, "x", kRequired, kFloat}, {2, "y", kRequired, kFloat}, {3, "z", kRequired, kFloat}}},
            {"Quaternion",
             {{1, "x", kRequired, kFloat},
              {2, "y", kRequired, kFloat},
              {3, "z", kRequired, kFloat},
              {4, "w", kRequired, kFloat}}},
            {"Vector2", {{1, "x", kRequired, kFloat}, {2, "y", kRequired, kFloat}}},
            {"RgbColor",
             {{1, "red", kRequired, kFloat},
              {2, "green", kRequired, kFloat},
              {3, "blue", kRequired, kFloat}}},
            {"Texture", {{1, "texture_key", kRequired, kString}, {2, "texture_name", kRequired, kString}}},
            {"Material",
             {
                 {1, "key", kOptional, kString},
                 {5, "diffuse_map", kOptional, kString},
                 {6, "overlay_color", kOptional, kMessage, "RgbColor"},
                 {7, "uv_scale", kOptional, kMessage, "Vector2"},
                 {8, "brightness", kOptional, kFloat},
             }},
            {"CtrlPoint",
             {
                 {1, "id", kRequired, kInt32},
                 {2, "point", kRequired, kMessage, "Vector2"},
                 {3, "linked_walls", kRepeated, kInt32},
             }},
            {"Wall",
             {
                 {1, "id", kRequired, kInt32},
                 {2, "start_point", kRequired, kInt32},
                 {3, "end_point", kRequired, kInt32},
                 {4, "linked_rooms", kRepeated, kInt32},
                 {5, "joinery_works", kRepeated, kMessage, "JoineryWork"},
                 {6, "visibility", kOptional, kBool, "", "true"},
                 {8, "thickness", kOptional, kFloat},
                 {9, "materials", kRepeated, kMessage, "Material"},
                 {10, "height", kOptional, kFloat},
                 {11, "is_free_wall", kOptional, kBool},
                 {7, "textures", kRepeated, kMessage, "Texture"},
             }},
            {"Room",
             {
                 {1, "id", kRequired, kInt32},
                 {2, "walls", kRepeated, kInt32},
                 {3, "caption", kOptional, kString},
                 {5, "materials", kRepeated, kMessage, "Material"},
                 {4, "textures", kRepeated, kMessage, "Texture"},
             }},
            {"MergedRoom",
             {{1, "id", kOptional, kInt32},
              {2, "name", kOptional, kString},
              {3, "room_id", kRepeated, kInt32}}},
            {"Furniture",
             {
                 {1, "id", kRequired, kInt32},
                 {2, "position", kRequired, kMessage, "Vector2"},
                 {3, "rotation", kRequired, kFloat},
                 {5, "database_id", kRequired, kString},
                 {6, "scale", kOptional, kMessage, "Vector3"},
                 {7, "materials", kRepeated, kMessage, "Material"},
                 {8, "is_mirrored", kOptional, kBool, "", "false"},
                 {4, "scale_deprecated", kOptional, kFloat},
             }},
            {"JoineryWork",
             {
                 {1, "position", kRequired, kMessage, "Vector2"},
                 {2, "database_id", kRequired, kString},
                 {3, "scale", kOptional, kMessage, "Vector3"},
                 {4, "materials", kRepeated, kMessage, "Material"},
                 {5, "is_mirrored", kOptional, kBool, "", "false"},
                 {6, "is_orientation_changed", kOptional, kBool, "", "false"},
                 {7, "id", kOptional, kInt32},
             }},
            {"Camera3D",
             {
                 {7, "mode", kOptional, kInt32},
                 {8, "position", kOptional, kMessage, "Vector3"},
                 {9, "target", kOptional, kMessage, "Vector3"},
                 {10, "orientation", kOptional, kMessage, "Quaternion"},
                 {11, "position_orbital", kOptional, kMessage, "Vector3"},
                 {12, "orientation_orbital", kOptional, kMessage, "Quaternion"},
                 {13, "target_orbital", kOptional, kMessage, "Vector3"},
                 {14, "position_free", kOptional, kMessage, "Vector3"},
                 {15, "orientation_free", kOptional, kMessage, "Quaternion"},
                 {16, "sticks_enabled", kOptional, kBool},
                 {17, "already_been_in_3D", kOptional, kBool},
             }},
            {"Camera2d", {{1, "position", kRequired, kMessage, "Vector2"}, {2, "zoom", kRequired, kFloat}}},
            segmentMessage("Fence"),
            {"Plan",
             {
                 {1, "position", kRequired, kMessage, "Vector2"},
                 {2, "scale", kRequired, kMessage, "Vector2"},
                 {3, "alpha", kRequired, kFloat},
                 {4, "filename", kOptional, kString},
             }},
            segmentMessage("LineTest"),
            {"Project",
             {
                 {1, "walls", kRepeated, kMessage, "Wall"},
                 {2, "rooms", kRepeated, kMessage, "Room"},
                 {3, "ctrl_points", kRepeated, kMessage, "CtrlPoint"},
                 {4, "furnitures", kRepeated, kMessage, "Furniture"},
                 {5, "joinery_works", kRepeated, kMessage, "JoineryWork"},
                 {6, "camera_2d", kRequired, kMessage, "Camera2d"},
                 {7, "name", kOptional, kString},
                 {8, "thumbnail", kOptional, kBytes},
                 {9, "camera_3d", kRequired, kMessage, "Camera3D"},
                 {15, "lines", kRepeated, kMessage, "LineTest"},
                 {16, "merged_rooms", kRepeated, kMessage, "MergedRoom"},
                 {17, "fences", kRepeated, kMessage, "Fence"},
                 {18, "home_orientation", kOptional, kFloat},
                 {19, "plans", kOptional, kMessage, "Plan"},
                 {20, "ground_material", kOptional, kMessage, "Material"},
                 {21, "global_wall_height", kOptional, kFloat},
                 {22, "day_time", kOptional, kFloat},
                 {23, "owned_ctrl_points", kRepeated, kMessage, "CtrlPoint"},
                 {10, "version", kOptional, kEnum, "archi_pb.Project.Version"},
                 {11, "icloud_name", kOptional, kString},
                 {12, "icloud_sync", kOptional, kBool, "", "false"},
                 {13, "ground_texture", kOptional, kString},
             },
             {{"Version", {{"VERSION_1_3", 0}, {"VERSION_1_4", 1}}}}},
            {"HsvColor",
             {{1, "hue", kRequired, kFloat}, {2, "sat", kRequired, kFloat}, {3, "val", kRequired, kFloat}}},
            {"ColorPicker",
             {
                 {1, "favorite_colors", kRepeated, kMessage, "HsvColor"},
                 {2, "selected_favorite_index", kOptional, kInt32},
             }},
            {"VelmoraBackup",
             {
                 {1, "saved_projects_collection", kRepeated, kMessage, "Project"},
                 {2, "current_project_deprecated", kOptional, kMessage, "Project"},
                 {4, "active_project_index", kOptional, kInt32},
                 {3, "color_picker", kOptional, kMessage, "ColorPicker"},
             }},
        }};
    // Project serves only as a handle here: its descriptor leads to the descriptor of the whole
    // file, so messages that Project doesn't use, such as ColorPicker and VelmoraBackup, are
    // compared too. A message added to the .proto file belongs in the table above, under the same
    // file path and package name.
    expectFileMatches(archi_pb::Project::descriptor()->file(), expected);
}

} // namespace

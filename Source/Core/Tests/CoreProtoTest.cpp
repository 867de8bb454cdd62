/*
 * Checks the generated protobuf classes against a schema written out by hand, so that a change to
 * a stored format shows up as a failing test. The first test builds the expected description of
 * Core/core.proto as plain values and compares it with the descriptor compiled into the program.
 * The second fills the required fields of a Settings message, removes one at a time and checks
 * that parsing then fails. The third walks the messages of six schema files through their
 * descriptors and compares the fields that have an explicit default with a fixed list. The tests
 * share no state and can run in any order.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Architecture/architecture.pb.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Engine3D/engine3D.pb.h"
#include "Math/Tests/ProtoDescriptorTable.h"
#include "Math/math.pb.h"
#include "Platform/platform.pb.h"

namespace {

using namespace schema_table;

// Types from another package are written with their full name in the table, while those of
// proto.core use the short one, such as "Trophy".
const char* const kVector3f = "proto.math.Vector3f";
const char* const kVector2f = "proto.math.Vector2f";

// Protobuf stores a field as its number and wire type, without its name. Changing a number or an
// incompatible type would therefore make existing data read wrongly without a compile error, which
// is why the whole file is spelled out here.
TEST(CoreProto, SchemaMatchesStoredContract) {
    // ObjectNewStatus and CategoryNewStatus have identical fields, so both are copies of this one.
    // Each copy gets its own name before it enters the table.
    const Message newStatus{"", {{1, "id", kRequired, kString}, {2, "status", kRequired, kBool}}};
    Message objectNewStatus = newStatus;
    objectNewStatus.name = "ObjectNewStatus";
    Message categoryNewStatus = newStatus;
    categoryNewStatus.name = "CategoryNewStatus";

    // Each field entry gives number, name, label and type, plus the type's name when it is a
    // message. Gaps in the numbers are part of the contract: Settings goes from 11 to 16 and
    // CameraManager has no 2. Deprecated fields keep their entries because their numbers stay
    // taken. StoreyNode and GroundEntity have no fields, yet must exist because ArchitectureSite
    // still refers to them.
    const File expected{
        "Core/core.proto",
        "proto.core",
        {"Math/math.proto", "Architecture/architecture.proto"},
        {
            objectNewStatus,
            categoryNewStatus,
            {"Settings",
             {
                 {1, "camera_control", kRequired, kString},
                 {2, "skin", kRequired, kString},
                 {3, "in_meters", kOptional, kBool},
                 {4, "room_name_displayed", kRequired, kBool},
                 {5, "wall_cotations_displayed", kRequired, kBool},
                 {6, "snap", kRequired, kBool},
                 {7, "window_x", kRequired, kInt32},
                 {8, "window_y", kRequired, kInt32},
                 {9, "window_width", kRequired, kInt32},
                 {10, "window_height", kRequired, kInt32},
                 {11, "window_maximized", kOptional, kBool},
                 {16, "graphical_quality_deprecated", kOptional, kInt32},
                 {17, "celshading", kOptional, kInt32},
                 {18, "window_fullscreen", kOptional, kInt32},
                 {19, "project_index_to_load_at_start", kOptional, kInt32},
                 {20, "lens_flare_deprecated", kOptional, kBool},
                 {21, "light_scattering", kOptional, kBool},
                 {22, "ssao", kOptional, kBool},
                 {23, "max_shadows", kOptional, kInt32},
                 {24, "fov", kOptional, kInt32},
                 {25, "old_objects_deprecated", kRepeated, kString},
                 {26, "objects_new_status", kRepeated, kMessage, "ObjectNewStatus"},
                 {27, "categories_new_status", kRepeated, kMessage, "CategoryNewStatus"},
                 {28, "nb_msaa_samples", kOptional, kInt32},
                 {29, "gallery_user_logged", kOptional, kBool},
             }},
            {"Trophy",
             {
                 {1, "id", kRequired, kString},
                 {2, "count", kRequired, kInt32},
                 {3, "rewarded_points", kRequired, kInt32},
                 {4, "server_rewarded_points", kRequired, kInt32},
                 {5, "unlocked", kRequired, kInt32},
                 {6, "server_unlocked", kRequired, kInt32},
             }},
            {"Trophies", {{1, "trophies", kRepeated, kMessage, "Trophy"}, {2, "points", kRequired, kInt32}}},
            {"ProjectMetaData",
             {
                 {1, "name", kRequired, kString},
                 {2, "area_size", kOptional, kFloat},
                 {3, "description", kRequired, kString},
                 {4, "snapshots", kRepeated, kString},
                 {5, "tags", kRepeated, kString},
                 {6, "is_public", kRequired, kBool},
                 {7, "protoversion", kOptional, kUInt32},
                 {8, "uuid", kOptional, kString},
                 {9, "is_on_cloud", kOptional, kBool},
                 {10, "gallery_id", kOptional, kString},
                 {11, "last_modification_date", kOptional, kUInt64},
                 {12, "gallery_original_project_id", kOptional, kString},
                 {13, "gallery_owner_id", kOptional, kString},
                 {14, "gallery_creator_id", kOptional, kString},
                 {15, "working_time", kOptional, kUInt64},
                 {16, "contributors", kOptional, kString},
                 {17, "is_free_project", kOptional, kBool},
                 {18, "is_default_project", kOptional, kBool},
                 {19, "camera_mode", kOptional, kString},
                 {20, "rooms_number", kOptional, kInt32},
                 {21, "is_tuto_project", kOptional, kBool},
             }},
            {"CameraManager",
             {
                 {1, "perspective_camera_state", kRequired, kInt32},
                 {3, "ortho_zoom", kRequired, kFloat},
                 {4, "deprecated_perspective_position", kOptional, kMessage, kVector3f},
                 {5, "perspective_yaw", kRequired, kFloat},
                 {6, "orbit_pitch", kRequired, kFloat},
                 {7, "orbit_distance", kRequired, kFloat},
                 {8, "fps_pitch", kRequired, kFloat},
                 {9, "deprecated_perspective_initialized", kOptional, kBool},
                 {10, "position", kOptional, kMessage, kVector3f},
             }},
            {"DayTimeManager",
             {
                 {1, "plan_orientation", kRequired, kFloat},
                 {2, "is_time_simulation_running", kOptional, kBool},
                 {3, "time_simulation_speed", kOptional, kInt32},
                 {4, "day_time_factor", kOptional, kFloat},
                 {5, "year_time_factor", kOptional, kFloat},
             }},
            {"SceneManager",
             {
                 {1, "architecture_site_manager", kRequired, kMessage, "ArchitectureSiteManager"},
                 {2, "camera_manager", kRequired, kMessage, "CameraManager"},
                 {3, "day_time_manager", kOptional, kMessage, "DayTimeManager"},
                 {4, "protoVersion", kOptional, kUInt32},
                 {5, "versionCode", kOptional, kString},
                 {6, "creationProtoVersion", kOptional, kUInt32},
                 {7, "creationVersionCode", kOptional, kString},
             }},
            {"ArchitectureSiteManager",
             {
                 {1, "architecture_sites", kRepeated, kMessage, "ArchitectureSite"},
                 {2, "active_architecture_site_index", kOptional, kUInt32},
             }},
            {"ArchitectureSite",
             {
                 {1, "architecture", kRequired, kMessage, "proto.arch.Architecture"},
                 {2, "storey_nodes_deprecated", kRepeated, kMessage, "StoreyNode"},
                 {3, "active_storey_node_altitude_deprecated", kOptional, kFloat},
                 {4, "ground_entity_deprecated", kOptional, kMessage, "GroundEntity"},
                 {5, "materialhistory", kRepeated, kString},
                 {6, "objecthistory", kRepeated, kString},
                 {7, "joineryhistory", kRepeated, kString},
                 {8, "current_storey_altitude", kOptional, kFloat},
             }},
            {"StoreyNode", {}},
            {"GroundEntity", {}},
            {"ApplicationData",
             {
                 {1, "favorite_materials", kRepeated, kMessage, "FavoriteMaterial"},
                 {2, "favorite_objects", kRepeated, kMessage, "FavoriteObjects"},
             }},
            {"FavoriteMaterial",
             {
                 {1, "id", kRequired, kString},
                 {2, "overlayColor", kRequired, kMessage, kVector3f},
                 {3, "overlayColorIndexes", kRequired, kMessage, kVector2f},
                 {4, "imported", kRequired, kBool},
                 {5, "filePath", kRequired, kString},
             }},
            {"FavoriteObjects", {{1, "id", kRequired, kString}}},
            {"WhatsNewPopup", {{1, "versions", kRepeated, kString}}},
        }};
    // Settings serves only as a way to reach the file descriptor; another message of core.proto
    // would lead to the same one.
    expectFileMatches(proto::core::Settings::descriptor()->file(), expected);
}

// Sets the nine required fields of Settings and leaves the optional ones, such as in_meters,
// unset. A new required field must be set here too, or the IsInitialized check in the next test
// fails.
proto::core::Settings completeSettings() {
    proto::core::Settings settings;
    settings.set_camera_control("Arrow");
    settings.set_skin("Default");
    settings.set_room_name_displayed(true);
    settings.set_wall_cotations_displayed(true);
    settings.set_snap(true);
    // The explicit zero matters: the setter marks the field as present. Without the call
    // window_x() would still return 0, but the message would count as incomplete.
    settings.set_window_x(0);
    settings.set_window_y(0);
    settings.set_window_width(1024);
    settings.set_window_height(600);
    return settings;
}

// Data written without a required field is rejected as a whole, so making an optional field
// required would make older data that lacks it unreadable.
TEST(CoreProto, SettingsWithoutARequiredFieldDoNotParse) {
    const proto::core::Settings complete = completeSettings();
    // Proves the starting point is complete, so that each failure below comes from the one field
    // removed.
    ASSERT_TRUE(complete.IsInitialized());
    std::string bytes;
    ASSERT_TRUE(complete.SerializeToString(&bytes));
    proto::core::Settings read;
    EXPECT_TRUE(read.ParseFromString(bytes));

    // Samples a string, a bool and an int32, from the first required field to the last, instead of
    // trying all nine.
    for (const char* field : {"camera_control", "snap", "window_height"}) {
        SCOPED_TRACE(field);
        // A fresh copy on each pass keeps exactly one field missing; clearing them on a shared
        // message would add up.
        proto::core::Settings partial = complete;
        // FindFieldByName returns null for an unknown name, so these strings must match the
        // schema's spelling.
        partial.GetReflection()->ClearField(&partial, partial.GetDescriptor()->FindFieldByName(field));
        std::string partialBytes;
        // The partial variant skips the check for required fields, which makes it possible to
        // write the incomplete bytes this test needs.
        ASSERT_TRUE(partial.SerializePartialToString(&partialBytes));
        // ParseFromString clears the message first, so the values left in read by the earlier
        // successful parse cannot stand in for the missing field.
        EXPECT_FALSE(read.ParseFromString(partialBytes));
    }
}

// Every explicit default of the six schema files, as "file: Message.field".
void collectDefaults(const google::protobuf::Descriptor* message, std::set<std::string>* out) {
    // has_default_value is true when the schema states a default, not for the implicit zero or
    // empty value of other fields.
    for (int f = 0; f < message->field_count(); ++f)
        if (message->field(f)->has_default_value())
            out->insert(message->file()->name() + ": " + message->name() + "." + message->field(f)->name());
    // Messages declared inside this one are not in the file's top-level list, so they are reached
    // by recursion, which ends at a message with no nested types.
    for (int n = 0; n < message->nested_type_count(); ++n) collectDefaults(message->nested_type(n), out);
}

// A default is not stored with the data: an absent field reads as whatever default the running
// program was built with. Adding or dropping one changes the meaning of data already saved.
TEST(StoredSchemas, OnlyFiveFieldsHaveExplicitDefaults) {
    // Taking the address of the platform file's table links it in; it declares no message.
    const void* volatile linked = &descriptor_table_Platform_2fplatform_2eproto;
    // Reading the volatile pointer keeps the reference to the table from being optimised away.
    ASSERT_NE(linked, nullptr);
    // Five files are reached through one of their messages. The platform file has none, so it is
    // looked up by path in the pool of generated files, which returns null if it was not linked
    // in.
    const google::protobuf::FileDescriptor* files[] = {
        proto::math::Vector2f::descriptor()->file(),
        google::protobuf::DescriptorPool::generated_pool()->FindFileByName("Platform/platform.proto"),
        proto::arch::Architecture::descriptor()->file(),
        proto::engine3D::Model::descriptor()->file(),
        proto::core::Settings::descriptor()->file(),
        archi_pb::Project::descriptor()->file(),
    };
    // A set makes the comparison independent of the order in which files and fields are visited.
    std::set<std::string> defaults;
    for (const auto* file : files) {
        ASSERT_NE(file, nullptr);
        for (int m = 0; m < file->message_type_count(); ++m)
            collectDefaults(file->message_type(m), &defaults);
    }
    // Lists which fields have a default, not its value: changing the value of Wall.visibility's
    // default would still pass.
    const std::set<std::string> expected{
        "Core/projectV2.proto: Wall.visibility",
        "Core/projectV2.proto: Furniture.is_mirrored",
        "Core/projectV2.proto: JoineryWork.is_mirrored",
        "Core/projectV2.proto: JoineryWork.is_orientation_changed",
        "Core/projectV2.proto: Project.icloud_sync",
    };
    // Fails both for a default that was added and for one that disappeared.
    EXPECT_EQ(defaults, expected);
}

} // namespace

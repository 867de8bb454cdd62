/*
 * Pins the building's stored message format against a table written out by hand. The test fills
 * one File value with the file name, package, import and messages, and each message lists its
 * fields by number, name, label and type. It then hands that value to expectFileMatches along with
 * the file descriptor reached through the generated Architecture class. Nothing is built, saved or
 * loaded here: only the schema compiled into the program is examined, so a changed field shows up
 * even where no other test stores it.
 */
#include <gtest/gtest.h>

#include "Architecture/architecture.pb.h"
#include "Math/Tests/ProtoDescriptorTable.h"

namespace {

using namespace schema_table;

// Full names of the message types that come from the imported math file. In the table a type of
// the building's own package goes by its short name, such as "Storey", while a type of another
// package needs its package in front. Kept as constants, one spelling serves every row that uses
// the type: this one stands in Node, ControlPoint, ObjectConstraint and Plan.
const char* const kVector2f = "proto.math.Vector2f";
const char* const kVector3f = "proto.math.Vector3f";
const char* const kVector4f = "proto.math.Vector4f";
// The two-dimensional transform and box appear only in deprecated fields of Object and Plan. They
// stay in the table because those fields are still part of the schema, next to the
// three-dimensional transform that has its own, later number in the same messages.
const char* const kTransform2f = "proto.math.Transform2f";
const char* const kTransform3f = "proto.math.Transform3f";
const char* const kAABB2f = "proto.math.AABB2f";
const char* const kAABB3f = "proto.math.AABB3f";

// The binary form of a message identifies a field by its number and wire type, not by its name.
// Giving a number to another field would therefore make existing data read as something else, and
// turning an optional field into a required one would make stored messages that lack it fail to
// parse. Names matter to the code that uses the generated accessors and to text output. A
// deliberate schema change has to be made in this table too, and a failure here is the moment to
// ask whether older data can still be read.
TEST(ArchitectureProto, SchemaMatchesStoredContract) {
    // Rows read as number, name, label, type and, for message fields, the type's name. Numbers may
    // have gaps, as in Storey, which goes from 6 to 8, and Object, which goes from 5 to 7; they
    // need not rise either, since ObjectConstraint lists 15 and 16 between 8 and 9. Fields marked
    // as deprecated are optional or repeated, so a message without them is still complete. Several
    // have a successor beside them: NodeList holds plain numbers in field 3 and Id messages in
    // field 4. Derived kinds embed their base as field 1, "super": Room holds a Structure, which
    // holds an Element, which holds an Identifier.
    const File expected{
        "Architecture/architecture.proto",
        "proto.arch",
        {"Math/math.proto"},
        {
            {"Architecture",
             {
                 {1, "storeys", kRepeated, kMessage, "Storey"},
                 {2, "default_height", kRequired, kFloat},
                 {3, "default_wall_thickness", kRequired, kFloat},
                 {4, "deprecated_available_guid", kOptional, kUInt32},
                 {5, "deprecated_abandoned_ids", kRepeated, kUInt32},
                 {6, "deprecated_meta_data", kOptional, kMessage, "MetaData"},
                 {7, "environment", kRequired, kMessage, "Environment"},
                 {8, "deprecated_unused_available_guid", kOptional, kMessage, "Id"},
                 {9, "deprecated_unused_abandoned_ids", kRepeated, kMessage, "Id"},
                 {10, "v2project", kOptional, kBool},
                 {11, "storeyDescs", kRepeated, kMessage, "StoreyDesc"},
                 {12, "vmrascanProject", kOptional, kBool},
             }},
            {"StoreyDesc",
             {
                 {1, "altitude", kRequired, kFloat},
                 {2, "name", kRequired, kString},
                 {3, "status", kOptional, kUInt32},
             }},
            {"Storey",
             {
                 {1, "deprecated_altitude", kOptional, kFloat},
                 {2, "deprecated_default_height", kOptional, kFloat},
                 {3, "deprecated_default_wall_thickness", kOptional, kFloat},
                 {4, "nodes", kRepeated, kMessage, "Node"},
                 {5, "node_lists", kRepeated, kMessage, "NodeList"},
                 {6, "control_points", kRepeated, kMessage, "ControlPoint"},
                 {8, "rooms", kRepeated, kMessage, "Room"},
                 {9, "objects", kRepeated, kMessage, "Object"},
                 {10, "deprecated_meta_data", kOptional, kMessage, "MetaData"},
                 {11, "plans", kRepeated, kMessage, "Plan"},
                 {12, "wires", kRepeated, kMessage, "Wire"},
                 {13, "comments", kRepeated, kMessage, "Comment"},
             }},
            {"Id", {{1, "value", kRequired, kUInt32}}},
            {"Identifier", {{1, "deprecated_id", kOptional, kUInt32}, {2, "id", kOptional, kMessage, "Id"}}},
            {"Element",
             {
                 {1, "super", kRequired, kMessage, "Identifier"},
                 {2, "deprecated_altitude", kOptional, kFloat},
                 {3, "deprecated_visible", kOptional, kBool},
                 {4, "deprecated_isGenerated", kOptional, kBool},
                 {5, "deprecated_meta_data", kOptional, kMessage, "MetaData"},
             }},
            {"MetaDataKeyValue",
             {
                 {1, "key", kRequired, kString},
                 {2, "value_string", kOptional, kString},
                 {3, "value_float", kOptional, kFloat},
                 {4, "value_int", kOptional, kInt32},
             }},
            {"MetaData", {{1, "custom_data", kRepeated, kMessage, "MetaDataKeyValue"}}},
            {"NodeAnchorSide",
             {
                 {1, "height", kRequired, kFloat},
                 {2, "thickness", kRequired, kFloat},
                 {3, "meta_data", kRequired, kMessage, "MetaData"},
                 {4, "visible", kRequired, kBool},
             }},
            {"NodeAnchor",
             {
                 {1, "left_side", kRequired, kMessage, "NodeAnchorSide"},
                 {2, "right_side", kRequired, kMessage, "NodeAnchorSide"},
             }},
            {"Node",
             {
                 {1, "super", kRequired, kMessage, "Element"},
                 {2, "position", kRequired, kMessage, kVector2f},
                 {3, "next_anchor", kRequired, kMessage, "NodeAnchor"},
                 {4, "prev_anchor", kRequired, kMessage, "NodeAnchor"},
                 {5, "flags", kRequired, kInt32},
             }},
            {"NodeList",
             {
                 {1, "super", kRequired, kMessage, "Element"},
                 {2, "closed", kRequired, kBool},
                 {3, "deprecated_node_ids", kRepeated, kUInt32},
                 {4, "node_ids", kRepeated, kMessage, "Id"},
                 {5, "altitude", kOptional, kFloat},
             }},
            {"ControlPoint",
             {
                 {1, "super", kRequired, kMessage, "Element"},
                 {2, "deprecated_position", kOptional, kMessage, kVector2f},
                 {3, "deprecated_node_ids", kRepeated, kUInt32},
                 {4, "node_ids", kRepeated, kMessage, "Id"},
             }},
            {"ObjectConstraint",
             {
                 {1, "deprecated_nodelist_id", kOptional, kUInt32},
                 {2, "deprecated_prev_node_id", kOptional, kUInt32},
                 {3, "position_from_center", kRequired, kMessage, kVector2f},
                 {4, "node_anchor_side", kRequired, kUInt32},
                 {5, "nodelist_id", kOptional, kMessage, "Id"},
                 {6, "prev_node_id", kOptional, kMessage, "Id"},
                 {7, "altitude", kOptional, kFloat},
                 {8, "this_side", kOptional, kUInt32},
                 {15, "object_id", kOptional, kMessage, "Id"},
                 {16, "object_side", kOptional, kUInt32},
                 {9, "is_over_top_slab", kOptional, kBool},
                 {10, "secondary_nodelist_id", kOptional, kMessage, "Id"},
                 {11, "secondary_prev_node_id", kOptional, kMessage, "Id"},
                 {12, "secondary_node_anchor_side", kOptional, kUInt32},
                 {13, "secondary_this_side", kOptional, kUInt32},
                 {17, "secondary_object_id", kOptional, kMessage, "Id"},
                 {18, "secondary_object_side", kOptional, kUInt32},
             }},
            {"ObjectConstraint2",
             {
                 {1, "element_id", kRequired, kMessage, "Id"},
                 {2, "surface_id", kRequired, kString},
                 {3, "transform", kRequired, kMessage, kTransform3f},
             }},
            {"Object",
             {
                 {1, "super", kRequired, kMessage, "Element"},
                 {2, "deprecated_transform2", kOptional, kMessage, kTransform2f},
                 {3, "deprecated_aabb2", kOptional, kMessage, kAABB2f},
                 {4, "deprecated_height", kOptional, kFloat},
                 {5, "constraint_type_deprecated", kOptional, kUInt32},
                 {7, "type_name", kOptional, kString},
                 {8, "deprecated_initial_height", kOptional, kFloat},
                 {9, "meta_data", kRequired, kMessage, "MetaData"},
                 {10, "deprecated_bottom", kOptional, kFloat},
                 {11, "constraint", kOptional, kMessage, "ObjectConstraint"},
                 {12, "transform", kOptional, kMessage, kTransform3f},
                 {13, "deprecated_aabb", kOptional, kMessage, kAABB3f},
                 {14, "constraints2", kRepeated, kMessage, "ObjectConstraint2"},
             }},
            {"Plan",
             {
                 {1, "super", kRequired, kMessage, "Element"},
                 {2, "deprecated_transform2", kOptional, kMessage, kTransform2f},
                 {3, "deprecated_aabb2", kOptional, kMessage, kAABB2f},
                 {4, "type_name", kOptional, kString},
                 {5, "deprecated_meta_data", kOptional, kMessage, "MetaData"},
                 {6, "echelle", kRequired, kMessage, kVector2f},
                 {7, "filename_deprecated", kOptional, kString},
                 {8, "imageratio", kRequired, kFloat},
                 {9, "opacity", kRequired, kFloat},
                 {10, "transform", kOptional, kMessage, kTransform3f},
                 {11, "deprecated_aabb", kOptional, kMessage, kAABB3f},
             }},
            {"Structure",
             {{1, "super", kRequired, kMessage, "Element"}, {2, "deprecated_height", kOptional, kFloat}}},
            {"Room",
             {
                 {1, "super", kRequired, kMessage, "Structure"},
                 {2, "deprecated_contour_id", kOptional, kUInt32},
                 {3, "deprecated_hole_ids", kRepeated, kUInt32},
                 {4, "floor_thickness", kRequired, kFloat},
                 {5, "meta_data", kRequired, kMessage, "MetaData"},
                 {6, "contour_id", kOptional, kMessage, "Id"},
                 {7, "deprecated_hole_ids2", kRepeated, kMessage, "Id"},
                 {8, "top_slab_thickness", kOptional, kFloat},
                 {9, "ceiling_thickness", kOptional, kFloat},
                 {10, "bottom_slab_thickness", kOptional, kFloat},
             }},
            {"Wire",
             {
                 {1, "super", kOptional, kMessage, "Element"},
                 {2, "start_point", kOptional, kMessage, kVector3f},
                 {3, "end_point", kOptional, kMessage, kVector3f},
             }},
            {"Comment",
             {
                 {1, "super", kOptional, kMessage, "Element"},
                 {2, "position", kOptional, kMessage, kVector3f},
                 {3, "text", kOptional, kString},
                 {4, "color", kOptional, kMessage, kVector4f},
                 {5, "number", kOptional, kInt32},
             }},
            {"Environment",
             {
                 {1, "super", kRequired, kMessage, "Identifier"},
                 {2, "meta_data", kRequired, kMessage, "MetaData"},
             }},
        }};
    // The descriptor is static, so no message object is needed. Going from one message up to its
    // file gives access to all the messages declared there, including those that Architecture
    // itself does not refer to directly, such as NodeAnchorSide or ObjectConstraint2.
    expectFileMatches(proto::arch::Architecture::descriptor()->file(), expected);
}

} // namespace

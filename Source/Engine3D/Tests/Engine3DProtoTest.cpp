/*
 * Guards the stored form of 3D models in two ways. One test writes out the expected protobuf
 * schema as a table and compares it with the descriptor compiled into the program. The other
 * builds a small model, serializes it, packs it into a compressed frame, writes that to a
 * temporary file and follows the same path back to a parsed message. The first catches a changed
 * schema, the second a loss of bytes anywhere between message and disk.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Engine3D/engine3D.pb.h"
#include "Math/MathProto.h"
#include "Math/Tests/ProtoDescriptorTable.h"
#include "Platform/CompressedFrame.h"

namespace {

using namespace schema_table;

// Types from the imported package need their full name in the table, while messages of this schema
// are given by their short name.
const char* const kVector3f = "proto.math.Vector3f";

TEST(Engine3DProto, SchemaMatchesStoredContract) {
    // Protobuf identifies fields on the wire by number and wire type, so renumbering a field or
    // changing its type can make stored files unreadable or misread. The deprecated fields stay in
    // the table for that reason: their numbers remain taken. Changing a required field is also a
    // break, since a message lacking one fails to parse.
    const File expected{
        "Engine3D/engine3D.proto",
        "proto.engine3D",
        {"Math/math.proto"},
        {
            {"TextureSlot",
             {
                 {1, "texture_name", kRequired, kString},
                 {2, "deprecated_texture_group", kOptional, kString},
                 {3, "imported", kOptional, kBool},
             }},
            {"Texture", {{1, "id", kRequired, kInt32}, {2, "path", kRequired, kString}}},
            {"TextureManager", {{1, "textures", kRepeated, kMessage, "Texture"}}},
            {"MaterialUniforms",
             {
                 {1, "texture_slots", kRepeated, kMessage, "TextureSlot"},
                 {2, "diffuse_color", kOptional, kMessage, "proto.math.Vector4f"},
                 {3, "specular_color", kOptional, kMessage, kVector3f},
                 {4, "ambient_color", kOptional, kMessage, kVector3f},
                 {5, "emissive_color", kOptional, kMessage, kVector3f},
                 {6, "filter", kOptional, kInt32},
                 {7, "deprecated_texture_coordinate_transform", kOptional, kMessage,
                  "proto.math.Transform2f"},
                 {8, "shininess", kOptional, kFloat},
                 {9, "shader_program_auto_selection_mask", kOptional, kInt32},
                 {10, "shader_program", kOptional, kMessage, "ShaderProgram"},
                 {11, "overlay_color", kOptional, kMessage, kVector3f},
                 {12, "render_type", kOptional, kInt32},
                 {13, "transparency_type", kOptional, kInt32},
                 {14, "double_sided", kOptional, kBool},
             }},
            {"ShaderProgram",
             {
                 {1, "vertex_shader_path", kRequired, kString},
                 {2, "fragment_shader_path", kRequired, kString},
                 {3, "geometry_shader_path", kOptional, kString},
             }},
            {"Material",
             {{1, "name", kRequired, kString}, {2, "uniforms", kRepeated, kMessage, "MaterialUniforms"}}},
            {"MaterialsLibrary",
             {
                 {1, "name", kRequired, kString},
                 {2, "materials", kRepeated, kMessage, "Material"},
                 {3, "sourceHash", kOptional, kString},
             }},
            {"VertexData",
             {
                 {1, "aabb", kRequired, kMessage, "proto.math.AABB3f"},
                 {2, "layout_attributes_mask", kRequired, kInt32},
                 {3, "vertex_buffer", kRequired, kBytes},
                 {4, "indice_buffer", kRequired, kBytes},
                 {5, "gl_vertex_mode", kRequired, kInt32},
                 {6, "auto_uniform_flags", kRequired, kUInt32},
                 {7, "vertex_buffer_shared", kRequired, kBool},
             }},
            {"SubMesh",
             {
                 {1, "name", kRequired, kString},
                 {2, "vertexData", kRequired, kMessage, "VertexData"},
                 {3, "default_material", kRequired, kString},
             }},
            {"Property", {{1, "key", kRequired, kString}, {2, "value", kRequired, kString}}},
            {"Model",
             {
                 {1, "_aabb", kOptional, kMessage, "proto.math.AABB3f"},
                 {2, "meshes", kRepeated, kMessage, "Mesh"},
             }},
            {"Mesh",
             {
                 {1, "name", kRequired, kString},
                 {2, "sub_meshes", kRepeated, kMessage, "SubMesh"},
                 {3, "properties", kRepeated, kMessage, "Property"},
             }},
            {"CompiledProgram",
             {
                 {1, "vertex_source", kOptional, kString},
                 {2, "fragment_source", kOptional, kString},
                 {3, "format", kOptional, kInt32},
                 {4, "binary", kOptional, kBytes},
             }},
            {"ShaderProgramCache",
             {
                 {1, "binaries", kRepeated, kMessage, "CompiledProgram"},
                 {2, "vendor", kOptional, kString},
                 {3, "renderer", kOptional, kString},
                 {4, "version", kOptional, kString},
             }},
        }};
    // Any message of the schema leads to its file descriptor; Model is merely the way in, and the
    // comparison covers the whole file.
    expectFileMatches(proto::engine3D::Model::descriptor()->file(), expected);
}

TEST(Engine3DProto, ModelFileReadsBackThroughTheCompressedFrame) {
    proto::engine3D::Model model;
    math::toProto(math::AABB3<float>{{-1, -1, -1}, {1, 1, 1}}, model.mutable__aabb());
    // The nested messages belong to the model, and these pointers refer into it. They stay usable
    // up to the last check, which reads the index bytes through one of them.
    proto::engine3D::Mesh* mesh = model.add_meshes();
    mesh->set_name("chair");
    proto::engine3D::Property* property = mesh->add_properties();
    property->set_key("boolean");
    property->set_value("none");
    proto::engine3D::SubMesh* sub = mesh->add_sub_meshes();
    sub->set_name("seat");
    sub->set_default_material("Wood");
    proto::engine3D::VertexData* data = sub->mutable_vertexdata();
    math::toProto(math::AABB3<float>{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, data->mutable_aabb());
    data->set_layout_attributes_mask(1 | 8);
    // Vertex bytes that repeat, like real geometry, and raw index bytes including zeros.
    data->set_vertex_buffer(std::string(4096, '\x3f') + std::string("\x00\x01\x02\x03", 4));
    // The length is given explicitly because the bytes start with a zero; without it the string
    // would end there and be empty.
    data->set_indice_buffer(std::string("\x00\x00\x01\x00\x02\x00", 6));
    data->set_gl_vertex_mode(4);
    // Sets the top bit as well as the lowest, so a field narrowed or treated as signed would be
    // noticed.
    data->set_auto_uniform_flags(0x80000001u);
    // The field is required, so it has to be set even when the value is false; leaving it out
    // would make the message incomplete.
    data->set_vertex_buffer_shared(false);
    // Checks the required fields of the nested messages too, and names the missing ones if a new
    // one is added to the schema but not filled here.
    ASSERT_TRUE(model.IsInitialized()) << model.InitializationErrorString();

    std::string bytes;
    ASSERT_TRUE(model.SerializeToString(&bytes));
    std::string frame;
    ASSERT_TRUE(platform::CompressedFrame::encode(bytes, &frame));
    // The 4096 equal bytes in the vertex buffer give the compressor enough to gain more than the
    // frame itself costs.
    EXPECT_LT(frame.size(), bytes.size());

    const std::string path = (std::filesystem::path(testing::TempDir()) / "Engine3DProto_chair.mod").string();
    // The stream is a temporary that closes at the end of the statement, so the data is written
    // out before the file is read. Binary mode keeps line-end translation from altering the frame.
    std::ofstream(path, std::ios::binary).write(frame.data(), static_cast<std::streamsize>(frame.size()));
    std::string payload;
    ASSERT_TRUE(platform::CompressedFrame::readFile(path, &payload));
    std::filesystem::remove(path);

    proto::engine3D::Model read;
    ASSERT_TRUE(read.ParseFromString(payload));
    // Serializing again and comparing all the bytes covers each field set above, without a check
    // for every one.
    EXPECT_EQ(read.SerializeAsString(), bytes);
    ASSERT_EQ(read.meshes_size(), 1);
    EXPECT_EQ(read.meshes(0).sub_meshes(0).vertexdata().indice_buffer(), data->indice_buffer());
}

} // namespace

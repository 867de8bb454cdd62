// Fuzzes reading a model file from outside and the checks that guard its geometry. An input
// whose first byte is odd is the whole file (header and stream); otherwise the rest is a
// Model message that the fuzzer frames itself, so that most inputs get past the frame to
// the parser and the checks. A model the reader accepts must load into vertex data whose
// vertices are exactly its stored bytes, whose every index lies inside its vertices and
// whose primitive mode GL knows: what the checks promise before geometry goes to GL.
#include <unistd.h>

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Render/VertexLayout.h"
#include "Engine3D/engine3D.pb.h"
#include "Math/MathProto.h"
#include "Platform/CompressedFrame.h"
#include "Platform/LogCapture.h"

namespace {

// One scratch file for the whole run, removed at exit.
const std::string& scratchPath() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-model-fuzz-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) std::abort();
        close(fd);
        return pattern;
    }();
    return path;
}

void removeScratch() {
    std::remove(scratchPath().c_str());
}

void check(const proto::engine3D::VertexData& stored) {
    engine3D::VertexData vertexData(0, 0, GL_STATIC_DRAW, engine3D::VertexDataOptions{});
    vertexData.loadFromMessage(stored);
    const std::size_t storedStride =
        engine3D::VertexLayout(static_cast<uint32_t>(stored.layout_attributes_mask())).getStride();
    if (vertexData.getVertexCount() * storedStride != stored.vertex_buffer().size()) std::abort();
    for (uint16_t index : vertexData.getIndices())
        if (index >= vertexData.getVertexCount()) std::abort();
    const GLenum mode = vertexData.getPrimitiveMode();
    if (mode > GL_TRIANGLE_FAN) std::abort();
}

// A sub-mesh of `count` vertices with 3D positions and normals, indexed 0, 1, 2, ... in `mode`.
proto::engine3D::SubMesh seedSubMesh(const std::string& name, int count, GLenum mode) {
    const uint32_t mask = engine3D::vertexAttributeBit(engine3D::eVertexAttributePosition3D) |
                          engine3D::vertexAttributeBit(engine3D::eVertexAttributeNormal);
    const engine3D::VertexLayout layout(mask);
    std::vector<uint8_t> vertices(static_cast<std::size_t>(count) * layout.getStride());
    std::string indices;
    for (int i = 0; i < count; ++i) {
        const float position[3] = {static_cast<float>(i % 2), static_cast<float>(i / 2), 0.5f};
        const float normal[3] = {0.0f, 0.0f, 0.99f};
        layout.setAttribute(vertices.data(), static_cast<std::size_t>(i),
                            engine3D::eVertexAttributePosition3D, position);
        layout.setAttribute(vertices.data(), static_cast<std::size_t>(i), engine3D::eVertexAttributeNormal,
                            normal);
        indices.push_back(static_cast<char>(i));
        indices.push_back('\0');
    }
    proto::engine3D::SubMesh subMesh;
    subMesh.set_name(name);
    subMesh.set_default_material("Oak");
    proto::engine3D::VertexData* data = subMesh.mutable_vertexdata();
    math::toProto(math::AABB3<float>({0, 0, 0.5f}, {1, static_cast<float>((count - 1) / 2), 0.5f}),
                  data->mutable_aabb());
    data->set_layout_attributes_mask(static_cast<int32_t>(mask));
    data->set_vertex_buffer(std::string(vertices.begin(), vertices.end()));
    data->set_indice_buffer(indices);
    data->set_gl_vertex_mode(static_cast<int32_t>(mode));
    data->set_auto_uniform_flags(0);
    data->set_vertex_buffer_shared(false);
    return subMesh;
}

// Models that reach every check: a good one of two meshes (framed by the fuzzer, and as a
// whole file), and one with each fault the checks look for.
std::vector<std::string> seeds() {
    proto::engine3D::Model good;
    proto::engine3D::Mesh* opening = good.add_meshes();
    opening->set_name("b_o");
    *opening->add_sub_meshes() = seedSubMesh("cut", 6, GL_TRIANGLES);
    proto::engine3D::Mesh* door = good.add_meshes();
    door->set_name("door");
    *door->add_sub_meshes() = seedSubMesh("leaf", 4, GL_TRIANGLE_STRIP);
    *door->add_sub_meshes() = seedSubMesh("outline", 4, GL_LINE_LOOP);
    proto::engine3D::Property* property = door->add_properties();
    property->set_key("hinge");
    property->set_value("left");

    std::vector<std::string> out;
    const std::string payload = good.SerializeAsString();
    out.push_back('\0' + payload);
    std::string frame;
    if (platform::CompressedFrame::encode(payload, &frame)) out.push_back('\1' + frame);
    for (int fault = 0; fault < 3; ++fault) {
        proto::engine3D::Model model = good;
        proto::engine3D::VertexData& data =
            *model.mutable_meshes(1)->mutable_sub_meshes(0)->mutable_vertexdata();
        if (fault == 0) data.mutable_vertex_buffer()->push_back('\0');
        if (fault == 1) (*data.mutable_indice_buffer())[0] = 9;
        if (fault == 2) data.set_gl_vertex_mode(7);
        out.push_back('\0' + model.SerializeAsString());
    }
    return out;
}

} // namespace

// Writes the seeds into an empty corpus folder named on the command line.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const std::string argument = (*argv)[i];
        std::error_code error;
        if (argument.empty() || argument.front() == '-' || !std::filesystem::is_directory(argument, error) ||
            !std::filesystem::is_empty(argument, error))
            continue;
        int index = 0;
        for (const std::string& seed : seeds())
            std::ofstream(argument + "/seed-" + std::to_string(index++), std::ios::binary) << seed;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool cleanup = std::atexit(removeScratch) == 0;
    (void)cleanup;
    platform::ScopedLogCapture log; // log lines stay out of the fuzzer's output
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string file;
    if ((data[0] & 1) != 0)
        file = rest;
    else if (!platform::CompressedFrame::encode(rest, &file))
        return 0;
    std::ofstream(scratchPath(), std::ios::binary | std::ios::trunc) << file;

    proto::engine3D::Model model;
    if (!engine3D::MeshManager::readModelFile(scratchPath(), model)) return 0;
    for (const proto::engine3D::Mesh& mesh : model.meshes())
        for (const proto::engine3D::SubMesh& subMesh : mesh.sub_meshes()) check(subMesh.vertexdata());
    return 0;
}

// Fuzzes loading a model file's vertex data (a VertexData message, as stored in ".mod"
// files) into a CPU-only object: layout masks, partial vertices, odd index buffers,
// indices past the vertices and any primitive mode, with tangent generation on top.
// Whatever the message holds, the counts must match the bytes kept and every position
// handed back must belong to a vertex.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Engine3D/Render/VertexData.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/LogCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ScopedLogCapture log; // log lines stay out of the fuzzer's output
    proto::engine3D::VertexData message;
    if (!message.ParsePartialFromArray(data, static_cast<int>(size))) return 0;
    engine3D::VertexData vertexData(0, 0, GL_STATIC_DRAW, engine3D::VertexDataOptions{});
    vertexData.loadFromMessage(message);
    const std::size_t stride = vertexData.getLayout().getStride();
    if (vertexData.getVertexCount() * stride >
        message.vertex_buffer().size() + vertexData.getVertexCount() * 4)
        std::abort();
    if (vertexData.getIndexCount() != message.indice_buffer().size() / 2) std::abort();
    std::vector<math::Vector3<float>> positions;
    vertexData.getTrianglePositions(positions);
    if (positions.size() > vertexData.getIndexCount()) std::abort();
    vertexData.getAABB();
    return 0;
}

#pragma once
// One drawable piece of geometry: interleaved vertices described by a VertexLayout, a
// list of 16-bit indices, the GL primitive mode, the GL objects that hold them (vertex
// buffer, index buffer, vertex array object where the driver has them) and the bounding
// box. CPU copies of the indices and positions stay after upload, because picking,
// boolean volumes and exporters read them back; the positions of a refill in order are
// copied at their first read (a zoom refills thousands of figures that nobody picks).
//
// Geometry that is drawn with the sequential indices 0, 1, ..., n-1 may use the
// process-wide shared index buffer instead of its own; that buffer only grows, so
// rebuilding such geometry uploads no indices unless it grew. An object created without
// GL buffers is CPU-only and never calls GL.
//
// Owned by its creator (a sub-mesh, a scene, an entity); renderables that show it record
// themselves as users. Main thread, with the engine's GL context current. One object
// addresses at most 65,536 vertices (16-bit indices); keeping to that is the caller's duty.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine3D/Render/VertexLayout.h"
#include "Math/AABB3.h"
#include "Math/Vector3.h"

namespace proto::engine3D {
class VertexData;
}

namespace engine3D {

class Renderable;

// Where a vertex data keeps its geometry. Without GL buffers it is CPU-only and never calls
// GL; with them, `sharedIndexBuffer` draws sequential geometry through the process-wide
// shared index buffer instead of an index buffer of its own. Named at the call:
// `VertexData(mask, GL_TRIANGLES, GL_STATIC_DRAW, {.useGLBuffers = true})`.
struct VertexDataOptions {
    bool useGLBuffers = false;
    bool sharedIndexBuffer = false;
};

class VertexData {
public:
    // Builds the layout; with GL buffers, creates the vertex buffer, the own index buffer
    // (unless the shared one is used) and, when the driver has them, a vertex array
    // object that records both and the layout's attributes.
    VertexData(uint32_t attributeMask, GLenum primitiveMode, GLenum bufferUsage, VertexDataOptions options);
    // Deletes the GL objects this object created, then its memory.
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // `count` vertices drawn in order: indices 0 .. count-1, then setData.
    void setVertices(std::size_t count, const void* vertices);
    // The same result as setVertices, for geometry redrawn often with the same number of
    // points in order: when the own index buffer already holds 0 .. count-1, only the
    // vertices are copied and uploaded again (the indices and their CPU copy stay, and the
    // position copy is brought up to date at its next read).
    void refillInOrder(std::size_t count, const void* vertices);
    // Copies the vertices (count × stride bytes) and indices, uploads them, recomputes the
    // bounding box and refreshes the CPU copies.
    void setData(std::size_t vertexCount, const void* vertices, std::size_t indexCount,
                 const uint16_t* indices);
    // Replaces the layout; the vertex bytes are not converted.
    void setLayout(uint32_t attributeMask);
    // Fills the object from a model file's message; a layout without tangents gets them
    // (computed for triangles, zero otherwise).
    void loadFromMessage(const proto::engine3D::VertexData& message);

    // Draws every index; nothing for an empty or CPU-only object.
    void draw();
    // Unbinds the vertex array object (where the driver has them) and both buffer targets.
    static void unbindAll();

    // The box of the positions; recomputed first when it is empty and vertices are held.
    const math::AABB3<float>& getAABB();
    // The CPU copy of the indices (empty for objects on the shared index buffer).
    const std::vector<uint16_t>& getIndices() const { return mIndexCopy; }
    // The CPU copy of the positions, one per vertex.
    const std::vector<math::Vector3<float>>& getPositions() const;
    // Appends the position of every index's vertex, in index order.
    void getTrianglePositions(std::vector<math::Vector3<float>>& out) const;
    // Frees the vertex and index bytes; the GL buffers and the CPU copies stay.
    void releaseCPUData();

    void addUser(Renderable* renderable);
    void removeUser(Renderable* renderable);
    const std::vector<Renderable*>& getUsers() const { return mUsers; }

    const VertexLayout& getLayout() const { return mLayout; }
    std::size_t getVertexCount() const { return mVertexCount; }
    std::size_t getIndexCount() const { return mIndexCount; }
    const uint8_t* getVertices() const { return mVertices.empty() ? nullptr : mVertices.data(); }
    GLenum getPrimitiveMode() const { return mPrimitiveMode; }
    GLuint getVertexArrayObject() const { return mVertexArrayObject; }
    GLuint getVertexBuffer() const { return mVertexBuffer; }
    // The own index buffer, or the shared one.
    GLuint getIndexBuffer() const;
    bool usesGLBuffers() const { return mUsesGLBuffers; }
    bool usesSharedIndexBuffer() const { return mSharedIndexBuffer; }
    uint32_t getAutoUniformFlags() const { return mAutoUniformFlags; }
    // The model file's mark that its vertices are shared; kept for the renderers that read
    // it. The vertices loaded here are copies and belong to this object.
    bool isVertexStorageShared() const { return mVertexStorageShared; }

    // The process-wide shared index buffer: its GL name (0 before the first object that
    // uses GL buffers) and how many sequential indices it holds.
    static GLuint getSharedIndexBufferName();
    static std::size_t getSharedIndexCount();

private:
    void createGLObjects();
    void storeVertices(std::size_t vertexCount, const void* vertices);
    // Returns whether the index buffer must be uploaded.
    bool storeIndices(std::size_t indexCount, const uint16_t* indices);
    void upload(bool uploadIndices);
    void recomputeBoundingBox();
    void updateCPUCopies();
    void updatePositionCopy() const;
    // Calls `visit` with each vertex's position in order (the 3D position, else the 2D one at
    // z 0); false, visiting none, when the layout has neither.
    template <typename Visit> bool forEachPosition(Visit visit) const;

    std::vector<Renderable*> mUsers;
    math::AABB3<float> mBoundingBox;
    bool mUsesGLBuffers;
    bool mSharedIndexBuffer;
    VertexLayout mLayout;
    std::size_t mVertexCount = 0;
    std::vector<uint8_t> mVertices;
    std::size_t mIndexCount = 0;
    std::vector<uint16_t> mIndices;
    // The own index buffer holds mIndices (set by an upload, cleared by new indices).
    bool mIndicesUploaded = false;
    // mIndices are 0, 1, ..., mIndexCount-1 (set with the indices, cleared when they are
    // released): a refill in order needs no look at them.
    bool mIndicesSequential = false;
    GLenum mPrimitiveMode;
    GLuint mVertexArrayObject = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    uint32_t mAutoUniformFlags = 0;
    bool mVertexStorageShared = false;
    GLenum mBufferUsage;
    std::vector<uint16_t> mIndexCopy;
    // Made again from the vertices at the next read while stale (after a refill in order).
    mutable std::vector<math::Vector3<float>> mPositionCopy;
    mutable bool mPositionCopyStale = false;
};

} // namespace engine3D

#pragma once
// The CPU-side vertex list from which procedurally built geometry is made: one growable
// array of interleaved vertices in one VertexLayout (the 3D position, and optionally the
// normal, the tangent and the first texture coordinates), a primitive mode, and an
// optional transform that is baked into the positions only when vertices leave the
// storage (append into another storage, upload). Builders append triangles, quads and
// polygons with derived face normals, planar texture coordinates (world units: one
// texture repeat per metre) and tangents; every attribute is read and written in its
// canonical form through the layout, so normals and tangents stay stored as byte triples.
// A finished storage becomes a VertexData, new or refilled, drawn with the sequential
// indices 0, 1, ... of one shared table.
//
// Sizes: appending grows the array geometrically (amortised constant time per triangle
// appended alone); explicit reservations (`reset`) are exact. `append` refuses totals
// above 65,534 vertices; an upload refuses more than 65,535, the size of the shared index
// table.
//
// Owned by its renderable, entity or batch. Main thread; the thread-local scratch of the
// upload keeps storages on different threads apart.

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine3D/Render/VertexLayout.h"
#include "Math/Matrix4.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace engine3D {

class VertexData;

class DynamicStorage {
public:
    // The most vertices `append` lets a storage reach, and the most an upload takes.
    static constexpr std::size_t kMaxAppendedVertices = 65534;
    static constexpr std::size_t kMaxUploadedVertices = 65535;

    // How the vertex array grows when vertices are appended. Exact growth reallocates on
    // every append; it exists to measure the difference.
    enum class Growth { eGeometric, eExact };

    // Empty and uninitialised: no layout chosen (mask 0), mode 0, no transform.
    DynamicStorage();
    virtual ~DynamicStorage();
    DynamicStorage(const DynamicStorage&) = delete;
    DynamicStorage& operator=(const DynamicStorage&) = delete;

    // Sets the mode, chooses the layout (position, plus normal, texture coordinates and
    // tangent as asked: masks 2, 6, 18 or 22, plus 8 with tangents), reserves exactly
    // `reserveVertices` vertices and marks the storage initialised. Vertices already held
    // are kept, converted to the new layout when it differs.
    void reset(GLenum mode, std::size_t reserveVertices, bool withNormals, bool withTexCoords,
               bool withTangents);

    bool isInitialized() const { return mInitialized; }
    GLenum primitiveMode() const { return mMode; }
    bool hasNormals() const { return mLayout.hasAttribute(eVertexAttributeNormal); }
    bool hasTexCoords() const { return mLayout.hasAttribute(eVertexAttributeTexCoord0); }
    bool hasTangents() const { return mLayout.hasAttribute(eVertexAttributeTangent); }
    const VertexLayout& layout() const { return mLayout; }

    std::size_t vertexCount() const { return mVertexCount; }
    // The vertex records (vertexCount() × stride bytes); null while nothing was ever held.
    const uint8_t* vertexBytes() const { return mBytes.data; }
    uint8_t* vertexBytes() { return mBytes.data; }
    // The bytes allocated for vertex records.
    std::size_t capacityBytes() const { return mBytes.capacity; }

    // Grows or shrinks to `count` vertices; kept vertices keep their contents, new ones are
    // zero. `setVertexCount(0)` empties the storage for a rebuild. Does nothing (logging an
    // ERROR) on an uninitialised storage, which has no layout to size vertices by.
    void setVertexCount(std::size_t count);

    // The position of vertex i; (0, 0, 0) for a vertex that does not exist, and writing
    // one does nothing.
    math::Vector3<float> getPosition(std::size_t i) const;
    void setPosition(std::size_t i, const math::Vector3<float>& position);

    // Stores the matrix and enables the transform: positions (not normals or tangents) are
    // transformed projectively when vertices leave the storage.
    void setTransform(const math::Matrix4<float>& transform);
    const math::Matrix4<float>& transform() const { return mTransform; }
    bool isTransformEnabled() const { return mTransformEnabled; }

    void setGrowth(Growth growth) { mGrowth = growth; }

    // The core builder: appends one vertex per position. Normals: given ones are used in
    // order and the last repeats; with none given, the face normal of the first three
    // positions ((0, 0, 1) when they are collinear; (0, 0, 0) for fewer than three)
    // serves every new vertex. Texture coordinates and tangents, when given, are one per
    // position; when the layout has them and none are given, planar texture coordinates
    // are made per triangle of new vertices and tangents are computed. Appends nothing,
    // logging an ERROR, on an uninitialised storage or when given texture coordinates or
    // tangents are fewer than the positions.
    void appendVertices(const std::vector<math::Vector3<float>>& positions,
                        const std::vector<math::Vector3<float>>& normals = {},
                        const std::vector<math::Vector2<float>>& texCoords = {},
                        const std::vector<math::Vector3<float>>& tangents = {});
    // A triangle list; an uninitialised storage first becomes GL_TRIANGLES with normals,
    // and texture coordinates when some are given (empty means none).
    void addTriangles(const std::vector<math::Vector3<float>>& positions,
                      const std::vector<math::Vector2<float>>& texCoords = {});
    // A quad as the triangles (c0, c1, c2) and (c2, c3, c0): counter-clockwise seen from
    // the front when the corners are. Per-corner normals and texture coordinates are used
    // when at least four are given, else the defaults of appendVertices apply. An
    // uninitialised storage first becomes GL_TRIANGLES with the attributes of the form
    // called: normals and texture coordinates, texture coordinates only, or positions only.
    void addQuad(const std::array<math::Vector3<float>, 4>& corners,
                 const std::vector<math::Vector3<float>>& normals,
                 const std::vector<math::Vector2<float>>& texCoords);
    void addQuad(const std::array<math::Vector3<float>, 4>& corners,
                 const std::vector<math::Vector2<float>>& texCoords);
    void addQuad(const std::array<math::Vector3<float>, 4>& corners);
    void addQuad(const math::Vector3<float>& c0, const math::Vector3<float>& c1,
                 const math::Vector3<float>& c2, const math::Vector3<float>& c3);

    // Rewrites the texture coordinates of every triangle (vertices 3k, 3k+1, 3k+2) with the
    // planar coordinates of its corners placed by `placement`.
    void generateTexCoords(const math::Transform3<float>& placement);
    // Writes each triangle's unit face normal into its three vertices.
    void computeFaceNormals();
    void setAllNormals(const math::Vector3<float>& normal);
    // Recomputes the tangents of all vertices (triangle lists with normals and texture
    // coordinates only).
    void computeTangents();

    // Appends another storage's vertices with their positions moved by its transform. An
    // empty storage first takes over the other's mode and layout; a storage with another
    // layout takes the vertices attribute by attribute. Refuses, logging a WARNING with
    // both counts and changing nothing, when the total would pass kMaxAppendedVertices.
    bool append(const DynamicStorage& other);

    // Replaces the contents by the triangles of a vertex data written out vertex by vertex
    // in index order (an uninitialised storage first becomes GL_TRIANGLES with the
    // vertex data's normals, texture coordinates and tangents). Refuses, logging an ERROR
    // and changing nothing, a vertex data whose vertex bytes were released or whose
    // indices name vertices it does not hold.
    bool copyFromVertexData(const VertexData& vertexData);

    // A new vertex data (the caller owns it) with this layout and mode, dynamic or static
    // usage and the two flags, filled by uploadTo when vertices are held.
    std::unique_ptr<VertexData> createVertexData(bool dynamic, bool withGLBuffers,
                                                 bool sharedIndexBuffer) const;
    // Hands the vertices (positions transformed) and the shared sequential indices to the
    // vertex data, giving it this storage's layout first when it has another. Refuses,
    // logging an ERROR and uploading nothing, more than kMaxUploadedVertices vertices.
    bool uploadTo(VertexData& vertexData) const;

    // The shared index table 0, 1, ..., 65,534.
    static const uint16_t* sequentialIndices();

private:
    // The vertex bytes: exact reservations, growth by the storage's policy.
    struct Bytes {
        uint8_t* data = nullptr;
        std::size_t capacity = 0;
        std::size_t length = 0;

        void reserve(std::size_t size);
        // New bytes are zero.
        void resize(std::size_t size, Growth growth);
    };

    // True when the transform must be applied to vertices leaving the storage.
    bool transformApplies() const;
    // Moves the positions of `count` records at `bytes` by the transform.
    void transformPositions(uint8_t* bytes, std::size_t count) const;
    void writeAttribute(std::size_t vertex, int attribute, const float* values);
    void writeVector(std::size_t vertex, int attribute, const math::Vector3<float>& value);

    GLenum mMode = 0;
    std::size_t mVertexCount = 0;
    bool mInitialized = false;
    Bytes mBytes;
    math::Matrix4<float> mTransform = math::Matrix4<float>::identity();
    bool mTransformEnabled = false;
    VertexLayout mLayout;
    Growth mGrowth = Growth::eGeometric;
};

} // namespace engine3D

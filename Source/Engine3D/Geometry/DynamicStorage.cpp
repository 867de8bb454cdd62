/*
 * Collects vertices in one growing block of interleaved bytes and turns them into VertexData for
 * drawing. The layout comes from reset or, failing that, from the first call that adds geometry;
 * after that, new data is fitted to it. Triangles and quads all pass through appendVertices, which
 * grows the block with setVertexCount and derives the normals, texture coordinates and tangents
 * the caller left out. A transform set on the storage leaves the held bytes alone and is applied
 * to positions only when they are uploaded or appended to another storage.
 */
#include "Engine3D/Geometry/DynamicStorage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "Engine3D/Render/VertexData.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// Lengths below this count as zero when normalising (2^-23).
constexpr float kTinyLength = std::numeric_limits<float>::epsilon();

// The negated comparison also catches a NaN length, which a plain "less than" test would let
// through to the division.
Vec3 normalizeOrUp(const Vec3& v) {
    const float length = v.length();
    if (!(length >= kTinyLength)) return {0, 0, 1};
    return v / length;
}

// Points outward for counter-clockwise corners: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). A triangle
// without area falls back to that same vector.
Vec3 faceNormal(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    return normalizeOrUp((p1 - p0).cross(p2 - p0));
}

// Texture coordinates of a triangle projected on its own plane: u runs along the
// horizontal of the plane (x for floors), v up it (z for walls), in world units.
void planarTexCoords(const Vec3 (&p)[3], Vec2 (&out)[3]) {
    const Vec3 n = faceNormal(p[0], p[1], p[2]);
    const float nz = std::fabs(n.z);
    // Within 0.001 of vertical, the normal is nearly parallel to the z axis, and a cross product
    // with z would give no stable direction, so y becomes the reference instead.
    const bool horizontal = nz + 0.001f >= 1.0f && nz - 0.001f <= 1.0f;
    const Vec3 reference = horizontal ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    // For a wall with n = (0,-1,0) the reference is z, so u = (1,0,0) and v = (0,0,1). For a floor
    // with n = (0,0,1) the reference is y, so u = (1,0,0) and v = (0,1,0).
    const Vec3 across = reference.cross(n);
    const float acrossLength = across.length();
    const Vec3 u = acrossLength < kTinyLength ? Vec3{0, 0, 1} : across / acrossLength;
    const Vec3 v = n.cross(u);
    for (int k = 0; k < 3; ++k) out[k] = {u.dot(p[k]), v.dot(p[k])};
}

Vec3 readVector(const VertexLayout& layout, const uint8_t* bytes, std::size_t vertex, int attribute) {
    float value[3] = {0, 0, 0};
    layout.getAttribute(bytes, vertex, attribute, value);
    return {value[0], value[1], value[2]};
}

// Position is part of the mask whatever the flags say.
uint32_t layoutMask(bool withNormals, bool withTexCoords, bool withTangents) {
    return vertexAttributeBit(eVertexAttributePosition3D) |
           (withNormals ? vertexAttributeBit(eVertexAttributeNormal) : 0u) |
           (withTexCoords ? vertexAttributeBit(eVertexAttributeTexCoord0) : 0u) |
           (withTangents ? vertexAttributeBit(eVertexAttributeTangent) : 0u);
}

} // namespace

// A new block of exactly `size` bytes takes the bytes held; the old block is freed. (Not
// realloc: its growth in place would hide the cost that the growth policy is about.)
void DynamicStorage::Bytes::reserve(std::size_t size) {
    if (size <= capacity) return;
    uint8_t* grown = static_cast<uint8_t*>(std::malloc(size));
    // Thrown before the old block is touched, so a failed allocation leaves the held bytes and the
    // capacity as they were.
    if (!grown) throw std::bad_alloc();
    if (length > 0) std::memcpy(grown, data, length);
    std::free(data);
    data = grown;
    capacity = size;
}

void DynamicStorage::Bytes::resize(std::size_t size, Growth growth) {
    // Unless growth is exact, the capacity at least doubles, which keeps repeated small appends
    // from copying the block each time: from 100 bytes, a request for 101 allocates 200 and a
    // request for 250 allocates 250. Shrinking keeps the block.
    if (size > capacity) reserve(growth == Growth::eExact ? size : std::max(size, capacity * 2));
    // Bytes that come into use are zeroed even when the block is reused after shrinking. Callers
    // rely on this for attributes they never write.
    if (size > length) std::memset(data + length, 0, size - length);
    length = size;
}

const uint16_t* DynamicStorage::sequentialIndices() {
    // Built once and shared by all storages, entry i holding i. The cast to 16 bits is lossless
    // only while kMaxUploadedVertices is at most 65536.
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> indices(kMaxUploadedVertices);
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>(i);
        return indices;
    }();
    return table.data();
}

DynamicStorage::DynamicStorage() {
    // Makes the shared table exist before any upload needs it.
    sequentialIndices();
}

DynamicStorage::~DynamicStorage() {
    std::free(mBytes.data);
}

void DynamicStorage::reset(GLenum mode, std::size_t reserveVertices, bool withNormals, bool withTexCoords,
                           bool withTangents) {
    // Neither the vertex count nor the held vertices are cleared here: only the mode, the layout
    // and the reserved room change. Use setVertexCount(0) to empty the storage.
    mMode = mode;
    const VertexLayout layout(layoutMask(withNormals, withTexCoords, withTangents));
    if (layout.getAttributeMask() != mLayout.getAttributeMask()) {
        // Held vertices are carried over attribute by attribute: read with the new stride
        // as they were, they would be garbage and run past the bytes held.
        if (mVertexCount > 0) {
            std::vector<uint8_t> converted(mVertexCount * layout.getStride(), 0);
            layout.copyVertices(converted.data(), 0, mLayout, mBytes.data, 0, mVertexCount);
            // With the length at zero, the resize below has no old bytes to carry into a new
            // block; they are about to be overwritten anyway.
            mBytes.resize(0, Growth::eExact);
            mBytes.resize(converted.size(), Growth::eExact);
            std::memcpy(mBytes.data, converted.data(), converted.size());
        }
        mLayout = layout;
    }
    // Has to follow the layout switch, because the room is counted in the new stride. It never
    // shrinks the block.
    mBytes.reserve(reserveVertices * mLayout.getStride());
    mInitialized = true;
}

void DynamicStorage::setVertexCount(std::size_t count) {
    if (!mInitialized) {
        if (count == 0) return;
        VMR_LOG_ERROR("DynamicStorage: %zu vertices set on a storage with no layout", count);
        return;
    }
    // Lowering the count drops the last vertices but keeps their memory. Raising it again exposes
    // zeroed records, not the old ones.
    mBytes.resize(count * mLayout.getStride(), mGrowth);
    mVertexCount = count;
}

Vec3 DynamicStorage::getPosition(std::size_t i) const {
    if (i >= mVertexCount) return {};
    return readVector(mLayout, mBytes.data, i, eVertexAttributePosition3D);
}

void DynamicStorage::setPosition(std::size_t i, const Vec3& position) {
    if (i >= mVertexCount) return;
    writeVector(i, eVertexAttributePosition3D, position);
}

void DynamicStorage::writeAttribute(std::size_t vertex, int attribute, const float* values) {
    // No range check here: the caller must already have sized the storage to include this vertex.
    mLayout.setAttribute(mBytes.data, vertex, attribute, values);
}

void DynamicStorage::writeVector(std::size_t vertex, int attribute, const Vec3& value) {
    const float values[3] = {value.x, value.y, value.z};
    mLayout.setAttribute(mBytes.data, vertex, attribute, values);
}

void DynamicStorage::setTransform(const math::Matrix4<float>& transform) {
    mTransform = transform;
    mTransformEnabled = true;
}

bool DynamicStorage::transformApplies() const {
    static const math::Matrix4<float> identity = math::Matrix4<float>::identity();
    // Compares bits, so an element of -0 counts as different from 0. That costs a needless pass
    // over the positions but does not change the result.
    return mTransformEnabled && std::memcmp(mTransform.m, identity.m, sizeof identity.m) != 0;
}

void DynamicStorage::transformPositions(uint8_t* bytes, std::size_t count) const {
    for (std::size_t v = 0; v < count; ++v) {
        const Vec3 p = mTransform.transformPoint(readVector(mLayout, bytes, v, eVertexAttributePosition3D));
        const float values[3] = {p.x, p.y, p.z};
        mLayout.setAttribute(bytes, v, eVertexAttributePosition3D, values);
    }
}

void DynamicStorage::appendVertices(const std::vector<Vec3>& positions, const std::vector<Vec3>& normals,
                                    const std::vector<Vec2>& texCoords, const std::vector<Vec3>& tangents) {
    const std::size_t n = positions.size();
    if (!mInitialized) {
        VMR_LOG_ERROR("DynamicStorage::appendVertices: %zu vertices for a storage with no layout", n);
        return;
    }
    // Both lists must cover all positions, and the test comes before the storage grows, so a
    // refusal changes nothing. Normals are not tested because a shorter list is allowed.
    if ((!texCoords.empty() && texCoords.size() < n) || (!tangents.empty() && tangents.size() < n)) {
        VMR_LOG_ERROR(
            "DynamicStorage::appendVertices: %zu positions but %zu texture coordinates and %zu tangents", n,
            texCoords.size(), tangents.size());
        return;
    }
    const bool withNormals = hasNormals();
    const bool withTexCoords = hasTexCoords();
    const bool withTangents = hasTangents();
    Vec3 defaultNormal;
    // One normal, taken from the first triangle, serves all vertices of this call, which suits
    // flat shapes such as a quad. For a normal per triangle, call computeFaceNormals afterwards.
    if (withNormals && normals.empty() && n >= 3)
        defaultNormal = faceNormal(positions[0], positions[1], positions[2]);

    const std::size_t first = mVertexCount;
    setVertexCount(first + n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t v = first + i;
        writeVector(v, eVertexAttributePosition3D, positions[i]);
        // A short list repeats its last normal: with two normals and four positions, the vertices
        // take normals 0, 1, 1, 1. A single normal therefore covers the whole call.
        if (withNormals)
            writeVector(v, eVertexAttributeNormal,
                        normals.empty() ? defaultNormal : normals[std::min(i, normals.size() - 1)]);
        if (withTexCoords && !texCoords.empty()) {
            const float uv[2] = {texCoords[i].x, texCoords[i].y};
            writeAttribute(v, eVertexAttributeTexCoord0, uv);
        }
        if (withTangents && !tangents.empty()) writeVector(v, eVertexAttributeTangent, tangents[i]);
    }
    if (withTexCoords && texCoords.empty()) {
        // Per triangle of new vertices; a trailing incomplete triangle keeps zeros.
        for (std::size_t t = 0; t + 2 < n; t += 3) {
            const Vec3 corners[3] = {positions[t], positions[t + 1], positions[t + 2]};
            Vec2 uv[3];
            planarTexCoords(corners, uv);
            for (int k = 0; k < 3; ++k) {
                const float values[2] = {uv[k].x, uv[k].y};
                writeAttribute(first + t + static_cast<std::size_t>(k), eVertexAttributeTexCoord0, values);
            }
        }
    }
    // Comes last because tangents depend on the positions, normals and texture coordinates written
    // above. Passing n and first confines the work to the new vertices.
    if (withTangents && tangents.empty()) mLayout.computeTangents(mMode, n, mBytes.data, 0, nullptr, first);
}

void DynamicStorage::addTriangles(const std::vector<Vec3>& positions, const std::vector<Vec2>& texCoords) {
    // The first call fixes the layout. If it brings no texture coordinates, those of later calls
    // are dropped; if it does, later calls without them get planar ones.
    if (!mInitialized) reset(GL_TRIANGLES, 0, true, !texCoords.empty(), false);
    appendVertices(positions, {}, texCoords, {});
}

namespace {

// The six corners of a quad's two triangles (c0, c1, c2) and (c2, c3, c0), for any
// per-corner value.
template <typename T> std::vector<T> quadOrder(const T& c0, const T& c1, const T& c2, const T& c3) {
    return {c0, c1, c2, c2, c3, c0};
}

template <typename T> std::vector<T> quadOrder(const std::vector<T>& corners) {
    // An empty result reads as "not given" in appendVertices, so fewer than four normals or
    // texture coordinates are replaced by derived ones.
    if (corners.size() < 4) return {};
    return quadOrder(corners[0], corners[1], corners[2], corners[3]);
}

} // namespace

void DynamicStorage::addQuad(const std::array<Vec3, 4>& corners, const std::vector<Vec3>& normals,
                             const std::vector<Vec2>& texCoords) {
    if (!mInitialized) reset(GL_TRIANGLES, 0, true, true, false);
    appendVertices(quadOrder(corners[0], corners[1], corners[2], corners[3]), quadOrder(normals),
                   quadOrder(texCoords), {});
}

void DynamicStorage::addQuad(const std::array<Vec3, 4>& corners, const std::vector<Vec2>& texCoords) {
    // Only a fresh storage goes without normals here. One whose layout already has them gets the
    // flat normal of the quad's first triangle.
    if (!mInitialized) reset(GL_TRIANGLES, 0, false, true, false);
    appendVertices(quadOrder(corners[0], corners[1], corners[2], corners[3]), {}, quadOrder(texCoords), {});
}

void DynamicStorage::addQuad(const std::array<Vec3, 4>& corners) {
    addQuad(corners[0], corners[1], corners[2], corners[3]);
}

void DynamicStorage::addQuad(const Vec3& c0, const Vec3& c1, const Vec3& c2, const Vec3& c3) {
    if (!mInitialized) reset(GL_TRIANGLES, 0, false, false, false);
    appendVertices(quadOrder(c0, c1, c2, c3));
}

void DynamicStorage::generateTexCoords(const math::Transform3<float>& placement) {
    for (std::size_t t = 0; t + 2 < mVertexCount; t += 3) {
        Vec3 corners[3];
        // The placement affects the projection alone: texture coordinates follow the placed
        // corners while the stored positions stay as they are.
        for (std::size_t k = 0; k < 3; ++k) corners[k] = placement.transformPoint(getPosition(t + k));
        Vec2 uv[3];
        planarTexCoords(corners, uv);
        for (std::size_t k = 0; k < 3; ++k) {
            const float values[2] = {uv[k].x, uv[k].y};
            writeAttribute(t + k, eVertexAttributeTexCoord0, values);
        }
    }
}

void DynamicStorage::computeFaceNormals() {
    // Written as t + 2 < count because count - 2 would wrap around for fewer than two vertices.
    // With five vertices only the first triangle is handled, and the last two keep their normals.
    for (std::size_t t = 0; t + 2 < mVertexCount; t += 3) {
        const Vec3 n = faceNormal(getPosition(t), getPosition(t + 1), getPosition(t + 2));
        for (std::size_t k = 0; k < 3; ++k) writeVector(t + k, eVertexAttributeNormal, n);
    }
}

void DynamicStorage::setAllNormals(const Vec3& normal) {
    for (std::size_t v = 0; v < mVertexCount; ++v) writeVector(v, eVertexAttributeNormal, normal);
}

void DynamicStorage::computeTangents() {
    mLayout.computeTangents(mMode, mVertexCount, mBytes.data, 0, nullptr, 0);
}

bool DynamicStorage::append(const DynamicStorage& other) {
    // Tested before anything changes, so a refused append leaves this storage as it was.
    if (mVertexCount + other.mVertexCount > kMaxAppendedVertices) {
        VMR_LOG_WARNING("DynamicStorage::append: %zu + %zu vertices pass the limit of %zu; nothing appended",
                        mVertexCount, other.mVertexCount, kMaxAppendedVertices);
        return false;
    }
    // A storage that never chose a layout holds nothing and has nothing to hand over.
    if (!other.mInitialized) return true;
    // An empty storage takes over the other's mode and layout. One with vertices keeps its own,
    // and the copy below converts the incoming records to it.
    if (mVertexCount == 0) {
        mMode = other.mMode;
        // A layout is made from its mask alone; the same mask keeps it (a reused batch
        // storage then allocates nothing).
        if (mLayout.getAttributeMask() != other.mLayout.getAttributeMask())
            mLayout = VertexLayout(other.mLayout.getAttributeMask());
        mInitialized = true;
    }
    const std::size_t first = mVertexCount;
    // Kept in a local because, when a storage is appended to itself, the call below changes
    // other.mVertexCount too.
    const std::size_t count = other.mVertexCount;
    setVertexCount(first + count);
    // Appending a storage to itself reads the first half of the grown bytes.
    const uint8_t* source = &other == this ? mBytes.data : other.mBytes.data;
    mLayout.copyVertices(mBytes.data, first, other.mLayout, source, 0, count);
    // The other's transform is worked into the copied positions, since this storage has only one
    // transform of its own and cannot remember a second for part of its vertices.
    if (other.transformApplies()) {
        for (std::size_t v = first; v < first + count; ++v)
            writeVector(v, eVertexAttributePosition3D, other.mTransform.transformPoint(getPosition(v)));
    }
    return true;
}

bool DynamicStorage::copyFromVertexData(const VertexData& vertexData) {
    const std::size_t indexCount = vertexData.getIndexCount();
    const std::size_t sourceCount = vertexData.getVertexCount();
    const uint8_t* source = vertexData.getVertices();
    // Geometry on the shared index buffer is drawn in vertex order and keeps no index copy.
    const bool sequential = vertexData.usesSharedIndexBuffer();
    const std::vector<uint16_t>& indices = vertexData.getIndices();
    if (indexCount > 0 && !source) {
        VMR_LOG_ERROR("DynamicStorage::copyFromVertexData: the vertex data holds no vertex bytes");
        return false;
    }
    if (!sequential && indices.size() < indexCount) {
        VMR_LOG_ERROR("DynamicStorage::copyFromVertexData: %zu indices announced, %zu held", indexCount,
                      indices.size());
        return false;
    }
    // All indices are checked before the first write, so a bad one leaves the held vertices
    // untouched.
    for (std::size_t j = 0; j < indexCount; ++j) {
        const std::size_t index = sequential ? j : indices[j];
        if (index >= sourceCount) {
            VMR_LOG_ERROR("DynamicStorage::copyFromVertexData: index %zu names vertex %zu of %zu", j, index,
                          sourceCount);
            return false;
        }
    }

    const VertexLayout& sourceLayout = vertexData.getLayout();
    if (!mInitialized)
        reset(GL_TRIANGLES, indexCount, sourceLayout.hasAttribute(eVertexAttributeNormal),
              sourceLayout.hasAttribute(eVertexAttributeTexCoord0),
              sourceLayout.hasAttribute(eVertexAttributeTangent));
    // Emptied first, so that attributes the vertex data lacks are zero rather than left over.
    setVertexCount(0);
    // One record per index, not per source vertex: four vertices with indices 0, 1, 2, 2, 3, 0
    // become six records in drawing order.
    setVertexCount(indexCount);
    for (std::size_t j = 0; j < indexCount; ++j)
        mLayout.copyVertices(mBytes.data, j, sourceLayout, source, sequential ? j : indices[j], 1);
    return true;
}

std::unique_ptr<VertexData> DynamicStorage::createVertexData(bool dynamic, bool withGLBuffers,
                                                             bool sharedIndexBuffer) const {
    // The one place that makes a vertex data from a storage.
    auto vertexData = std::make_unique<VertexData>(
        mLayout.getAttributeMask(), mMode, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW,
        VertexDataOptions{.useGLBuffers = withGLBuffers, .sharedIndexBuffer = sharedIndexBuffer});
    // The upload's result is not passed on: when the count exceeds the limit, the error is logged
    // and the caller still receives the object, with nothing uploaded.
    if (mVertexCount != 0) uploadTo(*vertexData);
    return vertexData;
}

bool DynamicStorage::uploadTo(VertexData& vertexData) const {
    if (mVertexCount > kMaxUploadedVertices) {
        VMR_LOG_ERROR("DynamicStorage::uploadTo: %zu vertices pass the %zu of the shared index table; "
                      "nothing uploaded",
                      mVertexCount, kMaxUploadedVertices);
        return false;
    }
    // The vertex data reads count × its own stride bytes: with another layout it would
    // misread the records and run past them.
    if (vertexData.getLayout().getAttributeMask() != mLayout.getAttributeMask())
        vertexData.setLayout(mLayout.getAttributeMask());
    const uint8_t* bytes = mBytes.data;
    // Works on a copy, so the held positions stay untransformed and a second upload does not apply
    // the transform twice. The scratch buffer keeps its memory between uploads on the same thread.
    if (transformApplies() && mVertexCount > 0) {
        thread_local std::vector<uint8_t> scratch;
        scratch.assign(mBytes.data, mBytes.data + mBytes.length);
        transformPositions(scratch.data(), mVertexCount);
        bytes = scratch.data();
    }
    // The records are already in drawing order, so there are as many indices as vertices, and
    // index i names vertex i.
    vertexData.setData(mVertexCount, bytes, mVertexCount, sequentialIndices());
    return true;
}

} // namespace engine3D

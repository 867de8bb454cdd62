/*
 * Keeps interleaved vertices and 16-bit indices in CPU memory and mirrors them into GL buffers for
 * drawing. New geometry passes through storeVertices, then storeIndices, whose result tells upload
 * whether the index buffer must be sent too; the bounding box and the CPU copies follow from the
 * stored bytes. Buffer names stay the same across uploads, so a vertex array object recorded once
 * remains valid. Objects on the shared indices all write to and draw from one static list, which
 * ties them together.
 */
#include "Engine3D/Render/VertexData.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/engine3D.pb.h"
#include "Math/MathProto.h"

namespace engine3D {

namespace {

// The sequential index buffer that geometry drawn in vertex order shares. It only grows;
// a growth is uploaded by the next object that uploads.
struct SharedIndexBuffer {
    GLuint name = 0;
    std::vector<uint16_t> indices;
    // Set when the list grows and cleared only by a real upload, so growth caused by a CPU-only
    // object waits for the next object that has GL buffers.
    bool uploadPending = false;
};

SharedIndexBuffer& sharedIndexBuffer() {
    static SharedIndexBuffer buffer;
    return buffer;
}

bool vertexArrayObjectsAvailable() {
    return RenderDriver::hasExtension(RenderDriver::eVertexArrayObject);
}

} // namespace

VertexData::VertexData(uint32_t attributeMask, GLenum primitiveMode, GLenum bufferUsage,
                       VertexDataOptions options)
    : mUsesGLBuffers(options.useGLBuffers), mSharedIndexBuffer(options.sharedIndexBuffer),
      mLayout(attributeMask), mPrimitiveMode(primitiveMode), mBufferUsage(bufferUsage) {
    if (mUsesGLBuffers) createGLObjects();
}

VertexData::~VertexData() {
    if (!mUsesGLBuffers) return;
    if (mVertexBuffer) glDeleteBuffers(1, &mVertexBuffer);
    if (mVertexArrayObject) glDeleteVertexArrays(1, &mVertexArrayObject);
    // Zero for an object on the shared indices, so the shared buffer, which others still draw
    // from, is not deleted here.
    if (mIndexBuffer) glDeleteBuffers(1, &mIndexBuffer);
}

void VertexData::createGLObjects() {
    const GLEntryPoints& gl = GLEntryPoints::get();
    SharedIndexBuffer& shared = sharedIndexBuffer();
    // The first object with GL buffers creates the shared name, even if it has an index buffer of
    // its own.
    if (!shared.name) gl.genBuffers(1, &shared.name);
    gl.genBuffers(1, &mVertexBuffer);
    if (!mSharedIndexBuffer) gl.genBuffers(1, &mIndexBuffer);
    // Quirk Q1: the core names of the vertex array object functions.
    if (!vertexArrayObjectsAvailable()) return;
    glGenVertexArrays(1, &mVertexArrayObject);
    glBindVertexArray(mVertexArrayObject);
    // Attribute pointers capture the array buffer bound at the time they are set, so this bind
    // must come before enableAttributes.
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    mLayout.enableAttributes(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, getIndexBuffer());
    // The index buffer binding is part of the vertex array object's state. Unbinding the object
    // here keeps later index binds from changing what it recorded.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GLuint VertexData::getIndexBuffer() const {
    return mSharedIndexBuffer ? sharedIndexBuffer().name : mIndexBuffer;
}

GLuint VertexData::getSharedIndexBufferName() {
    return sharedIndexBuffer().name;
}

std::size_t VertexData::getSharedIndexCount() {
    return sharedIndexBuffer().indices.size();
}

void VertexData::setVertices(std::size_t count, const void* vertices) {
    std::vector<uint16_t> indices(count);
    // A count of 4 gives 0, 1, 2, 3. Past 65,536 the 16-bit values would wrap to 0.
    std::iota(indices.begin(), indices.end(), uint16_t{0});
    setData(count, vertices, count, indices.data());
}

void VertexData::refillInOrder(std::size_t count, const void* vertices) {
    // Both counts are compared because setData accepts them unequal, such as 4 vertices with 6
    // indices. A first fill of 100 points goes through setVertices; a second fill of 100 finds
    // every condition met and sends vertices only.
    const bool inOrder = mUsesGLBuffers && !mSharedIndexBuffer && mIndicesUploaded && mIndicesSequential &&
                         count > 0 && mVertexCount == count && mIndexCount == count;
    if (!inOrder) {
        setVertices(count, vertices);
        return;
    }
    storeVertices(count, vertices);
    upload(false);
    recomputeBoundingBox();
    mPositionCopyStale = true;
}

void VertexData::setData(std::size_t vertexCount, const void* vertices, std::size_t indexCount,
                         const uint16_t* indices) {
    storeVertices(vertexCount, vertices);
    const bool uploadIndices = storeIndices(indexCount, indices);
    upload(uploadIndices);
    // Geometry on the shared indices is rebuilt often with the same extent: its box is
    // kept once valid.
    if (!mSharedIndexBuffer || mBoundingBox.isEmpty()) recomputeBoundingBox();
    // Objects on the shared indices get neither copy, so getTrianglePositions appends nothing for
    // them.
    if (!mSharedIndexBuffer) updateCPUCopies();
}

void VertexData::storeVertices(std::size_t vertexCount, const void* vertices) {
    const std::size_t bytes = vertexCount * mLayout.getStride();
    // The storage never shrinks here. With a stride of 12, going from 100 vertices to 40 keeps
    // 1,200 bytes of which the first 480 are current, so readers must go by mVertexCount and not
    // by the vector's size.
    if (mVertices.size() < bytes) mVertices.resize(bytes);
    mVertexCount = vertexCount;
    if (bytes > 0 && vertices) std::memcpy(mVertices.data(), vertices, bytes);
}

bool VertexData::storeIndices(std::size_t indexCount, const uint16_t* indices) {
    mIndexCount = indexCount;
    if (mSharedIndexBuffer) {
        SharedIndexBuffer& shared = sharedIndexBuffer();
        if (indexCount > shared.indices.size()) {
            shared.indices.resize(indexCount);
            shared.uploadPending = true;
        }
        // This overwrites the front of the list that every sharing object draws from, so callers
        // must pass 0, 1, 2 and so on. Without growth no upload is requested, and other values
        // would never reach GL.
        if (indexCount > 0 && indices) std::copy(indices, indices + indexCount, shared.indices.begin());
        // Reports any growth still pending, not just this call's. With 100 indices already
        // uploaded, a request for 60 returns false and one for 150 returns true.
        return shared.uploadPending;
    }
    if (indexCount > 0 && indices)
        mIndices.assign(indices, indices + indexCount);
    else
        mIndices.clear();
    // Null indices with a nonzero count leave the vector empty and so not sequential. The loop
    // stops at the first mismatch: 0, 1, 3 fails at i = 2.
    mIndicesSequential = mIndices.size() == indexCount;
    for (std::size_t i = 0; mIndicesSequential && i < mIndices.size(); ++i)
        mIndicesSequential = mIndices[i] == i;
    mIndicesUploaded = false;
    return true;
}

void VertexData::upload(bool uploadIndices) {
    // Empty geometry leaves the old GL contents in place; draw() skips an object whose index count
    // is 0. A pending growth of the shared list also stays pending.
    if (!mUsesGLBuffers || mVertexCount == 0 || mIndexCount == 0) return;
    const GLEntryPoints& gl = GLEntryPoints::get();
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    gl.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertexCount * mLayout.getStride()),
                  mVertices.data(), mBufferUsage);
    if (uploadIndices) {
        // This binding would be recorded in whatever vertex array object is bound, so none may be
        // bound here. The methods of this class that bind one unbind it before they return.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, getIndexBuffer());
        if (mSharedIndexBuffer) {
            SharedIndexBuffer& shared = sharedIndexBuffer();
            // Sends the whole list, two bytes per index, not just this object's part. The name is
            // unchanged, so vertex array objects that recorded it see the longer list.
            gl.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shared.indices.size() * 2),
                          shared.indices.data(), GL_STATIC_DRAW);
            shared.uploadPending = false;
        } else {
            gl.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndexCount * 2), mIndices.data(),
                          mBufferUsage);
            // Stays false when null indices left the vector shorter than the count, which keeps
            // refillInOrder off its short path.
            mIndicesUploaded = mIndices.size() == mIndexCount;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Bound above only for an index upload: a vertex refill leaves that binding as it was.
    if (uploadIndices) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

template <typename Visit> bool VertexData::forEachPosition(Visit visit) const {
    // The attribute is looked up once for all vertices: both position formats are stored as
    // plain floats, and a 2D layout holds two of them only (its z stays 0).
    std::size_t floats = 0;
    int index = eVertexAttributePosition3D;
    if (mLayout.hasAttribute(eVertexAttributePosition3D)) {
        floats = 3;
    } else if (mLayout.hasAttribute(eVertexAttributePosition2D)) {
        floats = 2;
        index = eVertexAttributePosition2D;
    } else {
        return false;
    }
    const std::size_t stride = mLayout.getStride();
    const std::size_t offset = mLayout.getAttributeOffset(index);
    // Never past the bytes held: data released from the CPU has none.
    const std::size_t count = std::min(mVertexCount, stride > 0 ? mVertices.size() / stride : 0);
    // An empty buffer may have no storage at all: no offset is taken from its null start.
    if (count == 0) return true;
    const uint8_t* at = mVertices.data() + offset;
    for (std::size_t v = 0; v < count; ++v, at += stride) {
        float value[3] = {0, 0, 0};
        // Copying the bytes avoids reading floats through a byte pointer that may not be aligned
        // for them.
        std::memcpy(value, at, floats * sizeof(float));
        visit(math::Vector3<float>{value[0], value[1], value[2]});
    }
    return true;
}

// Starts from a fresh box, so without a position attribute or held vertices the previous box is
// lost.
void VertexData::recomputeBoundingBox() {
    mBoundingBox = math::AABB3<float>();
    forEachPosition([this](const math::Vector3<float>& p) { mBoundingBox.extend(p); });
}

void VertexData::updateCPUCopies() {
    mIndexCopy = mIndices;
    updatePositionCopy();
}

// Const because it runs inside the const readers, writing only mutable fields. It refills the same
// vector, so a reference from getPositions shows the new contents afterwards.
void VertexData::updatePositionCopy() const {
    mPositionCopyStale = false;
    mPositionCopy.clear();
    mPositionCopy.reserve(mVertexCount);
    forEachPosition([this](const math::Vector3<float>& p) { mPositionCopy.push_back(p); });
}

void VertexData::setLayout(uint32_t attributeMask) {
    if (mVertexArrayObject) {
        glBindVertexArray(mVertexArrayObject);
        glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
        // Must run while mLayout is still the old one; otherwise attributes missing from the new
        // layout would stay enabled in the vertex array object.
        mLayout.disableAttributes();
    }
    mLayout = VertexLayout(attributeMask);
    if (mVertexArrayObject) {
        mLayout.enableAttributes(0);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

void VertexData::loadFromMessage(const proto::engine3D::VertexData& message) {
    setLayout(static_cast<uint32_t>(message.layout_attributes_mask()));
    // The box comes from the file and is not recomputed during loading; getAABB does so later if
    // it is empty.
    mBoundingBox = math::fromProto(message.aabb());

    const std::string& vertexBytes = message.vertex_buffer();
    const std::size_t stride = mLayout.getStride();
    // A trailing partial vertex is dropped: 100 bytes at a stride of 24 give 4 vertices and keep
    // 96 bytes. A zero stride gives none.
    mVertexCount = stride ? vertexBytes.size() / stride : 0;
    mVertices.assign(vertexBytes.begin(),
                     vertexBytes.begin() + static_cast<std::ptrdiff_t>(mVertexCount * stride));

    const std::string& indexBytes = message.indice_buffer();
    std::vector<uint16_t> indices(indexBytes.size() / 2);
    // Indices are stored low byte first: 0x34, 0x12 becomes 0x1234. The unsigned casts keep bytes
    // from 0x80 up from being sign-extended into the other half.
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(static_cast<unsigned char>(indexBytes[2 * i]) |
                                           static_cast<unsigned char>(indexBytes[2 * i + 1]) << 8);

    mPrimitiveMode = static_cast<GLenum>(message.gl_vertex_mode());
    mAutoUniformFlags = message.auto_uniform_flags();
    mVertexStorageShared = message.vertex_buffer_shared();

    if (!mLayout.hasAttribute(eVertexAttributeTangent)) {
        // A copy by value, because setLayout replaces mLayout while the old offsets are still
        // needed to read the existing bytes.
        const VertexLayout oldLayout = mLayout;
        setLayout(oldLayout.getAttributeMask() | vertexAttributeBit(eVertexAttributeTangent));
        // Tangents that cannot be computed stay zero.
        std::vector<uint8_t> converted(mVertexCount * mLayout.getStride(), 0);
        mLayout.copyVertices(converted.data(), 0, oldLayout, mVertices.data(), 0, mVertexCount);
        mVertices.swap(converted);
        // Works in place on the converted vertices, before the upload below, so the GL buffer
        // receives the tangents as well.
        mLayout.computeTangents(mPrimitiveMode, mVertexCount, mVertices.data(), indices.size(),
                                indices.empty() ? nullptr : indices.data(), 0);
    }
    // The argument is evaluated first, so the index count and list are in place when upload checks
    // them.
    upload(storeIndices(indices.size(), indices.data()));
    if (!mSharedIndexBuffer) updateCPUCopies();
}

void VertexData::draw() {
    if (mIndexCount == 0 || !mUsesGLBuffers) return;
    if (mVertexArrayObject) {
        glBindVertexArray(mVertexArrayObject);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, getIndexBuffer());
        glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
        mLayout.enableAttributes(0);
    }
    // The null pointer means offset 0 in the bound index buffer. On the shared buffer this draws
    // its first mIndexCount entries. No CPU bytes are read, so drawing still works after
    // releaseCPUData.
    GLEntryPoints::get().drawElements(mPrimitiveMode, static_cast<GLsizei>(mIndexCount), GL_UNSIGNED_SHORT,
                                      nullptr);
    if (mVertexArrayObject) {
        glBindVertexArray(0);
    } else {
        // Without a vertex array object the attributes are global state, and would stay enabled
        // for whatever is drawn next.
        mLayout.disableAttributes();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

void VertexData::unbindAll() {
    // Comes first: with a vertex array object still bound, clearing the index binding would strip
    // that object of its index buffer.
    if (vertexArrayObjectsAvailable()) glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

const math::AABB3<float>& VertexData::getAABB() {
    // The check for held vertices keeps an object with released bytes from scanning nothing.
    if (mBoundingBox.isEmpty() && !mVertices.empty()) recomputeBoundingBox();
    return mBoundingBox;
}

const std::vector<math::Vector3<float>>& VertexData::getPositions() const {
    if (mPositionCopyStale) updatePositionCopy();
    return mPositionCopy;
}

void VertexData::getTrianglePositions(std::vector<math::Vector3<float>>& out) const {
    if (mPositionCopyStale) updatePositionCopy();
    // Reads the copies rather than mIndices, so it works after releaseCPUData. A quad of 4
    // vertices and 6 indices appends 6 positions to whatever out already holds; an index without a
    // position is skipped.
    for (uint16_t index : mIndexCopy)
        if (index < mPositionCopy.size()) out.push_back(mPositionCopy[index]);
}

void VertexData::releaseCPUData() {
    // The copies outlive the vertices: a stale one is made while they are still here.
    if (mPositionCopyStale) updatePositionCopy();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(mVertices);
    std::vector<uint16_t>().swap(mIndices);
    // Sends the next refillInOrder through setVertices, which builds the index list again.
    mIndicesSequential = false;
}

void VertexData::addUser(Renderable* renderable) {
    // Duplicates are kept: a renderable added twice must be removed twice, as removeUser erases
    // one match per call. The pointers are not owned.
    mUsers.push_back(renderable);
}

void VertexData::removeUser(Renderable* renderable) {
    const auto it = std::find(mUsers.begin(), mUsers.end(), renderable);
    if (it != mUsers.end()) mUsers.erase(it);
}

} // namespace engine3D

/*
 * Turns an attribute mask into byte offsets and a stride, then reads, writes, copies and binds
 * interleaved vertices through them. The constructor fixes the offsets in one walk over the
 * indices, and an attribute's stored format follows from its index alone. getAttribute and
 * setAttribute convert between stored and canonical form; copyVertices (when the masks differ) and
 * computeTangents work through that pair, while enableAttributes hands the same offsets to GL.
 */
#include "Engine3D/Render/VertexLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Math/Vector3.h"

namespace engine3D {

namespace {

using Vec3 = math::Vector3<float>;

// Stored and canonical formats by attribute index.
constexpr int32_t kStoredFormats[eVertexAttributeCount] = {1, 2, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1, 2};
constexpr int32_t kCanonicalFormats[eVertexAttributeCount] = {1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2};

// Indexed by format number, so the order must match the Format enum. The last entry takes 4 bytes
// for 3 components; the spare byte keeps the next attribute on a 4-byte boundary.
constexpr VertexLayout::FormatInfo kFormatInfo[] = {
    {4, 1, GL_FLOAT},         {8, 2, GL_FLOAT},         {12, 3, GL_FLOAT},
    {16, 4, GL_FLOAT},        {4, 1, GL_UNSIGNED_INT},  {8, 2, GL_UNSIGNED_INT},
    {12, 3, GL_UNSIGNED_INT}, {16, 4, GL_UNSIGNED_INT}, {4, 3, GL_BYTE},
};

// Lengths at or below this count as zero when normalising (2^-23).
constexpr float kTinyLength = std::numeric_limits<float>::epsilon();

// 1.0 scales to 128 and is clamped to 127, which reads back as 0.9921875, while -1.0 survives
// exactly as -128. NaN is caught first, since clamp lets it through and converting it to an
// integer is undefined.
int8_t toByte(float value) {
    const float scaled = value * 128.0f;
    if (std::isnan(scaled)) return 0;
    return static_cast<int8_t>(std::trunc(std::clamp(scaled, -128.0f, 127.0f)));
}

// Per-vertex tangent and bitangent sums, reused from call to call.
struct TangentScratch {
    std::vector<Vec3> tangents;
    std::vector<Vec3> bitangents;
};

} // namespace

namespace {

// A three-component attribute of one vertex in canonical form.
Vec3 readVector(const VertexLayout& layout, const uint8_t* vertices, std::size_t vertex, int index) {
    float value[3] = {0, 0, 0};
    layout.getAttribute(vertices, vertex, index, value);
    return {value[0], value[1], value[2]};
}

} // namespace

VertexLayout::VertexLayout(uint32_t attributeMask) {
    for (int index = 0; index < eVertexAttributeCount; ++index) {
        if (!(attributeMask & vertexAttributeBit(index))) continue;
        mAttributeMask |= vertexAttributeBit(index);
        // mStride serves as the running offset while the layout is built. With attributes 1, 2 and
        // 4 present, sizes 12, 4 and 8 give offsets 0, 12 and 16 and a final stride of 24.
        mOffsets[static_cast<std::size_t>(index)] = mStride;
        mStride = static_cast<uint16_t>(mStride + kFormatInfo[kStoredFormats[index]].size);
    }
}

// The end iterator must not be dereferenced: its index lies one past both arrays.
std::pair<int, VertexLayout::Attribute> VertexLayout::Attributes::Iterator::operator*() const {
    return {mIndex, Attribute{kStoredFormats[mIndex], mLayout->mOffsets[static_cast<std::size_t>(mIndex)]}};
}

VertexLayout::Attributes::Iterator& VertexLayout::Attributes::Iterator::operator++() {
    do {
        ++mIndex;
    } while (mIndex < eVertexAttributeCount && !mLayout->hasAttribute(mIndex));
    return *this;
}

VertexLayout::Attributes::Iterator VertexLayout::Attributes::begin() const {
    Iterator first(mLayout, 0);
    if (!mLayout->hasAttribute(0)) ++first;
    return first;
}

uint16_t VertexLayout::getAttributeOffset(int index) const {
    return hasAttribute(index) ? mOffsets[static_cast<std::size_t>(index)] : 0;
}

int32_t VertexLayout::storedFormat(int index) {
    return kStoredFormats[index];
}

int32_t VertexLayout::canonicalFormat(int index) {
    return kCanonicalFormats[index];
}

VertexLayout::FormatInfo VertexLayout::formatInfo(int32_t format) {
    return kFormatInfo[format];
}

void VertexLayout::getAttribute(const uint8_t* vertices, std::size_t vertex, int index, float* out) const {
    if (!hasAttribute(index)) return;
    const uint8_t* at = vertices + vertex * mStride + mOffsets[static_cast<std::size_t>(index)];
    const int32_t stored = kStoredFormats[index];
    const int32_t canonical = kCanonicalFormats[index];
    if (stored == canonical) {
        std::memcpy(out, at, kFormatInfo[canonical].size);
    } else if (stored == eFormatByte3 && canonical == eFormatFloat3) {
        // The cast to int8_t restores the sign before the division: a stored byte of 192 is -64
        // and gives -0.5, not 1.5.
        for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(static_cast<int8_t>(at[i])) / 128.0f;
    }
}

void VertexLayout::setAttribute(uint8_t* vertices, std::size_t vertex, int index, const float* values) const {
    if (!hasAttribute(index)) return;
    uint8_t* at = vertices + vertex * mStride + mOffsets[static_cast<std::size_t>(index)];
    const int32_t stored = kStoredFormats[index];
    const int32_t canonical = kCanonicalFormats[index];
    if (stored == canonical) {
        std::memcpy(at, values, kFormatInfo[canonical].size);
    } else if (stored == eFormatByte3 && canonical == eFormatFloat3) {
        for (int i = 0; i < 3; ++i) at[i] = static_cast<uint8_t>(toByte(values[i]));
        at[3] = 0;
    }
}

void VertexLayout::copyVertices(uint8_t* destination, std::size_t destinationStart,
                                const VertexLayout& sourceLayout, const uint8_t* source,
                                std::size_t sourceStart, std::size_t count) const {
    if (count == 0) return;
    // Equal masks mean equal offsets, formats and stride, as all three derive from the mask. The
    // two ranges must not overlap, because memcpy does not allow it.
    if (sourceLayout.mAttributeMask == mAttributeMask) {
        std::memcpy(destination + destinationStart * mStride, source + sourceStart * mStride,
                    count * static_cast<std::size_t>(mStride));
        return;
    }
    float value[4];
    for (std::size_t v = 0; v < count; ++v) {
        for (const auto& [index, attribute] : getAttributes()) {
            if (!sourceLayout.hasAttribute(index)) continue;
            // Byte vectors pass through floats without loss: 127 becomes 0.9921875 and scales back
            // to exactly 127.
            sourceLayout.getAttribute(source, sourceStart + v, index, value);
            setAttribute(destination, destinationStart + v, index, value);
        }
    }
}

// A first pass adds each usable triangle's tangent and bitangent to its three corners; a second
// makes each vertex's sum perpendicular to its normal, scales it to unit length and stores it. A
// vertex that no usable triangle touches gets a zero tangent.
void VertexLayout::computeTangents(GLenum mode, std::size_t vertexCount, uint8_t* vertices,
                                   std::size_t indexCount, const uint16_t* indices,
                                   std::size_t firstVertex) const {
    if (mode != GL_TRIANGLES || !hasAttribute(eVertexAttributePosition3D) ||
        !hasAttribute(eVertexAttributeNormal) || !hasAttribute(eVertexAttributeTexCoord0) ||
        !hasAttribute(eVertexAttributeTangent))
        return;
    thread_local TangentScratch scratch;
    scratch.tangents.assign(vertexCount, Vec3{});
    scratch.bitangents.assign(vertexCount, Vec3{});
    uint8_t* base = vertices + firstVertex * mStride;

    const std::size_t triangles = (indices ? indexCount : vertexCount) / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        std::size_t corner[3];
        for (int k = 0; k < 3; ++k) corner[k] = indices ? indices[3 * t + k] : 3 * t + k;
        // Indices come from model files: a triangle naming a vertex that is not there is skipped.
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount) continue;
        Vec3 p[3];
        float uv[3][2];
        for (int k = 0; k < 3; ++k) {
            p[k] = readVector(*this, base, corner[k], eVertexAttributePosition3D);
            getAttribute(base, corner[k], eVertexAttributeTexCoord0, uv[k]);
        }
        const Vec3 e = p[1] - p[0];
        const Vec3 f = p[2] - p[0];
        const float s1 = uv[1][0] - uv[0][0];
        const float t1 = uv[1][1] - uv[0][1];
        const float s2 = uv[2][0] - uv[0][0];
        const float t2 = uv[2][1] - uv[0][1];
        // The edges satisfy e = s1 * tangent + t1 * bitangent and f = s2 * tangent + t2 *
        // bitangent, solved below. With texture corners (0,0), (1,0) and (0,1) the determinant is
        // 1, the tangent is e and the bitangent is f.
        const float determinant = s1 * t2 - s2 * t1;
        // A triangle whose texture coordinates have no area gives no direction; its 1/0
        // would turn the sums of its corners (shared with other triangles) into NaN.
        if (determinant == 0.0f || !std::isfinite(1.0f / determinant)) continue;
        const float r = 1.0f / determinant;
        const Vec3 tangent = (e * t2 - f * t1) * r;
        const Vec3 bitangent = (f * s1 - e * s2) * r;
        for (std::size_t c : corner) {
            scratch.tangents[c] += tangent;
            scratch.bitangents[c] += bitangent;
        }
    }

    for (std::size_t v = 0; v < vertexCount; ++v) {
        Vec3 n = readVector(*this, base, v, eVertexAttributeNormal);
        const float normalLength = n.length();
        // The projection below needs a unit normal, and the byte form rarely gives one: (0, 0, 1)
        // is read back as (0, 0, 0.9921875). A normal too short to divide by becomes the z axis.
        n = normalLength < kTinyLength ? Vec3{0, 0, 1} : n / normalLength;
        Vec3 tangent = scratch.tangents[v] - n * n.dot(scratch.tangents[v]);
        const float tangentLength = tangent.length();
        // The negated test also sends a NaN length to the zero vector; a plain less-or-equal test
        // would let it through to the division.
        if (!(tangentLength > kTinyLength))
            tangent = Vec3{0, 0, 0};
        else
            tangent /= tangentLength;
        // Turns the tangent round when normal × tangent points against the summed bitangent, as
        // with mirrored texture coordinates. For normal (0,0,1), tangent (1,0,0) and bitangent
        // (0,-1,0) the dot product is -1, so (-1,0,0) is stored.
        if (n.cross(tangent).dot(scratch.bitangents[v]) < 0.0f) tangent = -tangent;
        const float values[3] = {tangent.x, tangent.y, tangent.z};
        setAttribute(base, v, eVertexAttributeTangent, values);
    }
}

void VertexLayout::enableAttributes(std::size_t baseOffset) const {
    for (const auto& [index, attribute] : getAttributes()) {
        const FormatInfo& info = kFormatInfo[attribute.format];
        const GLuint location = vertexAttributeLocation(index);
        glEnableVertexAttribArray(location);
        // With GL_FALSE the stored bytes reach the shader as whole numbers from -128 to 127, not
        // divided by 128. The last argument is a byte offset into the buffer bound to
        // GL_ARRAY_BUFFER at this moment.
        glVertexAttribPointer(location, info.components, info.glType, GL_FALSE, mStride,
                              reinterpret_cast<const void*>(baseOffset + attribute.offset));
    }
}

void VertexLayout::disableAttributes() const {
    for (const auto& [index, attribute] : getAttributes())
        glDisableVertexAttribArray(vertexAttributeLocation(index));
}

} // namespace engine3D

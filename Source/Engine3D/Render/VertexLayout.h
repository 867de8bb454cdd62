#pragma once
// How the attributes of one interleaved vertex lie in memory: for each attribute present
// (by the bits of the attribute mask) its stored format and byte offset, packed without
// padding in increasing attribute index, and the stride. Normals and tangents are stored
// as three signed bytes in four (value × 128); callers read and write every attribute in
// its canonical form (floats) through getAttribute and setAttribute.
//
// A value owned by its vertex data (or built on the stack by a reader), kept small and
// flat: a redraw reads an attribute's offset for every vertex it writes, and a house holds
// thousands of vertex data, each with its layout inline (no node of a tree to fetch per
// look-up). The GL calls (enableAttributes, disableAttributes) need the engine's context;
// the rest is plain memory work. Main thread.

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Engine3D/Render/VertexAttribute.h"

namespace engine3D {

class VertexLayout {
public:
    // Stored formats: 0 to 3 one to four floats, 4 to 7 one to four unsigned ints,
    // 8 three signed bytes in four.
    enum Format : int32_t {
        eFormatFloat1 = 0,
        eFormatFloat2 = 1,
        eFormatFloat3 = 2,
        eFormatFloat4 = 3,
        eFormatUInt1 = 4,
        eFormatUInt4 = 7,
        eFormatByte3 = 8,
    };
    struct FormatInfo {
        uint16_t size;
        int32_t components;
        GLenum glType;
    };
    struct Attribute {
        int32_t format;
        uint16_t offset;
    };
    // The attributes present, in increasing index, as (index, attribute) pairs.
    class Attributes {
    public:
        class Iterator {
        public:
            std::pair<int, Attribute> operator*() const;
            Iterator& operator++();
            bool operator==(const Iterator&) const = default;

        private:
            friend class Attributes;
            Iterator(const VertexLayout* layout, int index) : mLayout(layout), mIndex(index) {}
            const VertexLayout* mLayout;
            int mIndex;
        };
        Iterator begin() const;
        Iterator end() const { return {mLayout, eVertexAttributeCount}; }

    private:
        friend class VertexLayout;
        explicit Attributes(const VertexLayout* layout) : mLayout(layout) {}
        const VertexLayout* mLayout;
    };

    explicit VertexLayout(uint32_t attributeMask = 0);

    bool hasAttribute(int index) const {
        return index >= 0 && index < eVertexAttributeCount &&
               (mAttributeMask & vertexAttributeBit(index)) != 0;
    }
    // The offset of a present attribute (callers test hasAttribute first; 0 otherwise).
    uint16_t getAttributeOffset(int index) const;
    uint16_t getStride() const { return mStride; }
    uint32_t getAttributeMask() const { return mAttributeMask; }
    Attributes getAttributes() const { return Attributes(this); }

    static int32_t storedFormat(int index);
    static int32_t canonicalFormat(int index);
    static FormatInfo formatInfo(int32_t format);

    // One attribute of one vertex in canonical form (up to four floats into `out`).
    // Nothing is written for an attribute the layout lacks.
    void getAttribute(const uint8_t* vertices, std::size_t vertex, int index, float* out) const;
    // Writes one attribute of one vertex from canonical form; byte vectors take each
    // value × 128, truncated towards zero and clamped to -128..127, fourth byte 0.
    void setAttribute(uint8_t* vertices, std::size_t vertex, int index, const float* values) const;

    // Copies `count` vertices from another layout: one block copy when the masks match,
    // otherwise attribute by attribute for those both layouts have (the destination's
    // others are left as they were).
    void copyVertices(uint8_t* destination, std::size_t destinationStart, const VertexLayout& sourceLayout,
                      const uint8_t* source, std::size_t sourceStart, std::size_t count) const;

    // Fills the tangent attribute of the vertices from `firstVertex` on, from the
    // positions, normals and first texture coordinates of GL_TRIANGLES (indexed when
    // `indices` is given, else consecutive vertices; indices count from `firstVertex`).
    // Does nothing without those attributes and the tangent, or in another mode.
    void computeTangents(GLenum mode, std::size_t vertexCount, uint8_t* vertices, std::size_t indexCount,
                         const uint16_t* indices, std::size_t firstVertex) const;

    // The attribute arrays of the bound vertex buffer, `baseOffset` bytes in.
    void enableAttributes(std::size_t baseOffset) const;
    void disableAttributes() const;

private:
    uint32_t mAttributeMask = 0;
    uint16_t mStride = 0;
    // By attribute index: the byte offset of a present attribute (0 for the others). Its
    // stored format is storedFormat(index).
    std::array<uint16_t, eVertexAttributeCount> mOffsets{};
};

} // namespace engine3D

#pragma once
// A framebuffer of a chosen size standing for a render view's own (RGBA8 colour, 24-bit
// depth, 8-bit stencil), for tests that draw through the bridge and probe the pixels. The
// GL context must be current while it lives; it binds itself when made.

#include <cstdint>

namespace bindings::testing {

class HostFramebuffer {
public:
    HostFramebuffer(std::int32_t width, std::int32_t height);
    ~HostFramebuffer();
    HostFramebuffer(const HostFramebuffer&) = delete;
    HostFramebuffer& operator=(const HostFramebuffer&) = delete;

    bool isComplete() const { return mComplete; }
    void bind() const;
    // Binds it and clears the colour to 0xRRGGBBAA (depth and stencil too).
    void clear(std::uint32_t rgba) const;
    // The pixel at (x, y) counted from the top-left corner, as a view counts, as 0xRRGGBBAA.
    std::uint32_t viewPixel(std::int32_t x, std::int32_t y) const;
    // The pixel at (x, y) counted from the bottom-left corner, as GL counts.
    std::uint32_t glPixel(std::int32_t x, std::int32_t y) const;
    std::int32_t width() const { return mWidth; }
    std::int32_t height() const { return mHeight; }
    std::uint32_t name() const { return mFramebuffer; }

private:
    std::int32_t mWidth;
    std::int32_t mHeight;
    std::uint32_t mFramebuffer = 0;
    std::uint32_t mColor = 0;
    std::uint32_t mDepthStencil = 0;
    bool mComplete = false;
};

} // namespace bindings::testing

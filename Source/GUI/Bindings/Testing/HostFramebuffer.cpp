/*
 * Builds an offscreen framebuffer from two renderbuffers and clears or reads it through GL calls.
 * The constructor, clear and both pixel reads leave it bound, so a test that needs another target
 * must bind that one afterwards. Colours travel as one 32-bit number with red in the highest byte.
 */
#include "GUI/Bindings/Testing/HostFramebuffer.h"

#include <GLES3/gl3.h>

namespace bindings::testing {

HostFramebuffer::HostFramebuffer(std::int32_t width, std::int32_t height) : mWidth(width), mHeight(height) {
    GLuint names[2] = {0, 0};
    glGenRenderbuffers(2, names);
    mColor = names[0];
    mDepthStencil = names[1];
    glBindRenderbuffer(GL_RENDERBUFFER, mColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    mFramebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepthStencil);
    // Only recorded, not enforced: a test should ask isComplete before it trusts any pixel.
    mComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

HostFramebuffer::~HostFramebuffer() {
    const GLuint framebuffer = mFramebuffer;
    glDeleteFramebuffers(1, &framebuffer);
    const GLuint names[2] = {mColor, mDepthStencil};
    glDeleteRenderbuffers(2, names);
}

void HostFramebuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
}

void HostFramebuffer::clear(std::uint32_t rgba) const {
    // As a view clears before a frame: the engine's cached state is left alone.
    bind();
    // Each byte is divided by 255: 0xFF8000FF gives red 1, green about 0.502, blue 0 and alpha 1.
    // Depth and stencil take the clear values already set in the context.
    glClearColor(static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
                 static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::uint32_t HostFramebuffer::glPixel(std::int32_t x, std::int32_t y) const {
    bind();
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Packs the bytes in the order clear unpacks them, so a cleared colour reads back as the same
    // number.
    return (std::uint32_t(pixel[0]) << 24) | (std::uint32_t(pixel[1]) << 16) |
           (std::uint32_t(pixel[2]) << 8) | std::uint32_t(pixel[3]);
}

std::uint32_t HostFramebuffer::viewPixel(std::int32_t x, std::int32_t y) const {
    // Flips the row: with a height of 100, y 0 reads GL row 99 and y 99 reads row 0.
    return glPixel(x, mHeight - 1 - y);
}

} // namespace bindings::testing

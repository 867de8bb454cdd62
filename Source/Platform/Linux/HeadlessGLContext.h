#pragma once
// An OpenGL ES 3 context without a window, for tests and tools: Mesa's surfaceless EGL
// platform (llvmpipe when the machine has no GPU), made current with no surface, drawing
// into a framebuffer object of a given size that stands in for the host framebuffer.
// The engine only needs "a current context and a host framebuffer"; this is the
// headless host. The driver quirks it works around are listed in Engine3D/Render/DriverQuirks.h
// (Q3, Q8).
//
// Owned by whoever creates it (tests keep one for the whole process, because the
// engine's process-wide GL objects belong to it). One thread: the one that created it
// and made it current.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class HeadlessGLContext {
public:
    // Creates the display, the context and the framebuffer (RGBA8 colour, 24-bit depth
    // and 8-bit stencil renderbuffers), makes the context current and binds the
    // framebuffer. Null on failure, with the reason in `whyNot` (no EGL display, no ES 3
    // context, incomplete framebuffer).
    static std::unique_ptr<HeadlessGLContext> create(int32_t width, int32_t height, std::string* whyNot);

    // Releases the framebuffer, the context and the display connection.
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Makes the context current on this thread and binds the host framebuffer.
    bool makeCurrent();
    // The host framebuffer's GL name.
    uint32_t framebuffer() const { return mFramebuffer; }
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }

private:
    HeadlessGLContext() = default;
    bool createFramebuffer(std::string* whyNot);

    void* mDisplay = nullptr;
    void* mContext = nullptr;
    uint32_t mFramebuffer = 0;
    uint32_t mColorBuffer = 0;
    uint32_t mDepthStencilBuffer = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

} // namespace platform

#pragma once
// The engine's thin layer over OpenGL ES: process-wide operations, no object. It reads
// the driver's version, limits and extensions once and answers the capability questions
// of the rest of the engine; keeps a stack of GL state snapshots so that off-screen work
// (texture loading, picking, resizing, thumbnails) gives the caller's state back; wraps
// debug group markers; finds a depth-texture format the driver accepts; reads pixels
// back top row first; and loads GPU-compressed texture files for the texture manager.
//
// Main thread only, with the engine's GL context current; no locks. Everything answers
// zero, empty or false until initialize() has run. Driver differences are listed in
// Engine3D/Render/DriverQuirks.h.
//
// Implemented in RenderDriver.cpp (capabilities, pixels, compressed textures),
// RenderDriverState.cpp (the state stack and group markers) and
// RenderDriverDepthFormats.cpp (the depth-format search).

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine3D/Render/CompressedTextureDescription.h"
#include "Engine3D/Render/GLStateSnapshot.h"

namespace engine3D {

class RenderDriver {
public:
    // Capabilities, by index (the answers of hasExtension).
    enum Extension : int {
        eDepthTexture = 0,
        ePackedDepthStencil = 1,
        eVertexArrayObject = 2,
        eShaderCache = 3,
        eFramebufferBlit = 4,
        eOpenGLES3 = 5,
        eLogicalMultisample = 6,
        eMultipleRenderTargets = 7,
        eOpenGLES32 = 8,
        eDepthOnlyFramebuffer = 9,
        eExtensionCount = 10,
    };
    using Capabilities = std::array<bool, eExtensionCount>;

    // Reads the limits, the vendor, renderer and version strings and the extension string
    // from the current context and fills the capabilities; logs them at INFO.
    static void initialize();
    // The capability table of a driver with these version and extension strings: ES 3 and
    // later from "OpenGL ES %d.%d", below that from the extension string.
    static Capabilities parseCapabilities(const std::string& version, const std::string& extensions);
    // Makes the next initialize() take its capabilities from these strings instead of the
    // driver's (the stored vendor, renderer and version stay the driver's): to run the
    // ES 2 paths on an ES 3 context. clearCapabilityOverride() returns to the driver.
    static void setCapabilityOverride(const std::string& version, const std::string& extensions);
    // Makes the next initialize() answer `available` for the one capability `index`, over
    // whatever the driver or the strings above say: for a driver that no version string
    // describes (ES 3 without depth textures). clearCapabilityOverride() drops it too.
    static void setCapabilityOverride(int index, bool available);
    static void clearCapabilityOverride();

    static bool hasExtension(int index);
    static int32_t getMaxTextureUnits() { return sMaxTextureUnits; }
    static int32_t getMaxTextureSize() { return sMaxTextureSize; }
    static const std::string& getVendor() { return sVendor; }
    static const std::string& getRenderer() { return sRenderer; }
    static const std::string& getVersion() { return sVersion; }
    // The renderer string; "NoRendererName" (stored) when the driver gave none.
    static const std::string& getRendererName();

    // ---- State stack ----
    // Saves the state: the first push of a nesting captures GL's state and adds the reset
    // state above it (GL itself is not changed); later pushes copy the top.
    static void pushState();
    // Restores the state below the top. The pop that ends a nesting re-applies every
    // value of the captured state, because GL may have been changed behind the driver's
    // back in between; nested pops apply only the values that differ. Texture bindings
    // and stencil state are not restored.
    static void popState();
    // Snapshots on the stack (0 outside push/pop pairs).
    static std::size_t getStateDepth() { return sStateStack.size(); }
    // The snapshot the driver believes is current; null when the stack is empty.
    static const GLStateSnapshot* getTopState();
    // Binds the framebuffer when the top snapshot records another one.
    static void bindFramebuffer(GLuint framebuffer);
    // A program is being deleted: unbinds it when GL or the top snapshot has it current
    // (with or without a push under way) and clears it from every snapshot.
    static void forgetProgram(GLuint program);
    // glEnable / glDisable, except for GL_MULTISAMPLE, which ES lacks (quirk Q7).
    static void enable(GLenum capability);
    static void disable(GLenum capability);

    // ---- Markers, framebuffers, read-back ----
    static void pushGroupMarker(const char* name);
    static void popGroupMarker();
    static void invalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments);
    // An RGBA8 rectangle of the bound framebuffer, top row first. Always true.
    static bool readPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint8_t>& out);

    // ---- Depth formats ----
    // Allocate the depth texture bound to GL_TEXTURE_2D (and, for the last, the
    // renderbuffer bound to GL_RENDERBUFFER) with a format the driver accepts; the found
    // pair is remembered. False, with an ERROR line, when none works.
    static bool detectAndAttachShadowMapDepthTexture(int32_t width, int32_t height, GLenum& format,
                                                     GLenum& type);
    static bool detectAndAttachDepthTexture(int32_t width, int32_t height, GLenum& format, GLenum& type,
                                            int32_t nbMSAASamples);
    static bool detectAndAttachDepthTextureAndRenderbuffer(int32_t width, int32_t height, GLenum& format,
                                                           GLenum& type, int32_t nbMSAASamples);
    // Forgets the remembered depth formats (a new context, or a test).
    static void forgetDepthFormats();

    // ---- Compressed textures ----
    // Loads "<path>.pvrtc1.lzham" (a compressed frame holding a PVR file) or else
    // "<path>.pvrtc1", both resolved through the resource locator. False for a missing or
    // unreadable file, a frame that does not decode (logged) or a file that is not a PVR
    // container.
    static bool loadCompressedTexture(const std::string& path, CompressedTextureDescription& out);

private:
    static void applySnapshot(const GLStateSnapshot& target, GLStateSnapshot& top, bool everything);
    static bool tryDepthTexture(GLenum format, GLenum type, int32_t width, int32_t height, bool allocate);
    static bool tryDepthTextureAndRenderbuffer(GLenum format, GLenum type, int32_t width, int32_t height,
                                               int32_t samples);

    static inline Capabilities sExtensions{};
    static inline int32_t sMaxTextureUnits = 0;
    static inline int32_t sMaxTextureSize = 0;
    static inline std::string sVendor;
    static inline std::string sRenderer;
    static inline std::string sVersion;
    static inline std::optional<std::pair<std::string, std::string>> sCapabilityOverride;
    static inline std::array<std::optional<bool>, eExtensionCount> sForcedCapabilities{};
    static inline std::vector<GLStateSnapshot> sStateStack;
    // Indices into the format and type tables of the depth formats found; -1 until found.
    static inline int sShadowFormatIndex = -1;
    static inline int sShadowTypeIndex = -1;
    static inline int sTargetFormatIndex = -1;
    static inline int sTargetTypeIndex = -1;
};

} // namespace engine3D

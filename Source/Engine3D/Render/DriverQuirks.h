#pragma once
// Where the GL drivers we run on differ from the plain OpenGL ES 2 (with extensions) or
// ES 3 API that the engine's code follows. Every workaround in the engine and in the
// headless harness (Platform/Linux/HeadlessGLContext) names its entry here as "quirk Qn",
// so the list stays the one place to read before touching GL code.
// Checked on Mesa 22.3 llvmpipe (Debian 12), the driver of our tests and CI.
//
// Q1  Vertex array objects. On ES 2 they come from GL_OES_vertex_array_object as
//     glGenVertexArraysOES, glBindVertexArrayOES and glDeleteVertexArraysOES; ES 3 has
//     the same functions in core as glGenVertexArrays and friends, and libGLESv2 exports
//     only the core names. Mesa routes the OES and core names to one dispatch slot, so the core
//     names also serve an ES 2 context that lists GL_OES_vertex_array_object. The engine
//     calls the core names.
// Q2  Debug group markers. GL_EXT_debug_marker (glPushGroupMarkerEXT) is not offered on
//     Mesa's ES contexts, although eglGetProcAddress hands back a stub for it. Markers go
//     through GL_KHR_debug's glPushDebugGroup / glPopDebugGroup (core in ES 3.2) when the
//     context has them, with length -1 for "zero-terminated" (the EXT call used 0 for
//     that); without KHR_debug markers are dropped. Calling glPushDebugGroup on a context
//     without it would leave GL_INVALID_OPERATION pending and spoil the glGetError checks
//     of the depth-format detection.
// Q3  Context version. Asking EGL for an ES 3.0 context gives the highest compatible one:
//     llvmpipe answers "OpenGL ES 3.2 Mesa ..." to GL_VERSION. Capability tests therefore
//     parse the version string; they never assume the requested version.
// Q4  Extension string. glGetString(GL_EXTENSIONS) is still valid on ES 3 (unlike desktop
//     core profiles), so one string search serves ES 2 and ES 3 alike.
// Q5  Texture units. llvmpipe reports 192 combined texture image units; the state
//     snapshots keep 32, so the limit is clamped to 32.
// Q6  Program binaries. llvmpipe on Debian 12 offers one binary format, but
//     GL_NUM_PROGRAM_BINARY_FORMATS may be 0 on other Mesa builds and drivers: the binary
//     length is then 0 and glGetProgramBinary raises an error, and the shader cache
//     records nothing. Tests use a fake binary source so the cache file is exercised
//     either way.
// Q7  GL_MULTISAMPLE does not exist on ES (it is the desktop value 0x809D): the driver's
//     enable and disable entry points skip it instead of raising GL_INVALID_ENUM.
// Q8  Headless contexts. Without a display or a render node, EGL still offers Mesa's
//     surfaceless platform (EGL_MESA_platform_surfaceless through eglGetPlatformDisplayEXT)
//     with llvmpipe; it has no window surface and no pbuffer is needed, so a context is
//     made current with EGL_NO_SURFACE and draws into a framebuffer object. The
//     context is created without a config where EGL_KHR_no_config_context allows it.
// Q9  Depth textures. llvmpipe accepts GL_DEPTH_COMPONENT with GL_UNSIGNED_INT for
//     texture storage (unsized, through GL_OES_depth_texture) and GL_DEPTH_COMPONENT24 as
//     a sized format; the detection order of the driver finds the first on shadow maps.
// Q10 PVRTC. llvmpipe has no GL_IMG_texture_compression_pvrtc: glCompressedTexImage2D with
//     a PVRTC format raises GL_INVALID_ENUM and the texture stays incomplete. Shipped
//     textures are WebP; the PVRTC upload path is checked by recording the sizes that reach
//     GLEntryPoints::compressedTexImage2D, never by sampling.
// Q11 Single-channel textures. llvmpipe accepts the unsized GL_ALPHA format with
//     GL_UNSIGNED_BYTE (glyph atlases); sampling gives (0, 0, 0, a).
// Q12 Anisotropic filtering. llvmpipe lists GL_EXT_texture_filter_anisotropic, so
//     GL_TEXTURE_MAX_ANISOTROPY_EXT is accepted there. A driver without it raises
//     GL_INVALID_ENUM, so the texture manager sets it only when the extension string lists
//     it (a pending error would spoil the glGetError checks of the depth-format detection).
// Q13 Mipmaps of non-power-of-two textures. ES 3 generates and samples them (llvmpipe
//     does); ES 2 without GL_OES_texture_npot leaves such a texture mipmap-incomplete, so
//     mipmaps of those sizes are generated only on ES 3.
// Q14 Shadow-map sampling. An ES 3 depth texture with GL_LINEAR filtering and no compare
//     mode is incomplete and samples 0 on llvmpipe (linear filtering of depth values is
//     allowed only with GL_TEXTURE_COMPARE_MODE set). Shadow maps use GL_NEAREST filtering,
//     no compare mode, and the lighting shader reads them through a plain sampler2D (depth
//     in .r) and compares the depth itself.
// Q15 Sample counts. llvmpipe offers at most 4 samples (GL_MAX_SAMPLES); a renderbuffer asked
//     for more raises GL_INVALID_OPERATION and gets no storage, so its framebuffer is
//     incomplete and draws nothing. The architecture scene clamps the sample count of its
//     setting to GL_MAX_SAMPLES, asked once per scene.
// Q16 Multisample resolve. Mesa keeps the ES 3 rule that a blit from a multisampled
//     framebuffer must have identical source and destination rectangles (a resolve to
//     another place raises GL_INVALID_OPERATION and copies nothing). A multisampled frame
//     bound for a rectangle away from the origin is resolved in place into a texture first,
//     then copied to the rectangle.

#include <GLES3/gl3.h>

namespace engine3D::quirks {

// Q7: the desktop capability that ES lacks.
constexpr GLenum kMultisample = 0x809D;

// Q12: GL_TEXTURE_MAX_ANISOTROPY_EXT and the extension that allows it.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr const char* kAnisotropicFilteringExtension = "GL_EXT_texture_filter_anisotropic";

} // namespace engine3D::quirks

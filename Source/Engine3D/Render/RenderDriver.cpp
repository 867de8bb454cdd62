/*
 * Answers what the GL driver can do and wraps a few GL calls, framebuffer readback and compressed
 * texture loading. initialize queries the context once and fills static state that hasExtension
 * and getRendererName later read, so it must run with a context current and before those answers
 * are relied on. Overrides are only stored when set and take effect at the next initialize. The
 * enable, disable and marker calls go through GLEntryPoints, while queries, readback and
 * invalidation call GL directly.
 */
#include "Engine3D/Render/RenderDriver.h"

#include <GLES3/gl32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Engine3D/Render/DriverQuirks.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/PVRTextureFile.h"
#include "Platform/CompressedFrame.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/ResourceLocator.h"

namespace engine3D {

namespace {

std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString returns null on failure, and building a std::string from null is undefined, so
    // that case becomes an empty string.
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

bool contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// Major and minor of "OpenGL ES %d.%d"; 0.0 when the string has another form.
std::pair<int, int> parseVersion(const std::string& version) {
    int major = 0;
    int minor = 0;
    // Both numbers must be read, and text after them is ignored: "OpenGL ES 3.2 build" gives {3,
    // 2}. The 0.0 fallback makes each version test in parseCapabilities fail, leaving only the
    // extension names to decide.
    if (std::sscanf(version.c_str(), "OpenGL ES %d.%d", &major, &minor) != 2) return {0, 0};
    return {major, minor};
}

// A resource path made absolute by the resource locator (unchanged without one).
std::string resolveResource(const std::string& path) {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    return locator ? locator->getPath(path, true) : path;
}

} // namespace

RenderDriver::Capabilities RenderDriver::parseCapabilities(const std::string& version,
                                                           const std::string& extensions) {
    // Works on the two strings alone, without GL calls, so initialize can run it on overridden
    // strings as well as on those of the real context.
    const auto [major, minor] = parseVersion(version);
    const bool es3 = major >= 3;
    Capabilities caps{};
    caps[eDepthTexture] = es3 || contains(extensions, "GL_OES_depth_texture");
    caps[ePackedDepthStencil] = es3 || contains(extensions, "GL_OES_packed_depth_stencil");
    caps[eVertexArrayObject] = es3 || contains(extensions, "GL_OES_vertex_array_object");
    caps[eShaderCache] = true;
    caps[eFramebufferBlit] = es3;
    caps[eOpenGLES3] = es3;
    caps[eLogicalMultisample] = es3;
    caps[eMultipleRenderTargets] = false;
    // 3.1 fails, while 3.2 and 4.0 pass.
    caps[eOpenGLES32] = major > 3 || (major == 3 && minor > 1);
    caps[eDepthOnlyFramebuffer] = es3;
    return caps;
}

void RenderDriver::setCapabilityOverride(const std::string& version, const std::string& extensions) {
    // The table hasExtension reads stays as it is until initialize runs again.
    sCapabilityOverride = std::make_pair(version, extensions);
}

void RenderDriver::setCapabilityOverride(int index, bool available) {
    // An index outside the table is ignored rather than written out of bounds.
    if (index >= 0 && index < eExtensionCount)
        sForcedCapabilities[static_cast<std::size_t>(index)] = available;
}

void RenderDriver::clearCapabilityOverride() {
    sCapabilityOverride.reset();
    // nullopt means not forced, which differs from forced to false; filling with false would
    // switch the capabilities off at the next initialize.
    sForcedCapabilities.fill(std::nullopt);
}

void RenderDriver::initialize() {
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    // Quirk Q5: the snapshots hold 32 units.
    sMaxTextureUnits = std::min<int32_t>(units, GLStateSnapshot::kTextureUnits);
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    sMaxTextureSize = size;

    sVendor = glString(GL_VENDOR);
    sRenderer = glString(GL_RENDERER);
    sVersion = glString(GL_VERSION);
    // Quirk Q4: the one extension string is valid on ES 2 and ES 3.
    const std::string extensions = glString(GL_EXTENSIONS);

    // An override replaces the version and the extension list together for the capability table,
    // but sVersion keeps the driver's own string.
    if (sCapabilityOverride)
        sExtensions = parseCapabilities(sCapabilityOverride->first, sCapabilityOverride->second);
    else
        sExtensions = parseCapabilities(sVersion, extensions);
    // Forced values come last, so they win over both the driver's strings and the overridden ones.
    for (std::size_t i = 0; i < sExtensions.size(); ++i)
        if (sForcedCapabilities[i]) sExtensions[i] = *sForcedCapabilities[i];
    // Quirk Q2: markers only where KHR_debug (core in ES 3.2) exists on the real context.
    GLEntryPoints::setDebugGroupsAvailable(parseCapabilities(sVersion, extensions)[eOpenGLES32] ||
                                           contains(extensions, "GL_KHR_debug"));

    // The first line names a member that no longer exists: kept as written, tests and logs rely on it.
    VMR_LOG_INFO("mExtensions[eLogicalMultisample] %d", sExtensions[eLogicalMultisample] ? 1 : 0);
    VMR_LOG_INFO("%s", sExtensions[eVertexArrayObject] ? "VAO enabled" : "VAO disabled");
    VMR_LOG_INFO("%s", sExtensions[eShaderCache] ? "Shader cache enabled" : "Shader cache disabled");
}

bool RenderDriver::hasExtension(int index) {
    // The range test comes before the array access, so an unknown index, negative ones included,
    // reads as not available.
    return index >= 0 && index < eExtensionCount && sExtensions[static_cast<std::size_t>(index)];
}

const std::string& RenderDriver::getRendererName() {
    // The placeholder is stored because the function returns a reference, which needs an object
    // that outlives the call. A later initialize overwrites it.
    if (sRenderer.empty()) sRenderer = "NoRendererName";
    return sRenderer;
}

void RenderDriver::enable(GLenum capability) {
    // disable drops this capability as well, so neither call changes its state.
    if (capability == quirks::kMultisample) return;
    GLEntryPoints::get().enable(capability);
}

void RenderDriver::disable(GLenum capability) {
    if (capability == quirks::kMultisample) return;
    GLEntryPoints::get().disable(capability);
}

void RenderDriver::pushGroupMarker(const char* name) {
    GLEntryPoints::get().pushGroupMarker(name);
}

void RenderDriver::popGroupMarker() {
    GLEntryPoints::get().popGroupMarker();
}

void RenderDriver::invalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments) {
    glInvalidateFramebuffer(target, count, attachments);
}

bool RenderDriver::readPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                              std::vector<uint8_t>& out) {
    // Negative sizes are clamped before the arithmetic, as they would otherwise turn into huge
    // unsigned counts. RGBA takes 4 bytes per pixel: a 2 by 3 area has 8-byte rows and 24 bytes in
    // all.
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 0)) * 4;
    const std::size_t rows = static_cast<std::size_t>(std::max(height, 0));
    out.resize(rowBytes * rows);
    // A second buffer is needed because the rows are reversed while copying: with three rows,
    // output row 0 comes from GL row 2.
    std::vector<uint8_t> glRows(out.size());
    pushState();
    // Without padding each row is exactly rowBytes long. At an alignment of 8, a row of 3 pixels
    // would take up 16 bytes instead of 12, and the copy below would read from the wrong offsets.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, glRows.data());
    glFinish();
    popState();
    // GL's first row is the bottom one; callers want the top row first.
    for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(out.data() + row * rowBytes, glRows.data() + (rows - 1 - row) * rowBytes, rowBytes);
    return true;
}

bool RenderDriver::loadCompressedTexture(const std::string& path, CompressedTextureDescription& out) {
    std::string bytes;
    // The framed file is preferred. If it exists but cannot be read, the load fails without trying
    // the plain one.
    std::string fileName = resolveResource(path + ".pvrtc1" + ".lzham");
    if (platform::FileHelper::exists(fileName)) {
        // Our codec in the shared framing: a zlib stream in place of LZHAM. A stream that
        // does not decode logs "lzham uncompress failed! ..." there.
        if (!platform::CompressedFrame::readFile(fileName, &bytes)) return false;
    } else {
        // Reached only when no framed file exists; these bytes are parsed as they are.
        fileName = resolveResource(path + ".pvrtc1");
        if (!platform::FileHelper::loadFile(fileName, bytes)) return false;
    }
    // Both branches end with the texture file's bytes and the name they came from, so one parser
    // serves both and its result is the result of the load.
    return PVRTextureFile::parse(bytes, fileName, out);
}

} // namespace engine3D

// The render driver's search for a depth-texture format the driver accepts.
//
// The log lines here ("[RenderDriver::...] format : %s type : %s", "Can't find a suitable
// depth format width %d height %d nbMSAASamples %d") keep their odd spacing and names as
// written: tests and logs rely on them.
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

struct NamedEnum {
    GLenum value;
    const char* name;
};

// Each table ends with a zero entry.
constexpr NamedEnum kRenderTargetFormats[] = {{GL_DEPTH_COMPONENT24, "GL_DEPTH_COMPONENT24"},
                                              {GL_DEPTH_COMPONENT16, "GL_DEPTH_COMPONENT16"},
                                              {0, nullptr}};
constexpr NamedEnum kShadowMapFormats[] = {
    {GL_DEPTH_COMPONENT, "GL_DEPTH_COMPONENT"}, {GL_DEPTH_COMPONENT24, "GL_DEPTH_COMPONENT24"}, {0, nullptr}};
constexpr NamedEnum kDepthTypes[] = {{GL_UNSIGNED_INT, "GL_UNSIGNED_INT"}, {0, nullptr}};

bool noError() {
    return GLEntryPoints::get().getError() == GL_NO_ERROR;
}

// Errors left by earlier, unrelated calls would make every format look rejected: they are
// read (and so cleared) before a search, which judges its own calls only.
void clearPendingErrors() {
    // GL keeps one flag per kind of error; a handful of reads clears them all.
    for (int i = 0; i < 16; ++i)
        if (noError()) return;
}

void allocate(GLenum format, GLenum type, int32_t width, int32_t height) {
    GLEntryPoints::get().texImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0,
                                    GL_DEPTH_COMPONENT, type, nullptr);
}

} // namespace

void RenderDriver::forgetDepthFormats() {
    sShadowFormatIndex = sShadowTypeIndex = -1;
    sTargetFormatIndex = sTargetTypeIndex = -1;
}

bool RenderDriver::tryDepthTexture(GLenum format, GLenum type, int32_t width, int32_t height,
                                   bool allocateIt) {
    if (allocateIt) allocate(format, type, width, height);
    return noError();
}

bool RenderDriver::tryDepthTextureAndRenderbuffer(GLenum format, GLenum type, int32_t width, int32_t height,
                                                  int32_t samples) {
    if (!tryDepthTexture(format, type, width, height, true)) return false;
    GLEntryPoints::get().renderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return noError();
}

bool RenderDriver::detectAndAttachShadowMapDepthTexture(int32_t width, int32_t height, GLenum& format,
                                                        GLenum& type) {
    if (sShadowFormatIndex >= 0 && sShadowTypeIndex >= 0) {
        format = kShadowMapFormats[sShadowFormatIndex].value;
        type = kDepthTypes[sShadowTypeIndex].value;
        allocate(format, type, width, height);
        return true;
    }
    clearPendingErrors();
    for (int f = 0; kShadowMapFormats[f].value; ++f) {
        for (int t = 0; kDepthTypes[t].value; ++t) {
            if (!tryDepthTexture(kShadowMapFormats[f].value, kDepthTypes[t].value, width, height, true))
                continue;
            sShadowFormatIndex = f;
            sShadowTypeIndex = t;
            format = kShadowMapFormats[f].value;
            type = kDepthTypes[t].value;
            VMR_LOG_INFO("[RenderDriver::detectAndAttachShadowMapDepthTexture] format : %s type : %s",
                         kShadowMapFormats[f].name, kDepthTypes[t].name);
            return true;
        }
    }
    VMR_LOG_ERROR("Can't find a suitable depth format width %d height %d", width, height);
    return false;
}

bool RenderDriver::detectAndAttachDepthTexture(int32_t width, int32_t height, GLenum& format, GLenum& type,
                                               int32_t nbMSAASamples) {
    // A multisampled target keeps its depth in a renderbuffer: the texture gets no storage.
    const bool allocateIt = nbMSAASamples == 0;
    clearPendingErrors();
    if (sTargetFormatIndex >= 0 && sTargetTypeIndex >= 0) {
        format = kRenderTargetFormats[sTargetFormatIndex].value;
        type = kDepthTypes[sTargetTypeIndex].value;
        if (tryDepthTexture(format, type, width, height, allocateIt)) return true;
    }
    for (int f = 0; kRenderTargetFormats[f].value; ++f) {
        for (int t = 0; kDepthTypes[t].value; ++t) {
            const GLenum candidate = kRenderTargetFormats[f].value;
            if (!tryDepthTexture(candidate, kDepthTypes[t].value, width, height, allocateIt)) continue;
            sTargetFormatIndex = f;
            sTargetTypeIndex = t;
            format = candidate;
            type = kDepthTypes[t].value;
            VMR_LOG_INFO("[RenderDriver::detectAndAttachDepthTexture] format : %s type : %s",
                         kRenderTargetFormats[f].name, kDepthTypes[t].name);
            return true;
        }
    }
    VMR_LOG_ERROR("Can't find a suitable depth format width %d height %d nbMSAASamples %d", width, height,
                  nbMSAASamples);
    return false;
}

bool RenderDriver::detectAndAttachDepthTextureAndRenderbuffer(int32_t width, int32_t height, GLenum& format,
                                                              GLenum& type, int32_t nbMSAASamples) {
    clearPendingErrors();
    if (sTargetFormatIndex >= 0 && sTargetTypeIndex >= 0) {
        format = kRenderTargetFormats[sTargetFormatIndex].value;
        type = kDepthTypes[sTargetTypeIndex].value;
        if (tryDepthTextureAndRenderbuffer(format, type, width, height, nbMSAASamples)) return true;
    }
    for (int f = 0; kRenderTargetFormats[f].value; ++f) {
        for (int t = 0; kDepthTypes[t].value; ++t) {
            const GLenum candidate = kRenderTargetFormats[f].value;
            if (!tryDepthTextureAndRenderbuffer(candidate, kDepthTypes[t].value, width, height,
                                                nbMSAASamples))
                continue;
            sTargetFormatIndex = f;
            sTargetTypeIndex = t;
            format = candidate;
            type = kDepthTypes[t].value;
            VMR_LOG_INFO("[RenderDriver::detectAndAttachDepthTextureAndRenderbuffer] format : %s type : %s",
                         kRenderTargetFormats[f].name, kDepthTypes[t].name);
            return true;
        }
    }
    // No pair works now: a pair remembered from an earlier call does not make this one a
    // success, and it is dropped so that the next call searches again.
    sTargetFormatIndex = sTargetTypeIndex = -1;
    VMR_LOG_ERROR("Can't find a suitable depth format width %d height %d nbMSAASamples %d", width, height,
                  nbMSAASamples);
    return false;
}

} // namespace engine3D

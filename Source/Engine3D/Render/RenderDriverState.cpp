// The render driver's GL state stack: push, pop and the application of a snapshot.
#include <cstdio>

#include "Engine3D/Render/RenderDriver.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

// A debug group named "RenderDriver::<what>[<depth>]".
void pushDepthMarker(const char* what, std::size_t depth) {
    char name[48];
    std::snprintf(name, sizeof name, "RenderDriver::%s[%d]", what, static_cast<int>(depth));
    RenderDriver::pushGroupMarker(name);
}

} // namespace

const GLStateSnapshot* RenderDriver::getTopState() {
    return sStateStack.empty() ? nullptr : &sStateStack.back();
}

void RenderDriver::pushState() {
    pushDepthMarker("push", sStateStack.size());
    if (sStateStack.empty()) {
        GLStateSnapshot captured;
        captured.capture(sMaxTextureUnits);
        sStateStack.push_back(captured);
        // The reset state goes on top; GL itself keeps the caller's state.
        sStateStack.emplace_back();
    } else {
        sStateStack.push_back(sStateStack.back());
    }
    popGroupMarker();
}

void RenderDriver::popState() {
    pushDepthMarker("pop", sStateStack.size());
    if (sStateStack.size() < 2) {
        VMR_LOG(platform::kLogAssert, "RenderDriver::popState without a matching pushState (depth %d)",
                static_cast<int>(sStateStack.size()));
        sStateStack.clear();
        popGroupMarker();
        return;
    }
    const bool endsNesting = sStateStack.size() == 2;
    GLStateSnapshot& top = sStateStack.back();
    const GLStateSnapshot& target = sStateStack[sStateStack.size() - 2];

    // The top of a nesting's first push is the reset state, which GL never received: what
    // the caller did in between is unknown to the driver. The pop that ends the nesting
    // therefore writes every value back instead of only those that differ from the top.
    if (endsNesting || target.activeTextureUnit != top.activeTextureUnit) {
        top.activeTextureUnit = target.activeTextureUnit;
        top.activeTexture = target.activeTexture;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(target.activeTextureUnit));
    }
    if (endsNesting || target.framebuffer != top.framebuffer) {
        top.framebuffer = target.framebuffer;
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    }
    applySnapshot(target, top, endsNesting);
    glUseProgram(target.program);

    sStateStack.pop_back();
    if (endsNesting) sStateStack.clear();
    popGroupMarker();
}

void RenderDriver::applySnapshot(const GLStateSnapshot& target, GLStateSnapshot& top, bool everything) {
    for (const auto& [capability, on] : target.enableFlags) {
        top.enableFlags[capability] = on;
        if (on)
            enable(capability);
        else
            disable(capability);
    }
    if (everything || target.depthFunc != top.depthFunc) {
        top.depthFunc = target.depthFunc;
        glDepthFunc(target.depthFunc);
    }
    if (everything || target.depthMask != top.depthMask) {
        top.depthMask = target.depthMask;
        glDepthMask(target.depthMask ? GL_TRUE : GL_FALSE);
    }
    if (everything || target.colorMask != top.colorMask) {
        top.colorMask = target.colorMask;
        glColorMask(target.colorMask[0], target.colorMask[1], target.colorMask[2], target.colorMask[3]);
    }
    if (everything || target.colorClear != top.colorClear) {
        top.colorClear = target.colorClear;
        glClearColor(target.colorClear[0], target.colorClear[1], target.colorClear[2], target.colorClear[3]);
    }
    if (everything || target.depthClear != top.depthClear) {
        top.depthClear = target.depthClear;
        glClearDepthf(target.depthClear);
    }
    if (everything || target.cullFace != top.cullFace) {
        top.cullFace = target.cullFace;
        glCullFace(target.cullFace);
    }
    if (everything || target.polygonOffsetFactor != top.polygonOffsetFactor ||
        target.polygonOffsetUnits != top.polygonOffsetUnits) {
        top.polygonOffsetFactor = target.polygonOffsetFactor;
        top.polygonOffsetUnits = target.polygonOffsetUnits;
        glPolygonOffset(target.polygonOffsetFactor, target.polygonOffsetUnits);
    }
    if (everything || target.lineWidth != top.lineWidth) {
        top.lineWidth = target.lineWidth;
        glLineWidth(target.lineWidth);
    }
    if (everything || target.blendSrc != top.blendSrc || target.blendDst != top.blendDst) {
        top.blendSrc = target.blendSrc;
        top.blendDst = target.blendDst;
        glBlendFunc(target.blendSrc, target.blendDst);
    }
    if (everything || target.blendSrcRGB != top.blendSrcRGB || target.blendDstRGB != top.blendDstRGB ||
        target.blendSrcAlpha != top.blendSrcAlpha || target.blendDstAlpha != top.blendDstAlpha) {
        top.blendSrcRGB = target.blendSrcRGB;
        top.blendDstRGB = target.blendDstRGB;
        top.blendSrcAlpha = target.blendSrcAlpha;
        top.blendDstAlpha = target.blendDstAlpha;
        glBlendFuncSeparate(target.blendSrcRGB, target.blendDstRGB, target.blendSrcAlpha,
                            target.blendDstAlpha);
    }
    if (everything || target.blendEquationRGB != top.blendEquationRGB ||
        target.blendEquationAlpha != top.blendEquationAlpha) {
        top.blendEquationRGB = target.blendEquationRGB;
        top.blendEquationAlpha = target.blendEquationAlpha;
        glBlendEquationSeparate(target.blendEquationRGB, target.blendEquationAlpha);
    }
    if (everything || target.blendColor != top.blendColor) {
        top.blendColor = target.blendColor;
        glBlendColor(target.blendColor[0], target.blendColor[1], target.blendColor[2], target.blendColor[3]);
    }
}

void RenderDriver::bindFramebuffer(GLuint framebuffer) {
    if (sStateStack.empty()) {
        // Outside push/pop pairs the driver tracks nothing: bind as asked.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return;
    }
    GLStateSnapshot& top = sStateStack.back();
    if (top.framebuffer == framebuffer) return;
    top.framebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void RenderDriver::forgetProgram(GLuint program) {
    if (program == 0) return;
    // GL keeps a deleted program alive while it is current, and a later snapshot would
    // capture its name and make it current again once it is gone (GL_INVALID_VALUE). So
    // it is unbound when GL has it current, whether or not a push is under way.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (static_cast<GLuint>(current) == program ||
        (!sStateStack.empty() && sStateStack.back().program == program))
        glUseProgram(0);
    for (GLStateSnapshot& snapshot : sStateStack)
        if (snapshot.program == program) snapshot.program = 0;
}

} // namespace engine3D

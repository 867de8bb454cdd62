/*
 * Provides an OpenGL ES 3 context without a window or a display server, drawing into an off-screen
 * framebuffer of its own. Creation opens a surfaceless EGL display, makes a context, makes it
 * current and then builds the framebuffer; each step needs the one before. A failing step writes
 * its reason and returns null, and the destructor releases whatever the object had stored by then.
 * After success the context is current on the calling thread, and makeCurrent brings it back later
 * together with its framebuffer and viewport.
 */
#include "Platform/Linux/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// eglGetError reports on the latest EGL call in this thread and then resets, so this must run
// directly after the call that failed.
std::string eglErrorText(const char* step) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", step,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

// Matches whole names only: "EGL_KHR_image" is not found in "EGL_KHR_image_base". After a partial
// match the search goes on one character later, and at[-1] is read only when `at` is past the
// start. A null list, as a failed query returns, holds nothing.
bool hasWord(const char* list, const char* word) {
    if (!list) return false;
    const size_t length = std::strlen(word);
    for (const char* at = std::strstr(list, word); at; at = std::strstr(at + 1, word))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// Quirk Q8: the surfaceless platform needs eglGetPlatformDisplayEXT; eglGetDisplay would
// pick X11 or Wayland and fail without a display server.
EGLDisplay openSurfacelessDisplay(std::string* whyNot) {
    // EGL_NO_DISPLAY asks for the extensions of the EGL library itself, which can be read before
    // any display exists.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasWord(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        *whyNot = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return EGL_NO_DISPLAY;
    }
    // An extension function is fetched at run time, since the library need not export it for
    // linking.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        *whyNot = "eglGetPlatformDisplayEXT is missing";
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        *whyNot = eglErrorText("eglGetPlatformDisplayEXT");
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        *whyNot = eglErrorText("eglInitialize");
        return EGL_NO_DISPLAY;
    }
    return display;
}

} // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int32_t width, int32_t height,
                                                             std::string* whyNot) {
    std::string reason;
    // The local string stands in for a null argument, so the steps below can write their reason
    // without testing the pointer.
    if (!whyNot) whyNot = &reason;
    std::unique_ptr<HeadlessGLContext> context(new HeadlessGLContext());
    context->mWidth = width;
    context->mHeight = height;

    EGLDisplay display = openSurfacelessDisplay(whyNot);
    if (display == EGL_NO_DISPLAY) return nullptr;
    // Stored at once, so that every return from here on lets the destructor terminate the display.
    context->mDisplay = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        *whyNot = eglErrorText("eglBindAPI(EGL_OPENGL_ES_API)");
        return nullptr;
    }
    // Quirk Q8: no config is needed when EGL_KHR_no_config_context is offered.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!hasWord(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
        // The surface type 0 asks for no kind of surface. Left out, it would default to window
        // support, which a surfaceless display may not offer.
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                           EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig also succeeds when nothing matches, so the count has to be tested too.
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
            *whyNot = "no EGL config for an OpenGL ES 3 context";
            return nullptr;
        }
    }
    // Quirk Q3: the driver may give a later ES 3 version than the 3.0 asked for.
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext eglContext = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (eglContext == EGL_NO_CONTEXT) {
        *whyNot = eglErrorText("eglCreateContext (OpenGL ES 3.0)");
        return nullptr;
    }
    // Stored before it is made current, so that the destructor destroys it if the next call fails.
    context->mContext = eglContext;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext)) {
        *whyNot = eglErrorText("eglMakeCurrent without a surface");
        return nullptr;
    }
    if (!context->createFramebuffer(whyNot)) return nullptr;
    return context;
}

// Needs the context to be current. The names go straight into the members, so the destructor can
// delete them when the framebuffer turns out incomplete.
bool HeadlessGLContext::createFramebuffer(std::string* whyNot) {
    glGenRenderbuffers(1, &mColorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, mColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mWidth, mHeight);
    glGenRenderbuffers(1, &mDepthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepthStencilBuffer);
    // The storage has the same size as the colour buffer, and one buffer serves both depth and
    // stencil through the combined attachment below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, mWidth, mHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              mDepthStencilBuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[80];
        std::snprintf(text, sizeof text, "host framebuffer incomplete (status 0x%04x)", status);
        *whyNot = text;
        return false;
    }
    // A context first made current without a surface starts with an empty viewport, so nothing
    // would be drawn without this.
    glViewport(0, 0, mWidth, mHeight);
    return true;
}

HeadlessGLContext::~HeadlessGLContext() {
    // Without a display nothing else was created either.
    if (!mDisplay) return;
    // Deleting GL objects acts on the current context, so this one must be current first. If that
    // fails, the deletes are skipped rather than applied to another context; the objects are not
    // shared and go with their context.
    if (mContext && eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
        if (mColorBuffer) glDeleteRenderbuffers(1, &mColorBuffer);
        if (mDepthStencilBuffer) glDeleteRenderbuffers(1, &mDepthStencilBuffer);
    }
    // A context that is still current would only be marked for destruction, so it is released
    // first, then destroyed, and the display comes last.
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (mContext) eglDestroyContext(mDisplay, mContext);
    eglTerminate(mDisplay);
}

bool HeadlessGLContext::makeCurrent() {
    if (!eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext)) return false;
    // Other code may have bound another framebuffer or changed the viewport in this context since,
    // so both are set again. When the switch fails, neither is touched.
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, mWidth, mHeight);
    return true;
}

} // namespace platform

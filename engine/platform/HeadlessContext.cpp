// EGL surfaceless context creation.
#include "engine/platform/HeadlessContext.h"

#include "engine/platform/HeapTuning.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Framebuffer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <string>

namespace Eng {

namespace {

std::string EglErrorText() {
    char text[32];
    std::snprintf(text, sizeof text, "EGL error 0x%04X", eglGetError());
    return text;
}

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}


}  // namespace

struct HeadlessContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;  // only where surfaceless contexts are not supported
};

HeadlessContext::HeadlessContext(int width, int height)
    : egl_(std::make_unique<Egl>()), width_(width), height_(height) {
    TuneHeapForSoftwareGl();
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // NOTE: eglGetDisplay(EGL_DEFAULT_DISPLAY) picks the X11 platform and fails when there is
    // no display, so the surfaceless platform is asked for by name.
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            egl_->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
    }
    if (egl_->display == EGL_NO_DISPLAY) egl_->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (egl_->display == EGL_NO_DISPLAY) {
        throw NoGraphicsError("No EGL display for headless drawing (" + EglErrorText() +
                              "; is Mesa's EGL installed?)");
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(egl_->display, &major, &minor)) {
        throw NoGraphicsError("Cannot initialise the EGL display (" + EglErrorText() + ")");
    }
    try {
        if (!eglBindAPI(EGL_OPENGL_ES_API)) throw NoGraphicsError("EGL has no OpenGL ES (" + EglErrorText() + ")");
        // NOTE: eglChooseConfig looks for window configs unless told otherwise; pbuffer
        // configs also serve for drawing into framebuffer objects.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                           EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(egl_->display, configAttributes, &config, 1, &count) || count == 0) {
            throw NoGraphicsError("No EGL configuration for OpenGL ES 3.0 (" + EglErrorText() + ")");
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        egl_->context = eglCreateContext(egl_->display, config, EGL_NO_CONTEXT, contextAttributes);
        if (egl_->context == EGL_NO_CONTEXT) {
            throw NoGraphicsError("Cannot create an OpenGL ES 3.0 context (" + EglErrorText() + ")");
        }
        const char* displayExtensions = eglQueryString(egl_->display, EGL_EXTENSIONS);
        if (!HasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
            const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            egl_->surface = eglCreatePbufferSurface(egl_->display, config, pbufferAttributes);
            if (egl_->surface == EGL_NO_SURFACE) {
                throw NoGraphicsError("Cannot create an EGL pbuffer (" + EglErrorText() + ")");
            }
        }
        MakeCurrent();
        target_ = std::make_unique<Framebuffer>(width, height);
    } catch (...) {
        if (egl_->context != EGL_NO_CONTEXT) {
            eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(egl_->display, egl_->context);
        }
        if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
        throw;
    }
}

HeadlessContext::~HeadlessContext() {
    // Not MakeCurrent(): a destructor must not throw. Should the context refuse to become
    // current, the framebuffer's GL calls go nowhere and its names die with the context.
    eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
    target_.reset();
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl_->display, egl_->context);
    if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
    eglReleaseThread();
    // NOTE: the display is never terminated. It is one per process, shared by every context,
    // and terminating it unloads Mesa's driver, whose globals hold the driver's own live
    // allocations; the leak checker then finds them unreferenced and reports leaks in an
    // unknown module. Kept, the driver also loads once however many contexts come and go.
}

void HeadlessContext::MakeCurrent() {
    if (!eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context)) {
        throw NoGraphicsError("Cannot make the headless GL context current (" + EglErrorText() + ")");
    }
}

void HeadlessContext::BindFramebuffer() { target_->Bind(); }

void HeadlessContext::Present() { glFlush(); }

void HeadlessContext::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    MakeCurrent();
    target_ = std::make_unique<Framebuffer>(width, height);
    width_ = width;
    height_ = height;
}

}  // namespace Eng

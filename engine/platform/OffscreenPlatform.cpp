/*
 * Sets up an EGL display and an OpenGL ES context without a surface, then draws into a
 * multisampled framebuffer created here. Open makes the context current before it calls the
 * constructor, which issues GL calls at once. Run repeats the frame function with a fixed step,
 * and a finished picture is read through ReadableFramebuffer, which resolves the samples into a
 * second framebuffer. At destruction the GL objects go first and the context after them.
 */
#include "engine/platform/OffscreenPlatform.h"

#include "engine/platform/Gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace engine {

// Owns the display and context. The destructor undoes only as much as was set up, so every early
// return in Open releases what it had acquired.
struct OffscreenPlatform::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    ~Egl() {
        if (display != EGL_NO_DISPLAY) {
            // A context that is still current is only marked for deletion, so it is detached
            // first.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context != EGL_NO_CONTEXT) {
                eglDestroyContext(display, context);
            }
            eglTerminate(display);
        }
    }
};

std::unique_ptr<OffscreenPlatform> OffscreenPlatform::Open(PixelSize size, float step, std::string& error) {
    auto egl = std::make_unique<Egl>();
    egl->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (egl->display == EGL_NO_DISPLAY || eglInitialize(egl->display, &major, &minor) != EGL_TRUE) {
        // The display was not initialized, so the destructor must not terminate it.
        egl->display = EGL_NO_DISPLAY;
        error = "EGL has no surfaceless display";
        return nullptr;
    }
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        error = "EGL offers no OpenGL ES";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // No config is named because there is no surface to match; the formats are chosen with the
    // renderbuffers.
    egl->context = eglCreateContext(egl->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (egl->context == EGL_NO_CONTEXT ||
        eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl->context) != EGL_TRUE) {
        error = "no OpenGL ES 3.0 context without a surface";
        return nullptr;
    }
    return std::unique_ptr<OffscreenPlatform>(new OffscreenPlatform(std::move(egl), size, step));
}

OffscreenPlatform::OffscreenPlatform(std::unique_ptr<Egl> egl, PixelSize size, float step)
    : m_egl(std::move(egl)), m_size(size), m_step(step) {
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    constexpr GLsizei kSamples = 4;
    GLuint framebuffers[2];
    GLuint renderbuffers[3];
    glGenFramebuffers(2, framebuffers);
    glGenRenderbuffers(3, renderbuffers);
    m_framebuffer = framebuffers[0];
    m_resolved = framebuffers[1];
    m_color = renderbuffers[0];
    m_depth = renderbuffers[1];
    m_resolvedColor = renderbuffers[2];
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH24_STENCIL8, size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_resolvedColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    // This one stays bound when the constructor ends, so a frame has to bind FramebufferObject
    // before it draws.
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolved);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolvedColor);
}

unsigned int OffscreenPlatform::ReadableFramebuffer() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved);
    // A scissor rectangle left over from drawing would clip the blit. The test stays off
    // afterwards, and both framebuffer bindings have changed.
    glDisable(GL_SCISSOR_TEST);
    // Resolving samples requires equal source and target rectangles and matching colour formats,
    // here RGBA8 on both sides.
    glBlitFramebuffer(0, 0, m_size.width, m_size.height, 0, 0, m_size.width, m_size.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return m_resolved;
}

// The context is still current here, because m_egl is destroyed only after this body has run.
OffscreenPlatform::~OffscreenPlatform() {
    const GLuint framebuffers[2] = {m_framebuffer, m_resolved};
    const GLuint renderbuffers[3] = {m_color, m_depth, m_resolvedColor};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
}

void OffscreenPlatform::Run(const FrameFunction& frame) {
    while (frame(m_step)) {
        // No buffer swap ends a frame here, so the flush hands its commands to the driver.
        glFlush();
    }
}

} // namespace engine

/*
 * Opens a desktop window with an OpenGL ES 3.0 context and drives the game's frames from it. GLFW
 * callbacks turn the cursor, the left button and the mapped keys into events in a queue, with
 * positions already in viewport pixels. Run polls the window system, which fires those callbacks,
 * and then calls the frame function, so a frame can see input that arrived just before it. The
 * queue and the window handle live in Shared, which the input back end holds too.
 */
#include "engine/platform/GlfwPlatform.h"

#include "engine/platform/HostInput.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <optional>

namespace engine {

namespace {

// GLFW's latest error text, kept here because the error callback gets no user pointer; Open clears
// it first and then reads it for its reason.
std::string g_lastError;

void RecordError(int /*code*/, const char* description) {
    g_lastError = description != nullptr ? description : "unknown error";
}

// The range cases add an offset, so Key must keep A to Z, Alpha0 to Alpha9 and F1 to F12
// consecutive: GLFW_KEY_C is two past GLFW_KEY_A and becomes Key::A + 2. A key without a
// counterpart gives nullopt, which OnKey drops.
std::optional<Key> KeyFromGlfw(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + key - GLFW_KEY_A);
    }
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + key - GLFW_KEY_0);
    }
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + key - GLFW_KEY_F1);
    }
    switch (key) {
    case GLFW_KEY_SPACE:
        return Key::Space;
    case GLFW_KEY_ENTER:
        return Key::Enter;
    case GLFW_KEY_KP_ENTER:
        return Key::Enter;
    case GLFW_KEY_ESCAPE:
        return Key::Escape;
    case GLFW_KEY_TAB:
        return Key::Tab;
    case GLFW_KEY_BACKSPACE:
        return Key::Backspace;
    case GLFW_KEY_LEFT:
        return Key::LeftArrow;
    case GLFW_KEY_RIGHT:
        return Key::RightArrow;
    case GLFW_KEY_UP:
        return Key::UpArrow;
    case GLFW_KEY_DOWN:
        return Key::DownArrow;
    case GLFW_KEY_LEFT_SHIFT:
        return Key::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT:
        return Key::RightShift;
    case GLFW_KEY_LEFT_CONTROL:
        return Key::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL:
        return Key::RightControl;
    default:
        return std::nullopt;
    }
}

} // namespace

// What the window's callbacks and the input back end share; the back end may outlive the window.
struct GlfwPlatform::Shared : HostEvents {
    // Null once the platform is destroyed; Surface and Window then answer 0 by 0 without calling
    // GLFW.
    GLFWwindow* window = nullptr;
    float aspect = 9.0f / 16.0f;
    glm::vec2 cursor{0.0f}; // window units, from the top-left
    bool pressed = false;

    PixelSize Surface() const {
        PixelSize size;
        if (window != nullptr) {
            glfwGetFramebufferSize(window, &size.width, &size.height);
        }
        return size;
    }
    PixelSize Window() const {
        PixelSize size;
        if (window != nullptr) {
            glfwGetWindowSize(window, &size.width, &size.height);
        }
        return size;
    }
    PixelRect Viewport() const override { return GameViewportFor(Surface(), aspect); }
    // Converted when an event is queued, with the sizes of that moment, so a later resize does not
    // move events already waiting.
    glm::vec2 Pointer() const { return WindowToViewport(cursor, Window(), Surface(), Viewport()); }
};

namespace {

GlfwPlatform::Shared& SharedOf(GLFWwindow* window) {
    return *static_cast<GlfwPlatform::Shared*>(glfwGetWindowUserPointer(window));
}

void OnCursor(GLFWwindow* window, double x, double y) {
    GlfwPlatform::Shared& shared = SharedOf(window);
    shared.cursor = {static_cast<float>(x), static_cast<float>(y)};
    shared.queue.push_back(InputEvent::PointerMove(shared.Pointer()));
}

void OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    GlfwPlatform::Shared& shared = SharedOf(window);
    if (button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    // The flag pairs a press with its release: a release whose press was not seen here is dropped,
    // as is a second press.
    if (action == GLFW_PRESS && !shared.pressed) {
        shared.pressed = true;
        shared.queue.push_back(InputEvent::PointerDown(shared.Pointer()));
    } else if (action == GLFW_RELEASE && shared.pressed) {
        shared.pressed = false;
        shared.queue.push_back(InputEvent::PointerUp(shared.Pointer()));
    }
}

void OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    const std::optional<Key> mapped = KeyFromGlfw(key);
    // Auto-repeat is dropped, so a held key does not send a stream of KeyDown events.
    if (!mapped || action == GLFW_REPEAT) {
        return;
    }
    SharedOf(window).queue.push_back(action == GLFW_PRESS ? InputEvent::KeyDown(*mapped)
                                                          : InputEvent::KeyUp(*mapped));
}

} // namespace

std::unique_ptr<GlfwPlatform> GlfwPlatform::Open(const WindowSettings& settings, std::string& error) {
    glfwSetErrorCallback(RecordError);
    // An error left from an earlier attempt would otherwise be reported as the reason for this
    // one.
    g_lastError.clear();
    if (glfwInit() != GLFW_TRUE) {
        error = g_lastError.empty() ? "the window system could not be started" : g_lastError;
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWwindow* window =
        glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    if (window == nullptr) {
        // Some displays offer no multisampled surfaces.
        glfwWindowHint(GLFW_SAMPLES, 0);
        window = glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    }
    if (window == nullptr) {
        error = g_lastError.empty() ? "no window with OpenGL ES 3.0 could be opened" : g_lastError;
        glfwTerminate();
        return nullptr;
    }
    return std::unique_ptr<GlfwPlatform>(new GlfwPlatform(window, settings));
}

GlfwPlatform::GlfwPlatform(GLFWwindow* window, const WindowSettings& settings)
    : m_window(window), m_shared(std::make_shared<Shared>()) {
    m_shared->window = window;
    m_shared->aspect = settings.aspect;
    // The callbacks dereference this pointer, so it is set before they are installed; m_shared
    // keeps its target alive as long as the window.
    glfwSetWindowUserPointer(window, m_shared.get());
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetKeyCallback(window, OnKey);
    glfwMakeContextCurrent(window);
    // Waits for one display refresh per swap, which paces Run. It acts on the current context, so
    // the context comes first.
    glfwSwapInterval(1);
}

GlfwPlatform::~GlfwPlatform() {
    // Cleared before the window goes, because an input back end may still hold Shared. Terminating
    // GLFW destroys any other window of the process too, so one platform at a time is assumed.
    m_shared->window = nullptr;
    m_shared->queue.clear();
    glfwDestroyWindow(m_window);
    glfwTerminate();
}

void GlfwPlatform::Run(const FrameFunction& frame) {
    double last = glfwGetTime();
    while (glfwWindowShouldClose(m_window) == GLFW_FALSE) {
        glfwPollEvents();
        if (glfwGetWindowAttrib(m_window, GLFW_ICONIFIED) == GLFW_TRUE) {
            // A minimised window sleeps until the window system has news, and the time it slept
            // never reaches the game.
            while (glfwGetWindowAttrib(m_window, GLFW_ICONIFIED) == GLFW_TRUE &&
                   glfwWindowShouldClose(m_window) == GLFW_FALSE) {
                glfwWaitEvents();
            }
            last = glfwGetTime();
            continue;
        }
        const double now = glfwGetTime();
        const auto delta = static_cast<float>(now - last);
        last = now;
        // A frame that returns false leaves before the swap, so what it drew is not shown.
        if (!frame(delta)) {
            break;
        }
        glfwSwapBuffers(m_window);
    }
}

PixelSize GlfwPlatform::FramebufferSize() const {
    return m_shared->Surface();
}

PixelRect GlfwPlatform::GameViewport() const {
    return m_shared->Viewport();
}

// Pixels across the primary monitor over its width in inches: 1920 pixels on 527 mm give 1920 *
// 25.4 / 527, about 92.5. The answer is 0 without a monitor, a video mode or a physical width.
float GlfwPlatform::Dpi() const {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    int widthMm = 0;
    int heightMm = 0;
    if (monitor != nullptr) {
        glfwGetMonitorPhysicalSize(monitor, &widthMm, &heightMm);
    }
    if (mode == nullptr || widthMm <= 0) {
        return 0.0f;
    }
    return static_cast<float>(mode->width) * 25.4f / static_cast<float>(widthMm);
}

std::unique_ptr<InputBackend> GlfwPlatform::CreateInput() {
    return std::make_unique<HostInput>(m_shared, Dpi());
}

PixelSize GlfwPlatform::WindowSize() const {
    return m_shared->Window();
}

void GlfwPlatform::SetWindowSize(PixelSize size) {
    glfwSetWindowSize(m_window, size.width, size.height);
    // The window system answers asynchronously; wait a little for the new size to arrive.
    for (int i = 0; i < 100 && WindowSize() != size; ++i) {
        // At most 100 rounds of up to 10 ms, about a second in all, so a size the window system
        // refuses does not hang the caller. Callbacks run in here too and may queue input.
        glfwWaitEventsTimeout(0.01);
    }
}

} // namespace engine
